#include "platform/TcpSocket.h"

// Keep windows.h from defining min and max over the standard ones.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <ws2tcpip.h>

#include <mutex>

namespace platform::net {
namespace {

void startWinsock() {
  static std::once_flag once;
  std::call_once(once, [] {
    WSADATA data{};
    WSAStartup(MAKEWORD(2, 2), &data);
  });
}

int waitFor(SOCKET socket, short events, Deadline deadline) {
  WSAPOLLFD entry{socket, events, 0};
  const int result = WSAPoll(&entry, 1, millisecondsLeft(deadline));
  if (result <= 0) return result;
  return 1;
}

}  // namespace

bool TcpSocket::connect(const std::string& host, const std::string& port, Deadline deadline, std::string& error) {
  startWinsock();
  close();
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* list = nullptr;
  if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &list) != 0) {
    error = "cannot resolve " + host;
    return false;
  }
  error = "cannot connect to " + host + ":" + port;
  for (addrinfo* entry = list; entry; entry = entry->ai_next) {
    const SOCKET socket = ::socket(entry->ai_family, entry->ai_socktype, entry->ai_protocol);
    if (socket == INVALID_SOCKET) continue;
    u_long nonBlocking = 1;
    ::ioctlsocket(socket, FIONBIO, &nonBlocking);
    int result = ::connect(socket, entry->ai_addr, static_cast<int>(entry->ai_addrlen));
    if (result != 0 && WSAGetLastError() == WSAEWOULDBLOCK) {
      const int ready = waitFor(socket, POLLWRNORM, deadline);
      if (ready == 0) {
        ::closesocket(socket);
        error = "connection to " + host + ":" + port + " timed out";
        break;
      }
      int soError = 0;
      int length = sizeof soError;
      result =
          (ready > 0 && ::getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&soError), &length) == 0 &&
           soError == 0)
              ? 0
              : -1;
    }
    if (result == 0) {
      handle_ = static_cast<long long>(socket);
      ::freeaddrinfo(list);
      error.clear();
      return true;
    }
    ::closesocket(socket);
  }
  ::freeaddrinfo(list);
  return false;
}

long TcpSocket::receive(void* buffer, std::size_t size, Deadline deadline) {
  if (handle_ == INVALID) return FAILED;
  const SOCKET socket = static_cast<SOCKET>(handle_);
  for (;;) {
    const int got = ::recv(socket, static_cast<char*>(buffer), static_cast<int>(size), 0);
    if (got >= 0) return got;
    if (WSAGetLastError() != WSAEWOULDBLOCK) return FAILED;
    const int ready = waitFor(socket, POLLRDNORM, deadline);
    if (ready == 0) return TIMED_OUT;
    if (ready < 0) return FAILED;
  }
}

long TcpSocket::send(const void* data, std::size_t size, Deadline deadline) {
  if (handle_ == INVALID) return FAILED;
  const SOCKET socket = static_cast<SOCKET>(handle_);
  for (;;) {
    const int sent = ::send(socket, static_cast<const char*>(data), static_cast<int>(size), 0);
    if (sent > 0) return sent;
    if (sent < 0 && WSAGetLastError() != WSAEWOULDBLOCK) return FAILED;
    const int ready = waitFor(socket, POLLWRNORM, deadline);
    if (ready == 0) return TIMED_OUT;
    if (ready < 0) return FAILED;
  }
}

void TcpSocket::close() {
  if (handle_ != INVALID) ::closesocket(static_cast<SOCKET>(handle_));
  handle_ = INVALID;
}

}  // namespace platform::net
