#pragma once
// File-system helpers; every OS call of the game goes through here.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::fs {

using Path = std::filesystem::path;

std::optional<std::string> readFile(const Path& path);
// Temporary file in the same folder, fsync, rename over the target. With keepBackup the previous file
// is kept as "<name>.bak". Returns false and sets error on failure; the old file is then untouched.
bool writeAtomic(const Path& path, const std::string& data, bool keepBackup, std::string& error);
// Removes what a writeAtomic of path left behind when its process was killed mid-write:
// "<name>.tmp-<pid>-<n>", "<name>.bak-<pid>-<n>" and the backup's own "<name>.bak.tmp-<pid>-<n>", of
// processes no longer running and of this one (which writes nothing while it calls this). Returns the
// number removed.
int removeStaleTemporaries(const Path& path);
// Whether a process of this id runs now, and this process's id (for the temporaries' names).
bool processRunning(unsigned long pid);
unsigned long currentProcessId();
bool exists(const Path& path);
bool isDirectory(const Path& path);
// Size in bytes of a file (links followed); nullopt when it is no readable regular file.
std::optional<std::uintmax_t> fileSize(const Path& path);
bool createDirectories(const Path& path, std::string& error);
// Names (not paths) of the entries of a folder, sorted by bytes; empty when it cannot be listed.
std::vector<std::string> listDirectory(const Path& path, bool* ok = nullptr);
// A folder entry with its own kind: a link is reported as a link, not as what it leads to.
enum class EntryKind { File, Directory, Link, Other };
struct DirEntry {
  std::string name;
  EntryKind kind = EntryKind::Other;
};
// The entries of a folder, sorted by name bytes; the kinds come with the listing where the system gives
// them, so a large folder costs no call per entry. Empty when it cannot be listed.
std::vector<DirEntry> listEntries(const Path& path, bool* ok = nullptr);
// The absolute path with every link, "." and ".." resolved; nullopt when it does not lead to anything.
std::optional<Path> resolve(const Path& path);
// What a path leads to, links followed; nullopt when nothing.
std::optional<EntryKind> kindOf(const Path& path);
bool rename(const Path& from, const Path& to, std::string& error);
bool remove(const Path& path);
Path currentDirectory();
// The per-user data folder ($XDG_DATA_HOME or ~/.local/share; %APPDATA% on Windows).
Path userDataDirectory();

// A path as UTF-8 text, and UTF-8 text as a path, on every system (path::string() would use the ANSI code
// page on Windows).
std::string utf8(const Path& path);
Path pathFromUtf8(const std::string& text);

// A path part that is not empty, not "." or "..", with no "/", "\\", ":", NUL or other control character.
bool isSafeName(const std::string& name);
// True when the lexically normalised path lies inside base.
bool isInside(const Path& base, const Path& path);

}  // namespace platform::fs
