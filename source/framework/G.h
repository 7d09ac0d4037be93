#pragma once
// Global access to the running game: size, time, sound, save slot, input, cameras, random numbers.
#include "framework/Camera.h"
#include "framework/Game.h"
#include "framework/Gamepads.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "framework/Random.h"
#include "framework/Save.h"
#include "framework/Sound.h"
#include "framework/Timer.h"
#include "framework/Tween.h"

namespace fw {

struct G {
  static inline int width = 1280, height = 720;  // game area
  static inline float elapsed = 0;               // seconds of the current step
  static inline float timeScale = 1;
  static inline float maxElapsed = 0.1f;
  static inline int updateFramerate = 120, drawFramerate = 120;
  // Fixed steps of 1 / updateFramerate; off, each frame is one step of the real elapsed time.
  static inline bool fixedTimestep = true;
  static inline bool autoPause = true;
  static inline Game* game = nullptr;

  static inline Ref<State> state;  // the current state
  static inline CameraFrontEnd cameras;
  static inline Ref<Camera> camera;  // the first camera
  static inline SoundFrontEnd sound;
  static inline Save save;
  static inline Keyboard keys;
  static inline Mouse mouse;
  static inline Gamepads gamepads;
  static inline Random random;
  static inline TweenManager tweens;
  static inline TimerManager timers;

  // Deferred to the start of the next step: the current state is destroyed, then next->create(). The
  // current state's transition out runs first.
  static void switchState(Ref<State> next);
  static void resetState();  // switches to the current state's recreate(); logs when it has none
  static bool fullscreen();
  static void setFullscreen(bool on);
  // Resets every global to its start value (tests).
  static void resetForTests();

  static inline Ref<State> requestedState;
};

}  // namespace fw
