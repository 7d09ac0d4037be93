#pragma once
// The system calls under the dialogs: posix/Dialogs.cpp and win32/Dialogs.cpp define them; Dialogs.cpp
// and the backend table (Backends.cpp) make every decision on top.
#include <string>

#include "platform/Files.h"

namespace platform::os {

// Whether a desktop exists for a box or dialog to show on.
bool desktopPresent();

enum class SaveChoice { Chosen, Cancelled, Failed, Unavailable };
// The system's save dialog with `name` proposed; Unavailable when this system has none to show.
SaveChoice askWhereToSave(const std::string& name, fs::Path& chosen);

}  // namespace platform::os
