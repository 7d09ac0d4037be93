// The window of headless runs: keeps its attributes and hands back scripted events.
#include <utility>

#include "platform/Window.h"

namespace platform {
namespace {

// A virtual desktop for code that asks about the display.
constexpr int DISPLAY_WIDTH = 1920;
constexpr int DISPLAY_HEIGHT = 1080;

// Setters take effect at once, while events wait in queue_ until pollEvents() takes them. Scripted
// events and the window's own resize events share that queue, so they come out in the order they
// went in.
class NullWindow : public Window {
 public:
  // Each dimension falls back on its own: a request for 0 by 600 gives 1280 by 600.
  explicit NullWindow(const WindowAttributes& attrs)
      : title_(attrs.title),
        width_(attrs.width > 0 ? attrs.width : 1280),
        height_(attrs.height > 0 ? attrs.height : 720),
        x_(attrs.x.value_or(0)),
        y_(attrs.y.value_or(0)),
        fullscreen_(attrs.fullscreen) {}

  bool isNull() const override { return true; }
  std::string title() const override { return title_; }
  void setTitle(const std::string& title) override { title_ = title; }
  void size(int& width, int& height) const override {
    width = width_;
    height = height_;
  }
  void drawableSize(int& width, int& height) const override { size(width, height); }
  void resize(int width, int height) override {
    // A resize to the present size queues no event, so code that answers a resize event by setting
    // the same size again does not loop.
    if (width <= 0 || height <= 0 || (width == width_ && height == height_)) return;
    width_ = width;
    height_ = height;
    Event event;
    event.type = EventType::WindowResized;
    event.width = width;
    event.height = height;
    queue_.push_back(event);
  }
  void position(int& x, int& y) const override {
    x = x_;
    y = y_;
  }
  void move(int x, int y) override {
    x_ = x;
    y_ = y;
  }
  bool fullscreen() const override { return fullscreen_; }
  void setFullscreen(bool on) override { fullscreen_ = on; }
  int displayRefreshRate() const override { return 0; }
  void displaySize(int& width, int& height) const override {
    width = DISPLAY_WIDTH;
    height = DISPLAY_HEIGHT;
  }
  // Appends to out, keeping what the caller already had there; clearing the queue delivers each
  // event once.
  void pollEvents(std::vector<Event>& out) override {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
  }
  void swapBuffers() override {}
  void startTextInput() override {}
  void stopTextInput() override {}
  // Only queues the event: a pushed WindowResized leaves width_ and height_ as they were.
  void pushEvent(const Event& event) override { queue_.push_back(event); }

 private:
  std::string title_;
  int width_, height_;
  int x_, y_;
  bool fullscreen_;
  std::vector<Event> queue_;
};

}  // namespace

std::unique_ptr<Window> createNullWindow(const WindowAttributes& attrs) { return std::make_unique<NullWindow>(attrs); }

}  // namespace platform
