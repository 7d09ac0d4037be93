// The TCP stream's system calls on POSIX: getaddrinfo, non-blocking sockets, poll.
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/os/SocketCalls.h"

namespace platform::net::os {

bool resolve(const std::string& host, const std::string& port, std::vector<Address>& out, std::string& reason) {
  const int code =
      lookUpStream<addrinfo>(::getaddrinfo, ::freeaddrinfo, AF_UNSPEC, SOCK_STREAM, IPPROTO_TCP, host, port, out);
  // getaddrinfo has its own error codes, which strerror cannot describe.
  if (code != 0) reason = ::gai_strerror(code);
  return code == 0;
}

// On INVALID, state is left untouched. Otherwise the caller gets an open handle even when state is
// Failed, and has to close it.
Handle startConnect(const Address& address, Connect& state) {
  const int fd = ::socket(address.family, address.type | SOCK_CLOEXEC, address.protocol);
  if (fd < 0) return INVALID;
  // Non-blocking has to be set before connect, or the call would wait for the whole handshake.
  const int flags = ::fcntl(fd, F_GETFL, 0);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const auto* target = reinterpret_cast<const sockaddr*>(address.bytes.data());
  if (::connect(fd, target, static_cast<socklen_t>(address.length)) == 0)
    state = Connect::Done;
  else
    state = errno == EINPROGRESS ? Connect::Pending : Connect::Failed;
  return fd;
}

// Meant for a Pending connect once its socket is writable: 0 is connected, a positive value is an
// errno code for errorText, -1 means the socket could not be queried. Reading SO_ERROR also clears
// it.
int connectResult(Handle socket) {
  int soError = 0;
  socklen_t length = sizeof soError;
  if (::getsockopt(static_cast<int>(socket), SOL_SOCKET, SO_ERROR, &soError, &length) != 0) return -1;
  return soError;
}

std::string errorText(int code) { return std::strerror(code); }

Wait waitFor(Handle socket, bool writable, Deadline deadline) {
  for (;;) {
    pollfd entry{static_cast<int>(socket), static_cast<short>(writable ? POLLOUT : POLLIN), 0};
    // The time left is worked out again on each pass, so an interrupted poll does not restart the
    // full wait.
    const int result = ::poll(&entry, 1, millisecondsLeft(deadline));
    if (result < 0 && errno == EINTR) continue;
    if (result < 0) return Wait::Failed;
    return result == 0 ? Wait::TimedOut : Wait::Ready;
  }
}

long receiveSome(Handle socket, void* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::recv(static_cast<int>(socket), buffer, size, 0);
    // For a non-zero size, 0 means the peer has finished sending; an empty but open connection
    // gives WOULD_BLOCK.
    if (got >= 0) return static_cast<long>(got);
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK ? WOULD_BLOCK : TcpSocket::FAILED;
  }
}

long sendSome(Handle socket, const void* data, std::size_t size) {
  for (;;) {
    // No SIGPIPE when the peer has gone: the call fails instead.
    const ssize_t sent = ::send(static_cast<int>(socket), data, size, MSG_NOSIGNAL);
    // May be less than size when the send buffer fills up; the remainder is left to the caller.
    if (sent >= 0) return static_cast<long>(sent);
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK ? WOULD_BLOCK : TcpSocket::FAILED;
  }
}

void closeSocket(Handle socket) { ::close(static_cast<int>(socket)); }

}  // namespace platform::net::os
