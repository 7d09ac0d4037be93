/*
 * Drives the replay picker through a headless game: the journeys put replay files into the
 * temporary working folder, start the picker, press keys, then read back its rows, its details
 * text and the statics it hands to PlayState. Files have to be written before settled() starts the
 * screen, since the expected rows are those found at that moment. The last two tests need no game
 * and call the week lookup and the row text directly.
 */
#include "menus/LoadReplayState.h"

#include <gtest/gtest.h>

#include "menus/MenuHarness.h"
#include "options/OptionsMenu.h"

namespace {

class ReplayPickerJourney : public testsupport::MenuTest {
 protected:
  // The relative path works because SetUp has made cwd the working folder. The file name is
  // independent of the record, so a test can pair any name with any song.
  void writeReplay(const std::string& name, const std::string& song, int diff, const std::string& version = "1.0") {
    ReplayData record;
    record.songName = song;
    record.songDiff = diff;
    record.replayGameVer = version;
    record.timestamp = "2026-12-31 10:00:00";
    record.songNotes = {1000, 2000};
    cwd.write("assets/replays/" + name, record.toJson().dump());
  }
  std::vector<std::string> rows(const LoadReplayState& picker) {
    std::vector<std::string> out;
    for (const auto& row : picker.grpControls->members) out.push_back(row->text);
    return out;
  }
  // 1.2 s is 144 steps at 120 a second, which lets the opening transition pass before a test
  // presses keys.
  std::shared_ptr<LoadReplayState> settled() {
    auto picker = start<LoadReplayState>();
    seconds(1.2f);
    return picker;
  }
};

TEST_F(ReplayPickerJourney, ListsValidAndInvalidReplays) {
  writeReplay("replay-bopeebo-time1614612345678.brevReplay", "bopeebo", 2);
  writeReplay("replay-fresh-time1.brevReplay", "fresh", 0, "0.9");
  writeReplay("replay-south-time2.brevReplay", "south", 1);
  // Four kinds of invalid file: no JSON, JSON that is not an object, a difficulty outside 0 to 2,
  // and a song name with path parts. Each still gets a row, marked INVALID.
  cwd.write("assets/replays/garbage.brevReplay", "not json");
  cwd.write("assets/replays/list.brevReplay", "[1, 2]");
  cwd.write("assets/replays/seven.brevReplay", R"({"songName":"bopeebo","songDiff":7})");
  cwd.write("assets/replays/escape.brevReplay", R"({"songName":"../x","songDiff":1})");
  auto picker = settled();
  // Rows follow the file names, not the order of writing. Names are cut at "time", so
  // replay-bopeebo-time1614612345678 leaves "replay-bopeebo-", while names without it stay whole.
  // The out-of-range difficulty 7 reads NORMAL.
  EXPECT_EQ(rows(*picker), (std::vector<std::string>{
                               "escape.brevReplay NORMAL INVALID",
                               "garbage.brevReplay NORMAL INVALID",
                               "list.brevReplay NORMAL INVALID",
                               "replay-bopeebo- HARD",
                               "replay-fresh- EASY",
                               "replay-south- NORMAL",
                               "seven.brevReplay NORMAL INVALID",
                           }));
  EXPECT_EQ(picker->poggerDetails->text(), "Replay Details - \nunreadable");
  // Rows 0 to 2 are invalid, so three presses reach row 3, the first one with real details.
  press(fw::Key::DOWN);
  press(fw::Key::DOWN);
  press(fw::Key::DOWN);
  EXPECT_EQ(picker->poggerDetails->text(),
            "Replay Details - \nDate Created: 2026-12-31 10:00:00\nSong: bopeebo\nReplay Version: Latest");
  press(fw::Key::DOWN);
  EXPECT_NE(picker->poggerDetails->text().find("Replay Version: OUTDATED"), std::string::npos);
}

TEST_F(ReplayPickerJourney, SelectionWrapsBothWays) {
  writeReplay("a-time1.brevReplay", "bopeebo", 1);
  writeReplay("b-time1.brevReplay", "bopeebo", 1);
  auto picker = settled();
  // Up from row 0 of two goes to row 1, the last one; the selected row is opaque and the other
  // drops to 0.6.
  press(fw::Key::UP);
  EXPECT_EQ(picker->curSelected, 1);
  EXPECT_FLOAT_EQ(picker->grpControls->members[1]->alpha(), 1);
  EXPECT_FLOAT_EQ(picker->grpControls->members[0]->alpha(), 0.6f);
  press(fw::Key::DOWN);
  EXPECT_EQ(picker->curSelected, 0);
}

TEST_F(ReplayPickerJourney, AcceptPlaysTheReplayBack) {
  writeReplay("replay-Winter Horrorland-time5.brevReplay", "winter horrorland", 2);
  auto picker = settled();
  press(fw::Key::ENTER);
  EXPECT_TRUE(PlayState::loadRep);
  // Asserted rather than expected, because the next check dereferences it.
  ASSERT_TRUE(PlayState::rep);
  EXPECT_EQ(PlayState::rep->replay.songName, "winter horrorland");
  EXPECT_FALSE(PlayState::isStoryMode);
  EXPECT_EQ(PlayState::storyDifficulty, 2);
  // writeReplay sets no week, so the 5 has to come from looking up the song name.
  EXPECT_EQ(PlayState::storyWeek, 5);
  EXPECT_EQ(PlayState::SONG.value("song", ""), "Winter Horrorland");
  EXPECT_TRUE(waitFor<PlayState>(3));
}

TEST_F(ReplayPickerJourney, InvalidOrUnplayableReplaysStay) {
  cwd.write("assets/replays/garbage.brevReplay", "not json");
  writeReplay("replay-gone-time1.brevReplay", "deleted song", 1);
  // "garbage" sorts before "replay-gone", so the first Enter meets the unreadable file and the
  // second, after Down, a well-formed record whose song has no chart.
  auto picker = settled();
  press(fw::Key::ENTER);
  EXPECT_FALSE(PlayState::loadRep);
  press(fw::Key::DOWN);
  press(fw::Key::ENTER);
  EXPECT_FALSE(PlayState::loadRep);
  EXPECT_TRUE(PlayState::SONG.is_null());
  // The notice names the song in its hyphenated form, so "deleted song" appears as "deleted-song".
  EXPECT_NE(fw::Notice::current().find("deleted-song"), std::string::npos);
  seconds(0.5f);
  EXPECT_EQ(current<LoadReplayState>(), picker);
}

TEST_F(ReplayPickerJourney, EmptyFolderOffersNothingToPlay) {
  std::filesystem::create_directories(cwd.path() / "assets" / "replays");
  auto picker = settled();
  EXPECT_EQ(rows(*picker), (std::vector<std::string>{"No Replays..."}));
  // Its details are those of the default record.
  EXPECT_NE(picker->poggerDetails->text().find("Song: Tutorial"), std::string::npos);
  press(fw::Key::ENTER);
  EXPECT_FALSE(PlayState::loadRep);
  EXPECT_EQ(current<LoadReplayState>(), picker);
}

TEST_F(ReplayPickerJourney, BackReturnsToTheOptions) {
  settled();
  press(fw::Key::ESCAPE);
  ASSERT_TRUE(waitFor<OptionsMenu>(3));
}

// Case, spaces and hyphens do not matter to the match: "Dad Battle" finds "Dadbattle" in week 1. A
// song in neither list, such as "tutorial", gives week 0.
TEST(ReplayPickerWeeks, WeekOfASongFromTheBuiltInTable) {
  LoadReplayState picker;
  picker.addWeek({"Bopeebo", "Fresh", "Dadbattle"}, 1, {"dad"});
  picker.addWeek({"Cocoa", "Eggnog", "Winter-Horrorland"}, 5, {"parents-christmas"});
  struct Case {
    const char* song;
    int week;
  };
  for (const Case& c : {Case{"bopeebo", 1}, Case{"winter-horrorland", 5}, Case{"winter horrorland", 5},
                        Case{"Dad Battle", 1}, Case{"tutorial", 0}})
    EXPECT_EQ(picker.getWeekNumbFromSong(c.song), c.week) << c.song;
  EXPECT_EQ(picker.songs[1].songCharacter, "dad");
}

// The cut falls at the first "time" even inside a word, so "replay-overtime-time99" leaves
// "replay-over"; "junk" has none and is kept whole.
TEST(ReplayPickerRows, RowTextCutsAtTheFirstTime) {
  Replay replay("x");
  replay.replay.songDiff = 0;
  EXPECT_EQ(LoadReplayState::rowText("replay-overtime-time99.brevReplay", replay), "replay-over EASY");
  replay.valid = false;
  EXPECT_EQ(LoadReplayState::rowText("junk", replay), "junk EASY INVALID");
}

}  // namespace
