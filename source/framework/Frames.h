#pragma once
// Frames of a graphic: Sparrow XML atlases (trimmed and rotated frames), packer text atlases, grids.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Basic.h"
#include "framework/Graphic.h"
#include "framework/Math.h"

namespace fw {

struct Frame {
  std::string name;
  // Region in the graphic as stored. A rotated frame is stored turned 90° clockwise (as packing tools
  // write rotated="true") and is drawn turned back counter-clockwise; its region is the turned one, so
  // region width = displayed height.
  Rect source;
  bool rotated = false;
  Point offset;      // trim offset: where the region's top-left sits inside the full frame (-frameX, -frameY)
  Point sourceSize;  // full, untrimmed frame size (frameWidth, frameHeight)
  // Size of the region once turned upright.
  float displayWidth() const { return rotated ? source.height : source.width; }
  float displayHeight() const { return rotated ? source.width : source.height; }
};

class Frames {
 public:
  explicit Frames(Ref<Graphic> graphic) : graphic(std::move(graphic)) {}
  Ref<Graphic> graphic;
  std::vector<Frame> frames;

  std::size_t size() const { return frames.size(); }
  bool empty() const { return frames.empty(); }
  const Frame* byName(std::string_view name) const;
  int indexOf(std::string_view name) const;  // -1 when absent
  // Frame indices whose names start with the prefix, in atlas order (callers sort by numeric suffix).
  std::vector<int> indicesWithPrefix(std::string_view prefix) const;

  // Limits on an atlas description, so a broken or hostile file costs bounded time and memory.
  // 4 MiB holds the frame limit at 256 bytes a frame; parsing it costs at most ~80 MB for a moment.
  static constexpr std::size_t MAX_DESCRIPTION_BYTES = 4u << 20;
  static constexpr std::size_t MAX_FRAMES = 16384;  // entries read; later ones are ignored, with a line
  static constexpr int MAX_FRAME_MESSAGES = 16;     // bad frames named one by one; the rest are counted

  // Parsers. A malformed or oversized description gives null and one log line naming the id. A bad frame
  // (missing, unreadable or partial region or trim, negative size, region outside a loaded graphic, no
  // name) is skipped with a log line naming the id and the frame.
  static Ref<Frames> fromSparrow(Ref<Graphic> graphic, std::string_view xml, const std::string& id = "");
  static Ref<Frames> fromSpriteSheetPacker(Ref<Graphic> graphic, std::string_view text, const std::string& id = "");
  // Row-major cells of frameWidth × frameHeight (0 = the whole graphic's size).
  static Ref<Frames> fromGrid(Ref<Graphic> graphic, int frameWidth, int frameHeight);
  // The whole graphic as one frame.
  static Ref<Frames> single(Ref<Graphic> graphic);
  // Loaders by asset id (image id, description id); both use fw::Assets and its caches. They never give
  // null: a missing or malformed file is logged once, naming it, and gives frames without any frame.
  static Ref<Frames> loadSparrow(const std::string& imageId, const std::string& xmlId);
  static Ref<Frames> loadPacker(const std::string& imageId, const std::string& txtId);
};

}  // namespace fw
