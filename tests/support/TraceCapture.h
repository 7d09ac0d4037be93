/*
 * Routes the framework's trace output into a list for as long as one object lives. The constructor
 * installs a sink that strips each line's position and stores the rest, and the query methods read
 * that list under the same mutex, so tracing from another thread cannot disturb them.
 */
#pragma once
// Collects trace lines (without their source position) while it lives.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "framework/Trace.h"

namespace testsupport {

class TraceCapture {
 public:
  TraceCapture() {
    fw::setTraceSink([this](const std::string& line) {
      std::lock_guard lock(mutex_);
      // "source/x/File.cpp:12: text" → "text"
      const auto first = line.find(':');
      // For "a.cpp:12: text" the colons sit at 5 and 8, so the text starts at 10. "note: hi" has
      // no second ": " and is kept whole.
      const auto second = first == std::string::npos ? first : line.find(": ", first + 1);
      lines_.push_back(second == std::string::npos ? line : line.substr(second + 2));
    });
  }
  // The sink holds this object's address, so it has to go before the members do.
  ~TraceCapture() { fw::setTraceSink({}); }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  std::vector<std::string> lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  int count(const std::string& text) {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), text));
  }
  bool contains(const std::string& part) {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
  }
  void clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace testsupport
