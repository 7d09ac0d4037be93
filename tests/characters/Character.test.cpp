/*
 * Checks characters against the content pack. A table lists what each id should have, and one
 * parameterised test builds every row for both sides; the tests after it cover frame lists,
 * mirroring, dancing and the hold timer. Playing a pose sets the offset, dancing alternates by the
 * danced flag, and update adds singing time to holdTimer until the opponent goes back to its
 * dance. That limit comes from the static Conductor::stepCrochet, which the timer tests save and
 * restore. Several expectations rest on the constructor having danced once already.
 */
#include "characters/Character.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "support/ContentPack.h"
#include "core/Conductor.h"

namespace {

using Offsets = std::map<std::string, std::array<double, 2>>;

// One row serves both sides: apart from the flip, a character must come out the same as opponent
// and as player.
struct Expected {
  std::string id;
  Offsets offsets;
  std::set<std::string> extraAnims;  // registered poses that have no offset
  // The pose showing right after construction. Two-way dancers start on danceRight because the
  // constructor has danced once.
  std::string first;
  // The flip as the opponent; the player gets the reverse.
  bool flip = false;
  bool smooth = true;
  // Pixel art is drawn at about six times its size.
  bool pixel = false;
};

const Offsets BF_CORE = {
    {"idle", {-5, 0}},           {"singUP", {-29, 27}},     {"singRIGHT", {-38, -7}},     {"singLEFT", {12, -6}},
    {"singDOWN", {-10, -50}},    {"singUPmiss", {-29, 27}}, {"singRIGHTmiss", {-30, 21}}, {"singLEFTmiss", {12, 24}},
    {"singDOWNmiss", {-11, -19}}};

// insert keeps an entry that is already there, so more can add poses but not change one of the
// base.
Offsets with(Offsets base, const Offsets& more) {
  base.insert(more.begin(), more.end());
  return base;
}

// Shared by "gf" and "gf-christmas"; the other two "gf" ids have only the zero offsets of
// TWO_WAY_ZERO.
const Offsets GF = {{"cheer", {0, 0}},      {"sad", {-2, -2}},       {"danceLeft", {0, -9}}, {"danceRight", {0, -9}},
                    {"singUP", {0, 4}},     {"singRIGHT", {0, -20}}, {"singLEFT", {0, -19}}, {"singDOWN", {0, -20}},
                    {"hairBlow", {45, -8}}, {"hairFall", {0, -9}},   {"scared", {-2, -17}}};
const Offsets MOM = {{"idle", {0, 0}},
                     {"singUP", {14, 71}},
                     {"singRIGHT", {10, -60}},
                     {"singLEFT", {250, -23}},
                     {"singDOWN", {20, -160}}};
const Offsets SENPAI = {
    {"idle", {0, 0}}, {"singUP", {5, 37}}, {"singRIGHT", {0, 0}}, {"singLEFT", {40, 0}}, {"singDOWN", {14, 0}}};
const Offsets FIVE_ZERO = {
    {"idle", {0, 0}}, {"singUP", {0, 0}}, {"singDOWN", {0, 0}}, {"singLEFT", {0, 0}}, {"singRIGHT", {0, 0}}};
const Offsets TWO_WAY_ZERO = {{"danceLeft", {0, 0}}, {"danceRight", {0, 0}}};

// Trailing fields left out take the defaults of Expected: the row for "dad" is unflipped, smoothed
// and not pixel art.
std::vector<Expected> characterTable() {
  return {
      {"bf",
       with(BF_CORE, {{"hey", {7, 4}},
                      {"firstDeath", {37, 11}},
                      {"deathLoop", {37, 5}},
                      {"deathConfirm", {37, 69}},
                      {"scared", {-4, 0}}}),
       {},
       "idle",
       true},
      {"bf-car", BF_CORE, {}, "idle", true},
      {"bf-christmas", with(BF_CORE, {{"hey", {7, 4}}}), {}, "idle", true},
      {"bf-pixel-dead",
       {{"firstDeath", {0, 0}}, {"deathLoop", {-37, 0}}, {"deathConfirm", {-37, 0}}},
       {"singUP"},
       "firstDeath",
       true,
       false,
       true},
      {"bf-pixel",
       {{"idle", {0, 0}},
        {"singUP", {0, 0}},
        {"singLEFT", {0, 0}},
        {"singRIGHT", {0, 0}},
        {"singDOWN", {0, 0}},
        {"singUPmiss", {0, 0}},
        {"singLEFTmiss", {0, 0}},
        {"singRIGHTmiss", {0, 0}},
        {"singDOWNmiss", {0, 0}}},
       {},
       "idle",
       true,
       false,
       true},
      {"dad",
       {{"idle", {0, 0}},
        {"singUP", {-6, 50}},
        {"singRIGHT", {0, 27}},
        {"singLEFT", {-10, 10}},
        {"singDOWN", {0, -30}}},
       {},
       "idle"},
      {"gf", GF, {}, "danceRight"},
      {"gf-car", TWO_WAY_ZERO, {"singUP"}, "danceRight"},
      {"gf-christmas", GF, {}, "danceRight"},
      {"gf-pixel", TWO_WAY_ZERO, {"singUP"}, "danceRight", false, false, true},
      {"tovrin", FIVE_ZERO, {}, "idle"},
      {"mom", MOM, {}, "idle"},
      {"mom-car", MOM, {}, "idle"},
      {"monster",
       {{"idle", {0, 0}},
        {"singUP", {-20, 50}},
        {"singRIGHT", {-51, 0}},
        {"singLEFT", {-30, 0}},
        {"singDOWN", {-30, -40}}},
       {},
       "idle"},
      {"monster-christmas",
       {{"idle", {0, 0}},
        {"singUP", {-20, 50}},
        {"singRIGHT", {-51, 0}},
        {"singLEFT", {-30, 0}},
        {"singDOWN", {-40, -94}}},
       {},
       "idle"},
      {"parents-christmas",
       {{"idle", {0, 0}},
        {"singUP", {-47, 24}},
        {"singRIGHT", {-1, -23}},
        {"singLEFT", {-30, 16}},
        {"singDOWN", {-31, -29}},
        {"singUP-alt", {-47, 24}},
        {"singRIGHT-alt", {-1, -24}},
        {"singLEFT-alt", {-30, 15}},
        {"singDOWN-alt", {-30, -27}}},
       {},
       "idle"},
      {"pico",
       {{"idle", {0, 0}},
        {"singUP", {-29, 27}},
        {"singRIGHT", {-68, -7}},
        {"singLEFT", {65, 9}},
        {"singDOWN", {200, -70}},
        {"singUPmiss", {-19, 67}},
        {"singRIGHTmiss", {-60, 41}},
        {"singLEFTmiss", {62, 64}},
        {"singDOWNmiss", {210, -28}}},
       {},
       "idle",
       true},
      {"senpai", SENPAI, {}, "idle", false, false, true},
      {"senpai-angry", SENPAI, {}, "idle", false, false, true},
      {"spirit",
       {{"idle", {-220, -280}},
        {"singUP", {-220, -240}},
        {"singRIGHT", {-220, -280}},
        {"singLEFT", {-200, -280}},
        {"singDOWN", {170, 110}}},
       {},
       "idle",
       false,
       false,
       true},
      {"spooky",
       {{"danceLeft", {0, 0}},
        {"danceRight", {0, 0}},
        {"singUP", {-20, 26}},
        {"singRIGHT", {-130, -14}},
        {"singLEFT", {130, -10}},
        {"singDOWN", {-50, -130}}},
       {},
       "danceRight"},
  };
}

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const Expected& e, std::ostream* os) { *os << e.id; }

std::set<std::string> registered(const Character& c) {
  auto names = c.animation.names();
  return {names.begin(), names.end()};
}

std::vector<std::string> frameNames(const Character& c, const std::string& anim) {
  std::vector<std::string> out;
  const fw::Animation* a = c.animation.getByName(anim);
  // An unknown animation gives an empty list; an index outside the atlas makes at throw, which
  // fails the test.
  if (!a) return out;
  for (int index : a->frames) out.push_back(c.frames()->frames.at(index).name);
  return out;
}

class CharacterTable : public testsupport::CharacterContentTest, public ::testing::WithParamInterface<Expected> {};

TEST_P(CharacterTable, BuildsWithItsAnimationsAndOffsets) {
  const Expected& e = GetParam();
  for (bool player : {false, true}) {
    SCOPED_TRACE(player ? "built for the player" : "built as the opponent");
    Character c(100, 200, e.id, player);
    EXPECT_EQ(c.curCharacter, e.id);
    EXPECT_EQ(c.isPlayer, player);
    EXPECT_FLOAT_EQ(c.x, 100);
    EXPECT_FLOAT_EQ(c.y, 200);
    ASSERT_NE(c.frames(), nullptr);
    ASSERT_GT(c.numFrames(), 0);

    // Every pose with an offset must be registered, plus the extra ones; comparing whole sets also
    // catches a pose too many.
    std::set<std::string> anims = e.extraAnims;
    for (const auto& [name, pair] : e.offsets) anims.insert(name);
    EXPECT_EQ(registered(c), anims);
    for (const auto& name : anims) {
      const fw::Animation* a = c.animation.getByName(name);
      ASSERT_NE(a, nullptr) << name;
      EXPECT_FALSE(a->frames.empty()) << name << " matched no frame of the atlas";
    }
    EXPECT_EQ(c.animOffsets, e.offsets);

    EXPECT_EQ(c.curAnimName(), e.first);
    // Building for the player turns the flip round: "bf" is flipped as the opponent and not as the
    // player, "dad" the other way.
    EXPECT_EQ(c.flipX, e.flip != player);
    EXPECT_EQ(c.antialiasing, e.smooth);
    if (e.pixel) {
      // The scale may be slightly off six, but must be equal in both directions.
      EXPECT_NEAR(c.scale.x, 6, 0.1);
      EXPECT_FLOAT_EQ(c.scale.x, c.scale.y);
    } else {
      EXPECT_FLOAT_EQ(c.scale.x, 1);
    }
  }
}

// Test names may hold only letters, digits and underscores, so "bf-pixel-dead" becomes
// "bf_pixel_dead".
INSTANTIATE_TEST_SUITE_P(EveryId, CharacterTable, ::testing::ValuesIn(characterTable()), [](const auto& info) {
  std::string name = info.param.id;
  for (char& ch : name)
    if (ch == '-') ch = '_';
  return name;
});

using CharacterContent = testsupport::CharacterContentTest;

TEST_F(CharacterContent, DefaultsToAnOpponentBf) {
  Character c;
  EXPECT_EQ(c.curCharacter, "bf");
  EXPECT_FALSE(c.isPlayer);
  EXPECT_TRUE(c.flipX);
  EXPECT_FALSE(c.debugMode);
  EXPECT_DOUBLE_EQ(c.holdTimer, 0);
}

TEST_F(CharacterContent, RegistersFramesRatesAndLoopsAsTheTableSays) {
  Character dad(0, 0, "dad");
  for (const char* name : {"idle", "singUP", "singDOWN", "singLEFT", "singRIGHT"}) {
    EXPECT_TRUE(dad.animation.getByName(name)->looped) << name;
    EXPECT_FLOAT_EQ(dad.animation.getByName(name)->frameRate, 24) << name;
  }
  Character bf(0, 0, "bf");
  EXPECT_FALSE(bf.animation.getByName("singLEFT")->looped);
  EXPECT_TRUE(bf.animation.getByName("deathLoop")->looped);
  EXPECT_TRUE(bf.animation.getByName("scared")->looped);
  // "BF NOTE LEFT0" must not take the miss frames that share its words.
  for (const auto& name : frameNames(bf, "singLEFT")) EXPECT_EQ(name.find("MISS"), std::string::npos) << name;

  Character spooky(0, 0, "spooky");
  EXPECT_FLOAT_EQ(spooky.animation.getByName("danceLeft")->frameRate, 12);
  // An explicit list of indices, not a run: numbers 1 and 3 to 5 are left out.
  EXPECT_EQ(frameNames(spooky, "danceLeft"),
            (std::vector<std::string>{"spooky dance idle0000", "spooky dance idle0002", "spooky dance idle0006"}));
  EXPECT_EQ(spooky.animation.getByName("danceRight")->numFrames(), 4);

  Character gf(0, 0, "gf");
  auto left = frameNames(gf, "danceLeft");
  // The list begins with frame 30 and then runs from 0 to 14, which makes 1 + 15 = 16.
  ASSERT_EQ(left.size(), 16u);
  EXPECT_EQ(left.front(), "GF Dancing Beat0030");
  EXPECT_EQ(left[1], "GF Dancing Beat0000");
  EXPECT_EQ(left.back(), "GF Dancing Beat0014");
  EXPECT_EQ(gf.animation.getByName("danceRight")->numFrames(), 15);
  EXPECT_TRUE(gf.animation.getByName("hairBlow")->looped);
  EXPECT_EQ(gf.animation.getByName("sad")->numFrames(), 13);

  Character pico(0, 0, "pico");
  auto picoLeft = frameNames(pico, "singLEFT");
  ASSERT_FALSE(picoLeft.empty());
  // The pose named left takes the frames named right, since "pico" is drawn flipped as the
  // opponent. rfind from position 0 tests for a prefix.
  EXPECT_EQ(picoLeft.front().rfind("Pico Note Right0", 0), 0u) << picoLeft.front();

  Character dead(0, 0, "bf-pixel-dead");
  // For this id singUP is a second name for the frames of firstDeath.
  EXPECT_EQ(dead.animation.getByName("singUP")->frames, dead.animation.getByName("firstDeath")->frames);
}

TEST_F(CharacterContent, SenpaiIdsShareOneAtlasWithTheirOwnPrefixes) {
  Character calm(0, 0, "senpai"), angry(0, 0, "senpai-angry");
  // One shared image; "Angry Senpai Idle" does not start with "Senpai Idle", so the prefix checks
  // tell the two apart.
  EXPECT_EQ(calm.graphic(), angry.graphic());
  EXPECT_EQ(frameNames(calm, "idle").front().rfind("Senpai Idle", 0), 0u);
  EXPECT_EQ(frameNames(angry, "idle").front().rfind("Angry Senpai Idle", 0), 0u);
}

TEST_F(CharacterContent, PixelBfShrinksOnlyItsHitbox) {
  Character c(0, 0, "bf-pixel");
  // The hitbox is 100 smaller than the scaled frame each way, while the scale keeps its value, so
  // the drawing is not shrunk.
  EXPECT_FLOAT_EQ(c.width, c.frameWidth * c.scale.x - 100);
  EXPECT_FLOAT_EQ(c.height, c.frameHeight * c.scale.y - 100);
}

// Mirroring: the table flips the "bf" ids and "pico"; building for the player flips once more and, for ids
// not starting with "bf", exchanges the frame lists of the left and right poses.
TEST_F(CharacterContent, BfForThePlayerIsUnflippedAndKeepsItsPoses) {
  Character opponent(0, 0, "bf", false), player(0, 0, "bf", true);
  EXPECT_TRUE(opponent.flipX);
  EXPECT_FALSE(player.flipX);
  // An id beginning with "bf" is left out of the exchange, so left stays left on both sides.
  for (const char* name : {"singLEFT", "singRIGHT", "singLEFTmiss", "singRIGHTmiss"})
    EXPECT_EQ(frameNames(player, name), frameNames(opponent, name)) << name;
}

TEST_F(CharacterContent, DadForThePlayerExchangesFramesButKeepsOffsets) {
  Character opponent(0, 0, "dad", false), player(0, 0, "dad", true);
  EXPECT_FALSE(opponent.flipX);
  EXPECT_TRUE(player.flipX);
  EXPECT_EQ(frameNames(player, "singLEFT"), frameNames(opponent, "singRIGHT"));
  EXPECT_EQ(frameNames(player, "singRIGHT"), frameNames(opponent, "singLEFT"));
  EXPECT_EQ(frameNames(player, "singUP"), frameNames(opponent, "singUP"));
  // Rate and loop flag stay with the name.
  EXPECT_TRUE(player.animation.getByName("singLEFT")->looped);

  // The offset belongs to the name: left keeps its own (-10, 10) although it now shows the frames
  // of the right pose.
  player.playAnim("singLEFT");
  EXPECT_EQ(player.offset, fw::Point(-10, 10));
  player.playAnim("singRIGHT");
  EXPECT_EQ(player.offset, fw::Point(0, 27));
}

TEST_F(CharacterContent, PicoEndsWithTheSameFramesOnEitherSide) {
  Character opponent(0, 0, "pico", false), player(0, 0, "pico", true);
  EXPECT_TRUE(opponent.flipX);
  EXPECT_FALSE(player.flipX);
  // Unlike "dad", no exchange may show in the result: each name has the same frames on both sides.
  for (const char* name :
       {"singLEFT", "singRIGHT", "singUP", "singDOWN", "singLEFTmiss", "singRIGHTmiss", "singUPmiss", "singDOWNmiss"})
    EXPECT_EQ(frameNames(player, name), frameNames(opponent, name)) << name;
}

TEST_F(CharacterContent, PlayerSideWithoutBothSidePosesSkipsTheExchange) {
  // Of the singing poses "gf-car" has only singUP, so there is no left and right pair to exchange;
  // construction must get through without one.
  Character car(0, 0, "gf-car", true);
  EXPECT_TRUE(car.flipX);
  EXPECT_FALSE(car.animation.exists("singLEFT"));
  Character unknown(0, 0, "nobody", true);
  EXPECT_TRUE(unknown.animation.names().empty());
}

TEST_F(CharacterContent, PlayAnimAppliesTheOffsetOrZero) {
  Character c(0, 0, "mom");
  c.playAnim("singLEFT");
  EXPECT_EQ(c.curAnimName(), "singLEFT");
  EXPECT_EQ(c.offset, fw::Point(250, -23));
  // Not registered: the running pose goes on, drawn without an offset.
  c.playAnim("hey");
  EXPECT_EQ(c.curAnimName(), "singLEFT");
  EXPECT_EQ(c.offset, fw::Point(0, 0));
}

TEST_F(CharacterContent, PlayAnimPassesForceReverseAndFrame) {
  Character c(0, 0, "bf");
  c.playAnim("singUP");
  c.update(0.1f);  // part-way through
  int advanced = c.animation.curFrame();
  // Guards the next check: at frame 0 a restart could not be told from running on.
  ASSERT_GT(advanced, 0);
  c.playAnim("singUP");  // not forced: keeps running
  EXPECT_EQ(c.animation.curFrame(), advanced);
  // Forced, the pose starts again, here from frame 1 instead of its beginning.
  c.playAnim("singUP", true, false, 1);
  EXPECT_EQ(c.animation.curFrame(), 1);
  c.playAnim("singUP", true, true);
  EXPECT_TRUE(c.animation.reversed());
}

TEST_F(CharacterContent, GirlfriendDanceAlternatesAndSingPosesSteerIt) {
  Character gf(0, 0, "gf");
  // The constructor's dance toggled once.
  EXPECT_TRUE(gf.danced);
  EXPECT_EQ(gf.curAnimName(), "danceRight");
  EXPECT_EQ(gf.offset, fw::Point(0, -9));
  // danced is true after a right half and false after a left one; dance inverts it and picks the
  // pose to match.
  gf.dance();
  EXPECT_FALSE(gf.danced);
  EXPECT_EQ(gf.curAnimName(), "danceLeft");

  // Singing left sets danced to true, so the next beat turns it false and goes to danceLeft.
  gf.playAnim("singLEFT");
  EXPECT_TRUE(gf.danced);
  gf.dance();
  EXPECT_EQ(gf.curAnimName(), "danceLeft");

  // Singing right sets it to false, and the beat goes to danceRight.
  gf.playAnim("singRIGHT");
  EXPECT_FALSE(gf.danced);
  gf.dance();
  EXPECT_EQ(gf.curAnimName(), "danceRight");

  // Up and down each invert the flag: true, false, true.
  bool before = gf.danced;
  gf.playAnim("singUP");
  EXPECT_NE(gf.danced, before);
  gf.playAnim("singDOWN");
  EXPECT_EQ(gf.danced, before);
}

TEST_F(CharacterContent, OnlyExactlyGfSteersTheDanceBySinging) {
  // "gf-christmas" has all four poses of "gf", so it is the id and not a missing pose that makes
  // the difference.
  for (const char* id : {"gf-car", "gf-pixel", "gf-christmas"}) {
    Character c(0, 0, id);
    bool before = c.danced;
    for (const char* pose : {"singLEFT", "singRIGHT", "singUP", "singDOWN"}) c.playAnim(pose);
    EXPECT_EQ(c.danced, before) << id;
  }
}

TEST_F(CharacterContent, HairAnimationsAreNotCutShortByTheBeat) {
  Character gf(0, 0, "gf");
  gf.playAnim("hairBlow");
  bool before = gf.danced;
  // The beat is refused entirely: danced stays as well, so the dance later goes on from where it
  // was.
  gf.dance();
  EXPECT_EQ(gf.curAnimName(), "hairBlow");
  EXPECT_EQ(gf.danced, before);

  gf.playAnim("hairFall");
  gf.update(5);  // runs to its end
  ASSERT_TRUE(gf.animation.finished());
  // An update without time lets the rule for a finished hairFall act, which goes back to
  // danceRight.
  gf.update(0);
  EXPECT_EQ(gf.curAnimName(), "danceRight");
}

TEST_F(CharacterContent, SpookyAlternatesWithoutTheHairTest) {
  Character spooky(0, 0, "spooky");
  EXPECT_EQ(spooky.curAnimName(), "danceRight");
  spooky.dance();
  EXPECT_EQ(spooky.curAnimName(), "danceLeft");
  spooky.dance();
  EXPECT_EQ(spooky.curAnimName(), "danceRight");
}

TEST_F(CharacterContent, DebugModeStopsTheDance) {
  Character gf(0, 0, "gf");
  gf.debugMode = true;
  bool before = gf.danced;
  gf.dance();
  EXPECT_EQ(gf.danced, before);
  EXPECT_EQ(gf.curAnimName(), "danceRight");
}

TEST_F(CharacterContent, OneWayDancerIsNotRestartedWhileIdleRuns) {
  Character mom(0, 0, "mom");
  mom.update(0.1f);
  int frame = mom.animation.curFrame();
  ASSERT_GT(frame, 0);
  // Dancing plays idle without force, so a running idle goes on from its current frame.
  mom.dance();
  EXPECT_EQ(mom.animation.curFrame(), frame);
}

// The opponent holds a singing pose for a number of steps of the current tempo, then dances again.
class HoldTimer : public testsupport::CharacterContentTest {
 protected:
  void SetUp() override {
    testsupport::CharacterContentTest::SetUp();
    // The tests change the static step length, so it is saved here and TearDown puts it back.
    savedStep_ = Conductor::stepCrochet;
  }
  void TearDown() override { Conductor::stepCrochet = savedStep_; }

 private:
  double savedStep_ = 0;
};

TEST_F(HoldTimer, OpponentReturnsToItsDanceAtTheTempoDependentThreshold) {
  struct Case {
    const char* id;
    double stepCrochet;
    double seconds;  // the threshold: step × 4 (6.1 for "dad") × 0.001
    const char* dancePose;
  };
  // At a step of 150 ms the limit is 150 × 4 × 0.001 = 0.6 s, for "dad" 150 × 6.1 × 0.001 = 0.915
  // s. "spooky" returns to danceLeft because it was built on danceRight.
  for (const Case& k : {Case{"mom", 150, 0.6, "idle"}, Case{"mom", 125, 0.5, "idle"}, Case{"dad", 150, 0.915, "idle"},
                        Case{"spooky", 150, 0.6, "danceLeft"}, Case{"parents-christmas", 100, 0.4, "idle"}}) {
    SCOPED_TRACE(std::string(k.id) + " at a step of " + std::to_string(k.stepCrochet) + " ms");
    Conductor::stepCrochet = k.stepCrochet;
    Character c(0, 0, k.id);
    c.playAnim("singUP");
    c.holdTimer = 0;
    // First 90 % of the limit, then 20 % more: at 0.6 s that is 0.54 s, still singing, and 0.66 s,
    // past it.
    c.update(static_cast<float>(k.seconds * 0.9));
    EXPECT_EQ(c.curAnimName(), "singUP");
    EXPECT_NEAR(c.holdTimer, k.seconds * 0.9, 1e-6);
    c.update(static_cast<float>(k.seconds * 0.2));
    EXPECT_EQ(c.curAnimName(), k.dancePose);
    EXPECT_DOUBLE_EQ(c.holdTimer, 0);
  }
}

TEST_F(HoldTimer, ExactlyTheThresholdReturnsInThatFrame) {
  Conductor::stepCrochet = 150;
  Character dad(0, 0, "dad");
  dad.playAnim("singLEFT");
  // No time is added by the update, so the timer stands on the limit itself and the comparison has
  // to include equality.
  dad.holdTimer = Conductor::stepCrochet * 6.1 * 0.001;
  dad.update(0);
  EXPECT_EQ(dad.curAnimName(), "idle");
}

TEST_F(HoldTimer, AltAndIdlePosesCount) {
  Conductor::stepCrochet = 150;
  Character parents(0, 0, "parents-christmas");
  parents.playAnim("singLEFT-alt");
  // 0.7 s is past the 0.6 s limit, provided a name with "-alt" counts as singing.
  parents.update(0.7f);
  EXPECT_EQ(parents.curAnimName(), "idle");

  // Not singing: no hold time accrues, but a timer the play screen set still counts.
  Character mom(0, 0, "mom");
  mom.update(5);
  EXPECT_DOUBLE_EQ(mom.holdTimer, 0);
  // 150 × 4 × 0.001 = 0.6 reaches the limit, so the timer is cleared although no pose was sung.
  mom.holdTimer = 0.6;
  mom.update(0);
  EXPECT_DOUBLE_EQ(mom.holdTimer, 0);
}

TEST_F(HoldTimer, BfIdsNeverReturnByThemselves) {
  Conductor::stepCrochet = 150;
  for (const char* id : {"bf", "bf-car", "bf-pixel", "bf-pixel-dead"}) {
    Character c(0, 0, id);
    c.playAnim("singUP");
    // Three seconds are far beyond the 0.6 s and 0.915 s limits at this step, so a rule covering
    // "bf" ids would have ended the pose.
    c.update(3);
    EXPECT_EQ(c.curAnimName(), "singUP") << id;
  }
}

TEST_F(CharacterContent, UnknownIdBuildsAnEmptyCharacter) {
  Character c(5, 6, "nobody");
  EXPECT_EQ(c.curCharacter, "nobody");
  EXPECT_TRUE(c.animation.names().empty());
  EXPECT_TRUE(c.animOffsets.empty());
  // With no animation the name is empty, and the calls below must do nothing rather than fail.
  EXPECT_EQ(c.curAnimName(), "");
  c.playAnim("idle");
  c.dance();
  c.update(1);
  EXPECT_DOUBLE_EQ(c.holdTimer, 0);
  EXPECT_EQ(c.offset, fw::Point(0, 0));
}

}  // namespace

// By-name access needs no content pack.
TEST(CharacterProperties, FieldsAreReachableByName) {
  // An unknown id builds an empty character, enough to reach its fields.
  Character c(0, 0, "nobody");
  for (const char* name : {"animOffsets", "debugMode", "isPlayer", "curCharacter", "holdTimer", "danced", "x"})
    EXPECT_TRUE(c.hasProperty(name)) << name;

  EXPECT_TRUE(c.setProperty("holdTimer", 0.25));
  EXPECT_DOUBLE_EQ(c.holdTimer, 0.25);
  // A value of the wrong type is refused and leaves the field as it was.
  EXPECT_FALSE(c.setProperty("holdTimer", "soon"));
  EXPECT_DOUBLE_EQ(c.holdTimer, 0.25);
  EXPECT_TRUE(c.setProperty("debugMode", true));
  EXPECT_TRUE(c.debugMode);
  EXPECT_EQ(c.getProperty("curCharacter"), "nobody");

  c.addOffset("idle", 3, -4);
  c.addOffset("idle", 5);  // replaces, y defaults to 0
  EXPECT_EQ(c.getProperty("animOffsets"), (fw::Value{{"idle", {5.0, 0.0}}}));
  // Setting replaces the whole map, so "idle" is gone afterwards.
  EXPECT_TRUE(c.setProperty("animOffsets", fw::Value{{"singUP", {1, 2}}}));
  EXPECT_EQ(c.animOffsets.at("singUP"), (std::array<double, 2>{1, 2}));
  // One number is not an offset: the set is refused and the map keeps its single entry.
  EXPECT_FALSE(c.setProperty("animOffsets", fw::Value{{"singUP", {1}}}));
  EXPECT_EQ(c.animOffsets.size(), 1u);
}
