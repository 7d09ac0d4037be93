#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/Files.h"

namespace platform::fs {
namespace {

std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Makes the rename itself durable; failure here is not worth failing the write for.
void syncFolder(const Path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

Path temporarySibling(const Path& path, const char* tag) {
  static std::atomic<unsigned> counter{0};
  Path tmp = path;
  tmp += std::string(".") + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  return tmp;
}

// Writes data to a new temporary file beside path and renames it over path.
bool replaceFile(const Path& path, const std::string& data, std::string& error) {
  const Path tmp = temporarySibling(path, "tmp");
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = errnoText("cannot create " + tmp.string());
    return false;
  }
  bool ok = writeAll(fd, data.data(), data.size());
  if (!ok) error = errnoText("cannot write " + tmp.string());
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = errnoText("cannot sync " + tmp.string());
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errnoText("cannot close " + tmp.string());
  }
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errnoText("cannot replace " + path.string());
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  syncFolder(path.parent_path());
  return true;
}

// Keeps the current file as "<name>.bak" while the file itself stays in place.
bool keepBackupOf(const Path& path, std::string& error) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;  // nothing to back up yet
  Path backup = path;
  backup += ".bak";
  // A hard link costs nothing; file systems without links get a copy.
  const Path link = temporarySibling(path, "bak");
  if (S_ISREG(info.st_mode) && ::link(path.c_str(), link.c_str()) == 0) {
    if (::rename(link.c_str(), backup.c_str()) == 0) return true;
    ::unlink(link.c_str());
  }
  const std::optional<std::string> old = readFile(path);
  if (!old) {
    error = "cannot read " + path.string() + " for its backup";
    return false;
  }
  return replaceFile(backup, *old, error);
}

}  // namespace

bool writeAtomic(const Path& path, const std::string& data, bool keepBackup, std::string& error) {
  std::string reason;
  if (path.empty() || !path.has_filename()) {
    reason = "no file name";
  } else if (keepBackup && !keepBackupOf(path, reason)) {
    // reason is set
  } else if (replaceFile(path, data, reason)) {
    return true;
  }
  error = reason;
  return false;
}

bool processRunning(unsigned long pid) {
  // 0 and ids beyond pid_t would address process groups or nothing; no writer has them.
  if (pid == 0 || pid > static_cast<unsigned long>(INT_MAX)) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

unsigned long currentProcessId() { return static_cast<unsigned long>(::getpid()); }

Path userDataDirectory() {
  // Relative values of XDG_DATA_HOME are ignored, as the desktop conventions require.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return Path(xdg);
  if (const char* home = std::getenv("HOME"); home && home[0] != '\0') return Path(home) / ".local" / "share";
  if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) {
    return Path(user->pw_dir) / ".local" / "share";
  }
  return currentDirectory();
}

}  // namespace platform::fs
