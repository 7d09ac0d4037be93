/*
 * Computes the wave in the fragment shader, driven by five float uniforms. WiggleEffect mirrors
 * four of them for its getters, while the clock lives only in the uTime uniform. Regular update
 * calls make the wave move; an amplitude of 0 leaves the image undistorted.
 */
#include "characters/WiggleEffect.h"

#include <memory>

// Our uniforms are floats, so the pattern index arrives as a float and is rounded back to an int.
const char* const WiggleShader::FRAGMENT_SOURCE = R"(
uniform float uTime;
uniform float effectType;
uniform float uSpeed;
uniform float uFrequency;
uniform float uWaveAmplitude;

vec2 sineWave(vec2 pt) {
  float x = 0.0;
  float y = 0.0;
  int type = int(floor(effectType + 0.5));
  float phase = uTime * uSpeed;
  if (type == 0) {
    x = sin(pt.y * uFrequency + phase) * uWaveAmplitude;
  } else if (type == 1) {
    y = sin(pt.x * uFrequency + phase) * uWaveAmplitude;
  } else if (type == 2) {
    x = sin(pt.x * uFrequency + phase) * uWaveAmplitude;
  } else if (type == 3) {
    y = sin(pt.y * uFrequency + phase) * uWaveAmplitude;
  } else if (type == 4) {
    y = sin(pt.y * uFrequency + 10.0 * pt.x + phase) * uWaveAmplitude;
    x = sin(pt.x * uFrequency + 5.0 * pt.y + phase) * uWaveAmplitude;
  }
  return vec2(pt.x + x, pt.y + y);
}

void main() {
  // The sample is used as it is: the sprite's alpha and tint do not apply to this effect.
  fragColor = texture(bitmap, sineWave(openfl_TextureCoordv));
}
)";

WiggleShader::WiggleShader() : fw::Shader(FRAGMENT_SOURCE) {}

// The clock is set to 0 here because update reads it back before adding to it.
WiggleEffect::WiggleEffect() : shader(std::make_shared<WiggleShader>()) { shader->setFloat("uTime", 0); }

// The enum's order is part of the shader's contract: FLAG arrives as 4.0 and selects the branch
// that bends both axes.
WiggleEffectType WiggleEffect::set_effectType(WiggleEffectType value) {
  effectType_ = value;
  shader->setFloat("effectType", static_cast<float>(static_cast<int>(value)));
  return value;
}

float WiggleEffect::set_waveSpeed(float value) {
  waveSpeed_ = value;
  shader->setFloat("uSpeed", value);
  return value;
}

// Multiplies the texture coordinate inside the sine, so about 6.28 fits one full wave into
// coordinates 0 to 1.
float WiggleEffect::set_waveFrequency(float value) {
  waveFrequency_ = value;
  shader->setFloat("uFrequency", value);
  return value;
}

// Measured in texture coordinates: 0.1 shifts a sample by up to a tenth of the texture.
float WiggleEffect::set_waveAmplitude(float value) {
  waveAmplitude_ = value;
  shader->setFloat("uWaveAmplitude", value);
  return value;
}

// The phase is time multiplied by speed, so changing the speed midway makes the wave jump: at time
// 10, going from 1 to 2 moves the phase from 10 to 20.
void WiggleEffect::update(float elapsed) { shader->setFloat("uTime", shader->getFloat("uTime") + elapsed); }
