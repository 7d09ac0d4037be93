#pragma once
// A view of the game world drawn into its own render target, then composited into the game area in order.
//
// View maths: a world point p drawn with scroll factor s lands in the camera's target at
//   (p - scroll × s - centre) × zoom + centre,   centre = (width / 2, height / 2),
// so zoom works about the view's centre and scroll is the world position of the view's top-left at zoom 1.
// Angle, alpha, the display offset (x, y) and shake apply when the target is composited.
#include <functional>
#include <vector>

#include "framework/Basic.h"
#include "framework/Graphic.h"
#include "framework/Math.h"
#include "platform/Renderer.h"

namespace fw {

class Object;

class Graphic;
class Shader;

enum class FollowStyle { LOCKON, PLATFORMER, TOPDOWN, TOPDOWN_TIGHT, SCREEN_BY_SCREEN, NO_DEAD_ZONE };

// What a sprite hands the camera for one frame: the four corners in world pixels after the sprite's own
// transform (position - offset, origin, scale, angle, flip) but before the camera's view.
struct DrawQuad {
  // The bitmap to sample, uploaded on the renderer the camera renders with; without one, texture is used.
  Graphic* graphic = nullptr;
  platform::TextureId texture = 0;
  bool smooth = false;
  platform::BlendMode blend = platform::BlendMode::Normal;
  Shader* shader = nullptr;
  platform::Vertex v[4];
};

class Camera : public Basic {
 public:
  // x, y: where the view sits in the game area; width/height 0 = the game size; zoom 0 = defaultZoom.
  Camera(float x = 0, float y = 0, int width = 0, int height = 0, float zoom = 0);
  ~Camera() override;

  float x = 0, y = 0;  // display offset of the view in the game area
  int width = 0, height = 0;
  Point scroll;     // world position of the view's top-left at zoom 1
  float angle = 0;  // degrees, clockwise, about the view's centre
  float alpha = 1;
  Color bgColor = 0xFF000000;  // ARGB; alpha 0 = transparent
  bool antialiasing = false;

  float zoom() const { return zoom_; }
  void setZoom(float zoom);  // about the view's centre; 0 = the game's default zoom (1)
  static inline float defaultZoom = 1;

  // Following: the camera scrolls so the target's midpoint (+ targetOffset) sits at the view's centre.
  // followLerp is the share of the remaining distance closed per update at the game's update rate, scaled
  // by updateFramerate / 60 (so 60 / updateFramerate or more snaps at once). It is applied for the time
  // that really passed, (1 - share) ^ (elapsed × updateFramerate), so a slow or uneven frame moves the
  // camera exactly as far as the steady frames it stands for: the glide is smooth whatever the frame times.
  WeakRef<Object> target;
  FollowStyle style = FollowStyle::LOCKON;
  float followLerp = 1;
  Point targetOffset;
  Rect deadzone;  // for the styles with a dead zone, in view pixels
  void follow(const Ref<Object>& target, FollowStyle style = FollowStyle::LOCKON, float lerp = 1);
  void focusOn(Point point);  // scroll so the point is at the view's centre
  void snapToTarget();

  // A flash starts at full colour and fades out over duration; a running one is kept unless forced.
  void flash(Color color = color::WHITE, float duration = 1, std::function<void()> onComplete = {}, bool force = false);
  // A fade covers the view with colour over duration (fadeIn: uncovers it); the cover stays after a fade
  // out. A running fade is kept unless forced; onComplete runs once at the end.
  void fade(Color color = color::BLACK, float duration = 1, bool fadeIn = false, std::function<void()> onComplete = {},
            bool force = false);
  // Shakes the composited view by up to intensity × its size along the axes.
  void shake(float intensity = 0.05f, float duration = 0.5f, std::function<void()> onComplete = {}, bool force = true,
             Axes axes = Axes::XY);
  void stopFX();
  float flashAlpha() const { return flashAlpha_; }
  float fadeAlpha() const { return fadeAlpha_; }
  bool fading() const { return fadeActive_; }
  bool shaking() const { return shakeDuration_ > 0; }
  Point shakeOffset() const { return shakeOffset_; }

  void update(float elapsed) override;  // follow, then effects

  // World → target pixels for an object with the given scroll factor.
  Point toView(Point world, Point scrollFactor) const;
  // Game-area position (e.g. the mouse) → world position at scroll factor 1.
  Point screenToWorld(Point gameAreaPoint) const;
  // Queues a sprite's quad for this frame, in world pixels with the object's scroll factor.
  void drawQuad(const DrawQuad& quad, Point scrollFactor);
  // Renders the queued quads into the camera's target, then the flash and fade; clears the queue.
  void render(platform::Renderer& renderer);
  platform::TargetId renderTarget() const { return target_; }
  std::size_t queuedQuads() const { return vertices_.size() / 4; }
  // True when the view at that scroll factor overlaps the world rectangle (culling).
  bool overlaps(const Rect& world, Point scrollFactor) const {
    const float z = zoom_ < 0 ? -zoom_ : zoom_;
    if (z == 0) return false;
    const float hw = width * 0.5f, hh = height * 0.5f, vw = hw / z, vh = hh / z;
    const float cx = scroll.x * scrollFactor.x + hw, cy = scroll.y * scrollFactor.y + hh;
    return world.x < cx + vw && world.x + world.width > cx - vw && world.y < cy + vh &&
           world.y + world.height > cy - vh;
  }

  static const PropertyTable& propertyTable();
  const PropertyTable& properties() const override { return propertyTable(); }

 private:
  struct Batch {
    Graphic* graphic;
    platform::TextureId texture;
    bool smooth;
    platform::BlendMode blend;
    Shader* shader;
    std::size_t firstQuad, quadCount;
  };
  Point followScrollTarget(const Object& object) const;
  void releaseTarget();
  float zoom_ = 1;
  platform::TargetId target_ = 0;
  RendererRef targetOwner_;
  int targetWidth_ = 0, targetHeight_ = 0;
  // This frame's quads in target pixels, and runs of them that share texture, shader and blend.
  std::vector<platform::Vertex> vertices_;
  std::vector<Batch> batches_;
  // Effect state.
  Color flashColor_ = 0, fadeColor_ = 0;
  float flashDuration_ = 0, flashAlpha_ = 0, fadeDuration_ = 0, fadeAlpha_ = 0;
  bool fadeIn_ = false, fadeActive_ = false;
  std::function<void()> flashComplete_, fadeComplete_, shakeComplete_;
  float shakeIntensity_ = 0, shakeDuration_ = 0;
  Axes shakeAxes_ = Axes::XY;
  Point shakeOffset_;
};

// G::cameras: the list composited in order, and the default draw targets.
class CameraFrontEnd {
 public:
  std::vector<Ref<Camera>> list;
  // Replaces every camera with one (a new default camera when null); it becomes G::camera and the only
  // default draw target.
  void reset(Ref<Camera> camera = nullptr);
  // Appends a camera; it becomes a default draw target unless told otherwise.
  Ref<Camera> add(Ref<Camera> camera, bool defaultDrawTarget = true);
  void remove(const Ref<Camera>& camera);
  void setDefaultDrawTarget(const Ref<Camera>& camera, bool on);
  // Replaces the default draw targets (objects without cameras of their own draw on these).
  void setDefaults(std::vector<Ref<Camera>> cameras) { defaults_ = std::move(cameras); }
  const std::vector<Ref<Camera>>& defaults() const { return defaults_; }
  void update(float elapsed);
  // Renders every visible camera into its own target, then composites them in list order (with their
  // display offset, shake, angle and alpha) into the game-area target, G::width × G::height, cleared to
  // black. The game object draws target() into the window. Targets are sampled top row first.
  void render(platform::Renderer& renderer);
  platform::TargetId target() const { return target_; }
  Color bgColor() const;
  void setBgColor(Color color);

 private:
  std::vector<Ref<Camera>> defaults_;
  std::vector<platform::Vertex> composite_;
  platform::TargetId target_ = 0;
  RendererRef targetOwner_;
  int targetWidth_ = 0, targetHeight_ = 0;
};

}  // namespace fw
