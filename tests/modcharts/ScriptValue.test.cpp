// Conversion of values between scripts and the game, and the text conversions by type name.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <lua.hpp>

#include "modcharts/ScriptValue.h"

namespace {

// Owns one Lua state with the standard libraries for the length of a scope; the destructor closes
// it and frees whatever the test left on its stack.
struct LuaState {
  lua_State* L = luaL_newstate();
  LuaState() { luaL_openlibs(L); }
  ~LuaState() { lua_close(L); }
  // Leaves the value of the expression on the stack.
  void eval(const std::string& expression) {
    // luaL_dostring keeps all results, so an expression list leaves its values in order, the first
    // at index 1 on an empty stack. A failure here ends only eval, not the calling test.
    ASSERT_EQ(luaL_dostring(L, ("return " + expression).c_str()), 0) << lua_tostring(L, -1);
  }
};

}  // namespace

TEST(ScriptValue, ParsesIntegersAsTheIdLookupDoes) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> expected;
  };
  // Reading stops at the first character that does not fit: "1.5" gives 1, and "0x" gives 0
  // because the zero alone counts. Text without a leading digit gives no value.
  // 9223372036854775808 is 2^63, one past the largest int64, and is refused rather than clamped,
  // while its negative is exactly the smallest and passes.
  const Case cases[] = {
      {"5", 5},
      {"  -12", -12},
      {"+7", 7},
      {"3abc", 3},
      {"0x1F", 31},
      {"0XfF", 255},
      {"-0x10", -16},
      {"1.5", 1},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"99999999999", 99999999999},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"0x", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ScriptValue::parseInt(c.text), c.expected) << c.text;
}

TEST(ScriptValue, ParsesTheLongestLeadingFloat) {
  EXPECT_DOUBLE_EQ(ScriptValue::parseFloat("1.5"), 1.5);
  // Leading space and a sign are accepted, the exponent is applied (-2.5 times 100) and the rest
  // is ignored.
  EXPECT_DOUBLE_EQ(ScriptValue::parseFloat(" -2.5e2xyz"), -250);
  // An exponent mark without digits is left out of the number instead of spoiling it.
  EXPECT_DOUBLE_EQ(ScriptValue::parseFloat("3e"), 3);
  EXPECT_DOUBLE_EQ(ScriptValue::parseFloat(".5"), 0.5);
  EXPECT_DOUBLE_EQ(ScriptValue::parseFloat("+4"), 4);
  // Past the range of a double the result is infinity, which keeps it apart from the NaN that
  // means no number was found.
  EXPECT_TRUE(std::isinf(ScriptValue::parseFloat("1e999")));
  // NaN is unequal to itself, so this needs isnan and not a comparison.
  EXPECT_TRUE(std::isnan(ScriptValue::parseFloat("abc")));
  EXPECT_TRUE(std::isnan(ScriptValue::parseFloat(".")));
}

TEST(ScriptValue, ConvertsTextByTypeNameOnly) {
  using fw::Value;
  EXPECT_EQ(ScriptValue::convert("1.5", "int"), Value(1));
  // Text without a leading integer becomes null, not 0, so the caller can tell the two apart.
  EXPECT_TRUE(ScriptValue::convert("letters", "int").is_null());
  // The comparison is case-sensitive, and a text that does not match gives false rather than null.
  EXPECT_EQ(ScriptValue::convert("TRUE", "bool"), Value(false));
  EXPECT_EQ(ScriptValue::convert("true", "bool"), Value(true));
  EXPECT_DOUBLE_EQ(ScriptValue::convert("2.25", "float").get<double>(), 2.25);
  EXPECT_EQ(ScriptValue::convert(2.5, "int"), Value(2.5));  // a number stays as it is
  // An unknown type name leaves the text as it is, just as no type name does.
  EXPECT_EQ(ScriptValue::convert("x", "other"), Value("x"));
  EXPECT_EQ(ScriptValue::convert("x", std::nullopt), Value("x"));
}

TEST(ScriptValue, FitsArgumentsToParameterTypes) {
  using fw::Value;
  EXPECT_EQ(ScriptValue::toInt(100.7), 100);
  // Fractions are cut towards zero; rounding down would give -2.
  EXPECT_EQ(ScriptValue::toInt(-1.5), -1);
  EXPECT_EQ(ScriptValue::toInt(true), 1);
  EXPECT_EQ(ScriptValue::toInt(Value()), 0);
  // Doubles beyond int64 are clamped to the nearest limit, because a plain C++ cast of such a
  // value is undefined; NaN has no nearest limit and becomes 0.
  EXPECT_EQ(ScriptValue::toInt(1e300), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(ScriptValue::toInt(-1e300), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(ScriptValue::toInt(std::numeric_limits<double>::quiet_NaN()), 0);
  // A whole double is written without ".0", so a script's 1 reads as "1".
  EXPECT_EQ(ScriptValue::toText(1.0), "1");
  EXPECT_EQ(ScriptValue::toText(1.5), "1.5");
  EXPECT_EQ(ScriptValue::toText(-0.1), "-0.1");
  EXPECT_EQ(ScriptValue::toText(true), "true");
  // Null has no text form: the result is empty, not the word "null".
  EXPECT_EQ(ScriptValue::toText(Value()), std::nullopt);
  EXPECT_TRUE(ScriptValue::toBool(1.0));
  // Being non-zero is not enough to count as true: 0.5 gives false where 1.0 gives true.
  EXPECT_FALSE(ScriptValue::toBool(0.5));
  EXPECT_FALSE(ScriptValue::toBool(false));
  EXPECT_FALSE(ScriptValue::toBool(Value()));
}

TEST(ScriptValue, ReadsScriptValues) {
  LuaState lua;
  // Nine values, at stack indices 1 to 9 in the order written.
  lua.eval("nil, true, 4, 'hi', {10, 20, 30}, {a = 1, [2] = 'b'}, {[3] = 'c', [1] = 'a'}, {}, print");
  lua_State* L = lua.L;
  EXPECT_TRUE(ScriptValue::fromLua(L, 1).is_null());
  EXPECT_EQ(ScriptValue::fromLua(L, 2), fw::Value(true));
  EXPECT_DOUBLE_EQ(ScriptValue::fromLua(L, 3).get<double>(), 4);
  EXPECT_EQ(ScriptValue::fromLua(L, 4), fw::Value("hi"));
  EXPECT_EQ(ScriptValue::fromLua(L, 5), fw::Value::parse("[10.0, 20.0, 30.0]"));
  // One string key makes the whole table an object, so the numeric key 2 turns into the text "2".
  fw::Value object = ScriptValue::fromLua(L, 6);
  ASSERT_TRUE(object.is_object());
  EXPECT_EQ(object["a"], fw::Value(1.0));
  EXPECT_EQ(object["2"], fw::Value("b"));
  // Only positions 1 and 3 are set; the gap at 2 is filled with null so that "c" stays third.
  EXPECT_EQ(ScriptValue::fromLua(L, 7), fw::Value::parse(R"(["a", null, "c"])"));
  // An empty script table could be a list or an object; it is read as a list.
  EXPECT_EQ(ScriptValue::fromLua(L, 8), fw::Value::array());
  EXPECT_TRUE(ScriptValue::fromLua(L, 9).is_null());
  EXPECT_EQ(ScriptValue::fromLua(L, -1), ScriptValue::fromLua(L, 9));
}

TEST(ScriptValue, RefusesCyclicAndDeepTables) {
  LuaState lua;
  // The table contains itself, so a walk without a limit would not end.
  ASSERT_EQ(luaL_dostring(lua.L, "local t = {} t.self = t return t"), 0);
  EXPECT_THROW(ScriptValue::fromLua(lua.L, -1), ScriptError);
  // Clears the stack so that the next value is the only one on it.
  lua_settop(lua.L, 0);
  // Sixteen nested tables around a number still convert and seventeen do not, which pins the depth
  // limit from both sides.
  lua.eval("(function() local t = 1 for i = 1, 16 do t = {t} end return t end)()");
  EXPECT_NO_THROW(ScriptValue::fromLua(lua.L, -1));
  lua_settop(lua.L, 0);
  lua.eval("(function() local t = 1 for i = 1, 17 do t = {t} end return t end)()");
  EXPECT_THROW(ScriptValue::fromLua(lua.L, -1), ScriptError);
}

TEST(ScriptValue, KeepsArrayPositions) {
  struct Case {
    const char* script;
    const char* expected;
  };
  // Positive whole keys make an array, with null in the gaps; a key of another kind (0, negative,
  // fractional, boolean or text) makes the whole table an object with its keys as text.
  const Case cases[] = {
      {"{1, nil, 3}", "[1.0, null, 3.0]"},
      {"{nil, nil, 'c'}", "[null, null, \"c\"]"},
      {"{1, print, 3}", "[1.0, null, 3.0]"},  // an unsupported value keeps its place
      {"{coroutine.create(print), 2}", "[null, 2.0]"},
      {"{[4] = true}", "[null, null, null, true]"},
      {"{a = print, b = 1}", "{\"a\": null, \"b\": 1.0}"},
      {"{[0] = 'z', 'a'}", "{\"0\": \"z\", \"1\": \"a\"}"},  // no position 0: an object
      {"{[-1] = 1}", "{\"-1\": 1.0}"},
      {"{[2.5] = 1}", "{\"2.5\": 1.0}"},
      {"{[true] = 1}", "{\"true\": 1.0}"},
      {"{[1000000] = 1}", "{\"1000000\": 1.0}"},  // beyond any array the conversion builds
      {"{}", "[]"},
  };
  for (const Case& c : cases) {
    LuaState lua;
    lua.eval(c.script);
    // Both sides go through nlohmann::json, which compares objects without regard to key order.
    EXPECT_EQ(nlohmann::json::parse(ScriptValue::fromLua(lua.L, -1).dump()), nlohmann::json::parse(c.expected))
        << c.script;
  }
}

TEST(ScriptValue, HostValuesComeBackAsTheyWent) {
  // Lua cannot store nil in a table, so [1, null] would lose its length, {"a": null} its key, and
  // {} would look like []. These texts hold the cases where the table's contents alone cannot
  // tell.
  for (const char* text : {R"([1, null, 3])", R"([1, null])", R"([null])", R"([])", R"({})", R"({"a": null})",
                           R"({"a": null, "b": 1})", R"([[], {}, [null, {}]])",
                           R"({"x": [null, {"y": null}], "z": []})", R"([true, "s", 2.5, {"k": [1, null, null]}])"}) {
    LuaState lua;
    const fw::Value value = fw::Value::parse(text);
    ScriptValue::push(lua.L, value);
    EXPECT_EQ(nlohmann::json::parse(ScriptValue::fromLua(lua.L, -1).dump()), nlohmann::json::parse(text)) << text;
    // One value on the stack means push added exactly one and fromLua left nothing behind.
    EXPECT_EQ(lua_gettop(lua.L), 1) << text;
  }
  // A script's changes to such a table win over what the host sent.
  LuaState lua;
  ScriptValue::push(lua.L, fw::Value::parse(R"({"a": null, "list": [1, null]})"));
  lua_setglobal(lua.L, "t");
  // Setting list[4] extends the two-element list: position 3, which nobody set, must appear as
  // null, and the host's null at 2 must give way to 7.
  ASSERT_EQ(luaL_dostring(lua.L, "t.a = 5; t.list[2] = 7; t.list[4] = 9; return t"), 0);
  EXPECT_EQ(nlohmann::json::parse(ScriptValue::fromLua(lua.L, -1).dump()),
            nlohmann::json::parse(R"({"a": 5.0, "list": [1.0, 7.0, null, 9.0]})"));
}

TEST(ScriptValue, RefusesValuesPastTheTotalBound) {
  struct Case {
    const char* script;
    bool refused;
  };
  // The nested case has 12 levels, within the depth limit, so only the total can refuse it. Text
  // has its own total: two strings of 2^19 bytes make exactly 2^20 and pass, one byte more is
  // refused, and keys count as well as values.
  const Case cases[] = {
      // Shared sub-tables count each time they are reached: 4^11 values in 12 levels.
      {"(function() local t = {} for i = 1, 11 do t = {t, t, t, t} end return t end)()", true},
      {"(function() local t = {} for i = 1, 99990 do t[i] = i end return t end)()", false},
      {"(function() local t = {} for i = 1, 100001 do t[i] = i end return t end)()", true},
      {"{[99998] = 1, [99997] = 2}", false},
      {"{string.rep('x', 2^19), string.rep('y', 2^19)}", false},
      {"{string.rep('x', 2^20), 'y'}", true},
      {"{[string.rep('k', 2^20 + 1)] = 1}", true},
  };
  for (const Case& c : cases) {
    LuaState lua;
    lua.eval(c.script);
    if (c.refused) {
      try {
        ScriptValue::fromLua(lua.L, -1);
        ADD_FAILURE() << c.script << " converted";
      } catch (const ScriptError& e) {
        // The depth limit throws the same type, so the message is checked to show that it was the
        // total that refused the value.
        EXPECT_NE(std::string(e.what()).find("value too large to convert"), std::string::npos) << e.what();
      }
    } else {
      EXPECT_NO_THROW(ScriptValue::fromLua(lua.L, -1)) << c.script;
    }
    EXPECT_EQ(lua_gettop(lua.L), 1) << c.script;  // nothing left behind, refused or not
  }
}

TEST(ScriptValue, PushesHostValuesAndReadsThemBack) {
  LuaState lua;
  const fw::Value value = fw::Value::parse(R"({"n": 1.5, "s": "x", "b": false, "list": [1.0, 2.0, {"k": "v"}]})");
  ScriptValue::push(lua.L, value);
  // Script tables keep no key order.
  EXPECT_EQ(nlohmann::json::parse(ScriptValue::fromLua(lua.L, -1).dump()), nlohmann::json::parse(value.dump()));
  // Null is pushed as a real nil above the earlier table, so the stack still gains one value.
  ScriptValue::push(lua.L, fw::Value());
  EXPECT_TRUE(lua_isnil(lua.L, -1));
}
