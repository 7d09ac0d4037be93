// Every sound and music track of the pack decodes, at 44.1 kHz stereo, with the length its user expects.
#include "content/PackFiles.h"

namespace {

// Both bounds are inclusive and in seconds.
struct SoundRow {
  const char* id;
  double minSeconds, maxSeconds;
};
// Some minimums are worked out from a tempo: freakyMenu needs 16 beats at 102 per minute, 16 * 60
// / 102 = about 9.41 s, and the gameOver loops need 4 beats of 0.6 s, 2.4 s. A maximum of 600 only
// keeps a track within ten minutes. An id with a library prefix, such as train_passes, has the
// part up to the colon removed by idToFile.
const SoundRow SOUNDS[] = {
    {"assets/sounds/scrollMenu.ogg", 0.01, 0.5},
    {"assets/sounds/confirmMenu.ogg", 0.05, 1.5},
    {"assets/sounds/cancelMenu.ogg", 0.05, 1.0},
    {"assets/sounds/SNAP.ogg", 0.01, 0.5},
    {"assets/sounds/intro3.ogg", 0.05, 0.4},
    {"assets/sounds/intro2.ogg", 0.05, 0.4},
    {"assets/sounds/intro1.ogg", 0.05, 0.4},
    {"assets/sounds/introGo.ogg", 0.05, 0.4},
    {"assets/sounds/intro3-pixel.ogg", 0.05, 0.4},
    {"assets/sounds/intro2-pixel.ogg", 0.05, 0.4},
    {"assets/sounds/intro1-pixel.ogg", 0.05, 0.4},
    {"assets/sounds/introGo-pixel.ogg", 0.05, 0.4},
    {"assets/sounds/missnote1.ogg", 0.05, 1.0},
    {"assets/sounds/missnote2.ogg", 0.05, 1.0},
    {"assets/sounds/missnote3.ogg", 0.05, 1.0},
    {"assets/sounds/GF_1.ogg", 0.02, 0.5},
    {"assets/sounds/GF_2.ogg", 0.02, 0.5},
    {"assets/sounds/GF_3.ogg", 0.02, 0.5},
    {"assets/sounds/GF_4.ogg", 0.02, 0.5},
    {"assets/sounds/pixelText.ogg", 0.01, 0.3},
    {"assets/sounds/clickText.ogg", 0.01, 0.3},
    {"assets/sounds/carPass0.ogg", 1, 2},
    {"assets/sounds/carPass1.ogg", 1, 2},
    {"assets/sounds/thunder_1.ogg", 1, 2},
    {"assets/sounds/thunder_2.ogg", 1, 2},
    {"assets/sounds/ANGRY.ogg", 1, 2},
    {"assets/sounds/ANGRY_TEXT_BOX.ogg", 1, 2},
    {"assets/sounds/Lights_Shut_off.ogg", 1, 2},
    {"assets/sounds/Lights_Turn_On.ogg", 1, 2},
    {"assets/sounds/bpl_loss_sfx.ogg", 1, 2},
    {"assets/sounds/bpl_loss_sfx-pixel.ogg", 1, 2},
    {"assets/sounds/Senpai_Dies.ogg", 4.8, 6},
    {"week3:assets/week3/sounds/train_passes.ogg", 7, 9},
    {"assets/music/freakyMenu.ogg", 16 * 60.0 / 102, 600},
    {"assets/music/gameOver.ogg", 4 * 0.6, 600},
    {"assets/music/gameOver-pixel.ogg", 4 * 0.6, 600},
    {"assets/music/gameOverEnd.ogg", 2, 4},
    {"assets/music/gameOverEnd-pixel.ogg", 2, 4},
    {"assets/music/breakfast.ogg", 8, 600},
    {"assets/music/Lunchbox.ogg", 8, 600},
    {"assets/music/LunchboxScary.ogg", 8, 600},
};

TEST(ContentSounds, EverySoundDecodesWithItsLength) {
  REQUIRE_PACK(game);
  for (const auto& row : SOUNDS) {
    SCOPED_TRACE(row.id);
    auto info = packtest::oggInfo(packtest::idToFile(game, row.id));
    // Fatal, because info is dereferenced below. The first file that is missing or doesn't decode
    // ends the test, so later rows go unchecked in that run.
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->rate, 44100);
    EXPECT_EQ(info->channels, 2);
    EXPECT_GE(info->seconds, row.minSeconds);
    EXPECT_LE(info->seconds, row.maxSeconds);
  }
}

// A loop that ends between beats would make the music jump out of time on each repeat.
TEST(ContentSounds, LoopsLastWholeBeatsAtTheirTempo) {
  REQUIRE_PACK(game);
  struct Loop {
    const char* id;
    double bpm;
  };
  // The tempos are written here and again in the minimum lengths of SOUNDS, so a change of tempo
  // touches both.
  for (const Loop& l : {Loop{"assets/music/freakyMenu.ogg", 102}, Loop{"assets/music/gameOver.ogg", 100},
                        Loop{"assets/music/gameOver-pixel.ogg", 100}}) {
    auto info = packtest::oggInfo(packtest::idToFile(game, l.id));
    ASSERT_TRUE(info.has_value()) << l.id;
    // Seconds times beats per minute over 60: 2.4 s at 100 gives 4 beats.
    const double beats = info->seconds * l.bpm / 60;
    // The tolerance is a hundredth of a beat, which at 100 beats per minute is 6 ms.
    EXPECT_NEAR(beats, std::round(beats), 0.01) << l.id;
  }
  auto menu = packtest::oggInfo(game / "assets" / "music" / "freakyMenu.ogg");
  ASSERT_TRUE(menu.has_value());
  // Rounding keeps a track that is a few samples short of 16 beats from counting as 15.
  EXPECT_GE(std::round(menu->seconds * 102 / 60), 16);
}

}  // namespace
