/*
 * Builds a fixed set of hidden sprite copies, then replays the target's recent states on them.
 * Every delay-th update puts a snapshot at the front of recent_, and copy i takes snapshot i, so
 * members must stay in creation order. Copies appear as the history fills.
 */
#include "framework/Trail.h"

namespace fw {

Trail::Trail(const Ref<Sprite>& target_, const std::string& graphic, int length, int delay_, float alpha, float diff)
    : target(target_), delay(delay_) {
  float transparency = alpha;
  for (int i = 0; i < length; ++i) {
    auto copy = std::make_shared<Sprite>();
    if (graphic.empty()) {
      if (target_) copy->setFrames(target_->frames());
    } else {
      copy->loadGraphic(graphic);
    }
    copy->exists = false;
    copy->active = false;
    copy->setAlpha(transparency);
    transparency -= diff;
    if (target_) copy->scrollFactor = target_->scrollFactor;
    add(copy);
    // A copy faded to nothing is killed yet still counts in length_: with alpha 0.4 and diff 0.25
    // the third would get -0.1, and update passes over it.
    if (copy->alpha() <= 0) copy->kill();
    ++length_;
  }
}

void Trail::update(float elapsed) {
  Group<Sprite>::update(elapsed);
  Ref<Sprite> source = target.lock();
  if (!source || length_ < 1) return;
  // With delay 3, two updates return here and the third records; a delay of 1 or less records
  // every time.
  if (++counter_ < delay) return;
  counter_ = 0;

  Record record;
  record.position = Point(source->x - source->offset.x, source->y - source->offset.y);
  record.angle = source->angle;
  record.scale = source->scale;
  record.frame = source->frameIndex();
  record.flipX = source->flipX;
  recent_.insert(recent_.begin(), record);
  if (static_cast<int>(recent_.size()) > length_) recent_.pop_back();

  for (std::size_t i = 0; i < recent_.size() && i < members.size(); ++i) {
    Sprite& copy = *members[i];
    if (!copy.alive) continue;
    if (xEnabled) copy.x = recent_[i].position.x;
    if (yEnabled) copy.y = recent_[i].position.y;
    if (rotationsEnabled) {
      copy.angle = recent_[i].angle;
      copy.origin = source->origin;
    }
    if (scalesEnabled) copy.scale = recent_[i].scale;
    if (framesEnabled) {
      copy.setFrameIndex(recent_[i].frame);
      copy.flipX = recent_[i].flipX;
    }
    copy.exists = true;
  }
}

void Trail::resetTrail() {
  recent_.clear();
  counter_ = 0;
  for (const Ref<Sprite>& copy : members) {
    if (copy) copy->exists = false;
  }
}

}  // namespace fw
