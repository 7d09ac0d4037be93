#include "framework/Transition.h"

#include <gtest/gtest.h>

#include "support/HeadlessGame.h"

namespace {

using testsupport::HeadlessGame;
using testsupport::RecordingState;

std::shared_ptr<fw::TransitionData> fade(float duration, fw::Point direction) {
  auto t = std::make_shared<fw::TransitionData>();
  t->type = fw::TransitionType::FADE;
  t->color = fw::color::BLACK;
  t->duration = duration;
  t->direction = direction;
  t->region = fw::Rect(-200, -200, 1280 * 1.4f, 720 * 1.4f);
  return t;
}

struct TransitionTest : ::testing::Test {
  std::vector<std::string> log;
  std::unique_ptr<HeadlessGame> h;
  void SetUp() override {
    h = std::make_unique<HeadlessGame>([this] { return std::make_shared<RecordingState>("title", log); });
    // As the title screen sets them up.
    fw::State::defaultTransIn = fade(1, {0, -1});
    fw::State::defaultTransOut = fade(0.7f, {0, 1});
    log.clear();
  }
  void TearDown() override { h.reset(); }
  std::shared_ptr<RecordingState> make(const std::string& name) { return std::make_shared<RecordingState>(name, log); }
};

TEST_F(TransitionTest, LeavingWaitsForTheFadeOutThenTheNextStateFadesIn) {
  auto menu = make("menu");
  fw::G::switchState(menu);  // the title screen was built before the defaults: no transition out
  h->steps(1, 0.1f);
  ASSERT_EQ(fw::G::state, menu);
  auto in = std::dynamic_pointer_cast<fw::Transition>(menu->subState);
  ASSERT_NE(in, nullptr);
  EXPECT_FALSE(in->covering());
  EXPECT_EQ(menu->updates, 1);  // its first update runs before the cover opens
  h->steps(10, 0.1f);           // the 1 s fade in ends and closes itself
  EXPECT_EQ(menu->subState, nullptr);
  EXPECT_EQ(menu->updates, 1);  // frozen under the fade (no persistentUpdate)
  h->steps(1, 0.1f);
  EXPECT_EQ(menu->updates, 2);

  auto next = make("next");
  fw::G::switchState(next);
  h->steps(1, 0.1f);
  EXPECT_EQ(fw::G::state, menu);  // the fade out runs first
  auto out = std::dynamic_pointer_cast<fw::Transition>(menu->subState);
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(out->covering());
  h->steps(6, 0.1f);
  EXPECT_EQ(fw::G::state, menu);
  h->steps(2, 0.1f);
  EXPECT_EQ(fw::G::state, next);
}

TEST_F(TransitionTest, SkipFlagsSkipOneTransitionEachWay) {
  auto menu = make("menu");
  fw::G::switchState(menu);
  h->steps(12, 0.1f);
  fw::State::skipNextTransOut = true;
  fw::State::skipNextTransIn = true;
  auto song = make("song");
  fw::G::switchState(song);
  h->steps(1, 0.1f);
  EXPECT_EQ(fw::G::state, song);
  EXPECT_EQ(song->subState, nullptr);
  EXPECT_FALSE(fw::State::skipNextTransIn);
  EXPECT_FALSE(fw::State::skipNextTransOut);
  auto back = make("back");
  fw::G::switchState(back);
  h->steps(1, 0.1f);
  EXPECT_EQ(fw::G::state, song);  // the flags were used up: this one fades out again
}

TEST_F(TransitionTest, ZeroLengthFadeEndsAtItsFirstUpdate) {
  fw::State::defaultTransIn = fade(0, {0, -1});
  auto s = make("s");
  fw::G::switchState(s);
  h->steps(1);
  h->steps(1);
  EXPECT_EQ(s->subState, nullptr);
}

TEST_F(TransitionTest, NoneTypeAndSecondRequestDuringTheFadeOut) {
  fw::State::defaultTransIn->type = fw::TransitionType::NONE;
  auto a = make("a");
  fw::G::switchState(a);
  h->steps(1, 0.1f);
  EXPECT_EQ(a->subState, nullptr);
  fw::G::switchState(make("b"));
  h->steps(1, 0.1f);
  auto c = make("c");
  fw::G::switchState(c);  // asked again while fading out: the latest wins, after one fade
  h->steps(8, 0.1f);
  EXPECT_EQ(fw::G::state, c);
}

TEST_F(TransitionTest, ProgressAndDrawingThroughTheFade) {
  int finished = 0;
  auto t = std::make_shared<fw::Transition>(*fade(1, {0, 1}), true, [&] { ++finished; });
  fw::G::state->openSubState(t);
  h->game->stepWithoutDraw(0.25f);
  EXPECT_NEAR(t->progress(), 0.25f, 1e-5);
  fw::G::state->drawAll();
  EXPECT_EQ(fw::G::camera->queuedQuads(), 2u);  // the solid block and its soft edge
  h->game->drawFrame();
  h->steps(3, 0.25f);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(t->finished());
  h->steps(3, 0.25f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(fw::G::state->subState, t);  // a cover stays until its state goes
}

}  // namespace
