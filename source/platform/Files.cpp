// The portable half of the file helpers, every decision of the atomic write included; the system calls under it,
// the process ids and the user folder are in posix/ and win32/.
#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/Files.h"
#include "platform/os/FileCalls.h"

namespace platform::fs {
namespace {

// Drops the empty last element that a trailing separator leaves.
std::vector<Path> elements(const Path& path) {
  std::vector<Path> out;
  for (const Path& part : path) out.push_back(part);
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

}  // namespace

std::optional<std::string> readFile(const Path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // One sized read; a file that changes size meanwhile is read to its end in blocks.
  std::string data;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec) data.resize(static_cast<std::size_t>(size));
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  data.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return std::nullopt;
  if (in) {
    char block[65536];
    while (in.read(block, sizeof block) || in.gcount() > 0) data.append(block, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
  }
  return data;
}

bool exists(const Path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool isDirectory(const Path& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

std::optional<std::uintmax_t> fileSize(const Path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  return size;
}

bool createDirectories(const Path& path, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return true;
  std::filesystem::create_directories(path, ec);
  if (ec || !std::filesystem::is_directory(path)) {
    error = ec ? ec.message() : std::string("not a folder");
    return false;
  }
  return true;
}

namespace {

EntryKind kindFrom(std::filesystem::file_type type) {
  using std::filesystem::file_type;
  switch (type) {
    case file_type::regular:
      return EntryKind::File;
    case file_type::directory:
      return EntryKind::Directory;
    case file_type::symlink:
      return EntryKind::Link;
    default:
      return EntryKind::Other;
  }
}

}  // namespace

std::vector<std::string> listDirectory(const Path& path, bool* ok) {
  std::vector<std::string> names;
  for (DirEntry& entry : listEntries(path, ok)) names.push_back(std::move(entry.name));
  return names;
}

std::vector<DirEntry> listEntries(const Path& path, bool* ok) {
  std::vector<DirEntry> entries;
  std::error_code ec;
  std::filesystem::directory_iterator it(path, ec);
  if (ec) {
    if (ok) *ok = false;
    return entries;
  }
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code kindError;
    // The entry's cached type: only a listing without types costs a call here.
    EntryKind kind = EntryKind::Other;
    if (it->is_symlink(kindError)) {
      kind = EntryKind::Link;
    } else if (it->is_directory(kindError)) {
      kind = EntryKind::Directory;
    } else if (it->is_regular_file(kindError)) {
      kind = EntryKind::File;
    }
    entries.push_back({utf8(it->path().filename()), kind});
  }
  if (ok) *ok = !ec;
  // char_traits<char> compares as unsigned char, which is byte order.
  std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return entries;
}

std::optional<Path> resolve(const Path& path) {
  std::error_code ec;
  Path resolved = std::filesystem::canonical(path, ec);
  if (ec) return std::nullopt;
  return resolved;
}

std::optional<EntryKind> kindOf(const Path& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return std::nullopt;
  return kindFrom(status.type());
}

bool rename(const Path& from, const Path& to, std::string& error) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  return true;
}

bool remove(const Path& path) {
  std::error_code ec;
  return std::filesystem::remove(path, ec) && !ec;
}

namespace {

// "<name>.<tag>-<pid>-<n>": unique among this process's writes, and telling removeStaleTemporaries whose it is.
Path temporarySibling(const Path& path, const char* tag) {
  static std::atomic<unsigned> counter{0};
  Path tmp = path;
  tmp += std::string(".") + tag + "-" + std::to_string(currentProcessId()) + "-" + std::to_string(counter++);
  return tmp;
}

// Writes data to a new temporary file beside path and renames it over path.
bool replaceFile(const Path& path, const std::string& data, std::string& error) {
  const Path tmp = temporarySibling(path, "tmp");
  if (!os::writeNewFile(tmp, data, error)) return false;
  if (!os::replaceWith(tmp, path, error)) {
    fs::remove(tmp);
    return false;
  }
  return true;
}

// Keeps the current file as "<name>.bak" while the file itself stays in place.
bool keepBackupOf(const Path& path, std::string& error) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) return true;  // nothing to back up yet
  if (ec) {
    error = "cannot look at " + utf8(path) + " for its backup: " + ec.message();
    return false;
  }
  Path backup = path;
  backup += ".bak";
  // A second name for the file costs nothing; file systems without hard links get a copy.
  if (std::filesystem::is_regular_file(status)) {
    const Path link = temporarySibling(path, "bak");
    std::filesystem::create_hard_link(path, link, ec);
    if (!ec) {
      std::filesystem::rename(link, backup, ec);
      if (!ec) return true;
      fs::remove(link);
    }
  }
  const std::optional<std::string> old = readFile(path);
  if (!old) {
    error = "cannot read " + utf8(path) + " for its backup";
    return false;
  }
  return replaceFile(backup, *old, error);
}

}  // namespace

bool writeAtomic(const Path& path, const std::string& data, bool keepBackup, std::string& error) {
  if (path.empty() || !path.has_filename()) {
    error = "no file name";
    return false;
  }
  return (!keepBackup || keepBackupOf(path, error)) && replaceFile(path, data, error);
}

namespace {

// The writer's process id in "<tag>-<pid>-<n>", when rest is exactly that for one of the tags.
std::optional<unsigned long> temporaryWriter(std::string_view rest) {
  for (std::string_view tag : {"tmp-", "bak-", "bak.tmp-"}) {
    if (!rest.starts_with(tag)) continue;
    std::string_view numbers = rest.substr(tag.size());
    const std::size_t dash = numbers.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == numbers.size()) continue;
    const auto digits = [](std::string_view text) {
      return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string_view pid = numbers.substr(0, dash);
    if (!digits(pid) || !digits(numbers.substr(dash + 1)) || pid.size() > 10) continue;
    return std::stoul(std::string(pid));
  }
  return std::nullopt;
}

}  // namespace

int removeStaleTemporaries(const Path& path) {
  const std::string prefix = utf8(path.filename()) + ".";
  int removed = 0;
  for (const std::string& name : listDirectory(path.parent_path().empty() ? Path(".") : path.parent_path())) {
    if (!name.starts_with(prefix)) continue;
    const std::optional<unsigned long> writer = temporaryWriter(std::string_view(name).substr(prefix.size()));
    if (!writer || (*writer != currentProcessId() && processRunning(*writer))) continue;
    if (fs::remove(path.parent_path() / pathFromUtf8(name))) ++removed;
  }
  return removed;
}

Path currentDirectory() {
  std::error_code ec;
  Path path = std::filesystem::current_path(ec);
  return ec ? Path(".") : path;
}

std::string utf8(const Path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

Path pathFromUtf8(const std::string& text) {
  return Path(std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

bool isSafeName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
    // C1 control characters, U+0080..U+009F, are 0xC2 0x80..0x9F in UTF-8.
    if (c == 0xC2 && i + 1 < name.size()) {
      const auto next = static_cast<unsigned char>(name[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return false;
    }
  }
  return true;
}

bool isInside(const Path& base, const Path& path) {
  // Lexical only: symbolic links inside the base are the user's own business.
  const Path cwd = currentDirectory();
  const Path b = (base.is_absolute() ? base : cwd / base).lexically_normal();
  const Path p = (path.is_absolute() ? path : cwd / path).lexically_normal();
  const std::vector<Path> baseParts = elements(b);
  const std::vector<Path> pathParts = elements(p);
  if (pathParts.size() < baseParts.size()) return false;
  return std::equal(baseParts.begin(), baseParts.end(), pathParts.begin());
}

}  // namespace platform::fs
