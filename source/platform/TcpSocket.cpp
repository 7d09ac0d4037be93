// The portable half of the TCP stream: the order of addresses, the waits against the deadline and what each
// failure says. The system calls under it are in posix/ and win32/.
#include "platform/TcpSocket.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/os/SocketCalls.h"

namespace platform::net {
namespace {

static_assert(os::INVALID == -1 && os::WOULD_BLOCK != TcpSocket::CLOSED && os::WOULD_BLOCK != TcpSocket::FAILED &&
              os::WOULD_BLOCK != TcpSocket::TIMED_OUT);

// What a wait before retrying a receive or send means for the call: 0 go on, else the call's result.
long afterWait(os::Wait wait) {
  switch (wait) {
    case os::Wait::Ready:
      return 0;
    case os::Wait::TimedOut:
      return TcpSocket::TIMED_OUT;
    case os::Wait::Failed:
      break;
  }
  return TcpSocket::FAILED;
}

}  // namespace

int millisecondsLeft(Deadline deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX));
}

TcpSocket::~TcpSocket() { close(); }

TcpSocket::TcpSocket(TcpSocket&& other) noexcept : handle_(other.handle_) { other.handle_ = INVALID; }

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = other.handle_;
    other.handle_ = INVALID;
  }
  return *this;
}

bool TcpSocket::connect(const std::string& host, const std::string& port, Deadline deadline, std::string& error) {
  close();
  std::vector<os::Address> addresses;
  std::string reason;
  // Name resolution has no time-out of its own; it is bounded by the resolver's configuration.
  if (!os::resolve(host, port, addresses, reason)) {
    error = "cannot resolve " + host + (reason.empty() ? "" : ": " + reason);
    return false;
  }
  const std::string where = host + ":" + port;
  error = "cannot connect to " + where;
  for (const os::Address& address : addresses) {
    os::Connect state = os::Connect::Failed;
    const os::Handle socket = os::startConnect(address, state);
    if (socket == os::INVALID) continue;
    if (state == os::Connect::Pending) {
      const os::Wait ready = os::waitFor(socket, true, deadline);
      if (ready == os::Wait::TimedOut) {
        // The deadline is spent: the next address could not be tried either.
        os::closeSocket(socket);
        error = "connection to " + where + " timed out";
        return false;
      }
      const int code = ready == os::Wait::Ready ? os::connectResult(socket) : -1;
      if (code == 0) state = os::Connect::Done;
      if (code > 0) error = "cannot connect to " + where + ": " + os::errorText(code);
    }
    if (state == os::Connect::Done) {
      handle_ = socket;
      error.clear();
      return true;
    }
    os::closeSocket(socket);
  }
  return false;
}

long TcpSocket::receive(void* buffer, std::size_t size, Deadline deadline) {
  if (handle_ == INVALID) return FAILED;
  for (;;) {
    const long got = os::receiveSome(handle_, buffer, size);
    if (got != os::WOULD_BLOCK) return got;
    if (const long ended = afterWait(os::waitFor(handle_, false, deadline))) return ended;
  }
}

long TcpSocket::send(const void* data, std::size_t size, Deadline deadline) {
  if (handle_ == INVALID) return FAILED;
  for (;;) {
    const long sent = os::sendSome(handle_, data, size);
    if (sent > 0 || sent == FAILED) return sent;
    if (const long ended = afterWait(os::waitFor(handle_, true, deadline))) return ended;
  }
}

void TcpSocket::close() {
  if (handle_ != INVALID) os::closeSocket(handle_);
  handle_ = INVALID;
}

}  // namespace platform::net
