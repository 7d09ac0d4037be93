// The file helpers' system calls on POSIX: exclusive create, fsync, rename with the folder synced, process ids.
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/Files.h"
#include "platform/os/FileCalls.h"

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

}  // namespace

namespace os {

bool writeNewFile(const Path& path, const std::string& data, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = errnoText("cannot create " + path.string());
    return false;
  }
  bool ok = writeAll(fd, data.data(), data.size());
  if (!ok) error = errnoText("cannot write " + path.string());
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = errnoText("cannot sync " + path.string());
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errnoText("cannot close " + path.string());
  }
  if (!ok) ::unlink(path.c_str());
  return ok;
}

bool replaceWith(const Path& from, const Path& to, std::string& error) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    error = errnoText("cannot replace " + to.string());
    return false;
  }
  syncFolder(to.parent_path());
  return true;
}

}  // namespace os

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
