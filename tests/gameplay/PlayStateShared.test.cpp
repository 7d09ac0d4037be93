// The play screen's statics: reset() puts back every one of them, as declared.
#include "gameplay/PlayStateShared.h"

#include <gtest/gtest.h>

#include <map>

#include "characters/Boyfriend.h"
#include "gameplay/PlayState.h"

namespace {

// Another value of the same kind; null for the object statics, which read null by name.
fw::Value changed(const std::string& name, const fw::Value& value) {
  // SONG is declared null, so the kind tests below would not match it and it would be skipped. It
  // gets a small chart by name instead.
  if (name == "SONG") return fw::Value{{"song", "Test"}};
  if (value.is_boolean()) return !value.get<bool>();
  // Integers also come back as doubles, so 1 becomes 2.0; the comparison of values is numeric.
  if (value.is_number()) return value.get<double>() + 1;
  if (value.is_string()) return value.get<std::string>() + "x";
  // Must come before the next test, which reads element 0 and so needs a filled array.
  if (value.is_array() && value.empty()) return fw::Value::array({"Tutorial"});
  if (value.is_array()) {
    fw::Value flipped = value;
    // One flipped element is enough to make the array differ: four times false becomes true,
    // false, false, false.
    flipped[0] = !flipped[0].get<bool>();
    return flipped;
  }
  return nullptr;
}

}  // namespace

TEST(PlayStateShared, ResetPutsEveryStaticBackAsDeclared) {
  // Earlier tests in the same process may have left other values, so the snapshot below is taken
  // from a fresh reset.
  PlayStateShared::reset();
  fw::Reflectable& byName = PlayState::statics();
  const std::vector<std::string> names = byName.properties().names();
  // reset() covers every static listed by name, and songOffsetFile, the one that is not.
  EXPECT_EQ(std::tuple_size_v<decltype(PlayStateShared::resettable())>, names.size() + 1);

  std::map<std::string, fw::Value> declared;
  for (const std::string& name : names) declared[name] = byName.getProperty(name);
  // Fixed values are checked too. Comparing one reset with another would not notice a reset that
  // gives the same wrong value both times.
  EXPECT_TRUE(declared["SONG"].is_null());
  EXPECT_EQ(declared["storyDifficulty"], 1);
  EXPECT_EQ(declared["daPixelZoom"], 6);
  EXPECT_EQ(declared["theFunne"], true);
  EXPECT_EQ(declared["songRate"], 1.5);
  EXPECT_EQ(declared["noteBools"], fw::Value::array({false, false, false, false}));

  // Every value changed by name, every object by hand.
  for (const std::string& name : names) {
    const fw::Value other = changed(name, declared[name]);
    if (other.is_null()) continue;
    ASSERT_TRUE(byName.setProperty(name, other)) << name;
    // Shows that the change took hold; otherwise the comparison after the second reset would pass
    // without reset() doing anything.
    EXPECT_NE(byName.getProperty(name), declared[name]) << name;
  }
  // This local reference keeps the play state alive after reset() lets go of the instance.
  auto play = std::make_shared<PlayState>();
  PlayStateShared::instance = play;
  PlayStateShared::songOffsetFile = "12.offset";
  PlayStateShared::rep = std::make_shared<Replay>("test");
  PlayStateShared::boyfriend = std::make_shared<Boyfriend>(0, 0, "bf");
  // Both names share one character, so clearing just one of them still fails the check below.
  PlayStateShared::dad = PlayStateShared::gf = std::make_shared<Character>(0, 0, "dad");
  PlayStateShared::songPosBG = std::make_shared<fw::Sprite>();
  PlayStateShared::songPosBar = std::make_shared<fw::Bar>();
  PlayStateShared::prevCamFollow = std::make_shared<fw::Object>();
  PlayStateShared::strumLineNotes = PlayStateShared::playerStrums = PlayStateShared::cpuStrums =
      std::make_shared<PlayStateShared::SpriteGroup>();

  PlayStateShared::reset();
  for (const std::string& name : names) EXPECT_EQ(byName.getProperty(name), declared[name]) << name;
  EXPECT_EQ(PlayStateShared::instance, nullptr);
  EXPECT_EQ(PlayStateShared::songOffsetFile, "");
  // The expression is false only when all four pointers are null.
  EXPECT_FALSE(PlayStateShared::rep || PlayStateShared::boyfriend || PlayStateShared::dad || PlayStateShared::gf);
  EXPECT_FALSE(PlayStateShared::songPosBG || PlayStateShared::songPosBar || PlayStateShared::prevCamFollow);
  EXPECT_FALSE(PlayStateShared::strumLineNotes || PlayStateShared::playerStrums || PlayStateShared::cpuStrums);
  EXPECT_FALSE(PlayStateShared::luaModchart);
}
