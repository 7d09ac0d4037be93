#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fw {

// The mod overlay: files under <root>/<folder>/ replace assets of the same path below "assets/". Later
// folders win over earlier ones. The folders are indexed once, by init.
class Mods {
 public:
  // Replaces any earlier set-up. No folders given: every folder found under root, in byte order.
  static void init(const std::filesystem::path& root, const std::vector<std::string>& folders = {});
  static std::vector<std::string> folders();
  // The overriding file for an id's path below "assets/" ("data/introText.txt"), when a mod has one.
  static std::optional<std::filesystem::path> overlay(const std::string& assetPath);
  static void clear();
};

}  // namespace fw
