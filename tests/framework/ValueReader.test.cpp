/*
 * Compares fw::parseValue with the JSON library behind fw::Value, which serves as the reference.
 * One helper runs both parsers on a text and checks that they agree; the tests feed it hand-picked
 * edge cases, randomly damaged charts and an object with repeated keys. Very deep nesting is
 * checked on the reader alone.
 */
#include "framework/ValueReader.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The reader must agree with the library's own parser: same inputs refused, same values (and number
// types, which dump shows) for the rest.
void expectSameAsLibrary(const std::string& text) {
  // accept only reports whether the text is valid and does not throw, so parse below is called
  // just for input known to be good.
  const bool libraryAccepts = fw::Value::accept(text);
  std::string error;
  const auto read = fw::parseValue(text, &error);
  ASSERT_EQ(read.has_value(), libraryAccepts) << "input: " << text << "\nerror: " << error;
  if (read) {
    EXPECT_EQ(read->dump(), fw::Value::parse(text).dump()) << text;
  } else {
    // A refusal has to come with a message for the caller.
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace

TEST(ValueReader, AgreesWithTheLibraryOnTrickyInputs) {
  // Covers number limits, escapes, surrogate pairs, malformed UTF-8, stray commas, whitespace and
  // byte order marks. The two cases with a NUL byte are given their length, since a plain literal
  // would end at it.
  const std::string cases[] = {
      "",
      " ",
      "{}",
      "[]",
      "[ ]",
      "{ }",
      "null",
      "true",
      "false",
      "nul",
      "tru",
      "[true,false,null]",
      "0",
      "-0",
      "01",
      "-01",
      "1.",
      ".5",
      "1.5",
      "-1.5e3",
      "1E+2",
      "1e-2",
      "1e",
      "1e+",
      "+1",
      "- 1",
      "--1",
      "18446744073709551615",
      "18446744073709551616",
      "-9223372036854775808",
      "-9223372036854775809",
      "1e400",
      "-1e400",
      "1e-400",
      "4.9e-324",
      "2.2250738585072014e-308",
      "0.1",
      "123456789012345678901234567890",
      "\"\"",
      "\"a\"",
      "\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"",
      "\"\\u0041\\u00e9\\u20ac\"",
      "\"\\ud83d\\ude00\"",
      "\"\\ud83d\"",
      "\"\\ude00\"",
      "\"\\ud83dx\"",
      "\"\\u12\"",
      "\"\\x\"",
      "\"unterminated",
      "\"tab\there\"",
      "\"\x7f\"",
      "\"\xc3\xa9\"",
      "\"\xc3\"",
      "\"\xc0\xaf\"",
      "\"\xed\xa0\x80\"",
      "\"\xf4\x90\x80\x80\"",
      "\"\xe2\x82\xac\"",
      "\"\xf0\x9f\x98\x80\"",
      "\"\xff\"",
      "\"\\u0000\"",
      "[1,2,]",
      "[,1]",
      "[1 2]",
      "{\"a\":1,}",
      "{\"a\" 1}",
      "{\"a\":}",
      "{1:2}",
      "{\"a\":1 \"b\":2}",
      "{\"a\":1,\"a\":2}",
      "{\"b\":1,\"a\":2,\"b\":3}",
      "[1]x",
      "[1] ",
      " \t\r\n[1]\n",
      "[1]\v",
      "[1]\f",
      "\xef\xbb\xbf{\"a\":1}",
      "\xef\xbb{}",
      "{\"song\":{\"notes\":[[0,1,2.5]]}}",
      "[[[[[]]]]]",
      "[[[[[]]]]",
      std::string("[1,\0]", 5),
      std::string("\0", 1),
  };
  for (const std::string& text : cases) expectSameAsLibrary(text);
}

TEST(ValueReader, AgreesWithTheLibraryOnMutatedCharts) {
  const std::string seeds[] = {
      R"({"song":{"song":"Dad Battle","notes":[{"sectionNotes":[[1000.5,5,0],[1200,1,300]],"lengthInSteps":16,)"
      R"("mustHitSection":false,"changeBPM":true,"bpm":120}],"bpm":100,"speed":2.4e0,"needsVoices":true}})",
      R"({"a":[-0.0,1e-7,"\u00e9\n",{"b":null,"b":[true]}],"c":"\ud83d\ude00"})",
  };
  const std::string alphabet = "{}[],:\"\\-+.0123456789eEtrufalsn \n\t\x7f\xc3\xa9\xed\xff";
  // A fixed seed makes every run produce the same texts, so a failure can be repeated.
  std::mt19937 random(20261231);
  for (int round = 0; round < 20000; ++round) {
    std::string text = seeds[round % 2];
    const int edits = 1 + static_cast<int>(random() % 4);
    // One to four edits, each overwriting, inserting or erasing. Erasing can empty the text, and
    // the loop must stop then, because the modulo by its size would divide by zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const std::size_t at = random() % text.size();
      // The alphabet includes lone bytes of multi-byte characters, so edits also break the UTF-8.
      const char c = alphabet[random() % alphabet.size()];
      switch (random() % 3) {
        case 0:
          text[at] = c;
          break;
        case 1:
          text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c);
          break;
        default:
          text.erase(at, 1 + random() % 3);
          break;
      }
    }
    expectSameAsLibrary(text);
    // Stops at the first disagreement instead of reporting thousands that may share one cause.
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(ValueReader, LargeObjectsWithRepeatedKeysKeepFirstPlaceAndLastValue) {
  std::string text = "{";
  // 200 entries over 50 names: k0 is written with 0, 50, 100 and 150, so 150 must win while k0
  // stays first. With "last" that makes 51 keys.
  for (int i = 0; i < 200; ++i) text += "\"k" + std::to_string(i % 50) + "\":" + std::to_string(i) + ",";
  text += "\"last\":true}";
  expectSameAsLibrary(text);
  const auto read = fw::parseValue(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->size(), 51u);
  EXPECT_EQ(read->begin().key(), "k0");
  EXPECT_EQ((*read)["k0"], 150);
}

TEST(ValueReader, DeepNestingNeedsNoDeepStack) {
  // A reader that called itself for each of the 200000 levels could run out of stack. Without its
  // final bracket the same text must be refused, not crash.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  EXPECT_TRUE(fw::parseValue(deep));
  EXPECT_FALSE(fw::parseValue(deep.substr(0, deep.size() - 1)));
}
