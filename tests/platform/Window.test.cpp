/*
 * Checks how command-line arguments change the window attributes, how a window position is pulled
 * back onto a display, and how the null window behaves. The argument and position tests call plain
 * functions on local values. The window tests go through the factory functions, and those for
 * createWindow depend on environment variables.
 */
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform {
namespace {

TEST(WindowArguments, DefaultsMatchTheGameWindow) {
  WindowAttributes attrs;
  // Neither "--verbose" nor a name without the leading dashes counts as a window argument: both
  // are passed over and not reported as refused.
  EXPECT_TRUE(applyWindowArguments(attrs, {"brev", "--verbose", "window-width=3"}).empty());
  EXPECT_EQ(attrs.title, "Bopple: Brev Engine");
  EXPECT_EQ(attrs.width, 1280);
  EXPECT_EQ(attrs.height, 720);
  EXPECT_TRUE(attrs.resizable);
  EXPECT_FALSE(attrs.fullscreen);
  EXPECT_FALSE(attrs.x.has_value());
  EXPECT_FALSE(attrs.context.vsync);
  EXPECT_EQ(attrs.context.antialiasing, 0);
}

// Each row gives the arguments, a check on the resulting attributes and the names expected back as
// refused, in argument order and without the "--window-" prefix.
TEST(WindowArguments, Table) {
  struct Case {
    std::vector<std::string> args;
    std::function<bool(const WindowAttributes&)> check;
    std::vector<std::string> refused;
  };
  // A value may follow "=" or be the next argument, and a flag alone means true. Only the first
  // "=" splits, so a title may contain more of them. An argument that starts a new switch is not
  // taken as a value: in "--window-width --window-fullscreen" the width is refused and fullscreen
  // still applies. The background 0x1000000 is refused because it is one above 0xFFFFFF.
  const Case cases[] = {
      {{"--window-fullscreen"}, [](const auto& a) { return a.fullscreen; }, {}},
      {{"--window-fullscreen=false"}, [](const auto& a) { return !a.fullscreen; }, {}},
      {{"--window-resizable", "false"}, [](const auto& a) { return !a.resizable; }, {}},
      {{"--window-borderless", "--window-hidden"}, [](const auto& a) { return a.borderless && a.hidden; }, {}},
      {{"--window-width=800", "--window-height", "600"},
       [](const auto& a) { return a.width == 800 && a.height == 600; },
       {}},
      {{"--window-x=-20", "--window-y=40"}, [](const auto& a) { return a.x == -20 && a.y == 40; }, {}},
      {{"--window-title=Two Words = Fine"}, [](const auto& a) { return a.title == "Two Words = Fine"; }, {}},
      {{"--window-title", "Plain"}, [](const auto& a) { return a.title == "Plain"; }, {}},
      {{"--window-allow-high-dpi", "--window-alwaysOnTop=1"},
       [](const auto& a) { return a.allowHighDPI && a.alwaysOnTop; },
       {}},
      {{"--window-antialiasing=4", "--window-vsync=true", "--window-stencil=no", "--window-depth=off"},
       [](const auto& a) {
         return a.context.antialiasing == 4 && a.context.vsync && !a.context.stencil && !a.context.depth;
       },
       {}},
      {{"--window-background=0xFF8000"}, [](const auto& a) { return a.context.background == 0xFF8000u; }, {}},
      {{"--window-background=#00ff00"}, [](const auto& a) { return a.context.background == 0x00FF00u; }, {}},
      {{"--window-color-depth=16"}, [](const auto& a) { return a.context.colorDepth == 16; }, {}},
      // Refused values leave the defaults in place.
      {{"--window-width=abc", "--window-height=-5"},
       [](const auto& a) { return a.width == 1280 && a.height == 720; },
       {"width", "height"}},
      {{"--window-width=12px"}, [](const auto& a) { return a.width == 1280; }, {"width"}},
      {{"--window-width"}, [](const auto& a) { return a.width == 1280; }, {"width"}},
      {{"--window-width", "--window-fullscreen"},
       [](const auto& a) { return a.width == 1280 && a.fullscreen; },
       {"width"}},
      {{"--window-fullscreen=maybe"}, [](const auto& a) { return !a.fullscreen; }, {"fullscreen"}},
      {{"--window-frameRate=60", "--window-nope=1"}, [](const auto&) { return true; }, {"frameRate", "nope"}},
      {{"--window-background=0x1000000"}, [](const auto& a) { return a.context.background == 0; }, {"background"}},
  };
  for (const Case& c : cases) {
    // Fresh attributes for each row, so that no row depends on an earlier one and refused values
    // can be compared with the defaults.
    WindowAttributes attrs;
    const std::vector<std::string> refused = applyWindowArguments(attrs, c.args);
    EXPECT_TRUE(c.check(attrs)) << ::testing::PrintToString(c.args);
    EXPECT_EQ(refused, c.refused) << ::testing::PrintToString(c.args);
  }
}

// The limits keep up to 100 pixels of the window on a display in each direction, and the title bar
// below that display's top edge.
TEST(KeepReachable, LeavesTheTitleBarAndAHundredPixelsOnADisplay) {
  // Two displays side by side, the right one lower and smaller.
  const std::vector<DisplayArea> displays = {{0, 0, 1920, 1080}, {1920, 200, 1280, 800}};
  struct Case {
    int x, y, width, height, titleBar;
    int expectedX, expectedY;
  };
  // Far right, the right display ends at 1920 + 1280 = 3200, so x stops at 3200 - 100 = 3100. Far
  // left, x stops at 100 - 1280 = -1180, and at the bottom y stops at 1080 - 100 = 980. With a
  // 30-pixel title bar on the right display, y is at least 200 + 30 = 230. A 50 by 40 window is
  // smaller than the margin, so its own size counts: 1920 - 50 = 1870 and 1080 - 40 = 1040.
  const Case cases[] = {
      {100, 50, 1280, 720, 0, 100, 50},                     // already on a display: unchanged
      {1000000000, -1000000000, 1280, 720, 0, 3100, 200},   // far right and up: the right display's corner
      {-1000000000, 1000000000, 1280, 720, 0, -1180, 980},  // far left and down: 100 px still showing
      {-1180, 980, 1280, 720, 0, -1180, 980},               // exactly the edge
      {-1181, 981, 1280, 720, 0, -1180, 980},
      {500, -10, 1280, 720, 30, 500, 30},    // the title bar comes below the top edge
      {2500, 100, 640, 360, 30, 2500, 230},  // into the right display's top
      {1900, 1050, 50, 40, 0, 1870, 1040},   // a small window stays whole
  };
  for (const Case& c : cases) {
    // keepReachable changes the position in place; working on copies keeps the row's input for the
    // failure message.
    int x = c.x, y = c.y;
    keepReachable(x, y, c.width, c.height, c.titleBar, displays);
    EXPECT_EQ(x, c.expectedX) << c.x << "," << c.y;
    EXPECT_EQ(y, c.expectedY) << c.x << "," << c.y;
  }
  int x = -5, y = -5;
  keepReachable(x, y, 100, 100, 0, {});
  EXPECT_EQ(x, -5);  // no display known: left alone
}

TEST(NullWindow, KeepsAttributesAndReturnsScriptedEvents) {
  WindowAttributes attrs;
  attrs.fullscreen = true;
  std::unique_ptr<Window> window = createNullWindow(attrs);
  EXPECT_TRUE(window->isNull());
  EXPECT_EQ(window->title(), "Bopple: Brev Engine");
  EXPECT_TRUE(window->fullscreen());
  int w = 0, h = 0;
  window->drawableSize(w, h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  EXPECT_EQ(window->displayRefreshRate(), 0);

  Event down;
  down.type = EventType::KeyDown;
  down.key = Key::LEFT;
  down.timestamp = 1.25;
  window->pushEvent(down);
  // The resize queues an event of its own behind the key pushed before it, which fixes the order
  // checked below.
  window->resize(640, 360);
  std::vector<Event> events;
  window->pollEvents(events);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].key, Key::LEFT);
  EXPECT_EQ(events[0].timestamp, 1.25);
  EXPECT_EQ(events[1].type, EventType::WindowResized);
  EXPECT_EQ(events[1].width, 640);
  // Emptied first, so the check sees only what the second poll adds: events are handed out once.
  events.clear();
  window->pollEvents(events);
  EXPECT_TRUE(events.empty());
}

TEST(CreateWindow, HeadlessForcesTheNullWindow) {
  setenv("BREV_HEADLESS", "1", 1);
  std::unique_ptr<Window> window = createWindow(WindowAttributes{});
  // Unset before the first assertion, which could leave the test early and keep later tests
  // headless.
  unsetenv("BREV_HEADLESS");
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isNull());
}

TEST(CreateWindow, WithoutADisplayFallsBackToTheNullWindow) {
  const char* display = std::getenv("DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // With a display configured this would open a real window. A variable that is set but empty
  // counts as not configured.
  if ((display && *display) || (driver && *driver)) GTEST_SKIP() << "a display is configured";
  std::unique_ptr<Window> window = createWindow(WindowAttributes{});
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isNull());
}

}  // namespace
}  // namespace platform
