#pragma once
// By-name access to fields: scripts, tweens and bars read and write properties by name. Each class keeps
// an explicit, typed table next to it, chained to its base's table. A write of the wrong type is refused.
//
// Naming: a field is its own name ("x", "alpha", "flipX"); a member of a nested point or rectangle is the
// field's name, a dot and the member ("scale.x", "scrollFactor.y", "velocity.x", "offset.y", "scroll.x").
// Colours are numbers (0xAARRGGBB, or 0xRRGGBB for a sprite's tint).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Math.h"
#include "framework/Value.h"

namespace fw {

class Reflectable;

struct Property {
  std::string name;
  std::function<Value(const Reflectable&)> get;
  // Returns false (and leaves the field unchanged) when the value has the wrong type. Empty for read-only.
  std::function<bool(Reflectable&, const Value&)> set;
};

class PropertyTable {
 public:
  explicit PropertyTable(const PropertyTable* base = nullptr) : base_(base) {}
  const Property* find(std::string_view name) const;  // own entries first, then the base's
  // Every name, base first, each table in declaration order.
  std::vector<std::string> names() const;
  const std::vector<Property>& own() const { return props_; }
  const PropertyTable* base() const { return base_; }

  // Typed registration helpers: each entry converts as reflect::fromValue/toValue do for its type F,
  // so a write of the wrong type is refused the same way everywhere. T is the owning class.
  //
  // A member field: the member pointer gives type and storage.
  template <typename T, typename F>
  PropertyTable& field(std::string name, F T::*member, bool writable = true);
  // A field reached through access (T& -> F&, and const T& -> const F&): a member of a member.
  template <typename T, typename Access>
  PropertyTable& fieldVia(std::string name, Access access, bool writable = true);
  // A static field: storage that no object owns; the object the table is asked through is ignored.
  template <typename F>
  PropertyTable& staticField(std::string name, F* storage, bool writable = true);
  // Registers "name.x" and "name.y" for a Point member.
  template <typename T>
  PropertyTable& point(const std::string& name, Point T::*member, bool writable = true);
  // A property behind a getter and a setter (a setter with side effects: clamping, a redraw). F is the
  // setter's parameter type; get may be a member function, a member or a callable on const T&:
  //   t.accessor("alpha", &Sprite::alpha, &Sprite::setAlpha)
  template <typename T, typename Get, typename F>
  PropertyTable& accessor(std::string name, Get get, void (T::*set)(F));
  // The same with a callable setter (T&, F), F given: t.accessor<Sprite, int>("curFrame", get, set).
  template <typename T, typename F, typename Get, typename Set>
  PropertyTable& accessor(std::string name, Get get, Set set);
  // Anything else: a value worked out on reading, and a setter that checks the value itself.
  template <typename T>
  PropertyTable& computed(std::string name, std::function<Value(const T&)> get,
                          std::function<bool(T&, const Value&)> set = {});

 private:
  template <typename T, typename F, typename Get, typename Set>
  PropertyTable& addAccessor(std::string name, Get get, Set set);
  const PropertyTable* base_;
  std::vector<Property> props_;
};

class Reflectable {
 public:
  virtual ~Reflectable() = default;
  virtual const PropertyTable& properties() const;
  // Null Value (is_null) with found=false when there is no such property.
  Value getProperty(std::string_view name, bool* found = nullptr) const;
  // False when there is no such property, it is read-only, or the value has the wrong type.
  bool setProperty(std::string_view name, const Value& value);
  bool hasProperty(std::string_view name) const { return properties().find(name) != nullptr; }
};

// Conversions used by the typed helpers: numbers accept any JSON number (and bool for numeric fields is
// refused), strings only strings, bools only bools.
namespace reflect {
template <typename F>
bool fromValue(const Value& v, F& out);
template <typename F>
Value toValue(const F& v);
}  // namespace reflect

}  // namespace fw

#include "framework/Reflect.inl"
