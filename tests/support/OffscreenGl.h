#pragma once
// The real GL renderer in a hidden window on SDL's offscreen driver (EGL on llvmpipe here), for tests that
// read drawn pixels back. Check ok() and skip when this machine has no GL context.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/Renderer.h"
#include "platform/Window.h"

namespace testsupport {

class OffscreenGl {
 public:
  explicit OffscreenGl(int width = 64, int height = 32) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    hadDriver_ = driver != nullptr;
    savedDriver_ = driver ? driver : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::WindowAttributes attrs;
    attrs.hidden = true;
    attrs.width = width;
    attrs.height = height;
    window_ = platform::createWindow(attrs);
    if (window_ && !window_->isNull()) renderer_ = platform::createGLRenderer(*window_);
  }
  ~OffscreenGl() {
    renderer_.reset();
    window_.reset();
    if (hadDriver_) {
      setenv("SDL_VIDEODRIVER", savedDriver_.c_str(), 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
  }
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  // Why ok() is false, for GTEST_SKIP.
  const char* whyNot() const { return window_ && !window_->isNull() ? "no GL 3.3 context" : "no offscreen GL window"; }
  platform::Renderer& renderer() { return *renderer_; }
  platform::Window& window() { return *window_; }

  // A target's pixels, RGBA8 top row first.
  struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    bool operator==(const Pixels&) const = default;
  };
  Pixels read(platform::TargetId target) {
    Pixels p;
    if (!renderer_->readPixels(target, p.rgba, p.width, p.height)) p = Pixels();
    return p;
  }

 private:
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::Renderer> renderer_;
  std::string savedDriver_;
  bool hadDriver_ = false;
};

}  // namespace testsupport
