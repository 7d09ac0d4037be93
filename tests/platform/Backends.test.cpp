// The backend table: which variable forces which device's null backend, what a wanted Null gets, and the one
// line a forced device logs.
#include "platform/Backends.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Renderer.h"
#include "platform/Trace.h"
#include "platform/Window.h"

namespace platform {
namespace {

// Sets the variables the table reads for one test, restores them after, and keeps the trace lines.
class BackendsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"BREV_HEADLESS", "BREV_NULL_AUDIO", "DISPLAY", "WAYLAND_DISPLAY"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    setTraceSink([this](const std::string& line) { lines.push_back(line); });
  }
  void TearDown() override {
    setTraceSink({});
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  std::vector<std::string> lines;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(BackendsTest, EachVariableForcesItsDevicesNullOnlyWithOne) {
  constexpr Backend R = Backend::Real, N = Backend::Null;
  struct Case {
    const char* variable;
    const char* value;
    Backend window, renderer, audio, dialogs;
  };
  const Case cases[] = {
      {nullptr, nullptr, R, R, R, R},       {"BREV_HEADLESS", "1", N, N, R, N},
      {"BREV_HEADLESS", "0", R, R, R, R},   {"BREV_HEADLESS", "yes", R, R, R, R},
      {"BREV_NULL_AUDIO", "1", R, R, N, R}, {"BREV_NULL_AUDIO", "true", R, R, R, R},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable ? c.variable : "nothing") + "=" + (c.value ? c.value : ""));
    unsetenv("BREV_HEADLESS");
    unsetenv("BREV_NULL_AUDIO");
    setenv("DISPLAY", ":99", 1);  // a desktop, so only the variable decides the dialogs
    if (c.variable) setenv(c.variable, c.value, 1);
    EXPECT_EQ(backendFor(Device::Window), c.window);
    EXPECT_EQ(backendFor(Device::Renderer), c.renderer);
    EXPECT_EQ(backendFor(Device::Audio), c.audio);
    EXPECT_EQ(backendFor(Device::Dialogs), c.dialogs);
  }
  EXPECT_TRUE(lines.empty()) << "asking opens nothing and says nothing";
}

TEST_F(BackendsTest, DialogsNeedADesktop) {
  EXPECT_EQ(backendFor(Device::Dialogs), Backend::Null);
  setenv("WAYLAND_DISPLAY", "wayland-0", 1);
  EXPECT_EQ(backendFor(Device::Dialogs), Backend::Real);
  setenv("BREV_HEADLESS", "1", 1);
  EXPECT_EQ(backendFor(Device::Dialogs), Backend::Null);
}

TEST_F(BackendsTest, ForcedDevicesOpenNullWithOneLineEach) {
  setenv("BREV_HEADLESS", "1", 1);
  setenv("BREV_NULL_AUDIO", "1", 1);
  WindowAttributes attrs;
  attrs.width = 640;
  std::unique_ptr<Window> window = createWindow(attrs);
  std::unique_ptr<Renderer> renderer = createRenderer(*window);
  std::unique_ptr<AudioDevice> audio = createAudioDevice();
  EXPECT_TRUE(window->isNull());
  EXPECT_TRUE(renderer->isNull());
  EXPECT_TRUE(audio->isNull());
  int w = 0, h = 0;
  window->size(w, h);
  EXPECT_EQ(w, 640);
  // The renderer of a null window adds no line of its own: the window's line names it.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].ends_with(": BREV_HEADLESS=1: running with the null window and renderer")) << lines[0];
  EXPECT_TRUE(lines[1].ends_with(": BREV_NULL_AUDIO=1: running with the null audio device")) << lines[1];
}

TEST_F(BackendsTest, WantedNullOpensNullWithoutALine) {
  WindowAttributes attrs;
  attrs.title = "stand-in";
  std::unique_ptr<Window> window = createWindow(attrs, Backend::Null);
  EXPECT_TRUE(window->isNull());
  EXPECT_EQ(window->title(), "stand-in");
  EXPECT_TRUE(createRenderer(*window, Backend::Null)->isNull());
  EXPECT_TRUE(createAudioDevice(Backend::Null)->isNull());
  EXPECT_EQ(createGLRenderer(*window), nullptr);  // a null window has no GPU to offer
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace platform
