// The TCP stream's system calls on Windows: Winsock 2, non-blocking sockets, WSAPoll.
// Keep windows.h from defining min and max over the standard ones.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <ws2tcpip.h>

#include <mutex>

#include "platform/os/SocketCalls.h"

namespace platform::net::os {
namespace {

// Winsock must be started before any other socket call. Only resolve does it here, so a lookup has
// to come before the first connect.
void startWinsock() {
  static std::once_flag once;
  std::call_once(once, [] {
    WSADATA data{};
    WSAStartup(MAKEWORD(2, 2), &data);
  });
}

}  // namespace

bool resolve(const std::string& host, const std::string& port, std::vector<Address>& out, std::string& reason) {
  startWinsock();
  const int code =
      lookUpStream<addrinfo>(::getaddrinfo, ::freeaddrinfo, AF_UNSPEC, SOCK_STREAM, IPPROTO_TCP, host, port, out);
  if (code != 0) reason = errorText(code);
  return code == 0;
}

// Leaves state untouched when no socket could be made. A failed connect still returns the handle,
// so the caller has to close it.
Handle startConnect(const Address& address, Connect& state) {
  const SOCKET socket = ::socket(address.family, address.type, address.protocol);
  if (socket == INVALID_SOCKET) return INVALID;
  // Set before connecting, so that connect returns at once with WSAEWOULDBLOCK instead of waiting
  // for the peer.
  u_long nonBlocking = 1;
  ::ioctlsocket(socket, FIONBIO, &nonBlocking);
  const auto* target = reinterpret_cast<const sockaddr*>(address.bytes.data());
  if (::connect(socket, target, static_cast<int>(address.length)) == 0)
    state = Connect::Done;
  else
    state = WSAGetLastError() == WSAEWOULDBLOCK ? Connect::Pending : Connect::Failed;
  return static_cast<Handle>(socket);
}

// Gives 0 when no error is pending, otherwise the Winsock error of the attempt; -1 means the query
// itself failed. The answer counts only once a pending connect has finished.
int connectResult(Handle socket) {
  int soError = 0;
  int length = sizeof soError;
  if (::getsockopt(static_cast<SOCKET>(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&soError), &length) !=
      0) {
    return -1;
  }
  return soError;
}

std::string errorText(int code) { return "error " + std::to_string(code); }

Wait waitFor(Handle socket, bool writable, Deadline deadline) {
  WSAPOLLFD entry{static_cast<SOCKET>(socket), static_cast<SHORT>(writable ? POLLWRNORM : POLLRDNORM), 0};
  const int result = WSAPoll(&entry, 1, millisecondsLeft(deadline));
  if (result < 0) return Wait::Failed;
  // Ready also covers an error or hang-up on the socket, which the next call on it then reports.
  return result == 0 ? Wait::TimedOut : Wait::Ready;
}

long receiveSome(Handle socket, void* buffer, std::size_t size) {
  const int got = ::recv(static_cast<SOCKET>(socket), static_cast<char*>(buffer), static_cast<int>(size), 0);
  // Zero is passed on too: the peer has closed its side.
  if (got >= 0) return got;
  return WSAGetLastError() == WSAEWOULDBLOCK ? WOULD_BLOCK : TcpSocket::FAILED;
}

long sendSome(Handle socket, const void* data, std::size_t size) {
  const int sent = ::send(static_cast<SOCKET>(socket), static_cast<const char*>(data), static_cast<int>(size), 0);
  // May be less than size; sending the rest is left to the caller.
  if (sent >= 0) return sent;
  return WSAGetLastError() == WSAEWOULDBLOCK ? WOULD_BLOCK : TcpSocket::FAILED;
}

void closeSocket(Handle socket) { ::closesocket(static_cast<SOCKET>(socket)); }

}  // namespace platform::net::os
