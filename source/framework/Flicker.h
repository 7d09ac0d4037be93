#pragma once
// Flickering: toggles an object's visibility at an interval for a duration.
#include <functional>

#include "framework/Object.h"

namespace fw {

class Flicker {
 public:
  // duration 0 = for ever. Ends visible unless endVisibility is false.
  static void flicker(const Ref<Object>& object, float duration = 1, float interval = 0.04f, bool endVisibility = true,
                      bool forceRestart = true, std::function<void()> completionCallback = {},
                      std::function<void()> progressCallback = {});
  static bool isFlickering(const Object* object);
  static void stopFlickering(const Object* object);
  // Forgets every flicker without touching its object: called when the timers that drive them are
  // cleared (a screen switch, the shutdown), so no completion keeps the old screen alive.
  static void clearAll();
};

}  // namespace fw
