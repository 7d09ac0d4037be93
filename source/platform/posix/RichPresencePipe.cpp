/*
 * Lists the socket paths a local Discord client may listen on, connects to one of them and
 * exchanges bytes over it. openIpcPipe hands the connected descriptor to a UnixPipe, which owns it
 * until destruction. Reads and writes try the system call first and poll only when the
 * non-blocking socket has nothing to give or no room.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/RichPresenceIpc.h"

namespace platform {
namespace {

// Waits for fd to be ready; 1 ready, 0 timed out, -1 failed.
int waitFor(int fd, short events, int timeoutMs) {
  for (;;) {
    pollfd entry{fd, events, 0};
    const int result = ::poll(&entry, 1, timeoutMs);
    if (result < 0 && errno == EINTR) continue;
    // Also 1 when poll reports only an error or hang-up; the send or recv that follows then gives
    // the actual failure.
    return result < 0 ? -1 : (result == 0 ? 0 : 1);
  }
}

class UnixPipe final : public IpcPipe {
 public:
  explicit UnixPipe(int fd) : fd_(fd) {}
  ~UnixPipe() override { ::close(fd_); }

  bool write(const std::string& bytes) override {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      // MSG_NOSIGNAL turns a vanished peer into an error return instead of a SIGPIPE.
      const ssize_t wrote = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (wrote > 0) {
        sent += static_cast<std::size_t>(wrote);
        continue;
      }
      if (wrote < 0 && errno == EINTR) continue;
      // Each wait for room lasts up to a second, and any progress starts a new one. A false return
      // may leave part of bytes already sent.
      if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd_, POLLOUT, 1000) == 1) continue;
      return false;
    }
    return true;
  }

  int read(void* buffer, std::size_t size, int timeoutMs) override {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t got = 0;
    while (got < size) {
      const ssize_t n = ::recv(fd_, bytes + got, size - got, 0);
      if (n > 0) {
        got += static_cast<std::size_t>(n);
        continue;
      }
      // End of stream sets no errno, so it has to be told apart before errno is looked at.
      if (n == 0) return -1;
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
      // The caller's timeout covers only the wait for the first byte. With 3 of 8 bytes read, a
      // silent second gives -1, not 0, because those 3 bytes have already left the stream.
      const int ready = waitFor(fd_, POLLIN, got == 0 ? timeoutMs : 1000);
      if (ready == 0 && got == 0) return 0;
      if (ready != 1) return -1;
    }
    return 1;
  }

 private:
  int fd_;
};

}  // namespace

std::vector<std::string> ipcEndpoints(const std::string& directory) {
  std::string base = directory;
  // A directory passed in wins; otherwise the first variable that is set and not empty does.
  for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR", "TMP", "TEMP"}) {
    if (!base.empty()) break;
    if (const char* value = std::getenv(name); value && *value) base = value;
  }
  if (base.empty()) base = "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::vector<std::string> endpoints;
  for (int i = 0; i < 10; ++i) endpoints.push_back(base + "/discord-ipc-" + std::to_string(i));
  return endpoints;
}

std::unique_ptr<IpcPipe> openIpcPipe(const std::string& endpoint) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // An endpoint as long as sun_path would leave no room for the terminating zero.
  if (endpoint.size() >= sizeof address.sun_path) return nullptr;
  std::memcpy(address.sun_path, endpoint.c_str(), endpoint.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  // Connecting to a local socket does not wait on the peer, so the socket turns non-blocking after.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
  return std::make_unique<UnixPipe>(fd);
}

long long currentProcessId() { return static_cast<long long>(::getpid()); }

}  // namespace platform
