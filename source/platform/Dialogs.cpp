// The portable half of the dialogs: whether a box or dialog may show, the file name proposed, where a save
// goes without a dialog and how it is written. The system's calls are in posix/ and win32/.
#include "platform/Dialogs.h"

#include <SDL.h>

#include <cstdio>

#include "platform/Backends.h"
#include "platform/Files.h"
#include "platform/Trace.h"
#include "platform/os/DialogCalls.h"

namespace platform {
namespace {

bool dialogsShow() { return backendFor(Device::Dialogs) == Backend::Real; }

// The proposed name becomes a safe file name: refused characters turn into "_".
std::string sanitisedName(const std::string& suggested) {
  std::string name = suggested;
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\' || c == ':') c = '_';
  }
  if (name.empty()) return "untitled";
  if (name == "." || name == "..") return std::string(name.size(), '_');
  return name;
}

}  // namespace

void showMessageBox(const std::string& title, const std::string& text) {
  if (dialogsShow() && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0) {
    return;
  }
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  std::fflush(stderr);
}

SaveDialogResult saveFileDialog(const std::string& suggestedName, const std::string& data, std::string& chosenOrError) {
  const std::string name = sanitisedName(suggestedName);
  fs::Path target;
  switch (dialogsShow() ? os::askWhereToSave(name, target) : os::SaveChoice::Unavailable) {
    case os::SaveChoice::Chosen:
      break;
    case os::SaveChoice::Cancelled:
      chosenOrError.clear();
      return SaveDialogResult::Cancelled;
    case os::SaveChoice::Failed:
      chosenOrError = "the save dialog failed";
      return SaveDialogResult::Failed;
    case os::SaveChoice::Unavailable:
      target = fs::currentDirectory() / fs::pathFromUtf8(name);
      FW_TRACE("No save dialog on this system; saving to ", fs::utf8(target));
      break;
  }
  std::string error;
  // Kept as a backup: with no dialog nobody confirmed replacing an existing file.
  if (!fs::writeAtomic(target, data, fs::exists(target), error)) {
    chosenOrError = error;
    return SaveDialogResult::Failed;
  }
  chosenOrError = fs::utf8(target);
  return SaveDialogResult::Saved;
}

}  // namespace platform
