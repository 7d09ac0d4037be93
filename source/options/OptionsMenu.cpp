/*
 * Runs the options screen as a menu of two levels, the categories and the entries of the chosen
 * one, with isCat telling which is open and curSelected the row on it. update turns the controls
 * into moves, value steps, offset changes or a press on the entry that selectedOption finds.
 * Settings change in the save data at once, while the disk write waits for flushIfDue or is forced
 * by flushNow when the screen is left. The line at the bottom shows either the offset or the
 * selected entry's value.
 */
#include "options/OptionsMenu.h"

#include "options/ActionOptions.h"
#include "options/OptionSave.h"
#include "options/ToggleOptions.h"
#include "options/ValueOptions.h"
#include "core/Paths.h"
#include "core/PlayerSettings.h"
#include "framework/G.h"
#include "gameplay/HelperFunctions.h"
#include "menus/Alphabet.h"
#include "menus/MainMenuState.h"

namespace {

template <typename T>
std::shared_ptr<Option> entry(std::string description) {
  return std::make_shared<T>(std::move(description));
}

fw::Ref<Alphabet> row(int index, const std::string& text) {
  // Rows start 70 apart, so index 2 begins at y = 30 + 140 = 170.
  auto alphabet = std::make_shared<Alphabet>(0, 30 + 70 * index, text, true, false, true);
  alphabet->isMenuItem = true;
  return alphabet;
}

}  // namespace

OptionsMenu::OptionsMenu(std::shared_ptr<fw::TransitionData> transIn, std::shared_ptr<fw::TransitionData> transOut)
    : MusicBeatState(std::move(transIn), std::move(transOut)) {
  // Each entry reads its row text now, from the settings of this moment.
  options = {
      std::make_shared<OptionCategory>(
          "Gameplay",
          OptionCategory::Options{
              std::make_shared<DFJKOption>(PlayerSettings::playerOneControls()),
              entry<DownscrollOption>("Change the layout of the strumline."),
              entry<GhostTapOption>("Ghost Tapping is when you tap a direction and it doesn't give you a miss."),
              entry<Judgement>("Customize your Hit Timings (LEFT or RIGHT)"),
              entry<FPSCapOption>("Cap your FPS"),
              entry<ScrollSpeedOption>("Change your scroll speed (1 = Chart dependent)"),
              entry<AccuracyDOption>(
                  "Change how accuracy is calculated. (Accurate = Simple, Complex = Milisecond Based)"),
              entry<ResetButtonOption>("Toggle pressing R to gameover."),
              entry<CustomizeGameplay>("Drag'n'Drop Gameplay Modules around to your preference"),
          }),
      std::make_shared<OptionCategory>(
          "Appearance",
          OptionCategory::Options{
              entry<DistractionsAndEffectsOption>("Toggle stage distractions that can hinder your gameplay."),
              entry<RainbowFPSOption>("Make the FPS Counter Rainbow"),
              entry<AccuracyOption>("Display accuracy information."),
              entry<NPSDisplayOption>("Shows your current Notes Per Second."),
              entry<SongPositionOption>("Show the songs current position (as a bar)"),
              entry<CpuStrums>("CPU's strumline lights up when a note hits it."),
          }),
      std::make_shared<OptionCategory>(
          "Misc",
          OptionCategory::Options{
              entry<FPSOption>("Toggle the FPS Counter"),
              entry<ReplayOption>("View replays"),
              entry<FlashingLightsOption>("Toggle flashing lights that can cause epileptic seizures and strain."),
              entry<WatermarkOption>("Enable and disable all watermarks from the engine."),
              entry<BotPlay>("Showcase your charts and mods with autoplay."),
          }),
  };
}

OptionsMenu::~OptionsMenu() {
  // A newer options screen may already have registered itself here, and its pointer must survive
  // the end of this one.
  if (instance == this) instance = nullptr;
}

void OptionsMenu::create() {
  // KeyBindMenu reaches this screen through the pointer to switch acceptInput off and on.
  instance = this;

  auto menuBG = std::make_shared<fw::Sprite>();
  menuBG->loadGraphic(Paths::image("menuDesat"));
  menuBG->color = 0xEA71FD;
  menuBG->setGraphicSize(static_cast<int>(menuBG->width * 1.1));
  menuBG->updateHitbox();
  menuBG->screenCenter();
  menuBG->antialiasing = true;
  add(menuBG);

  grpControls = std::make_shared<fw::Group<Alphabet>>();
  add(grpControls);
  showCategories();

  // Set before offsetLine runs, which puts it into the first text.
  currentDescription = "none";

  versionShit = std::make_shared<fw::Text>(5, fw::G::height + 40.0f, 0, offsetLine(), 12);
  versionShit->scrollFactor.set(0, 0);
  versionShit->setFormat("VCR OSD Mono", 16, fw::color::WHITE, fw::TextAlign::LEFT, fw::TextBorder::OUTLINE,
                         fw::color::BLACK);

  blackBorder = std::make_shared<fw::Sprite>(-30, fw::G::height + 40.0f);
  blackBorder->makeGraphic(static_cast<int>(versionShit->width + 900), static_cast<int>(versionShit->height + 600),
                           fw::color::BLACK);
  blackBorder->setAlpha(0.5f);
  add(blackBorder);
  add(versionShit);

  fw::TweenOptions spring;
  spring.ease = fw::ease::elasticInOut;
  fw::Tween::tween(versionShit, {{"y", fw::G::height - 18.0}}, 2, spring);
  fw::Tween::tween(blackBorder, {{"y", fw::G::height - 18.0}}, 2, spring);

  MusicBeatState::create();
}

void OptionsMenu::destroy() {
  // Catches changes still waiting for the interval, whichever way the screen is left.
  flushNow();
  if (instance == this) instance = nullptr;
  // The static text is this screen's; it goes with it.
  versionShit = nullptr;
  MusicBeatState::destroy();
}

void OptionsMenu::showCategories() {
  grpControls->clear();
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    auto controlLabel = row(i, options[i]->getName());
    // targetY is a row's distance from the selected one, so plain indexes fit a selection of 0,
    // which update sets whenever it comes back to this list.
    controlLabel->targetY = static_cast<float>(i);
    grpControls->add(controlLabel);
  }
}

void OptionsMenu::showEntries() {
  grpControls->clear();
  // currentSelectedCat must be set by now. The texts are the ones the entries hold, not freshly
  // computed.
  const auto& entries = currentSelectedCat->getOptions();
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    auto controlLabel = row(i, entries[i]->getDisplay());
    controlLabel->targetY = static_cast<float>(i);
    grpControls->add(controlLabel);
  }
}

// Null stands for the category list, an empty category or an index out of range, so callers test
// the pointer instead of repeating these checks.
std::shared_ptr<Option> OptionsMenu::selectedOption() const {
  if (!isCat || !currentSelectedCat) return nullptr;
  const auto& entries = currentSelectedCat->getOptions();
  if (curSelected < 0 || curSelected >= static_cast<int>(entries.size())) return nullptr;
  return entries[curSelected];
}

std::string OptionsMenu::offsetLine() const {
  // Repeated steps of 0.1 can leave tails such as 0.30000000000000004 in the stored value, hence
  // the shortening for display.
  return "Offset (Left, Right, Shift for slow): " +
         HelperFunctions::floatToString(HelperFunctions::truncateFloat(optionsave::number("offset", 0), 2)) +
         " - Description - " + currentDescription;
}

// Only for entries that accept values: the base class's getValue throws, so both callers check
// getAccept first.
std::string OptionsMenu::valueLine(Option& option) const {
  return option.getValue() + " - Description - " + currentDescription;
}

void OptionsMenu::adjustOffset(double by) {
  // An offset that is missing or not a finite number counts as 0, so the first step to the right
  // stores 0.1.
  fw::G::save.data["offset"] = optionsave::number("offset", 0) + by;
  noteChange();
}

void OptionsMenu::update(float elapsed) {
  MusicBeatState::update(elapsed);

  // With the key-binding overlay open all input is skipped, yet the flush at the end of update
  // still runs.
  if (acceptInput) {
    Controls& input = controls();
    const fw::Keyboard& keys = fw::G::keys;
    if (input.BACK()) {
      // BACK goes up one level at a time: from the entries to the categories, and only from there
      // to the main menu.
      if (!isCat) {
        flushNow();
        fw::G::switchState(std::make_shared<MainMenuState>());
      } else {
        isCat = false;
        showCategories();
        curSelected = 0;
      }
    }
    if (input.UP_P()) changeSelection(-1);
    if (input.DOWN_P()) changeSelection(1);

    const bool shift = keys.pressed(fw::Key::SHIFT);
    auto offsetKeys = [&] {
      // With SHIFT each press makes one step. Without it the offset moves on every update while
      // the key is held, so half a second at 60 updates a second adds 30 steps, or 3. RIGHT wins
      // when both keys are down.
      if (shift) {
        if (keys.justPressed(fw::Key::RIGHT))
          adjustOffset(0.1);
        else if (keys.justPressed(fw::Key::LEFT))
          adjustOffset(-0.1);
      } else if (keys.pressed(fw::Key::RIGHT)) {
        adjustOffset(0.1);
      } else if (keys.pressed(fw::Key::LEFT)) {
        adjustOffset(-0.1);
      }
    };

    if (const auto option = selectedOption()) {
      if (option->getAccept()) {
        // SHIFT works the other way round here: it repeats the step on every update, while a plain
        // press steps once.
        const bool right = shift ? keys.pressed(fw::Key::RIGHT) : keys.justPressed(fw::Key::RIGHT);
        const bool left = shift ? keys.pressed(fw::Key::LEFT) : keys.justPressed(fw::Key::LEFT);
        if (right) option->right();
        if (left) option->left();
        if (right || left) noteChange();
      } else {
        offsetKeys();
      }
      // Set on every update, because the steps above may just have changed the value or the
      // offset.
      versionShit->setText(option->getAccept() ? valueLine(*option) : offsetLine());
    } else if (!isCat) {
      offsetKeys();
    }

    if (input.RESET()) {
      fw::G::save.data["offset"] = 0;
      noteChange();
    }

    if (input.ACCEPT()) {
      // The level is tested once per press, so the ACCEPT that opens a category does not also
      // press its first entry.
      if (isCat) {
        if (const auto option = selectedOption()) {
          const bool rebuild = option->press();
          // Called whatever press returned, as the result speaks only of the row text and a
          // setting may have changed without it.
          noteChange();
          if (rebuild && grpControls->length() > curSelected) {
            // The new row fills the freed slot, so it keeps its place in the list.
            grpControls->remove(grpControls->members[curSelected]);
            grpControls->add(row(curSelected, option->getDisplay()));
          }
        }
      } else if (curSelected >= 0 && curSelected < static_cast<int>(options.size())) {
        // showEntries reads this category, so it has to be chosen first.
        currentSelectedCat = options[curSelected];
        isCat = true;
        showEntries();
        curSelected = 0;
      }
    }
  }

  // Kept outside the input block so that pending changes are written even while input is off.
  flushIfDue(elapsed);
}

void OptionsMenu::flushIfDue(float elapsed) {
  sinceFlush_ += elapsed;
  // A successful or failed attempt restarts the count, so attempts made from here are at least
  // FLUSH_INTERVAL apart, even when a held key changes a value on every update.
  if (unsaved_ && sinceFlush_ >= FLUSH_INTERVAL) flushNow();
}

void OptionsMenu::flushNow() {
  if (!unsaved_) return;
  // A failed write keeps the change pending; the next attempt follows after the interval.
  if (fw::G::save.flush()) unsaved_ = false;
  sinceFlush_ = 0;
}

void OptionsMenu::changeSelection(int change) {
  fw::G::sound.play(Paths::sound("scrollMenu"), 0.4f);

  curSelected += change;
  // With three rows, -1 becomes 2 and 3 becomes 0. With no rows the index can end at -1, which
  // selectedOption answers with null.
  if (curSelected < 0) curSelected = grpControls->length() - 1;
  if (curSelected >= grpControls->length()) curSelected = 0;

  const auto option = selectedOption();
  if (isCat)
    currentDescription = option ? option->getDescription() : "";
  else
    currentDescription = "Please select a category";
  // Built after currentDescription is updated, because both lines include it.
  versionShit->setText(option && option->getAccept() ? valueLine(*option) : offsetLine());

  for (int i = 0; i < grpControls->length(); ++i) {
    const auto& item = grpControls->members[i];
    // A removed row can leave an empty slot in the group.
    if (!item) continue;
    // With row 1 of three selected the distances are -1, 0 and 1; the row at 0 is the one shown at
    // full strength.
    item->targetY = static_cast<float>(i - curSelected);
    item->setAlpha(0.6f);
    if (item->targetY == 0) item->setAlpha(1);
  }
}
