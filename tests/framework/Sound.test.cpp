/*
 * Drives fw::Sound and the global sound list in a headless game, where time moves only by the
 * steps a test asks for. Most tests use clips that are nothing but a length, so positions and
 * completions can be worked out as steps times 10 ms. The game has to exist before a sound is
 * made, because sounds join the list in fw::G and are advanced by its steps. Completion callbacks
 * run inside those steps, which is why the tests step first and check afterwards.
 */
#include "framework/Sound.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/Assets.h"
#include "support/HeadlessGame.h"
#include "support/OggFixture.h"

namespace {

using testsupport::HeadlessGame;

// A clip of a given length; the null device only needs to know how long it is.
class FakeClip : public platform::AudioClip {
 public:
  explicit FakeClip(double ms) : ms_(ms) {}
  double lengthMs() const override { return ms_; }
  int sampleRate() const override { return 44100; }
  int channels() const override { return 2; }

 private:
  double ms_;
};

struct SoundTest : ::testing::Test {
  std::unique_ptr<HeadlessGame> h;
  void SetUp() override {
    h = std::make_unique<HeadlessGame>([] { return std::make_shared<fw::State>(); });
  }
  void TearDown() override {
    // The game goes first, so none of its sounds is running when the loaded assets are dropped.
    h.reset();
    fw::Assets::unloadAll();
  }
  // Wraps a fake clip in a sound and adds it to the global list, without which the game's steps
  // would not reach it. The sound stays silent until play() is called.
  fw::Ref<fw::Sound> clip(double ms, bool looped = false, bool autoDestroy = false, std::function<void()> done = {}) {
    auto s = std::make_shared<fw::Sound>();
    s->loadClip(std::make_shared<FakeClip>(ms), looped, autoDestroy, std::move(done));
    fw::G::sound.list.add(s);
    return s;
  }
};

TEST_F(SoundTest, TimeFollowsTheStepsAndCompletionComesOnceAtTheLength) {
  int completions = 0;
  auto s = clip(1000, false, false, [&] { ++completions; });
  EXPECT_EQ(s->length(), 1000);
  s->play();
  h->steps(50, 0.01f);
  EXPECT_NEAR(s->time(), 500, 1e-3);
  EXPECT_TRUE(s->playing());
  // 99 steps make 990 ms, one step short of the end. The two steps after that reach 1010 ms, which
  // leaves room for rounding in the summed step times.
  h->steps(49, 0.01f);
  EXPECT_EQ(completions, 0);
  h->steps(2, 0.01f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(s->playing());
  // Stepping on past the end shows that completion is reported once, not in each step after it.
  h->steps(20, 0.01f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(s->destroyed());
  // Played again: it runs again and completes again.
  s->play();
  h->steps(101, 0.01f);
  EXPECT_EQ(completions, 2);
}

TEST_F(SoundTest, AutoDestroyedSoundsLeaveTheListWhenTheyCompleteOrStop) {
  auto a = clip(100, false, true);
  // 100 seconds outlast the test, so only stop() can end this sound.
  auto b = clip(100000, false, true);
  a->play();
  b->play();
  EXPECT_EQ(fw::G::sound.list.length(), 2);
  h->steps(12, 0.01f);
  EXPECT_TRUE(a->destroyed());
  EXPECT_EQ(fw::G::sound.list.length(), 1);
  b->stop();
  EXPECT_TRUE(b->destroyed());
  // stop() destroys the sound at once, but it leaves the list only with the next step.
  h->steps(1);
  EXPECT_EQ(fw::G::sound.list.length(), 0);
}

TEST_F(SoundTest, LoopedSoundCompletesAtEachEndAndPlaysOnFromItsStart) {
  std::vector<float> heardAt;
  // Declared before it is assigned because the callback reads it by reference; the callback first
  // runs in a later step, when the sound is set.
  fw::Ref<fw::Sound> s;
  s = clip(100, true, true, [&] { heardAt.push_back(s->time()); });
  s->play();
  // 90 ms: the first end, at 100 ms, has not been reached.
  h->steps(9, 0.01f);
  EXPECT_TRUE(heardAt.empty());
  h->steps(16, 0.01f);  // 250 ms: two ends passed
  ASSERT_EQ(heardAt.size(), 2u);
  for (float t : heardAt) EXPECT_LE(t, 10.01f);  // reported in the step that passed its end: back at its start
  EXPECT_TRUE(s->playing());
  EXPECT_NEAR(s->time(), 50, 1e-3);
  EXPECT_FALSE(s->destroyed());  // autoDestroy waits for a stop: a looped sound never ends by itself
  s->pause();
  // A whole second passes while paused, ten times the clip's length, and no end is reported.
  h->steps(100, 0.01f);
  EXPECT_EQ(heardAt.size(), 2u);
  s->play();
  // On from 50 ms, 60 ms more pass the third end.
  h->steps(6, 0.01f);
  EXPECT_EQ(heardAt.size(), 3u);
}

// What a completion callback does to a looped sound decides what comes next.
TEST_F(SoundTest, LoopedSoundsCompletionCallbackDecidesWhetherItPlaysOn) {
  struct Case {
    const char* name;
    std::function<void(fw::Sound&)> action;
    bool playingAfter;
    float timeAfter;  // ms, two steps after the end was passed
  };
  const std::vector<Case> cases = {
      {"nothing", [](fw::Sound&) {}, true, 20},
      // The chart editor's end of song: pause at 0; the loop still restarts it from its start.
      {"pause and rewind",
       [](fw::Sound& s) {
         s.pause();
         s.setTime(0);
       },
       true, 10},
      {"pause elsewhere",
       [](fw::Sound& s) {
         s.pause();
         s.setTime(70);
       },
       true, 10},
      {"stop", [](fw::Sound& s) { s.stop(); }, false, 0},
      {"loop off and pause",
       [](fw::Sound& s) {
         s.looped = false;
         s.pause();
       },
       false, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    fw::Ref<fw::Sound> s;
    s = clip(100, true, false, [&] {
      ++calls;
      c.action(*s);
    });
    s->play();
    // Eleven steps and one more make 120 ms on a 100 ms clip, so an undisturbed loop stands at 20.
    // After a pause in the callback the loop starts over from 0 and stands at 10 after the last
    // step, wherever the callback had moved it. With looping switched off the pause holds at the
    // 10 ms already reached.
    h->steps(11, 0.01f);
    EXPECT_EQ(calls, 1);
    h->steps(1, 0.01f);
    EXPECT_EQ(s->playing(), c.playingAfter);
    EXPECT_NEAR(s->time(), c.timeAfter, 1e-3);
    // Otherwise the looping sound of this case would run on through the steps of the next.
    s->destroy();
  }
  // The music slot reloaded from its own callback plays the new track, untouched by the old loop.
  int calls = 0;
  auto music = fw::G::sound.playMusic("", 1);
  music->loadClip(std::make_shared<FakeClip>(100), true, false, [&] {
    ++calls;
    fw::G::sound.music->loadClip(std::make_shared<FakeClip>(1000), false);
    fw::G::sound.music->play(false, 300);
  });
  music->play();
  h->steps(12, 0.01f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(music->playing());
  // The new track starts at 300 ms inside the callback and gets one more step. A loop restart
  // applied after the callback would have thrown it back to 0.
  EXPECT_NEAR(music->time(), 310, 1e-3);
}

TEST_F(SoundTest, PausedSoundResumesWhereItStoppedAndSeeksWhilePaused) {
  auto s = clip(10000);
  // The second argument is the start time: 1000 ms plus ten steps gives the 1100 expected while
  // paused.
  s->play(false, 1000);
  h->steps(10, 0.01f);
  s->pause();
  EXPECT_TRUE(s->paused());
  h->steps(10, 0.01f);
  EXPECT_NEAR(s->time(), 1100, 1e-3);
  s->play(false, 0);  // not forced: resumes, the start time is not used
  h->steps(10, 0.01f);
  EXPECT_NEAR(s->time(), 1200, 1e-3);
  s->pause();
  // A seek while paused is kept for the resume: 4000 ms plus ten steps is 4100.
  s->setTime(4000);
  s->play();
  h->steps(10, 0.01f);
  EXPECT_NEAR(s->time(), 4100, 1e-3);
  s->play(true, 0);  // forced: from the start time
  EXPECT_NEAR(s->time(), 0, 1e-3);
  s->play(false, 500);  // already playing: nothing changes
  EXPECT_NEAR(s->time(), 0, 1e-3);
}

TEST_F(SoundTest, VolumeIsClampedAndFadesEndExactlyOnTheirTarget) {
  auto s = clip(100000, true);
  // NaN compares false with both limits, so an ordinary clamp could let it through; 0 is expected
  // for it.
  for (auto [in, out] : std::vector<std::pair<float, float>>{{2, 1}, {-1, 0}, {0.3f, 0.3f}, {std::nanf(""), 0}}) {
    s->setVolume(in);
    EXPECT_EQ(s->volume(), out) << in;
  }
  // Writing by property name takes the same clamp, and a string is refused without changing the
  // volume.
  EXPECT_TRUE(s->setProperty("volume", 5));
  EXPECT_EQ(s->volume(), 1);
  EXPECT_FALSE(s->setProperty("volume", "loud"));

  int fadeDone = 0;
  // Fades from 0 to 0.7 over 4 seconds, so after 200 steps of 10 ms it is halfway, at 0.35.
  s->fadeIn(4, 0, 0.7f, [&] { ++fadeDone; });
  EXPECT_TRUE(s->playing());
  EXPECT_EQ(s->volume(), 0);
  h->steps(200, 0.01f);
  EXPECT_NEAR(s->volume(), 0.35f, 1e-4);
  h->steps(201, 0.01f);
  // Compared exactly: the last step has to set the target itself, not a sum that comes close to
  // it.
  EXPECT_EQ(s->volume(), 0.7f);
  EXPECT_EQ(fadeDone, 1);
  EXPECT_FALSE(s->fading());
  // A fade of no length reaches its target within one step.
  s->fadeOut(0, 0);
  h->steps(1);
  EXPECT_EQ(s->volume(), 0);
}

TEST_F(SoundTest, MusicSlotIsReusedPersistsAndOtherSoundsGoWithTheScreen) {
  fw::Ref<fw::Sound> first = fw::G::sound.playMusic("", 0.5f);
  first->onComplete = [] {};
  first->fadeIn(4, 0, 0.7f);
  auto local = clip(100000);
  local->play();
  // The switch is followed by a second of steps, by which time the old screen's sounds have to be
  // gone.
  fw::G::switchState(std::make_shared<fw::State>());
  h->steps(100, 0.01f);
  EXPECT_EQ(fw::G::sound.music, first);
  EXPECT_FALSE(first->destroyed());
  EXPECT_TRUE(first->fading());  // its fade is its own, not the old screen's
  EXPECT_TRUE(local->destroyed());
  EXPECT_EQ(fw::G::sound.list.length(), 0);
  // The slot hands back the same object, so whatever the first track left on it has to be reset: a
  // leftover callback or fade would act on the new track.
  auto second = fw::G::sound.playMusic("", 1, false);
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->onComplete, nullptr);
  EXPECT_FALSE(second->fading());
  EXPECT_EQ(second->volume(), 1);
  EXPECT_TRUE(second->persist);
}

TEST_F(SoundTest, MissingAssetGivesASilentSoundThatCompletesAtOnce) {
  int completions = 0;
  // Code that waits for a sound to finish must not hang because its file is missing, so the
  // callback still comes, within the next step.
  auto s = fw::G::sound.play("assets/sounds/nothing.ogg", 1, false, true, [&] { ++completions; });
  EXPECT_FALSE(s->loaded());
  EXPECT_EQ(s->length(), 0);
  EXPECT_EQ(s->time(), 0);
  h->steps(1);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(s->destroyed());
  h->steps(5);
  EXPECT_EQ(completions, 1);
}

TEST_F(SoundTest, AnEmptySoundCompletesOnceHoweverOftenItIsPlayedAgain) {
  int completions = 0;
  auto music = fw::G::sound.playMusic("assets/music/nothing.ogg", 1, false);
  // Set after the music was started and still called, because completion is reported in a step and
  // not inside playMusic.
  music->onComplete = [&] { ++completions; };
  h->steps(1);
  ASSERT_EQ(completions, 1);
  for (int i = 0; i < 5; ++i) {
    music->play();  // as a resync keeps calling it
    h->steps(1);
  }
  // An unforced play() on a sound that has no length and is already finished starts no new run;
  // otherwise each call would end the song again.
  EXPECT_EQ(completions, 1);
  music->play(true);  // a forced restart is a new run
  h->steps(1);
  EXPECT_EQ(completions, 2);
}

TEST_F(SoundTest, ThrowingCompletionIsLoggedAndTheGameRunsOn) {
  // The exception has to be caught inside the step, or it would leave steps() and fail the test.
  // The sound is still destroyed as autoDestroy asks.
  auto s = clip(10, false, true, [] { throw std::runtime_error("song end failed"); });
  s->play();
  h->steps(3, 0.01f);
  EXPECT_TRUE(s->destroyed());
}

TEST_F(SoundTest, FrontEndVolumeAndPauseReachEverySound) {
  auto a = clip(100000, true);
  auto held = clip(100000);  // paused by the game (a pause menu, a paused editor) before the focus went
  auto music = fw::G::sound.playMusic("", 1);
  a->play();
  held->play();
  held->pause();
  // The global pause has to remember which sounds it stopped itself, so that resume() leaves alone
  // those the game had already paused.
  fw::G::sound.pause();
  EXPECT_TRUE(a->paused());
  fw::G::sound.resume();
  EXPECT_TRUE(a->playing());
  EXPECT_TRUE(held->paused());
  EXPECT_FALSE(held->playing());
  fw::G::sound.muted = true;
  // Muting works on the overall volume only, so unmuting needs no record of each sound's own
  // level.
  EXPECT_EQ(fw::G::sound.effectiveVolume(), 0);
  h->steps(1);
  EXPECT_EQ(a->volume(), 1);  // its own volume is kept
  // With true, the music slot is emptied as well, although music otherwise outlives a change of
  // screen.
  fw::G::sound.destroy(true);
  EXPECT_EQ(fw::G::sound.music, nullptr);
  EXPECT_TRUE(a->destroyed());
}

TEST_F(SoundTest, AssetIdsLoadRealFilesMusicStreaming) {
  std::string error;
  h->data.write("assets/music/tone.ogg", testing_support::encodeOggTone(0.5));
  h->data.write("assets/sounds/tick.ogg", testing_support::encodeOggTone(0.1));
  h->data.write("manifest/default.json", R"({"name":"default","root":"assets/","assets":[
      {"path":"music/tone.ogg","type":"MUSIC"},{"path":"sounds/tick.ogg","type":"SOUND"}]})");
  // The manifest path has to be registered before loadLibrary. The manifest's root joined with a
  // path gives the id: assets/ and music/tone.ogg make assets/music/tone.ogg.
  fw::Assets::libraryPaths()["default"] = (h->data / "manifest/default.json").string();
  ASSERT_TRUE(fw::Assets::loadLibrary("default"));
  auto music = fw::G::sound.playMusic("assets/music/tone.ogg", 1, false);
  // Half a second of encoded tone; the tolerance of 1 ms allows for rounding to whole samples.
  EXPECT_NEAR(music->length(), 500, 1);
  EXPECT_EQ(music->name, "assets/music/tone.ogg");
  int done = 0;
  music->onComplete = [&] { ++done; };
  auto tick = fw::G::sound.play("assets/sounds/tick.ogg");
  EXPECT_NEAR(tick->length(), 100, 1);
  EXPECT_TRUE(fw::Assets::audioCached("assets/sounds/tick.ogg"));
  // 600 ms pass the end of both files, 500 and 100 ms; the short one, played without further
  // arguments, destroys itself.
  h->steps(60, 0.01f);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(tick->destroyed());
}

}  // namespace
