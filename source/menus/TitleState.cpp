/*
 * Finishes process start-up, builds the title scene one second later and steps the intro through
 * its lines beat by beat. create prepares the save and picks an intro line before its timer calls
 * startIntro, which makes the sprites and sets sceneBuilt_. From then on beatHit fills and clears
 * the text lines by beat number, and skipIntro takes the cover away, whether beat 16, a key press
 * or a repeat visit asks for it. update passes the music's time to Conductor and reads the confirm
 * input, with skippedIntro and transitioning deciding what a press does.
 */
#include "menus/TitleState.h"

#include <system_error>

#include "core/BrevEngineData.h"
#include "core/Conductor.h"
#include "core/CoolUtil.h"
#include "core/DiscordClient.h"
#include "core/Highscore.h"
#include "core/LoadingState.h"
#include "core/Main.h"
#include "core/Paths.h"
#include "core/PlayerSettings.h"
#include "framework/Assets.h"
#include "framework/G.h"
#include "framework/Mods.h"
#include "framework/Timer.h"
#include "framework/Trace.h"
#include "framework/Transition.h"
#include "framework/Tween.h"
#include "gameplay/PlaySettings.h"
#include "gameplay/Replay.h"
#include "menus/MainMenuState.h"
#include "menus/StoryMenuState.h"
#include "menus/VersionCheck.h"

const std::vector<std::string> TitleState::CREDITS = {"Gorble Finch", "Tovrin Sketch", "Pip Marlow", "Wren Oddly"};
const std::string TitleState::ENGINE_AUTHOR = "Brev Dev";
const std::vector<std::string> TitleState::TITLE_WORDS = {"Bopple", "Brev", "Engine"};

namespace {

// Returns at least one part: empty text gives one empty string, and "a--b" split on "--" gives "a"
// and "b". The separator must not be empty, or start would stop advancing and the loop would not
// end.
std::vector<std::string> splitOn(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t found; (found = text.find(separator, start)) != std::string::npos; start = found + separator.size())
    parts.push_back(text.substr(start, found - start));
  parts.push_back(text.substr(start));
  return parts;
}

std::string joined(const std::vector<std::string>& lines, const std::string& separator) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? separator : "") + lines[i];
  return out;
}

}  // namespace

void TitleState::create() {
  // A mod may link to files anywhere in the game folder, never outside it.
  fw::Mods::init(fw::Assets::basePath() / "mods", {"introMod"}, fw::Assets::basePath());

  // The error_code overload reports a failure instead of throwing, so start-up goes on without the
  // folder.
  std::error_code ec;
  std::filesystem::create_directories(Replay::folder(), ec);
  if (ec) FW_TRACE("error: replay folder not created: ", Replay::folder().string(), " (", ec.message(), ")");

  const fw::AssetLibrary* defaults = fw::Assets::library("default");
  FW_TRACE("Loaded ", defaults ? defaults->byId.size() : 0, " assets (DEFAULT)");

  // A song whose load cannot finish lands on the main menu.
  LoadingState::fallbackState = [] { return std::make_shared<MainMenuState>(); };

  PlayerSettings::init();
  // Once per process; it also shuts the client down when the game exits.
  DiscordClient::initialize();

  // With no pairs curWacky stays empty, and beatHit then uses empty strings on beats 9 and 11.
  const auto pairs = getIntroTextShit();
  if (!pairs.empty()) curWacky = fw::G::random.pick(pairs);

  MusicBeatState::create();

  // The slot is bound first because patchWeekUnlocks reads the save's data.
  fw::G::save.bind("bopple", "gorblefinch42");
  BrevEngineData::initSave();
  Highscore::load();
  patchWeekUnlocks();

  fw::Timer::start(1, [this](fw::Timer&) { startIntro(); })->setOwner(shared_from_this());
}

// Without a saved field the list is left as it is. Otherwise a list shorter than four gets a true
// entry in front, so the default three become four; a second visit finds four and adds nothing.
void TitleState::patchWeekUnlocks() {
  const auto it = fw::G::save.data.find("weekUnlocked");
  if (it == fw::G::save.data.end() || it->is_null()) return;
  std::vector<bool>& unlocked = StoryMenuState::weekUnlocked;
  if (unlocked.size() < 4) unlocked.insert(unlocked.begin(), true);
  if (unlocked.empty() || !unlocked[0]) {
    if (unlocked.empty()) unlocked.push_back(true);
    unlocked[0] = true;
  }
  // The saved list unlocks what it holds true; it never locks a week.
  if (!it->is_array()) return;
  for (std::size_t i = 0; i < it->size(); ++i) {
    if (!(*it)[i].is_boolean() || !(*it)[i].get<bool>()) continue;
    // A true at index 5 grows a list of four to six, with index 4 filled in as locked.
    if (unlocked.size() <= i) unlocked.resize(i + 1, false);
    unlocked[i] = true;
  }
}

// "one--two" becomes {"one", "two"}, and a line without "--" becomes a single piece. The trim
// serves only the blank test, so kept lines keep their outer spaces.
std::vector<std::vector<std::string>> TitleState::parseIntroText(const std::string& text) {
  std::vector<std::vector<std::string>> pairs;
  for (const std::string& line : splitOn(text, "\n")) {
    // A blank line (an empty file is one) would show nothing on the intro's beats.
    if (CoolUtil::trim(line).empty()) continue;
    pairs.push_back(splitOn(line, "--"));
  }
  return pairs;
}

std::vector<std::vector<std::string>> TitleState::getIntroTextShit() {
  const std::string id = Paths::txt("introText");
  try {
    return parseIntroText(fw::Assets::getText(id));
  } catch (const fw::AssetError& e) {
    FW_TRACE("error: intro text not loaded: ", e.id, " (", e.reason, ")");
    return {};
  }
}

void TitleState::startIntro() {
  const float w = static_cast<float>(fw::G::width), h = static_cast<float>(fw::G::height);
  if (!initialized) {
    auto in = std::make_shared<fw::TransitionData>();
    in->type = fw::TransitionType::FADE;
    in->color = fw::color::BLACK;
    in->duration = 1;
    in->direction = fw::Point(0, -1);
    in->tileSize = fw::Point(32, 32);
    // The region overhangs the screen: at a width of 1000 it runs from -200 to 1200.
    in->region = fw::Rect(-200, -200, w * 1.4f, h * 1.4f);
    in->persist = true;
    // A new object with the same values, so the changes below leave the settings of the transition
    // in alone.
    auto out = std::make_shared<fw::TransitionData>(*in);
    out->duration = 0.7f;
    out->direction = fw::Point(0, 1);
    fw::State::defaultTransIn = in;
    fw::State::defaultTransOut = out;
    transIn = in;
    transOut = out;

    fw::G::sound.playMusic(Paths::music("freakyMenu"), 0);
    if (fw::G::sound.music) fw::G::sound.music->fadeIn(4, 0, 0.7f);
  }

  // A beat at 102 per minute lasts about 0.59 s, which puts beat 16, the end of the intro, about
  // 9.4 s into the music.
  Conductor::changeBPM(102);
  persistentUpdate = true;

  auto bg = std::make_shared<fw::Sprite>();
  bg->makeGraphic(fw::G::width, fw::G::height, fw::color::BLACK);
  add(bg);

  logoBl = std::make_shared<fw::Sprite>(-150, -100);
  logoBl->setFrames(Paths::getSparrowAtlas(Main::watermarks ? "BrevEngineLogoBumpin" : "logoBumpin"));
  logoBl->antialiasing = true;
  logoBl->animation.addByPrefix("bump", "logo bumpin", 24);
  logoBl->animation.play("bump");
  logoBl->updateHitbox();

  gfDance = std::make_shared<fw::Sprite>(w * 0.4f, h * 0.07f);
  gfDance->setFrames(Paths::getSparrowAtlas("tvrnDanceTitle"));
  std::vector<int> left = {30};
  for (int i = 0; i <= 14; ++i) left.push_back(i);
  std::vector<int> right;
  for (int i = 15; i <= 29; ++i) right.push_back(i);
  gfDance->animation.addByIndices("danceLeft", "tvrnDance", left, "", 24, false);
  gfDance->animation.addByIndices("danceRight", "tvrnDance", right, "", 24, false);
  gfDance->antialiasing = true;
  add(gfDance);
  add(logoBl);

  titleText = std::make_shared<fw::Sprite>(100, h * 0.8f);
  titleText->setFrames(Paths::getSparrowAtlas("titleEnter"));
  titleText->animation.addByPrefix("idle", "Press Enter to Begin", 24);
  titleText->animation.addByPrefix("press", "ENTER PRESSED", 24);
  titleText->antialiasing = true;
  titleText->animation.play("idle");
  titleText->updateHitbox();
  add(titleText);

  // credGroup holds the black cover and the text lines, and is added after the scene it hides.
  // textGroup is not added to the state: it lists just the current lines, which lets
  // deleteCoolText remove them and leave the cover.
  credGroup = std::make_shared<fw::Group<fw::Sprite>>();
  add(credGroup);
  textGroup = std::make_shared<fw::Group<fw::Sprite>>();

  blackScreen = std::make_shared<fw::Sprite>();
  blackScreen->makeGraphic(fw::G::width, fw::G::height, fw::color::BLACK);
  credGroup->add(blackScreen);

  credTextShit = std::make_shared<Alphabet>(0, 0, joined(CREDITS, "\n"), true);
  credTextShit->screenCenter();
  credTextShit->visible = false;
  fw::TweenOptions bob;
  bob.type = fw::TweenType::PINGPONG;
  bob.ease = fw::ease::quadInOut;
  fw::Tween::tween(credTextShit, {{"y", credTextShit->y + 20}}, 2.9f, bob);

  ngSpr = std::make_shared<fw::Sprite>(0, h * 0.52f);
  ngSpr->loadGraphic(Paths::image("newgrounds_logo"));
  add(ngSpr);
  ngSpr->visible = false;
  // Scaled to 80% before the hitbox update and the centring, so that the centring works from the
  // final size.
  ngSpr->setGraphicSize(static_cast<int>(ngSpr->width * 0.8f));
  ngSpr->updateHitbox();
  ngSpr->screenCenter(fw::Axes::X);
  ngSpr->antialiasing = true;

  fw::G::mouse.visible = false;
  // Set before the call below, since skipIntro returns while it is false.
  sceneBuilt_ = true;

  if (initialized) {
    skipIntro();
  } else {
    initialized = true;
  }
}

// Rows start at 200 and lie 60 apart, counted from 0 whatever textGroup already holds, so old
// lines must be deleted first. Four credits take offsets 200 to 380, and the word addMoreText
// appends on beat 3 lands at 440.
void TitleState::createCoolText(const std::vector<std::string>& textArray) {
  const std::size_t count = textArray.size();
  for (std::size_t i = 0; i < count; ++i) {
    auto money = std::make_shared<Alphabet>(0, 0, textArray[i], true, false);
    money->screenCenter(fw::Axes::X);
    money->setY(money->y + 200 + static_cast<float>(i) * 60);
    credGroup->add(money);
    textGroup->add(money);
  }
}

void TitleState::addMoreText(const std::string& text) {
  auto coolText = std::make_shared<Alphabet>(0, 0, text, true, false);
  coolText->screenCenter(fw::Axes::X);
  coolText->setY(coolText->y + 200 + static_cast<float>(textGroup->length()) * 60);
  credGroup->add(coolText);
  textGroup->add(coolText);
}

// Taking the first member each time avoids walking a list that shrinks underneath; the loop ends
// because each removal shortens textGroup. The local reference keeps the sprite alive through both
// removals.
void TitleState::deleteCoolText() {
  while (textGroup->length() > 0) {
    const fw::Ref<fw::Sprite> first = textGroup->members[0];
    credGroup->remove(first, true);
    textGroup->remove(first, true);
  }
}

void TitleState::beatHit() {
  MusicBeatState::beatHit();
  if (!sceneBuilt_) return;

  logoBl->animation.play("bump");
  danceLeft = !danceLeft;
  gfDance->animation.play(danceLeft ? "danceRight" : "danceLeft");

  // An intro line may have fewer than two pieces; a missing one reads as an empty string.
  auto wacky = [this](std::size_t i) { return i < curWacky.size() ? curWacky[i] : std::string(); };
  // The cases still run after an early skip, but credGroup and ngSpr have left the state by then,
  // so their changes do not show. The members still hold both objects, which keeps these calls
  // valid.
  switch (curBeat) {
    case 1:
      createCoolText(CREDITS);
      break;
    case 3:
      addMoreText("present");
      break;
    case 4:
      deleteCoolText();
      break;
    case 5:
      if (Main::watermarks) {
        createCoolText({"Brev Engine", "by"});
      } else {
        createCoolText({"In Partnership", "with"});
      }
      break;
    case 7:
      if (Main::watermarks) {
        addMoreText(ENGINE_AUTHOR);
      } else {
        addMoreText("Newgrounds");
        ngSpr->visible = true;
      }
      break;
    case 8:
      deleteCoolText();
      ngSpr->visible = false;
      break;
    case 9:
      createCoolText({wacky(0)});
      break;
    case 11:
      addMoreText(wacky(1));
      break;
    case 12:
      deleteCoolText();
      break;
    case 13:
      addMoreText(TITLE_WORDS[0]);
      break;
    case 14:
      addMoreText(TITLE_WORDS[1]);
      break;
    case 15:
      addMoreText(TITLE_WORDS[2]);
      break;
    case 16:
      skipIntro();
      break;
    default:
      break;
  }
}

// Takes effect once per visit: after a key press has skipped the intro, the call on beat 16
// returns at the guard. ngSpr was added to the state itself, so it needs its own removal beside
// credGroup.
void TitleState::skipIntro() {
  if (skippedIntro || !sceneBuilt_) return;
  remove(ngSpr);
  fw::G::camera->flash(fw::color::WHITE, 4);
  remove(credGroup);
  skippedIntro = true;
}

void TitleState::update(float elapsed) {
  if (fw::G::sound.music) Conductor::songPosition = fw::G::sound.music->time();

  if (fw::G::keys.justPressed(fw::Key::F)) fw::G::setFullscreen(!fw::G::fullscreen());

  bool pressedEnter = fw::G::keys.justPressed(fw::Key::ENTER);
  if (const auto gamepad = fw::G::gamepads.lastActive(); gamepad && gamepad->justPressed(fw::GamepadButton::START))
    pressedEnter = true;

  // Tested before the skip below, so the press that ends the intro cannot also confirm the title:
  // skippedIntro is still false here. In the other order one press would do both.
  if (pressedEnter && !transitioning && skippedIntro) {
    if (PlaySettings::flag("flashing")) titleText->animation.play("press");
    fw::G::camera->flash(fw::color::WHITE, 1);
    fw::G::sound.play(Paths::sound("confirmMenu"), 0.7f);
    // Nothing here clears this again, so further presses cannot start a second timer.
    transitioning = true;
    MainMenuState::firstStart = true;
    fw::Timer::start(2, [](fw::Timer&) { VersionCheck::run(); })->setOwner(shared_from_this());
  }

  if (pressedEnter && !skippedIntro && initialized) skipIntro();

  MusicBeatState::update(elapsed);
}
