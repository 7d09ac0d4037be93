/*
 * Runs the game inside a test on a real window and GL renderer. SetUp points the asset base at the
 * game folder and the working and save folders at a scratch one, start() or startSong() then
 * builds the game, and the stepping helpers advance it. The helpers use game_ directly, so one of
 * the two must have run first. TearDown unwinds the game before the global state and the folders.
 */
#include "support/WindowFixture.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/BrevEngineData.h"
#include "core/ManifestResources.h"
#include "core/Paths.h"
#include "core/PlayerSettings.h"
#include "core/Song.h"
#include "framework/Assets.h"
#include "framework/G.h"
#include "framework/Save.h"
#include "gameplay/PlayState.h"
#include "platform/Audio.h"
#include "support/ContentPack.h"

namespace testsupport {

namespace stdfs = std::filesystem;

bool hasXDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

RealWindow RealWindow::open(const platform::WindowAttributes& attrs) {
  RealWindow real;
  real.window = platform::createWindow(attrs);
  // A renderer is tried only on a window that really opened; whyNot() tells the two failures apart
  // by the same order.
  if (real.window && !real.window->isNull()) real.renderer = platform::createGLRenderer(*real.window);
  return real;
}

const char* RealWindow::whyNot() const {
  if (!window || window->isNull()) return "no display";
  if (!renderer || renderer->isNull()) return "no OpenGL context";
  return "";
}

void WindowFixture::SetUp() {
  if (!hasXDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run)";
  fw::G::resetForTests();
  if (!loadContentPack()) GTEST_SKIP() << "no content pack in BREV_GAME_DIR";
  // The fonts by name, as the application registers them before the first screen.
  for (const auto& font : ManifestResources::fonts()) fw::Assets::registerFont(font.fontName, font.fileId);
  // Saved only after the skips above. GoogleTest runs TearDown after a skip too, and the paths
  // still being empty tells it there is nothing to restore.
  oldCwd_ = stdfs::current_path();
  oldBase_ = fw::Assets::basePath();
  // The game folder stays the asset base (mods included) while the working folder is the scratch one.
  fw::Assets::setBasePath(gameDir());
  stdfs::create_directories(scratch() / "assets" / "replays");
  stdfs::current_path(scratch());
  fw::Save::setRoot(scratch() / "save");
}

void WindowFixture::TearDown() {
  if (game_) {
    fw::G::switchState(std::make_shared<fw::State>());
    // The zero-length step lets the switch take place without advancing game time, before the game
    // itself is destroyed.
    game_->step(0);
    game_.reset();
  }
  PlayStateShared::reset();
  Paths::currentLevel.reset();
  fw::G::resetForTests();
  if (!oldCwd_.empty()) stdfs::current_path(oldCwd_);
  if (!oldBase_.empty()) fw::Assets::setBasePath(oldBase_);
}

fw::Game& WindowFixture::start(fw::StateFactory first, Audio audio) {
  RealWindow real = RealWindow::open();
  if (!real.ok()) throw std::runtime_error(std::string("the real window did not open: ") + real.whyNot());
  game_ = std::make_unique<fw::Game>(
      fw::GameConfig{}, std::move(first), std::move(real.window), std::move(real.renderer),
      audio == Audio::Real ? platform::createAudioDevice() : platform::createNullAudioDevice());
  return *game_;
}

std::shared_ptr<PlayState> WindowFixture::startSong(const std::string& folder, int week) {
  Paths::setCurrentLevel("week" + std::to_string(week));
  bindSave();
  stdfs::create_directories(scratch() / "assets" / "data" / folder);
  // The unnamed stream creates an empty file and closes it at once.
  std::ofstream(scratch() / "assets" / "data" / folder / "0.offset");
  start([] { return std::make_shared<fw::State>(); });
  game_->step(0);
  PlayState::SONG = Song::loadFromJson(folder, folder);
  auto play = std::make_shared<PlayState>();
  fw::G::switchState(play);
  game_->step(0);
  return play;
}

void WindowFixture::bindSave() {
  fw::G::save.bind("bopple", "gorblefinch42");
  BrevEngineData::initSave();
  PlayerSettings::init();
}

void WindowFixture::run(double seconds) {
  // FRAME as a float is slightly above 1/120, so 0.5 s divides to just under 60; rounding gives 60
  // steps where truncating would give 59.
  const long frames = std::lround(seconds / FRAME);
  for (long i = 0; i < frames; ++i) game_->stepWithoutDraw(FRAME);
}

bool WindowFixture::runUntil(const std::function<bool()>& done, double maxSeconds) {
  for (double t = 0; t < maxSeconds; t += FRAME) {
    // Tested before each step, so a condition that already holds costs no frame. The check after
    // the loop covers the last step, and a maxSeconds of 0.
    if (done()) return true;
    game_->stepWithoutDraw(FRAME);
  }
  return done();
}

void WindowFixture::press(fw::Key key) {
  platform::Event e;
  e.type = platform::EventType::KeyDown;
  e.key = key;
  game_->pushEvent(e);
  // A step between the two events keeps press and release in separate frames.
  game_->stepWithoutDraw(FRAME);
  e.type = platform::EventType::KeyUp;
  game_->pushEvent(e);
  game_->stepWithoutDraw(FRAME);
}

void WindowFixture::pump(int frames) {
  for (int i = 0; i < frames; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
    std::vector<platform::Event> events;
    game_->window().pollEvents(events);
    for (const platform::Event& e : events) game_->pushEvent(e);
    game_->step(FRAME);
  }
}

Shot WindowFixture::shoot(const std::string& name) {
  // Draws without stepping, so the shot shows the state the last step left.
  game_->drawFrame();
  return readShot(game_->renderer(), 0, name);
}

}  // namespace testsupport
