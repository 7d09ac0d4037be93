/*
 * Exercises opening a URL, showing a message and saving a file by putting small shell scripts in
 * place of the desktop programs. The fixture gives each test its own folder, PATH and working
 * directory, and clears the display variables, so a test chooses for itself whether a desktop
 * seems present. Scripts report back through files, standard output or exit codes. Saves are then
 * checked on disk, in the chosen place or in the working folder used when there is no dialog.
 */
#include "platform/Dialogs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/Files.h"

namespace platform {
namespace {

// Puts fake desktop programs first on PATH and restores the environment afterwards.
class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run in parallel out of each other's folders.
    dir_ = std::filesystem::temp_directory_path() / ("brev-dialogs-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "bin");
    for (const char* name : {"PATH", "DISPLAY", "WAYLAND_DISPLAY", "BREV_HEADLESS"}) {
      const char* value = std::getenv(name);
      // An unset variable is kept as nullopt, so TearDown can unset it again rather than leave it
      // empty.
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    // The fake folder is the whole PATH, so an installed zenity or xdg-open is not found by name.
    // Scripts must therefore use shell built-ins or full paths such as /bin/mv.
    setenv("PATH", (dir_ / "bin").c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("BREV_HEADLESS");
    cwd_ = std::filesystem::current_path();
    std::filesystem::create_directories(dir_ / "work");
    std::filesystem::current_path(dir_ / "work");
  }
  void TearDown() override {
    // Leave the test's folder before it is deleted, or the process would be left in a directory
    // that no longer exists.
    std::filesystem::current_path(cwd_);
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    std::filesystem::remove_all(dir_);
  }
  void fakeProgram(const std::string& name, const std::string& body) {
    const auto path = dir_ / "bin" / name;
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it can be run. A second call with the same name replaces the script.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
  }
  // The opener may still be running when openUrl() returns, so this polls for up to 500 * 10 ms,
  // about 5 s. If the file never appears, the result is nullopt.
  std::optional<std::string> waitForFile(const std::filesystem::path& path) {
    for (int i = 0; i < 500 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return fs::readFile(path);
  }
  std::filesystem::path dir_, cwd_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DialogsTest, OpenUrlPassesTheAddressAsOneArgumentWithoutAShell) {
  const auto out = dir_ / "args";
  // The script prints its argument count and then each argument, all ended by a bar, so one
  // unsplit address gives "1|address|". Writing to a .part file and renaming it keeps the poll
  // from reading half a result.
  fakeProgram("xdg-open", "printf '%s|' \"$#\" \"$@\" > '" + out.string() + ".part'; /bin/mv '" + out.string() +
                              ".part' '" + out.string() + "'");
  ASSERT_TRUE(openUrl("http://a b;c $(touch pwned) `x`"));
  EXPECT_EQ(waitForFile(out), "1|http://a b;c $(touch pwned) `x`|");
  EXPECT_FALSE(fs::exists(dir_ / "work" / "pwned"));
}

TEST_F(DialogsTest, OpenUrlWithoutAnOpenerFails) {
  EXPECT_FALSE(openUrl("https://example.invalid/"));
  EXPECT_FALSE(openUrl(""));
}

TEST_F(DialogsTest, MessageBoxWithoutDisplayGoesToStandardError) {
  ::testing::internal::CaptureStderr();
  showMessageBox("Error", "null");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: null\n");
}

TEST_F(DialogsTest, SaveWithoutDialogWritesSanitisedNameIntoWorkingFolder) {
  std::string chosen;
  // Slashes and colons become underscores while the dots stay, so the name cannot lead out of the
  // working folder. A bare ".." further down has its dots replaced too.
  ASSERT_EQ(saveFileDialog("../a/b:c.json", "{\"song\":{}}", chosen), SaveDialogResult::Saved) << chosen;
  EXPECT_EQ(std::filesystem::path(chosen).filename(), ".._a_b_c.json");
  EXPECT_EQ(fs::readFile(dir_ / "work" / ".._a_b_c.json"), "{\"song\":{}}");
  // A second save keeps the earlier file as a backup instead of losing it.
  ASSERT_EQ(saveFileDialog("../a/b:c.json", "second", chosen), SaveDialogResult::Saved);
  EXPECT_EQ(fs::readFile(dir_ / "work" / ".._a_b_c.json.bak"), "{\"song\":{}}");
  ASSERT_EQ(saveFileDialog("..", "x", chosen), SaveDialogResult::Saved);
  EXPECT_EQ(std::filesystem::path(chosen).filename(), "__");
}

TEST_F(DialogsTest, SaveDialogWritesWhereTheUserChose) {
  // A display that is only named is enough to take the dialog path; the script never connects to
  // it.
  setenv("DISPLAY", ":77", 1);
  const auto target = dir_ / "chosen.json";
  // The dialog's answer is the path it prints on standard output.
  fakeProgram("zenity", "echo '" + target.string() + "'");
  std::string chosen;
  ASSERT_EQ(saveFileDialog("song.json", "data", chosen), SaveDialogResult::Saved) << chosen;
  EXPECT_EQ(chosen, target.string());
  EXPECT_EQ(fs::readFile(target), "data");
  EXPECT_FALSE(fs::exists(dir_ / "work" / "song.json"));
}

TEST_F(DialogsTest, SaveDialogCancelledOrFailing) {
  setenv("DISPLAY", ":77", 1);
  // Exit code 1 means the user cancelled, while 5 counts as a failure of the dialog itself.
  fakeProgram("zenity", "exit 1");
  std::string chosen;
  EXPECT_EQ(saveFileDialog("song.json", "data", chosen), SaveDialogResult::Cancelled);
  fakeProgram("zenity", "exit 5");
  EXPECT_EQ(saveFileDialog("song.json", "data", chosen), SaveDialogResult::Failed);
  EXPECT_FALSE(chosen.empty());
  // The dialog succeeds here, but the file cannot be written because its folder does not exist.
  fakeProgram("zenity", "echo /nonexistent-folder/x.json");
  EXPECT_EQ(saveFileDialog("song.json", "data", chosen), SaveDialogResult::Failed);
  // Neither a cancelled nor a failed dialog may fall back to saving in the working folder.
  EXPECT_TRUE(fs::listDirectory(dir_ / "work").empty());
}

}  // namespace
}  // namespace platform
