#pragma once
// A drawable, animated object.
#include <optional>
#include <string>

#include "framework/Animation.h"
#include "framework/Frames.h"
#include "framework/Object.h"
#include "platform/Renderer.h"

namespace fw {

class Shader;

class Sprite : public Object {
 public:
  Sprite(float x = 0, float y = 0, const std::string& graphicId = "");
  ~Sprite() override;

  // Loads an image asset. animated: cut into frameWidth × frameHeight cells (0 = square cells of the height).
  // A missing or undecodable image gives an empty graphic and one log line naming it.
  Sprite& loadGraphic(const std::string& id, bool animated = false, int frameWidth = 0, int frameHeight = 0,
                      bool unique = false, const std::string& key = "");
  Sprite& loadGraphic(Ref<Graphic> graphic, bool animated = false, int frameWidth = 0, int frameHeight = 0);
  // A solid rectangle; graphics with the same key and size are shared unless unique.
  Sprite& makeGraphic(int width, int height, Color color = color::WHITE, bool unique = false,
                      const std::string& key = "");
  void setFrames(Ref<Frames> frames);  // also resets the animations' frame display and the hitbox
  Ref<Frames> frames() const { return frames_; }
  Ref<Graphic> graphic() const { return frames_ ? frames_->graphic : nullptr; }

  AnimationController animation{*this};

  Point offset;
  Point origin;
  Point scale{1, 1};
  float alpha() const { return alpha_; }
  void setAlpha(float a);  // clamped to 0..1
  Color color = 0xFFFFFF;  // tint, 0xRRGGBB
  bool flipX = false, flipY = false;
  bool antialiasing = false;
  std::optional<Rect> clipRect;  // in frame pixels
  platform::BlendMode blend = platform::BlendMode::Normal;
  Ref<Shader> shader;

  int frameWidth = 0, frameHeight = 0;
  int numFrames() const { return frames_ ? static_cast<int>(frames_->size()) : 0; }
  const Frame* frame() const;  // the frame shown now
  void setFrameIndex(int index);

  // Scales so the frame is width × height; 0 for one side keeps the aspect ratio.
  void setGraphicSize(int width = 0, int height = 0);
  // width/height = |scale| × frame size; offset and origin centred.
  void updateHitbox();
  void centerOffsets(bool adjustPosition = false);
  void centerOrigin() { origin.set(frameWidth * 0.5f, frameHeight * 0.5f); }
  // Middle of the drawn graphic: x - offset.x + frameWidth/2, y - offset.y + frameHeight/2.
  Point getGraphicMidpoint() const;
  Point getScreenPosition(const Camera* camera = nullptr) const override;

  void update(float elapsed) override;
  void draw() override;
  void destroy() override;

  static const PropertyTable& propertyTable();
  const PropertyTable& properties() const override { return propertyTable(); }

 protected:
  // Draws the current frame on one camera with the sprite's transform; subclasses may call it.
  void drawOn(Camera& camera);
  Ref<Frames> frames_;
  float alpha_ = 1;
  int frameIndex_ = 0;
  friend class AnimationController;
};

}  // namespace fw
