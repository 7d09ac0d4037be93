/*
 * Checks what the loading screen waits for and which screen follows it, partly through static
 * helpers and partly in a headless game. Tests of the screen itself register an asset pack, start
 * a LoadingState as the first screen, then step frames of 1/120 s. The pack has to exist before
 * the game starts, because the first frame already looks up the song and the week's library. Song,
 * week, level, fallback and notice are static, so the fixture puts them back around every test.
 */
#include "core/LoadingState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/Paths.h"
#include "gameplay/PlayState.h"
#include "framework/Notice.h"
#include "support/HeadlessGame.h"
#include "support/OggFixture.h"
#include "support/TestAssets.h"

using ::testing::ElementsAre;

namespace {

class LoadingStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With needsVoices false no callback is made for the vocal track; a test that wants both song
    // files awaited turns it on.
    PlayState::SONG = {{"song", "Bopeebo"}, {"bpm", 100}, {"needsVoices", false}};
    PlayState::storyWeek = 0;
    Paths::currentLevel.reset();
    fw::Notice::clear();
  }
  void TearDown() override {
    PlayStateShared::reset();
    Paths::currentLevel.reset();
    // The fallback may hold a screen made by the test, and a static would keep it alive into the
    // next one.
    LoadingState::fallbackState = nullptr;
    fw::Notice::clear();
  }
  // The pack's libraries with the song's audio; those named stay registered but unloaded.
  static void makeAssets(testsupport::TestAssets& assets, const std::set<std::string>& unloaded = {}) {
    const std::string tone = testing_support::encodeOggTone(0.1);
    assets.add("songs", "bopeebo/Inst.ogg", "MUSIC", tone)
        .add("songs", "bopeebo/Voices.ogg", "MUSIC", tone)
        .library("default")
        .library("shared")
        .library("tutorial")
        .library("week3")
        .load(unloaded);
  }
  // A game whose first screen loads into target.
  struct Loading {
    // Declared before headless on purpose: members are built in this order, and the factory given
    // to headless assigns screen. The factory also keeps this, so a Loading must stay where it was
    // built.
    std::shared_ptr<LoadingState> screen;
    testsupport::HeadlessGame headless;
    explicit Loading(fw::Ref<fw::State> target)
        : headless([this, target] { return screen = std::make_shared<LoadingState>(target, false); }) {
      headless.steps(1);
    }
  };
  std::vector<std::string> log;
};

}  // namespace

TEST_F(LoadingStateTest, TheSwitchPointsPathsAtTheWeekAndMayStopTheMusic) {
  auto target = std::make_shared<fw::State>();
  EXPECT_EQ(LoadingState::getNextState(target, true), target);  // no music: nothing to stop
  EXPECT_EQ(Paths::currentLevel, "week0");
  PlayState::storyWeek = 3;
  LoadingState::loadAndSwitchState(target);
  EXPECT_EQ(Paths::currentLevel, "week3");
  EXPECT_EQ(fw::G::requestedState, target);
  fw::G::requestedState = nullptr;

  PlayState::SONG["song"] = "Dad Battle";
  EXPECT_EQ(LoadingState::getSongPath(), "songs:assets/songs/dadbattle/Inst.ogg");
  EXPECT_EQ(LoadingState::getVocalPath(), "songs:assets/songs/dadbattle/Voices.ogg");
}

TEST_F(LoadingStateTest, WithEverythingLoadedOnlyTheIntroIsAwaited) {
  testsupport::TestAssets assets;
  makeAssets(assets);
  // Fetching the song first is what leaves the intro as the sole callback. The next test skips
  // this fetch and sees a callback for the song too.
  ASSERT_TRUE(fw::Assets::getAudio(LoadingState::getSongPath()));
  auto target = std::make_shared<testsupport::RecordingState>("play", log);
  Loading loading(target);
  ASSERT_TRUE(loading.screen->callbacks);
  EXPECT_THAT(loading.screen->callbacks->getUnfired(), ElementsAre("0:introComplete"));
  // The constructor ran one frame, so this makes 169, or 169 / 120 = 1.41 s. The 20 frames after
  // it reach 189, about 1.58 s, so the intro wait must end between the two.
  loading.headless.steps(168);  // 1.41 s in all
  EXPECT_EQ(fw::G::state, loading.screen);
  loading.headless.steps(20);
  EXPECT_EQ(fw::G::state, target);
  EXPECT_FALSE(loading.screen->callbacks) << "destroy drops the callbacks";
}

TEST_F(LoadingStateTest, LoadsTheSongAndTheWeeksLibrary) {
  const struct {
    int week;
    const char* library;
  } cases[] = {{0, "3:library:tutorial"}, {3, "3:library:week3"}};
  for (const auto& c : cases) {
    testsupport::TestAssets assets;
    // Both week libraries stay unloaded so that the one the week needs gets a callback of its own;
    // a library already loaded gets none.
    makeAssets(assets, {"tutorial", "week3"});
    PlayState::storyWeek = c.week;
    PlayState::SONG["needsVoices"] = true;
    auto target = std::make_shared<fw::State>();
    Loading loading(target);
    ASSERT_TRUE(loading.screen->callbacks);
    // Number 0, the intro, is absent because its time has not passed, while the loads have all
    // finished within the first frame. The library is number 3 because the song and the voices
    // took 1 and 2.
    EXPECT_THAT(loading.screen->callbacks->getFired(),
                ElementsAre("1:song:songs:assets/songs/bopeebo/Inst.ogg",
                            "2:song:songs:assets/songs/bopeebo/Voices.ogg", c.library))
        << c.week;
    loading.headless.steps(200);
    EXPECT_EQ(fw::G::state, target) << c.week;
  }
}

TEST_F(LoadingStateTest, AFailedLoadGoesToTheFallbackWithANotice) {
  auto menu = std::make_shared<testsupport::RecordingState>("menu", log);
  // Hands out the same object each time, so the checks below can compare the current screen with
  // menu by pointer.
  LoadingState::fallbackState = [menu] { return menu; };
  {
    // A week whose library nobody registered.
    testsupport::TestAssets assets;
    makeAssets(assets);
    PlayState::storyWeek = 7;
    Loading loading(std::make_shared<fw::State>());
    // A missing library is noticed on the first frame, without waiting for the time limit; the
    // switch to the menu comes one frame later.
    EXPECT_EQ(fw::Notice::current(), "Loading failed: Missing library: week7");
    loading.headless.steps(1);
    EXPECT_EQ(fw::G::state, menu);
  }
  fw::Notice::clear();
  {
    // A song whose audio never loads: given up after ten seconds.
    testsupport::TestAssets assets;
    makeAssets(assets);
    // Week 0 has its library in the pack, so the song's audio is the only thing left that can
    // fail.
    PlayState::storyWeek = 0;
    PlayState::SONG["song"] = "No Such Song";
    Loading loading(std::make_shared<fw::State>());
    // 1 + 1080 frames are just over 9 s, still inside the limit. The 121 below bring the total to
    // 1202, about 10.02 s, just past it.
    loading.headless.steps(120 * 9);
    EXPECT_EQ(fw::G::state, loading.screen);
    loading.headless.steps(121);
    // The notice names the callback still unfired. The intro, number 0, fired long before.
    EXPECT_EQ(fw::Notice::current(), "Loading failed: 1:song:songs:assets/songs/no-such-song/Inst.ogg");
    EXPECT_EQ(fw::G::state, menu);
  }
  fw::Notice::clear();
  {
    // No songs library at all.
    testsupport::TestAssets assets;
    assets.library("default").load();
    Loading loading(std::make_shared<fw::State>());
    EXPECT_EQ(fw::Notice::current(), "Loading failed: songs");
  }
}

TEST_F(LoadingStateTest, BeatsBumpTheLogoAndSwapTheDance) {
  testsupport::TestAssets assets;
  makeAssets(assets);
  Loading loading(std::make_shared<fw::State>());
  EXPECT_FALSE(loading.screen->danceLeft);
  loading.screen->beatHit();
  EXPECT_TRUE(loading.screen->danceLeft);
  loading.screen->beatHit();
  EXPECT_FALSE(loading.screen->danceLeft);
}

TEST_F(LoadingStateTest, StopsTheMenuMusicOnlyWhenAsked) {
  testsupport::TestAssets assets;
  makeAssets(assets);
  testsupport::HeadlessGame headless([] { return std::make_shared<fw::State>(); });
  // One frame gets the game running before its sound is used.
  headless.steps(1);
  fw::G::sound.playMusic("songs:assets/songs/bopeebo/Inst.ogg");
  ASSERT_TRUE(fw::G::sound.music && fw::G::sound.music->playing());
  LoadingState::getNextState(std::make_shared<fw::State>(), false);
  EXPECT_TRUE(fw::G::sound.music->playing());
  LoadingState::getNextState(std::make_shared<fw::State>(), true);
  // The music object is still there after the stop; it has only ceased playing.
  EXPECT_FALSE(fw::G::sound.music->playing());
}
