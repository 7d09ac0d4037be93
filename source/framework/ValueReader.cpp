/*
 * Parses JSON in one forward pass without recursion, using explicit stacks in place of nested
 * calls. Finished values pile up on one stack and pending object keys on another, while a frame
 * for each open container remembers where its share of both begins. Closing a container moves its
 * share into one array or object and puts that back as a single value, so a successful parse ends
 * with exactly one value. The first error stops everything, and the read position at that moment
 * becomes the reported offset.
 */
#include "framework/ValueReader.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace fw {
namespace {

// Objects up to this size find repeated keys by a linear scan; larger ones use a hash table.
constexpr std::size_t LINEAR_KEY_SCAN = 16;

// Serves a single read: the result is moved out and the position is never rewound. It points into
// the caller's text without copying it, so that text must outlive the reader.
class Reader {
 public:
  explicit Reader(std::string_view text) : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

  std::optional<Value> read(std::string* error) {
    if (!parse()) {
      // For "[1 2]" this gives "at byte 3: expected ',' or ']'".
      if (error) *error = "at byte " + std::to_string(p_ - begin_) + ": " + (what_ ? what_ : "syntax error");
      return std::nullopt;
    }
    return std::move(values_.front());
  }

 private:
  // Marks where a container's values and keys start on the shared stacks; everything above those
  // marks belongs to it, because inner containers have already folded into single values.
  struct Frame {
    std::size_t firstValue;
    std::size_t firstKey;
    bool object;
  };

  // Returns false so that callers can record the reason and leave in one statement. Only the
  // pointer is kept, so pass string literals.
  bool fail(const char* what) {
    what_ = what;
    return false;
  }

  void skipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  // Alternates between reading a value and handling what follows it. The inner loop repeats
  // because one value may end several containers, as the 1 in "[[1]]" does; a comma leaves it to
  // read the next value.
  bool parse() {
    // A byte-order mark may open the text, as text editors on Windows write one.
    if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
    skipSpace();
    for (;;) {
      if (!value()) return false;
      // After a value: close the containers it ends, or go on to the next member.
      for (;;) {
        skipSpace();
        // With no container open the value was the outermost one, so only the end of the text may
        // follow.
        if (frames_.empty()) return p_ == end_ || fail("text after the value");
        if (p_ == end_) return fail("unexpected end");
        // This reference is good only until the frame is popped, so nothing may use it after the
        // close calls below.
        const Frame& frame = frames_.back();
        if (*p_ == ',') {
          ++p_;
          skipSpace();
          // A comma commits to another member: "{"a":1,}" fails here for want of a key, while
          // "[1,]" fails in value(), where ']' is taken for a bad number.
          if (frame.object && !memberKey()) return false;
          break;
        }
        if (frame.object ? *p_ == '}' : *p_ == ']') {
          ++p_;
          frame.object ? closeObject() : closeArray();
          continue;
        }
        return fail(frame.object ? "expected ',' or '}'" : "expected ',' or ']'");
      }
    }
  }

  // Reads a value, or opens a container and reads up to its first value.
  bool value() {
    for (;;) {
      if (p_ == end_) return fail("unexpected end");
      switch (*p_) {
        case '{':
          ++p_;
          skipSpace();
          // Empty containers are finished on the spot and never get a frame. This is also the only
          // place a '}' may directly follow the '{'.
          if (p_ < end_ && *p_ == '}') {
            ++p_;
            values_.emplace_back(Value::object());
            return true;
          }
          // The frame must be pushed before the first key is read, or its key mark would leave
          // that key out.
          frames_.push_back({values_.size(), keys_.size(), true});
          if (!memberKey()) return false;
          // Goes round again for the first member's value, which may itself open a container;
          // "[[[" thus takes three turns here and no deeper calls.
          continue;
        case '[':
          ++p_;
          skipSpace();
          if (p_ < end_ && *p_ == ']') {
            ++p_;
            values_.emplace_back(Value::array());
            return true;
          }
          frames_.push_back({values_.size(), keys_.size(), false});
          continue;
        case '"': {
          std::string text;
          if (!string(text)) return false;
          values_.emplace_back(std::move(text));
          return true;
        }
        case 't':
          return literal("true", Value(true));
        case 'f':
          return literal("false", Value(false));
        case 'n':
          return literal("null", Value());
        default:
          return number();
      }
    }
  }

  // A key, its colon and the space before the value.
  bool memberKey() {
    if (p_ == end_ || *p_ != '"') return fail("expected a key");
    std::string key;
    if (!string(key)) return false;
    keys_.push_back(std::move(key));
    skipSpace();
    if (p_ == end_ || *p_ != ':') return fail("expected ':'");
    ++p_;
    skipSpace();
    return true;
  }

  bool literal(std::string_view word, Value value) {
    // The length is checked first so the comparison can't run past the end. On a mismatch the
    // position stays at the start of the word.
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
      return fail("invalid literal");
    p_ += word.size();
    values_.push_back(std::move(value));
    return true;
  }

  // Walks the JSON grammar first, since the conversions below are not a check of it, then converts
  // the span from start to p_. A fraction or exponent makes it a float even when whole, so 1 is an
  // integer and 1.0 is not.
  bool number() {
    const char* start = p_;
    const bool negative = p_ < end_ && *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_ || *p_ < '0' || *p_ > '9') return fail("invalid number");
    // A leading zero stands alone: in "012" the number ends after the 0 and the caller then
    // refuses the 1.
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    }
    bool integral = true;
    if (p_ < end_ && *p_ == '.') {
      integral = false;
      ++p_;
      if (p_ == end_ || *p_ < '0' || *p_ > '9') return fail("invalid number");
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      integral = false;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || *p_ < '0' || *p_ > '9') return fail("invalid number");
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    }
    if (integral) {
      // As the library does: negative integers are signed, others unsigned, and out of range is a float.
      if (negative) {
        Value::number_integer_t v = 0;
        if (auto r = std::from_chars(start, p_, v); r.ec == std::errc() && r.ptr == p_) {
          values_.emplace_back(v);
          return true;
        }
      } else {
        Value::number_unsigned_t v = 0;
        // 18446744073709551616 is one too large for 64 unsigned bits, so it falls through and is
        // read as a double.
        if (auto r = std::from_chars(start, p_, v); r.ec == std::errc() && r.ptr == p_) {
          values_.emplace_back(v);
          return true;
        }
      }
    }
    double v = 0;
    const auto r = std::from_chars(start, p_, v);
    if (r.ec == std::errc::result_out_of_range) {
      // Underflow reads as the library's strtod gives it (zero or a denormal); overflow is refused below.
      const std::string copy(start, p_);
      // from_chars leaves v untouched when out of range, so strtod tells the two cases apart:
      // 1e-400 becomes zero and 1e400 infinity.
      v = std::strtod(copy.c_str(), nullptr);
    } else if (r.ec != std::errc() || r.ptr != p_) {
      return fail("invalid number");
    }
    if (!std::isfinite(v)) return fail("number out of range");
    values_.emplace_back(v);
    return true;
  }

  // Splits the code point into six-bit groups behind a lead byte that tells the length: U+20AC
  // becomes E2 82 AC. The caller has already paired or refused surrogates.
  static void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  // Reads exactly four hex digits, most significant first, and moves past each; "20AC" gives
  // 0x20AC.
  bool hex4(std::uint32_t& out) {
    if (end_ - p_ < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = *p_++;
      out <<= 4;
      if (c >= '0' && c <= '9')
        out |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        out |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        out |= static_cast<std::uint32_t>(c - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  // One well-formed UTF-8 sequence (RFC 3629: no overlong forms, no surrogates, nothing past U+10FFFF).
  bool utf8Sequence() {
    const auto byte = [this](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
    const unsigned char lead = byte(0);
    auto inRange = [&](std::ptrdiff_t i, unsigned char lo, unsigned char hi) {
      // The bound is tested before the byte is read, so a sequence cut off by the end of the text
      // is refused.
      return p_ + i < end_ && byte(i) >= lo && byte(i) <= hi;
    };
    int length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = inRange(1, 0x80, 0xBF) ? 2 : 0;
    } else if (lead == 0xE0) {
      length = inRange(1, 0xA0, 0xBF) && inRange(2, 0x80, 0xBF) ? 3 : 0;
    } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
      length = inRange(1, 0x80, 0xBF) && inRange(2, 0x80, 0xBF) ? 3 : 0;
    } else if (lead == 0xED) {
      length = inRange(1, 0x80, 0x9F) && inRange(2, 0x80, 0xBF) ? 3 : 0;
    } else if (lead == 0xF0) {
      length = inRange(1, 0x90, 0xBF) && inRange(2, 0x80, 0xBF) && inRange(3, 0x80, 0xBF) ? 4 : 0;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
      length = inRange(1, 0x80, 0xBF) && inRange(2, 0x80, 0xBF) && inRange(3, 0x80, 0xBF) ? 4 : 0;
    } else if (lead == 0xF4) {
      length = inRange(1, 0x80, 0x8F) && inRange(2, 0x80, 0xBF) && inRange(3, 0x80, 0xBF) ? 4 : 0;
    }
    if (length == 0) return false;
    p_ += length;
    return true;
  }

  // Expects the position on the opening quote and leaves it after the closing one. Plain stretches
  // are copied in one append, and only escapes are handled a character at a time.
  bool string(std::string& out) {
    ++p_;  // the opening quote
    for (;;) {
      const char* run = p_;
      while (p_ < end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20) {
        if (static_cast<unsigned char>(*p_) < 0x80) {
          ++p_;
        } else if (!utf8Sequence()) {
          return fail("invalid UTF-8 in a string");
        }
      }
      out.append(run, p_);
      if (p_ == end_) return fail("unterminated string");
      if (*p_ == '"') {
        ++p_;
        return true;
      }
      if (*p_ != '\\') return fail("control character in a string");
      ++p_;
      if (p_ == end_) return fail("unterminated string");
      switch (*p_++) {
        case '"':
          out.push_back('"');
          break;
        case '\\':
          out.push_back('\\');
          break;
        case '/':
          out.push_back('/');
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'u': {
          std::uint32_t cp = 0;
          if (!hex4(cp)) return fail("invalid \\u escape");
          if (cp >= 0xDC00 && cp <= 0xDFFF) return fail("lone low surrogate");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            std::uint32_t low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return fail("lone high surrogate");
            p_ += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return fail("lone high surrogate");
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          appendUtf8(out, cp);
          break;
        }
        default:
          return fail("invalid escape");
      }
    }
  }

  // For "[1,[2,3]]" the inner frame starts at value 1, so 2 and 3 move into a new array, the stack
  // shrinks to one entry and the array is pushed as the second.
  void closeArray() {
    const Frame frame = frames_.back();
    frames_.pop_back();
    const auto first = values_.begin() + static_cast<std::ptrdiff_t>(frame.firstValue);
    Value array(Value::array_t(std::make_move_iterator(first), std::make_move_iterator(values_.end())));
    values_.resize(frame.firstValue);
    values_.push_back(std::move(array));
  }

  void closeObject() {
    const Frame frame = frames_.back();
    frames_.pop_back();
    // Each key read is followed by one value, so this counts the keys as well, and key i belongs
    // to value i.
    const std::size_t count = values_.size() - frame.firstValue;
    Value object = Value::object();
    auto& members = object.get_ref<Value::object_t&>();
    // Reserving for every member is what keeps the views below good: short strings keep their
    // characters inside the string object, so a reallocation would move them.
    members.reserve(count);
    auto key = [&](std::size_t i) -> std::string& { return keys_[frame.firstKey + i]; };
    auto value = [&](std::size_t i) -> Value& { return values_[frame.firstValue + i]; };
    // A repeated key keeps its first place and takes the last value, as the library's parser does.
    if (count <= LINEAR_KEY_SCAN) {
      // {"a":1,"b":2,"a":3} ends as a = 3, b = 2. The lookup scans the members placed so far,
      // which is cheap for few keys but quadratic for many.
      for (std::size_t i = 0; i < count; ++i) members[std::move(key(i))] = std::move(value(i));
    } else {
      // Views of the keys already placed; members never reallocates, so they stay valid.
      std::unordered_map<std::string_view, std::size_t> seen;
      seen.reserve(count);
      for (std::size_t i = 0; i < count; ++i) {
        if (const auto it = seen.find(key(i)); it != seen.end()) {
          (members.begin() + static_cast<std::ptrdiff_t>(it->second))->second = std::move(value(i));
          continue;
        }
        members.emplace_back(std::move(key(i)), std::move(value(i)));
        seen.emplace(members.back().first, members.size() - 1);
      }
    }
    values_.resize(frame.firstValue);
    // Drops the moved-from keys, so the enclosing object's latest key is on top again.
    keys_.resize(frame.firstKey);
    values_.push_back(std::move(object));
  }

  const char* begin_;
  const char* p_;
  const char* end_;
  const char* what_ = nullptr;
  std::vector<Value> values_;
  std::vector<std::string> keys_;
  std::vector<Frame> frames_;
};

}  // namespace

std::optional<Value> parseValue(std::string_view text, std::string* error) {
  Reader reader(text);
  return reader.read(error);
}

}  // namespace fw
