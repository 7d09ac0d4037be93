#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fw {

// The mod overlay: files under <root>/<folder>/ replace assets of the same path below "assets/". Later
// folders win over earlier ones. The folders are indexed once, by init.
//
// Every indexed file is a regular file whose real path, links followed, lies inside the bound folder (the
// game folder): a link that leads out of it, a broken link, a link back into its own folder, a name that
// is no safe path part, a special file (a pipe would block the reader) are refused, and init names all
// refused entries in one log line. The index holds the real paths, so later reads follow no link.
class Mods {
 public:
  // Entries looked at across all folders; a larger tree is cut there, with a log line, so start-up time
  // and memory stay bounded whatever a mod holds.
  static constexpr std::size_t MAX_ENTRIES = 250000;
  static constexpr int MAX_DEPTH = 32;
  static constexpr std::size_t MAX_NAMED_REFUSALS = 50;  // named one by one; the rest are counted

  // Replaces any earlier set-up. No folders given: every folder found under root, in byte order.
  // bound: the tree every mod file must lie in; empty = root itself.
  static void init(const std::filesystem::path& root, const std::vector<std::string>& folders = {},
                   const std::filesystem::path& bound = {});
  static std::vector<std::string> folders();
  // The overriding file for an id's path below "assets/" ("data/introText.txt"), when a mod has one.
  static std::optional<std::filesystem::path> overlay(const std::string& assetPath);
  static std::size_t fileCount();
  static void clear();
};

}  // namespace fw
