// The pause menu over a real song: opening on ENTER with the song frozen, each row, and the offset steps
// that rename the song's offset file.
#include "characters/PauseSubState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "characters/Boyfriend.h"
#include "core/Conductor.h"
#include "framework/Notice.h"
#include "gameplay/PlayHarness.h"
#include "gameplay/PlayState.h"
#include "menus/Alphabet.h"
#include "menus/MainMenuState.h"
#include "support/TraceCapture.h"

namespace {

namespace stdfs = std::filesystem;
using playtest::PlayHarness;

// The key is down for one frame and up for the next, so pressing the same key twice gives two
// separate presses.
void press(PlayHarness& h, fw::Key key) {
  h.keyDown(key);
  h.step();
  h.keyUp(key);
  h.step();
}

// Two keys down in the same frame.
void pressTogether(PlayHarness& h, fw::Key a, fw::Key b) {
  h.keyDown(a);
  h.keyDown(b);
  h.step();
  h.keyUp(a);
  h.keyUp(b);
  h.step();
}

// Holding the play screen here keeps it alive after a state change, so a test can still compare it
// with the new state.
struct Paused {
  std::shared_ptr<PlayState> play;
  std::shared_ptr<PauseSubState> pause;
};

// Song time is in milliseconds, so the menu opens two seconds in by default. The cast gives null
// when ENTER opened no pause menu, which is why callers assert pause before they use it.
Paused pauseTutorial(PlayHarness& h, double songTime = 2000) {
  auto play = h.start(PlayHarness::chart("tutorial"));
  h.runToSongTime(songTime);
  press(h, fw::Key::ENTER);
  return {play, std::dynamic_pointer_cast<PauseSubState>(play->subState)};
}

// Built from the working directory at each call, so it follows whatever directory is current then.
stdfs::path offsetFolder() { return stdfs::current_path() / "assets" / "data" / "tutorial"; }

std::vector<std::string> offsetFiles() {
  std::vector<std::string> names;
  for (const auto& entry : stdfs::directory_iterator(offsetFolder())) names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted before they are compared with
  // a list.
  std::sort(names.begin(), names.end());
  return names;
}

// Reads the rows on screen rather than menuItems, so a list that changed without its rows being
// rebuilt would show up here.
std::vector<std::string> rowTexts(const PauseSubState& pause) {
  std::vector<std::string> texts;
  pause.grpMenuShit->forEach([&](const fw::Ref<Alphabet>& row) { texts.push_back(row->text); });
  return texts;
}

TEST(PauseSubState, EnterPausesTheSongAndFreezesThePlayScreen) {
  PLAY_HARNESS_OR_SKIP(h);
  auto [play, pause] = pauseTutorial(*h);
  ASSERT_TRUE(pause);
  EXPECT_TRUE(play->paused);
  EXPECT_FALSE(play->persistentUpdate);
  EXPECT_TRUE(play->persistentDraw);
  ASSERT_TRUE(fw::G::sound.music);
  EXPECT_FALSE(fw::G::sound.music->playing());
  EXPECT_EQ(rowTexts(*pause), (std::vector<std::string>{"Resume", "Restart Song", "Exit to menu"}));
  EXPECT_EQ(pause->curSelected, 0);

  // The song stands still under the overlay.
  const double frozen = Conductor::songPosition;
  // A condition that is never true makes the harness run for the whole second.
  h->runUntil([] { return false; }, 1);
  EXPECT_DOUBLE_EQ(Conductor::songPosition, frozen);
  // The overlay draws on the HUD camera, the last one.
  ASSERT_FALSE(pause->cameras.empty());
  EXPECT_EQ(pause->cameras[0], play->camHUD);
}

TEST(PauseSubState, ThePauseMusicFadesInFromSilence) {
  PLAY_HARNESS_OR_SKIP(h);
  auto [play, pause] = pauseTutorial(*h);
  ASSERT_TRUE(pause);
  ASSERT_TRUE(pause->pauseMusic);
  EXPECT_TRUE(pause->pauseMusic->playing());
  // A small bound rather than zero, because the frame that releases ENTER may already have moved
  // the fade on.
  EXPECT_LT(pause->pauseMusic->volume(), 0.001f);
  h->runUntil([] { return false; }, 10);
  EXPECT_NEAR(pause->pauseMusic->volume(), 0.1f, 0.01f);
}

TEST(PauseSubState, ResumeClosesTheOverlayAndTheSongGoesOn) {
  PLAY_HARNESS_OR_SKIP(h);
  auto [play, pause] = pauseTutorial(*h);
  ASSERT_TRUE(pause);
  // The selection starts on index 0, Resume, so ENTER alone is enough.
  press(*h, fw::Key::ENTER);
  EXPECT_FALSE(play->subState);
  EXPECT_FALSE(play->paused);
  EXPECT_TRUE(fw::G::sound.music->playing());
  const double before = Conductor::songPosition;
  h->runUntil([] { return false; }, 0.5);
  // Half a second should add about 500 ms to the song position; asking for 400 leaves room for
  // uneven frames.
  EXPECT_GT(Conductor::songPosition, before + 400);
}

TEST(PauseSubState, SelectionWrapsAtBothEnds) {
  PLAY_HARNESS_OR_SKIP(h);
  auto [play, pause] = pauseTutorial(*h);
  ASSERT_TRUE(pause);
  // UP from 0 wraps to 2, the last of three rows, and DOWN from there wraps back to 0.
  press(*h, fw::Key::UP);
  EXPECT_EQ(pause->curSelected, 2);
  press(*h, fw::Key::DOWN);
  EXPECT_EQ(pause->curSelected, 0);
  int k = 0;
  pause->grpMenuShit->forEach([&](const fw::Ref<Alphabet>& row) {
    // With row 0 selected the targets are 0, 1 and 2, and only the selected row is fully opaque.
    EXPECT_FLOAT_EQ(row->targetY, static_cast<float>(k));
    EXPECT_FLOAT_EQ(row->alpha(), k == 0 ? 1.0f : 0.6f);
    ++k;
  });
}

TEST(PauseSubState, RestartSongStartsTheSameSongAgain) {
  PLAY_HARNESS_OR_SKIP(h);
  auto [play, pause] = pauseTutorial(*h);
  ASSERT_TRUE(pause);
  press(*h, fw::Key::DOWN);
  press(*h, fw::Key::ENTER);
  auto again = std::dynamic_pointer_cast<PlayState>(fw::G::state);
  ASSERT_TRUE(again);
  EXPECT_NE(again, play);
  EXPECT_EQ(again->curSong, "Tutorial");
  // The new play screen is at its beginning, with the song not yet running, unlike the one that
  // was paused at two seconds.
  EXPECT_FALSE(again->songStarted);
}

TEST(PauseSubState, ExitToMenuEndsAReplayWithoutTouchingTheSettings) {
  PLAY_HARNESS_OR_SKIP(h);
  // The player's settings are stored before the song starts, and the scroll speed of 2.5 differs
  // from the replay's 1. A replay value written into the save would therefore be noticed at the
  // end.
  h->save()["downscroll"] = true;
  h->save()["scrollSpeed"] = 2.5;
  h->save()["fpsCap"] = 250;
  PlayState::rep = std::make_shared<Replay>("test");
  PlayState::rep->replay.noteSpeed = 1;
  PlayState::loadRep = true;
  auto [play, pause] = pauseTutorial(*h);
  ASSERT_TRUE(pause);
  // UP from Resume wraps to the last row, Exit to menu.
  press(*h, fw::Key::UP);
  press(*h, fw::Key::ENTER);
  EXPECT_TRUE(std::dynamic_pointer_cast<MainMenuState>(fw::G::state));
  EXPECT_FALSE(PlayState::loadRep);
  EXPECT_FALSE(PlayState::luaModchart);
  EXPECT_EQ(h->save()["downscroll"], true);
  EXPECT_EQ(h->save()["scrollSpeed"], 2.5);
  EXPECT_EQ(h->save()["botplay"], false);
  EXPECT_EQ(h->save()["fpsCap"], 250);
}

TEST(PauseSubState, ThreeLeftStepsRenameTheOffsetFileAndDropResume) {
  PLAY_HARNESS_OR_SKIP(h);
  auto [play, pause] = pauseTutorial(*h);
  ASSERT_TRUE(pause);
  // The test writes no offset file itself; by the time the song is paused the folder holds
  // 0.offset, the name the first step starts from.
  ASSERT_EQ(offsetFiles(), std::vector<std::string>{"0.offset"});
  press(*h, fw::Key::LEFT);
  EXPECT_EQ(offsetFiles(), std::vector<std::string>{"-1.offset"});
  // The first step already removes Resume, so after a changed offset the song can only be
  // restarted or left.
  EXPECT_EQ(rowTexts(*pause), (std::vector<std::string>{"Restart Song", "Exit to menu"}));
  EXPECT_TRUE(pause->offsetChanged);
  press(*h, fw::Key::LEFT);
  press(*h, fw::Key::LEFT);
  // Each step takes 1 off and renames the file left by the step before, 0 to -1 to -2 to -3, so
  // exactly one file remains.
  EXPECT_EQ(offsetFiles(), std::vector<std::string>{"-3.offset"});
  EXPECT_DOUBLE_EQ(PlayState::songOffset, -3);
  EXPECT_EQ(pause->perSongOffset->text(),
            "Additive Offset (Left, Right): -3 - Description - Adds value to global offset, per song.");
  // Rows are rebuilt once only.
  EXPECT_EQ(pause->grpMenuShit->length(), 2);
}

TEST(PauseSubState, UpAndLeftTogetherMoveOnlyTheSelection) {
  PLAY_HARNESS_OR_SKIP(h);
  auto [play, pause] = pauseTutorial(*h);
  ASSERT_TRUE(pause);
  // UP moves the selection from 0 to 2 and the LEFT of the same frame is ignored. The menu
  // therefore keeps its three rows, and index 2 stays valid.
  pressTogether(*h, fw::Key::UP, fw::Key::LEFT);
  EXPECT_EQ(pause->curSelected, 2);
  EXPECT_DOUBLE_EQ(PlayState::songOffset, 0);
  EXPECT_EQ(offsetFiles(), std::vector<std::string>{"0.offset"});
}

TEST(PauseSubState, TheFirstOffsetStepKeepsOrWrapsTheSelection) {
  struct Case {
    int downs;
    int selectedAfter;
    const char* row;
  };
  // The rebuilt menu has two rows. Index 2 no longer exists there and wraps to 0, while index 1 is
  // kept but now names Exit to menu instead of Restart Song.
  for (const Case c : {Case{2, 0, "Restart Song"}, Case{1, 1, "Exit to menu"}}) {
    // Declared inside the loop, so each case has its own harness and starts its own song.
    PLAY_HARNESS_OR_SKIP(h);
    auto [play, pause] = pauseTutorial(*h);
    ASSERT_TRUE(pause);
    for (int i = 0; i < c.downs; ++i) press(*h, fw::Key::DOWN);
    press(*h, fw::Key::RIGHT);
    EXPECT_EQ(pause->curSelected, c.selectedAfter) << c.downs;
    EXPECT_EQ(pause->menuItems[static_cast<std::size_t>(pause->curSelected)], c.row);
  }
}

TEST(PauseSubState, AcceptWithAnOffsetStepActsOnTheRebuiltMenu) {
  PLAY_HARNESS_OR_SKIP(h);
  auto [play, pause] = pauseTutorial(*h);
  ASSERT_TRUE(pause);
  // On the full menu index 0 would resume; on the rebuilt one it restarts.
  pressTogether(*h, fw::Key::RIGHT, fw::Key::ENTER);
  auto again = std::dynamic_pointer_cast<PlayState>(fw::G::state);
  ASSERT_TRUE(again);
  EXPECT_NE(again, play);
  // Both keys took effect in one frame: the offset went from 0 to 1 and its file was renamed, and
  // ENTER then acted on index 0 of the shorter menu.
  EXPECT_EQ(offsetFiles(), std::vector<std::string>{"1.offset"});
}

// A step whose rename cannot happen leaves the offset and every file as they were, and says so; no step
// renames a file other than the song's own.
TEST(PauseSubState, ARefusedRenameKeepsTheOffsetAndTouchesNoOtherFile) {
  struct Case {
    const char* setUp;  // what changes in the folder after the song read its 0.offset
    std::vector<std::string> files;
    const char* notice;
  };
  const Case cases[] = {
      {"remove", {}, "Offset not changed: no file "},
      {"unrelated", {"0.offset", "1.offset"}, "Offset not changed: "},
  };
  for (const Case& c : cases) {
    PLAY_HARNESS_OR_SKIP(h);
    auto [play, pause] = pauseTutorial(*h);
    ASSERT_TRUE(pause);
    // The song has already read its offset, so it still holds 0 in memory while the file to rename
    // is gone.
    if (std::string(c.setUp) == "remove") stdfs::remove(offsetFolder() / "0.offset");
    // The temporary stream creates an empty file and closes it at once. It occupies the name that
    // a step from 0 to 1 needs, so the rename has to be refused rather than replace it.
    if (std::string(c.setUp) == "unrelated") std::ofstream(offsetFolder() / "1.offset");
    // The second try shows that the first refusal left nothing half done: had the offset moved to
    // 1 in memory, this step would start from there.
    for (int i = 0; i < 2; ++i) {
      press(*h, fw::Key::RIGHT);
      EXPECT_DOUBLE_EQ(PlayState::songOffset, 0) << c.setUp;
      EXPECT_EQ(offsetFiles(), c.files) << c.setUp;
      // rfind from position 0 matches only at the start, so this checks the beginning of the
      // notice and leaves the rest open.
      EXPECT_EQ(fw::Notice::current().rfind(c.notice, 0), 0u) << fw::Notice::current();
    }
    EXPECT_EQ(pause->perSongOffset->text(),
              "Additive Offset (Left, Right): 0 - Description - Adds value to global offset, per song.");
  }
}

// The file renamed is the one the song read, whatever way its name writes the number.
TEST(PauseSubState, TheStepRenamesTheFileTheSongRead) {
  PLAY_HARNESS_OR_SKIP(h);
  // The folder must exist first, as an output stream creates files but not directories, and the
  // file must be there before the song starts and reads it.
  stdfs::create_directories(offsetFolder());
  std::ofstream(offsetFolder() / "2.50.offset");
  auto [play, pause] = pauseTutorial(*h);
  ASSERT_TRUE(pause);
  ASSERT_DOUBLE_EQ(PlayState::songOffset, 2.5);
  press(*h, fw::Key::RIGHT);
  EXPECT_DOUBLE_EQ(PlayState::songOffset, 3.5);
  // The old name writes 2.5 as 2.50, so a name rebuilt from the number would not find it. The new
  // name is written from the value, 2.5 + 1 = 3.5, without a trailing zero.
  EXPECT_EQ(offsetFiles(), std::vector<std::string>{"3.5.offset"});
}

}  // namespace
