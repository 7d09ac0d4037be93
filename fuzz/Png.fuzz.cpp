// Any bytes handed to the PNG reader give an image or an error, never a crash or a runaway allocation.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Image image;
  std::string error;
  if (platform::decodePng(data, size, image, error)) {
    if (image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) __builtin_trap();
  }
  return 0;
}
