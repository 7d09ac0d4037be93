#pragma once
// The values a class's statics are declared with, kept to put them back by: a reset() that restores
// them from here cannot drift from the declarations. Define the keeper at namespace scope in the file
// that includes the class's header, so the statics' own initialisers have run before it copies them.
#include <tuple>

template <typename... T>
class StaticDefaults {
 public:
  explicit StaticDefaults(std::tuple<T&...> statics) : statics_(statics), declared_(statics) {}
  void restore() const { statics_ = declared_; }

 private:
  mutable std::tuple<T&...> statics_;
  std::tuple<T...> declared_;
};
