#pragma once
// Named frame animations of a sprite. The definitions live in an immutable table that sprites share
// (every note of a skin uses one); each controller holds only what it is playing and where it stands.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class Sprite;

// One animation's definition. Never changed once a table holds it: a change makes a new one.
class Animation {
 public:
  std::string name;
  std::vector<int> frames;  // indices into the sprite's frames
  float frameRate = 30;
  bool looped = true;
  bool flipX = false, flipY = false;
  int loopPoint = 0;
  float delay() const { return frameRate > 0 ? 1.0f / frameRate : 0.0f; }
  int numFrames() const { return static_cast<int>(frames.size()); }
};

// The animations of one set of frames, in the order they were added. Shared between sprites as a
// pointer to const; a controller that changes a shared table copies it first (the definitions in it
// stay shared).
class AnimationSet {
 public:
  const Animation* find(const std::string& name) const;
  const std::vector<std::shared_ptr<const Animation>>& all() const { return anims_; }
  bool empty() const { return anims_.empty(); }

 private:
  friend class AnimationController;
  std::vector<std::shared_ptr<const Animation>> anims_;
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
  bool exists(const std::string& name) const { return getByName(name) != nullptr; }
  const Animation* getByName(const std::string& name) const;
  std::vector<std::string> names() const;  // in the order they were added

  // The table of definitions, to hand to other sprites on the same frames (null when there is none).
  std::shared_ptr<const AnimationSet> set() const { return set_; }
  // Takes a shared table made on frames laid out as this sprite's; nothing plays until the next play.
  void useSet(std::shared_ptr<const AnimationSet> set);

  // Playing the current animation again does nothing unless force is set, it has finished or the direction
  // differs. An unknown name leaves the current animation running. frame < 0 starts on a random frame.
  void play(const std::string& name, bool force = false, bool reversed = false, int frame = 0);
  void pause();
  void resume();
  void stop();    // finished and paused where it is
  void finish();  // jumps to the last frame (the first when reversed) and stops
  void reset();   // stops and shows the first frame (the last when reversed)
  void update(float elapsed);

  const Animation* curAnim() const { return cur_; }
  std::string name() const { return cur_ ? cur_->name : std::string(); }
  bool finished() const { return cur_ ? finished_ : true; }
  bool paused() const { return cur_ ? paused_ : true; }
  bool reversed() const { return cur_ && reversed_; }
  // The current frame number within the animation; setting it shows that frame.
  int curFrame() const { return cur_ ? curFrame_ : 0; }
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

  // Shows the current animation's frame if its definition changed since it was shown. The sprite calls it
  // before drawing.
  void sync();

 private:
  std::vector<int> sortedByPrefix(const std::string& prefix) const;
  // The table, made this controller's own (copied when shared) before a change.
  AnimationSet& ownSet();
  // Puts a new definition under its name (added at the end when new), keeping cur_ on it.
  void store(std::shared_ptr<const Animation> anim);
  void show(bool fireCallback);
  Sprite& sprite_;
  std::shared_ptr<const AnimationSet> set_;
  // What plays: a definition in set_ and where it stands.
  const Animation* cur_ = nullptr;
  int curFrame_ = 0;
  bool finished_ = true;
  bool paused_ = true;
  bool reversed_ = false;
  float elapsed_ = 0;  // time on the current frame
  // What was last shown, so a changed definition is noticed.
  const Animation* shownAnim_ = nullptr;
  int shownFrame_ = -1;
};

}  // namespace fw
