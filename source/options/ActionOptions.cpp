/*
 * Option rows whose press leads to another screen instead of changing a value in place. Each
 * constructor stores the text from updateDisplay() in display, and each press() returns false
 * whether or not anything opened. Key binding opens over the current options menu, customizing and
 * replays switch state directly, and the offset test first fills the shared play settings.
 */
#include "options/ActionOptions.h"

#include "core/Highscore.h"
#include "core/LoadingState.h"
#include "core/Paths.h"
#include "core/Song.h"
#include "framework/Assets.h"
#include "framework/G.h"
#include "framework/Notice.h"
#include "framework/Trace.h"
#include "gameplay/PlayStateShared.h"
#include "gameplay/PlayableChart.h"
#include "gameplay/ScreenExits.h"
#include "menus/LoadReplayState.h"
#include "options/GameplayCustomizeState.h"
#include "options/KeyBindMenu.h"
#include "options/OptionsMenu.h"

DFJKOption::DFJKOption(Controls& controls) : controls(controls) { display = updateDisplay(); }

bool DFJKOption::press() {
  // Without a current options menu there is nothing to hold the substate, so the press does
  // nothing.
  if (OptionsMenu::instance) OptionsMenu::instance->openSubState(std::make_shared<KeyBindMenu>());
  return false;
}

CustomizeGameplay::CustomizeGameplay(std::string desc) {
  display = updateDisplay();
  description = std::move(desc);
}

bool CustomizeGameplay::press() {
  FW_TRACE("switch");
  fw::G::switchState(std::make_shared<GameplayCustomizeState>());
  return false;
}

ReplayOption::ReplayOption(std::string desc) {
  display = updateDisplay();
  description = std::move(desc);
}

bool ReplayOption::press() {
  FW_TRACE("switch");
  fw::G::switchState(std::make_shared<LoadReplayState>());
  return false;
}

OffsetMenu::OffsetMenu(std::string desc) {
  display = updateDisplay();
  description = std::move(desc);
}

bool OffsetMenu::press() {
  FW_TRACE("switch");
  const std::string poop = Highscore::formatSong("Tutorial", 1);
  // The chart and its music are checked before any play-screen setting changes, so a broken pack keeps
  // the player on the options screen with everything as it was.
  std::optional<SongData> song = PlayableChart::load(poop, "Tutorial");
  if (!song) return false;

  // song holds a value past the check above, so it can be moved out. These statics keep whatever
  // an earlier song left, so they are all set before enterPlay().
  PlayStateShared::SONG = std::move(*song);
  PlayStateShared::isStoryMode = false;
  PlayStateShared::storyDifficulty = 0;
  PlayStateShared::storyWeek = 0;
  PlayStateShared::offsetTesting = true;
  FW_TRACE("CUR WEEK", PlayStateShared::storyWeek);
  ScreenExits::enterPlay();
  return false;
}
