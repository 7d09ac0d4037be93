#pragma once
// A small blocking HTTPS client (GET only): certificate and host name verified against the system's
// roots, every wait bounded, the body size capped.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace platform::https {

struct Options {
  // Bounds the whole request: connecting, the handshake and reading the response.
  std::chrono::milliseconds timeout{5000};
  // A longer body is refused rather than cut, so a caller never works on part of a file.
  std::size_t maxBodyBytes = 64 * 1024;
  // PEM roots trusted instead of the system's, when not empty (tests, pinned deployments).
  std::string trustedRootsPem;
};

struct Response {
  bool ok = false;  // a 2xx status and a complete body
  int status = 0;   // the HTTP status, 0 when none arrived
  std::string body;
  std::string error;  // why ok is false
};

struct Url {
  std::string host;
  std::string port = "443";
  std::string path = "/";
};

// Only "https://" addresses (any letter case) with a plain host name or address; nullopt with error set otherwise.
std::optional<Url> parseUrl(const std::string& url, std::string& error);

Response get(const std::string& url, const Options& options = {});

}  // namespace platform::https
