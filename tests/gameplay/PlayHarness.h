#pragma once
// A headless game for play-screen tests: null window, renderer and audio device, the generated content
// pack, a fresh save slot with the default settings, and a scratch working folder (replays and offset
// files land there, never in the game folder). Songs are driven frame by frame with scripted keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/BrevEngineData.h"
#include "core/Conductor.h"
#include "core/Paths.h"
#include "core/PlayerSettings.h"
#include "core/Song.h"
#include "framework/Assets.h"
#include "framework/G.h"
#include "framework/Game.h"
#include "gameplay/PlayState.h"
#include "platform/Audio.h"
#include "platform/Renderer.h"
#include "platform/Window.h"
#include "support/ContentPack.h"

namespace playtest {

namespace stdfs = std::filesystem;

// A chart section of 16 steps at 100 BPM with these notes ([time, lane, length] each).
inline fw::Value section(bool mustHit, fw::Value notes) {
  return {{"sectionNotes", std::move(notes)},
          {"lengthInSteps", 16},
          {"typeOfSection", 0},
          {"mustHitSection", mustHit},
          {"bpm", 100},
          {"changeBPM", false},
          {"altAnim", false}};
}

class PlayHarness {
 public:
  // Skips the calling test when there is no content pack yet.
  static std::unique_ptr<PlayHarness> make() {
    if (!testsupport::loadContentPack() || !stdfs::exists(testsupport::gameDir() / "assets" / "data" / "tutorial")) {
      return nullptr;
    }
    return std::unique_ptr<PlayHarness>(new PlayHarness());
  }

  ~PlayHarness() {
    fw::G::switchState(std::make_shared<fw::State>());
    if (game) game->step(0);
    game.reset();
    PlayStateShared::reset();
    fw::G::resetForTests();
    stdfs::current_path(oldCwd_);
    std::error_code ec;
    stdfs::remove_all(scratch_, ec);
  }

  // Loads a chart of the content pack by folder and difficulty suffix ("", "-easy", "-hard").
  static SongData chart(const std::string& folder, const std::string& suffix = "") {
    return Song::loadFromJson(folder + suffix, folder);
  }

  fw::Value& save() { return fw::G::save.data; }

  // Enters the play screen with this chart, as the loading switch does, and runs its first frame.
  std::shared_ptr<PlayState> start(SongData song, int week = 0) {
    PlayState::SONG = std::move(song);
    PlayState::storyWeek = week;
    Paths::setCurrentLevel("week" + std::to_string(week));
    // Each song keeps its own offset file in the scratch folder.
    stdfs::path data = scratch_ / "assets" / "data" / PlayState::songFolder();
    stdfs::create_directories(data);
    if (stdfs::is_empty(data)) std::ofstream(data / "0.offset");
    auto play = std::make_shared<PlayState>();
    fw::G::switchState(play);
    game->step(0);
    return play;
  }

  // The next start plays back an empty replay that scrolls this way at this speed, for a player whose
  // own settings scroll the other way at 2.5 without bot play.
  void loadReplay(bool downscroll, double noteSpeed) {
    ownDownscroll_ = !downscroll;
    save()["downscroll"] = ownDownscroll_;
    save()["scrollSpeed"] = 2.5;
    PlayState::rep = std::make_shared<Replay>("test");
    PlayState::rep->replay.noteSpeed = noteSpeed;
    PlayState::rep->replay.isDownscroll = downscroll;
    PlayState::loadRep = true;
  }
  // A playback leaves the player's own settings as loadReplay set them.
  void expectOwnSettingsKept() {
    EXPECT_EQ(save()["downscroll"], ownDownscroll_);
    EXPECT_EQ(save()["scrollSpeed"], 2.5);
    EXPECT_EQ(save()["botplay"], false);
  }

  void step(float elapsed = FRAME) { game->step(elapsed); }

  // Steps whole frames until the condition holds; false when it did not within maxSeconds of song time.
  bool runUntil(const std::function<bool()>& done, double maxSeconds = 600, float elapsed = FRAME) {
    for (double t = 0; t < maxSeconds; t += elapsed) {
      if (done()) return true;
      step(elapsed);
    }
    return done();
  }

  // Steps until the song clock is within one frame of ms, then one exact step lands it on ms.
  void runToSongTime(double ms) {
    while (Conductor::songPosition + FRAME * 1000.0 < ms) step();
    const double rest = ms - Conductor::songPosition;
    if (rest > 0) step(static_cast<float>(rest / 1000.0));
  }

  void keyDown(fw::Key key) { keyEvent(platform::EventType::KeyDown, key); }
  void keyUp(fw::Key key) { keyEvent(platform::EventType::KeyUp, key); }

  static constexpr float FRAME = 1.0f / 120;

  std::unique_ptr<fw::Game> game;
  stdfs::path scratch_;

 private:
  PlayHarness() {
    fw::G::resetForTests();
    oldCwd_ = stdfs::current_path();
    scratch_ = stdfs::temp_directory_path() / ("brev-play-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    stdfs::remove_all(scratch_);
    stdfs::create_directories(scratch_ / "assets" / "replays");
    stdfs::current_path(scratch_);

    fw::Save::setRoot(scratch_ / "save");
    fw::G::save.bind("bopple", "gorblefinch42");
    BrevEngineData::initSave();
    PlayerSettings::init();
    fw::G::random.setSeed(fw::Random::DEFAULT_SEED);

    fw::GameConfig config;
    game = std::make_unique<fw::Game>(
        config, [] { return std::make_shared<fw::State>(); }, platform::createNullWindow({}),
        platform::createNullRenderer(), platform::createNullAudioDevice());
    game->step(0);
  }

  void keyEvent(platform::EventType type, fw::Key key) {
    platform::Event event;
    event.type = type;
    event.key = key;
    game->pushEvent(event);
  }

  stdfs::path oldCwd_;
  bool ownDownscroll_ = false;
};

}  // namespace playtest

// Declares the harness `h` or skips the test when the content pack is missing.
#define PLAY_HARNESS_OR_SKIP(h)             \
  auto h = ::playtest::PlayHarness::make(); \
  if (!h) GTEST_SKIP() << "no content pack in BREV_GAME_DIR yet";
