/*
 * Steps the global tween manager with fixed time slices and checks what the tweens write into
 * their targets. A tween is created on a target with by-name fields, or as a bare number, and
 * registers itself in fw::G::tweens; nothing moves until run calls update there. Expected values
 * therefore follow from steps times elapsed against duration and delay. The manager's size shows
 * whether a tween has left the list, and counters captured by the callbacks show how often it
 * completed.
 */
#include "framework/Tween.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <stdexcept>
#include <vector>

#include "framework/Camera.h"
#include "framework/G.h"
#include "framework/Sprite.h"

namespace {

// A target with by-name fields, as a sprite would expose them.
struct Target : fw::Reflectable {
  double x = 0;
  float alpha = 1;
  int whole = 0;
  std::string label = "a";
  // The table is built on the first call and then shared by every Target, since it holds member
  // pointers and no object's values.
  static const fw::PropertyTable& table() {
    static const fw::PropertyTable t = [] {
      fw::PropertyTable p;
      // The fields cover a double, a float, an int and a string, so one target serves both the
      // numeric conversions and the text field that cannot be tweened.
      p.field("x", &Target::x)
          .field("alpha", &Target::alpha)
          .field("whole", &Target::whole)
          .field("label", &Target::label);
      return p;
    }();
    return t;
  }
  const fw::PropertyTable& properties() const override { return table(); }
};

struct TweenTest : ::testing::Test {
  // The manager is global, so a tween left by one test would run on in the next and call callbacks
  // whose captured locals are gone. Clearing on both sides keeps the size checks exact.
  void SetUp() override { fw::G::tweens.clear(); }
  void TearDown() override { fw::G::tweens.clear(); }
  static void run(int steps, float elapsed) {
    for (int i = 0; i < steps; ++i) fw::G::tweens.update(elapsed);
  }
};

TEST_F(TweenTest, EveryEaseEndsExactlyOnTheTargetValue) {
  // The nullptr entry covers a tween with no ease function set.
  const fw::EaseFunction eases[] = {nullptr,           fw::ease::quadInOut, fw::ease::cubeInOut,
                                    fw::ease::circOut, fw::ease::expoInOut, fw::ease::elasticInOut,
                                    fw::ease::backOut, fw::ease::bounceOut, fw::ease::quartInOut};
  for (auto ease : eases) {
    auto target = std::make_shared<Target>();
    target->x = 0.1;
    int completions = 0;
    fw::TweenOptions o;
    o.ease = ease;
    o.onComplete = [&](fw::Tween&) { ++completions; };
    fw::Tween::tween(target, {{"x", 0.7}, {"alpha", 0.3}}, 1.0f / 3, o);
    // 100 steps of 1/120 s make about 0.83 s, well past the 1/3 s duration. The surplus steps show
    // that completion is not repeated, and the comparisons have no tolerance, so the end value
    // must be exact.
    run(100, 1.0f / 120);
    EXPECT_EQ(target->x, 0.7);
    EXPECT_EQ(target->alpha, 0.3f);
    EXPECT_EQ(completions, 1);
  }
  EXPECT_EQ(fw::G::tweens.size(), 0u);
}

TEST_F(TweenTest, CallbacksRunInOrderAndCompletionOnce) {
  auto target = std::make_shared<Target>();
  std::vector<std::string> log;
  fw::TweenOptions o;
  o.onStart = [&](fw::Tween&) { log.push_back("start"); };
  o.onUpdate = [&](fw::Tween&) { log.push_back("update"); };
  o.onComplete = [&](fw::Tween& t) {
    log.push_back("complete");
    EXPECT_TRUE(t.finished);
    EXPECT_EQ(t.executions, 1);
  };
  fw::Tween::tween(target, {{"x", 10}}, 0.3f, o);
  // Three steps of 0.1 s fill the 0.3 s duration, giving three updates; the other seven must add
  // nothing to the log.
  run(10, 0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "update", "complete"}));
}

TEST_F(TweenTest, StartDelayHoldsTheValueAndStartsFromTheValueAtTheEndOfTheDelay) {
  auto target = std::make_shared<Target>();
  fw::TweenOptions o;
  o.startDelay = 0.5f;
  auto tween = fw::Tween::tween(target, {{"x", 100}}, 1, o);
  run(4, 0.1f);
  EXPECT_EQ(target->x, 0);
  EXPECT_EQ(tween->percent(), 0);
  target->x = 50;  // moved during the delay: the tween starts from here
  run(1, 0.1f);    // 0.5 s: starts
  EXPECT_EQ(target->x, 50);
  // Half of the 1 s duration: 50 + (100 - 50) * 0.5 = 75. The step that ended the delay counted no
  // progress of its own.
  run(5, 0.1f);
  EXPECT_NEAR(target->x, 75, 1e-3);
  EXPECT_NEAR(tween->percent(), 0.5f, 1e-4);
  run(6, 0.1f);
  EXPECT_EQ(target->x, 100);
}

TEST_F(TweenTest, PingPongGoesThereAndBackAndLoopingRestarts) {
  auto pong = std::make_shared<Target>();
  auto loop = std::make_shared<Target>();
  int pongRuns = 0, loopRuns = 0;
  fw::TweenOptions p;
  p.type = fw::TweenType::PINGPONG;
  p.onComplete = [&](fw::Tween&) { ++pongRuns; };
  fw::Tween::tween(pong, {{"x", 10}}, 1, p);
  fw::TweenOptions l;
  l.type = fw::TweenType::LOOPING;
  l.onComplete = [&](fw::Tween&) { ++loopRuns; };
  fw::Tween::tween(loop, {{"x", 10}}, 1, l);

  run(10, 0.1f);  // end of the first run
  EXPECT_NEAR(pong->x, 10, 1e-4);
  EXPECT_NEAR(loop->x, 10, 1e-4);
  // Both read 5 here, but one is falling from 10 and the other climbing again from 0; the end of
  // this run tells them apart.
  run(5, 0.1f);  // half way through the second run
  EXPECT_NEAR(pong->x, 5, 1e-3);
  EXPECT_NEAR(loop->x, 5, 1e-3);
  run(5, 0.1f);
  EXPECT_NEAR(pong->x, 0, 1e-4);  // back at the start
  EXPECT_NEAR(loop->x, 10, 1e-4);
  // The third run goes forward for both, so 0.3 s gives 3 in each. Two runs have completed and
  // neither tween has left the manager.
  run(3, 0.1f);
  EXPECT_NEAR(pong->x, 3, 1e-3);
  EXPECT_NEAR(loop->x, 3, 1e-3);
  EXPECT_EQ(pongRuns, 2);
  EXPECT_EQ(loopRuns, 2);
  EXPECT_EQ(fw::G::tweens.size(), 2u);
}

TEST_F(TweenTest, BackwardRunsFromTheEndToTheStart) {
  std::vector<float> seen;
  fw::TweenOptions o;
  // Type flags combine with |. Running 0 to 1 backward over 0.5 s, the first 0.1 s step gives 1 -
  // 0.2 = 0.8 and the fifth gives exactly 0.
  o.type = fw::TweenType::ONESHOT | fw::TweenType::BACKWARD;
  fw::Tween::num(0, 1, 0.5f, o, [&](float v) { seen.push_back(v); });
  run(5, 0.1f);
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_NEAR(seen.front(), 0.8f, 1e-5);
  EXPECT_EQ(seen.back(), 0.0f);
}

TEST_F(TweenTest, ZeroOrNegativeDurationEndsAtTheNextUpdateAndCompletesOnce) {
  // Durations that are no finite number (from outside data) are taken as 0.
  for (float duration : {0.0f, -1.0f, INFINITY, NAN}) {
    // The repeating types matter most here: with no length to run they must still complete once
    // and leave the manager, not restart on every update.
    for (auto type : {fw::TweenType::ONESHOT, fw::TweenType::LOOPING, fw::TweenType::PINGPONG}) {
      fw::G::tweens.clear();
      auto target = std::make_shared<Target>();
      int completions = 0;
      fw::TweenOptions o;
      o.type = type;
      o.onComplete = [&](fw::Tween&) { ++completions; };
      fw::Tween::tween(target, {{"x", 4}}, duration, o);
      // Creating a tween writes nothing to the target, even when it has no duration; the first
      // update does.
      EXPECT_EQ(target->x, 0);
      run(1, 1.0f / 60);
      EXPECT_EQ(target->x, 4) << duration;
      run(5, 1.0f / 60);
      EXPECT_EQ(completions, 1) << duration << " type " << static_cast<int>(type);
      EXPECT_EQ(fw::G::tweens.size(), 0u);
    }
  }
}

TEST_F(TweenTest, ADelayThatIsNoFiniteNumberIsNone) {
  for (float delay : {INFINITY, NAN}) {
    fw::G::tweens.clear();
    auto target = std::make_shared<Target>();
    fw::TweenOptions o;
    o.startDelay = delay;
    fw::Tween::tween(target, {{"x", 4}}, 0.1f, o);
    // Ten steps of 1/60 s make about 0.17 s, enough for the 0.1 s tween only if the delay counts
    // as zero.
    run(10, 1.0f / 60);
    EXPECT_EQ(target->x, 4) << delay;
  }
}

TEST_F(TweenTest, GoneTargetCancelsWithoutCompleting) {
  auto target = std::make_shared<Target>();
  int completions = 0;
  fw::TweenOptions o;
  o.onComplete = [&](fw::Tween&) { ++completions; };
  auto tween = fw::Tween::tween(target, {{"x", 4}}, 1, o);
  run(3, 0.1f);
  // Releases the last strong reference in mid-run. The tween may not own its target, and it must
  // end as cancelled, without onComplete.
  target.reset();
  run(20, 0.1f);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(tween->cancelled());
  EXPECT_EQ(fw::G::tweens.size(), 0u);
}

TEST_F(TweenTest, CancelFromACallbackAndCancelTweensOf) {
  auto a = std::make_shared<Target>();
  auto b = std::make_shared<Target>();
  int completions = 0;
  fw::TweenOptions o;
  o.onUpdate = [&](fw::Tween& t) {
    // Cancels the tween from inside its own update. Half is reached at the fifth of the six steps,
    // so x stays at 5 and the sixth step changes nothing.
    if (t.percent() >= 0.5f) t.cancel();
  };
  o.onComplete = [&](fw::Tween&) { ++completions; };
  fw::Tween::tween(a, {{"x", 10}}, 1, o);
  fw::TweenOptions plain;
  plain.onComplete = [&](fw::Tween&) { ++completions; };
  fw::Tween::tween(b, {{"x", 10}}, 1, plain);
  fw::Tween::tween(b, {{"alpha", 0}}, 1, plain);
  run(6, 0.1f);
  EXPECT_NEAR(a->x, 5, 1e-3);
  // Only the two tweens on b are left; cancelTweensOf finds both by the target's address,
  // whichever field they drive.
  EXPECT_EQ(fw::G::tweens.size(), 2u);
  fw::Tween::cancelTweensOf(b.get());
  EXPECT_EQ(fw::G::tweens.size(), 0u);
  run(10, 0.1f);
  EXPECT_NEAR(a->x, 5, 1e-3);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, UnknownOrTextFieldsAreSkippedAndTheRestTweens) {
  auto target = std::make_shared<Target>();
  // "nope" is not in the table and "label" holds text. Neither may stop "whole" in the same list
  // from reaching 8.
  fw::Tween::tween(target, {{"nope", 3}, {"label", 1}, {"whole", 8}}, 0.2f);
  run(3, 0.1f);
  EXPECT_EQ(target->whole, 8);
  EXPECT_EQ(target->label, "a");
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheTweenStillEnds) {
  auto target = std::make_shared<Target>();
  fw::TweenOptions o;
  // Throws on every update; the exception must not leave the manager's update or keep the tween
  // from reaching its end.
  o.onUpdate = [](fw::Tween&) { throw std::runtime_error("bad update"); };
  fw::Tween::tween(target, {{"x", 2}}, 0.2f, o);
  run(3, 0.1f);
  EXPECT_EQ(target->x, 2);
  EXPECT_EQ(fw::G::tweens.size(), 0u);
}

TEST_F(TweenTest, PersistStaysFinishedAndInactiveAndPausedTweensHold) {
  auto target = std::make_shared<Target>();
  fw::TweenOptions o;
  o.type = fw::TweenType::PERSIST;
  auto persist = fw::Tween::tween(target, {{"x", 1}}, 0.2f, o);
  // A number tween needs no target or callback. Made inactive at once, it stays in the manager but
  // gains no progress.
  auto paused = fw::Tween::num(0, 1, 1);
  paused->active = false;
  run(5, 0.1f);
  EXPECT_TRUE(persist->finished);
  EXPECT_FALSE(persist->active);
  EXPECT_EQ(paused->percent(), 0);
  // The finished persistent tween and the paused one both still count, since neither is removed.
  EXPECT_EQ(fw::G::tweens.size(), 2u);
}

TEST_F(TweenTest, TweenStartedInACompletionRunsFromTheNextStep) {
  auto target = std::make_shared<Target>();
  fw::TweenOptions o;
  // Adds a tween while the manager is in the middle of an update. It must not also run in that
  // step, so "whole" is still 0 after the first run and reaches 5 in the second.
  o.onComplete = [&](fw::Tween&) { fw::Tween::tween(target, {{"whole", 5}}, 0.1f); };
  fw::Tween::tween(target, {{"x", 1}}, 0.1f, o);
  run(1, 0.1f);
  EXPECT_EQ(target->x, 1);
  EXPECT_EQ(target->whole, 0);
  run(1, 0.1f);
  EXPECT_EQ(target->whole, 5);
}

TEST_F(TweenTest, SpriteAndCameraFieldsTweenByName) {
  auto sprite = std::make_shared<fw::Sprite>(10, 20);
  sprite->setAlpha(0);
  auto camera = std::make_shared<fw::Camera>();
  fw::TweenOptions o;
  o.ease = fw::ease::circOut;
  fw::Tween::tween(sprite, {{"y", 30}, {"alpha", 1}}, 1, o);
  fw::Tween::tween(camera, {{"zoom", 1.3}}, 0.5f, o);
  // 60 steps of 1/60 s cover the sprite's whole 1 s tween and twice the camera's 0.5 s. Fields not
  // named, such as x, keep their value.
  run(60, 1.0f / 60);
  EXPECT_EQ(sprite->y, 30);
  EXPECT_EQ(sprite->alpha(), 1);
  EXPECT_EQ(sprite->x, 10);
  EXPECT_FLOAT_EQ(camera->zoom(), 1.3f);
}

TEST_F(TweenTest, ColourTweenBlendsTintAndAlphaAndAngleTweenTurns) {
  auto sprite = std::make_shared<fw::Sprite>();
  // The top byte of each colour is alpha. Halfway, red falls from 255 and blue rises to 255, both
  // giving 0x80, while alpha goes from 255 towards 128, about 191. The sprite keeps alpha apart,
  // so color compares as RGB only.
  fw::Tween::color(sprite, 2, 0xFFFF0000, 0x800000FF);
  fw::Tween::angle(sprite, 0, -10, 2, {});
  run(1, 1);
  EXPECT_EQ(sprite->color, 0x800080u);
  EXPECT_NEAR(sprite->alpha(), (255 + 128) / 2 / 255.0f, 1.0f / 255);
  EXPECT_FLOAT_EQ(sprite->angle, -5);
  run(1, 1);
  EXPECT_EQ(sprite->color, 0x0000FFu);
  EXPECT_NEAR(sprite->alpha(), 128 / 255.0f, 1e-6);
  EXPECT_EQ(sprite->angle, -10);
  // A destroyed sprite, or one released, ends its tweens quietly.
  auto released = std::make_shared<fw::Sprite>();
  fw::Tween::angle(sprite, 0, 90, 4, {});
  fw::Tween::tween(released, {{"x", 5}}, 4);
  run(1, 1);
  // The test still holds this sprite, so it is destroy that ends the tween, not a lost reference.
  // The angle stays at the 22.5 reached after 1 s of 90 degrees over 4 s.
  sprite->destroy();
  released.reset();
  run(1, 1);
  EXPECT_EQ(sprite->angle, 22.5f);
  EXPECT_EQ(fw::G::tweens.size(), 0u);
}

}  // namespace
