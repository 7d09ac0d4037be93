/*
 * Runs the main menu: create() lays out one sprite per name in optionShit, update() reads the
 * keys, changeItem() moves the highlight and the camera target, and goToState() opens the chosen
 * screen. A sprite's ID is its index in optionShit, and that number ties the three together. Two
 * static flags outlive the screen: firstStart picks the sliding entrance, and finishedFunnyMove
 * holds back highlighting until an entrance has ended. After a confirmed choice input stays locked
 * while an effect of about a second plays, and then the screen changes.
 */
#include "menus/MainMenuState.h"

#include "core/DiscordClient.h"
#include "core/Main.h"
#include "core/Paths.h"
#include "core/StaticDefaults.h"
#include "core/Version.h"
#include "framework/Flicker.h"
#include "framework/G.h"
#include "framework/Timer.h"
#include "framework/Trace.h"
#include "framework/Tween.h"
#include "gameplay/PlaySettings.h"
#include "menus/FreeplayState.h"
#include "menus/StoryMenuState.h"
#include "menus/TitleState.h"
#include "options/OptionsMenu.h"

namespace {
// Built during static initialization from the references that resettable() ties together, so
// reset() has the declared values to write back.
const StaticDefaults declared(MainMenuState::resettable());
}  // namespace

void MainMenuState::reset() { declared.restore(); }

std::string MainMenuState::versionText() {
  return Version::gameVer + (Main::watermarks ? " BPL - " + Version::brevEngineVer + " Brev Engine" : "");
}

void MainMenuState::create() {
  DiscordClient::changePresence("In the Menus", std::nullopt);

  // Music that is already playing is left alone, so coming back from another menu does not restart
  // the tune.
  if (!fw::G::sound.music || !fw::G::sound.music->playing()) fw::G::sound.playMusic(Paths::music("freakyMenu"));

  persistentUpdate = persistentDraw = true;

  auto bg = std::make_shared<fw::Sprite>();
  bg->loadGraphic(Paths::image("menuBG"));
  bg->scrollFactor.set(0, 0.1f);
  bg->setGraphicSize(static_cast<int>(bg->width * 1.1f));
  bg->updateHitbox();
  bg->screenCenter();
  bg->antialiasing = true;
  add(bg);

  // An invisible one-pixel target for the camera; changeItem() moves it to the selected item.
  camFollow = std::make_shared<fw::Object>(0, 0, 1, 1);
  add(camFollow);

  magenta = std::make_shared<fw::Sprite>();
  magenta->loadGraphic(Paths::image("menuDesat"));
  magenta->scrollFactor.set(0, 0.1f);
  magenta->setGraphicSize(static_cast<int>(magenta->width * 1.1f));
  magenta->updateHitbox();
  magenta->screenCenter();
  magenta->visible = false;
  magenta->antialiasing = true;
  magenta->color = 0xFFFD719B;
  add(magenta);

  menuItems = std::make_shared<fw::Group<fw::Sprite>>();
  add(menuItems);
  const auto tex = Paths::getSparrowAtlas("BPL_main_menu_assets");
  const float h = static_cast<float>(fw::G::height);
  for (int i = 0; i < static_cast<int>(optionShit.size()); ++i) {
    const std::string& name = optionShit[static_cast<std::size_t>(i)];
    // Starts below the visible area, at 1.6 times the screen height, so that the first entrance
    // can slide it up.
    auto item = std::make_shared<fw::Sprite>(0, h * 1.6f);
    item->setFrames(tex);
    item->animation.addByPrefix("idle", name + " basic", 24);
    item->animation.addByPrefix("selected", name + " white", 24);
    item->animation.play("idle");
    item->ID = i;
    item->screenCenter(fw::Axes::X);
    menuItems->add(item);
    item->scrollFactor.set(0, 0);
    item->antialiasing = true;
    // With the four items the resting places are 60, 220, 380 and 540.
    const float place = 60 + static_cast<float>(i) * 160;
    if (firstStart) {
      fw::TweenOptions options;
      options.ease = fw::ease::expoInOut;
      // The callback holds a plain this pointer, so it tests the weak reference first in case the
      // screen is gone when the tween ends.
      fw::WeakRef<fw::Basic> self = weak_from_this();
      options.onComplete = [this, self](fw::Tween&) {
        if (self.expired()) return;
        // The slides last 1, 1.25, 1.5 and 1.75 seconds. The first one to end enables selection;
        // each later one calls changeItem() again, which takes the selected item's position
        // afresh.
        finishedFunnyMove = true;
        changeItem();
      };
      fw::Tween::tween(item, {{"y", place}}, 1 + static_cast<float>(i) * 0.25f, options);
    } else {
      item->y = place;
    }
  }
  firstStart = false;

  // A cap of 0 or less would divide by zero; the loop's default stands in.
  double cap = PlaySettings::number("fpsCap").value_or(120);
  if (!(cap > 0)) cap = 120;
  // The follow factor shrinks as the frame rate grows, to keep the camera's speed alike: a cap of
  // 60 gives 0.6 and a cap of 120 gives 0.3.
  fw::G::camera->follow(camFollow, fw::FollowStyle::LOCKON, static_cast<float>(0.6 * 60 / cap));

  versionShit = std::make_shared<fw::Text>(5, h - 18, 0, versionText(), 12);
  versionShit->scrollFactor.set(0, 0);
  versionShit->setFormat("VCR OSD Mono", 16, fw::color::WHITE, fw::TextAlign::LEFT, fw::TextBorder::OUTLINE,
                         fw::color::BLACK);
  add(versionShit);

  controls().setKeyboardScheme(PlaySettings::flag("dfjk") ? KeyboardScheme::Solo() : KeyboardScheme::Duo(true), true);

  // On a first start this leaves all items idle, as finishedFunnyMove is still false. On later
  // visits it highlights the first item at once.
  changeItem();
  MusicBeatState::create();
}

void MainMenuState::update(float elapsed) {
  // Fades quiet music in by 0.5 per second, so a start from silence takes about 1.6 seconds to
  // reach 0.8.
  if (auto& music = fw::G::sound.music; music && music->volume() < 0.8f)
    music->setVolume(music->volume() + 0.5f * fw::G::elapsed);

  if (!selectedSomethin) {
    Controls& input = controls();
    if (input.UP_P()) {
      fw::G::sound.play(Paths::sound("scrollMenu"));
      changeItem(-1);
    }
    if (input.DOWN_P()) {
      fw::G::sound.play(Paths::sound("scrollMenu"));
      changeItem(1);
    }
    if (input.BACK()) fw::G::switchState(std::make_shared<TitleState>());
    if (input.ACCEPT()) {
      // This branch leaves selectedSomethin unset, so the menu stays usable after the page has
      // opened.
      if (optionShit[static_cast<std::size_t>(curSelected)] == "donate") {
        if (donateUrl.empty()) {
          FW_TRACE("No donation page is set");
        } else {
          fancyOpenURL(donateUrl);
        }
      } else {
        // Locks the input block above, so a second key press can't start another transition during
        // the effect.
        selectedSomethin = true;
        fw::G::sound.play(Paths::sound("confirmMenu"));
        const bool flashing = PlaySettings::flag("flashing");
        if (flashing) fw::Flicker::flicker(magenta, 1.1f, 0.15f, false);
        fw::WeakRef<fw::Basic> self = weak_from_this();
        // The chosen item alone leads to goToState(), after a one-second flicker or, with flashing
        // off, a plain one-second timer. The others fade out and are killed.
        menuItems->forEach([&](const fw::Ref<fw::Sprite>& item) {
          if (curSelected != item->ID) {
            fw::TweenOptions fade;
            fade.ease = fw::ease::quadOut;
            fw::WeakRef<fw::Sprite> weakItem = item;
            fade.onComplete = [weakItem](fw::Tween&) {
              if (auto it = weakItem.lock()) it->kill();
            };
            fw::Tween::tween(item, {{"alpha", 0.0}}, 1.3f, fade);
          } else if (flashing) {
            fw::Flicker::flicker(item, 1, 0.06f, false, false, [this, self] {
              if (!self.expired()) goToState();
            });
          } else {
            fw::Timer::start(1, [this](fw::Timer&) { goToState(); })->setOwner(shared_from_this());
          }
        });
      }
    }
  }

  MusicBeatState::update(elapsed);

  // Repeated each frame after the animations advance, since an item's width can change between its
  // idle and selected pictures.
  menuItems->forEach([](const fw::Ref<fw::Sprite>& item) { item->screenCenter(fw::Axes::X); });
}

// While the entrance runs, a move is ignored and the items are just reset to idle. Afterwards the
// index wraps: with 4 items, 3 plus 1 becomes 0 and 0 minus 1 becomes 3.
void MainMenuState::changeItem(int huh) {
  const int count = menuItems ? menuItems->length() : 0;
  if (finishedFunnyMove && count > 0) {
    curSelected += huh;
    if (curSelected >= count) curSelected = 0;
    if (curSelected < 0) curSelected = count - 1;
  }
  if (!menuItems) return;
  menuItems->forEach([&](const fw::Ref<fw::Sprite>& item) {
    item->animation.play("idle");
    if (item->ID == curSelected && finishedFunnyMove) {
      item->animation.play("selected");
      const fw::Point mid = item->getGraphicMidpoint();
      camFollow->setPosition(mid.x, mid.y);
    }
    item->updateHitbox();
  });
}

// "donate" has no branch here because update() deals with it without leaving the menu.
void MainMenuState::goToState() {
  const std::string& chosen = optionShit[static_cast<std::size_t>(curSelected)];
  if (chosen == "story mode") {
    fw::G::switchState(std::make_shared<StoryMenuState>());
    FW_TRACE("Story Menu Selected");
  } else if (chosen == "freeplay") {
    fw::G::switchState(std::make_shared<FreeplayState>());
    FW_TRACE("Freeplay Menu Selected");
  } else if (chosen == "options") {
    fw::G::switchState(std::make_shared<OptionsMenu>());
  }
}
