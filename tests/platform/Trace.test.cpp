/*
 * Checks which part of a source path a trace line shows, and that a traced call reaches the
 * installed sink as one line.
 */
#include "platform/Trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Backslashes become slashes, the last matching folder wins when "source" occurs twice, and a path
// without a known folder stays whole.
TEST(Trace, PrefixesTheSourcePositionFromTheTreesTopFolder) {
  const struct {
    const char* file;
    const char* shown;
  } cases[] = {
      {"/home/x/bopple/source/core/Paths.cpp", "source/core/Paths.cpp"},
      {"../../source/gameplay/Note.cpp", "source/gameplay/Note.cpp"},
      {"source/framework/Game.cpp", "source/framework/Game.cpp"},
      {"C:\\work\\bopple\\source\\core\\Song.cpp", "source/core/Song.cpp"},
      {"/srv/source/checkout/source/menus/TitleState.cpp", "source/menus/TitleState.cpp"},
      {"/work/tree/tests/core/Main.test.cpp", "tests/core/Main.test.cpp"},
      {"elsewhere.cpp", "elsewhere.cpp"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::sourceRelative(c.file), c.shown) << c.file;
}

TEST(Trace, WritesOneLinePerCallThroughTheSink) {
  std::vector<std::string> lines;
  // The sink holds a reference to the local vector, so it is cleared again before the vector goes
  // away.
  platform::setTraceSink([&](const std::string& line) { lines.push_back(line); });
  FW_TRACE("Adding strum", 3, " at ", 1.5);
  platform::setTraceSink({});
  ASSERT_EQ(lines.size(), 1u);
  // The trace call stands three lines above; keep that distance when editing.
  EXPECT_EQ(lines[0], "tests/platform/Trace.test.cpp:" + std::to_string(__LINE__ - 3) + ": Adding strum3 at 1.5");
}

}  // namespace
