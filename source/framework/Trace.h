#pragma once
// Tracing lives in the platform layer, the lowest one; the framework and the game use it under fw::.
#include "platform/Trace.h"

namespace fw {
using platform::setTraceSink;
using platform::sourceRelative;
using platform::traceAt;
using platform::traceJoin;
using platform::TraceSink;
}  // namespace fw
