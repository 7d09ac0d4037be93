/*
 * Returns unused heap memory to the system and reports the process's working set in bytes, or 0
 * when the query fails.
 */
#include "platform/Memory.h"

#include <malloc.h>
#include <windows.h>
#include <psapi.h>

namespace platform {

void releaseFreeMemory() { _heapmin(); }

std::size_t residentBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return counters.WorkingSetSize;
}

}  // namespace platform
