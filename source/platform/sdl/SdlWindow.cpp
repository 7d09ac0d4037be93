/*
 * Implements the game's Window on SDL2 with an OpenGL 3.3 core context. createSdlWindow builds the
 * object and calls open, which must succeed before the other methods are used, as they rely on
 * window_ being set. After that, pollEvents drains SDL's queue through translate, which converts
 * times to the game's clock and mouse positions to drawable pixels. Controllers are opened and
 * closed by the add and remove events seen there, so gamepad input depends on pollEvents being
 * called.
 */
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string_view>

#include "platform/Trace.h"
#include "platform/Clock.h"
#include "platform/sdl/SdlKeys.h"

namespace platform {
namespace {

// Stick or trigger travel, out of 1, that must be exceeded before it counts as a button press.
constexpr float STICK_THRESHOLD = 0.5f;

// Drivers that draw nowhere. SDL picks them by itself when there is no display; only an explicit
// SDL_VIDEODRIVER (the GL tests) may use them.
bool isInvisibleDriver(const char* driver) {
  // SDL returns a null driver name when video is not initialised.
  return driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
}

// Has to run before SDL_CreateWindow, because the window's pixel format is chosen from these
// values. The two flags let open ask for less: multisample off drops antialiasing, buffers off
// drops depth and stencil.
void setContextAttributes(const RenderContextAttributes& context, bool multisample, bool buffers) {
  // Clears what an earlier attempt asked for, so each attempt starts from SDL's defaults.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // 16 bits are split 5-6-5; any other depth asks for 8 bits per channel.
  if (context.colorDepth == 16) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  } else {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  }
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, buffers && context.depth ? 24 : 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, buffers && context.stencil ? 8 : 0);
  // With antialiasing 4 this asks for one multisample buffer of 4 samples; 0 or less turns
  // multisampling off.
  const int samples = multisample ? context.antialiasing : 0;
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

// Owns the window, its GL context, the opened controllers and the SDL subsystems it started.
class SdlWindow : public Window {
 public:
  // Also runs after a failed open, hence the null checks. Controllers and the context go before
  // the window, and the subsystems they all depend on go last.
  ~SdlWindow() override {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(subsystems_);
  }

  bool open(const WindowAttributes& attrs, std::string& error) {
    SDL_SetHint(SDL_HINT_APP_NAME, attrs.title.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return false;
    }
    // Recorded at once, so that the destructor shuts video down again on the early returns below.
    subsystems_ = SDL_INIT_VIDEO;
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as no request, so an invisible driver is refused
    // then too.
    if (isInvisibleDriver(SDL_GetCurrentVideoDriver()) && !(requested && requested[0] != '\0')) {
      error = std::string("only the ") + SDL_GetCurrentVideoDriver() + " video driver is available";
      return false;
    }
    // Gamepads are optional: if this fails, the window still opens, and only what did start is
    // recorded for shutdown.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) subsystems_ |= SDL_INIT_GAMECONTROLLER;

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (attrs.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (attrs.borderless) flags |= SDL_WINDOW_BORDERLESS;
    if (attrs.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (attrs.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    if (attrs.minimized) flags |= SDL_WINDOW_MINIMIZED;
    if (attrs.alwaysOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (attrs.allowHighDPI) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    // The desktop variant covers the screen at its present resolution instead of switching the
    // display mode.
    if (attrs.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int x = attrs.x ? *attrs.x : int(SDL_WINDOWPOS_UNDEFINED);
    const int y = attrs.y ? *attrs.y : int(SDL_WINDOWPOS_UNDEFINED);
    // Zero or negative sizes fall back to 1280 by 720, each dimension on its own.
    const int width = attrs.width > 0 ? attrs.width : 1280;
    const int height = attrs.height > 0 ? attrs.height : 720;

    // Ask for what the attributes say, then for less: a window without multisampling beats no window.
    const std::array<std::pair<bool, bool>, 3> attempts{{{true, true}, {false, true}, {false, false}}};
    for (const auto& [multisample, buffers] : attempts) {
      setContextAttributes(attrs.context, multisample, buffers);
      // The window is made anew for each attempt, since its pixel format cannot be changed
      // afterwards.
      window_ = SDL_CreateWindow(attrs.title.c_str(), x, y, width, height, flags);
      if (window_) context_ = SDL_GL_CreateContext(window_);
      if (context_) break;
      // Read before the window is destroyed, as later SDL calls may replace the message.
      error = SDL_GetError();
      if (window_) SDL_DestroyWindow(window_);
      window_ = nullptr;
    }
    // By now error holds the message of the last and least demanding attempt.
    if (!context_) {
      error = "no OpenGL 3.3 core context: " + error;
      return false;
    }
    // The swap interval applies to the current context, so the context is made current first.
    SDL_GL_MakeCurrent(window_, context_);
    // Missing vertical sync is only traced; the window remains usable.
    if (SDL_GL_SetSwapInterval(attrs.context.vsync ? 1 : 0) != 0 && attrs.context.vsync) {
      FW_TRACE("Vertical sync is not available: ", SDL_GetError());
    }
    // Text events only while a text field asks for them (no input-method pop-ups during play).
    SDL_StopTextInput();
    title_ = attrs.title;
    return true;
  }

  bool isNull() const override { return false; }
  std::string title() const override { return title_; }
  void setTitle(const std::string& title) override {
    title_ = title;
    SDL_SetWindowTitle(window_, title.c_str());
  }
  void size(int& width, int& height) const override { SDL_GetWindowSize(window_, &width, &height); }
  void drawableSize(int& width, int& height) const override { SDL_GL_GetDrawableSize(window_, &width, &height); }
  void resize(int width, int height) override {
    // Non-positive sizes are ignored and leave the window as it is.
    if (width > 0 && height > 0) SDL_SetWindowSize(window_, width, height);
  }
  void position(int& x, int& y) const override { SDL_GetWindowPosition(window_, &x, &y); }
  void move(int x, int y) override { SDL_SetWindowPosition(window_, x, y); }
  // SDL_WINDOW_FULLSCREEN is one of the bits in SDL_WINDOW_FULLSCREEN_DESKTOP, so this test holds
  // for the mode setFullscreen uses.
  bool fullscreen() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }
  void setFullscreen(bool on) override {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      FW_TRACE("Cannot change full-screen mode: ", SDL_GetError());
    }
  }
  // 0 stands for unknown, both when a query fails and when SDL has no rate to report.
  int displayRefreshRate() const override {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
  }
  // Asks for the desktop's mode, not the current one, so a full-screen mode change does not alter
  // the answer. Falls back to the window's own size.
  void displaySize(int& width, int& height) const override {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0) {
      width = mode.w;
      height = mode.h;
    } else {
      size(width, height);
    }
  }

  std::vector<DisplayArea> displayAreas() const override {
    std::vector<DisplayArea> areas;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
      SDL_Rect r{};
      // Usable bounds leave out task bars and docks. The full bounds are the second choice, and a
      // display that gives neither is skipped.
      if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
      areas.push_back({r.x, r.y, r.w, r.h});
    }
    if (areas.empty()) return Window::displayAreas();
    return areas;
  }
  // 0 when the borders cannot be queried.
  int titleBarHeight() const override {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return 0;
    return top;
  }

  // Appends to out without clearing it. Events queued by pushEvent come first, ahead of anything
  // SDL has waiting.
  void pollEvents(std::vector<Event>& out) override {
    out.insert(out.end(), scripted_.begin(), scripted_.end());
    scripted_.clear();
    // Both clocks are read once, side by side, so the whole batch is converted from the same pair
    // and keeps its spacing.
    const double nowSeconds = now();
    const Uint32 nowTicks = SDL_GetTicks();
    SDL_Event e;
    while (SDL_PollEvent(&e)) translate(e, nowSeconds, nowTicks, out);
  }
  void swapBuffers() override { SDL_GL_SwapWindow(window_); }
  void startTextInput() override { SDL_StartTextInput(); }
  void stopTextInput() override { SDL_StopTextInput(); }
  // Held until the next pollEvents, which passes the event on unchanged, timestamp included.
  void pushEvent(const Event& event) override { scripted_.push_back(event); }

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    // Ten slots: four directions for each of two sticks, and two triggers. The matching
    // GamepadButton values must be consecutive from LEFT_STICK_DIGITAL_UP, as digitalButton uses
    // the difference as its index.
    std::array<bool, 10> digital{};  // stick directions and triggers, indexed from LEFT_STICK_DIGITAL_UP
  };

  // SDL stamps events in milliseconds since its start; the game wants its own clock.
  static double stamp(Uint32 eventTicks, double nowSeconds, Uint32 nowTicks) {
    const Uint32 age = nowTicks - eventTicks;  // unsigned: survives the 49-day wrap
    // An event stamped 5000 and polled at tick 5016 is 16 ms old and gets nowSeconds - 0.016. One
    // stamped 5020, arriving while the queue is being drained, wraps to a huge age and gets
    // nowSeconds, as does anything over a minute old.
    return age > 60000 ? nowSeconds : nowSeconds - age / 1000.0;
  }

  // Drawable pixels per window unit: a 1280-wide window with a 2560-wide drawable gives 2, so a
  // mouse x of 100 becomes 200. A window without width gives 1, avoiding a division by zero.
  float scaleX() const {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    return w > 0 ? float(dw) / float(w) : 1.0f;
  }
  float scaleY() const {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    return h > 0 ? float(dh) / float(h) : 1.0f;
  }

  // Turns a level into press and release events by remembering the last state per pad. A stick
  // going from 0.6 to 0.8 sends one press, at 0.6, and nothing more until it is back at the
  // threshold or below.
  void digitalButton(int pad, Pad& state, GamepadButton button, bool down, double time, std::vector<Event>& out) {
    bool& held = state.digital[static_cast<int>(button) - static_cast<int>(GamepadButton::LEFT_STICK_DIGITAL_UP)];
    if (held == down) return;
    held = down;
    Event ev;
    ev.type = down ? EventType::GamepadButtonDown : EventType::GamepadButtonUp;
    ev.timestamp = time;
    ev.gamepad = pad;
    ev.control = static_cast<int>(button);
    out.push_back(ev);
  }

  void axis(const SDL_ControllerAxisEvent& a, double time, std::vector<Event>& out) {
    // Movements of a controller that is not open here are dropped.
    auto it = pads_.find(a.which);
    if (it == pads_.end()) return;
    // SDL's range is -32768 to 32767, so the lowest value would come out slightly under -1 without
    // the limit.
    const float value = std::fmax(-1.0f, a.value / 32767.0f);
    Event ev;
    ev.type = EventType::GamepadAxis;
    ev.timestamp = time;
    ev.gamepad = a.which;
    ev.control = a.axis;
    ev.value = value;
    // The analogue event goes out before any button events derived from it.
    out.push_back(ev);
    using B = GamepadButton;
    Pad& pad = it->second;
    switch (a.axis) {
      case SDL_CONTROLLER_AXIS_LEFTX:
        // Both directions are checked on each movement. A swing from full left to full right in
        // one event thus releases left before it presses right.
        digitalButton(a.which, pad, B::LEFT_STICK_DIGITAL_LEFT, value < -STICK_THRESHOLD, time, out);
        digitalButton(a.which, pad, B::LEFT_STICK_DIGITAL_RIGHT, value > STICK_THRESHOLD, time, out);
        break;
      case SDL_CONTROLLER_AXIS_LEFTY:  // SDL's y grows downwards
        digitalButton(a.which, pad, B::LEFT_STICK_DIGITAL_UP, value < -STICK_THRESHOLD, time, out);
        digitalButton(a.which, pad, B::LEFT_STICK_DIGITAL_DOWN, value > STICK_THRESHOLD, time, out);
        break;
      case SDL_CONTROLLER_AXIS_RIGHTX:
        digitalButton(a.which, pad, B::RIGHT_STICK_DIGITAL_LEFT, value < -STICK_THRESHOLD, time, out);
        digitalButton(a.which, pad, B::RIGHT_STICK_DIGITAL_RIGHT, value > STICK_THRESHOLD, time, out);
        break;
      case SDL_CONTROLLER_AXIS_RIGHTY:
        digitalButton(a.which, pad, B::RIGHT_STICK_DIGITAL_UP, value < -STICK_THRESHOLD, time, out);
        digitalButton(a.which, pad, B::RIGHT_STICK_DIGITAL_DOWN, value > STICK_THRESHOLD, time, out);
        break;
      // Triggers run from 0 upwards, so one comparison is enough.
      case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        digitalButton(a.which, pad, B::LEFT_TRIGGER, value > STICK_THRESHOLD, time, out);
        break;
      case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        digitalButton(a.which, pad, B::RIGHT_TRIGGER, value > STICK_THRESHOLD, time, out);
        break;
      default:
        break;
    }
  }

  // A case that breaks sends the one event prepared in ev; a case that returns sends nothing from
  // here. Axis motion returns because axis appends its own events.
  void translate(const SDL_Event& e, double nowSeconds, Uint32 nowTicks, std::vector<Event>& out) {
    Event ev;
    ev.timestamp = stamp(e.common.timestamp, nowSeconds, nowTicks);
    switch (e.type) {
      case SDL_QUIT:
        ev.type = EventType::Quit;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        ev.type = e.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
        // A key without a code is still sent, with Key::NONE.
        ev.key = sdl::keyFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
        ev.repeat = e.key.repeat != 0;
        break;
      case SDL_TEXTINPUT:
        ev.type = EventType::TextInput;
        ev.text = e.text.text;
        break;
      case SDL_MOUSEMOTION:
        ev.type = EventType::MouseMove;
        ev.x = float(e.motion.x) * scaleX();
        ev.y = float(e.motion.y) * scaleY();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Only three buttons have a counterpart; others, such as the side buttons, are dropped.
        if (e.button.button == SDL_BUTTON_LEFT)
          ev.button = MouseButton::Left;
        else if (e.button.button == SDL_BUTTON_MIDDLE)
          ev.button = MouseButton::Middle;
        else if (e.button.button == SDL_BUTTON_RIGHT)
          ev.button = MouseButton::Right;
        else
          return;
        ev.type = e.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp;
        ev.x = float(e.button.x) * scaleX();
        ev.y = float(e.button.y) * scaleY();
        break;
      case SDL_MOUSEWHEEL:
        ev.type = EventType::MouseWheel;
        // SDL negates the wheel values when the system's scrolling is flipped; negating again
        // restores the physical direction, so a flipped -1 becomes 1.
        ev.y = float(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        break;
      case SDL_CONTROLLERDEVICEADDED: {
        // For this event, which is a device index; in the other controller events it is the
        // instance id. That id is what keys pads_, so it has to be asked for after opening.
        SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
        if (!controller) {
          FW_TRACE("Cannot open gamepad ", e.cdevice.which, ": ", SDL_GetError());
          return;
        }
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (pads_.count(id)) {  // reported twice (at start and by the add event)
          // SDL counts opens of the same controller, so this undoes only the second one and the
          // pad already stored stays open.
          SDL_GameControllerClose(controller);
          return;
        }
        pads_[id].controller = controller;
        ev.type = EventType::GamepadAdded;
        ev.gamepad = id;
        break;
      }
      case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = pads_.find(e.cdevice.which);
        if (it == pads_.end()) return;
        SDL_GameControllerClose(it->second.controller);
        pads_.erase(it);
        ev.type = EventType::GamepadRemoved;
        // Taken from the SDL event, because the iterator is no longer valid after erase.
        ev.gamepad = e.cdevice.which;
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        const int button = sdl::gamepadButtonFromSdl(e.cbutton.button);
        // Drops buttons the game has no id for, and input from pads that are not in pads_.
        if (button < 0 || !pads_.count(e.cbutton.which)) return;
        ev.type = e.type == SDL_CONTROLLERBUTTONDOWN ? EventType::GamepadButtonDown : EventType::GamepadButtonUp;
        ev.gamepad = e.cbutton.which;
        ev.control = button;
        break;
      }
      case SDL_CONTROLLERAXISMOTION:
        axis(e.caxis, ev.timestamp, out);
        return;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          // Sent for size changes made by the program as well as by the user. The size passed on
          // is in drawable pixels, not the window units the SDL event carries.
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            ev.type = EventType::WindowResized;
            SDL_GL_GetDrawableSize(window_, &ev.width, &ev.height);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            ev.type = EventType::WindowFocusLost;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            ev.type = EventType::WindowFocusGained;
            break;
          default:
            return;
        }
        break;
      default:
        return;
    }
    out.push_back(ev);
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  // The SDL_INIT flags that did start, and so the ones the destructor has to quit.
  Uint32 subsystems_ = 0;
  std::string title_;
  std::vector<Event> scripted_;
  // Keyed by joystick instance id, the same number events carry in gamepad.
  std::map<int, Pad> pads_;
};

}  // namespace

std::unique_ptr<Window> createSdlWindow(const WindowAttributes& attrs, std::string& error) {
  auto window = std::make_unique<SdlWindow>();
  // On failure error holds the reason, and destroying the half-opened object releases whatever
  // open had acquired.
  if (!window->open(attrs, error)) return nullptr;
  return window;
}

}  // namespace platform
