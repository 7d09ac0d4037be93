/*
 * Checks on the content pack how a story menu figure changes character: its mirroring, its size
 * and its hiding on an empty id.
 */
#include "menus/MenuCharacter.h"

#include <gtest/gtest.h>

#include "support/ContentPack.h"

namespace {

using MenuCharacterTest = testsupport::ContentTest;

// The figure is flipped when the constructor's last argument differs from the character's own
// setting: with true, "bf" is not flipped and "tovrin" is; with false, "bf" is.
TEST_F(MenuCharacterTest, MirrorsWhenTheSettingDisagreesWithTheFigure) {
  MenuCharacter player(450, 25, 0.9f, true);
  player.setCharacter("bf");
  EXPECT_FALSE(player.flipX);
  player.setCharacter("tovrin");
  EXPECT_TRUE(player.flipX);
  EXPECT_FLOAT_EQ(player.offset.x, -30);
  EXPECT_FLOAT_EQ(player.offset.y, 140);
  MenuCharacter opponent(0, 100, 0.5f, false);
  opponent.setCharacter("bf");
  EXPECT_TRUE(opponent.flipX);
}

TEST_F(MenuCharacterTest, SwitchingFiguresDoesNotCompoundTheSize) {
  MenuCharacter figure(0, 0, 0.5f, true);
  const float built = figure.width;
  figure.setCharacter("bf");
  // A copy, because the switches below change figure.scale. Were the 0.5 applied on top of the
  // previous scale, the second "bf" would come out smaller.
  const fw::Point bfScale = figure.scale;
  figure.setCharacter("gf");
  figure.setCharacter("bf");
  EXPECT_FLOAT_EQ(figure.scale.x, bfScale.x);
  EXPECT_FLOAT_EQ(figure.width, built);
}

TEST_F(MenuCharacterTest, EmptyIdHidesUntilTheNextCharacter) {
  MenuCharacter figure(0, 0, 1, false);
  figure.setCharacter("");
  EXPECT_FALSE(figure.visible);
  figure.setCharacter("dad");
  EXPECT_TRUE(figure.visible);
  EXPECT_EQ(figure.animation.name(), "dad");
}

}  // namespace
