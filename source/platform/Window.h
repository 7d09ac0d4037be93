#pragma once
// The one window with its OpenGL context, or a null window when there is no display.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Events.h"

namespace platform {

struct RenderContextAttributes {
  int antialiasing = 0;
  unsigned background = 0;  // 0xRRGGBB
  int colorDepth = 32;
  bool depth = true;
  bool hardware = true;
  bool stencil = true;
  bool vsync = false;
};

struct WindowAttributes {
  bool allowHighDPI = false;
  bool alwaysOnTop = false;
  bool borderless = false;
  bool fullscreen = false;
  int height = 720;
  bool hidden = false;
  bool maximized = false;
  bool minimized = false;
  bool resizable = true;
  std::string title = "Bopple: Brev Engine";
  int width = 1280;
  std::optional<int> x, y;  // unset: the platform places the window
  RenderContextAttributes context;
};

// Applies "--window-NAME=VALUE" (or "--window-NAME VALUE") arguments to the attributes; other arguments
// are ignored. Returns the names it could not apply (unknown attribute or bad value), for a log line.
std::vector<std::string> applyWindowArguments(WindowAttributes& attrs, const std::vector<std::string>& args);

class Window {
 public:
  virtual ~Window() = default;
  virtual bool isNull() const = 0;             // true for the headless window
  virtual std::string title() const = 0;
  virtual void setTitle(const std::string& title) = 0;
  virtual void size(int& width, int& height) const = 0;          // client size in window units
  virtual void drawableSize(int& width, int& height) const = 0;  // framebuffer pixels
  virtual void resize(int width, int height) = 0;
  virtual void position(int& x, int& y) const = 0;
  virtual void move(int x, int y) = 0;
  virtual bool fullscreen() const = 0;
  virtual void setFullscreen(bool on) = 0;
  virtual int displayRefreshRate() const = 0;  // Hz, 0 when unknown
  virtual void displaySize(int& width, int& height) const = 0;
  // Appends the events since the last call; timestamps on the platform clock.
  virtual void pollEvents(std::vector<Event>& out) = 0;
  virtual void swapBuffers() = 0;
  virtual void startTextInput() = 0;
  virtual void stopTextInput() = 0;
  // Scripted input for tests and the null window: queued events come out of the next pollEvents.
  virtual void pushEvent(const Event& event) = 0;
};

// Opens the real window with a GL 3.3 core context, or the null window when no display can be opened
// (one log line says so). Setting BREV_HEADLESS=1 forces the null window.
std::unique_ptr<Window> createWindow(const WindowAttributes& attrs);
std::unique_ptr<Window> createNullWindow(const WindowAttributes& attrs);

}  // namespace platform
