#pragma once
// The OpenGL 3.3 core renderer on a window's current context.
#include <memory>
#include <string>

#include "platform/Renderer.h"

namespace platform {

// Null, with the reason, when the window has no usable OpenGL 3.3 core context.
std::unique_ptr<Renderer> openGlRenderer(Window& window, std::string& error);

}  // namespace platform
