/*
 * Reads render target 0 back into an Image and hands it to savePng, which encodes and writes it.
 */
#include "platform/Renderer.h"

#include "platform/Image.h"

namespace platform {

bool saveScreenshot(Renderer& renderer, const std::filesystem::path& path, std::string& error) {
  Image image;
  if (!renderer.readPixels(0, image.rgba, image.width, image.height)) {
    error = "no frame to read back";
    return false;
  }
  return savePng(path, image, error);
}

}  // namespace platform
