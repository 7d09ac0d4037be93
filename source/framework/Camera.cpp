/*
 * Collects the quads drawn on a camera, renders them to that camera's own target and composites
 * the cameras into one picture of the game's size. drawQuad() converts world positions to view
 * positions and queues them in batches; Camera::render() draws the queue, adds flash and fade on
 * top and empties it for the next frame. CameraFrontEnd::render() runs this for the visible
 * cameras, then places their targets by position, shake, angle and alpha. Scrolling and effects
 * advance in update(), so a frame's quads should be queued after it.
 */
#include "framework/Camera.h"

#include <algorithm>
#include <cmath>

#include "framework/G.h"
#include "framework/Graphic.h"
#include "framework/Object.h"
#include "framework/Shader.h"

namespace fw {

namespace {

constexpr float DEG = 3.14159265358979323846f / 180.0f;

// Premultiplied colour of an ARGB value at an extra alpha.
void setColor(platform::Vertex& v, Color c, float alpha) {
  // The colour channels are scaled by the combined alpha: an alpha byte of 128 at extra alpha 0.5
  // gives a = 0.251, and full red becomes r = 0.251.
  float a = color::alpha(c) / 255.0f * alpha;
  v.r = color::red(c) / 255.0f * a;
  v.g = color::green(c) / 255.0f * a;
  v.b = color::blue(c) / 255.0f * a;
  v.a = a;
}

void solidQuad(std::vector<platform::Vertex>& out, float w, float h, Color c, float alpha) {
  platform::Vertex v[4];
  // Corners run top left, top right, bottom right, bottom left, the order the composite quads use
  // too.
  v[0].x = 0, v[0].y = 0;
  v[1].x = w, v[1].y = 0, v[1].u = 1;
  v[2].x = w, v[2].y = h, v[2].u = 1, v[2].v = 1;
  v[3].x = 0, v[3].y = h, v[3].v = 1;
  for (auto& vert : v) setColor(vert, c, alpha);
  out.insert(out.end(), v, v + 4);
}

// Runs a callback that may be replaced or cleared while it runs (it may start the next effect).
void fire(std::function<void()>& slot) {
  if (!slot) return;
  auto fn = std::move(slot);
  // A moved-from std::function has an unspecified state, so the slot is cleared explicitly. Doing
  // it before the call keeps any callback that fn() itself installs.
  slot = nullptr;
  fn();
}

}  // namespace

Camera::Camera(float x_, float y_, int width_, int height_, float zoom) : x(x_), y(y_) {
  // A width or height of zero or less takes the game's size.
  width = width_ > 0 ? width_ : G::width;
  height = height_ > 0 ? height_ : G::height;
  setZoom(zoom);
}

Camera::~Camera() { releaseTarget(); }

void Camera::releaseTarget() {
  // The target can be destroyed only through the renderer that made it. When targetOwner_ reports
  // none, the id is simply forgotten.
  if (platform::Renderer* r = target_ != 0 ? targetOwner_.alive() : nullptr) r->destroyTarget(target_);
  target_ = 0;
  targetOwner_.clear();
}

// Zero stands for defaultZoom, which also lets reflected code reset the zoom by writing 0.
void Camera::setZoom(float zoom) { zoom_ = zoom == 0 ? defaultZoom : zoom; }

void Camera::follow(const Ref<Object>& object, FollowStyle followStyle, float lerp) {
  target = object;
  style = followStyle;
  followLerp = lerp;
  // The dead zone is worked out once, here, from the current sizes. Resizing the camera or the
  // object later does not change it until follow() is called again.
  const float w = object ? object->width : 0, h = object ? object->height : 0;
  const float fw = static_cast<float>(width), fh = static_cast<float>(height);
  switch (followStyle) {
    case FollowStyle::PLATFORMER: {
      // For a 1280x720 camera the zone is 160x240 at (560, 180), a quarter of its height above
      // centre.
      float dw = fw / 8, dh = fh / 3;
      deadzone = Rect((fw - dw) / 2, (fh - dh) / 2 - dh * 0.25f, dw, dh);
      break;
    }
    case FollowStyle::TOPDOWN: {
      // A square with a quarter of the longer side: 320 pixels at (480, 200) for a 1280x720
      // camera.
      float edge = std::max(fw, fh) / 4;
      deadzone = Rect((fw - edge) / 2, (fh - edge) / 2, edge, edge);
      break;
    }
    case FollowStyle::TOPDOWN_TIGHT: {
      float edge = std::max(fw, fh) / 8;
      deadzone = Rect((fw - edge) / 2, (fh - edge) / 2, edge, edge);
      break;
    }
    case FollowStyle::SCREEN_BY_SCREEN:
      deadzone = Rect(0, 0, fw, fh);
      break;
    case FollowStyle::LOCKON:
    case FollowStyle::NO_DEAD_ZONE:
      // followScrollTarget() centres on the midpoint for these two styles and does not read the
      // zone.
      deadzone = Rect((fw - w) / 2, (fh - h) / 2, w, h);
      break;
  }
}

// At 1280x720, focusing on (1000, 500) gives scroll (360, 140). A followed target pulls the scroll
// away again in later updates.
void Camera::focusOn(Point point) { scroll.set(point.x - width * 0.5f, point.y - height * 0.5f); }

// Only computes the goal; snapToTarget() jumps to it and update() eases towards it.
Point Camera::followScrollTarget(const Object& object) const {
  Point mid = object.getMidpoint();
  mid.x += targetOffset.x;
  mid.y += targetOffset.y;
  if (style == FollowStyle::LOCKON || style == FollowStyle::NO_DEAD_ZONE) {
    return {mid.x - width * 0.5f, mid.y - height * 0.5f};
  }
  const float tx = object.x + targetOffset.x, ty = object.y + targetOffset.y;
  if (style == FollowStyle::SCREEN_BY_SCREEN) {
    // Whole views at a time: the view the target stands in.
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // floor rather than truncation keeps negative positions right: with width 1280, a midpoint at
    // 1500 gives 1280 and one at -10 gives -1280.
    return {std::floor(mid.x / w) * w, std::floor(mid.y / h) * h};
  }
  // Keep the target inside the dead zone, moving no more than needed.
  Point s = scroll;
  // The first limit holds the object's left edge in the zone, the second its right edge. With a
  // zone of 560..720, scroll 0 and a 100 wide object at x = 800, the second gives 180, which puts
  // the right edge at 720. For an object wider than the zone the second limit wins.
  s.x = std::min(s.x, tx - deadzone.x);
  s.x = std::max(s.x, tx + object.width - deadzone.x - deadzone.width);
  s.y = std::min(s.y, ty - deadzone.y);
  s.y = std::max(s.y, ty + object.height - deadzone.y - deadzone.height);
  return s;
}

void Camera::snapToTarget() {
  if (auto object = target.lock()) scroll = followScrollTarget(*object);
}

void Camera::flash(Color c, float duration, std::function<void()> onComplete, bool force) {
  // A refused call drops its onComplete too. A forced one replaces the running effect, whose
  // callback is then not called. fade() and shake() work the same way.
  if (!force && flashAlpha_ > 0) return;
  flashColor_ = c;
  // update() divides by the duration, so zero or less becomes a tiny positive number and the flash
  // ends on the next step with time in it.
  flashDuration_ = duration > 0 ? duration : 1e-6f;
  flashComplete_ = std::move(onComplete);
  flashAlpha_ = 1;
}

void Camera::fade(Color c, float duration, bool fadeIn, std::function<void()> onComplete, bool force) {
  if (fadeActive_ && !force) return;
  fadeColor_ = c;
  fadeDuration_ = duration > 0 ? duration : 1e-6f;
  fadeIn_ = fadeIn;
  fadeComplete_ = std::move(onComplete);
  fadeActive_ = true;
  // fadeIn starts fully covered and clears; otherwise the cover builds up from nothing.
  fadeAlpha_ = fadeIn ? 1.0f : 0.0f;
}

void Camera::shake(float intensity, float duration, std::function<void()> onComplete, bool force, Axes axes) {
  if (!force && shakeDuration_ > 0) return;
  // Intensity is a share of the camera's size: 0.05 at width 1280 moves the picture up to 64
  // pixels either way. shakeDuration_ holds the time left.
  shakeIntensity_ = intensity;
  shakeDuration_ = duration;
  shakeComplete_ = std::move(onComplete);
  shakeAxes_ = axes;
}

// Pending callbacks are dropped without being called, and the cover left by a finished fade-out
// goes too.
void Camera::stopFX() {
  flashAlpha_ = 0;
  fadeAlpha_ = 0;
  fadeActive_ = false;
  shakeDuration_ = 0;
  shakeOffset_ = Point();
  flashComplete_ = nullptr;
  fadeComplete_ = nullptr;
  shakeComplete_ = nullptr;
}

void Camera::update(float elapsed) {
  if (auto object = target.lock()) {
    Point goal = followScrollTarget(*object);
    const float rate = G::updateFramerate > 0 ? static_cast<float>(G::updateFramerate) : 60.0f;
    const float share = followLerp * rate / 60.0f;
    // A share above 1 would give pow() a negative base, and NaN for a fractional exponent, so the
    // camera jumps to the goal instead.
    if (share >= 1) {
      scroll = goal;
    } else if (share > 0 && elapsed > 0) {
      // The share compounds over the time passed. At 60 updates a second and followLerp 0.04, a
      // normal step moves 4% of the way and one twice as long 7.84%, the same as two normal steps.
      const float t = 1.0f - std::pow(1.0f - share, elapsed * rate);
      scroll.x += (goal.x - scroll.x) * t;
      scroll.y += (goal.y - scroll.y) * t;
    }
  }

  if (flashAlpha_ > 0) {
    flashAlpha_ -= elapsed / flashDuration_;
    if (flashAlpha_ <= 0) {
      // Cleared before the callback runs, because flash() refuses to start while the alpha is
      // above 0. The fade and shake below reset their state first for the same reason.
      flashAlpha_ = 0;
      fire(flashComplete_);
    }
  }

  if (fadeActive_) {
    fadeAlpha_ += (fadeIn_ ? -elapsed : elapsed) / fadeDuration_;
    if (fadeIn_ ? fadeAlpha_ <= 0 : fadeAlpha_ >= 1) {
      // Overshoot is cut to the exact end. A finished fade-out stays at 1, and render() keeps
      // drawing its cover until another fade or stopFX().
      fadeAlpha_ = fadeIn_ ? 0.0f : 1.0f;
      fadeActive_ = false;
      fire(fadeComplete_);
    }
  }

  if (shakeDuration_ > 0) {
    shakeDuration_ -= elapsed;
    if (shakeDuration_ <= 0) {
      shakeDuration_ = 0;
      shakeOffset_ = Point();
      fire(shakeComplete_);
    } else {
      const float sx = shakeIntensity_ * width, sy = shakeIntensity_ * height;
      // Bit 1 of the axes shakes x and bit 2 shakes y. The offset is drawn anew on each update, so
      // it does not drift.
      shakeOffset_.x = (static_cast<int>(shakeAxes_) & 1) ? G::random.floating(-sx, sx) : 0.0f;
      shakeOffset_.y = (static_cast<int>(shakeAxes_) & 2) ? G::random.floating(-sy, sy) : 0.0f;
    }
  }
}

Point Camera::toView(Point world, Point sf) const {
  const float cx = width * 0.5f, cy = height * 0.5f;
  // Zoom works around the view's centre: at width 1280, scroll 0 and zoom 2, x = 700 lands on 760.
  // A scroll factor of 0 ignores scrolling.
  return {(world.x - scroll.x * sf.x - cx) * zoom_ + cx, (world.y - scroll.y * sf.y - cy) * zoom_ + cy};
}

Point Camera::screenToWorld(Point p) const {
  const float cx = width * 0.5f, cy = height * 0.5f;
  // Undoes the compositing in reverse: position and shake, then rotation about the centre, then
  // zoom and scroll. The result holds for objects with scroll factor 1.
  float px = p.x - x - shakeOffset_.x - cx, py = p.y - y - shakeOffset_.y - cy;
  if (angle != 0) {
    const float c = std::cos(-angle * DEG), s = std::sin(-angle * DEG);
    const float rx = px * c - py * s, ry = px * s + py * c;
    px = rx;
    py = ry;
  }
  const float z = zoom_ != 0 ? zoom_ : 1;
  return {px / z + cx + scroll.x, py / z + cy + scroll.y};
}

void Camera::drawQuad(const DrawQuad& quad, Point sf) {
  const float cx = width * 0.5f, cy = height * 0.5f;
  const float ox = scroll.x * sf.x + cx, oy = scroll.y * sf.y + cy;
  const std::size_t first = vertices_.size() / 4;
  vertices_.insert(vertices_.end(), quad.v, quad.v + 4);
  // Taken after the insert, which may move the vector's storage.
  platform::Vertex* v = vertices_.data() + first * 4;
  for (int i = 0; i < 4; ++i) {
    v[i].x = (v[i].x - ox) * zoom_ + cx;
    v[i].y = (v[i].y - oy) * zoom_ + cy;
  }
  // A quad joins only the latest batch, which keeps the drawing order: textures A, B, A make three
  // batches.
  if (!batches_.empty()) {
    Batch& last = batches_.back();
    if (last.graphic == quad.graphic && last.texture == quad.texture && last.smooth == quad.smooth &&
        last.blend == quad.blend && last.shader == quad.shader) {
      ++last.quadCount;
      return;
    }
  }
  batches_.push_back(Batch{quad.graphic, quad.texture, quad.smooth, quad.blend, quad.shader, first, 1});
}

void Camera::render(platform::Renderer& renderer) {
  // Target ids belong to one renderer, so a different one needs a new target, while a size change
  // reuses the existing one.
  if (!targetOwner_.is(renderer)) {
    releaseTarget();
    target_ = renderer.createTarget(width, height);
    targetOwner_.set(renderer);
    targetWidth_ = width;
    targetHeight_ = height;
  } else if (targetWidth_ != width || targetHeight_ != height) {
    renderer.resizeTarget(target_, width, height);
    targetWidth_ = width;
    targetHeight_ = height;
  }
  const float bgA = color::alpha(bgColor) / 255.0f;
  renderer.beginTarget(target_, width, height, color::red(bgColor) / 255.0f * bgA, color::green(bgColor) / 255.0f * bgA,
                       color::blue(bgColor) / 255.0f * bgA, bgA);
  for (const Batch& b : batches_) {
    const platform::ShaderId program = b.shader ? b.shader->program(renderer) : 0;
    // A graphic supplies its texture for this renderer now, at render time; the stored id is used
    // only without one.
    const platform::TextureId texture = b.graphic ? b.graphic->texture(renderer) : b.texture;
    renderer.drawQuads(texture, b.smooth, program, b.blend, vertices_.data() + b.firstQuad * 4, b.quadCount);
  }
  // Emptied before the effects because they reuse the same vertex buffer.
  vertices_.clear();
  batches_.clear();
  if (flashAlpha_ > 0 || fadeAlpha_ > 0) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // These quads are in view coordinates, so scroll and zoom do not move them. The fade goes over
    // the flash.
    if (flashAlpha_ > 0) solidQuad(vertices_, w, h, flashColor_, flashAlpha_);
    if (fadeAlpha_ > 0) solidQuad(vertices_, w, h, fadeColor_, fadeAlpha_);
    renderer.drawQuads(renderer.whiteTexture(), false, 0, platform::BlendMode::Normal, vertices_.data(),
                       vertices_.size() / 4);
    vertices_.clear();
  }
  renderer.endTarget();
}

const PropertyTable& Camera::propertyTable() {
  static const PropertyTable table = [] {
    PropertyTable t(&Basic::propertyTable());
    t.field("x", &Camera::x)
        .field("y", &Camera::y)
        .field("width", &Camera::width, false)
        .field("height", &Camera::height, false)
        .accessor("zoom", &Camera::zoom, &Camera::setZoom)
        .field("angle", &Camera::angle)
        .field("alpha", &Camera::alpha)
        .point("scroll", &Camera::scroll)
        .field("bgColor", &Camera::bgColor)
        .field("antialiasing", &Camera::antialiasing)
        .field("followLerp", &Camera::followLerp)
        .point("targetOffset", &Camera::targetOffset);
    return t;
  }();
  return table;
}

// --- CameraFrontEnd ---

void CameraFrontEnd::reset(Ref<Camera> camera) {
  list.clear();
  defaults_.clear();
  if (!camera) camera = std::make_shared<Camera>();
  add(camera, true);
  // add() sets G::camera only when it is null, so the previous one has to be replaced here.
  G::camera = camera;
}

Ref<Camera> CameraFrontEnd::add(Ref<Camera> camera, bool defaultDrawTarget) {
  // Null is kept out of the list, which render() and setBgColor() dereference without a check.
  // Adding a camera twice does not duplicate it, and passing false does not take away an existing
  // default.
  if (!camera) return camera;
  if (std::find(list.begin(), list.end(), camera) == list.end()) list.push_back(camera);
  if (defaultDrawTarget) setDefaultDrawTarget(camera, true);
  if (!G::camera) G::camera = camera;
  return camera;
}

void CameraFrontEnd::remove(const Ref<Camera>& camera) {
  list.erase(std::remove(list.begin(), list.end(), camera), list.end());
  defaults_.erase(std::remove(defaults_.begin(), defaults_.end(), camera), defaults_.end());
  // If the main camera goes, the first one left takes over, or null when the list is empty.
  if (G::camera == camera) G::camera = list.empty() ? nullptr : list.front();
}

void CameraFrontEnd::setDefaultDrawTarget(const Ref<Camera>& camera, bool on) {
  if (!camera) return;
  auto it = std::find(defaults_.begin(), defaults_.end(), camera);
  if (on && it == defaults_.end()) {
    // Keep the defaults in list order, so an object drawn on several cameras is drawn in composite order.
    defaults_.push_back(camera);
    std::stable_sort(defaults_.begin(), defaults_.end(), [this](const Ref<Camera>& a, const Ref<Camera>& b) {
      // A camera that is not in the list gets the position list.size() and sorts last.
      auto pos = [this](const Ref<Camera>& c) { return std::find(list.begin(), list.end(), c) - list.begin(); };
      return pos(a) < pos(b);
    });
  } else if (!on && it != defaults_.end()) {
    defaults_.erase(it);
  }
}

void CameraFrontEnd::update(float elapsed) {
  // Indexed, since a callback that grows the list would invalidate iterators; the copied Ref keeps
  // the camera alive through its own update.
  for (std::size_t i = 0; i < list.size(); ++i) {
    Ref<Camera> camera = list[i];  // an effect callback may change the list
    if (camera && camera->exists && camera->active) camera->update(elapsed);
  }
}

void CameraFrontEnd::render(platform::Renderer& renderer) {
  // The cameras finish their own targets before the game's target is begun, as the second loop
  // reads them as textures. A camera with alpha 0 is still rendered here, which empties its queue.
  for (const Ref<Camera>& camera : list)
    if (camera->exists && camera->visible) camera->render(renderer);

  if (!targetOwner_.is(renderer)) {
    target_ = renderer.createTarget(G::width, G::height);
    targetOwner_.set(renderer);
    targetWidth_ = G::width;
    targetHeight_ = G::height;
  } else if (targetWidth_ != G::width || targetHeight_ != G::height) {
    renderer.resizeTarget(target_, G::width, G::height);
    targetWidth_ = G::width;
    targetHeight_ = G::height;
  }
  renderer.beginTarget(target_, G::width, G::height, 0, 0, 0, 1);
  for (const Ref<Camera>& camera : list) {
    if (!camera->exists || !camera->visible || camera->alpha <= 0) continue;
    const float w = static_cast<float>(camera->width), h = static_cast<float>(camera->height);
    // Corners are rotated about the camera's centre, so the angle does not shift its middle.
    const float cx = camera->x + camera->shakeOffset().x + w * 0.5f;
    const float cy = camera->y + camera->shakeOffset().y + h * 0.5f;
    const float c = std::cos(camera->angle * DEG), s = std::sin(camera->angle * DEG);
    const float corners[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    composite_.clear();
    for (int i = 0; i < 4; ++i) {
      platform::Vertex v;
      v.x = cx + corners[i][0] * c - corners[i][1] * s;
      v.y = cy + corners[i][0] * s + corners[i][1] * c;
      v.u = uv[i][0];
      v.v = uv[i][1];
      // The target holds premultiplied colours, so alpha scales all four channels alike.
      v.r = v.g = v.b = v.a = std::min(1.0f, camera->alpha);
      composite_.push_back(v);
    }
    // A rotated view is smoothed even without antialiasing, since its pixels no longer line up
    // with the game's.
    const bool smooth = camera->antialiasing || camera->angle != 0;
    renderer.drawQuads(renderer.targetTexture(camera->renderTarget()), smooth, 0, platform::BlendMode::Normal,
                       composite_.data(), 1);
  }
  renderer.endTarget();
}

Color CameraFrontEnd::bgColor() const { return G::camera ? G::camera->bgColor : color::BLACK; }

// Changes the cameras in the list, whereas bgColor() reads only G::camera.
void CameraFrontEnd::setBgColor(Color c) {
  for (const Ref<Camera>& camera : list) camera->bgColor = c;
}

}  // namespace fw
