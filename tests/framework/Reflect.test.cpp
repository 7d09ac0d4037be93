#include "framework/Reflect.h"

#include <gtest/gtest.h>

namespace {

struct Base : fw::Reflectable {
  float x = 0;
  std::string name = "n";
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
      fw::PropertyTable p(&Base::table());
      p.field("count", &Derived::count)
          .point("pos", &Derived::pos)
          // A subclass may take over a base name, e.g. to add a side effect.
          .computed<Derived>(
              "x", [](const Derived& d) { return fw::Value(d.x); },
              [](Derived& d, const fw::Value& v) {
                if (!v.is_number()) return false;
                d.x = v.get<float>();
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
  EXPECT_TRUE(d.setProperty("count", 2.9));  // integers take the whole part
  EXPECT_EQ(d.count, 2);
  EXPECT_FALSE(d.setProperty("count", "2"));
  EXPECT_FALSE(d.setProperty("count", 1e300));  // beyond an int: refused, not wrapped
  EXPECT_EQ(d.count, 2);
  EXPECT_FALSE(d.setProperty("name", 5));
  EXPECT_EQ(d.name, "n");
  EXPECT_FALSE(d.setProperty("readOnly", 1));
  EXPECT_TRUE(d.hasProperty("readOnly"));
  EXPECT_FALSE(d.hasProperty("pos"));
  EXPECT_EQ(d.properties().names(), (std::vector<std::string>{"x", "name", "readOnly", "count", "pos.x", "pos.y"}));
}

}  // namespace
