/*
 * Checks how Ogg data becomes a clip and how the null audio device plays it without sound. Clips
 * are made by encoding a tone in memory and decoding it again, so their length, rate and channels
 * are known beforehand. Null voices move only when device->update() is given elapsed seconds,
 * which makes positions in milliseconds exact without waiting. The last tests cover voices that
 * outlive their device and the variable that forces the null device.
 */
#include "platform/Audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/OggClip.h"
#include "support/OggFixture.h"

namespace platform {
namespace {

// A failed decode is recorded but still returns the null clip, so tests that read the clip's data
// assert it first. The stream flag is a request that short clips do not follow.
std::shared_ptr<OggClip> tone(double seconds, bool stream = false, int rate = 44100, int channels = 1) {
  std::string error;
  auto clip = OggClip::fromMemory(testing_support::encodeOggTone(seconds, rate, channels), stream, error);
  EXPECT_TRUE(clip) << error;
  return clip;
}

TEST(OggClip, LengthComesFromTheFile) {
  const struct {
    double seconds;
    int rate;
    int channels;
  } cases[] = {{0.25, 44100, 1}, {1.5, 48000, 2}, {3.0, 22050, 1}};
  for (const auto& c : cases) {
    auto clip = tone(c.seconds, false, c.rate, c.channels);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->lengthMs(), c.seconds * 1000, 0.1) << c.seconds;
    EXPECT_EQ(clip->sampleRate(), c.rate);
    EXPECT_EQ(clip->channels(), c.channels);
    // Samples of all channels share one buffer, so 1.5 s of stereo at 48000 Hz is about 72000
    // frames but 144000 samples.
    EXPECT_EQ(clip->pcm().size(), std::size_t(clip->frames()) * c.channels);
  }
}

TEST(OggClip, DecodesTheToneItWasMadeFrom) {
  auto clip = tone(0.5);
  ASSERT_TRUE(clip);
  const std::vector<std::int16_t>& pcm = clip->pcm();
  int peak = 0;
  for (std::int16_t s : pcm) peak = std::max(peak, std::abs(int(s)));
  // Half of the 16-bit full scale of 32768 is 16384; the wide margin allows for lossy coding.
  EXPECT_NEAR(peak, 16384, 2500);  // amplitude 0.5
}

TEST(OggClip, OnlyLongClipsStream) {
  // Streaming takes both the request and enough length. The threshold is in milliseconds and
  // tone() takes seconds, hence the division.
  EXPECT_FALSE(tone(1, true)->streaming());
  EXPECT_TRUE(tone(OggClip::STREAM_THRESHOLD_MS / 1000 + 1, true)->streaming());
  EXPECT_FALSE(tone(OggClip::STREAM_THRESHOLD_MS / 1000 + 1, false)->streaming());
}

TEST(OggClip, BadFilesGiveAReason) {
  const std::string good = testing_support::encodeOggTone(0.3);
  const std::string cases[] = {"", "OggS", "not an ogg file at all", good.substr(0, 60), std::string(4096, '\0')};
  for (const std::string& bytes : cases) {
    std::string error;
    EXPECT_FALSE(OggClip::fromMemory(bytes, false, error)) << bytes.size();
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  EXPECT_FALSE(loadAudioClip("/nonexistent/brev/sound.ogg", false, error));
  EXPECT_FALSE(error.empty());
}

TEST(OggClip, TruncatedDataStillDecodesToTheHeaderLength) {
  std::string bytes = testing_support::encodeOggTone(2.0);
  std::string error;
  // Keep the headers and damage the middle: the clip loads and the damaged part is silent, not a crash.
  for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 200; ++i) bytes[i] = char(bytes[i] ^ 0x33);
  auto clip = OggClip::fromMemory(bytes, false, error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->pcm().size(), std::size_t(clip->frames()));
}

TEST(NullAudio, VirtualClockAdvancesWithElapsedTimeAndFinishesAtTheRealLength) {
  std::unique_ptr<AudioDevice> device = createNullAudioDevice();
  EXPECT_TRUE(device->isNull());
  auto voice = device->createVoice(tone(1.0));
  EXPECT_NEAR(voice->lengthMs(), 1000, 0.1);
  device->update(0.5);
  EXPECT_EQ(voice->positionMs(), 0);  // not playing yet
  voice->play();
  device->update(0.25);
  EXPECT_NEAR(voice->positionMs(), 250, 1e-6);
  voice->pause();
  device->update(1.0);
  EXPECT_NEAR(voice->positionMs(), 250, 1e-6);
  voice->setPitch(2);
  voice->play();
  device->update(0.25);
  // At pitch 2, a quarter second covers 500 ms: 250 + 500 = 750.
  EXPECT_NEAR(voice->positionMs(), 750, 1e-6);
  EXPECT_FALSE(voice->finished());
  // 0.2 s at pitch 2 would reach 1150 ms, so the voice stops at its length of 1000.
  device->update(0.2);
  EXPECT_TRUE(voice->finished());
  EXPECT_FALSE(voice->playing());
  EXPECT_NEAR(voice->positionMs(), 1000, 0.1);
  // Seeking back clears the finished state without starting playback.
  voice->setPositionMs(100);
  EXPECT_FALSE(voice->finished());
  voice->stop();
  EXPECT_EQ(voice->positionMs(), 0);
}

TEST(NullAudio, LoopingWrapsAndSeeksClamp) {
  auto device = createNullAudioDevice();
  auto voice = device->createVoice(tone(0.5));
  voice->setLooping(true);
  voice->play();
  device->update(1.2);
  // 1200 ms over a 500 ms clip passes the end twice and leaves 200.
  EXPECT_NEAR(voice->positionMs(), 200, 0.5);
  EXPECT_TRUE(voice->playing());
  EXPECT_FALSE(voice->finished());
  EXPECT_EQ(voice->takeLoopEnds(), 2);  // each end passed, once
  EXPECT_EQ(voice->takeLoopEnds(), 0);
  voice->setPositionMs(-5);
  EXPECT_EQ(voice->positionMs(), 0);
  voice->setPositionMs(1e9);
  EXPECT_NEAR(voice->positionMs(), 500, 0.1);
}

TEST(NullAudio, VoicesOutliveTheDeviceAndSilentClipsFinish) {
  auto device = createNullAudioDevice();
  // A voice without a clip has nothing to play, yet must still finish so that code waiting for its
  // end can go on.
  auto silent = device->createVoice(nullptr);
  auto voice = device->createVoice(tone(0.2));
  silent->play();
  device->update(0.01);
  EXPECT_TRUE(silent->finished());
  device.reset();
  voice->play();  // harmless once the device is gone
  voice.reset();
}

TEST(CreateAudioDevice, ForcedNull) {
  setenv("BREV_NULL_AUDIO", "1", 1);
  auto device = createAudioDevice();
  // Cleared straight after the device is made, so later tests in this process do not inherit it.
  unsetenv("BREV_NULL_AUDIO");
  EXPECT_TRUE(device->isNull());
}

}  // namespace
}  // namespace platform
