// The dialogue box on the pack's skins: opening, typing and advancing lines, portraits, the ending, and
// the speaker and text of a line.
#include "characters/DialogueBox.h"

#include <gtest/gtest.h>

#include "gameplay/PlayHarness.h"
#include "gameplay/PlayState.h"

namespace {

using playtest::PlayHarness;

// A box for the song on a blank screen, as the play screen shows it.
std::shared_ptr<DialogueBox> showBox(PlayHarness&, const std::string& folder, const std::string& stage,
                                     std::vector<std::string> lines, int* finishes) {
  PlayState::SONG = PlayHarness::chart(folder);
  PlayState::curStage = stage;
  auto box = std::make_shared<DialogueBox>(false, std::move(lines));
  box->scrollFactor.set(0, 0);
  box->finishThing = [finishes] { ++*finishes; };
  fw::G::state->add(box);
  return box;
}

void press(PlayHarness& h, fw::Key key = fw::Key::SPACE) {
  h.keyDown(key);
  h.step();
  h.keyUp(key);
  h.step();
}

TEST(DialogueBox, RunsItsLinesWithTheSpeakersPortraits) {
  PLAY_HARNESS_OR_SKIP(h);
  int finishes = 0;
  auto box = showBox(*h, "senpai", "school", {":dad:Hi there, you.", ":bf:Beep!", ":bf:Bop!"}, &finishes);
  ASSERT_TRUE(box->hasDialogue());
  // Keys before the box has opened do nothing.
  press(*h);
  EXPECT_FALSE(box->dialogueStarted);
  ASSERT_TRUE(h->runUntil([&] { return box->dialogueStarted; }, 3));
  EXPECT_EQ(box->box->animation.name(), "normal");
  EXPECT_EQ(box->curCharacter, "dad");
  EXPECT_TRUE(box->portraitLeft->visible);
  EXPECT_FALSE(box->portraitRight->visible);
  // Typed at 0.04 s a letter, the shadow following the text.
  h->runUntil([] { return false; }, 0.2);
  EXPECT_EQ(box->swagDialogue->text(), "Hi th");
  EXPECT_EQ(box->dropText->text().substr(0, 4), "Hi t");

  // A key mid-line shows the next line at once; the rest of the first is never typed.
  press(*h);
  EXPECT_EQ(box->curCharacter, "bf");
  EXPECT_EQ(box->dialogueList.front(), "Beep!");
  EXPECT_FALSE(box->portraitLeft->visible);
  EXPECT_TRUE(box->portraitRight->visible);

  // The same speaker again keeps the portrait without replaying its entrance.
  h->runUntil([] { return false; }, 1);
  const int frame = box->portraitRight->animation.curFrame();
  press(*h);
  EXPECT_EQ(box->dialogueList.front(), "Bop!");
  EXPECT_EQ(box->portraitRight->animation.curFrame(), frame);

  // The last line ends on the press after it, once, whatever follows.
  h->runUntil([] { return false; }, 1);
  EXPECT_FALSE(box->isEnding);
  press(*h);
  EXPECT_TRUE(box->isEnding);
  press(*h);
  press(*h);
  h->runUntil([] { return false; }, 1);
  EXPECT_EQ(finishes, 0);
  h->runUntil([] { return false; }, 0.3);
  EXPECT_EQ(finishes, 1);
  EXPECT_FALSE(box->alive);
  h->runUntil([] { return false; }, 2);
  EXPECT_EQ(finishes, 1);
}

TEST(DialogueBox, AOneLineScriptEndsAfterOnePress) {
  PLAY_HARNESS_OR_SKIP(h);
  int finishes = 0;
  auto box = showBox(*h, "godlike", "cloudsville", {":dad:Only this."}, &finishes);
  ASSERT_TRUE(h->runUntil([&] { return box->dialogueStarted; }, 3));
  press(*h);
  EXPECT_TRUE(box->isEnding);
  h->runUntil([] { return false; }, 1.3);
  EXPECT_EQ(finishes, 1);
}

// No lines, or only blank ones (an empty file reads as one blank line): no page to click through.
TEST(DialogueBox, WithoutLinesItHandsBackOnItsFirstUpdate) {
  const std::vector<std::vector<std::string>> scripts = {{}, {""}, {"", "  ", "\t"}};
  for (const auto& lines : scripts) {
    PLAY_HARNESS_OR_SKIP(h);
    int finishes = 0;
    auto box = showBox(*h, "senpai", "school", lines, &finishes);
    h->step();
    EXPECT_EQ(finishes, 1) << lines.size();
    h->runUntil([] { return false; }, 2);
    press(*h);
    EXPECT_EQ(finishes, 1) << lines.size();
  }
}

TEST(DialogueBox, BlankLinesBetweenLinesAreNoPages) {
  PLAY_HARNESS_OR_SKIP(h);
  int finishes = 0;
  auto box = showBox(*h, "senpai", "school", {":dad:one", "", ":bf:two"}, &finishes);
  EXPECT_EQ(box->dialogueList.size(), 2u);
}

TEST(DialogueBox, TheBoxIsEnlargedExceptOnCloudsville) {
  PLAY_HARNESS_OR_SKIP(h);
  int finishes = 0;
  auto plain = showBox(*h, "godlike", "cloudsville", {":dad:a"}, &finishes);
  EXPECT_FLOAT_EQ(plain->box->scale.x, 1);
  auto enlarged = showBox(*h, "senpai", "school", {":dad:a"}, &finishes);
  EXPECT_FLOAT_EQ(enlarged->box->width, static_cast<float>(static_cast<int>(enlarged->box->frameWidth * 6 * 0.9)));
}

TEST(DialogueBox, ASongWithoutDialogueBuildsNoBox) {
  PLAY_HARNESS_OR_SKIP(h);
  int finishes = 0;
  auto box = showBox(*h, "tutorial", "stage", {"dad:blah blah blah"}, &finishes);
  EXPECT_FALSE(box->hasDialogue());
  EXPECT_FALSE(box->box);
}

TEST(DialogueBox, CleanDialogSplitsSpeakerAndText) {
  PLAY_HARNESS_OR_SKIP(h);
  struct Case {
    const char* line;
    const char* speaker;
    const char* text;
  };
  const Case cases[] = {
      {":dad:Think you can keep up?", "dad", "Think you can keep up?"},
      {":bf:Time: now, here", "bf", "Time: now, here"},  // the text keeps its own colons
      {":bf:   spaced out   ", "bf", "spaced out"},
      {"hello", "", "llo"},  // no speaker: the first two characters go
      {"", "", ""},
      {":gf:hey", "gf", "hey"},
  };
  int finishes = 0;
  for (const Case& c : cases) {
    auto box = showBox(*h, "tutorial", "stage", {c.line}, &finishes);
    box->cleanDialog();
    EXPECT_EQ(box->curCharacter, c.speaker) << c.line;
    EXPECT_EQ(box->dialogueList.front(), c.text) << c.line;
  }
}

}  // namespace
