#pragma once
#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>

namespace fw::reflect {

template <typename F>
bool fromValue(const Value& v, F& out) {
  if constexpr (std::is_same_v<F, bool>) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
  } else if constexpr (std::is_integral_v<F> || std::is_floating_point_v<F>) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if constexpr (std::is_integral_v<F>) {
      // Out of the field's range (or not finite) is refused: the conversion would be undefined.
      if (!std::isfinite(d) || d <= static_cast<double>(std::numeric_limits<F>::lowest()) - 1.0 ||
          d >= static_cast<double>(std::numeric_limits<F>::max()) + 1.0)
        return false;
      out = static_cast<F>(d);
    } else {
      out = static_cast<F>(d);
    }
    return true;
  } else if constexpr (std::is_same_v<F, std::string>) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
  } else if constexpr (std::is_same_v<F, Value>) {
    out = v;
    return true;
  } else {
    static_assert(sizeof(F) == 0, "no by-name conversion for this field type");
    return false;
  }
}

template <typename F>
Value toValue(const F& v) {
  return Value(v);
}

}  // namespace fw::reflect

namespace fw {

template <typename T, typename Access>
PropertyTable& PropertyTable::fieldVia(std::string name, Access access, bool writable) {
  Property p;
  p.name = std::move(name);
  p.get = [access](const Reflectable& r) { return reflect::toValue(access(static_cast<const T&>(r))); };
  if (writable) {
    p.set = [access](Reflectable& r, const Value& v) { return reflect::fromValue(v, access(static_cast<T&>(r))); };
  }
  props_.push_back(std::move(p));
  return *this;
}

template <typename T, typename F>
PropertyTable& PropertyTable::field(std::string name, F T::*member, bool writable) {
  return fieldVia<T>(
      std::move(name), [member](auto& object) -> auto& { return object.*member; }, writable);
}

template <typename F>
PropertyTable& PropertyTable::staticField(std::string name, F* storage, bool writable) {
  return fieldVia<Reflectable>(
      std::move(name), [storage](const Reflectable&) -> F& { return *storage; }, writable);
}

template <typename T>
PropertyTable& PropertyTable::point(const std::string& name, Point T::*member, bool writable) {
  fieldVia<T>(
      name + ".x", [member](auto& object) -> auto& { return (object.*member).x; }, writable);
  return fieldVia<T>(
      name + ".y", [member](auto& object) -> auto& { return (object.*member).y; }, writable);
}

template <typename T, typename Get, typename F>
PropertyTable& PropertyTable::accessor(std::string name, Get get, void (T::*set)(F)) {
  return addAccessor<T, std::remove_cvref_t<F>>(std::move(name), std::move(get), set);
}

template <typename T, typename F, typename Get, typename Set>
PropertyTable& PropertyTable::accessor(std::string name, Get get, Set set) {
  return addAccessor<T, F>(std::move(name), std::move(get), std::move(set));
}

template <typename T, typename F, typename Get, typename Set>
PropertyTable& PropertyTable::addAccessor(std::string name, Get get, Set set) {
  Property p;
  p.name = std::move(name);
  p.get = [get](const Reflectable& r) { return reflect::toValue(std::invoke(get, static_cast<const T&>(r))); };
  p.set = [set](Reflectable& r, const Value& v) {
    F value{};
    if (!reflect::fromValue(v, value)) return false;
    std::invoke(set, static_cast<T&>(r), value);
    return true;
  };
  props_.push_back(std::move(p));
  return *this;
}

template <typename T>
PropertyTable& PropertyTable::computed(std::string name, std::function<Value(const T&)> get,
                                       std::function<bool(T&, const Value&)> set) {
  Property p;
  p.name = std::move(name);
  p.get = [get](const Reflectable& r) { return get(static_cast<const T&>(r)); };
  if (set) p.set = [set](Reflectable& r, const Value& v) { return set(static_cast<T&>(r), v); };
  props_.push_back(std::move(p));
  return *this;
}

}  // namespace fw
