/*
 * One background thread accepts clients one at a time, cuts their byte stream into frames and
 * answers handshakes. The test thread shares the recorded frames and the queued output with it
 * under a mutex, and steers it through atomic flags. Both poll calls have short timeouts, so the
 * thread soon notices a stop, a drop or new output.
 */
#pragma once
// A stand-in for the chat client's rich-presence endpoint: a Unix socket in a temporary folder that
// answers the handshake and records every frame it receives.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/RichPresenceIpc.h"
#include "support/Eventually.h"
#include "support/TempDir.h"

namespace testsupport {

// The opcode stays a plain number, so a value outside the enum is recorded too. A payload that is
// not JSON becomes nlohmann's discarded value instead of an exception.
struct ReceivedFrame {
  std::uint32_t opcode;
  nlohmann::json json;
};

class FakePresencePeer {
 public:
  // How the peer answers a handshake.
  enum class Greeting { READY, REFUSE };

  explicit FakePresencePeer(const std::filesystem::path& directory, Greeting greeting = Greeting::READY)
      : path_((directory / "discord-ipc-0").string()), greeting_(greeting) {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    ::unlink(path_.c_str());
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 4) != 0)
      throw std::runtime_error("cannot listen on " + path_);
    // Started last, when the socket is already listening: a client can connect as soon as the
    // constructor returns.
    thread_ = std::thread([this] { serve(); });
  }
  ~FakePresencePeer() {
    stop_ = true;
    // Joined before the listener is closed, because the thread still polls that descriptor until
    // it ends.
    thread_.join();
    ::close(listener_);
    ::unlink(path_.c_str());
  }

  std::vector<ReceivedFrame> frames() {
    std::lock_guard lock(mutex_);
    return frames_;
  }
  // The activity records of the SET_ACTIVITY frames received so far.
  std::vector<nlohmann::json> activities() {
    std::vector<nlohmann::json> out;
    // Works on the copy from frames(), which takes the lock itself; holding the mutex here as well
    // would deadlock.
    for (const auto& frame : frames())
      if (frame.opcode == 1 && frame.json.value("cmd", "") == "SET_ACTIVITY") out.push_back(frame.json);
    return out;
  }
  int connections() const { return connections_; }
  // Ends the current connection from the peer's side (the chat client quitting).
  void dropConnection() { drop_ = true; }
  // Only queues the frame; talk() writes it on its next round. Without a connection it waits for
  // the next one and would go out ahead of the greeting, so the tests wait for ready first.
  void send(platform::IpcOpcode opcode, const nlohmann::json& payload) {
    std::lock_guard lock(mutex_);
    outgoing_ += platform::encodeIpcFrame(opcode, payload.dump());
  }

 private:
  void serve() {
    while (!stop_) {
      pollfd entry{listener_, POLLIN, 0};
      if (::poll(&entry, 1, 10) <= 0) continue;
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      // Counted before any answer is sent, so a client that has been greeted is already included.
      ++connections_;
      talk(fd);
      ::close(fd);
    }
  }

  void talk(int fd) {
    std::string buffer;
    // Clears a drop left from the previous connection, which would end this one at once.
    drop_ = false;
    while (!stop_ && !drop_) {
      {
        std::lock_guard lock(mutex_);
        if (!outgoing_.empty()) {
          ::send(fd, outgoing_.data(), outgoing_.size(), MSG_NOSIGNAL);
          outgoing_.clear();
        }
      }
      pollfd entry{fd, POLLIN, 0};
      if (::poll(&entry, 1, 5) <= 0) continue;
      char chunk[4096];
      const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
      // Zero means the client closed its end, a negative result an error; both end this
      // connection.
      if (got <= 0) return;
      buffer.append(chunk, static_cast<std::size_t>(got));
      // One read may hold part of a frame or several. With 13 bytes and a length of 2, the first
      // 10 are taken as a frame and the other 3 wait for more data.
      while (buffer.size() >= 8) {
        std::uint32_t opcode = 0, length = 0;
        std::memcpy(&opcode, buffer.data(), 4);  // the test machine is little-endian like the protocol
        std::memcpy(&length, buffer.data() + 4, 4);
        if (buffer.size() < 8 + length) break;
        ReceivedFrame frame{opcode, nlohmann::json::parse(buffer.substr(8, length), nullptr, false)};
        buffer.erase(0, 8 + length);
        {
          std::lock_guard lock(mutex_);
          frames_.push_back(frame);
        }
        // Answered only after the frame is recorded, so a test that sees ready also finds the
        // handshake.
        if (opcode == 0) greet(fd);
      }
    }
  }

  void greet(int fd) {
    std::string reply;
    if (greeting_ == Greeting::READY) {
      reply = platform::encodeIpcFrame(
          platform::IpcOpcode::FRAME,
          R"({"cmd":"DISPATCH","evt":"READY","data":{"v":1,"user":{"id":"1","username":"tester"}},"nonce":null})");
    } else {
      reply = platform::encodeIpcFrame(platform::IpcOpcode::CLOSE, R"({"code":4000,"message":"Invalid Client ID"})");
      // Ends the connection once the refusal has been written, since the flag is next read in
      // talk()'s loop.
      drop_ = true;
    }
    ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
  }

  std::string path_;
  Greeting greeting_;
  int listener_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<bool> drop_{false};
  std::atomic<int> connections_{0};
  std::mutex mutex_;
  std::vector<ReceivedFrame> frames_;
  std::string outgoing_;
  std::thread thread_;
};

}  // namespace testsupport
