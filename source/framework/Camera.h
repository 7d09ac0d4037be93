#pragma once
// A view of the game world drawn into its own render target, then composited into the window in order.
#include <functional>
#include <vector>

#include "framework/Basic.h"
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
  platform::TextureId texture = 0;
  bool smooth = false;
  platform::BlendMode blend = platform::BlendMode::Normal;
  Shader* shader = nullptr;
  platform::Vertex v[4];
};

class Camera : public Basic {
 public:
  // x, y: where the view sits in the game area; width/height 0 = the game size.
  Camera(float x = 0, float y = 0, int width = 0, int height = 0, float zoom = 0);
  ~Camera() override;

  float x = 0, y = 0;  // display offset of the view in the game area
  int width = 0, height = 0;
  Point scroll;             // world position of the view's top-left at zoom 1
  float angle = 0;          // degrees, about the view's centre
  float alpha = 1;
  Color bgColor = 0xFF000000;  // ARGB; alpha 0 = transparent
  bool antialiasing = false;

  float zoom() const { return zoom_; }
  void setZoom(float zoom);  // about the view's centre; 0 = the game's default zoom (1)
  static float defaultZoom;

  // Following: the camera scrolls towards target's midpoint, by lerp per frame (scaled to the frame rate).
  WeakRef<Object> target;
  FollowStyle style = FollowStyle::LOCKON;
  float followLerp = 1;
  Point targetOffset;
  Rect deadzone;
  void follow(const Ref<Object>& target, FollowStyle style = FollowStyle::LOCKON, float lerp = 1);
  void focusOn(Point point);  // scroll so the point is at the view's centre
  void snapToTarget();

  void flash(Color color = color::WHITE, float duration = 1, std::function<void()> onComplete = {},
             bool force = false);
  void fade(Color color = color::BLACK, float duration = 1, bool fadeIn = false, std::function<void()> onComplete = {},
            bool force = false);
  void shake(float intensity = 0.05f, float duration = 0.5f, std::function<void()> onComplete = {},
             bool force = true, Axes axes = Axes::XY);
  void stopFX();

  void update(float elapsed) override;  // follow, effects

  // World → view: the view transform for an object with the given scroll factor.
  Point toView(Point world, Point scrollFactor) const;
  // Mouse (game-area) position → world position at scroll factor 1.
  Point screenToWorld(Point gameAreaPoint) const;
  // Queues a sprite's quad for this frame, in world pixels with the object's scroll factor.
  void drawQuad(const DrawQuad& quad, Point scrollFactor);
  // Renders the queued quads into the camera's target, then the effects; clears the queue.
  void render(platform::Renderer& renderer);
  platform::TargetId renderTarget() const { return target_; }
  // True when the view rectangle at that scroll factor overlaps the world rectangle (culling).
  bool overlaps(const Rect& world, Point scrollFactor) const;

  static const PropertyTable& propertyTable();
  const PropertyTable& properties() const override { return propertyTable(); }

 private:
  float zoom_ = 1;
  platform::TargetId target_ = 0;
  std::vector<DrawQuad> queue_;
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
  // Replaces every camera with one (a new default camera when null); it becomes G::camera.
  void reset(Ref<Camera> camera = nullptr);
  Ref<Camera> add(Ref<Camera> camera, bool defaultDrawTarget = true);
  void remove(const Ref<Camera>& camera);
  void setDefaultDrawTarget(const Ref<Camera>& camera, bool on);
  const std::vector<Ref<Camera>>& defaults() const { return defaults_; }
  void update(float elapsed);
  void render(platform::Renderer& renderer);
  Color bgColor() const;
  void setBgColor(Color color);

 private:
  std::vector<Ref<Camera>> defaults_;
};

}  // namespace fw
