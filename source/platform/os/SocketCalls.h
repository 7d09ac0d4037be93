#pragma once
// The system calls under TcpSocket: posix/TcpSocket.cpp and win32/TcpSocket.cpp define them; TcpSocket.cpp
// makes every decision on top (which address next, when to wait, what each failure says).
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/TcpSocket.h"

namespace platform::net::os {

using Handle = long long;  // a file descriptor, or a SOCKET on Windows
constexpr Handle INVALID = -1;

// One address a host name resolved to, as the system's socket calls take it.
struct Address {
  int family = 0, type = 0, protocol = 0;
  std::size_t length = 0;                                            // of the sockaddr in bytes
  alignas(std::max_align_t) std::array<unsigned char, 128> bytes{};  // room for any sockaddr
};

// getaddrinfo for a TCP stream, its list copied out: POSIX and Winsock share the call and the fields, each in
// its own headers, so each system instantiates this with its own names. 0, or the resolver's error code.
template <typename AddressInfo, typename LookUp, typename Release>
int lookUpStream(LookUp lookUp, Release release, int anyFamily, int stream, int tcp, const std::string& host,
                 const std::string& port, std::vector<Address>& out) {
  AddressInfo hints{};
  hints.ai_family = anyFamily;
  hints.ai_socktype = stream;
  hints.ai_protocol = tcp;
  AddressInfo* list = nullptr;
  if (const int code = lookUp(host.c_str(), port.c_str(), &hints, &list); code != 0) return code;
  for (const AddressInfo* entry = list; entry; entry = entry->ai_next) {
    Address address;
    if (entry->ai_addrlen > address.bytes.size()) continue;
    address.family = entry->ai_family;
    address.type = entry->ai_socktype;
    address.protocol = entry->ai_protocol;
    address.length = entry->ai_addrlen;
    std::memcpy(address.bytes.data(), entry->ai_addr, entry->ai_addrlen);
    out.push_back(address);
  }
  release(list);
  return 0;
}

// The addresses of host:port for a TCP stream, in the resolver's order. False with the resolver's reason
// (empty when it gives none).
bool resolve(const std::string& host, const std::string& port, std::vector<Address>& out, std::string& reason);

enum class Connect { Done, Pending, Failed };
// A new non-blocking socket with its connection to the address started; INVALID when none could be made.
Handle startConnect(const Address& address, Connect& state);
// Once a pending connection is writable: 0 when it connected, else the system's error code (-1 when the
// system cannot say).
int connectResult(Handle socket);
// The system's words for an error code of connectResult.
std::string errorText(int code);

enum class Wait { Ready, TimedOut, Failed };
// Waits until the socket can be read (or written) without blocking, or the deadline passes.
Wait waitFor(Handle socket, bool writable, Deadline deadline);

// One receive or send: bytes moved (>= 0), WOULD_BLOCK when the call would have to wait, else
// TcpSocket::FAILED. Interrupted calls are retried.
constexpr long WOULD_BLOCK = -3;
long receiveSome(Handle socket, void* buffer, std::size_t size);
long sendSome(Handle socket, const void* data, std::size_t size);
void closeSocket(Handle socket);

}  // namespace platform::net::os
