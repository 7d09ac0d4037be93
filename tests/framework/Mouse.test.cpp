/*
 * Feeds hand-made platform events to fw::Mouse and checks the resulting game coordinates and
 * button states. Events gather within a step and endStep closes it: the "just" states and the
 * wheel are reset, while a held button stays held.
 */
#include "framework/Mouse.h"

#include <gtest/gtest.h>

namespace {

using platform::Event;
using platform::EventType;

Event mouse(EventType type, float x, float y, platform::MouseButton b = platform::MouseButton::Left) {
  Event e;
  e.type = type;
  e.x = x;
  e.y = y;
  e.button = b;
  return e;
}

TEST(Mouse, WindowPixelsMapThroughTheLetterboxedViewport) {
  // A 1280×720 game shown at half size with bars of 40 px above and below.
  const fw::Rect viewport(0, 40, 640, 360);
  // Game position is the window position less the viewport's corner, times 1280 / 640 = 2. The
  // point (10, 0) lies on the upper bar and gives (20, -80): positions outside the game are not
  // clamped.
  struct Case {
    float wx, wy, gx, gy;
  } cases[] = {{0, 40, 0, 0}, {320, 220, 640, 360}, {640, 400, 1280, 720}, {10, 0, 20, -80}};
  fw::Mouse m;
  for (const auto& c : cases) {
    m.handleEvent(mouse(EventType::MouseMove, c.wx, c.wy), viewport, 1280, 720);
    EXPECT_FLOAT_EQ(m.screenX, c.gx);
    EXPECT_FLOAT_EQ(m.screenY, c.gy);
  }
  EXPECT_TRUE(m.justMoved());
  m.endStep();
  EXPECT_FALSE(m.justMoved());
}

TEST(Mouse, ButtonsAndWheelLastOneStep) {
  fw::Mouse m;
  const fw::Rect viewport(0, 0, 1280, 720);
  m.handleEvent(mouse(EventType::MouseDown, 5, 5), viewport, 1280, 720);
  m.handleEvent(mouse(EventType::MouseDown, 5, 5, platform::MouseButton::Right), viewport, 1280, 720);
  Event wheel;
  wheel.type = EventType::MouseWheel;
  wheel.y = 1;
  m.handleEvent(wheel, viewport, 1280, 720);
  // Two wheel events in one step add up to 2; the later one doesn't replace the first.
  m.handleEvent(wheel, viewport, 1280, 720);
  EXPECT_TRUE(m.justPressed());
  EXPECT_TRUE(m.pressed());
  EXPECT_TRUE(m.justPressedRight());
  EXPECT_EQ(m.wheel, 2);
  m.endStep();
  EXPECT_FALSE(m.justPressed());
  EXPECT_TRUE(m.pressed());
  EXPECT_EQ(m.wheel, 0);
  m.handleEvent(mouse(EventType::MouseUp, 5, 5), viewport, 1280, 720);
  EXPECT_TRUE(m.justReleased());
  EXPECT_FALSE(m.pressed());
  // The release still belongs to the current step here, so only the disabled flag can hide it.
  m.enabled = false;
  EXPECT_FALSE(m.justReleased());
}

}  // namespace
