/*
 * Gives an object a picture: a set of frames, one of which is current, drawn as a textured quad on
 * each of its cameras. The graphic loaders all end in setFrames(), which resets the animations,
 * the current frame and the hitbox. Drawing syncs the animation first, then drawFrameOn() clips,
 * flips, scales and rotates the frame's four corners and hands the quad to the camera. The frame
 * size follows the current frame, while the hitbox changes only when frames are set,
 * updateHitbox() runs or a caller writes it.
 */
#include "framework/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "framework/Assets.h"
#include "framework/Camera.h"
#include "framework/G.h"
#include "framework/Shader.h"

namespace fw {

namespace {

constexpr float DEG = 3.14159265358979323846f / 180.0f;

// Solid graphics shared by key while anything holds them.
std::unordered_map<std::string, std::weak_ptr<Graphic>>& solidCache() {
  // Weak references, so the cache alone never keeps a graphic in memory; the sprites using it do.
  static std::unordered_map<std::string, std::weak_ptr<Graphic>> cache;
  return cache;
}

}  // namespace

Sprite::Sprite(float x_, float y_, const std::string& graphicId) : Object(x_, y_) {
  if (!graphicId.empty()) loadGraphic(graphicId);
}

Sprite::~Sprite() = default;

Sprite& Sprite::loadGraphic(const std::string& id, bool animated, int fw, int fh, bool unique, const std::string& key) {
  Ref<Graphic> g = Assets::getGraphic(id);
  // A graphic that cannot be had becomes an empty 0x0 one under the same id, so the sprite still
  // has frames and drawFrameOn() simply skips it.
  if (!g) g = std::make_shared<Graphic>(0, 0, color::TRANSPARENT, id);
  if (unique) g = g->copy(key.empty() ? id : key);
  return loadGraphic(std::move(g), animated, fw, fh);
}

Sprite& Sprite::loadGraphic(Ref<Graphic> g, bool animated, int fw, int fh) {
  if (!g) g = std::make_shared<Graphic>(0, 0);
  if (!animated) {
    setFrames(Frames::single(g));
    return *this;
  }
  // Without sizes the cells are squares of the graphic's shorter side: a 96x32 strip is cut into
  // 32x32 cells. The clamps below keep a cell from being larger than the graphic.
  if (fw <= 0) fw = std::min(g->height(), g->width());
  if (fh <= 0) fh = fw;
  fw = std::min(fw, g->width());
  fh = std::min(fh, g->height());
  setFrames(Frames::fromGrid(g, fw, fh));
  return *this;
}

Sprite& Sprite::makeGraphic(int w, int h, Color c, bool unique, const std::string& key) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  std::string k = key;
  if (k.empty()) {
    char buf[64];
    // The default key spells out size and colour, so equal requests share one graphic.
    std::snprintf(buf, sizeof buf, "solid:%dx%d:%08X", w, h, static_cast<unsigned>(c));
    k = buf;
  }
  Ref<Graphic> g;
  auto& cache = solidCache();
  if (!unique) {
    auto it = cache.find(k);
    if (it != cache.end()) {
      g = it->second.lock();
      // A caller's own key says nothing about size, so a cached graphic of another size is passed
      // over and its entry replaced below.
      if (g && (g->width() != w || g->height() != h)) g = nullptr;
    }
  }
  if (!g) {
    g = std::make_shared<Graphic>(w, h, c, k);
    if (!unique) {
      // Expired entries go when the cache is touched again, so it stays as small as what is in use.
      for (auto it = cache.begin(); it != cache.end();) it = it->second.expired() ? cache.erase(it) : std::next(it);
      cache[k] = g;
    }
  }
  return loadGraphic(g);
}

void Sprite::setFrames(Ref<Frames> f) {
  animation.removeAll();
  frames_ = std::move(f);
  frameIndex_ = 0;
  // Null or empty frames give no first frame, and the frame size and hitbox become 0. Scale and
  // offset keep their values.
  const Frame* first = frame();
  frameWidth = first ? static_cast<int>(first->sourceSize.x) : 0;
  frameHeight = first ? static_cast<int>(first->sourceSize.y) : 0;
  width = static_cast<float>(frameWidth);
  height = static_cast<float>(frameHeight);
  centerOrigin();
}

void Sprite::setAlpha(float a) {
  if (!(a > 0)) a = 0;  // NaN as well
  alpha_ = std::min(a, 1.0f);
}

const Frame* Sprite::frame() const {
  if (!frames_ || frameIndex_ < 0 || frameIndex_ >= static_cast<int>(frames_->size())) return nullptr;
  return &frames_->frames[static_cast<std::size_t>(frameIndex_)];
}

void Sprite::showFrame(int index) {
  const int n = numFrames();
  if (n == 0) return;
  // An index out of range shows the nearest frame: 9 of 4 frames shows frame 3. The hitbox is left
  // alone, so frames of differing sizes do not disturb collisions.
  frameIndex_ = std::clamp(index, 0, n - 1);
  const Frame& f = frames_->frames[static_cast<std::size_t>(frameIndex_)];
  frameWidth = static_cast<int>(f.sourceSize.x);
  frameHeight = static_cast<int>(f.sourceSize.y);
}

void Sprite::setFrameIndex(int index) { showFrame(index); }

void Sprite::setGraphicSize(int w, int h) {
  if (w <= 0 && h <= 0) return;
  if (frameWidth <= 0 || frameHeight <= 0) return;
  const float sx = static_cast<float>(w) / frameWidth, sy = static_cast<float>(h) / frameHeight;
  // A side of 0 or less takes the other side's scale, which keeps the proportions: a 100x50 frame
  // with (200, 0) gets scale 2 on both axes. The hitbox stays as it was until updateHitbox().
  scale.set(w > 0 ? sx : sy, h > 0 ? sy : sx);
}

void Sprite::updateHitbox() {
  animation.sync();
  width = std::fabs(scale.x) * frameWidth;
  height = std::fabs(scale.y) * frameHeight;
  // Makes up for scaling about the origin, so the picture covers the hitbox. A frame 100 wide at
  // scale 2 gets width 200 and offset -50; with the origin at 50, its left edge is drawn at x + 50
  // + 50 - 100 = x.
  offset.set(-0.5f * (width - frameWidth), -0.5f * (height - frameHeight));
  centerOrigin();
}

void Sprite::centerOffsets(bool adjustPosition) {
  animation.sync();
  offset.set((frameWidth - width) * 0.5f, (frameHeight - height) * 0.5f);
  // Moving by the new offset cancels it when drawing, so a sprite whose offset was 0 stays put on
  // screen while its hitbox moves to the middle of the frame.
  if (adjustPosition) {
    x += offset.x;
    y += offset.y;
  }
}

Point Sprite::getGraphicMidpoint() const { return {x + frameWidth * 0.5f, y + frameHeight * 0.5f}; }

void Sprite::update(float elapsed) {
  Object::update(elapsed);
  animation.update(elapsed);
}

void Sprite::draw() {
  animation.sync();
  const Frame* f = frame();
  if (!f || alpha_ <= 0) return;
  for (const Ref<Camera>& camera : drawCameras()) {
    if (camera && camera->exists && camera->visible) drawFrameOn(*camera, *f, clipRect);
  }
}

// Unlike draw(), this ignores the sprite's camera list and the camera's exists and visible flags.
void Sprite::drawOn(Camera& camera) {
  animation.sync();
  if (const Frame* f = frame()) drawFrameOn(camera, *f, clipRect);
}

void Sprite::drawFrameOn(Camera& camera, const Frame& f, const std::optional<Rect>& clip) {
  if (alpha_ <= 0 || !frames_ || !frames_->graphic) return;
  Graphic& g = *frames_->graphic;
  if (g.empty()) return;

  // The region inside the full frame, clipped.
  const float dw = f.displayWidth(), dh = f.displayHeight();
  // Edges are in unscaled, unflipped pixels of the full frame, and the clip rectangle is read in
  // the same space. It therefore flips, scales and turns with the picture.
  float left = f.offset.x, top = f.offset.y, right = left + dw, bottom = top + dh;
  if (clip) {
    left = std::max(left, clip->x);
    top = std::max(top, clip->y);
    right = std::min(right, clip->x + clip->width);
    bottom = std::min(bottom, clip->y + clip->height);
  }
  if (!(right > left) || !(bottom > top)) return;

  const Animation* anim = animation.curAnim();
  // The sprite's flip and the animation's flip cancel out when both are set.
  const bool fx = flipX != (anim && anim->flipX), fy = flipY != (anim && anim->flipY);
  const float fullW = f.sourceSize.x, fullH = f.sourceSize.y;
  const float c = angle != 0 ? std::cos(angle * DEG) : 1.0f, s = angle != 0 ? std::sin(angle * DEG) : 0.0f;
  // Where the origin lands in the world; the corners are scaled and rotated around this point.
  const float px = x - offset.x + origin.x, py = y - offset.y + origin.y;
  const float invW = 1.0f / g.width(), invH = 1.0f / g.height();

  DrawQuad quad;
  const float lx[4] = {left, right, right, left}, ly[4] = {top, top, bottom, bottom};
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  const float tint = alpha_;
  // Colour is multiplied by alpha beforehand: a full red channel at alpha 0.5 gives r 0.5 and a
  // 0.5.
  const float r = color::red(color) / 255.0f * tint, gr = color::green(color) / 255.0f * tint,
              b = color::blue(color) / 255.0f * tint;
  for (int i = 0; i < 4; ++i) {
    // Texture coordinates: the point's place in the stored region. A rotated region holds the picture
    // turned clockwise, so the upright top-left is its top-right and the upright left column its top row.
    const float rx = lx[i] - f.offset.x, ry = ly[i] - f.offset.y;
    // For an upright size of 20x30 the stored region is 30x20. The upright top-left (0, 0) reads
    // from 30 across and 0 down, the upright bottom-left (0, 30) from 0 across and 0 down.
    const float sx = f.rotated ? f.source.x + (dh - ry) : f.source.x + rx;
    const float sy = f.rotated ? f.source.y + rx : f.source.y + ry;
    platform::Vertex& v = quad.v[i];
    v.u = sx * invW;
    v.v = sy * invH;
    // Position: flipped within the full frame, then about the origin, scaled, rotated, placed.
    const float fxp = (fx ? fullW - lx[i] : lx[i]) - origin.x;
    // Mirroring uses the full frame, not the trimmed region, so the trimmed margin changes sides
    // too: in a frame 40 high, y 10 becomes 30.
    const float fyp = (fy ? fullH - ly[i] : ly[i]) - origin.y;
    const float ax = fxp * scale.x, ay = fyp * scale.y;
    v.x = px + ax * c - ay * s;
    v.y = py + ax * s + ay * c;
    v.r = r;
    v.g = gr;
    v.b = b;
    v.a = tint;
    // The bounds are taken from the transformed corners, so the camera test below also holds for
    // rotated and negatively scaled sprites.
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
  }
  if (!camera.overlaps(Rect(minX, minY, maxX - minX, maxY - minY), scrollFactor)) return;
  // The quad carries plain pointers; the sprite's frames and shader references remain the owners.
  quad.graphic = &g;
  quad.smooth = antialiasing;
  quad.blend = blend;
  quad.shader = shader.get();
  camera.drawQuad(quad, scrollFactor);
}

void Sprite::destroy() {
  animation.removeAll();
  // With the frames gone frame() returns null, so a later draw() does nothing.
  frames_ = nullptr;
  shader = nullptr;
  Object::destroy();
}

const PropertyTable& Sprite::propertyTable() {
  // Built once, on first use, on top of Object's table, so the inherited properties are found
  // through it too.
  static const PropertyTable table = [] {
    PropertyTable t(&Object::propertyTable());
    t.accessor("alpha", &Sprite::alpha, &Sprite::setAlpha)
        .field("color", &Sprite::color)
        .field("flipX", &Sprite::flipX)
        .field("flipY", &Sprite::flipY)
        .field("antialiasing", &Sprite::antialiasing)
        .point("offset", &Sprite::offset)
        .point("origin", &Sprite::origin)
        .point("scale", &Sprite::scale)
        .field("frameWidth", &Sprite::frameWidth, false)
        .field("frameHeight", &Sprite::frameHeight, false)
        .computed<Sprite>("animation.name", [](const Sprite& s) { return Value(s.animation.name()); })
        .accessor<Sprite, int>(
            "animation.curFrame", [](const Sprite& s) { return s.animation.curFrame(); },
            [](Sprite& s, int frame) { s.animation.setCurFrame(frame); })
        .computed<Sprite>("animation.finished", [](const Sprite& s) { return Value(s.animation.finished()); });
    return t;
  }();
  return table;
}

}  // namespace fw
