/*
 * Declares stateless curves that share one signature, so a caller can keep any of them as an
 * EaseFunction pointer, taken directly or looked up from a string with byName. In curves ease at
 * the start, Out curves at the end and InOut curves at both.
 */
#pragma once
// Easing functions: t in 0..1 → eased progress.
namespace fw {

using EaseFunction = float (*)(float);

namespace ease {
float linear(float t);
float quadIn(float t);
float quadOut(float t);
float quadInOut(float t);
float cubeIn(float t);
float cubeOut(float t);
float cubeInOut(float t);
float quartIn(float t);
float quartOut(float t);
float quartInOut(float t);
float quintIn(float t);
float quintOut(float t);
float quintInOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float circIn(float t);
float circOut(float t);
float circInOut(float t);
float expoIn(float t);
float expoOut(float t);
float expoInOut(float t);
// The back and elastic curves leave 0..1 on the way, so code using them must tolerate overshoot.
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float elasticIn(float t);
float elasticOut(float t);
float elasticInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float smoothStepIn(float t);
float smoothStepOut(float t);
float smoothStepInOut(float t);
float smootherStepIn(float t);
float smootherStepOut(float t);
float smootherStepInOut(float t);
// By name ("quadInOut", "linear", ...), for scripts; null when unknown.
EaseFunction byName(const char* name);
}  // namespace ease

}  // namespace fw
