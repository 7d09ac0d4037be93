#pragma once
// Waits for something another thread does, without a fixed sleep.
#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Polls until done() holds or about five seconds pass; the result says which.
inline bool eventually(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

}  // namespace testsupport
