#pragma once
// The one window with its OpenGL context, or a null window when there is no display.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backends.h"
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

// A display's usable area in desktop coordinates.
struct DisplayArea {
  int x = 0, y = 0, width = 0, height = 0;
};

// Moves x, y (the drawing area's top-left corner of a window of that size, under a title bar that
// high) as little as needed so that the title bar and at least `keep` pixels of the window each way
// lie on one of the displays. Unchanged when they already do, or when there is no display.
void keepReachable(int& x, int& y, int width, int height, int titleBar, const std::vector<DisplayArea>& displays,
                   int keep = 100);

// Applies "--window-NAME=VALUE" (or "--window-NAME VALUE") arguments to the attributes; other arguments
// are ignored. Returns the names it could not apply (unknown attribute or bad value), for a log line.
std::vector<std::string> applyWindowArguments(WindowAttributes& attrs, const std::vector<std::string>& args);

class Window {
 public:
  virtual ~Window() = default;
  virtual bool isNull() const = 0;  // true for the headless window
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
  // The usable area of every display; by default one display of displaySize at the origin.
  virtual std::vector<DisplayArea> displayAreas() const {
    DisplayArea area;
    displaySize(area.width, area.height);
    return {area};
  }
  // The height of the frame above the drawing area (the title bar); 0 when none or unknown.
  virtual int titleBarHeight() const { return 0; }
  // Appends the events since the last call; timestamps on the platform clock.
  virtual void pollEvents(std::vector<Event>& out) = 0;
  virtual void swapBuffers() = 0;
  virtual void startTextInput() = 0;
  virtual void stopTextInput() = 0;
  // Scripted input for tests and the null window: queued events come out of the next pollEvents.
  virtual void pushEvent(const Event& event) = 0;
};

// The window the backend table gives (Backends.h): the SDL window with a GL 3.3 core context, or the null
// window when BREV_HEADLESS=1, when no display can be opened (one log line says so) or when Null is wanted.
std::unique_ptr<Window> createWindow(const WindowAttributes& attrs, Backend wanted = Backend::Real);
// The null backend itself, for tests that script a window.
std::unique_ptr<Window> createNullWindow(const WindowAttributes& attrs);

}  // namespace platform
