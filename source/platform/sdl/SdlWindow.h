#pragma once
// The SDL2 window with its OpenGL 3.3 core context.
#include <memory>
#include <string>

#include "platform/Window.h"

namespace platform {

// Null, with the reason, when SDL's video or the GL context cannot be had.
std::unique_ptr<Window> createSdlWindow(const WindowAttributes& attrs, std::string& error);

}  // namespace platform
