#pragma once
// Headless journeys through the menus on the content pack: a game on the null backends, a fresh save
// slot, a temporary working folder (the replay folder lives there) and the menus' statics reset.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "core/BrevEngineData.h"
#include "core/Conductor.h"
#include "core/Highscore.h"
#include "core/Main.h"
#include "core/Paths.h"
#include "core/Version.h"
#include "framework/G.h"
#include "framework/Notice.h"
#include "gameplay/PlayState.h"
#include "menus/MainMenuState.h"
#include "menus/OutdatedSubState.h"
#include "menus/StoryMenuState.h"
#include "menus/TitleState.h"
#include "menus/VersionCheck.h"
#include "support/ContentPack.h"
#include "support/HeadlessGame.h"
#include "support/TempDir.h"

namespace testsupport {

inline void resetMenuStatics() {
  TitleState::initialized = false;
  MainMenuState::reset();
  MainMenuState::donateUrl = "";  // whatever the build sets, no page opens in a test
  Version::nightly = "";
  StoryMenuState::weekUnlocked = {true, true, true};
  OutdatedSubState::reset();
  VersionCheck::host = "";
  VersionCheck::options = platform::https::Options{};
  PlayStateShared::reset();
  Main::watermarks = true;
  Highscore::songScores = fw::Value::object();
  Paths::currentLevel.reset();
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!loadContentPack()) GTEST_SKIP() << "no content pack in BREV_GAME_DIR";
    previousCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(cwd.path());
    previousBase_ = fw::Assets::basePath();
    fw::Assets::setBasePath(gameDir());
    resetMenuStatics();
  }
  void TearDown() override {
    game.reset();
    resetMenuStatics();
    if (!previousCwd_.empty()) std::filesystem::current_path(previousCwd_);
    if (!previousBase_.empty()) fw::Assets::setBasePath(previousBase_);
  }

  // A game whose first screen is a T; for screens other than the title, the slot is bound first.
  template <typename T>
  std::shared_ptr<T> start() {
    game.reset();  // one game at a time: they share the framework's globals
    game = std::make_unique<HeadlessGame>([] {
      if (!std::is_same_v<T, TitleState>) {
        fw::G::save.bind("bopple", "gorblefinch42");
        BrevEngineData::initSave();
      }
      return std::make_shared<T>();
    });
    return current<T>();
  }
  template <typename T>
  std::shared_ptr<T> current() const {
    return std::dynamic_pointer_cast<T>(fw::G::state);
  }
  void steps(int n) { game->steps(n); }
  void seconds(float s) { game->steps(static_cast<int>(s * 120 + 0.5f)); }
  void press(fw::Key key) {
    game->key(platform::EventType::KeyDown, key);
    game->steps(1);
    game->key(platform::EventType::KeyUp, key);
    game->steps(1);
  }
  // Steps until the current screen is a T, up to the given time.
  template <typename T>
  std::shared_ptr<T> waitFor(float maxSeconds = 5) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 120) && !current<T>(); ++i) game->steps(1);
    return current<T>();
  }

  TempDir cwd{"brev-menus"};
  std::unique_ptr<HeadlessGame> game;

 private:
  std::filesystem::path previousCwd_, previousBase_;
};

}  // namespace testsupport
