#include "framework/Mods.h"

#include <algorithm>
#include <map>

#include "framework/Trace.h"
#include "platform/Files.h"

namespace fw {
namespace {

struct ModState {
  std::vector<std::string> folders;
  std::map<std::string, std::filesystem::path> files;  // path below "assets/" → winning mod file
};

ModState& mods() {
  static ModState s;
  return s;
}

// Records every file below folder; deeper than a sane tree (a link loop) is not followed.
void indexFolder(const std::filesystem::path& folder, const std::string& prefix, int depth,
                 std::map<std::string, std::filesystem::path>& out) {
  if (depth > 32) return;
  for (const std::string& entry : platform::fs::listDirectory(folder)) {
    if (!platform::fs::isSafeName(entry)) continue;
    const std::filesystem::path full = folder / entry;
    const std::string rel = prefix.empty() ? entry : prefix + "/" + entry;
    if (platform::fs::isDirectory(full)) {
      indexFolder(full, rel, depth + 1, out);
    } else if (!(prefix.empty() && entry == "mod.json")) {  // the mod's own metadata is no asset
      out[rel] = full;
    }
  }
}

}  // namespace

void Mods::init(const std::filesystem::path& root, const std::vector<std::string>& requested) {
  clear();
  if (!platform::fs::isDirectory(root)) {
    FW_TRACE("No mod folder at ", root.string(), "; the base assets serve");
    return;
  }
  std::vector<std::string> names = requested;
  if (names.empty()) {
    for (const std::string& entry : platform::fs::listDirectory(root))
      if (platform::fs::isDirectory(root / entry)) names.push_back(entry);
  }
  ModState& s = mods();
  for (const std::string& name : names) {
    if (!platform::fs::isSafeName(name) || !platform::fs::isDirectory(root / name)) {
      FW_TRACE("error: mod folder refused: ", name);
      continue;
    }
    if (std::find(s.folders.begin(), s.folders.end(), name) != s.folders.end()) continue;
    s.folders.push_back(name);
    // Later folders win: their files overwrite earlier entries.
    indexFolder(root / name, "", 0, s.files);
  }
  if (!s.folders.empty()) FW_TRACE("Mods: ", s.folders.size(), " folder(s), ", s.files.size(), " file(s)");
}

std::vector<std::string> Mods::folders() { return mods().folders; }

std::optional<std::filesystem::path> Mods::overlay(const std::string& assetPath) {
  auto it = mods().files.find(assetPath);
  if (it == mods().files.end()) return std::nullopt;
  return it->second;
}

void Mods::clear() {
  mods().folders.clear();
  mods().files.clear();
}

}  // namespace fw
