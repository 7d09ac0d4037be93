#include "framework/Animation.h"

#include <algorithm>
#include <map>

#include "framework/G.h"
#include "framework/Sprite.h"

namespace fw {

namespace {

// The number at the end of a frame name ("BF idle dance0012" → 12); -1 when it ends in no digit.
long long trailingNumber(const std::string& name) {
  std::size_t end = name.size(), start = end;
  while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
  if (start == end) return -1;
  long long value = 0;
  for (std::size_t i = start; i < end; ++i) {
    value = value * 10 + (name[i] - '0');
    if (value > 1'000'000'000'000LL) return value;  // absurdly long suffix: order among them is moot
  }
  return value;
}

}  // namespace

std::vector<int> AnimationController::sortedByPrefix(const std::string& prefix) const {
  Ref<Frames> frames = sprite_.frames();
  if (!frames) return {};
  std::vector<int> indices = frames->indicesWithPrefix(prefix);
  std::vector<std::pair<long long, int>> keyed;
  keyed.reserve(indices.size());
  for (int i : indices) keyed.emplace_back(trailingNumber(frames->frames[static_cast<std::size_t>(i)].name), i);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) indices[i] = keyed[i].second;
  return indices;
}

void AnimationController::add(const std::string& name, std::vector<int> frames, float frameRate, bool looped,
                              bool flipX, bool flipY) {
  const int count = sprite_.numFrames();
  frames.erase(std::remove_if(frames.begin(), frames.end(), [count](int f) { return f < 0 || f >= count; }),
               frames.end());
  if (frames.empty()) return;
  auto it = anims_.find(name);
  Animation* anim = nullptr;
  if (it == anims_.end()) {
    auto created = std::make_unique<Animation>();
    anim = created.get();
    anims_.emplace(name, std::move(created));
    order_.push_back(name);
  } else {
    // Redefined in place, so a pointer to the playing animation stays valid.
    anim = it->second.get();
    *anim = Animation();
  }
  anim->name = name;
  anim->frames = std::move(frames);
  anim->frameRate = frameRate;
  anim->looped = looped;
  anim->flipX = flipX;
  anim->flipY = flipY;
  if (anim == cur_) shownFrame_ = -1;
}

void AnimationController::addByPrefix(const std::string& name, const std::string& prefix, float frameRate,
                                      bool looped, bool flipX, bool flipY) {
  add(name, sortedByPrefix(prefix), frameRate, looped, flipX, flipY);
}

void AnimationController::addByIndices(const std::string& name, const std::string& prefix,
                                       const std::vector<int>& indices, const std::string& postfix, float frameRate,
                                       bool looped, bool flipX, bool flipY) {
  Ref<Frames> frames = sprite_.frames();
  if (!frames) return;
  // Number → first frame named prefix + that number + postfix.
  std::map<long long, int> byNumber;
  for (std::size_t i = 0; i < frames->frames.size(); ++i) {
    const std::string& n = frames->frames[i].name;
    if (n.size() <= prefix.size() + postfix.size()) continue;
    if (n.compare(0, prefix.size(), prefix) != 0) continue;
    if (n.compare(n.size() - postfix.size(), postfix.size(), postfix) != 0) continue;
    const std::size_t first = prefix.size(), last = n.size() - postfix.size();
    if (last - first > 12) continue;
    long long value = 0;
    bool digits = true;
    for (std::size_t k = first; k < last && digits; ++k) {
      digits = n[k] >= '0' && n[k] <= '9';
      value = value * 10 + (n[k] - '0');
    }
    if (digits) byNumber.try_emplace(value, static_cast<int>(i));
  }
  std::vector<int> picked;
  picked.reserve(indices.size());
  for (int index : indices) {
    auto it = byNumber.find(index);
    if (it != byNumber.end()) picked.push_back(it->second);
  }
  add(name, std::move(picked), frameRate, looped, flipX, flipY);
}

void AnimationController::appendByPrefix(const std::string& name, const std::string& prefix) {
  Animation* anim = getByName(name);
  if (!anim) return;
  std::vector<int> more = sortedByPrefix(prefix);
  anim->frames.insert(anim->frames.end(), more.begin(), more.end());
}

void AnimationController::remove(const std::string& name) {
  auto it = anims_.find(name);
  if (it == anims_.end()) return;
  if (cur_ == it->second.get()) cur_ = nullptr;
  if (shownAnim_ == it->second.get()) shownAnim_ = nullptr;
  anims_.erase(it);
  order_.erase(std::remove(order_.begin(), order_.end(), name), order_.end());
}

void AnimationController::removeAll() {
  anims_.clear();
  order_.clear();
  cur_ = nullptr;
  shownAnim_ = nullptr;
  shownFrame_ = -1;
}

Animation* AnimationController::getByName(const std::string& name) {
  auto it = anims_.find(name);
  return it == anims_.end() ? nullptr : it->second.get();
}

const Animation* AnimationController::getByName(const std::string& name) const {
  auto it = anims_.find(name);
  return it == anims_.end() ? nullptr : it->second.get();
}

std::vector<std::string> AnimationController::names() const { return order_; }

void AnimationController::show(Animation& anim, bool fireCallback) {
  if (anim.frames.empty()) return;
  anim.curFrame = std::clamp(anim.curFrame, 0, anim.numFrames() - 1);
  const int index = anim.frames[static_cast<std::size_t>(anim.curFrame)];
  shownAnim_ = &anim;
  shownFrame_ = anim.curFrame;
  sprite_.showFrame(index);
  if (fireCallback && callback) callback(anim.name, anim.curFrame, index);
}

void AnimationController::play(const std::string& name, bool force, bool reversed, int frame) {
  Animation* anim = getByName(name);
  if (!anim) return;
  if (cur_ && cur_ != anim) {
    cur_->finished = true;
    cur_->paused = true;
  }
  cur_ = anim;
  if (!force && !anim->finished && anim->reversed == reversed) {
    anim->paused = false;
    return;
  }
  anim->reversed = reversed;
  anim->paused = false;
  anim->elapsed = 0;
  anim->finished = anim->delay() == 0;
  const int last = anim->numFrames() - 1;
  if (frame < 0) {
    anim->curFrame = G::random.integer(0, last);
  } else {
    frame = std::min(frame, last);
    anim->curFrame = reversed ? last - frame : frame;
  }
  // The frame callback may replace or remove the animation (and with it the name's storage).
  const bool finishedNow = anim->finished;
  std::string finishedName = finishedNow ? name : std::string();
  show(*anim, true);
  if (finishedNow && finishCallback) finishCallback(finishedName);
}

void AnimationController::pause() {
  if (cur_) cur_->paused = true;
}

void AnimationController::resume() {
  if (cur_) cur_->paused = false;
}

void AnimationController::stop() {
  if (!cur_) return;
  cur_->finished = true;
  cur_->paused = true;
}

void AnimationController::finish() {
  if (!cur_) return;
  stop();
  cur_->curFrame = cur_->reversed ? 0 : cur_->numFrames() - 1;
  show(*cur_, false);
}

void AnimationController::reset() {
  if (!cur_) return;
  stop();
  cur_->curFrame = cur_->reversed ? cur_->numFrames() - 1 : 0;
  show(*cur_, false);
}

void AnimationController::update(float elapsed) {
  Animation* anim = cur_;
  if (!anim) return;
  const float delay = anim->delay();
  if (delay == 0 || anim->finished || anim->paused || anim->frames.empty()) return;
  anim->elapsed += elapsed;
  const int last = anim->numFrames() - 1;
  const int loopPoint = std::clamp(anim->loopPoint, 0, last);
  const int before = anim->curFrame;
  // A long stall must not spin here: beyond a few loops the exact phase no longer shows.
  int steps = 0;
  while (anim->elapsed >= delay && !anim->finished) {
    anim->elapsed -= delay;
    if (++steps > 4 * (last + 1) + 4) {
      anim->elapsed = 0;
      break;
    }
    if (!anim->reversed) {
      if (anim->curFrame < last) {
        ++anim->curFrame;
      } else if (anim->looped) {
        anim->curFrame = loopPoint;
      } else {
        anim->finished = true;
      }
    } else {
      if (anim->curFrame > 0) {
        --anim->curFrame;
      } else if (anim->looped) {
        anim->curFrame = last - loopPoint;
      } else {
        anim->finished = true;
      }
    }
  }
  const bool justFinished = anim->finished;
  if (!justFinished || !finishCallback) {
    if (anim->curFrame != before) show(*anim, true);
    return;
  }
  const std::string name = anim->name;  // the frame callback may replace or remove the animation
  if (anim->curFrame != before) show(*anim, true);
  finishCallback(name);
}

void AnimationController::setCurFrame(int frame) {
  if (!cur_ || cur_->frames.empty()) return;
  cur_->curFrame = std::clamp(frame, 0, cur_->numFrames() - 1);
  show(*cur_, true);
}

int AnimationController::frameIndex() const { return sprite_.frameIndex_; }

void AnimationController::setFrameIndex(int index) { sprite_.showFrame(index); }

int AnimationController::frames() const { return sprite_.numFrames(); }

void AnimationController::swapFrames(const std::string& a, const std::string& b) {
  Animation* first = getByName(a);
  Animation* second = getByName(b);
  if (!first || !second || first == second) return;
  std::swap(first->frames, second->frames);
  if (cur_ == first || cur_ == second) {
    shownFrame_ = -1;
    sync();
  }
}

void AnimationController::sync() {
  if (!cur_ || cur_->frames.empty()) return;
  if (cur_ != shownAnim_ || cur_->curFrame != shownFrame_) show(*cur_, false);
}

}  // namespace fw
