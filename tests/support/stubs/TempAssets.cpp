// TEMPORARY test stand-in for the parts of fw::Assets the display objects use, until the real asset
// libraries land; delete then. It knows no library: every image is missing and every text unreadable.
#include <filesystem>

#include "framework/Assets.h"
#include "framework/Graphic.h"
#include "framework/Trace.h"

namespace fw {

Ref<Graphic> Assets::getGraphic(const std::string& id) {
  FW_TRACE("Image not loaded: ", id, " (not found)");
  return std::make_shared<Graphic>(0, 0, color::TRANSPARENT, id);
}

std::string Assets::getText(const std::string& id) { throw AssetError(id, "not found"); }

std::optional<std::filesystem::path> Assets::fontFile(const std::string& nameOrId) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(nameOrId, ec)) return std::filesystem::path(nameOrId);
  return std::nullopt;
}

}  // namespace fw
