/*
 * Checks property access by name on small reflectable types. Each type builds one static
 * PropertyTable and returns it from the virtual properties(), through which setProperty and
 * getProperty find the entry, convert the value and report whether it was accepted. A derived
 * table links to its base's table, and its own entries win over base entries of the same name.
 */
#include "framework/Reflect.h"

#include <gtest/gtest.h>

namespace {

// The name readOnly refers to the same member as x, but with writing switched off: it can be
// found, yet a write is refused.
struct Base : fw::Reflectable {
  float x = 0;
  std::string name = "n";
  // Built on the first call and then shared by all instances. It can be shared because it holds
  // member pointers, not values.
  static const fw::PropertyTable& table() {
    static const fw::PropertyTable t = [] {
      fw::PropertyTable p;
      p.field("x", &Base::x).field("name", &Base::name).field("readOnly", &Base::x, false);
      return p;
    }();
    return t;
  }
  const fw::PropertyTable& properties() const override { return table(); }
};

struct Derived : Base {
  int count = 0;
  fw::Point pos;
  static const fw::PropertyTable& table() {
    static const fw::PropertyTable t = [] {
      // Links to the base table by its address, which stays valid because that table is a
      // function-local static.
      fw::PropertyTable p(&Base::table());
      p.field("count", &Derived::count)
          .point("pos", &Derived::pos)
          // A subclass may take over a base name, e.g. to add a side effect.
          .computed<Derived>(
              "x", [](const Derived& d) { return fw::Value(d.x); },
              [](Derived& d, const fw::Value& v) {
                // Refuses before anything is written, so x and count keep their values.
                if (!v.is_number()) return false;
                d.x = v.get<float>();
                // The side effect shows which entry ran: the base's plain field would leave count
                // at 0.
                d.count++;
                return true;
              });
      return p;
    }();
    return t;
  }
  const fw::PropertyTable& properties() const override { return table(); }
};

TEST(Reflect, TypedWritesAndChainedTables) {
  Derived d;
  EXPECT_TRUE(d.setProperty("x", 3.5));
  EXPECT_EQ(d.count, 1);  // the subclass's entry wins
  EXPECT_TRUE(d.setProperty("pos.y", 7));
  EXPECT_FLOAT_EQ(d.pos.y, 7);
  // 2.9 becomes 2 and replaces the 1 left by the write to x.
  EXPECT_TRUE(d.setProperty("count", 2.9));  // integers take the whole part
  EXPECT_EQ(d.count, 2);
  EXPECT_FALSE(d.setProperty("count", "2"));
  // Converting 1e300 to int is undefined in C++, so the range has to be checked before the cast.
  EXPECT_FALSE(d.setProperty("count", 1e300));  // beyond an int: refused, not wrapped
  EXPECT_EQ(d.count, 2);
  EXPECT_FALSE(d.setProperty("name", 5));
  EXPECT_EQ(d.name, "n");
  EXPECT_FALSE(d.setProperty("readOnly", 1));
  EXPECT_TRUE(d.hasProperty("readOnly"));
  // A point is registered only through its two coordinates, pos.x and pos.y.
  EXPECT_FALSE(d.hasProperty("pos"));
  // Base names come first, and the overridden x is listed once, in its old place.
  EXPECT_EQ(d.properties().names(), (std::vector<std::string>{"x", "name", "readOnly", "count", "pos.x", "pos.y"}));
}

// Getter/setter pairs, nested members and statics convert exactly as plain fields do: the setter runs
// only on a value of the right type, and what it keeps (here clamped) is what reads back.
struct Gadget : fw::Reflectable {
  struct Inner {
    int level = 0;
  } inner;
  // Shared by all gadgets, so a write in one case would show in the next unless it is reset.
  static inline std::string label = "start";
  int frame = 0;
  float volume() const { return volume_; }
  void setVolume(float v) {
    // Clamps to 0..1: 7 is kept as 1, a negative value as 0.
    volume_ = v < 0 ? 0 : v > 1 ? 1 : v;
    ++writes;
  }
  const std::string& title() const { return title_; }
  void setTitle(const std::string& t) { title_ = t; }
  int writes = 0;

  static const fw::PropertyTable& table() {
    static const fw::PropertyTable t = [] {
      fw::PropertyTable p;
      // The frame setter multiplies by ten so that its effect can be seen: 2.7 is cut to 2 and
      // stored as 20. A member pointer can't name inner.level, so a lambda returns a reference to
      // it; its auto& parameter fits const and mutable gadgets alike.
      p.accessor("volume", &Gadget::volume, &Gadget::setVolume)
          .accessor("title", &Gadget::title, &Gadget::setTitle)
          .accessor<Gadget, int>(
              "frame", [](const Gadget& g) { return g.frame; }, [](Gadget& g, int f) { g.frame = f * 10; })
          .fieldVia<Gadget>(
              "inner.level", [](auto& g) -> auto& { return g.inner.level; })
          .staticField("label", &Gadget::label)
          .staticField("fixedLabel", &Gadget::label, false);
      return p;
    }();
    return t;
  }
  const fw::PropertyTable& properties() const override { return table(); }

 private:
  float volume_ = 0.5f;
  std::string title_ = "t";
};

TEST(Reflect, AccessorsNestedFieldsAndStaticsConvertAsFieldsDo) {
  struct Case {
    const char* name;
    fw::Value written;
    bool accepted;
    fw::Value readBack;
  };
  const Case cases[] = {
      {"volume", 0.25, true, 0.25f},    {"volume", 7, true, 1.0f},  // through the setter: clamped
      {"volume", true, false, 0.5f},    {"volume", "0.3", false, 0.5f},
      {"title", "song", true, "song"},  {"title", 3, false, "t"},
      {"frame", 2.7, true, 20},         {"frame", 1e300, false, 0},  // beyond an int: refused before the setter runs
      {"frame", fw::Value(), false, 0}, {"inner.level", 4, true, 4},
      {"inner.level", "4", false, 0},   {"label", "next", true, "next"},
      {"label", 1, false, "start"},     {"fixedLabel", "next", false, "start"},
  };
  for (const Case& c : cases) {
    Gadget g;
    Gadget::label = "start";
    EXPECT_EQ(g.setProperty(c.name, c.written), c.accepted) << c.name << " = " << c.written.dump();
    EXPECT_EQ(g.getProperty(c.name), c.readBack) << c.name << " = " << c.written.dump();
    // One setter call for an accepted value and none for a refused one; the value read back could
    // not show a setter that ran with the default.
    if (std::string(c.name) == "volume") {
      EXPECT_EQ(g.writes, c.accepted ? 1 : 0) << c.written.dump();
    }
  }
  Gadget g;
  EXPECT_EQ(g.properties().names(),
            (std::vector<std::string>{"volume", "title", "frame", "inner.level", "label", "fixedLabel"}));
}

}  // namespace
