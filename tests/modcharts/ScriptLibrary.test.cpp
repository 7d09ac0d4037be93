// The bounded library functions against the engine's own: the same results and errors on every
// pattern form, a sort that orders as the engine's does, and the bounds holding inside one C call.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include <lua.hpp>

#include "modcharts/LibraryState.h"

namespace {

// Runs an expression list under pcall and writes every result with its type, so two states can be
// compared as text.
const char* const SHOW = R"(
local function show(...)
  local out = {}
  for i = 1, select("#", ...) do
    local v = select(i, ...)
    out[#out + 1] = type(v) .. ":" .. tostring(v)
  end
  return table.concat(out, " | ")
end
return function(f) return show(pcall(f)) end
)";

// A Lua state, with either the engine's own library or the bounded one, that turns any expression
// list into text. The text is all that two states are compared by, so an expression must not
// return a table: tostring would print its address, which differs between states.
struct State : LibraryState {
  explicit State(bool bounded) : LibraryState(bounded) {
    // The chunk returns the inner function, which keeps the local show as an upvalue; only that
    // wrapper becomes the global __show, which later chunks call by name.
    luaL_loadstring(L, SHOW);
    lua_call(L, 0, 1);
    lua_setglobal(L, "__show");
  }
  // The results of the expression list, or the load error.
  std::string run(const std::string& expressions) {
    // Wrapping the expressions in a function lets the pcall in __show catch their errors, so a
    // failing call still gives comparable text such as "boolean:false | string:...". The code
    // string also serves as the chunk name, so error positions read the same in both states.
    const std::string code = "return __show(function() return " + expressions + " end)";
    // A syntax error stops at the load; an error that escapes __show stops at lua_pcall. Both
    // leave one message on the stack, so one branch handles both.
    if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
      std::string error = lua_tostring(L, -1);
      lua_pop(L, 1);
      return "load error: " + error;
    }
    // The characters belong to Lua, so they are copied into a std::string before the pop lets the
    // collector free them.
    std::string out = lua_tostring(L, -1);
    lua_pop(L, 1);
    return out;
  }
};

// Builds a Lua string literal in which each byte is a decimal escape, so quotes, backslashes and
// control bytes need no special case.
std::string quote(const std::string& text) {
  std::string out = "\"";
  // Read as unsigned, byte 0xE9 becomes \233; a signed char could give a negative number.
  for (unsigned char c : text) {
    char buffer[8];
    // Three digits are needed because Lua reads up to three after the backslash: "a1" becomes
    // \097\049, while a shorter escape could swallow a digit that follows it.
    std::snprintf(buffer, sizeof buffer, "\\%03u", c);
    out += buffer;
  }
  return out + "\"";
}

// Every call form of the four pattern functions on one subject and pattern.
std::vector<std::string> forms(const std::string& s, const std::string& p) {
  const std::string S = quote(s), P = quote(p);
  // The gmatch form joins its captures into one string, since a table would print as an address.
  // Among the gsub forms, the function returns nil unless there is a second capture, and the table
  // answers false for x; both keep the matched text. The '' key catches empty matches.
  return {
      "string.find(" + S + ", " + P + ")",
      "string.find(" + S + ", " + P + ", 2)",
      "string.find(" + S + ", " + P + ", -3)",
      "string.find(" + S + ", " + P + ", 1, true)",
      "string.match(" + S + ", " + P + ")",
      "string.match(" + S + ", " + P + ", 3)",
      "(function() local r = {} for a, b in string.gmatch(" + S + ", " + P +
          ") do r[#r + 1] = tostring(a) .. '/' .. tostring(b) end return table.concat(r, ',') end)()",
      "string.gsub(" + S + ", " + P + ", '<%0>')",
      "string.gsub(" + S + ", " + P + ", '%1-%%', 2)",
      "string.gsub(" + S + ", " + P + ", function(a, b) return b and (b .. a) or nil end)",
      "string.gsub(" + S + ", " + P + ", {a = 'A', [''] = 'E', x = false})",
  };
}

void expectSame(State& stock, State& bounded, const std::string& s, const std::string& p) {
  for (const std::string& expression : forms(s, p)) {
    // A fatal assertion returns from this helper only: the remaining forms of this pair are
    // skipped, but the caller goes on to its next pair.
    ASSERT_EQ(bounded.run(expression), stock.run(expression)) << expression;
  }
}

}  // namespace

TEST(ScriptLibrary, PatternsMatchAsTheEnginesOwn) {
  State stock(false), bounded(true);
  struct Case {
    const char* subject;
    const char* pattern;
  };
  // Malformed patterns such as "%", "[a" and "(a" are here for their error text, which run returns
  // like a result. The expected answer comes from the stock state, so classes that depend on
  // locale or Lua version, such as %a on byte 0xE9 or %g, need no fixed value.
  const Case cases[] = {
      {"hello world", "o"},
      {"hello world", "l+"},
      {"hello world", "(%w+) (%w+)"},
      {"hello world", "^h"},
      {"hello world", "^w"},
      {"hello world", "d$"},
      {"hello world", "o$"},
      {"a$b", "$b"},
      {"x = 10, y = 20", "(%w+)%s*=%s*(%d+)"},
      {"  trim  ", "^%s*(.-)%s*$"},
      {"THE (quick) fox", "%((%a+)%)"},
      {"f(a(b)c)d", "%b()"},
      {"THE (quick) fox", "%f[%a]%a+"},
      {"aaa", "a-"},
      {"aaa", "a-b"},
      {"aaa", "a?a?a?a?"},
      {"abcabc", "(abc)%1"},
      {"abc", "()b()"},
      {"abc", "[a-b]+"},
      {"a-z", "[%-z]+"},
      {"a]b", "[]]"},
      {"a^b", "[^^]+"},
      {"key=val", "[^=]+"},
      {"\x01\x7f\xff", "%c+"},
      {"\xe9t\xe9", "%a+"},
      {"tab\there", "%S+"},
      {"x.y", "%."},
      {"", ".*"},
      {"", ""},
      {"abc", ""},
      {"abc", "%"},
      {"abc", "[a"},
      {"abc", "(a"},
      {"abc", "a)"},
      {"abc", "%2"},
      {"abc", "%b"},
      {"abc", "%fa"},
      {"abc", "(a)(b)(c)%4"},
      {"a\0b", "\0"},
      {"a\0b", "a%zb"},
      {"a.b", "a.b"},
      {"ab", "%Z+"},
      {"1,2,,3", "([^,]*)"},
      {"word1 word2", "%g+"},
      {"abc", "((((((((((((((((((((((((((((((((a))))))))))))))))))))))))))))))))"},
  };
  for (const Case& c : cases) expectSame(stock, bounded, c.subject, c.pattern);
  // Replacement strings with a trailing "%", numbers as replacements, and bad replacement values.
  for (const char* expression :
       {"string.gsub('abc', 'b', '%')", "string.gsub('abc', 'b', 5)", "string.gsub(123, 2, 9)",
        "string.gsub('abc', 'b', {b = {}})", "string.gsub('abc', 'b', function() return {} end)",
        "string.gsub('abc', 'b')", "string.gsub('abc', '(b)', '%2')", "string.gsub('abc', '', '-')",
        "string.gsub('abc', '^', '-')", "string.gsub('abc', '.', '%0%0', 1e10)", "string.find('abc', 'b', 1e10)",
        "string.find('abc', 'b', -1e10)", "string.find('abc', 'c', 0/0)", "string.find('abc', '', 10)",
        "string.find('abc', {})", "string.match('abc', '.', 'x')", "('x'):rep(3):gsub('x', 'yy')"}) {
    // Starts and limits of 1e10 and -1e10 lie outside a 32-bit int and 0/0 is no number, so these
    // also compare how numeric arguments are converted.
    ASSERT_EQ(bounded.run(expression), stock.run(expression)) << expression;
  }
}

TEST(ScriptLibrary, RandomPatternsMatchAsTheEnginesOwn) {
  State stock(false), bounded(true);
  // A fixed seed, used with % instead of a library distribution, gives the same sequence on every
  // platform, so a failing pair comes up again on the next run.
  std::mt19937 random(11);
  const std::string subjectChars = "aab(). %-";
  // Whole pattern items are mixed with stray pieces, so joining them gives both valid and
  // malformed patterns: "%" followed by "a" becomes a class, while "(" alone stays unclosed.
  const std::vector<std::string> items = {"a",  "b",    ".",     "%a", "%s", "[ab]", "[^a]", "%(", "%.", "(", ")",
                                          "()", "%b()", "%f[a]", "%1", "^",  "$",    "*",    "+",  "-",  "?", "%"};
  for (int i = 0; i < 3000; ++i) {
    std::string s, p;
    // The length is drawn once, from 0 to 9, so empty subjects occur too. Short subjects keep the
    // backtracking of the unbounded stock state small.
    for (int n = random() % 10; n > 0; --n) s += subjectChars[random() % subjectChars.size()];
    // One to six items, so the pattern is never empty here.
    for (int n = 1 + random() % 6; n > 0; --n) p += items[random() % items.size()];
    expectSame(stock, bounded, s, p);
  }
}

TEST(ScriptLibrary, SortsAsTheEnginesOwn) {
  State stock(false), bounded(true);
  for (const char* expression : {
           "(function() local t = {5, 3, 9, 1, 7, 2} table.sort(t) return table.concat(t, ',') end)()",
           "(function() local t = {'b', 'c', 'a'} table.sort(t, function(x, y) return x > y end) return "
           "table.concat(t, ',') end)()",
           "(function() local t = {} for i = 1, 500 do t[i] = (i * 7919) % 1000 end table.sort(t) "
           "for i = 2, #t do assert(t[i - 1] <= t[i]) end return #t, t[1], t[500] end)()",
           "(function() local t = {} table.sort(t) return #t end)()",
           "(function() local t = {1} table.sort(t) return t[1] end)()",
           "table.sort(nil)",
           "table.sort({}, 5)",
           "(function() local t = {3, 1, 2} table.sort(t, function(a, b) error('cmp') end) end)()",
           "(function() local t = {} local mt = {__lt = function(a, b) return a.v < b.v end} "
           "for i = 1, 20 do t[i] = setmetatable({v = (i * 13) % 20}, mt) end table.sort(t) "
           "local r = {} for i = 1, 20 do r[i] = t[i].v end return table.concat(r, ',') end)()",
       }) {
    // The order must not depend on the algorithm for the texts to agree, so the generated keys are
    // distinct: 7919 shares no factor with 1000, and (i * 13) % 20 runs through 0 to 19 once each.
    // A failed assert inside a script shows up as "boolean:false".
    ASSERT_EQ(bounded.run(expression), stock.run(expression)) << expression;
  }
  // Values without an order fail as the engine's do (which pair is compared first may differ).
  EXPECT_NE(bounded.run("(function() local t = {1, 'x'} table.sort(t) end)()").find("attempt to compare"),
            std::string::npos);
  // Answers that are no order at all still end, with every element kept.
  EXPECT_EQ(bounded.run("(function() local t = {} for i = 1, 100 do t[i] = i end "
                        "table.sort(t, function() return math.random() < 0.5 end) "
                        "local sum = 0 for i = 1, 100 do sum = sum + t[i] end return #t, sum end)()"),
            "boolean:true | number:100 | number:5050");
}

TEST(ScriptLibrary, LongCallsStopAtTheBudget) {
  State bounded(true);
  const std::string budget = "boolean:false | string:" + std::string(ScriptGuard::BUDGET_MESSAGE);
  // Set-up first, unbounded; then the one call under a short budget.
  ASSERT_EQ(bounded.run("(function() subject = string.rep('a', 40) slow = string.rep('a*', 40) .. 'c' "
                        "long = string.rep('a', 2^22) needle = string.rep('a', 2^14) .. 'b' "
                        "big = {} for i = 1, 2^21 do big[i] = 2^21 - i end end)()"),
            "boolean:true");
  // The inputs are globals, so they outlive the set-up call. The slow pattern needs a 'c' that the
  // subject lacks, so the matcher tries the many ways to share 40 letters among 40 "a*" items. The
  // plain find can cost up to 2^22 starts times 2^14 equal letters, and the sort has 2^21 numbers
  // in descending order.
  for (const char* expression : {
           "string.find(subject .. 'b', slow)",
           "string.match(subject, string.rep('a-', 40) .. 'b')",
           "string.gsub(subject, slow, '')",
           "(function() for x in string.gmatch(subject, slow) do end end)()",
           "string.find(long, needle, 1, true)",
           "table.sort(big)",
           "table.sort(big, function(a, b) return a < b end)",
       }) {
    // Armed anew for each expression, so one call's use of the budget does not count against the
    // next.
    ScriptGuard::arm(bounded.L, 0.05);
    const std::string result = bounded.run(expression);
    ScriptGuard::disarm(bounded.L);
    // A substring is enough because the message may carry a prefix, for example "load error: " if
    // the error escapes the inner pcall and reaches the one in run.
    EXPECT_NE(result.find(ScriptGuard::BUDGET_MESSAGE), std::string::npos) << expression << ": " << result;
  }
  // Once disarmed the state works again.
  EXPECT_EQ(bounded.run("string.find('abc', 'b')"), "boolean:true | number:2 | number:2");
}
