#pragma once
// Atlas building: frames drawn on canvases are trimmed, identical ones shared, packed on shelves and
// written as a PNG with a Sparrow XML or a packer text frame list.
#include <string>
#include <vector>

#include "Canvas.h"
#include "Pack.h"

namespace cg {

class Atlas {
 public:
  enum class Kind { Sparrow, Packer };
  explicit Atlas(Kind kind = Kind::Sparrow) : kind_(kind), trim_(kind == Kind::Sparrow) {}
  // Keep whole canvases (for atlases whose users size things from a frame's stored rectangle).
  Atlas& noTrim() {
    trim_ = false;
    return *this;
  }

  // Adds one frame (name as written, e.g. "BF idle dance0003"). Sparrow frames are trimmed to their
  // visible pixels; packer frames keep their whole canvas (that format carries no trim).
  void add(const std::string& name, cairo_surface_t* canvas);
  // Adds frames prefix0000 … prefix(n-1) from a drawing function of the frame index.
  template <class F>
  void addSeq(const std::string& prefix, int n, int w, int h, F&& draw) {
    for (int i = 0; i < n; ++i) {
      Image img(w, h);
      draw(img, i);
      add(frameName(prefix, i), img.surface.get());
    }
  }
  static std::string frameName(const std::string& prefix, int i);

  // Writes "<base>.png" and "<base>.xml" (or ".txt") into the sink; base is a pack path without extension.
  void write(Sink& sink, const std::string& base) const;
  // Composes the packed page (for previews).
  std::size_t frameCount() const { return frames_.size(); }

 private:
  struct Piece {
    Surface img;
    int w = 0, h = 0;
    std::uint64_t hash = 0;
    int x = 0, y = 0;  // packed position
  };
  struct FrameRef {
    std::string name;
    int piece;
    int trimX, trimY;    // where the piece sits inside the frame canvas
    int frameW, frameH;  // the canvas size
  };
  Kind kind_;
  bool trim_;
  std::vector<Piece> pieces_;
  std::vector<FrameRef> frames_;
};

std::string xmlEscape(const std::string& s);

}  // namespace cg
