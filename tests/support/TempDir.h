/*
 * Gives a test its own folder for the lifetime of one object, with helpers to write and read files
 * as raw bytes. The object owns the folder and can't be copied, so it is deleted once.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at scope end.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace testsupport {

class TempDir {
 public:
  explicit TempDir(const std::string& tag = "brev") {
    static std::atomic<int> counter{0};
    // Drawn once per process to keep parallel runs apart, while counter separates folders within a
    // run.
    static const unsigned run = std::random_device{}();
    path_ =
        std::filesystem::temp_directory_path() / (tag + "-" + std::to_string(run) + "-" + std::to_string(counter++));
    // Clears leftovers should the name already exist.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // The error code form reports failure without a filesystem exception, which must not leave a
    // destructor.
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& rel) const { return path_ / rel; }

  // Writes a file below the folder, creating its folders.
  std::filesystem::path write(const std::string& rel, const std::string& content) const {
    auto file = path_ / rel;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the content is written out
    // before the path is returned.
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }
  static std::string read(const std::filesystem::path& file) {
    // A file that can't be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
