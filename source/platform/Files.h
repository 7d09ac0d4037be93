#pragma once
// File-system helpers; every OS call of the game goes through here.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::fs {

using Path = std::filesystem::path;

std::optional<std::string> readFile(const Path& path);
// Temporary file in the same folder, fsync, rename over the target. With keepBackup the previous file
// is kept as "<name>.bak". Returns false and sets error on failure; the old file is then untouched.
bool writeAtomic(const Path& path, const std::string& data, bool keepBackup = false, std::string* error = nullptr);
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
bool createDirectories(const Path& path, std::string* error = nullptr);
// Names (not paths) of the entries of a folder, sorted by bytes; empty when it cannot be listed.
std::vector<std::string> listDirectory(const Path& path, bool* ok = nullptr);
bool rename(const Path& from, const Path& to, std::string* error = nullptr);
bool remove(const Path& path);
Path currentDirectory();
// The per-user data folder ($XDG_DATA_HOME or ~/.local/share; %APPDATA% on Windows).
Path userDataDirectory();

// A path part that is not empty, not "." or "..", with no "/", "\\", ":", NUL or other control character.
bool isSafeName(const std::string& name);
// True when the lexically normalised path lies inside base.
bool isInside(const Path& base, const Path& path);

}  // namespace platform::fs
