/*
 * Exercises fw::Save against real files in a temporary folder: bind picks a slot and loads its
 * file, data holds the fields, and flush writes them back if they changed. The previous file is
 * kept as a .bak, and content that can't be used is moved to a .corrupt- name, with the player
 * told through fw::Notice. The root folder and the notice are shared by all Save objects, so the
 * fixture sets them before each test. Most checks read the folder directly, so that what is on
 * disk is tested and not only what Save reports.
 */
#include "framework/Save.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <vector>

#include "framework/Notice.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using fw::Value;
using testsupport::TempDir;

struct SaveTest : ::testing::Test {
  TempDir dir{"brev-save"};
  void SetUp() override {
    fw::Save::setRoot(dir.path());
    fw::Notice::clear();
  }
  void TearDown() override { fw::Notice::clear(); }
  fs::path slotFile() const { return dir / "gorblefinch42/bopple.sav"; }
  // Directory iteration has no fixed order, so the names are sorted before they are compared.
  std::vector<std::string> filesBeside() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(slotFile().parent_path()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(SaveTest, FieldsSurviveAFlushWithMissingAndNullKeptApart) {
  fw::Save save;
  ASSERT_TRUE(save.bind("bopple", "gorblefinch42"));
  EXPECT_EQ(save.file(), slotFile());
  EXPECT_TRUE(save.data.is_object());
  EXPECT_TRUE(save.data.empty());
  save.data["downscroll"] = false;
  save.data["fpsCap"] = 120;
  save.data["scrollSpeed"] = 1.5;
  // A null field has to come back as a key that is present; a key never set, such as offset, has
  // to stay absent.
  save.data["autosave"] = nullptr;
  save.data["songScores"] = {{"bopeebo-hard", 4200}};
  save.data["weekUnlocked"] = {true, false};
  ASSERT_TRUE(save.flush());

  fw::Save again;
  ASSERT_TRUE(again.bind("bopple", "gorblefinch42"));
  EXPECT_EQ(again.data, save.data);
  EXPECT_TRUE(again.data.contains("autosave"));
  EXPECT_TRUE(again.data["autosave"].is_null());
  EXPECT_FALSE(again.data.contains("offset"));
  EXPECT_EQ(again.data["fpsCap"].get<int>(), 120);
  // 120 must not come back as a floating-point 120.0.
  EXPECT_TRUE(again.data["fpsCap"].is_number_integer());
  // Key order is written back as it was made.
  EXPECT_EQ(again.data.begin().key(), "downscroll");
}

TEST_F(SaveTest, FlushWritesOnlyAfterAChange) {
  fw::Save save;
  save.bind("bopple", "gorblefinch42");
  save.data["a"] = 1;
  ASSERT_TRUE(save.flush());
  // Changed behind the slot's back: an unchanged flush must leave the file alone.
  dir.write("gorblefinch42/bopple.sav", "marker");
  EXPECT_TRUE(save.flush());
  EXPECT_EQ(TempDir::read(slotFile()), "marker");
  save.data["a"] = 2;
  EXPECT_TRUE(save.flush());
  // Once a field differs, the slot is written anew and the foreign text is gone.
  EXPECT_NE(TempDir::read(slotFile()), "marker");
}

// The loaded text is valid but laid out by hand. A flush with unchanged fields must neither
// rewrite it nor make a backup, so merely opening a slot leaves its file as it was.
TEST_F(SaveTest, LoadedSlotInAnotherLayoutIsNotRewrittenUnchanged) {
  dir.write("gorblefinch42/bopple.sav", R"({"a":1,"b":[true]})");
  fw::Save save;
  save.bind("bopple", "gorblefinch42");
  EXPECT_TRUE(save.flush());
  EXPECT_EQ(TempDir::read(slotFile()), R"({"a":1,"b":[true]})");
  EXPECT_FALSE(fs::exists(dir / "gorblefinch42/bopple.sav.bak"));
}

TEST_F(SaveTest, EachFlushKeepsThePreviousFileAsBackup) {
  fw::Save save;
  save.bind("bopple", "gorblefinch42");
  save.data["v"] = 1;
  save.flush();
  save.data["v"] = 2;
  save.flush();
  // The first flush writes v = 1; the second moves that file to .bak and writes v = 2.
  auto backup = Value::parse(TempDir::read(dir / "gorblefinch42/bopple.sav.bak"));
  auto current = Value::parse(TempDir::read(slotFile()));
  EXPECT_EQ(backup["v"], 1);
  EXPECT_EQ(current["v"], 2);
  // No temporary files are left behind.
  EXPECT_EQ(filesBeside(), (std::vector<std::string>{"bopple.sav", "bopple.sav.bak"}));
}

// The four inputs are broken JSON, two valid documents that are not objects, and an empty file.
// None can serve as a set of fields, so each is treated as damaged.
TEST_F(SaveTest, UnparsableSlotIsQuarantinedWithANoticeAndNeverOverwritten) {
  for (const std::string garbage : {"{not json", "[1, 2, 3]", "\"text\"", ""}) {
    // A new folder for each input, so that only one quarantined file can be found below.
    TempDir local{"brev-save-bad"};
    fw::Save::setRoot(local.path());
    fw::Notice::clear();
    local.write("gorblefinch42/bopple.sav", garbage);
    fw::Save save;
    ASSERT_TRUE(save.bind("bopple", "gorblefinch42"));
    EXPECT_TRUE(save.data.is_object());
    EXPECT_TRUE(save.data.empty());
    EXPECT_NE(save.lastError().find(".corrupt-"), std::string::npos) << save.lastError();
    EXPECT_EQ(fw::Notice::current(), save.lastError());
    save.data["fpsCap"] = 120;
    ASSERT_TRUE(save.flush());
    // The ending after .corrupt- isn't known here, so the file is found by its prefix. Its text
    // has to match the input exactly, since it is the only copy left.
    std::string quarantined;
    for (const auto& e : fs::directory_iterator(local / "gorblefinch42"))
      if (e.path().filename().string().rfind("bopple.sav.corrupt-", 0) == 0) quarantined = TempDir::read(e.path());
    EXPECT_EQ(quarantined, garbage);
    EXPECT_EQ(Value::parse(TempDir::read(local / "gorblefinch42/bopple.sav"))["fpsCap"], 120);
  }
}

// Damaged slots beside a good backup: the backup's fields come back, and no later flush loses them.
TEST_F(SaveTest, ADamagedSlotStartsFromItsBackupAndKeepsIt) {
  const std::string good = R"({"songScores":{"Bopeebo-hard":4200},"scrollSpeed":2})";
  // The first damaged text is the good one cut after 20 characters, as a write that stopped
  // halfway would leave it. The others are an empty file, a control character followed by text,
  // and an array.
  for (const std::string& damaged :
       {std::string(good, 0, 20), std::string(), std::string("\x01garbage"), std::string("[1, 2]")}) {
    TempDir local{"brev-save-bak"};
    fw::Save::setRoot(local.path());
    fw::Notice::clear();
    local.write("gorblefinch42/bopple.sav", damaged);
    local.write("gorblefinch42/bopple.sav.bak", good);
    fw::Save save;
    ASSERT_TRUE(save.bind("bopple", "gorblefinch42"));
    EXPECT_EQ(save.data, Value::parse(good)) << damaged;
    EXPECT_NE(fw::Notice::current().find("loaded its backup"), std::string::npos) << fw::Notice::current();
    EXPECT_NE(fw::Notice::current().find(".corrupt-"), std::string::npos) << fw::Notice::current();
    // Two flushes: the second would have replaced the backup with whatever the slot started from.
    save.data["fpsCap"] = 120;
    ASSERT_TRUE(save.flush());
    save.data["fpsCap"] = 130;
    ASSERT_TRUE(save.flush());
    // The first flush saves the restored fields with fpsCap 120; the second turns that file into
    // the backup. The score has to be in both, or one more damaged slot would lose it.
    for (const char* file : {"gorblefinch42/bopple.sav", "gorblefinch42/bopple.sav.bak"}) {
      EXPECT_EQ(Value::parse(TempDir::read(local / file))["songScores"]["Bopeebo-hard"], 4200) << file;
    }
  }
}

TEST_F(SaveTest, ADamagedBackupOfADamagedSlotIsMovedAsideToo) {
  dir.write("gorblefinch42/bopple.sav", "{cut");
  dir.write("gorblefinch42/bopple.sav.bak", "{also cut");
  fw::Save save;
  ASSERT_TRUE(save.bind("bopple", "gorblefinch42"));
  EXPECT_TRUE(save.data.empty());
  EXPECT_NE(fw::Notice::current().find("its backup is unreadable too, moved to: "), std::string::npos);
  // Two flushes, because only the second one has a previous slot file to put at the .bak name. The
  // damaged backup must have left that name by then.
  save.data["v"] = 1;
  save.flush();
  save.data["v"] = 2;
  save.flush();
  std::vector<std::string> kept;
  for (const auto& e : fs::directory_iterator(slotFile().parent_path()))
    if (e.path().filename().string().find(".corrupt-") != std::string::npos) kept.push_back(TempDir::read(e.path()));
  std::sort(kept.begin(), kept.end());
  // Both damaged texts are still there under their new names; sorting puts "{also cut" before
  // "{cut".
  EXPECT_EQ(kept, (std::vector<std::string>{"{also cut", "{cut"}));
}

// What killed writers leave beside the slot goes when it is bound; a live writer's files and other
// names stay.
TEST_F(SaveTest, BindingRemovesTheTemporariesOfDeadWriters) {
  // A child that exits at once yields an id that was real and is now free. It uses _exit, so the
  // exit handlers and buffers copied from the test process don't run a second time.
  pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ASSERT_GT(dead, 0);
  ::waitpid(dead, nullptr, 0);  // reaped: its id names no process now
  const std::string d = std::to_string(dead), me = std::to_string(::getpid()), live = "1";  // init runs
  // The names end in a process id and a number, after tmp- or bak-. This process's own id is
  // expected to count as stale too: nothing is being written while the slot is bound.
  const std::vector<std::string> stale = {"bopple.sav.tmp-" + d + "-0", "bopple.sav.bak-" + d + "-3",
                                          "bopple.sav.bak.tmp-" + d + "-1", "bopple.sav.tmp-" + me + "-7"};
  // These stay for different reasons: the slot, its backup and a quarantined file are no
  // temporaries, process 1 is alive, x is no process id, and other.sav is another slot.
  const std::vector<std::string> kept = {"bopple.sav",           "bopple.sav.bak",
                                         "bopple.sav.corrupt-5", "bopple.sav.tmp-" + live + "-0",
                                         "bopple.sav.tmp-x-1",   "other.sav.tmp-" + d + "-0"};
  dir.write("gorblefinch42/bopple.sav", R"({"v":1})");
  for (const auto& name : stale) dir.write("gorblefinch42/" + name, "{");
  // The slot itself is skipped because it already holds valid JSON; a lone brace would have it
  // moved aside as damaged.
  for (const auto& name : kept)
    if (name != "bopple.sav") dir.write("gorblefinch42/" + name, "{");
  fw::Save save;
  ASSERT_TRUE(save.bind("bopple", "gorblefinch42"));
  EXPECT_EQ(save.data["v"], 1);
  std::vector<std::string> expected = kept;
  std::sort(expected.begin(), expected.end());
  // Comparing the whole folder shows both that the stale files are gone and that binding added
  // nothing.
  EXPECT_EQ(filesBeside(), expected);
}

TEST_F(SaveTest, SlotThatCannotBeReadIsLeftAloneAndNotWrittenOver) {
  fs::create_directories(slotFile());  // a folder where the file should be
  fw::Save save;
  ASSERT_TRUE(save.bind("bopple", "gorblefinch42"));
  EXPECT_NE(fw::Notice::current().find("left in place"), std::string::npos);
  save.data["x"] = 1;
  // What is at the path could not be read, so flushing over it might destroy something; the flush
  // fails and the folder stays.
  EXPECT_FALSE(save.flush());
  EXPECT_TRUE(fs::is_directory(slotFile()));
}

TEST_F(SaveTest, FailedWriteReportsFalseKeepsTheDataAndALaterFlushSucceeds) {
  fw::Save save;
  save.bind("bopple", "gorblefinch42");
  save.data["score"] = 10;
  // A plain file under the folder's name makes the write fail whatever rights the test runs with,
  // which changed permissions would not do for root.
  dir.write("gorblefinch42", "a file where the slot's folder should be");
  EXPECT_FALSE(save.flush());
  EXPECT_EQ(save.data["score"], 10);
  fs::remove(dir / "gorblefinch42");
  // The failed flush must not count the fields as saved, or this one would find no change and
  // write nothing.
  EXPECT_TRUE(save.flush());
  EXPECT_EQ(Value::parse(TempDir::read(slotFile()))["score"], 10);
}

TEST_F(SaveTest, UnsafeNamesAndPathsAreRefused) {
  // The cases cover parent steps, separators inside a name, an empty name, an empty path part, a
  // colon and a backslash. An empty path alone is no fault: the rebinding test binds by name only.
  struct Case {
    const char* name;
    const char* path;
  } cases[] = {{"../x", ""}, {"a/b", ""}, {"", ""}, {"ok", "../up"}, {"ok", "a//b"}, {"C:x", ""}, {"ok", "a\\b"}};
  for (const auto& c : cases) {
    fw::Save save;
    EXPECT_FALSE(save.bind(c.name, c.path)) << c.name << " " << c.path;
    EXPECT_FALSE(save.isBound());
    // An unbound save has no file to write to, so its flush reports false.
    EXPECT_FALSE(save.flush());
  }
  fw::Save nested;
  // Forward slashes in the path are allowed and become nested folders.
  EXPECT_TRUE(nested.bind("slot", "company/game"));
  EXPECT_EQ(nested.file(), dir / "company/game/slot.sav");
}

TEST_F(SaveTest, BindingTheSameSlotAgainKeepsUnflushedFields) {
  fw::Save save;
  save.bind("bopple", "gorblefinch42");
  save.data["fpsCap"] = 120;  // a filled-in default, not flushed yet
  // No file exists yet, so a reload at this point would empty data and lose the default.
  ASSERT_TRUE(save.bind("bopple", "gorblefinch42"));
  EXPECT_EQ(save.data["fpsCap"], 120);
  EXPECT_FALSE(fs::exists(slotFile()));
}

TEST_F(SaveTest, RebindLoadsTheOtherSlotAndEraseRemovesTheFile) {
  fw::Save save;
  save.bind("first");
  save.data["a"] = 1;
  // Flushed so that the value is on disk when the first slot is bound again below.
  save.flush();
  save.bind("second");
  EXPECT_TRUE(save.data.empty());
  save.bind("first");
  EXPECT_EQ(save.data["a"], 1);
  // Removes the file and the fields but leaves the slot bound, so the next field set belongs to it
  // again.
  EXPECT_TRUE(save.erase());
  EXPECT_TRUE(save.data.empty());
  EXPECT_FALSE(fs::exists(dir / "first.sav"));
  save.data["b"] = 2;
  // There is no flush before this, yet the erased file exists afterwards: close writes pending
  // changes before it lets go of the slot.
  save.close();
  EXPECT_FALSE(save.isBound());
  EXPECT_TRUE(fs::exists(dir / "first.sav"));
}

}  // namespace
