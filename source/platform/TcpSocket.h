#pragma once
// A TCP stream whose every wait is bounded by a deadline, so no request can hang the caller.
#include <chrono>
#include <cstddef>
#include <string>

namespace platform::net {

using Deadline = std::chrono::steady_clock::time_point;

class TcpSocket {
 public:
  // Results of receive/send besides a byte count.
  static constexpr long CLOSED = 0;
  static constexpr long FAILED = -1;
  static constexpr long TIMED_OUT = -2;

  TcpSocket() = default;
  ~TcpSocket();
  TcpSocket(TcpSocket&& other) noexcept;
  TcpSocket& operator=(TcpSocket&& other) noexcept;
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  // Tries each address of host in turn until one connects or the deadline passes.
  // On failure the socket stays closed and error says why.
  bool connect(const std::string& host, const std::string& port, Deadline deadline, std::string& error);
  // Bytes read (> 0), CLOSED at the end of the stream, FAILED or TIMED_OUT.
  long receive(void* buffer, std::size_t size, Deadline deadline);
  // Bytes written (> 0), FAILED or TIMED_OUT.
  long send(const void* data, std::size_t size, Deadline deadline);
  void close();
  bool isOpen() const { return handle_ != INVALID; }

 private:
  static constexpr long long INVALID = -1;
  long long handle_ = INVALID;  // a file descriptor, or a SOCKET on Windows
};

// Milliseconds left until the deadline, never negative.
int millisecondsLeft(Deadline deadline);

}  // namespace platform::net
