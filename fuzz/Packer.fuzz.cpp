// Any text handed to the packer atlas reader gives frames or null, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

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
  for (const fw::Frame& f : frames->frames)
    if (!(f.source.width >= 0) || !(f.source.height >= 0)) __builtin_trap();
  return 0;
}
