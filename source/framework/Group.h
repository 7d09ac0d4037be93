#pragma once
// An ordered list of members that is updated and drawn as one. Slots may be empty: remove() without
// splice leaves a null slot that the next add() fills. Walks go by index and re-read the length, so a
// member removed with splice during a walk shifts the rest down and the next one is visited next time.
#include <algorithm>
#include <functional>
#include <type_traits>
#include <vector>

#include "framework/Basic.h"

namespace fw {

template <typename T>
class Group : public Basic {
  static_assert(std::is_base_of_v<Basic, T>, "groups hold framework objects");

 public:
  explicit Group(int maxSize = 0) : maxSize(maxSize) {}

  std::vector<Ref<T>> members;
  int maxSize = 0;  // 0 = unlimited
  int length() const { return static_cast<int>(members.size()); }

  // Ignores null and members already present; fills the first empty slot, else appends (unless full).
  Ref<T> add(Ref<T> basic) {
    if (!basic) return basic;
    if (indexOf(basic) >= 0) return basic;
    for (auto& slot : members) {
      if (!slot) {
        slot = basic;
        return basic;
      }
    }
    if (maxSize > 0 && length() >= maxSize) return basic;
    members.push_back(basic);
    return basic;
  }
  template <typename U>
  Ref<U> add(Ref<U> basic) {
    add(std::static_pointer_cast<T>(basic));
    return basic;
  }
  Ref<T> insert(int position, Ref<T> basic) {
    if (!basic || indexOf(basic) >= 0) return basic;
    if (position >= 0 && position < length() && !members[position]) {
      members[position] = basic;
      return basic;
    }
    if (maxSize > 0 && length() >= maxSize) return basic;
    position = std::clamp(position, 0, length());
    members.insert(members.begin() + position, basic);
    return basic;
  }
  // Without splice the slot becomes empty and the length stays; with splice the slot goes.
  Ref<T> remove(const Ref<T>& member, bool splice = false) {
    // A copy first: the argument may be the very slot that is about to be cleared.
    Ref<T> basic = member;
    int index = indexOf(basic);
    if (index < 0) return nullptr;
    if (splice) {
      members.erase(members.begin() + index);
    } else {
      members[index] = nullptr;
    }
    return basic;
  }
  template <typename U>
  void remove(const Ref<U>& basic, bool splice = false) {
    remove(std::static_pointer_cast<T>(basic), splice);
  }
  Ref<T> replace(const Ref<T>& oldMember, Ref<T> newMember) {
    int index = indexOf(oldMember);
    if (index < 0 || !newMember) return nullptr;
    members[index] = newMember;
    return newMember;
  }
  int indexOf(const Basic* basic) const {
    for (int i = 0; i < length(); ++i)
      if (members[i].get() == basic) return i;
    return -1;
  }
  template <typename U>
  int indexOf(const Ref<U>& basic) const {
    return basic ? indexOf(static_cast<const Basic*>(basic.get())) : -1;
  }
  bool contains(const Basic* basic) const { return indexOf(basic) >= 0; }

  Ref<T> getFirstAlive() const {
    for (int i = 0; i < length(); ++i)
      if (members[i] && members[i]->exists && members[i]->alive) return members[i];
    return nullptr;
  }
  Ref<T> getFirstDead() const {
    for (int i = 0; i < length(); ++i)
      if (members[i] && !members[i]->alive) return members[i];
    return nullptr;
  }
  Ref<T> getFirstAvailable() const {
    for (int i = 0; i < length(); ++i)
      if (members[i] && !members[i]->exists) return members[i];
    return nullptr;
  }
  int countLiving() const {
    int n = -1;
    for (int i = 0; i < length(); ++i)
      if (members[i]) {
        if (n < 0) n = 0;
        if (members[i]->exists && members[i]->alive) ++n;
      }
    return n;
  }
  int countDead() const {
    int n = -1;
    for (int i = 0; i < length(); ++i)
      if (members[i]) {
        if (n < 0) n = 0;
        if (!members[i]->alive) ++n;
      }
    return n;
  }

  // Visits every non-empty slot by index, re-reading the length each step.
  void forEach(const std::function<void(const Ref<T>&)>& fn) const {
    for (int i = 0; i < length(); ++i) {
      Ref<T> m = members[i];
      if (m) fn(m);
    }
  }
  void forEachAlive(const std::function<void(const Ref<T>&)>& fn) const {
    for (int i = 0; i < length(); ++i) {
      Ref<T> m = members[i];
      if (m && m->exists && m->alive) fn(m);
    }
  }
  void forEachExists(const std::function<void(const Ref<T>&)>& fn) const {
    for (int i = 0; i < length(); ++i) {
      Ref<T> m = members[i];
      if (m && m->exists) fn(m);
    }
  }
  // Stable sort of the slots; empty slots go last.
  void sort(const std::function<bool(const Ref<T>&, const Ref<T>&)>& less) {
    std::stable_sort(members.begin(), members.end(), [&](const Ref<T>& a, const Ref<T>& b) {
      if (!a || !b) return static_cast<bool>(a) && !b;
      return less(a, b);
    });
  }
  // By y, ascending or descending; only for members that have a position.
  void sortByY(bool ascending = true) {
    sort([ascending](const Ref<T>& a, const Ref<T>& b) { return ascending ? a->y < b->y : a->y > b->y; });
  }
  // Empties the group without destroying the members.
  void clear() { members.clear(); }

  void update(float elapsed) override {
    for (int i = 0; i < length(); ++i) {
      Ref<T> m = members[i];  // keeps it alive if the walk removes it
      if (m && m->exists && m->active) m->update(elapsed);
    }
  }
  void draw() override {
    // Drawing runs no game logic, so no member can leave mid-walk: no reference counting needed.
    for (int i = 0; i < length(); ++i) {
      T* m = members[i].get();
      if (m && m->exists && m->visible) m->draw();
    }
  }
  void destroy() override {
    auto old = std::move(members);
    members.clear();
    for (auto& m : old)
      if (m) m->destroy();
    Basic::destroy();
  }
  void kill() override {
    forEach([](const Ref<T>& m) {
      if (m->exists) m->kill();
    });
    Basic::kill();
  }
  void revive() override {
    forEach([](const Ref<T>& m) {
      if (!m->exists) m->revive();
    });
    Basic::revive();
  }
};

}  // namespace fw
