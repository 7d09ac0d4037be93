#pragma once
// Named frame animations of a sprite.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class Sprite;

class Animation {
 public:
  std::string name;
  std::vector<int> frames;  // indices into the sprite's frames
  float frameRate = 30;
  bool looped = true;
  bool flipX = false, flipY = false;
  int loopPoint = 0;

  // Index into frames. Set it through AnimationController::setCurFrame to show it at once; a direct write
  // shows from the sprite's next update or draw.
  int curFrame = 0;
  bool finished = true;
  bool paused = true;
  bool reversed = false;
  float delay() const { return frameRate > 0 ? 1.0f / frameRate : 0.0f; }
  int numFrames() const { return static_cast<int>(frames.size()); }
  float elapsed = 0;  // time on the current frame
};

class AnimationController {
 public:
  explicit AnimationController(Sprite& sprite) : sprite_(sprite) {}
  AnimationController(const AnimationController&) = delete;
  AnimationController& operator=(const AnimationController&) = delete;

  // Frame indices outside the sprite's frames are dropped; with none left nothing is registered. Adding a
  // name again replaces that animation's definition.
  void add(const std::string& name, std::vector<int> frames, float frameRate = 30, bool looped = true,
           bool flipX = false, bool flipY = false);
  // Every frame whose name starts with prefix, ordered by the number at the end of its name (atlas order
  // among equal numbers). Nothing is registered when no frame matches.
  void addByPrefix(const std::string& name, const std::string& prefix, float frameRate = 30, bool looped = true,
                   bool flipX = false, bool flipY = false);
  // For each index in order, the first frame named prefix + digits reading as that index + postfix
  // ("idle0007" for 7, also unpadded "idle7"); an index that names no frame is skipped.
  void addByIndices(const std::string& name, const std::string& prefix, const std::vector<int>& indices,
                    const std::string& postfix, float frameRate = 30, bool looped = true, bool flipX = false,
                    bool flipY = false);
  // Adds the prefix's frames (in the same order) to the end of an existing animation.
  void appendByPrefix(const std::string& name, const std::string& prefix);
  void remove(const std::string& name);
  void removeAll();  // every animation; the sprite keeps showing its frame
  bool exists(const std::string& name) const { return anims_.count(name) != 0; }
  Animation* getByName(const std::string& name);
  const Animation* getByName(const std::string& name) const;
  std::vector<std::string> names() const;  // in the order they were added

  // Playing the current animation again does nothing unless force is set, it has finished or the direction
  // differs. An unknown name leaves the current animation running. frame < 0 starts on a random frame.
  void play(const std::string& name, bool force = false, bool reversed = false, int frame = 0);
  void pause();
  void resume();
  void stop();    // finished and paused where it is
  void finish();  // jumps to the last frame (the first when reversed) and stops
  void reset();   // stops and shows the first frame (the last when reversed)
  void update(float elapsed);

  Animation* curAnim() { return cur_; }
  const Animation* curAnim() const { return cur_; }
  std::string name() const { return cur_ ? cur_->name : std::string(); }
  bool finished() const { return cur_ ? cur_->finished : true; }
  bool paused() const { return cur_ ? cur_->paused : true; }
  // The current frame number within the animation; setting it shows that frame.
  int curFrame() const { return cur_ ? cur_->curFrame : 0; }
  void setCurFrame(int frame);
  // The sprite's frame index shown now; setting it shows that frame until the animation moves on.
  int frameIndex() const;
  void setFrameIndex(int index);
  int frames() const;  // frames of the sprite

  // Swaps the frame lists of two animations (mirroring a character swaps left and right poses). Each keeps
  // its name, rate, loop flag and offsets. Nothing happens unless both exist.
  void swapFrames(const std::string& a, const std::string& b);

  std::function<void(const std::string& name, int frameNumber, int frameIndex)> callback;
  std::function<void(const std::string& name)> finishCallback;

  // Shows the current animation's frame if it changed behind the controller's back (a direct curFrame
  // write). The sprite calls it before drawing.
  void sync();

 private:
  std::vector<int> sortedByPrefix(const std::string& prefix) const;
  void show(Animation& anim, bool fireCallback);
  Sprite& sprite_;
  std::map<std::string, std::unique_ptr<Animation>> anims_;
  std::vector<std::string> order_;
  Animation* cur_ = nullptr;
  // What was last shown for cur_, so a direct curFrame write is noticed.
  const Animation* shownAnim_ = nullptr;
  int shownFrame_ = -1;
};

}  // namespace fw
