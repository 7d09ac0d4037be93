#pragma once
// The system calls under the file helpers: posix/Files.cpp and win32/Files.cpp define them; Files.cpp
// makes every decision on top (temporary names, backups, what is removed after a failure).
#include <string>

#include "platform/Files.h"

namespace platform::fs::os {

// Creates path, which must not exist yet, writes data to it and flushes it to the disk. False with error
// set on failure; a file it created is then removed again.
bool writeNewFile(const Path& path, const std::string& data, std::string& error);
// Renames from over to (replacing it), durably where the system can make the rename itself durable.
bool replaceWith(const Path& from, const Path& to, std::string& error);

}  // namespace platform::fs::os
