// Any text handed to the packer atlas reader gives frames or null, never a crash; the frames it keeps lie
// inside the image, and there are no more than the limit of them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "AtlasChecks.h"
#include "framework/Frames.h"
#include "framework/Trace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    fw::setTraceSink([](const std::string&) {});
    return true;
  }();
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto frames = fw::Frames::fromSpriteSheetPacker(std::make_shared<fw::Graphic>(16, 16), text, "fuzz.txt");
  if (!frames) return 0;
  if (frames->empty() && !text.empty()) {
    // Only blank text may give no frames without an error.
    for (char c : text)
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') __builtin_trap();
  }
  if (frames->size() > fw::Frames::MAX_FRAMES) __builtin_trap();
  for (const fw::Frame& f : frames->frames)
    if (!insideTheGraphic(f, 16, 16)) __builtin_trap();
  return 0;
}
