#pragma once
// The game under the real SDL window and GL renderer, for window tests (run under xvfb-run): opened the
// way the game opens them, with the generated content pack, a fresh save folder and a scratch working
// folder (replays and offset files land there, never in the game folder). Tests step it frame by frame,
// press keys, and read frames back as shots (support/Shot.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "framework/Game.h"
#include "framework/Keyboard.h"
#include "platform/Renderer.h"
#include "platform/Window.h"
#include "support/Shot.h"
#include "support/TempDir.h"

class PlayState;

namespace testsupport {

// Whether there is an X display to open windows on.
bool hasXDisplay();

// The real window with its GL renderer, from the platform layer's public start path. Without a display
// SDL may still open its offscreen window with a GL context: tests that only draw can run there too.
struct RealWindow {
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<platform::Renderer> renderer;

  static RealWindow open(const platform::WindowAttributes& attrs = {});
  bool ok() const { return window && !window->isNull() && renderer && !renderer->isNull(); }
  // Why ok() is false, for GTEST_SKIP or a failure.
  const char* whyNot() const;
  // The renderer lets go of its GL context before the window goes.
  void close() {
    renderer.reset();
    window.reset();
  }
};

class WindowFixture : public ::testing::Test {
 protected:
  // Skips without an X display or without the content pack. Derived fixtures return at once when it
  // skipped (IsSkipped()).
  void SetUp() override;
  // The game goes first, through an empty screen, so the last one's destroy runs while everything it
  // uses is still there.
  void TearDown() override;

  static constexpr float FRAME = 1.0f / 120;

  enum class Audio {
    Null,  // the virtual device: music keeps game time, as fast as the steps
    Real,  // OpenAL (ctest names its silent real-time backend), or the null one when it does not open
  };
  // Builds the game on a real window and GL renderer with this first screen; throws, failing the test,
  // when no window opens.
  fw::Game& start(fw::StateFactory first, Audio audio = Audio::Null);
  // The play screen on this chart of the pack, entered from an empty first screen as a song switch
  // does, with the save slot bound and the song's offset file in the scratch folder; one frame run.
  std::shared_ptr<PlayState> startSong(const std::string& folder, int week = 0);
  fw::Game& game() { return *game_; }

  // The game's slot, as the title screen binds it, with its defaults and the player's controls.
  static void bindSave();

  // Undrawn frames: the software renderer is slow, and the run-up to a shot needs no pictures.
  void run(double seconds);
  // Undrawn frames until the condition holds; false when it did not within maxSeconds of game time.
  bool runUntil(const std::function<bool()>& done, double maxSeconds);
  // The key down for a frame, then up for a frame.
  void press(fw::Key key);
  // Drawn frames at about the real rate, each taking the window's own events first as the game loop
  // does: for real X input (support/XTestInput.h) and real-time audio.
  void pump(int frames);
  // Draws a frame and reads it back; a named shot is kept in BREV_SHOT_DIR.
  Shot shoot(const std::string& name = "");

  const std::filesystem::path& scratch() const { return scratch_.path(); }

 private:
  TempDir scratch_{"brev-window"};
  std::filesystem::path oldCwd_, oldBase_;
  std::unique_ptr<fw::Game> game_;
};

}  // namespace testsupport
