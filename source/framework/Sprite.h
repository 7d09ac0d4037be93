#pragma once
// A drawable, animated object.
#include <optional>
#include <string>

#include "framework/Animation.h"
#include "framework/Frames.h"
#include "framework/Object.h"
#include "platform/Renderer.h"

namespace fw {

class Camera;
class Shader;

class Sprite : public Object {
 public:
  Sprite(float x = 0, float y = 0, const std::string& graphicId = "");
  ~Sprite() override;
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  // Loads an image asset. animated: cut into frameWidth × frameHeight cells (0 = square cells of the height).
  // A missing or undecodable image gives an empty graphic and one log line naming it. unique: the sprite
  // gets its own copy of the pixels (to draw on) instead of the shared cached image.
  Sprite& loadGraphic(const std::string& id, bool animated = false, int frameWidth = 0, int frameHeight = 0,
                      bool unique = false, const std::string& key = "");
  Sprite& loadGraphic(Ref<Graphic> graphic, bool animated = false, int frameWidth = 0, int frameHeight = 0);
  // A solid rectangle; graphics with the same key and size are shared unless unique.
  Sprite& makeGraphic(int width, int height, Color color = color::WHITE, bool unique = false,
                      const std::string& key = "");
  // Replaces the frames: the animations are dropped, frame 0 shows, width/height become its size and the
  // origin its centre. Null gives no frames.
  void setFrames(Ref<Frames> frames);
  Ref<Frames> frames() const { return frames_; }
  Ref<Graphic> graphic() const { return frames_ ? frames_->graphic : nullptr; }

  AnimationController animation{*this};

  Point offset;  // subtracted from the position when drawn
  Point origin;  // pivot of scale and rotation, in frame pixels
  Point scale{1, 1};
  float alpha() const { return alpha_; }
  virtual void setAlpha(float a);  // clamped to 0..1
  Color color = 0xFFFFFF;          // tint, 0xRRGGBB (a given alpha byte is ignored)
  bool flipX = false, flipY = false;
  bool antialiasing = false;
  std::optional<Rect> clipRect;  // in frame pixels, before flipping; a rectangle of no area shows nothing
  platform::BlendMode blend = platform::BlendMode::Normal;
  Ref<Shader> shader;

  // Size of the frame shown now (its full, untrimmed size).
  int frameWidth = 0, frameHeight = 0;
  int numFrames() const { return frames_ ? static_cast<int>(frames_->size()) : 0; }
  const Frame* frame() const;  // the frame shown now; null without frames
  int frameIndex() const { return frameIndex_; }
  void setFrameIndex(int index);  // clamped to the frames

  // Scales so the frame is width × height; a side of 0 or less keeps the aspect ratio; both: nothing.
  // width and height (the hitbox) are left alone.
  void setGraphicSize(int width = 0, int height = 0);
  // width/height = |scale| × frame size; offset = -(hitbox - frame) / 2; origin centred.
  void updateHitbox();
  // offset = (frame - hitbox) / 2; adjustPosition also moves the sprite by that offset.
  void centerOffsets(bool adjustPosition = false);
  void centerOrigin() { origin.set(frameWidth * 0.5f, frameHeight * 0.5f); }
  // Middle of the frame at the sprite's position: x + frameWidth/2, y + frameHeight/2.
  Point getGraphicMidpoint() const;

  void update(float elapsed) override;
  void draw() override;
  void destroy() override;

  static const PropertyTable& propertyTable();
  const PropertyTable& properties() const override { return propertyTable(); }

 protected:
  // Draws the current frame on one camera with the sprite's transform; subclasses may call it.
  void drawOn(Camera& camera);
  // Draws the given frame of this sprite's graphic with the sprite's transform and that clip.
  void drawFrameOn(Camera& camera, const Frame& frame, const std::optional<Rect>& clip);
  Ref<Frames> frames_;
  float alpha_ = 1;
  int frameIndex_ = 0;

 private:
  friend class AnimationController;
  void showFrame(int index);
};

}  // namespace fw
