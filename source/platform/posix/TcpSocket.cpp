#include "platform/TcpSocket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::net {
namespace {

// Waits until fd is ready for the given events; 1 ready, 0 timed out, -1 failed.
int waitFor(int fd, short events, Deadline deadline) {
  for (;;) {
    pollfd entry{fd, events, 0};
    const int result = ::poll(&entry, 1, millisecondsLeft(deadline));
    if (result < 0 && errno == EINTR) continue;
    if (result <= 0) return result;
    return 1;
  }
}

}  // namespace

bool TcpSocket::connect(const std::string& host, const std::string& port, Deadline deadline, std::string& error) {
  close();
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* list = nullptr;
  // Name resolution has no time-out of its own; it is bounded by the resolver's configuration.
  if (const int code = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &list); code != 0) {
    error = "cannot resolve " + host + ": " + ::gai_strerror(code);
    return false;
  }
  error = "cannot connect to " + host + ":" + port;
  for (addrinfo* entry = list; entry; entry = entry->ai_next) {
    const int fd = ::socket(entry->ai_family, entry->ai_socktype | SOCK_CLOEXEC, entry->ai_protocol);
    if (fd < 0) continue;
    const int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int result = ::connect(fd, entry->ai_addr, entry->ai_addrlen);
    if (result != 0 && errno == EINPROGRESS) {
      const int ready = waitFor(fd, POLLOUT, deadline);
      if (ready == 0) {
        ::close(fd);
        error = "connection to " + host + ":" + port + " timed out";
        break;
      }
      int soError = 0;
      socklen_t length = sizeof soError;
      result = (ready > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length) == 0 && soError == 0) ? 0 : -1;
      if (soError != 0) error = "cannot connect to " + host + ":" + port + ": " + std::strerror(soError);
    }
    if (result == 0) {
      handle_ = fd;
      ::freeaddrinfo(list);
      error.clear();
      return true;
    }
    ::close(fd);
  }
  ::freeaddrinfo(list);
  return false;
}

long TcpSocket::receive(void* buffer, std::size_t size, Deadline deadline) {
  if (handle_ == INVALID) return FAILED;
  const int fd = static_cast<int>(handle_);
  for (;;) {
    const ssize_t got = ::recv(fd, buffer, size, 0);
    if (got >= 0) return static_cast<long>(got);
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return FAILED;
    const int ready = waitFor(fd, POLLIN, deadline);
    if (ready == 0) return TIMED_OUT;
    if (ready < 0) return FAILED;
  }
}

long TcpSocket::send(const void* data, std::size_t size, Deadline deadline) {
  if (handle_ == INVALID) return FAILED;
  const int fd = static_cast<int>(handle_);
  for (;;) {
    const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
    if (sent > 0) return static_cast<long>(sent);
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return FAILED;
    const int ready = waitFor(fd, POLLOUT, deadline);
    if (ready == 0) return TIMED_OUT;
    if (ready < 0) return FAILED;
  }
}

void TcpSocket::close() {
  if (handle_ != INVALID) ::close(static_cast<int>(handle_));
  handle_ = INVALID;
}

}  // namespace platform::net
