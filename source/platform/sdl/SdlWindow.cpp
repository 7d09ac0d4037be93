#include "platform/sdl/SdlWindow.h"

namespace platform {

std::unique_ptr<Window> createSdlWindow(const WindowAttributes&, std::string& error) {
  error = "the SDL window is not built yet";
  return nullptr;
}

}  // namespace platform
