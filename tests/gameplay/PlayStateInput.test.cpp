// Player input on real songs of the content pack: judgement windows, misses, duplicates, key mash,
// bot play and replay playback.
#include <gtest/gtest.h>

#include <set>

#include "gameplay/HelperFunctions.h"
#include "gameplay/PlayHarness.h"
#include "gameplay/PlaySettings.h"
#include "platform/Files.h"

namespace {

using playtest::PlayHarness;
using playtest::section;

// The tutorial's audio (100 BPM) with a chart of our own: one section per 2.4 s, the notes given.
SongData tutorialWith(std::vector<fw::Value> notes, bool mustHit = true) {
  SongData song = PlayHarness::chart("tutorial");
  fw::Value sections = fw::Value::array();
  fw::Value all = fw::Value::array();
  for (fw::Value& n : notes) all.push_back(std::move(n));
  sections.push_back(section(mustHit, all));
  for (int i = 0; i < 3; ++i) sections.push_back(section(mustHit, fw::Value::array()));
  song["notes"] = sections;
  return song;
}

std::vector<std::shared_ptr<Note>> playerNotes(const PlayState& play) {
  std::vector<std::shared_ptr<Note>> out;
  for (const auto& n : play.unspawnNotes)
    if (n->mustPress) out.push_back(n);
  return out;
}

struct Counters {
  int sicks, goods, bads, shits, misses;
  static Counters now() {
    return {PlayState::sicks, PlayState::goods, PlayState::bads, PlayState::shits, PlayState::misses};
  }
};

// Presses lane 0 so that the press is judged at exactly `ms` of song time, then lets go.
void pressAt(PlayHarness& h, double ms, fw::Key key = fw::Key::LEFT) {
  h.runToSongTime(ms - 1);
  h.keyDown(key);
  h.step(0.001f);
  h.keyUp(key);
  h.step();
}

}  // namespace

TEST(PlayInput, BotPlayHitsEveryPlayerNoteOfAWholeSong) {
  PLAY_HARNESS_OR_SKIP(h);
  h->save()["botplay"] = true;
  auto play = h->start(PlayHarness::chart("tutorial"));
  const auto notes = playerNotes(*play);
  int heads = 0;
  for (const auto& n : notes) heads += !n->isSustainNote;
  ASSERT_GT(heads, 10);

  ASSERT_TRUE(h->runUntil([&] { return !play->canPause; }, 120)) << "the song never ended";

  for (const auto& n : notes) EXPECT_TRUE(n->wasGoodHit) << "note at " << n->strumTime;
  EXPECT_EQ(PlayState::misses, 0);
  EXPECT_EQ(PlayState::goods, heads);  // every bot hit rates "good"
  EXPECT_EQ(PlayState::sicks + PlayState::bads + PlayState::shits, 0);
  EXPECT_EQ(play->songScore, 200 * heads);
  EXPECT_EQ(play->saveNotes.size(), notes.size());
  // +0.04 a hit from 1, held at 2.
  EXPECT_DOUBLE_EQ(play->health, std::min(2.0, play->health));
  EXPECT_NEAR(play->health, std::min(2.0, 1 + 0.04 * heads), 1e-9);
  EXPECT_GT(play->accuracy, 99);
}

struct WindowCase {
  double error;
  const char* rating;  // "none" when the press hits nothing and the note goes late
};
struct SafeFramesCase {
  int frames;
  std::vector<WindowCase> cases;
};

class PlayWindows : public ::testing::TestWithParam<SafeFramesCase> {};

TEST_P(PlayWindows, PressesAtKnownErrorsGetTheirRatings) {
  PLAY_HARNESS_OR_SKIP(h);
  const SafeFramesCase& param = GetParam();
  h->save()["frames"] = param.frames;
  Conductor::recalculateTimings();
  std::vector<fw::Value> chartNotes;
  for (std::size_t i = 0; i < param.cases.size(); ++i) chartNotes.push_back({3000.0 + 1000 * i, 0, 0});
  auto play = h->start(tutorialWith(chartNotes));

  int expectedMisses = 0;
  for (std::size_t i = 0; i < param.cases.size(); ++i) {
    const WindowCase& c = param.cases[i];
    const Counters before = Counters::now();
    pressAt(*h, 3000.0 + 1000 * i + c.error);
    h->runToSongTime(3000.0 + 1000 * i + 300);
    const Counters after = Counters::now();
    const std::string rating = after.sicks > before.sicks   ? "sick"
                               : after.goods > before.goods ? "good"
                               : after.bads > before.bads   ? "bad"
                               : after.shits > before.shits ? "shit"
                                                            : "none";
    EXPECT_EQ(rating, c.rating) << "error " << c.error << " at safe frames " << param.frames;
    expectedMisses += std::string(c.rating) == "none" || std::string(c.rating) == "shit";
  }
  EXPECT_EQ(PlayState::misses, expectedMisses);
}

// Windows 45/90/135/166 ms at safe frames 10, halved at 5, where a note also goes late 41.5 ms after its
// time although it could still be hit until 83 ms.
INSTANTIATE_TEST_SUITE_P(SafeFrames, PlayWindows,
                         ::testing::Values(SafeFramesCase{10,
                                                          {{0, "sick"},
                                                           {-40, "sick"},
                                                           {44, "sick"},
                                                           {-50, "good"},
                                                           {85, "good"},
                                                           {-95, "bad"},
                                                           {130, "bad"},
                                                           {-140, "shit"},
                                                           {160, "shit"}}},
                                           SafeFramesCase{5,
                                                          {{0, "sick"},
                                                           {-20, "sick"},
                                                           {22, "sick"},
                                                           {-30, "good"},
                                                           {40, "good"},
                                                           {-60, "bad"},
                                                           {-75, "shit"},
                                                           {60, "none"}}}),
                         [](const auto& info) { return "Frames" + std::to_string(info.param.frames); });

TEST(PlayInput, ANoteThatScrollsPastUnhitIsAMiss) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = h->start(tutorialWith({{3000, 2, 0}}));
  h->runToSongTime(3000 + Conductor::safeZoneOffset + 50);
  EXPECT_EQ(PlayState::misses, 1);
  EXPECT_NEAR(play->health, 1 - 0.075 - 0.04, 1e-9);
  EXPECT_EQ(play->songScore, -10);
  EXPECT_EQ(play->combo, 0);
}

TEST(PlayInput, WithoutGhostTappingEveryPressedLaneMisses) {
  PLAY_HARNESS_OR_SKIP(h);
  h->save()["ghost"] = false;
  auto play = h->start(tutorialWith({{4000, 0, 0}}));
  // Nothing to hit at all: one miss per pressed lane.
  h->runToSongTime(2000);
  h->keyDown(fw::Key::LEFT);
  h->keyDown(fw::Key::DOWN);
  h->step();
  h->keyUp(fw::Key::LEFT);
  h->keyUp(fw::Key::DOWN);
  h->step();
  EXPECT_EQ(PlayState::misses, 2);
  // A stray lane beside a hittable note: both pressed lanes miss and the note is not hit.
  h->runToSongTime(3990);
  h->keyDown(fw::Key::LEFT);
  h->keyDown(fw::Key::UP);
  h->step();
  h->keyUp(fw::Key::LEFT);
  h->keyUp(fw::Key::UP);
  h->step();
  EXPECT_EQ(PlayState::misses, 4);
  EXPECT_EQ(PlayState::sicks + PlayState::goods, 0);
  EXPECT_TRUE(play->saveNotes.empty());
}

TEST(PlayInput, WithGhostTappingAStrayPressOnItsOwnDoesNothing) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = h->start(tutorialWith({{4000, 0, 0}}));
  pressAt(*h, 2000, fw::Key::RIGHT);
  EXPECT_EQ(PlayState::misses, 0);
  EXPECT_EQ(play->mashViolations, 0);
}

TEST(PlayInput, NotesWithinTenMsOfEachOtherAreOneNote) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = h->start(
      tutorialWith({{3000, 0, 0}, {3005, 0, 0}, {5000, 1, 0}, {5050, 1, 0}, {8000, 2, 0}, {8050, 2, 0}, {8070, 2, 0}}));
  const auto notes = playerNotes(*play);
  pressAt(*h, 3002);
  EXPECT_EQ(PlayState::sicks, 1);
  // Both gone: the one met first in group order is hit, the other removed without score or miss.
  h->runToSongTime(3400);
  EXPECT_EQ(PlayState::misses, 0);
  ASSERT_EQ(play->saveNotes.size(), 1u);
  EXPECT_TRUE(play->saveNotes[0] == 3000 || play->saveNotes[0] == 3005);

  // 50 ms apart: the earlier is hit, the later stays for the next press.
  pressAt(*h, 5000, fw::Key::DOWN);
  EXPECT_EQ(play->saveNotes.back(), 5000);
  pressAt(*h, 5050, fw::Key::DOWN);
  EXPECT_EQ(play->saveNotes.back(), 5050);
  EXPECT_EQ(PlayState::misses, 0);

  // Three at once: the beat sort puts the latest first in upscroll, so the search meets 8070, swaps it
  // for the earlier 8050, and ignores 8000 for this press.
  pressAt(*h, 8000, fw::Key::UP);
  EXPECT_EQ(play->saveNotes.back(), 8050);
  pressAt(*h, 8010, fw::Key::UP);
  EXPECT_EQ(play->saveNotes.back(), 8000);
}

TEST(PlayInput, KeyMashingBeyondEightViolationsGivesMisses) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = h->start(tutorialWith({{4000, 0, 0}}));
  // The lane-0 note stays hittable while the right lane is mashed.
  h->runToSongTime(4000 - Conductor::safeZoneOffset + 10);
  for (int i = 0; i < 9; ++i) {
    h->keyDown(fw::Key::RIGHT);
    h->step(0.002f);
    h->keyUp(fw::Key::RIGHT);
    h->step(0.002f);
  }
  EXPECT_EQ(play->mashViolations, 9);
  EXPECT_EQ(PlayState::misses, 0);
  h->keyDown(fw::Key::RIGHT);
  h->step(0.002f);
  h->keyUp(fw::Key::RIGHT);
  h->step(0.002f);
  EXPECT_EQ(PlayState::misses, 1);
  EXPECT_EQ(play->scoreTxt->textColor(), fw::color::RED);
  // A hit by press lowers the count and turns the text white again.
  pressAt(*h, 4000);
  EXPECT_EQ(play->mashViolations, 8);
  EXPECT_EQ(play->scoreTxt->textColor(), fw::color::WHITE);
}

TEST(PlayInput, HeldSustainsAreHitPieceByPiece) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = h->start(tutorialWith({{3000, 3, 600}}));
  const auto notes = playerNotes(*play);
  ASSERT_EQ(notes.size(), 5u);  // head + 4 pieces at 150 ms steps
  h->runToSongTime(2999);
  h->keyDown(fw::Key::RIGHT);
  h->runToSongTime(3700);
  h->keyUp(fw::Key::RIGHT);
  h->step();
  for (const auto& n : notes) EXPECT_TRUE(n->wasGoodHit) << n->strumTime;
  EXPECT_EQ(PlayState::misses, 0);
  EXPECT_EQ(play->combo, 1);  // pieces add no combo
  EXPECT_EQ(play->totalPlayed, 5);
}

TEST(PlayInput, AReplayPlaysBackExactlyTheRecordedNotes) {
  // Twelve notes 400 ms apart, two of them held for two steps; the player skips the fourth and eighth.
  std::vector<fw::Value> chartNotes;
  for (int i = 0; i < 12; ++i) chartNotes.push_back({3000.0 + 400 * i, i % 4, i == 4 || i == 9 ? 300.0 : 0.0});
  const fw::Key lanes[4] = {fw::Key::LEFT, fw::Key::DOWN, fw::Key::UP, fw::Key::RIGHT};

  std::set<double> recorded;
  std::string name;
  std::string text;
  int recordedMisses = 0;
  {
    PLAY_HARNESS_OR_SKIP(h);
    auto play = h->start(tutorialWith(chartNotes));
    const auto notes = playerNotes(*play);
    for (int i = 0; i < 12; ++i) {
      if (i == 3 || i == 7) continue;
      const double time = 3000.0 + 400 * i;
      h->runToSongTime(time - 1);
      h->keyDown(lanes[i % 4]);
      h->step(0.001f);
      h->runToSongTime(time + (i == 4 || i == 9 ? 330 : 20));
      h->keyUp(lanes[i % 4]);
      h->step();
    }
    ASSERT_TRUE(h->runUntil([&] { return !play->canPause; }, 120));
    for (const auto& n : notes)
      if (n->wasGoodHit) recorded.insert(HelperFunctions::truncateFloat(n->strumTime, 2));
    recordedMisses = PlayState::misses;
    ASSERT_EQ(recorded.size(), 14u);  // ten heads and four pieces
    ASSERT_EQ(recordedMisses, 2);
    for (const auto& entry : std::filesystem::directory_iterator(h->scratch_ / "assets" / "replays")) {
      name = entry.path().filename().string();
      text = *platform::fs::readFile(entry.path());
    }
    ASSERT_FALSE(name.empty()) << "no replay file written";
  }
  PLAY_HARNESS_OR_SKIP(h);
  std::string error;
  ASSERT_TRUE(platform::fs::writeAtomic(h->scratch_ / "assets" / "replays" / name, text, false, error)) << error;
  h->save()["downscroll"] = false;
  PlayState::rep = Replay::LoadReplay(name);
  ASSERT_TRUE(PlayState::rep->valid);
  PlayState::loadRep = true;
  auto play = h->start(tutorialWith(chartNotes));
  const auto notes = playerNotes(*play);
  EXPECT_TRUE(PlaySettings::botplay());
  ASSERT_TRUE(h->runUntil([&] { return !play->canPause; }, 120));
  std::set<double> played;
  for (const auto& n : notes)
    if (n->wasGoodHit) played.insert(HelperFunctions::truncateFloat(n->strumTime, 2));
  EXPECT_EQ(played, recorded);
  EXPECT_EQ(PlayState::misses, recordedMisses);
  EXPECT_FALSE(PlayState::loadRep);
  // Playback writes no replay of its own and leaves the player's settings alone.
  EXPECT_EQ(h->save()["botplay"], false);
  EXPECT_EQ(h->save()["downscroll"], false);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(h->scratch_ / "assets" / "replays"))
    ++files;
  EXPECT_EQ(files, 1);
}

TEST(PlayInput, PlaybackTakesTheReplaysScrollDirectionWithoutWritingIt) {
  PLAY_HARNESS_OR_SKIP(h);
  h->loadReplay(true, 1.3);
  auto play = h->start(PlayHarness::chart("tutorial"));
  EXPECT_FLOAT_EQ(play->strumLine->y, 720 - 165);
  EXPECT_EQ(PlaySettings::noteSpeed(), 1.3);
  EXPECT_TRUE(play->members.size() > 0);
  EXPECT_TRUE(play->contains(play->replayTxt.get()));
  EXPECT_FALSE(play->contains(play->botPlayState.get()));
  h->expectOwnSettingsKept();
}

TEST(PlayInput, PopUpsShowTheRatingTimingAndThreeComboDigits) {
  for (bool botplay : {false, true}) {
    PLAY_HARNESS_OR_SKIP(h);
    h->save()["botplay"] = botplay;
    auto play = h->start(tutorialWith({{3000, 0, 0}}));
    h->runToSongTime(2900);
    auto members = [&] {
      int n = 0;
      for (const auto& m : play->members) n += m != nullptr;
      return n;
    };
    const int before = members();
    if (botplay) {
      h->runToSongTime(3010);
    } else {
      pressAt(*h, 3012);
    }
    ASSERT_EQ(play->saveNotes.size(), 1u);
    // In bot play the rating and the millisecond text stay hidden; the digits "000" show either way.
    EXPECT_EQ(members() - before, botplay ? 3 : 5) << (botplay ? "bot" : "player");
    if (!botplay) {
      EXPECT_EQ(play->currentTimingShown->text(), "12ms");
      EXPECT_EQ(play->currentTimingShown->textColor(), fw::color::CYAN);
    } else {
      EXPECT_EQ(play->currentTimingShown->text(), "0ms");
    }
    EXPECT_EQ(play->curSection, 1);
    // The pop-ups fade and leave the screen after two beats.
    h->runToSongTime(3000 + 600 * 3);
    EXPECT_EQ(play->currentTimingShown, nullptr) << "the millisecond text is cleared after 20 fade steps";
    EXPECT_EQ(members(), before) << "cleaned up";
  }
}
