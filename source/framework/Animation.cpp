/*
 * Builds a sprite's named frame lists and steps through them over time. The add methods turn frame
 * names or numbers into definitions, and store and remove change the table only through ownSet,
 * which copies a table that others share. play picks a definition, update moves curFrame_ by
 * elapsed time, and show passes the resulting index to the sprite. cur_ is a raw pointer to a
 * definition held by set_, so whatever drops that definition must move or clear cur_ in the same
 * call. sync catches up when a definition changed without being shown.
 */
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

// Sorts by number, not text, so dance2 comes before dance10. Names without a number get -1 and
// lead; the stable sort leaves equal numbers in the order indicesWithPrefix gave.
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

const Animation* AnimationSet::find(const std::string& name) const {
  for (const auto& anim : anims_)
    if (anim->name == name) return anim.get();
  return nullptr;
}

AnimationSet& AnimationController::ownSet() {
  // Tables are only ever made here, as non-const objects; one nobody else holds may change in place.
  if (!set_) {
    set_ = std::make_shared<AnimationSet>();
  } else if (set_.use_count() > 1) {
    // The copy duplicates the list of pointers but not the definitions, so cur_ still points at a
    // live entry after the table is split off.
    set_ = std::make_shared<AnimationSet>(*set_);
  }
  return const_cast<AnimationSet&>(*set_);
}

void AnimationController::store(std::shared_ptr<const Animation> anim) {
  AnimationSet& set = ownSet();
  for (auto& slot : set.anims_) {
    if (slot->name != anim->name) continue;
    // cur_ must move before the slot is overwritten, which may free the old definition. Frame -1
    // matches no real frame, so the next sync shows the new one.
    if (cur_ == slot.get()) {
      cur_ = anim.get();
      shownFrame_ = -1;
    }
    slot = std::move(anim);
    return;
  }
  set.anims_.push_back(std::move(anim));
}

void AnimationController::useSet(std::shared_ptr<const AnimationSet> set) {
  set_ = std::move(set);
  cur_ = nullptr;
  shownAnim_ = nullptr;
  shownFrame_ = -1;
  finished_ = paused_ = true;
  reversed_ = false;
  curFrame_ = 0;
  elapsed_ = 0;
}

void AnimationController::add(const std::string& name, std::vector<int> frames, float frameRate, bool looped,
                              bool flipX, bool flipY) {
  const int count = sprite_.numFrames();
  frames.erase(std::remove_if(frames.begin(), frames.end(), [count](int f) { return f < 0 || f >= count; }),
               frames.end());
  // Returning here leaves an earlier animation of this name as it was. It also keeps empty frame
  // lists out of the table, which play relies on when it computes the last frame.
  if (frames.empty()) return;
  auto anim = std::make_shared<Animation>();
  anim->name = name;
  anim->frames = std::move(frames);
  anim->frameRate = frameRate;
  anim->looped = looped;
  anim->flipX = flipX;
  anim->flipY = flipY;
  // A redefined animation that is playing starts over, stopped, on its first frame.
  const bool replacesCurrent = cur_ && cur_->name == name;
  store(std::move(anim));
  if (replacesCurrent) {
    curFrame_ = 0;
    finished_ = paused_ = true;
    reversed_ = false;
    elapsed_ = 0;
  }
}

void AnimationController::addByPrefix(const std::string& name, const std::string& prefix, float frameRate, bool looped,
                                      bool flipX, bool flipY) {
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
    // At least one character must remain between prefix and postfix; this also keeps the two from
    // overlapping in a short name.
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
    // try_emplace keeps the earlier frame when idle7 and idle0007 both read as 7.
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
  const Animation* old = getByName(name);
  if (!old) return;
  std::vector<int> more = sortedByPrefix(prefix);
  // Works on a copy because tables share definitions. Unlike add it leaves playback running: store
  // moves cur_ to the longer list, where curFrame_ is still in range.
  auto anim = std::make_shared<Animation>(*old);
  anim->frames.insert(anim->frames.end(), more.begin(), more.end());
  store(std::move(anim));
}

void AnimationController::remove(const std::string& name) {
  if (!getByName(name)) return;
  AnimationSet& set = ownSet();
  for (auto it = set.anims_.begin(); it != set.anims_.end(); ++it) {
    if ((*it)->name != name) continue;
    if (cur_ == it->get()) cur_ = nullptr;
    if (shownAnim_ == it->get()) shownAnim_ = nullptr;
    set.anims_.erase(it);
    return;
  }
}

void AnimationController::removeAll() {
  set_.reset();
  cur_ = nullptr;
  shownAnim_ = nullptr;
  shownFrame_ = -1;
}

const Animation* AnimationController::getByName(const std::string& name) const {
  return set_ ? set_->find(name) : nullptr;
}

std::vector<std::string> AnimationController::names() const {
  std::vector<std::string> out;
  if (set_)
    for (const auto& anim : set_->anims_) out.push_back(anim->name);
  return out;
}

void AnimationController::show(bool fireCallback) {
  if (!cur_ || cur_->frames.empty()) return;
  curFrame_ = std::clamp(curFrame_, 0, cur_->numFrames() - 1);
  const int index = cur_->frames[static_cast<std::size_t>(curFrame_)];
  shownAnim_ = cur_;
  shownFrame_ = curFrame_;
  sprite_.showFrame(index);
  // Comes last, when the shown state and the sprite agree, since the callback may call play or
  // remove.
  if (fireCallback && callback) callback(cur_->name, curFrame_, index);
}

void AnimationController::play(const std::string& name, bool force, bool reversed, int frame) {
  const Animation* anim = getByName(name);
  if (!anim) return;
  // Another animation always starts afresh: the one left behind counts as finished.
  if (anim == cur_ && !force && !finished_ && reversed_ == reversed) {
    paused_ = false;
    return;
  }
  cur_ = anim;
  reversed_ = reversed;
  paused_ = false;
  elapsed_ = 0;
  // A frame rate of 0 or less gives delay 0: one frame is shown and the animation counts as
  // finished at once, so finishCallback fires from here and not from update.
  finished_ = anim->delay() == 0;
  const int last = anim->numFrames() - 1;
  if (frame < 0) {
    curFrame_ = G::random.integer(0, last);
  } else {
    // frame counts from the starting end: with ten frames, frame 2 reversed starts at 9 - 2 = 7. A
    // number past the end becomes the last frame in playing order.
    frame = std::min(frame, last);
    curFrame_ = reversed ? last - frame : frame;
  }
  // The frame callback may replace or remove the animation (and with it the name's storage).
  const bool finishedNow = finished_;
  std::string finishedName = finishedNow ? name : std::string();
  show(true);
  if (finishedNow && finishCallback) finishCallback(finishedName);
}

void AnimationController::pause() {
  if (cur_) paused_ = true;
}

void AnimationController::resume() {
  if (cur_) paused_ = false;
}

void AnimationController::stop() {
  if (!cur_) return;
  finished_ = true;
  paused_ = true;
}

void AnimationController::finish() {
  if (!cur_) return;
  stop();
  // Neither callback fires: show gets false, and finishCallback is left to play and update.
  curFrame_ = reversed_ ? 0 : cur_->numFrames() - 1;
  show(false);
}

void AnimationController::reset() {
  if (!cur_) return;
  stop();
  curFrame_ = reversed_ ? cur_->numFrames() - 1 : 0;
  show(false);
}

void AnimationController::update(float elapsed) {
  const Animation* anim = cur_;
  if (!anim) return;
  const float delay = anim->delay();
  if (delay == 0 || finished_ || paused_ || anim->frames.empty()) return;
  elapsed_ += elapsed;
  const int last = anim->numFrames() - 1;
  const int loopPoint = std::clamp(anim->loopPoint, 0, last);
  const int before = curFrame_;
  // A long stall must not spin here: beyond a few loops the exact phase no longer shows.
  int steps = 0;
  // Time left over carries to the next update: at 10 frames a second, 0.25 s takes two steps and
  // leaves 0.05 s. Frames stepped over are neither shown nor reported.
  while (elapsed_ >= delay && !finished_) {
    elapsed_ -= delay;
    if (++steps > 4 * (last + 1) + 4) {
      elapsed_ = 0;
      break;
    }
    if (!reversed_) {
      if (curFrame_ < last) {
        ++curFrame_;
      } else if (anim->looped) {
        curFrame_ = loopPoint;
      } else {
        // Reached one delay after the last frame came up, so that frame stays for its full time
        // before the animation finishes.
        finished_ = true;
      }
    } else {
      if (curFrame_ > 0) {
        --curFrame_;
      } else if (anim->looped) {
        // Mirrors the forward case: with ten frames and loopPoint 4, forward wraps to 4 and
        // reversed to 9 - 4 = 5.
        curFrame_ = last - loopPoint;
      } else {
        finished_ = true;
      }
    }
  }
  const bool justFinished = finished_;
  if (!justFinished || !finishCallback) {
    if (curFrame_ != before) show(true);
    return;
  }
  const std::string name = anim->name;  // the frame callback may replace or remove the animation
  if (curFrame_ != before) show(true);
  finishCallback(name);
}

void AnimationController::setCurFrame(int frame) {
  if (!cur_ || cur_->frames.empty()) return;
  curFrame_ = std::clamp(frame, 0, cur_->numFrames() - 1);
  show(true);
}

int AnimationController::frameIndex() const { return sprite_.frameIndex_; }

// Leaves shownFrame_ alone, so sync sees no change and does not put the animation's own frame
// back.
void AnimationController::setFrameIndex(int index) { sprite_.showFrame(index); }

int AnimationController::frames() const { return sprite_.numFrames(); }

void AnimationController::swapFrames(const std::string& a, const std::string& b) {
  const Animation* first = getByName(a);
  const Animation* second = getByName(b);
  if (!first || !second || first == second) return;
  // Both copies are made before either store, which may free the definitions that first and second
  // point at.
  auto newFirst = std::make_shared<Animation>(*first);
  auto newSecond = std::make_shared<Animation>(*second);
  std::swap(newFirst->frames, newSecond->frames);
  store(std::move(newFirst));
  store(std::move(newSecond));
  // store sets shownFrame_ to -1 when it replaces the playing animation; showing the new pose here
  // keeps the sprite from waiting for the next draw.
  if (shownFrame_ < 0) sync();
}

// shownAnim_ is compared but never dereferenced, so it may outlive the definition it pointed at.
void AnimationController::sync() {
  if (!cur_ || cur_->frames.empty()) return;
  if (cur_ != shownAnim_ || curFrame_ != shownFrame_) show(false);
}

}  // namespace fw
