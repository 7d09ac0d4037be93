#include "platform/Renderer.h"

#include "platform/Window.h"

namespace platform {

std::unique_ptr<Renderer> createGLRenderer(Window& window) {
  if (window.isNull()) return nullptr;
  return nullptr;
}

}  // namespace platform
