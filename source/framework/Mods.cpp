#include "framework/Mods.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

#include "framework/Trace.h"
#include "platform/Files.h"

namespace fw {
namespace {

namespace pfs = platform::fs;
using Path = std::filesystem::path;

struct ModState {
  std::vector<std::string> folders;
  // Real folders that hold indexed files; a file's real path is its folder plus its own name.
  std::vector<Path> dirs;
  std::unordered_map<std::string, std::uint32_t> files;  // path below "assets/" → index into dirs
  std::unordered_map<std::string, Path> linked;          // files reached through a link: their real path
};

ModState& mods() {
  static ModState s;
  return s;
}

Path fromUtf8(const std::string& name) {
  return Path(std::u8string(reinterpret_cast<const char8_t*>(name.data()), name.size()));
}

// A name as the log shows it: control bytes escaped, so a hostile name cannot forge log lines.
std::string printable(const std::string& name) {
  std::string out;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

std::string_view leafOf(std::string_view rel) {
  const std::size_t slash = rel.rfind('/');
  return slash == std::string_view::npos ? rel : rel.substr(slash + 1);
}

// One walk over the requested folders: indexes what may be used and collects what is refused.
class Scanner {
 public:
  Scanner(Path bound, ModState& state) : bound_(std::move(bound)), state_(state) {}

  void refuse(const std::string& shown, const char* reason) {
    if (refused_++ < Mods::MAX_NAMED_REFUSALS) named_.push_back(shown + " (" + reason + ")");
  }

  // real: the folder's resolved path; shown: how the log names it ("introMod/data"); prefix: its path
  // below "assets/" ("" for a mod's top folder).
  void folder(const Path& real, const std::string& shown, const std::string& prefix, int depth) {
    bool ok = true;
    const std::vector<pfs::DirEntry> entries = pfs::listEntries(real, &ok);
    if (!ok) {
      refuse(shown, "cannot be listed");
      return;
    }
    std::uint32_t dirIndex = UINT32_MAX;  // given on the folder's first file
    for (const pfs::DirEntry& entry : entries) {
      if (++seen_ > Mods::MAX_ENTRIES) {
        cut_ = true;
        return;
      }
      // Built only for what needs them: most entries are plain files that are indexed and done.
      auto shownEntry = [&] { return shown + "/" + printable(entry.name); };
      if (!pfs::isSafeName(entry.name)) {
        refuse(shownEntry(), "unsafe name");
        continue;
      }
      std::string rel = prefix.empty() ? entry.name : prefix + "/" + entry.name;
      pfs::EntryKind kind = entry.kind;
      const bool link = kind == pfs::EntryKind::Link;
      Path target;
      if (link) {
        const std::optional<Path> resolved = pfs::resolve(real / fromUtf8(entry.name));
        const std::optional<pfs::EntryKind> resolvedKind = resolved ? pfs::kindOf(*resolved) : std::nullopt;
        if (!resolved || !resolvedKind) {
          refuse(shownEntry(), "broken link");
          continue;
        }
        if (!pfs::isInside(bound_, *resolved)) {
          refuse(shownEntry(), "link leads outside the game folder");
          continue;
        }
        kind = *resolvedKind;
        target = *resolved;
        if (kind == pfs::EntryKind::Directory && pfs::isInside(target, real)) {
          refuse(shownEntry(), "link loop");
          continue;
        }
      }
      if (kind == pfs::EntryKind::Directory) {
        if (depth + 1 > Mods::MAX_DEPTH) {
          refuse(shownEntry(), "too deep");
        } else {
          folder(link ? target : real / fromUtf8(entry.name), shownEntry(), rel, depth + 1);
          if (cut_) return;
        }
        continue;
      }
      if (kind != pfs::EntryKind::File) {
        refuse(shownEntry(), "not a regular file");
        continue;
      }
      if (prefix.empty() && entry.name == "mod.json") continue;  // the mod's own metadata is no asset
      // Later folders win: their files replace earlier entries.
      if (link) {
        state_.files.erase(rel);
        state_.linked[std::move(rel)] = std::move(target);
      } else {
        if (dirIndex == UINT32_MAX) {
          dirIndex = static_cast<std::uint32_t>(state_.dirs.size());
          state_.dirs.push_back(real);
        }
        if (!state_.linked.empty()) state_.linked.erase(rel);
        state_.files.insert_or_assign(std::move(rel), dirIndex);
      }
    }
  }

  bool cut() const { return cut_; }

  void report() const {
    if (cut_) FW_TRACE("error: mod folders hold more than ", Mods::MAX_ENTRIES, " entries; the rest are ignored");
    if (refused_ == 0) return;
    std::string line;
    for (const std::string& item : named_) line += (line.empty() ? "" : "; ") + item;
    if (refused_ > named_.size()) line += "; and " + std::to_string(refused_ - named_.size()) + " more";
    FW_TRACE("error: mod entries refused: ", line);
  }

 private:
  Path bound_;
  ModState& state_;
  std::size_t seen_ = 0, refused_ = 0;
  std::vector<std::string> named_;
  bool cut_ = false;
};

}  // namespace

void Mods::init(const std::filesystem::path& root, const std::vector<std::string>& requested,
                const std::filesystem::path& bound) {
  clear();
  const std::optional<Path> realRoot = pfs::isDirectory(root) ? pfs::resolve(root) : std::nullopt;
  if (!realRoot) {
    FW_TRACE("No mod folder at ", root.string(), "; the base assets serve");
    return;
  }
  const std::optional<Path> realBound = bound.empty() ? realRoot : pfs::resolve(bound);
  ModState& s = mods();
  Scanner scan(realBound.value_or(*realRoot), s);
  if (!realBound || !pfs::isInside(*realBound, *realRoot)) {
    scan.refuse(root.string(), "outside the game folder");
    scan.report();
    return;
  }
  std::vector<std::string> names = requested;
  if (names.empty()) {
    for (const pfs::DirEntry& entry : pfs::listEntries(*realRoot))
      if (entry.kind == pfs::EntryKind::Directory || entry.kind == pfs::EntryKind::Link) names.push_back(entry.name);
  }
  for (const std::string& name : names) {
    const std::string shown = printable(name);
    if (!pfs::isSafeName(name)) {
      scan.refuse(shown, "unsafe name");
      continue;
    }
    if (std::find(s.folders.begin(), s.folders.end(), name) != s.folders.end()) continue;
    const std::optional<Path> real = pfs::resolve(*realRoot / fromUtf8(name));
    if (!real || pfs::kindOf(*real) != pfs::EntryKind::Directory) {
      // Listing every folder skips plain files and broken links; a requested folder that is missing is refused.
      if (!requested.empty()) scan.refuse(shown, "no such folder");
      continue;
    }
    if (!pfs::isInside(*realBound, *real)) {
      scan.refuse(shown, "link leads outside the game folder");
      continue;
    }
    s.folders.push_back(name);
    scan.folder(*real, shown, "", 0);
    if (scan.cut()) break;
  }
  scan.report();
  if (!s.folders.empty()) FW_TRACE("Mods: ", s.folders.size(), " folder(s), ", fileCount(), " file(s)");
}

std::vector<std::string> Mods::folders() { return mods().folders; }

std::optional<std::filesystem::path> Mods::overlay(const std::string& assetPath) {
  const ModState& s = mods();
  if (auto it = s.linked.find(assetPath); it != s.linked.end()) return it->second;
  auto it = s.files.find(assetPath);
  if (it == s.files.end()) return std::nullopt;
  return s.dirs[it->second] / fromUtf8(std::string(leafOf(assetPath)));
}

std::size_t Mods::fileCount() { return mods().files.size() + mods().linked.size(); }

void Mods::clear() {
  ModState& s = mods();
  s.folders.clear();
  s.dirs.clear();
  s.files = {};
  s.linked = {};
}

}  // namespace fw
