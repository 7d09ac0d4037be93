#include "platform/Trace.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {
std::mutex traceMutex;
TraceSink traceSink;
}  // namespace

void setTraceSink(TraceSink sink) {
  std::lock_guard lock(traceMutex);
  traceSink = std::move(sink);
}

std::string sourceRelative(const char* file) {
  std::string path = file ? file : "";
  for (char& c : path)
    if (c == '\\') c = '/';
  // The path from the tree's top folder on, whatever folder the tree was checked out in (the build passes
  // absolute or relative paths; keeping checkout paths out of the command line keeps compiler caches warm).
  static const char* const TOPS[] = {"source/", "tests/", "bench/", "fuzz/", "tools/"};
  for (const char* top : TOPS) {
    const std::string prefix = top;
    if (path.compare(0, prefix.size(), prefix) == 0) return path;
    const std::size_t at = path.rfind("/" + prefix);
    if (at != std::string::npos) return path.substr(at + 1);
  }
  return path;
}

void traceAt(const char* file, int line, const std::string& text) {
  std::string out = sourceRelative(file) + ":" + std::to_string(line) + ": " + text;
  std::lock_guard lock(traceMutex);
  if (traceSink) {
    traceSink(out);
    return;
  }
  out += '\n';
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

}  // namespace platform
