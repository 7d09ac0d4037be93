/*
 * Exercises replay files from naming to loading. The name tests call the file-name function
 * directly, and the record tests parse JSON or look at a newly built replay without touching the
 * disk. The fixture's tests write through the replay code or place a file by hand, then load it by
 * bare name. These depend on the working folder, because the replay folder is found relative to
 * it, so the fixture switches the process into a scratch folder and back. Two outcomes recur: a
 * bad optional key falls back alone, while a bad song name or difficulty invalidates the whole
 * record.
 */
#include "gameplay/Replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Files.h"

namespace {

namespace stdfs = std::filesystem;

// Runs each test in a fresh working folder with an "assets/replays" folder, as the game has one.
class ReplayFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Read before the switch below, since TearDown needs the original folder to return to.
    oldCwd_ = stdfs::current_path();
    // The test's own name is part of the folder, so two tests of this fixture don't share files.
    root_ = stdfs::temp_directory_path() /
            ("brev-replay-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted earlier run may have left; a leftover file would change the
    // numbered names the tests expect.
    stdfs::remove_all(root_);
    stdfs::create_directories(root_ / "assets" / "replays");
    stdfs::current_path(root_);
  }
  void TearDown() override {
    // The process has to leave the folder first, as some platforms refuse to delete a current
    // working folder.
    stdfs::current_path(oldCwd_);
    stdfs::remove_all(root_);
  }
  // Binary mode keeps the text byte for byte, without newline translation.
  void writeReplayFile(const std::string& name, const std::string& text) {
    std::ofstream(root_ / "assets" / "replays" / name, std::ios::binary) << text;
  }
  stdfs::path oldCwd_, root_;
};

}  // namespace

// Letters, digits, spaces, hyphens and underscores survive, and each other character becomes one
// underscore. "../x" thus gives "___x": two dots and a slash. The two bytes of é count as one
// character and give a single underscore.
TEST(ReplayName, KeepsOrdinaryNamesAndMapsTheRest) {
  struct Case {
    const char* song;
    const char* name;
  };
  const Case cases[] = {
      {"Tutorial", "replay-Tutorial-time1700000000123.brevReplay"},
      {"Two Words", "replay-Two Words-time1700000000123.brevReplay"},
      {"Dad-Battle_2", "replay-Dad-Battle_2-time1700000000123.brevReplay"},
      {"a/b:c", "replay-a_b_c-time1700000000123.brevReplay"},
      {"../x", "replay-___x-time1700000000123.brevReplay"},
      {"C:\\x", "replay-C__x-time1700000000123.brevReplay"},
      {"caf\xC3\xA9", "replay-caf_-time1700000000123.brevReplay"},
  };
  for (const Case& c : cases) EXPECT_EQ(Replay::fileName(c.song, 1700000000123), c.name) << c.song;
  // The explicit length of 3 carries the zero byte into the string; a plain literal would end at
  // "a" and test nothing.
  EXPECT_EQ(Replay::fileName(std::string("a\0b", 3), 5), "replay-a_b-time5.brevReplay");
  // The third argument is the number for a name already taken, added after the time as "-3".
  EXPECT_EQ(Replay::fileName("Tutorial", 5, 3), "replay-Tutorial-time5-3.brevReplay");
}

TEST(ReplayRecord, NewReplayHasTheDefaultRecord) {
  Replay rep("na");
  EXPECT_EQ(rep.path, "na");
  EXPECT_EQ(rep.replay.songName, "Tutorial");
  EXPECT_EQ(rep.replay.songDiff, 1);
  EXPECT_EQ(rep.replay.noteSpeed, 1.5);
  EXPECT_FALSE(rep.replay.isDownscroll);
  EXPECT_TRUE(rep.replay.songNotes.empty());
  EXPECT_EQ(rep.replay.replayGameVer, "1.0");
  // Just the length is compared, so the check holds whatever the time of the run.
  EXPECT_EQ(rep.replay.timestamp.size(), std::string("2026-01-01 00:00:00").size());
}

// A wrong or absent key costs that key alone. The text "fast" gives speed 1, which differs from
// the 1.5 of a newly built replay, and the two non-numbers vanish from the notes, leaving 1.5 and
// 2. None of this fills the invalid message.
TEST(ReplayRecord, KeysFallBackOneByOne) {
  std::string invalid;
  ReplayData r = ReplayData::fromJson(
      fw::Value::parse(R"({"songName":"south","songDiff":2,"noteSpeed":"fast","songNotes":[1.5,"x",null,2]})"),
      &invalid);
  EXPECT_TRUE(invalid.empty());
  EXPECT_EQ(r.songName, "south");
  EXPECT_EQ(r.songDiff, 2);
  EXPECT_EQ(r.noteSpeed, 1);
  EXPECT_FALSE(r.isDownscroll);
  EXPECT_EQ(r.songNotes, (std::vector<double>{1.5, 2}));
  EXPECT_EQ(r.timestamp, "");

  // Speeds must be above zero. The last case goes in as the quoted string "inf", because JSON has
  // no literal for infinity.
  for (const char* speed : {"0", "-2", "1e999"}) {
    EXPECT_EQ(ReplayData::fromJson(fw::Value::parse(std::string(R"({"songName":"a","songDiff":0,"noteSpeed":)") +
                                                    (std::string(speed) == "1e999" ? "\"inf\"" : speed) + "}"))
                  .noteSpeed,
              1)
        << speed;
  }
}

TEST_F(ReplayFiles, WritesOneCompactObjectAndReadsItBack) {
  ReplayData record;
  record.songName = "philly nice";
  record.songDiff = 2;
  record.noteSpeed = 2.5;
  record.isDownscroll = true;
  record.songNotes = {450.5, 900, 1350.25};
  record.timestamp = "2026-12-31 23:59:58";
  record.replayGameVer = Replay::version;

  std::string error;
  // The file name comes from the second argument, "Philly Nice", while the record inside keeps its
  // own "philly nice".
  stdfs::path written = Replay::write(record, "Philly Nice", Replay::folder(), 42, &error);
  ASSERT_FALSE(written.empty()) << error;
  EXPECT_EQ(written.filename(), "replay-Philly Nice-time42.brevReplay");
  const std::string text = *platform::fs::readFile(written);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  fw::Value json = fw::Value::parse(text);
  // One key for each of the seven fields set above; a field added to the record changes this
  // count.
  EXPECT_EQ(json.size(), 7u);
  EXPECT_EQ(json["songName"], "philly nice");
  EXPECT_EQ(json["timestamp"], "2026-12-31 23:59:58");

  auto loaded = Replay::LoadReplay(written.filename().string());
  EXPECT_TRUE(loaded->valid);
  EXPECT_EQ(loaded->replay.songName, "philly nice");
  EXPECT_EQ(loaded->replay.songDiff, 2);
  EXPECT_EQ(loaded->replay.noteSpeed, 2.5);
  EXPECT_TRUE(loaded->replay.isDownscroll);
  EXPECT_EQ(loaded->replay.songNotes, record.songNotes);
}

// Both saves ask for time 7. The second finds the name taken and gets "-2", so the first recording
// isn't overwritten.
TEST_F(ReplayFiles, TwoSavesInOneMillisecondMakeTwoFiles) {
  ReplayData record;
  stdfs::path first = Replay::write(record, "Tutorial", Replay::folder(), 7);
  stdfs::path second = Replay::write(record, "Tutorial", Replay::folder(), 7);
  EXPECT_EQ(first.filename(), "replay-Tutorial-time7.brevReplay");
  EXPECT_EQ(second.filename(), "replay-Tutorial-time7-2.brevReplay");
}

TEST_F(ReplayFiles, HostileSongNamesStayInsideTheFolder) {
  ReplayData record;
  stdfs::path written = Replay::write(record, "../../a/b:c", Replay::folder(), 1);
  ASSERT_FALSE(written.empty());
  // The slashes of the song name must not form subfolders, so the file's parent is the replay
  // folder itself.
  EXPECT_EQ(written.parent_path(), Replay::folder());
  EXPECT_TRUE(platform::fs::isInside(Replay::folder(), written));
}

TEST_F(ReplayFiles, AFailedWriteIsReportedNotThrown) {
  std::string error;
  // The parent folder doesn't exist. The failure shows as an empty path plus a message in the
  // error argument.
  stdfs::path written = Replay::write(ReplayData{}, "Tutorial", root_ / "missing" / "folder", 1, &error);
  EXPECT_TRUE(written.empty());
  EXPECT_FALSE(error.empty());
}

// Difficulty 7 is out of range and 1.5 isn't whole; a song name that climbs out of its folder or
// is absent is refused too. The loader then restores the entire default record, so the note in the
// difficulty 7 case must be gone as well.
TEST_F(ReplayFiles, UnplayableFilesLoadAsInvalidWithTheDefaultRecord) {
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"notjson.brevReplay", "this is not json"},
      {"array.brevReplay", "[1,2,3]"},
      {"diff.brevReplay", R"({"songName":"tutorial","songDiff":7,"songNotes":[1]})"},
      {"fraction.brevReplay", R"({"songName":"tutorial","songDiff":1.5})"},
      {"escape.brevReplay", R"({"songName":"../x","songDiff":1})"},
      {"noname.brevReplay", R"({"songDiff":1})"},
  };
  for (const Case& c : cases) {
    writeReplayFile(c.name, c.text);
    auto rep = Replay::LoadReplay(c.name);
    EXPECT_FALSE(rep->valid) << c.name;
    EXPECT_EQ(rep->replay.songName, "Tutorial") << c.name;
    EXPECT_EQ(rep->replay.songDiff, 1) << c.name;
    EXPECT_TRUE(rep->replay.songNotes.empty()) << c.name;
  }
  // Absent files, names with a path in them and the empty name give an invalid replay object, not
  // a null pointer or an exception.
  for (const char* path : {"missing.brevReplay", "../outside", "a/b", ""}) {
    EXPECT_FALSE(Replay::LoadReplay(path)->valid) << path;
  }
}

// The version is kept as read and doesn't decide validity. Absent notes are no error either and
// give an empty list.
TEST_F(ReplayFiles, AnOlderVersionStillLoads) {
  writeReplayFile("old.brevReplay", R"({"songName":"bopeebo","songDiff":0,"replayGameVer":"0.9"})");
  auto rep = Replay::LoadReplay("old.brevReplay");
  EXPECT_TRUE(rep->valid);
  EXPECT_EQ(rep->replay.replayGameVer, "0.9");
  EXPECT_TRUE(rep->replay.songNotes.empty());
}
