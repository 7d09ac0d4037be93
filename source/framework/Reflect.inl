#pragma once
#include <cmath>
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

template <typename T, typename F>
PropertyTable& PropertyTable::field(std::string name, F T::*member, bool writable) {
  Property p;
  p.name = std::move(name);
  p.get = [member](const Reflectable& r) { return reflect::toValue(static_cast<const T&>(r).*member); };
  if (writable) {
    p.set = [member](Reflectable& r, const Value& v) { return reflect::fromValue(v, static_cast<T&>(r).*member); };
  }
  props_.push_back(std::move(p));
  return *this;
}

template <typename T>
PropertyTable& PropertyTable::point(const std::string& name, Point T::*member, bool writable) {
  for (int axis = 0; axis < 2; ++axis) {
    Property p;
    p.name = name + (axis == 0 ? ".x" : ".y");
    p.get = [member, axis](const Reflectable& r) {
      const Point& pt = static_cast<const T&>(r).*member;
      return Value(axis == 0 ? pt.x : pt.y);
    };
    if (writable) {
      p.set = [member, axis](Reflectable& r, const Value& v) {
        Point& pt = static_cast<T&>(r).*member;
        return reflect::fromValue(v, axis == 0 ? pt.x : pt.y);
      };
    }
    props_.push_back(std::move(p));
  }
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
