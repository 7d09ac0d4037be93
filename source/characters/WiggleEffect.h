#pragma once
// A wave distortion of a sprite's image: a fragment shader that shifts each pixel's texture coordinate by sine
// waves moving over time. A sprite shows it when its shader is set to the effect's shader.
#include "framework/Basic.h"
#include "framework/Shader.h"

// Its index is the value the shader receives.
enum class WiggleEffectType { DREAMY, WAVY, HEAT_WAVE_HORIZONTAL, HEAT_WAVE_VERTICAL, FLAG };

class WiggleShader : public fw::Shader {
 public:
  WiggleShader();
  static const char* const FRAGMENT_SOURCE;
};

class WiggleEffect {
 public:
  WiggleEffect();

  fw::Ref<WiggleShader> shader;

  WiggleEffectType effectType() const { return effectType_; }
  float waveSpeed() const { return waveSpeed_; }
  float waveFrequency() const { return waveFrequency_; }
  float waveAmplitude() const { return waveAmplitude_; }

  // Each stores the value and pushes it into the shader's uniform; until then the shader keeps its default 0.
  WiggleEffectType set_effectType(WiggleEffectType value);
  float set_waveSpeed(float value);
  float set_waveFrequency(float value);
  float set_waveAmplitude(float value);

  // Advances the shader's clock; the caller chooses the unit.
  void update(float elapsed);

 private:
  WiggleEffectType effectType_ = WiggleEffectType::DREAMY;
  float waveSpeed_ = 0;
  float waveFrequency_ = 0;
  float waveAmplitude_ = 0;
};
