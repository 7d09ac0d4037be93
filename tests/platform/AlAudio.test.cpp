// OpenAL Soft on its real-time "No Output" device (ctest sets ALSOFT_DRIVERS=null); skipped without a device.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/Clock.h"
#include "platform/OggClip.h"
#include "platform/al/AlAudio.h"
#include "support/OggFixture.h"

namespace platform {
namespace {

class AlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    device_ = createOpenAlDevice(error);
    if (!device_) GTEST_SKIP() << error;
  }
  static std::shared_ptr<OggClip> tone(double seconds, bool stream) {
    std::string error;
    auto clip = OggClip::fromMemory(testing_support::encodeOggTone(seconds), stream, error);
    EXPECT_TRUE(clip) << error;
    return clip;
  }
  // Runs the game's side for a while: device updates every ~4 ms, as a frame loop would.
  void run(double seconds, const std::function<void()>& each = {}) {
    const double end = now() + seconds;
    while (now() < end) {
      device_->update(0.004);
      if (each) each();
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
  }
  std::unique_ptr<AudioDevice> device_;
};

// Without interpolation the position would jump in mixer steps of about 23 ms.
void expectSmoothAndInStep(const std::vector<double>& lag, bool stream) {
  ASSERT_GT(lag.size(), 50u);
  std::vector<double> sorted = lag;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  std::size_t close = 0;
  // The mixer runs on its own thread, which a busy machine (parallel tests, sanitizers) can starve for a few
  // steps; the interpolation still has to keep most samples in step.
  for (double d : lag) close += std::abs(d - median) <= 12.0 ? 1 : 0;
  EXPECT_GE(double(close), 0.7 * double(lag.size())) << "median lag " << median;
  // Never ahead of the time since the play call. A stream starts ahead by the device latency (about 47 ms
  // here), so it is heard at its position from the start; a short sound is heard a latency late.
  EXPECT_LE(median, 3.0);
  EXPECT_GE(median, stream ? -10.0 : -120.0);
}

TEST_F(AlAudioTest, PositionTracksTheHeardClockBetweenMixerSteps) {
  for (bool stream : {false, true}) {
    auto clip = tone(stream ? 10.0 : 3.0, stream);
    ASSERT_EQ(clip->streaming(), stream);
    auto voice = device_->createVoice(clip);
    const double start = now();
    voice->play();
    std::vector<double> lag;
    double last = -1;
    bool monotonic = true;
    run(1.2, [&] {
      const double pos = voice->positionMs();
      const double elapsed = (now() - start) * 1000;
      if (pos < last) monotonic = false;
      last = pos;
      if (elapsed > 150) lag.push_back(pos - elapsed);
    });
    SCOPED_TRACE(stream ? "streaming" : "static");
    EXPECT_TRUE(monotonic);
    EXPECT_TRUE(voice->playing());
    expectSmoothAndInStep(lag, stream);
  }
}

// The voices of a song are restarted at the instrumental's heard position (a resync): both must then be
// heard in step, though the second starts while the first's last mixed samples are still on their way.
TEST_F(AlAudioTest, AStreamStartedAtAnothersHeardPositionIsHeardInStepWithIt) {
  auto first = device_->createVoice(tone(10.0, true));
  auto second = device_->createVoice(tone(10.0, true));
  first->play();
  run(0.3);
  second->setPositionMs(first->positionMs());
  second->play();
  run(0.1);
  AudioVoice::DeviceReport a, b;
  if (!first->deviceReport(a) || !second->deviceReport(b)) GTEST_SKIP() << "no device clock";
  // On one device clock, the source positions of the samples heard together differ by this much.
  EXPECT_NEAR(b.positionMs - b.clockSeconds * 1000, a.positionMs - a.clockSeconds * 1000, 1.5);
  // Read the first on both sides of the second, so a preemption between the reads on a loaded machine
  // widens the bracket instead of failing the check.
  const double before = first->positionMs();
  const double heard = second->positionMs();
  const double after = first->positionMs();
  EXPECT_GE(heard, before - 3);
  EXPECT_LE(heard, after + 3);
}

TEST_F(AlAudioTest, ShortClipFinishesAtItsLength) {
  auto voice = device_->createVoice(tone(0.2, false));
  voice->play();
  run(0.45);
  EXPECT_TRUE(voice->finished());
  EXPECT_FALSE(voice->playing());
  EXPECT_NEAR(voice->positionMs(), 200, 0.5);
  voice->setPositionMs(0);
  EXPECT_FALSE(voice->finished());
}

TEST_F(AlAudioTest, StreamingSeekNearTheEndFinishes) {
  auto clip = tone(10.0, true);
  auto voice = device_->createVoice(clip);
  voice->setPositionMs(9700);
  voice->play();
  run(0.15);
  EXPECT_GT(voice->positionMs(), 9700);
  run(0.6);
  EXPECT_TRUE(voice->finished());
  EXPECT_NEAR(voice->positionMs(), 10000, 0.5);
}

TEST_F(AlAudioTest, PauseHoldsThePositionAndPlayResumesFromIt) {
  auto voice = device_->createVoice(tone(3.0, false));
  voice->setPositionMs(1000);
  voice->play();
  run(0.3);
  voice->pause();
  const double paused = voice->positionMs();
  EXPECT_GT(paused, 1150);
  EXPECT_LT(paused, 1350);
  run(0.2);
  EXPECT_EQ(voice->positionMs(), paused);
  voice->play();
  run(0.2);
  EXPECT_GT(voice->positionMs(), paused + 100);
  EXPECT_LT(voice->positionMs(), paused + 260);
  voice->stop();
  EXPECT_EQ(voice->positionMs(), 0);
}

TEST_F(AlAudioTest, LoopingClipsWrapInsteadOfFinishingAndCountEachEndHeard) {
  for (bool stream : {false, true}) {
    SCOPED_TRACE(stream ? "streaming" : "static");
    auto clip = tone(stream ? OggClip::STREAM_THRESHOLD_MS / 1000 + 0.5 : 0.5, stream);
    auto voice = device_->createVoice(clip);
    voice->setLooping(true);
    voice->setPositionMs(clip->lengthMs() - 200);
    voice->play();
    int ends = 0;
    run(0.6, [&] { ends += voice->takeLoopEnds(); });
    EXPECT_TRUE(voice->playing());
    EXPECT_FALSE(voice->finished());
    EXPECT_LT(voice->positionMs(), 600);
    EXPECT_EQ(ends + voice->takeLoopEnds(), 1);
    EXPECT_EQ(voice->takeLoopEnds(), 0);  // taken
  }
}

TEST_F(AlAudioTest, ASecondDeviceLeavesTheFirstOnesVoicesWorking) {
  auto voice = device_->createVoice(tone(0.2, false));
  std::string error;
  {
    auto other = createOpenAlDevice(error);
    ASSERT_TRUE(other) << error;
    auto otherVoice = other->createVoice(tone(0.1, false));
    otherVoice->play();
    voice->play();
  }  // the second device closes while the first plays
  run(0.1);
  EXPECT_TRUE(voice->playing());
  EXPECT_GT(voice->positionMs(), 20);
  run(0.35);
  EXPECT_TRUE(voice->finished());
}

}  // namespace
}  // namespace platform
