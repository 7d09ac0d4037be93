#pragma once
// A pointer to a shared object that never owns it: it reads as null once the object is gone, so a static
// naming "the live one" (the play screen and the like) can neither keep it alive nor dangle.
#include <cstddef>
#include <memory>

namespace fw {

template <typename T>
class Unowned {
 public:
  using element_type = T;
  Unowned() = default;
  Unowned(std::nullptr_t) {}
  template <typename U>
  Unowned(const std::shared_ptr<U>& object) : weak_(object), raw_(object.get()) {}

  Unowned& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  template <typename U>
  Unowned& operator=(const std::shared_ptr<U>& object) {
    weak_ = object;
    raw_ = object.get();
    return *this;
  }
  void reset() {
    weak_.reset();
    raw_ = nullptr;
  }

  // The object while someone owns it, else null (also while its destructor runs).
  T* get() const { return weak_.expired() ? nullptr : raw_; }
  // A share of the ownership, for a caller that must keep it alive across a call that may let it go.
  std::shared_ptr<T> lock() const { return weak_.lock(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator std::weak_ptr<T>() const { return weak_; }

  friend bool operator==(const Unowned& a, std::nullptr_t) { return a.get() == nullptr; }
  template <typename U>
  friend bool operator==(const Unowned& a, const std::shared_ptr<U>& b) {
    return a.get() == b.get();
  }

 private:
  std::weak_ptr<T> weak_;
  T* raw_ = nullptr;  // read only while weak_ says the object lives; saves a lock per access
};

}  // namespace fw
