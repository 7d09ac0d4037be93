// The SDL window's event translation, fed with SDL's own events on the offscreen driver.
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/Clock.h"

namespace platform {
namespace {

// Opens a hidden window on SDL's offscreen driver for each test and puts the driver variable back
// afterwards.
class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // Remembers whether the variable existed at all, since an empty value and a missing one are
    // restored differently. The text is copied because the setenv below may invalidate the pointer
    // from getenv.
    hadDriver_ = driver != nullptr;
    savedDriver_ = driver ? driver : "";
    // Must come before the window is created, as SDL reads the variable when its video part
    // starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowAttributes attrs;
    attrs.hidden = true;
    std::string error;
    window_ = createSdlWindow(attrs, error);
    // GoogleTest still calls TearDown after a skip here, so the variable is restored even without
    // a window.
    if (!window_) GTEST_SKIP() << error;
  }
  void TearDown() override {
    // The window goes first, while the variable still names the driver it was opened with.
    window_.reset();
    if (hadDriver_)
      setenv("SDL_VIDEODRIVER", savedDriver_.c_str(), 1);
    else
      unsetenv("SDL_VIDEODRIVER");
  }
  std::vector<Event> poll() {
    std::vector<Event> events;
    window_->pollEvents(events);
    return events;
  }
  // Keeps the order of the events. SDL may report others of its own in the same poll, so the tests
  // filter by type before they count.
  static std::vector<Event> only(const std::vector<Event>& events, EventType type) {
    std::vector<Event> out;
    std::copy_if(events.begin(), events.end(), std::back_inserter(out), [&](const Event& e) { return e.type == type; });
    return out;
  }
  std::unique_ptr<Window> window_;
  std::string savedDriver_;
  bool hadDriver_ = false;
};

TEST_F(SdlWindowTest, KeyEventsCarryGameCodesAndPlatformClockTimes) {
  // Takes away whatever opening the window has queued, so that only the events pushed below are
  // counted.
  poll();
  const double before = now();
  SDL_Event e{};
  e.type = SDL_KEYDOWN;  // SDL stamps it as it is pushed
  e.key.keysym.sym = SDLK_LEFT;
  e.key.keysym.scancode = SDL_SCANCODE_LEFT;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  // SDL_PushEvent copies the event, so the same struct can be changed and pushed again.
  e.type = SDL_KEYUP;
  e.key.keysym.sym = SDLK_d;
  e.key.keysym.scancode = SDL_SCANCODE_D;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  const double pushed = now();
  // Separates pushing from polling: a time taken at the poll would be about 30 ms late and miss
  // the 2 ms tolerance below.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const std::vector<Event> downs = only(poll(), EventType::KeyDown);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].key, Key::LEFT);
  EXPECT_FALSE(downs[0].repeat);
  // Stamped when pushed, not when polled; SDL counts whole milliseconds.
  EXPECT_GE(downs[0].timestamp, before - 0.002);
  EXPECT_LE(downs[0].timestamp, pushed + 0.002);
}

TEST_F(SdlWindowTest, ScriptedEventsComeFirstAndOnce) {
  Event scripted;
  scripted.type = EventType::KeyDown;
  scripted.key = Key::ENTER;
  scripted.timestamp = 42;
  // The scripted event must come out ahead of SDL's, with its timestamp of 42 untouched.
  window_->pushEvent(scripted);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 10;
  e.button.y = 20;
  SDL_PushEvent(&e);
  const std::vector<Event> events = poll();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0].key, Key::ENTER);
  EXPECT_EQ(events[0].timestamp, 42);
  const std::vector<Event> clicks = only(events, EventType::MouseDown);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].button, MouseButton::Right);
  EXPECT_EQ(clicks[0].x, 10);
  EXPECT_EQ(clicks[0].y, 20);
  // A second poll must not deliver the scripted key again.
  EXPECT_TRUE(only(poll(), EventType::KeyDown).empty());
}

TEST_F(SdlWindowTest, VirtualGamepadSticksActAsButtonsPastHalfway) {
  // The window is hidden and unfocused; SDL would drop pad input otherwise.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // With the full set of axes and buttons, the controller constants can be used directly as
  // joystick indices below.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) GTEST_SKIP() << SDL_GetError();
  std::vector<Event> events;
  // The pad may be announced in a later poll, so this tries up to 50 times with 2 ms between.
  for (int i = 0; i < 50 && only(events, EventType::GamepadAdded).empty(); ++i) {
    window_->pollEvents(events);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const std::vector<Event> added = only(events, EventType::GamepadAdded);
  if (added.empty()) {
    // Detached before skipping, or the pad would remain for later tests.
    SDL_JoystickDetachVirtual(index);
    GTEST_SKIP() << "the virtual joystick is not a game controller here";
  }
  // The event carries SDL's instance id, not the device index from attaching. The lookup finds
  // only opened joysticks, so it also shows that the window opened the pad.
  const int pad = added[0].gamepad;
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(pad);
  ASSERT_TRUE(joystick);

  // A virtual axis keeps its new value pending until SDL updates its joysticks, so the update has
  // to come before the poll.
  auto axisThenPoll = [&](int axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick, axis, value);
    SDL_JoystickUpdate();
    SDL_GameControllerUpdate();
    return poll();
  };
  // -30000 of 32768 is about -0.92: past half, so the stick presses its digital button, and below
  // the -0.9 checked for the axis event.
  std::vector<Event> step = axisThenPoll(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  std::vector<Event> buttons = only(step, EventType::GamepadButtonDown);
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0].control, int(GamepadButton::LEFT_STICK_DIGITAL_LEFT));
  EXPECT_EQ(buttons[0].gamepad, pad);
  ASSERT_FALSE(only(step, EventType::GamepadAxis).empty());
  EXPECT_LT(only(step, EventType::GamepadAxis)[0].value, -0.9f);

  // About -0.61, so the stick still counts as held.
  step = axisThenPoll(SDL_CONTROLLER_AXIS_LEFTX, -20000);  // still past half: no new press
  EXPECT_TRUE(only(step, EventType::GamepadButtonDown).empty());
  // Back at the centre, the release must name the same control as the press.
  step = axisThenPoll(SDL_CONTROLLER_AXIS_LEFTX, 0);
  buttons = only(step, EventType::GamepadButtonUp);
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0].control, int(GamepadButton::LEFT_STICK_DIGITAL_LEFT));

  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickUpdate();
  SDL_GameControllerUpdate();
  buttons = only(poll(), EventType::GamepadButtonDown);
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0].control, int(GamepadButton::A));

  SDL_JoystickDetachVirtual(index);
  bool removed = false;
  // Removal may also take several polls to arrive.
  for (int i = 0; i < 50 && !removed; ++i) {
    removed = !only(poll(), EventType::GamepadRemoved).empty();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(removed);
}

}  // namespace
}  // namespace platform
