// Any text handed to the Sparrow atlas reader gives frames or null, never a crash; the frames it keeps lie
// inside the image, there are no more than the limit of them, and they can be animated and drawn.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/Camera.h"
#include "AtlasChecks.h"
#include "framework/Frames.h"
#include "framework/Sprite.h"
#include "framework/Trace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    fw::setTraceSink([](const std::string&) {});
    return true;
  }();
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto frames = fw::Frames::fromSparrow(std::make_shared<fw::Graphic>(16, 16), text, "fuzz.xml");
  if (!frames) return 0;
  if (frames->size() > fw::Frames::MAX_FRAMES) __builtin_trap();
  for (const fw::Frame& f : frames->frames)
    if (!insideTheGraphic(f, 16, 16)) __builtin_trap();
  auto sprite = std::make_shared<fw::Sprite>();
  sprite->setFrames(frames);
  sprite->animation.addByPrefix("a", "", 24, false);
  sprite->animation.addByIndices("b", "", {0, 1, 2, 3}, "", 24, false);
  sprite->animation.play("a");
  sprite->updateHitbox();
  auto camera = std::make_shared<fw::Camera>(0, 0, 64, 64);
  sprite->cameras = {camera};
  sprite->update(0.1f);
  sprite->draw();
  return 0;
}
