/*
 * Checks a wiggle effect from two sides: what its getters return and what its shader holds under
 * the matching uniform name. Each test builds a fresh effect, so no uniform value carries over
 * from one test to the next.
 */
#include "characters/WiggleEffect.h"

#include <gtest/gtest.h>

TEST(WiggleEffect, StartsWithItsClockAtZeroAndOtherUniformsUnset) {
  WiggleEffect effect;
  ASSERT_NE(effect.shader, nullptr);
  EXPECT_FLOAT_EQ(effect.shader->getFloat("uTime"), 0);
  EXPECT_EQ(effect.effectType(), WiggleEffectType::DREAMY);
  EXPECT_FLOAT_EQ(effect.waveSpeed(), 0);
  EXPECT_FLOAT_EQ(effect.waveFrequency(), 0);
  EXPECT_FLOAT_EQ(effect.waveAmplitude(), 0);
  // DREAMY has index 0, so an effectType uniform reading 0 agrees with the default type checked
  // above.
  for (const char* name : {"effectType", "uSpeed", "uFrequency", "uWaveAmplitude"})
    EXPECT_FLOAT_EQ(effect.shader->getFloat(name), 0) << name;
}

TEST(WiggleEffect, SettersStoreAndPushTheirUniforms) {
  WiggleEffect effect;
  EXPECT_FLOAT_EQ(effect.set_waveSpeed(2.5f), 2.5f);
  EXPECT_FLOAT_EQ(effect.set_waveFrequency(5), 5);
  EXPECT_FLOAT_EQ(effect.set_waveAmplitude(0.1f), 0.1f);
  EXPECT_FLOAT_EQ(effect.waveSpeed(), 2.5f);
  EXPECT_FLOAT_EQ(effect.shader->getFloat("uSpeed"), 2.5f);
  EXPECT_FLOAT_EQ(effect.shader->getFloat("uFrequency"), 5);
  EXPECT_FLOAT_EQ(effect.shader->getFloat("uWaveAmplitude"), 0.1f);

  // The type reaches the shader as a float, so each enumerator is paired with the exact number its
  // uniform must hold.
  const struct {
    WiggleEffectType type;
    float index;
  } types[] = {{WiggleEffectType::DREAMY, 0},
               {WiggleEffectType::WAVY, 1},
               {WiggleEffectType::HEAT_WAVE_HORIZONTAL, 2},
               {WiggleEffectType::HEAT_WAVE_VERTICAL, 3},
               {WiggleEffectType::FLAG, 4}};
  for (const auto& t : types) {
    EXPECT_EQ(effect.set_effectType(t.type), t.type);
    EXPECT_EQ(effect.effectType(), t.type);
    EXPECT_FLOAT_EQ(effect.shader->getFloat("effectType"), t.index);
  }
}

TEST(WiggleEffect, UpdateAdvancesTheClockInTheCallersUnit) {
  WiggleEffect effect;
  // The steps are added unscaled: 600 + 0.25 must read 600.25.
  effect.update(600);  // one beat in ms at 100 BPM
  effect.update(0.25f);
  EXPECT_FLOAT_EQ(effect.shader->getFloat("uTime"), 600.25f);
}
