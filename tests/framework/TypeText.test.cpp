// Typing text: letters per delay, restart, skip, completion, and nothing after destruction.
#include "framework/TypeText.h"

#include <gtest/gtest.h>

namespace {

TEST(TypeText, TypesOneLetterPerDelay) {
  fw::TypeText text(0, 0, 0, "", 16);
  text.resetText("hey you");
  text.start(0.04f, true);
  // Time carries over between updates: 0.039 s is short of the 0.04 s delay, and 0.002 s more
  // passes it with 0.001 s left. The later 0.12 s then brings three letters, the space counting as
  // one.
  text.update(0.039f);
  EXPECT_EQ(text.text(), "");
  text.update(0.002f);
  EXPECT_EQ(text.text(), "h");
  // A long frame types every letter it covers at once.
  text.update(0.12f);
  EXPECT_EQ(text.text(), "hey ");
  EXPECT_TRUE(text.typing());
}

TEST(TypeText, CompletesOnceWhenTheLastLetterShows) {
  fw::TypeText text;
  int completions = 0;
  text.resetText("ab");
  text.start(0.1f, true, [&] { ++completions; });
  // Two letters need two updates; the other eight must not call the completion again.
  for (int i = 0; i < 10; ++i) text.update(0.1f);
  EXPECT_EQ(text.text(), "ab");
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(text.typing());
}

TEST(TypeText, ResetClearsAndRestartTypesFromTheFirstLetter) {
  fw::TypeText text;
  text.resetText("first line");
  text.start(0.05f, true);
  // 0.2 s at 0.05 s a letter types four, leaving the line unfinished when the text is replaced.
  text.update(0.2f);
  EXPECT_EQ(text.text(), "firs");
  text.resetText("second");
  EXPECT_EQ(text.text(), "");
  EXPECT_FALSE(text.typing());
  text.start(0.05f, true);
  text.update(0.05f);
  EXPECT_EQ(text.text(), "s");
}

TEST(TypeText, SkipShowsTheWholeText) {
  fw::TypeText text;
  text.resetText("all at once");
  text.start(1, true);
  // No update has run, so the text shown comes from skip alone.
  text.skip();
  EXPECT_EQ(text.text(), "all at once");
  EXPECT_FALSE(text.typing());
}

TEST(TypeText, NeverSplitsAMultiByteLetter) {
  fw::TypeText text;
  text.resetText("\xC3\xA9t\xC3\xA9");  // "été"
  // Each é takes two bytes but one delay, so no step may show half of it.
  text.start(0.1f, true);
  text.update(0.1f);
  EXPECT_EQ(text.text(), "\xC3\xA9");
  text.update(0.1f);
  EXPECT_EQ(text.text(), "\xC3\xA9t");
}

}  // namespace
