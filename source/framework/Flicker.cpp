/*
 * Blinks objects by flipping their visible flag from a repeating timer. A registry holds one entry
 * per object address, and the entry owns the timer, whose callback finds its way back through weak
 * references. Starting, stopping and finishing all go through that registry, so an object has at
 * most one registered flicker.
 */
#include "framework/Flicker.h"

#include <map>

#include "framework/Timer.h"

namespace fw {

namespace {

struct Flickering {
  WeakRef<Object> object;
  Ref<Timer> timer;
  bool endVisibility = true;
  std::function<void()> completion, progress;
};

// Keyed by the object's address; an entry whose object or timer has gone no longer counts.
std::map<const Object*, Ref<Flickering>>& registry() {
  static std::map<const Object*, Ref<Flickering>> entries;
  return entries;
}

bool live(const Flickering& f) { return !f.object.expired() && f.timer && !f.timer->finished; }

}  // namespace

void Flicker::flicker(const Ref<Object>& object, float duration, float interval, bool endVisibility, bool forceRestart,
                      std::function<void()> completionCallback, std::function<void()> progressCallback) {
  if (!object) return;
  if (isFlickering(object.get())) {
    if (!forceRestart) return;
    stopFlickering(object.get());
  }
  if (!(interval > 0)) interval = 0.04f;
  auto entry = std::make_shared<Flickering>();
  entry->object = object;
  entry->endVisibility = endVisibility;
  entry->completion = std::move(completionCallback);
  entry->progress = std::move(progressCallback);
  // Whole intervals only, and at least one: duration 0.5 at interval 0.2 gives 2 loops.
  const int loops = duration > 0 ? std::max(1, static_cast<int>(duration / interval)) : 0;
  const Object* key = object.get();
  // The entry owns the timer, so a strong capture in the timer's callback would form a cycle that
  // keeps both alive.
  std::weak_ptr<Flickering> weakEntry = entry;
  entry->timer = Timer::start(
      interval,
      [key, weakEntry](Timer& timer) {
        auto f = weakEntry.lock();
        auto target = f ? f->object.lock() : nullptr;
        if (!f || !target) return;
        target->visible = !target->visible;
        if (f->progress) f->progress();
        if (timer.loops > 0 && timer.loopsLeft() <= 0) {
          target->visible = f->endVisibility;
          auto it = registry().find(key);
          // Erased before the completion runs, so that callback can start a new flicker on the
          // same object. The comparison spares a newer entry that the progress callback may have
          // registered.
          if (it != registry().end() && it->second == f) registry().erase(it);
          if (f->completion) f->completion();
        }
      },
      loops);
  entry->timer->setOwner(object);
  registry()[key] = entry;
}

bool Flicker::isFlickering(const Object* object) {
  auto& entries = registry();
  auto it = entries.find(object);
  if (it == entries.end()) return false;
  if (live(*it->second)) return true;
  entries.erase(it);
  return false;
}

void Flicker::stopFlickering(const Object* object) {
  auto& entries = registry();
  auto it = entries.find(object);
  if (it == entries.end()) return;
  // This copy keeps the entry alive after the erase, for the cancel and the visibility reset
  // below.
  Ref<Flickering> f = it->second;
  entries.erase(it);
  if (f->timer) f->timer->cancel();
  if (auto target = f->object.lock()) target->visible = true;
}

void Flicker::clearAll() {
  // Moved out first: a completion's captures may own objects whose destructors look at the registry.
  auto old = std::move(registry());
  registry().clear();
}

}  // namespace fw
