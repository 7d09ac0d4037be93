// Lua patterns as the engine matches them (the same items, classes, captures, anchors and quirks),
// with a step count that checks the call's time budget, and a sort that cannot be driven quadratic.
// No C++ object with a destructor lives in these frames: a Lua error may unwind through any of them.
#include "modcharts/ScriptLibrary.h"

#include <cstdint>
#include <cstring>

#include <lua.hpp>

#include "modcharts/ScriptGuard.h"

namespace {

constexpr int MAX_CAPTURES = 32;
// Both markers are stored in a capture's len. They are negative so that they cannot be confused
// with a real length, which is 0 or more.
constexpr std::ptrdiff_t CAP_UNFINISHED = -1;
constexpr std::ptrdiff_t CAP_POSITION = -2;
// Nested pattern items (each optional or repeated item, each capture) before "pattern too complex".
constexpr int MAX_MATCH_DEPTH = 200;
// The clock is read once every this many matcher steps or sort comparisons.
constexpr unsigned CHECK_EVERY = 4096;

// Plain char may be signed: byte 0xE9 would then be -23 and compare wrongly in the ranges of
// bracket sets.
inline int uchar(char c) { return static_cast<unsigned char>(c); }

// Character classes of the C locale, whatever the process's locale.
bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isUpper(int c) { return c >= 'A' && c <= 'Z'; }
bool isLower(int c) { return c >= 'a' && c <= 'z'; }
bool isAlpha(int c) { return isUpper(c) || isLower(c); }
bool isAlnum(int c) { return isAlpha(c) || isDigit(c); }
// The range from tab to carriage return is 9 to 13, so newline, vertical tab and form feed count
// as space too.
bool isSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isControl(int c) { return c < 32 || c == 127; }
bool isGraph(int c) { return c > 32 && c < 127; }
bool isPunct(int c) { return isGraph(c) && !isAlnum(c); }
bool isHex(int c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// State of one library call. level and depth are reset before each match attempt, but steps runs
// on across attempts, so many short attempts still reach the clock check.
struct MatchState {
  lua_State* L;
  const char* srcInit;
  const char* srcEnd;
  int level;
  int depth;
  unsigned steps;
  struct {
    const char* init;
    std::ptrdiff_t len;
  } capture[MAX_CAPTURES];
};

inline void step(MatchState* ms) {
  // The mask works only while CHECK_EVERY is a power of two. checkTime raises a Lua error once the
  // budget is spent, so any caller of step may not get control back.
  if ((++ms->steps & (CHECK_EVERY - 1)) == 0) ScriptGuard::checkTime(ms->L);
}

// An upper-case class letter is the complement of the lower-case one: %D is looked up as 'd' and
// the result inverted at the end.
bool matchClass(int c, int cl) {
  bool res = false;
  switch (isUpper(cl) ? cl + ('a' - 'A') : cl) {
    case 'a':
      res = isAlpha(c);
      break;
    case 'c':
      res = isControl(c);
      break;
    case 'd':
      res = isDigit(c);
      break;
    case 'g':
      res = isGraph(c);
      break;
    case 'l':
      res = isLower(c);
      break;
    case 'p':
      res = isPunct(c);
      break;
    case 's':
      res = isSpace(c);
      break;
    case 'u':
      res = isUpper(c);
      break;
    case 'w':
      res = isAlnum(c);
      break;
    case 'x':
      res = isHex(c);
      break;
    case 'z':
      res = c == 0;
      break;
    default:
      // Not a class letter, so the escaped character stands for itself. Returning here skips the
      // inversion below, which would otherwise make %. match all but the dot.
      return cl == c;
  }
  return isLower(cl) ? res : !res;
}

// p at the "[", ec at the closing "]".
bool matchBracketClass(int c, const char* p, const char* ec) {
  bool sig = true;
  if (p[1] == '^') {
    sig = false;
    ++p;
  }
  while (++p < ec) {
    if (*p == '%') {
      ++p;
      // sig is the answer for a character found in the set: true for [abc], false for [^abc].
      // Running off the end returns the opposite.
      if (matchClass(c, uchar(*p))) return sig;
    } else if (p[1] == '-' && p + 2 < ec) {
      // The p + 2 < ec test in the condition keeps a "-" just before the bracket literal: [a-]
      // matches "a" or "-", while [a-z] is a range with p[-2] at 'a' and p at 'z'.
      p += 2;
      if (uchar(p[-2]) <= c && c <= uchar(*p)) return sig;
    } else if (uchar(*p) == c) {
      return sig;
    }
  }
  return !sig;
}

// ep must come from classEnd for the same p, which makes ep - 1 the closing bracket of a set. The
// caller checks that there is a character to test.
bool singleMatch(int c, const char* p, const char* ep) {
  switch (*p) {
    case '.':
      return true;
    case '%':
      return matchClass(c, uchar(p[1]));
    case '[':
      return matchBracketClass(c, p, ep - 1);
    default:
      return uchar(*p) == c;
  }
}

// The end of the single-character class at p. Patterns end at their first NUL, as the engine's do.
const char* classEnd(MatchState* ms, const char* p) {
  switch (*p++) {
    case '%':
      if (*p == '\0') luaL_error(ms->L, "malformed pattern (ends with '%%')");
      return p + 1;
    case '[':
      if (*p == '^') ++p;
      // The body runs before the first test for "]", so a bracket that comes first belongs to the
      // set: []a] matches "]" or "a".
      do {
        if (*p == '\0') luaL_error(ms->L, "malformed pattern (missing ']')");
        // The character after "%" is skipped so that %] does not close the set. If the pattern
        // ends there, the next round meets the NUL and raises the error.
        if (*(p++) == '%' && *p != '\0') ++p;
      } while (*p != ']');
      return p + 1;
    default:
      return p;
  }
}

// match and the helpers below call each other: a helper handles one item and calls match for the
// rest of the pattern, so a non-null result means that everything after the item matched as well.
const char* match(MatchState* ms, const char* s, const char* p);

// p is at the two delimiters after %b. With %b() on "(a(b)c)d" depth goes 1, 2, 1, 0 and the
// result points at "d".
const char* matchBalance(MatchState* ms, const char* s, const char* p) {
  if (p[0] == '\0' || p[1] == '\0') luaL_error(ms->L, "unbalanced pattern");
  if (s >= ms->srcEnd || *s != *p) return nullptr;
  const char open = p[0], close = p[1];
  int depth = 1;
  while (++s < ms->srcEnd) {
    step(ms);
    // The closing character is tested first, so with two equal delimiters, as in %b||, the next
    // one ends the match instead of nesting.
    if (*s == close) {
      if (--depth == 0) return s + 1;
    } else if (*s == open) {
      ++depth;
    }
  }
  return nullptr;
}

const char* maxExpand(MatchState* ms, const char* s, const char* p, const char* ep) {
  std::ptrdiff_t i = 0;
  while (s + i < ms->srcEnd && singleMatch(uchar(s[i]), p, ep)) {
    ++i;
    step(ms);
  }
  // Gives back one character at a time until the rest fits, down to no repetition at all. For a*ab
  // on "aaab" the loop above takes three; the rest fails there and succeeds after two.
  for (; i >= 0; --i) {
    if (const char* res = match(ms, s + i, ep + 1)) return res;
  }
  return nullptr;
}

const char* minExpand(MatchState* ms, const char* s, const char* p, const char* ep) {
  for (;;) {
    // Tries the rest before taking another character, so the shortest repetition wins: <.-> on
    // "<a><b>" stops at the first ">".
    if (const char* res = match(ms, s, ep + 1)) return res;
    if (s < ms->srcEnd && singleMatch(uchar(*s), p, ep)) {
      ++s;
    } else {
      return nullptr;
    }
  }
}

const char* startCapture(MatchState* ms, const char* s, const char* p, std::ptrdiff_t what) {
  const int level = ms->level;
  if (level >= MAX_CAPTURES) luaL_error(ms->L, "too many captures");
  ms->capture[level].init = s;
  ms->capture[level].len = what;
  ms->level = level + 1;
  const char* res = match(ms, s, p);
  // Undoes the capture, so that the alternative tried next by a caller starts with the same
  // captures as this one did.
  if (!res) ms->level--;
  return res;
}

const char* endCapture(MatchState* ms, const char* s, const char* p) {
  int open = -1;
  // Searches from the newest capture down, so a ")" closes the innermost open one: in (a(b)) the
  // first closes index 1, the second index 0.
  for (int level = ms->level - 1; level >= 0; --level) {
    if (ms->capture[level].len == CAP_UNFINISHED) {
      open = level;
      break;
    }
  }
  if (open < 0) luaL_error(ms->L, "invalid pattern capture");
  ms->capture[open].len = s - ms->capture[open].init;
  const char* res = match(ms, s, p);
  // Opened again because a caller may retry with a longer or shorter repetition and close the
  // capture elsewhere, as (a-)b does after each extra "a".
  if (!res) ms->capture[open].len = CAP_UNFINISHED;
  return res;
}

const char* matchCapture(MatchState* ms, const char* s, int digit) {
  // %1 is index 0; %0 gives -1 and is refused, as is a capture still open at this point.
  const int l = digit - '1';
  if (l < 0 || l >= ms->level || ms->capture[l].len == CAP_UNFINISHED) luaL_error(ms->L, "invalid capture index");
  // A position capture has no text: its negative length never fits.
  const auto len = static_cast<std::size_t>(ms->capture[l].len);
  if (static_cast<std::size_t>(ms->srcEnd - s) >= len && std::memcmp(ms->capture[l].init, s, len) == 0) return s + len;
  return nullptr;
}

// Returns the end of the match of p at s, or null. Items without a repetition continue through the
// jump to init instead of recursing, so a long literal pattern does not use up the depth limit.
const char* match(MatchState* ms, const char* s, const char* p) {
  if (++ms->depth > MAX_MATCH_DEPTH) luaL_error(ms->L, "pattern too complex");
init:
  step(ms);
  switch (*p) {
    case '(':
      s = p[1] == ')' ? startCapture(ms, s, p + 2, CAP_POSITION) : startCapture(ms, s, p + 1, CAP_UNFINISHED);
      break;
    case ')':
      s = endCapture(ms, s, p + 1);
      break;
    case '%':
      switch (p[1]) {
        case 'b':
          s = matchBalance(ms, s, p + 2);
          if (s) {
            // Skips "%b" and its two delimiters.
            p += 4;
            goto init;
          }
          break;
        case 'f': {
          p += 2;
          if (*p != '[') luaL_error(ms->L, "missing '[' after '%%f' in pattern");
          const char* ep = classEnd(ms, p);
          // The frontier consumes nothing: it holds where the previous character is outside the
          // set and the current one inside. Both ends of the subject count as byte 0, which lets
          // %f[%w] match at the very start and avoids reading before the subject.
          const int previous = s == ms->srcInit ? 0 : uchar(s[-1]);
          const int current = s < ms->srcEnd ? uchar(*s) : 0;
          if (matchBracketClass(previous, p, ep - 1) || !matchBracketClass(current, p, ep - 1)) {
            s = nullptr;
            break;
          }
          p = ep;
          goto init;
        }
        default:
          if (isDigit(uchar(p[1]))) {
            s = matchCapture(ms, s, uchar(p[1]));
            if (s) {
              p += 2;
              goto init;
            }
            break;
          }
          goto item;
      }
      break;
    case '\0':
      break;
    case '$':
      // "$" is an anchor only as the last character of the pattern; elsewhere it goes to item as a
      // literal.
      if (p[1] == '\0') {
        if (s != ms->srcEnd) s = nullptr;
        break;
      }
      goto item;
    default:
    item : {
      const char* ep = classEnd(ms, p);
      const bool m = s < ms->srcEnd && singleMatch(uchar(*s), p, ep);
      switch (*ep) {
        case '?': {
          const char* res = nullptr;
          // Tries to use the character first. If the rest then fails, the item is skipped by the
          // jump below, with s unchanged.
          if (m && (res = match(ms, s + 1, ep + 1)) != nullptr) {
            s = res;
            break;
          }
          p = ep + 1;
          goto init;
        }
        case '*':
          s = maxExpand(ms, s, p, ep);
          break;
        case '+':
          // One character is required and already taken, so maxExpand starts behind it and may
          // fall back to no more.
          s = m ? maxExpand(ms, s + 1, p, ep) : nullptr;
          break;
        case '-':
          s = minExpand(ms, s, p, ep);
          break;
        default:
          if (m) {
            ++s;
            p = ep;
            goto init;
          }
          s = nullptr;
          break;
      }
      break;
    }
  }
  // Attempts that end without an error leave through here, failed ones included. A return from
  // inside the switch would leave depth too high and bring "pattern too complex" on early.
  ms->depth--;
  return s;
}

void prepare(MatchState* ms, lua_State* L, const char* s, std::size_t len) {
  ms->L = L;
  ms->srcInit = s;
  ms->srcEnd = s + len;
  ms->level = 0;
  ms->depth = 0;
  ms->steps = 0;
}

// Index 0 of a pattern without captures means the whole match from s to e, so "%1" works in a gsub
// replacement for such a pattern, while "%2" is an error.
void pushCapture(MatchState* ms, int i, const char* s, const char* e) {
  if (i >= ms->level) {
    if (i != 0) luaL_error(ms->L, "invalid capture index");
    lua_pushlstring(ms->L, s, static_cast<std::size_t>(e - s));
    return;
  }
  const std::ptrdiff_t len = ms->capture[i].len;
  if (len == CAP_UNFINISHED) luaL_error(ms->L, "unfinished capture");
  if (len == CAP_POSITION) {
    // Positions are 1-based: a "()" in front of the third byte has offset 2 and pushes 3.
    lua_pushinteger(ms->L, ms->capture[i].init - ms->srcInit + 1);
  } else {
    lua_pushlstring(ms->L, ms->capture[i].init, static_cast<std::size_t>(len));
  }
}

int pushCaptures(MatchState* ms, const char* s, const char* e) {
  // A null s means that the whole match is not wanted. find passes it because it has already
  // pushed the start and end.
  const int count = ms->level == 0 && s ? 1 : ms->level;
  // Up to 32 captures can exceed the 20 free slots that Lua guarantees a C function.
  luaL_checkstack(ms->L, count, "too many captures");
  for (int i = 0; i < count; ++i) pushCapture(ms, i, s, e);
  return count;
}

// Integer arguments as the engine reads them: truncated to 32 bits, out of range as its minimum.
std::int32_t toInt32(lua_Number n) {
  // Casting a value outside the range is undefined in C++. NaN fails both comparisons and also
  // ends up as the minimum.
  if (n > -2147483649.0 && n < 2147483648.0) return static_cast<std::int32_t>(n);
  return INT32_MIN;
}

std::int32_t optInt32(lua_State* L, int arg, std::int32_t fallback) {
  return lua_isnoneornil(L, arg) ? fallback : toInt32(luaL_checknumber(L, arg));
}

// The count of gsub as the engine reads it: a 64-bit integer, then its low 32 bits.
std::int32_t optWrappedInt(lua_State* L, int arg, std::int32_t fallback) {
  if (lua_isnoneornil(L, arg)) return fallback;
  const lua_Number n = luaL_checknumber(L, arg);
  const std::int64_t wide =
      n > -9223372036854775808.0 && n < 9223372036854775808.0 ? static_cast<std::int64_t>(n) : INT64_MIN;
  // Only the low half counts: 4294967297 becomes 1, and 4294967296 becomes 0, which means no
  // replacement.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

bool hasSpecials(const char* p, std::size_t len) {
  for (std::size_t i = 0; i < len; ++i) {
    // strchr also finds the terminator of its list, so a NUL byte in p must be excluded or it
    // would count as special.
    if (p[i] != '\0' && std::strchr("^$*+?.([%-", p[i])) return true;
  }
  return false;
}

// Plain search in linear steps between clock checks (the worst case compares the whole needle at
// every position).
const char* plainFind(lua_State* L, const char* s, std::size_t ls, const char* p, std::size_t lp) {
  // An empty needle matches at once. This return also keeps lp - 1 below from wrapping around.
  if (lp == 0) return s;
  if (lp > ls) return nullptr;
  // The last start at which the whole needle fits, so the comparison never reads past the subject.
  const char* last = s + (ls - lp);
  std::size_t work = 0;
  while (s <= last) {
    const void* hit = std::memchr(s, p[0], static_cast<std::size_t>(last - s) + 1);
    if (!hit) return nullptr;
    const char* q = static_cast<const char*>(hit);
    if (std::memcmp(q + 1, p + 1, lp - 1) == 0) return q;
    work += lp;
    if (work > (std::size_t(1) << 20)) {
      work = 0;
      ScriptGuard::checkTime(L);
    }
    s = q + 1;
  }
  return nullptr;
}

int findAux(lua_State* L, bool find) {
  std::size_t ls = 0, lp = 0;
  const char* s = luaL_checklstring(L, 1, &ls);
  const char* p = luaL_checklstring(L, 2, &lp);
  std::int64_t start = optInt32(L, 3, 1);
  if (start < 0) {
    // -1 on a five-byte subject becomes offset 4, its last byte. A start of 0 becomes -1 in the
    // other branch and is then raised to 0.
    start += static_cast<std::int64_t>(ls);
  } else {
    --start;
  }
  if (start < 0) start = 0;
  // A start past the end becomes the end, where an empty match is still possible: find("abc", "",
  // 10) returns 4 and 3.
  if (static_cast<std::size_t>(start) > ls) start = static_cast<std::int64_t>(ls);
  const auto st = static_cast<std::size_t>(start);
  if (find && (lua_toboolean(L, 4) || !hasSpecials(p, lp))) {
    if (const char* q = plainFind(L, s + st, ls - st, p, lp)) {
      lua_pushinteger(L, q - s + 1);
      lua_pushinteger(L, q - s + static_cast<std::ptrdiff_t>(lp));
      return 2;
    }
  } else {
    MatchState ms;
    prepare(&ms, L, s, ls);
    const bool anchor = *p == '^';
    if (anchor) ++p;
    const char* from = s + st;
    do {
      ms.level = 0;
      ms.depth = 0;
      if (const char* e = match(&ms, from, p)) {
        if (find) {
          lua_pushinteger(L, from - s + 1);
          // The exclusive 0-based end is the same number as the inclusive 1-based end, hence no +
          // 1.
          lua_pushinteger(L, e - s);
          return pushCaptures(&ms, nullptr, nullptr) + 2;
        }
        return pushCaptures(&ms, from, e);
      }
    } while (from++ < ms.srcEnd && !anchor);
  }
  lua_pushnil(L);
  return 1;
}

// The upvalues are the subject, the pattern and the offset to search from next. A leading "^" is
// not removed here, so match treats it as a literal character.
int gmatchNext(lua_State* L) {
  std::size_t ls = 0;
  const char* s = lua_tolstring(L, lua_upvalueindex(1), &ls);
  const char* p = lua_tostring(L, lua_upvalueindex(2));
  MatchState ms;
  prepare(&ms, L, s, ls);
  // Includes srcEnd, where an empty match may still occur. That match stores the length plus 1, so
  // the next call skips the loop and returns nothing, which ends the iteration.
  for (const char* from = s + static_cast<std::size_t>(lua_tointeger(L, lua_upvalueindex(3))); from <= ms.srcEnd;
       ++from) {
    ms.level = 0;
    ms.depth = 0;
    if (const char* e = match(&ms, from, p)) {
      lua_Integer next = e - s;
      if (e == from) ++next;  // an empty match moves on by one
      lua_pushinteger(L, next);
      lua_replace(L, lua_upvalueindex(3));
      return pushCaptures(&ms, from, e);
    }
  }
  return 0;
}

// The result of gsub, kept in a userdata at a fixed stack slot: memory the state's limit counts and
// its collector frees if an error unwinds.
struct Buffer {
  lua_State* L;
  // The stack slot is the reference that keeps the userdata alive; data is only valid while it
  // stays there.
  int slot;
  char* data;
  std::size_t size;
  std::size_t capacity;
};

void bufferInit(Buffer* b, lua_State* L) {
  b->L = L;
  b->capacity = 256;
  b->data = static_cast<char*>(lua_newuserdata(L, b->capacity));
  b->slot = lua_gettop(L);
  b->size = 0;
}

void bufferAdd(Buffer* b, const char* text, std::size_t len) {
  if (len > b->capacity - b->size) {
    if (len > SIZE_MAX / 2 - b->size) luaL_error(b->L, "not enough memory");
    std::size_t capacity = b->capacity * 2;
    // Doubling keeps the total copying linear in the size of the result; a piece larger than that
    // gets just the room it needs.
    if (capacity < b->size + len) capacity = b->size + len;
    char* data = static_cast<char*>(lua_newuserdata(b->L, capacity));
    // Copy first: lua_replace drops the reference to the old block, after which the collector may
    // free it.
    std::memcpy(data, b->data, b->size);
    lua_replace(b->L, b->slot);
    b->data = data;
    b->capacity = capacity;
  }
  std::memcpy(b->data + b->size, text, len);
  b->size += len;
}

void addString(MatchState* ms, Buffer* b, const char* s, const char* e) {
  std::size_t len = 0;
  const char* repl = lua_tolstring(ms->L, 3, &len);
  for (std::size_t i = 0; i < len; ++i) {
    if (repl[i] != '%') {
      bufferAdd(b, repl + i, 1);
      continue;
    }
    ++i;  // a "%" at the very end takes the string's terminating NUL, as the engine's does
    const char c = repl[i];
    if (!isDigit(uchar(c))) {
      bufferAdd(b, &c, 1);
    } else if (c == '0') {
      bufferAdd(b, s, static_cast<std::size_t>(e - s));
    } else {
      // The pushed piece stays on the stack until it has been copied, because its text pointer is
      // valid only that long. A position capture is a number and is converted to text here.
      pushCapture(ms, c - '1', s, e);
      std::size_t pieceLen = 0;
      const char* piece = lua_tolstring(ms->L, -1, &pieceLen);
      bufferAdd(b, piece, pieceLen);
      lua_pop(ms->L, 1);
    }
  }
}

// A function receives all captures, a table is indexed with the first one, or with the whole match
// if there are none. Both leave one value on the stack, popped at the end.
void addValue(MatchState* ms, Buffer* b, const char* s, const char* e, int replType) {
  lua_State* L = ms->L;
  if (replType == LUA_TNUMBER || replType == LUA_TSTRING) {
    addString(ms, b, s, e);
    return;
  }
  if (replType == LUA_TFUNCTION) {
    lua_pushvalue(L, 3);
    const int count = pushCaptures(ms, s, e);
    lua_call(L, count, 1);
  } else {
    pushCapture(ms, 0, s, e);
    lua_gettable(L, 3);
  }
  if (!lua_toboolean(L, -1)) {
    bufferAdd(b, s, static_cast<std::size_t>(e - s));  // nil or false keeps the original text
  } else if (!lua_isstring(L, -1)) {
    luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
  } else {
    std::size_t len = 0;
    const char* text = lua_tolstring(L, -1, &len);
    bufferAdd(b, text, len);
  }
  lua_pop(L, 1);
}

bool lessThan(lua_State* L, bool comparator, int a, int b) {
  if (!comparator) return lua_lessthan(L, a, b) != 0;
  lua_pushvalue(L, 2);
  // a and b must be negative indices. With -2 and -1, the pushed comparator moves the first
  // operand to -3, which is a - 1, and the next push moves the second to -3, which is b - 2.
  lua_pushvalue(L, a - 1);
  lua_pushvalue(L, b - 2);
  lua_call(L, 2, 1);
  const bool less = lua_toboolean(L, -1) != 0;
  lua_pop(L, 1);
  return less;
}

struct SortState {
  lua_State* L;
  bool comparator;
  unsigned comparisons;
};

// t[i] < t[j] by the sort's order.
bool elementLess(SortState* st, int i, int j) {
  if ((++st->comparisons & (CHECK_EVERY - 1)) == 0) ScriptGuard::checkTime(st->L);
  lua_rawgeti(st->L, 1, i);
  lua_rawgeti(st->L, 1, j);
  const bool less = lessThan(st->L, st->comparator, -2, -1);
  lua_pop(st->L, 2);
  return less;
}

void swapElements(lua_State* L, int i, int j) {
  lua_rawgeti(L, 1, i);
  lua_rawgeti(L, 1, j);
  // The top of the stack is the old t[j], so it goes to i first; the old t[i] is then left for j.
  // Raw access runs no metamethods.
  lua_rawseti(L, 1, i);
  lua_rawseti(L, 1, j);
}

// Restores the heap in t[1..end] when only root may be out of place. The children of root are root
// * 2 and root * 2 + 1. Since root at least doubles each round, an inconsistent comparator can
// neither prolong the loop nor lead outside the range.
void siftDown(SortState* st, int root, int end) {
  while (root <= end / 2) {
    int child = root * 2;
    // Picks the larger child; child < end covers a node that has only a left one.
    if (child < end && elementLess(st, child, child + 1)) ++child;
    if (!elementLess(st, root, child)) return;
    swapElements(st->L, root, child);
    root = child;
  }
}

// The chunk receives the guard function and the original as its arguments and returns a closure
// over both, which passes arguments and results through unchanged.
const char* const STUB = "local enter, f = ... return function(...) enter() return f(...) end";
// coroutine.wrap: the function it returns re-enters too.
const char* const WRAP_STUB = R"(local enter, wrap = ...
local type = type
return function(f)
  if type(f) ~= "function" then return wrap(f) end
  local resume = wrap(f)
  return function(...) enter() return resume(...) end
end)";

// Replaces table[name] by the stub made from source around the original. Table on top.
void guardField(lua_State* L, const char* name, const char* source) {
  lua_getfield(L, -1, name);
  if (!lua_isfunction(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  luaL_loadbuffer(L, source, std::strlen(source), "=[C]");
  lua_pushcfunction(L, ScriptGuard::enterFunction);
  // The original function lies below the chunk and the guard function, hence -3. After the call
  // the stack holds table, original and stub, so -3 is then the table.
  lua_pushvalue(L, -3);
  lua_call(L, 2, 1);
  lua_setfield(L, -3, name);
  lua_pop(L, 1);
}

}  // namespace

int ScriptLibrary::find(lua_State* L) { return findAux(L, true); }

int ScriptLibrary::match(lua_State* L) { return findAux(L, false); }

int ScriptLibrary::gmatch(lua_State* L) {
  luaL_checkstring(L, 1);
  luaL_checkstring(L, 2);
  // Exactly two values must remain, so that the closure takes subject, pattern and offset as
  // upvalues 1 to 3. The checks above have already turned numbers into strings.
  lua_settop(L, 2);
  lua_pushinteger(L, 0);
  lua_pushcclosure(L, gmatchNext, 3);
  return 1;
}

int ScriptLibrary::gsub(lua_State* L) {
  std::size_t srcLen = 0;
  const char* src = luaL_checklstring(L, 1, &srcLen);
  const char* p = luaL_checkstring(L, 2);
  const int replType = lua_type(L, 3);
  // By default there is room for a match at each byte and one at the end: gsub("abc", "", "-")
  // makes 4 replacements and gives "-a-b-c-".
  const std::int32_t maxCount = optWrappedInt(L, 4, static_cast<std::int32_t>(srcLen + 1));
  if (replType != LUA_TNUMBER && replType != LUA_TSTRING && replType != LUA_TFUNCTION && replType != LUA_TTABLE) {
    luaL_argerror(L, 3, "string/function/table expected");
  }
  // Function and table replacements call back into Lua.
  ScriptGuard::enter(L);
  // Fixes the layout that the helpers rely on: the replacement stays at slot 3 and the buffer
  // lands at slot 5.
  lua_settop(L, 4);
  const bool anchor = *p == '^';
  if (anchor) ++p;
  MatchState ms;
  prepare(&ms, L, src, srcLen);
  Buffer b;
  bufferInit(&b, L);
  std::int32_t count = 0;
  while (count < maxCount) {
    ms.level = 0;
    ms.depth = 0;
    // The qualifier selects the matcher above; a plain match would name the Lua-callable member of
    // this class.
    const char* e = ::match(&ms, src, p);
    if (e) {
      ++count;
      addValue(&ms, &b, src, e, replType);
    }
    // An empty match or none copies one byte and moves on, so the loop always advances. For "abc"
    // with b* and "-" the result is "-a--c-" with a count of 4.
    if (e && e > src) {
      src = e;
    } else if (src < ms.srcEnd) {
      bufferAdd(&b, src++, 1);
    } else {
      break;
    }
    if (anchor) break;
  }
  // Copies what is left when the count ran out or an anchored pattern had its single attempt.
  bufferAdd(&b, src, static_cast<std::size_t>(ms.srcEnd - src));
  lua_pushlstring(L, b.data, b.size);
  lua_pushinteger(L, count);
  return 2;
}

int ScriptLibrary::sort(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  const std::size_t length = lua_objlen(L, 1);
  const bool comparator = !lua_isnoneornil(L, 2);
  if (comparator) luaL_checktype(L, 2, LUA_TFUNCTION);
  // Puts the comparator, or nil, at slot 2 and the table at slot 1, where lessThan and elementLess
  // look for them.
  lua_settop(L, 2);
  ScriptGuard::enter(L);
  if (length > static_cast<std::size_t>(INT32_MAX)) luaL_error(L, "array too big");
  const int n = static_cast<int>(length);
  // Heap sort: n log n comparisons whatever the order of the input or the answers of the comparator,
  // where the engine's quicksort can be driven quadratic.
  SortState st{L, comparator, 0};
  // Builds the heap from the last node with a child upwards; the nodes behind it are leaves and
  // already heaps.
  for (int root = n / 2; root >= 1; --root) siftDown(&st, root, n);
  for (int end = n; end > 1; --end) {
    // The largest element goes behind the shrinking heap: {3, 1, 2} becomes {2, 1, 3}, then {1, 2,
    // 3}. Equal elements may change their order.
    swapElements(L, 1, end);
    siftDown(&st, 1, end - 1);
  }
  return 0;
}

// Changes the library tables in place, so it has to run after the libraries are opened and before
// script code can keep a reference to an original function. A library that is absent is skipped.
void ScriptLibrary::bound(lua_State* L) {
  lua_getglobal(L, LUA_STRLIBNAME);
  if (lua_istable(L, -1)) {
    const luaL_Reg patterns[] = {
        {"find", find}, {"match", match}, {"gmatch", gmatch}, {"gsub", gsub}, {nullptr, nullptr}};
    for (const luaL_Reg* f = patterns; f->name; ++f) {
      lua_pushcfunction(L, f->func);
      lua_setfield(L, -2, f->name);
    }
    guardField(L, "format", STUB);  // "%s" calls __tostring
  }
  lua_pop(L, 1);

  lua_getglobal(L, LUA_TABLIBNAME);
  if (lua_istable(L, -1)) {
    lua_pushcfunction(L, sort);
    lua_setfield(L, -2, "sort");
    // foreach and foreachi call a script function for the elements, which makes them a way back
    // into Lua.
    guardField(L, "foreach", STUB);
    guardField(L, "foreachi", STUB);
  }
  lua_pop(L, 1);

  lua_getglobal(L, LUA_COLIBNAME);
  if (lua_istable(L, -1)) {
    guardField(L, "resume", STUB);
    guardField(L, "wrap", WRAP_STUB);
  }
  lua_pop(L, 1);

  lua_getglobal(L, LUA_OSLIBNAME);
  if (lua_istable(L, -1)) guardField(L, "time", STUB);  // reads its table's fields through __index
  lua_pop(L, 1);

  // guardField expects the table on top of the stack, so the globals are pushed as an ordinary
  // value.
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  guardField(L, "print", STUB);  // calls tostring, and so __tostring
  // Assigning nil removes the global. newproxy can create a userdata with a metatable of its own,
  // and the collector would call a __gc set there.
  lua_pushnil(L);
  lua_setfield(L, -2, "newproxy");
  lua_pop(L, 1);
}
