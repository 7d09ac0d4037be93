// Song generation: chart entries to notes, sustain pieces, sides, offsets and the song offset file.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Conductor.h"
#include "framework/G.h"
#include "gameplay/PlayHarness.h"
#include "gameplay/PlayState.h"
#include "support/OggFixture.h"
#include "support/TestAssets.h"

namespace {

namespace stdfs = std::filesystem;
using playtest::section;

// Builds a complete chart around the given sections. Its tempo equals the one SetUp gives the
// conductor, so the tests can count on 150 ms a step.
fw::Value chart(const std::string& song, fw::Value sections) {
  return {{"song", song},
          {"notes", std::move(sections)},
          {"bpm", 100},
          {"needsVoices", false},
          {"speed", 1},
          {"player1", "bf"},
          {"player2", "dad"},
          {"gfVersion", "gf"},
          {"noteStyle", "normal"},
          {"stage", "stage"},
          {"validScore", true}};
}

// A play screen in a scratch working folder whose "assets/data/<song>/" the test fills.
class SongGeneration : public ::testing::Test {
 protected:
  // The tempo and the song offset are static and outlive a test, so both are set here and not left
  // to whichever test ran before.
  void SetUp() override {
    fw::G::resetForTests();
    oldCwd_ = stdfs::current_path();
    root_ =
        stdfs::temp_directory_path() / ("brev-songgen-" + std::string(testName()) + "-" + std::to_string(::getpid()));
    stdfs::remove_all(root_);
    stdfs::create_directories(root_);
    // The game looks up "assets/data" relative to the working folder, which is why the whole
    // process moves here.
    stdfs::current_path(root_);
    PlayState::songOffset = 0;
    Conductor::changeBPM(100);  // 150 ms a step
  }
  void TearDown() override {
    PlayStateShared::reset();
    // Leaves the scratch folder before deleting it, as some platforms refuse to remove the current
    // one.
    stdfs::current_path(oldCwd_);
    stdfs::remove_all(root_);
  }
  static const char* testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
  // Creates the folder as well as naming it. Tests about an absent folder must therefore not call
  // this.
  stdfs::path dataFolder(const std::string& folder) {
    stdfs::path dir = root_ / "assets" / "data" / folder;
    stdfs::create_directories(dir);
    return dir;
  }
  // Puts the chart in the static SONG first, because the song name is then read back from there.
  // Just the generation step is called on the new play screen, so the tests see the notes before
  // anything has spawned or moved them.
  std::shared_ptr<PlayState> generate(fw::Value song) {
    PlayState::SONG = std::move(song);
    auto play = std::make_shared<PlayState>();
    play->generateSong(PlayState::SONG["song"].get<std::string>());
    return play;
  }
  stdfs::path oldCwd_, root_;
};

}  // namespace

// Only whole steps count: a hold of 375 ms is 2.5 steps and gives 2 pieces, and 100 ms gives none.
// The head sits at 1000, so the first piece is at 1150 and the second at 1300.
TEST_F(SongGeneration, SustainPiecesFollowTheHeadOneStepApart) {
  struct Case {
    double sustain;
    int pieces;
  };
  const Case cases[] = {{0, 0}, {100, 0}, {150, 1}, {375, 2}, {1200, 8}};
  for (const Case& c : cases) {
    auto play = generate(chart("gen", {section(true, {{1000, 1, c.sustain}})}));
    ASSERT_EQ(play->unspawnNotes.size(), static_cast<std::size_t>(1 + c.pieces)) << c.sustain;
    const auto& head = play->unspawnNotes[0];
    EXPECT_FALSE(head->isSustainNote);
    EXPECT_EQ(head->sustainLength, c.sustain);
    for (int k = 0; k < c.pieces; ++k) {
      const auto& piece = play->unspawnNotes[1 + k];
      EXPECT_TRUE(piece->isSustainNote);
      EXPECT_DOUBLE_EQ(piece->strumTime, 1000 + 150.0 * (k + 1));
      EXPECT_EQ(piece->noteData, 1);
      EXPECT_TRUE(piece->mustPress);
      // Index k is the entry just before this piece: the head for the first piece, the preceding
      // piece for the others.
      EXPECT_EQ(&piece->previous(), play->unspawnNotes[k].get());
      // Pieces carry no length of their own; the full hold stays on the head.
      EXPECT_EQ(piece->sustainLength, 0);
    }
    EXPECT_TRUE(play->generatedMusic);
  }
}

// Holds of any length stop at the song's end, or at the cap when the song's length is not known, so
// loading stays in proportion to the song.
TEST_F(SongGeneration, SustainPiecesStopAtTheSongsEndAndAtTheCap) {
  testsupport::TestAssets assets;
  // A real three-second tone for the song "held" gives the loader a length to measure. "gen" gets
  // no audio, so its length stays unknown and the cap applies.
  assets.add("songs", "held/Inst.ogg", "MUSIC", testing_support::encodeOggTone(3.0)).library("default").load();
  struct Case {
    const char* song;
    double sustain;
    std::size_t pieces;
  };
  // The 600 ms hold ends at 1600, inside the song, and keeps its 4 pieces. The huge values must be
  // bounded before they become an integer, since converting a double that doesn't fit is undefined
  // in C++. A negative length gives a head without pieces.
  const Case cases[] = {
      {"held", 600, 4},
      {"held", 1e8, 14},  // (3000 - 1000) / 150, rounded up
      {"held", 1e10, 14},
      {"held", 1e12, 14},
      {"held", 1.7e308, 14},
      {"held", -5, 0},
      {"gen", 1e12, static_cast<std::size_t>(PlayState::MAX_SUSTAIN_PIECES)},
  };
  for (const Case& c : cases) {
    auto play = generate(chart(c.song, {section(true, {{1000, 1, c.sustain}})}));
    EXPECT_EQ(play->unspawnNotes.size(), 1 + c.pieces) << c.song << " " << c.sustain;
    EXPECT_EQ(play->unspawnNotes[0]->sustainLength, c.sustain);  // the chart's value itself is kept
  }
}

// The clamp comes before the pieces are placed. They count from 0 and land on 150 and 300, not on
// 120 and 270 as they would from -30.
TEST_F(SongGeneration, NegativeTimesStartAtZero) {
  auto play = generate(chart("gen", {section(false, {{-30, 0, 300}})}));
  ASSERT_EQ(play->unspawnNotes.size(), 3u);
  EXPECT_EQ(play->unspawnNotes[0]->strumTime, 0);
  EXPECT_EQ(play->unspawnNotes[1]->strumTime, 150);
  EXPECT_EQ(play->unspawnNotes[2]->strumTime, 300);
}

TEST_F(SongGeneration, GlobalAndSongOffsetsAddUp) {
  fw::G::save.data["offset"] = 10;
  // The file is empty; its name alone carries the value. Both offsets are added to the note's
  // time: 1000 + 10 - 4 = 1006.
  std::ofstream(dataFolder("gen") / "-4.offset");
  auto play = generate(chart("gen", {section(true, {{1000, 0, 0}})}));
  EXPECT_EQ(PlayState::songOffset, -4);
  ASSERT_EQ(play->unspawnNotes.size(), 1u);
  EXPECT_EQ(play->unspawnNotes[0]->strumTime, 1006);
}

// The section's flag says who owns lanes 0 to 3, and lanes 4 to 7 go to the other side with 4
// taken off. Lane 5 of a section that isn't the player's becomes the player's lane 1.
TEST_F(SongGeneration, LanesAboveThreeBelongToTheOtherSide) {
  struct Case {
    bool mustHit;
    int chartLane;
    int lane;
    bool player;
  };
  const Case cases[] = {{true, 0, 0, true},   {true, 3, 3, true},   {true, 4, 0, false}, {true, 7, 3, false},
                        {false, 0, 0, false}, {false, 2, 2, false}, {false, 5, 1, true}, {false, 7, 3, true}};
  for (const Case& c : cases) {
    auto play = generate(chart("gen", {section(c.mustHit, {{1000, c.chartLane, 0}})}));
    ASSERT_EQ(play->unspawnNotes.size(), 1u);
    const auto& note = play->unspawnNotes[0];
    EXPECT_EQ(note->noteData, c.lane) << c.chartLane;
    EXPECT_EQ(note->mustPress, c.player) << c.chartLane << " mustHit " << c.mustHit;
    // Lane x from 50 at 112 px apart, the player's side half the screen further right.
    EXPECT_FLOAT_EQ(note->x, 50 + 112.0f * c.lane + (c.player ? 640 : 0)) << c.chartLane;
  }
}

TEST_F(SongGeneration, NotesComeOutSortedAndChainedInChartOrder) {
  // Deliberately out of order, both inside the first section and between the two, so that chart
  // order and time order differ.
  auto play = generate(chart("gen", {section(true, {{3000, 0, 0}, {1000, 1, 0}}), section(false, {{500, 2, 0}})}));
  ASSERT_EQ(play->unspawnNotes.size(), 3u);
  EXPECT_EQ(play->unspawnNotes[0]->strumTime, 500);
  EXPECT_EQ(play->unspawnNotes[1]->strumTime, 1000);
  EXPECT_EQ(play->unspawnNotes[2]->strumTime, 3000);
  // Links are made before the sort: the note at 500 was added last, after the one at 1000.
  EXPECT_EQ(play->unspawnNotes[0]->previous().strumTime, 1000);
  EXPECT_EQ(play->unspawnNotes[1]->previous().strumTime, 3000);
  // The very first note of the chart is its own predecessor.
  EXPECT_EQ(&play->unspawnNotes[2]->previous(), play->unspawnNotes[2].get());
}

// Dropped are the lone time, the time that is text, lanes 8 and -1, the entry of four values and
// the bare number. The pair of 2000 and 2 lacks a hold length and still counts, with a length of
// 0.
TEST_F(SongGeneration, EntriesThatAreNotNotesAreSkipped) {
  auto play = generate(
      chart("gen", {section(true, {{1000}, {"x", 1, 0}, {1000, 8, 0}, {1000, -1, 0}, {1, 2, 3, 4}, {2000, 2}, 7})}));
  ASSERT_EQ(play->unspawnNotes.size(), 1u);
  EXPECT_EQ(play->unspawnNotes[0]->strumTime, 2000);
  EXPECT_EQ(play->unspawnNotes[0]->sustainLength, 0);
}

// Names compare as bytes, so "12" comes before "3". "11.offset" would come first but is a folder,
// "abc" is no number and the JSON file has another extension. Sorting matters because a directory
// iterator gives no fixed order.
TEST_F(SongGeneration, OffsetFileIsTheFirstNumericOneInByteOrder) {
  const stdfs::path dir = dataFolder("gen");
  std::ofstream(dir / "gen.json") << "{}";
  std::ofstream(dir / "abc.offset");
  std::ofstream(dir / "12.offset");
  std::ofstream(dir / "3.offset");
  stdfs::create_directories(dir / "11.offset");
  generate(chart("gen", {}));
  EXPECT_EQ(PlayState::songOffset, 12);
  // Counts the three files and the folder made above; a fifth would mean that a default file was
  // written although a usable one existed.
  int offsetFiles = 0;
  for (const auto& entry : stdfs::directory_iterator(dir)) offsetFiles += entry.path().extension() == ".offset";
  EXPECT_EQ(offsetFiles, 4);  // nothing created
}

// The name has two dots, so the number is everything before the last one, sign included.
TEST_F(SongGeneration, OffsetFileNamesCarryFractionsAndSigns) {
  std::ofstream(dataFolder("gen") / "-12.5.offset");
  generate(chart("gen", {}));
  EXPECT_EQ(PlayState::songOffset, -12.5);
}

// A folder named like an offset file doesn't count, so the song has none. The value left from the
// previous song must be dropped and an empty "0.offset" written.
TEST_F(SongGeneration, AMissingOffsetFileIsCreatedFromZero) {
  const stdfs::path dir = dataFolder("gen");
  stdfs::create_directories(dir / "5.offset");
  PlayState::songOffset = 7;  // left by the previous song
  generate(chart("gen", {}));
  EXPECT_EQ(PlayState::songOffset, 0);
  EXPECT_TRUE(stdfs::is_regular_file(dir / "0.offset"));
  EXPECT_EQ(stdfs::file_size(dir / "0.offset"), 0u);
}

// A song's folder has to exist and lie under "assets/data" before an offset file is read or made.
// Starting from 7 shows that the offset is still reset when the folder is refused.
TEST_F(SongGeneration, AMissingOrHostileFolderIsNeitherReadNorCreated) {
  for (const char* song : {"no such song", "../escape", ".."}) {
    PlayState::songOffset = 7;
    generate(chart(song, {section(true, {{1000, 0, 0}})}));
    EXPECT_EQ(PlayState::songOffset, 0) << song;
  }
  // The places a careless path would reach: the name with hyphens for spaces, then one level above
  // the data folder for "../escape" and "..".
  EXPECT_FALSE(stdfs::exists(root_ / "assets" / "data" / "no-such-song"));
  EXPECT_FALSE(stdfs::exists(root_ / "assets" / "escape"));
  EXPECT_FALSE(stdfs::exists(root_ / "assets" / "0.offset"));
}
