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

  int curFrame = 0;        // index into frames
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

  void add(const std::string& name, std::vector<int> frames, float frameRate = 30, bool looped = true,
           bool flipX = false, bool flipY = false);
  // Every frame whose name starts with prefix, ordered by the number at the end of its name.
  void addByPrefix(const std::string& name, const std::string& prefix, float frameRate = 30, bool looped = true,
                   bool flipX = false, bool flipY = false);
  // Frames named prefix + index (4 digits) + postfix, for each index in order.
  void addByIndices(const std::string& name, const std::string& prefix, const std::vector<int>& indices,
                    const std::string& postfix, float frameRate = 30, bool looped = true, bool flipX = false,
                    bool flipY = false);
  void appendByPrefix(const std::string& name, const std::string& prefix);
  void remove(const std::string& name);
  bool exists(const std::string& name) const { return anims_.count(name) != 0; }
  Animation* getByName(const std::string& name);
  const Animation* getByName(const std::string& name) const;
  std::vector<std::string> names() const;

  // Playing the current animation again does nothing unless force is set or it has finished.
  void play(const std::string& name, bool force = false, bool reversed = false, int frame = 0);
  void pause();
  void resume();
  void stop();
  void finish();
  void reset();
  void update(float elapsed);

  Animation* curAnim() { return cur_; }
  const Animation* curAnim() const { return cur_; }
  std::string name() const { return cur_ ? cur_->name : std::string(); }
  bool finished() const { return cur_ ? cur_->finished : true; }
  // The current frame number within the animation; setting it shows that frame.
  int curFrame() const { return cur_ ? cur_->curFrame : 0; }
  void setCurFrame(int frame);
  // Direct frame index of the sprite when no animation plays.
  int frameIndex() const { return frameIndex_; }
  void setFrameIndex(int index);
  int frames() const;

  // Swaps the frame lists of two animations (mirroring a character swaps left and right poses).
  void swapFrames(const std::string& a, const std::string& b);

  std::function<void(const std::string& name, int frameNumber, int frameIndex)> callback;
  std::function<void(const std::string& name)> finishCallback;

 private:
  void showCurrent();
  Sprite& sprite_;
  std::map<std::string, std::unique_ptr<Animation>> anims_;
  std::vector<std::string> order_;
  Animation* cur_ = nullptr;
  int frameIndex_ = 0;
};

}  // namespace fw
