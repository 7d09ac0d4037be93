/*
 * Prefixes each message with its source path and line, then passes it to the installed sink or,
 * without one, writes it to stdout.
 */
#include "framework/Trace.h"

#include <cstdio>
#include <mutex>

namespace fw {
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
#ifdef BREV_SOURCE_ROOT
  const std::string root = BREV_SOURCE_ROOT;
  if (path.compare(0, root.size(), root) == 0) path.erase(0, root.size());
#endif
  return path;
}

void traceAt(const char* file, int line, const std::string& text) {
  std::string out = sourceRelative(file) + ":" + std::to_string(line) + ": " + text;
  // Held while the sink runs too, so a sink must not trace or call setTraceSink: either would lock
  // this mutex twice.
  std::lock_guard lock(traceMutex);
  if (traceSink) {
    traceSink(out);
    return;
  }
  out += '\n';
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

}  // namespace fw
