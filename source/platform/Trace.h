#pragma once
// Diagnostic lines on standard output, prefixed with the source position ("source/x/File.cpp:12: text").
// It needs nothing but the standard library, so every layer can trace; the framework re-exports it.
#include <functional>
#include <sstream>
#include <string>

namespace platform {

// Where trace lines go; standard output unless a test installs its own sink.
using TraceSink = std::function<void(const std::string& line)>;
void setTraceSink(TraceSink sink);  // an empty sink restores standard output

// The file path relative to the source tree, as the trace prefix shows it.
std::string sourceRelative(const char* file);
void traceAt(const char* file, int line, const std::string& text);

template <typename... Args>
std::string traceJoin(const Args&... args) {
  std::ostringstream out;
  ((out << args), ...);
  return out.str();
}

}  // namespace platform

// A macro, so the position is the caller's (std::source_location is not available on every compiler we build with).
#define FW_TRACE(...) ::platform::traceAt(__FILE__, __LINE__, ::platform::traceJoin(__VA_ARGS__))
