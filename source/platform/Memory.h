#pragma once
// The process's memory as the system sees it.
#include <cstddef>

namespace platform {

// Hands free heap pages back to the system (after a large pool of memory was freed).
void releaseFreeMemory();
// The process's resident memory in bytes; 0 when the system does not say.
std::size_t residentBytes();

}  // namespace platform
