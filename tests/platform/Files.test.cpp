/*
 * Checks the file helpers: atomic writes with an optional backup, reading, directory listing, and
 * the rules for names and paths. Tests that touch the disk share a fixture with a fresh folder
 * each, and compare its whole listing to catch leftover temporary files. Name and path rules are
 * plain tables of input and expected answer. Two tests change process-wide state, a file-size
 * limit and environment variables, and put those back before they end.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

namespace platform::fs {
namespace {

// The folder name holds the process id and test name, so parallel runs do not meet; SetUp also
// clears what an aborted run may have left.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("brev-files-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::vector<std::string> entries() const { return listDirectory(dir_); }
  Path dir_;
};

TEST_F(FilesTest, WriteAtomicCreatesAndReplaces) {
  const Path file = dir_ / "slot.json";
  std::string error;
  ASSERT_TRUE(writeAtomic(file, "first", false, error)) << error;
  EXPECT_EQ(readFile(file), "first");
  // The explicit length of 7 keeps the bytes after the zero, which would otherwise end the string.
  ASSERT_TRUE(writeAtomic(file, std::string("sec\0ond", 7), false, error)) << error;
  EXPECT_EQ(readFile(file), std::string("sec\0ond", 7));
  EXPECT_EQ(entries(), std::vector<std::string>{"slot.json"});  // no temporary file left behind
}

TEST_F(FilesTest, WriteAtomicKeepsThePreviousFileAsBackup) {
  const Path file = dir_ / "slot.json";
  std::string error;
  ASSERT_TRUE(writeAtomic(file, "one", true, error)) << error;
  EXPECT_FALSE(fs::exists(dir_ / "slot.json.bak"));  // nothing to back up on the first write
  ASSERT_TRUE(writeAtomic(file, "two", true, error)) << error;
  ASSERT_TRUE(writeAtomic(file, "three", true, error)) << error;
  EXPECT_EQ(readFile(file), "three");
  // Only the latest earlier version is kept: the third write replaces the backup "one" with "two".
  EXPECT_EQ(readFile(dir_ / "slot.json.bak"), "two");
  EXPECT_EQ(entries(), (std::vector<std::string>{"slot.json", "slot.json.bak"}));
}

TEST_F(FilesTest, FailingWriteLeavesTheOldFileIntact) {
  const Path file = dir_ / "slot.json";
  std::string error;
  ASSERT_TRUE(writeAtomic(file, "old contents", false, error)) << error;
  // A file-size limit makes the write itself fail part-way, even for root.
  std::signal(SIGXFSZ, SIG_IGN);
  // Going over the limit normally ends the process with SIGXFSZ; with that ignored, the write
  // returns an error instead.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Only the soft limit is lowered, so it can be raised again without privileges. The 100000 bytes
  // written below go well past 4096.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool ok = writeAtomic(file, std::string(100000, 'x'), true, error);
  // Restored before the checks, so a failed expectation does not leave the limit on for the rest
  // of the process.
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(ok);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(readFile(file), "old contents");
  for (const std::string& name : entries()) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}

TEST_F(FilesTest, WriteAtomicIntoMissingFolderFails) {
  std::string error;
  EXPECT_FALSE(writeAtomic(dir_ / "missing" / "slot.json", "x", false, error));
  EXPECT_FALSE(error.empty());
  // Appending an empty name leaves a path that ends in a separator and has no file name to write
  // to.
  EXPECT_FALSE(writeAtomic(dir_ / "", "x", false, error));
}

TEST_F(FilesTest, ListDirectorySortsByBytes) {
  for (const char* name : {"b", "B", "a", "_", "\xC3\xA4", "0.offset", "-1.offset"}) {
    std::ofstream(dir_ / name) << "";
  }
  bool ok = false;
  // Bytes compare as unsigned, so upper case comes before "_" and lower case, and the non-ASCII
  // name comes last.
  EXPECT_EQ(listDirectory(dir_, &ok),
            (std::vector<std::string>{"-1.offset", "0.offset", "B", "_", "a", "b", "\xC3\xA4"}));
  EXPECT_TRUE(ok);
  // The list alone cannot tell a missing folder from an empty one; the flag, still true from the
  // call above, must be set to false.
  EXPECT_TRUE(listDirectory(dir_ / "missing", &ok).empty());
  EXPECT_FALSE(ok);
}

TEST_F(FilesTest, ReadFileOfMissingOrFolderIsEmpty) {
  EXPECT_FALSE(readFile(dir_ / "missing").has_value());
  EXPECT_FALSE(readFile(dir_).has_value());
  std::string error;
  ASSERT_TRUE(createDirectories(dir_ / "a" / "b", error)) << error;
  EXPECT_TRUE(isDirectory(dir_ / "a" / "b"));
  std::ofstream(dir_ / "file") << "x";
  // A plain file in the middle of the path cannot become a folder, so creation fails with a
  // reason.
  EXPECT_FALSE(createDirectories(dir_ / "file" / "sub", error));
  EXPECT_FALSE(error.empty());
}

TEST(SafeName, Table) {
  // A safe name is a single path component: no slash, backslash, colon or control character,
  // including the two-byte C1 control in the last row. Two dots are refused only as the whole
  // name, so "a..b" passes, as do other non-ASCII letters.
  const struct {
    std::string name;
    bool safe;
  } cases[] = {
      {"bopeebo", true},
      {"Two Words", true},
      {"dad-battle", true},
      {"0.offset", true},
      {"\xC3\xA4pfel", true},
      {".hidden", true},
      {"a..b", true},
      {"", false},
      {".", false},
      {"..", false},
      {"../x", false},
      {"a/b", false},
      {"a\\b", false},
      {"C:x", false},
      {std::string("a\0b", 3), false},
      {"a\nb", false},
      {"tab\t", false},
      {"del\x7F", false},
      {"c1\xC2\x85", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isSafeName(c.name), c.safe) << '"' << c.name << '"';
}

TEST(IsInside, Table) {
  // Dots are resolved first and whole components compared, so "assets/database" is not inside
  // "assets/data" despite the shared prefix. "assets/data/a/../../../etc" resolves to "etc" and is
  // outside.
  const struct {
    const char* base;
    const char* path;
    bool inside;
  } cases[] = {
      {"assets/data", "assets/data/bopeebo/x.json", true},
      {"assets/data/", "assets/data/bopeebo", true},
      {"assets/data", "assets/data/../data/x", true},
      {"assets/data", "assets/data/../x", false},
      {"assets/data", "assets/database/x", false},
      {"assets/data", "assets/data/a/../../../etc", false},
      {"assets/data", "/etc/passwd", false},
      {"/tmp/base", "/tmp/base/./a", true},
      {"/tmp/base", "/tmp/base2", false},
      {"assets", "./assets/x", true},
  };
  for (const auto& c : cases) EXPECT_EQ(isInside(c.base, c.path), c.inside) << c.base << " " << c.path;
}

TEST(UserDataDirectory, FollowsXdgDataHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied at once, because the setenv() calls below may invalidate the pointer from getenv().
  // Afterwards the pointer only tells whether the variable was set.
  const std::string saved = oldXdg ? oldXdg : "";
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(userDataDirectory(), Path("/srv/data"));
  setenv("XDG_DATA_HOME", "relative", 1);  // relative values are ignored
  // HOME is fixed as well, since the fallback is built from it.
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(userDataDirectory(), Path("/home/player/.local/share"));
  if (oldXdg)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  if (oldHome)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
}

}  // namespace
}  // namespace platform::fs
