#pragma once
// Atlas building: frames drawn on canvases are trimmed, identical ones shared, packed on shelves and
// written as a PNG with a Sparrow XML or a packer text frame list.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Pack.h"

namespace cg {

// The page is encoded shelf by shelf, so it is never held whole. A frame is added in one of two ways:
//  - addSeq draws it at once and keeps its trimmed pixels until the atlas is written;
//  - addLazy / addSeqLazy keep only its drawing function: writing draws it once to learn its trimmed
//    size and a hash of its pixels, packs the page from those, then draws each distinct frame again
//    straight into its place in the page. The function must draw the same pixels each time (a frame
//    that does not is reported as an error), and what it refers to must outlive write(): capture
//    loop variables by value.
// Large atlases add their frames lazily: they then hold one frame and one shelf of the page at a time.
class Atlas {
 public:
  enum class Kind { Sparrow, Packer };
  using Draw = std::function<void(Image&)>;  // on a cleared canvas of the frame's size
  explicit Atlas(Kind kind = Kind::Sparrow) : kind_(kind), trim_(kind == Kind::Sparrow) {}
  // Keep whole canvases (for atlases whose users size things from a frame's stored rectangle). Set
  // before adding frames.
  Atlas& noTrim() {
    trim_ = false;
    return *this;
  }

  // One frame (name as written, e.g. "BF idle dance0003") of a w × h canvas, drawn when the atlas is
  // written. Sparrow frames are trimmed; packer frames keep their whole canvas (that format has no trim).
  void addLazy(const std::string& name, int w, int h, Draw draw);
  // Frames prefix0000 … prefix(n-1) from a drawing function of the frame index, drawn at write time.
  template <class F>
  void addSeqLazy(const std::string& prefix, int n, int w, int h, F draw) {
    auto shared = std::make_shared<F>(std::move(draw));
    for (int i = 0; i < n; ++i) addLazy(frameName(prefix, i), w, h, [shared, i](Image& img) { (*shared)(img, i); });
  }
  // Frames prefix0000 … prefix(n-1), drawn now.
  template <class F>
  void addSeq(const std::string& prefix, int n, int w, int h, F&& draw) {
    for (int i = 0; i < n; ++i) {
      Image img(w, h);
      draw(img, i);
      addDrawn(frameName(prefix, i), img.surface.get());
    }
  }
  static std::string frameName(const std::string& prefix, int i);

  // Writes "<base>.png" and "<base>.xml" (or ".txt") into the sink; base is a pack path without extension.
  void write(Sink& sink, const std::string& base) const;
  std::size_t frameCount() const { return frames_.size(); }

  // A frame's visible part: its box on the canvas and two unrelated hashes of its pixels, so that
  // frames are told equal without keeping them.
  struct Trimmed {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::uint64_t hash = 0, hash2 = 0;
    bool samePixels(const Trimmed& o) const { return w == o.w && h == o.h && hash == o.hash && hash2 == o.hash2; }
  };

 private:
  void addDrawn(const std::string& name, cairo_surface_t* canvas);
  struct Frame {
    std::string name;
    int w = 0, h = 0;
    Draw draw;        // lazy frames
    Trimmed trimmed;  // frames drawn at once
    Surface pixels;   // their trimmed pixels, unless an earlier frame drawn at once has the same
  };
  Kind kind_;
  bool trim_;
  std::vector<Frame> frames_;
};

std::string xmlEscape(const std::string& s);

}  // namespace cg
