// The real SDL window on an X server (run under xvfb-run): attributes, events and what reaches the screen.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/Clock.h"
#include "platform/Renderer.h"
#include "platform/Window.h"
#include "support/WindowFixture.h"

namespace platform {
namespace {

// Shared by the tests below: open() builds a window from command-line style arguments, and pump()
// waits for the asynchronous X server to act on a request.
class WindowTest : public ::testing::Test {
 protected:
  // A skip raised in SetUp also keeps the test body from running, so a machine without an X
  // display reports skips instead of failures.
  void SetUp() override {
    if (!testsupport::hasXDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run)";
  }
  // Checks with EXPECT, because ASSERT needs a function returning void. A failure therefore
  // doesn't stop the caller, and each test asserts the window again before using it.
  std::unique_ptr<Window> open(const std::vector<std::string>& args = {}) {
    WindowAttributes attrs;
    EXPECT_TRUE(applyWindowArguments(attrs, args).empty());
    std::unique_ptr<Window> window = createWindow(attrs);
    EXPECT_TRUE(window && !window->isNull());
    if (window && !window->isNull()) {
      EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    }
    return window;
  }
  // Lets the X server and SDL catch up, collecting events until the condition holds.
  static bool pump(Window& window, std::vector<Event>& events, const std::function<bool()>& done) {
    // The deadline is two seconds on the now() clock, so a condition that never holds costs a test
    // about that long and no more.
    const double end = now() + 2.0;
    while (now() < end) {
      window.pollEvents(events);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The condition may have come true during the last sleep, so it is tested once more after the
    // deadline.
    return done();
  }
};

TEST_F(WindowTest, OpensTheGameWindowWithItsTitleAndSize) {
  auto window = open();
  ASSERT_TRUE(window && !window->isNull());
  EXPECT_EQ(window->title(), "Bopple: Brev Engine");
  // Asking SDL for the current GL window works only because creating the window leaves its GL
  // context current. The flag checks in these tests rely on the same thing.
  EXPECT_STREQ(SDL_GetWindowTitle(SDL_GL_GetCurrentWindow()), "Bopple: Brev Engine");
  int w = 0, h = 0;
  window->size(w, h);
  // No arguments were passed, so 1280x720 comes from a default WindowAttributes.
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  window->drawableSize(w, h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  EXPECT_TRUE(SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_RESIZABLE);
  EXPECT_FALSE(window->fullscreen());
  EXPECT_GE(window->displayRefreshRate(), 0);  // Xvfb reports none: 0 means unknown
  window->displaySize(w, h);
  // Needs an X screen of exactly 1920x1080; another size fails here and in the fullscreen test.
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);
}

TEST_F(WindowTest, CommandLineArgumentsShapeTheWindow) {
  // Mixes the "--name=value" form with the "--name value" form, so both are parsed.
  auto window = open({"--window-width=800", "--window-height", "600", "--window-x=40", "--window-y=30",
                      "--window-resizable=false", "--window-title=Other"});
  ASSERT_TRUE(window && !window->isNull());
  int w = 0, h = 0, x = 0, y = 0;
  window->size(w, h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  std::vector<Event> events;
  // The result of pump() is ignored on purpose: after a timeout the two checks below print the
  // coordinates that were reached.
  pump(*window, events, [&] {
    window->position(x, y);
    return x == 40 && y == 30;
  });
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 30);
  EXPECT_FALSE(SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_RESIZABLE);
  EXPECT_EQ(window->title(), "Other");
}

TEST_F(WindowTest, FullscreenArgumentCoversTheDisplay) {
  auto window = open({"--window-fullscreen"});
  ASSERT_TRUE(window && !window->isNull());
  EXPECT_TRUE(window->fullscreen());
  std::vector<Event> events;
  int w = 0, h = 0;
  EXPECT_TRUE(pump(*window, events,
                   [&] {
                     window->drawableSize(w, h);
                     return w == 1920 && h == 1080;
                   }))
      << w << "x" << h;
  // Leaving fullscreen is checked through the window's own state at once, without waiting for the
  // server to restore a size.
  window->setFullscreen(false);
  EXPECT_FALSE(window->fullscreen());
}

TEST_F(WindowTest, ResizeArrivesAsAnEventWithTheDrawableSize) {
  auto window = open();
  ASSERT_TRUE(window && !window->isNull());
  window->resize(1000, 500);
  std::vector<Event> events;
  bool resized = false;
  // Other sizes may be reported before the requested one, so the flag is set by an exact match and
  // stays set.
  EXPECT_TRUE(pump(*window, events, [&] {
    for (const Event& e : events) {
      if (e.type == EventType::WindowResized && e.width == 1000 && e.height == 500) resized = true;
    }
    return resized;
  }));
  // Taken after pumping, so no event may carry a later time. The extra millisecond is tolerance; a
  // stamp from a clock running ahead of now() would fail.
  const double stamp = now();
  for (const Event& e : events) EXPECT_LE(e.timestamp, stamp + 0.001);
}

TEST_F(WindowTest, DisplayAreasHoldTheScreenAndAPlacementFarAwayComesBack) {
  auto window = open();
  ASSERT_TRUE(window && !window->isNull());
  const std::vector<DisplayArea> areas = window->displayAreas();
  ASSERT_FALSE(areas.empty());
  int screenWidth = 0, screenHeight = 0;
  window->displaySize(screenWidth, screenHeight);
  EXPECT_EQ(areas[0].width, screenWidth);  // Xvfb's one screen, 1920x1080
  EXPECT_LE(areas[0].height, screenHeight);
  EXPECT_GE(window->titleBarHeight(), 0);
  // A position a billion pixels off in both directions; keepReachable rewrites x and y in place
  // before the move.
  int x = 1000000000, y = -1000000000, width = 0, height = 0;
  window->size(width, height);
  keepReachable(x, y, width, height, window->titleBarHeight(), areas);
  window->move(x, y);
  std::vector<Event> events;
  int placedX = 0, placedY = 0;
  pump(*window, events, [&] {
    window->position(placedX, placedY);
    return placedX == x;
  });
  // At least 100 pixels must stay left of the area's right edge: for an area at x 0 and 1920 wide,
  // placedX may be 1820 at most.
  EXPECT_LE(placedX, areas[0].x + areas[0].width - 100);
  EXPECT_GE(placedY, areas[0].y);
}

TEST_F(WindowTest, TheFrameReachesTheScreenTheRightWayUp) {
  auto window = open();
  ASSERT_TRUE(window && !window->isNull());
  auto renderer = createGLRenderer(*window);
  ASSERT_TRUE(renderer);
  int w = 0, h = 0;
  window->drawableSize(w, h);
  // Each vertex is position, texture coordinate, then colour. The band covers rows 0 to 99, so the
  // blue read further down can only come from the clear colour given to beginTarget.
  Vertex quad[4] = {{0, 0, 0, 0, 1, 0, 0, 1},
                    {float(w), 0, 1, 0, 1, 0, 0, 1},
                    {float(w), 100, 1, 1, 1, 0, 0, 1},
                    {0, 100, 0, 1, 1, 0, 0, 1}};  // red band at the top
  renderer->beginTarget(0, w, h, 0, 0, 1, 1);
  renderer->drawQuads(0, false, 0, BlendMode::Normal, quad, 1);
  renderer->endTarget();
  // What the back buffer holds now is what swapBuffers shows; GL rows run bottom-up.
  std::uint8_t top[4] = {}, bottom[4] = {};
  // Read before swapBuffers, because the back buffer's contents are undefined after a swap.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // With h at 720, GL row 719 is the top screen row and lies in the red band, while GL row 0 is
  // the bottom one.
  glReadPixels(w / 2, h - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, top);
  glReadPixels(w / 2, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bottom);
  EXPECT_EQ(top[0], 255);
  EXPECT_EQ(top[2], 0);
  EXPECT_EQ(bottom[0], 0);
  EXPECT_EQ(bottom[2], 255);
  window->swapBuffers();

  std::vector<std::uint8_t> shot;
  int sw = 0, sh = 0;
  ASSERT_TRUE(renderer->readPixels(0, shot, sw, sh));
  EXPECT_EQ(sw, 1280);
  EXPECT_EQ(sh, 720);
  // Rows run top-down here, unlike glReadPixels: row 50, column 640 starts at byte (50 * 1280 +
  // 640) * 4 = 258560.
  EXPECT_EQ(shot[(50 * std::size_t(sw) + 640) * 4], 255);       // inside the band
  EXPECT_EQ(shot[(700 * std::size_t(sw) + 640) * 4 + 2], 255);  // blue below
}

}  // namespace
}  // namespace platform
