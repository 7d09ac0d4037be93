/*
 * Holds a single notice and its countdown in file-wide state, where empty text means that none is
 * shown.
 */
#include "framework/Notice.h"

#include "framework/Trace.h"

namespace fw {
namespace {
std::string text;
float timeLeft = 0;
}  // namespace

void Notice::show(const std::string& line, const char* file, int lineNumber) {
  traceAt(file, lineNumber, "error: " + line);
  // An empty line is therefore logged but never shown, and remaining gives 0.
  text = line;
  timeLeft = DURATION;
}

std::string Notice::current() { return text; }

float Notice::remaining() { return text.empty() ? 0 : timeLeft; }

void Notice::update(float elapsed) {
  if (text.empty()) return;
  timeLeft -= elapsed;
  if (timeLeft <= 0) clear();
}

void Notice::clear() {
  text.clear();
  timeLeft = 0;
}

}  // namespace fw
