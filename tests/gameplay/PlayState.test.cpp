// The play screen's state, its by-name access and its small callbacks.
#include "gameplay/PlayState.h"

#include <gtest/gtest.h>

#include "characters/Boyfriend.h"
#include "framework/G.h"

TEST(PlayStateFields, ANewScreenHoldsTheInitialValues) {
  // The screen is only constructed here, never switched to, so these are the values a field has
  // before any song is set up.
  auto play = std::make_shared<PlayState>();
  EXPECT_EQ(play->health, 1);
  EXPECT_EQ(play->gfSpeed, 1);
  EXPECT_EQ(play->defaultCamZoom, 1.05);
  EXPECT_EQ(play->stageProps.philly.trainCars, 8);
  EXPECT_EQ(play->stageProps.halloween.lightningOffset, 8);
  EXPECT_TRUE(play->canPause);
  EXPECT_TRUE(play->fc);
  EXPECT_TRUE(play->talking);
  EXPECT_TRUE(play->stageProps.limo.fastCarCanDrive);
  EXPECT_EQ(play->dialogue, (std::vector<std::string>{"dad:blah blah blah", "bf:coolswag"}));
  EXPECT_TRUE(play->wiggleShit != nullptr);
}

TEST(PlayStateFields, TheHundredFieldsListInDeclarationOrderBeforeTheBases) {
  auto play = std::make_shared<PlayState>();
  const std::vector<std::string> own = [&] {
    std::vector<std::string> names;
    for (const fw::Property& p : PlayState::propertyTable().own()) names.push_back(p.name);
    return names;
  }();
  // This has to be an ASSERT: the checks below index up to 99 and would read past the end of a
  // shorter list. A field added to or removed from the table changes this count and the fixed
  // positions below.
  ASSERT_EQ(own.size(), 100u);
  EXPECT_EQ(own.front(), "halloweenLevel");
  EXPECT_EQ(own[1], "songLength");
  EXPECT_EQ(own[99], "curLight");
  const std::vector<std::string> all = PlayState::fieldNames();
  // The play screen's own names first, then the bases' (the screen base's step and beat among them).
  ASSERT_GT(all.size(), own.size());
  EXPECT_TRUE(std::equal(own.begin(), own.end(), all.begin()));
  // The search starts after the first 100 names, so curStep is found only if it comes from a base.
  EXPECT_NE(std::find(all.begin() + 100, all.end(), "curStep"), all.end());
}

TEST(PlayStateFields, ReadsAndWritesByName) {
  auto play = std::make_shared<PlayState>();
  play->setField("health", 1.5);
  EXPECT_EQ(play->health, 1.5);
  EXPECT_EQ(play->getField("health"), 1.5);
  play->setField("combo", 7.9);  // a number is converted to the field's type
  EXPECT_EQ(play->combo, 7);
  play->setField("curSong", "Bopeebo");
  EXPECT_EQ(play->getField("curSong"), "Bopeebo");
  play->setField("dialogue", fw::Value::array({"a:b", "c:d"}));
  EXPECT_EQ(play->dialogue, (std::vector<std::string>{"a:b", "c:d"}));

  // It starts as true so that the check below proves the failed lookup wrote false. The curStep
  // lookup then starts from that false and has to write true.
  bool found = true;
  EXPECT_TRUE(play->getField("noSuchField", &found).is_null());
  EXPECT_FALSE(found);
  // Names of the bases are found through the chain.
  play->getField("curStep", &found);
  EXPECT_TRUE(found);
}

TEST(PlayStateFields, UnknownNamesAndWrongKindsAreRefused) {
  auto play = std::make_shared<PlayState>();
  // The exception is caught by hand because its text is checked as well as its type. FAIL returns
  // from the test when nothing is thrown.
  try {
    play->setField("noSuchField", 1);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Invalid field:noSuchField");
  }
  try {
    play->setField("health", "lots");
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Invalid value for field:health");
  }
  // A refused write must leave the field as it was, here at its initial 1.
  EXPECT_EQ(play->health, 1);
  // The value is an array, as the field wants, but its elements are numbers and not strings, so
  // the kind of the elements counts too.
  EXPECT_THROW(play->setField("dialogue", fw::Value::array({1, 2})), std::invalid_argument);
  EXPECT_EQ(play->dialogue.size(), 2u);
}

TEST(PlayStateFields, ObjectFieldsTakeOnlyObjectsOfTheirClass) {
  auto play = std::make_shared<PlayState>();
  auto text = std::make_shared<fw::Text>();
  play->setObject("scoreTxt", text);
  EXPECT_EQ(play->scoreTxt, text);
  EXPECT_EQ(play->getObject("scoreTxt"), text);

  // A sprite is not a text, and a number is not a character: both refused, the value kept.
  EXPECT_THROW(play->setObject("scoreTxt", std::make_shared<fw::Sprite>()), std::invalid_argument);
  EXPECT_EQ(play->scoreTxt, text);
  auto bf = std::make_shared<Boyfriend>(0, 0, "bf");
  PlayState::boyfriend = bf;
  try {
    // The statics report a refusal by returning false, while setField throws. The conditional
    // turns that false into an exception for the catch below; if the number were accepted, control
    // would reach FAIL instead.
    PlayState::statics().setProperty("boyfriend", 5) ? (void)0 : throw std::invalid_argument("refused");
    FAIL() << "a number was stored";
  } catch (const std::invalid_argument&) {
  }
  EXPECT_EQ(PlayState::boyfriend, bf);
  // The character is held by a static pointer and would otherwise outlive this test.
  PlayState::boyfriend = nullptr;
}

// The stage props live with their stage; by name they read and write as the screen's own fields.
TEST(PlayStateFields, StagePropsReadAndWriteByTheirOwnNames) {
  auto play = std::make_shared<PlayState>();
  // The caller names the field alone, without its stage, and the write lands in the nested stage
  // struct. The number is cut to the field's whole-number type, so 3.7 is stored as 3.
  play->setField("trainCars", 3.7);
  EXPECT_EQ(play->stageProps.philly.trainCars, 3);
  play->stageProps.halloween.lightningOffset = 12;
  EXPECT_EQ(play->getField("lightningOffset"), 12);
  play->setField("isHalloween", true);
  EXPECT_TRUE(play->stageProps.halloween.isHalloween);
  play->setField("trainFrameTiming", 0.25);
  EXPECT_EQ(play->stageProps.philly.trainFrameTiming, 0.25);
  // Numbers are not converted to a bool, unlike the fraction stored in trainCars above: 1 is
  // refused and the flag stays true.
  EXPECT_THROW(play->setField("fastCarCanDrive", 1), std::invalid_argument);
  EXPECT_TRUE(play->stageProps.limo.fastCarCanDrive);

  auto train = std::make_shared<fw::Sprite>();
  play->setObject("phillyTrain", train);
  EXPECT_EQ(play->stageProps.philly.phillyTrain, train);
  EXPECT_EQ(play->getObject("phillyTrain"), train);
  // Whether a name is an object field depends on its declaration and not on its content, as
  // bgGirls is still empty here.
  EXPECT_TRUE(play->isObjectField("bgGirls"));
  // A plain sprite is not a background girl: refused, the field stays empty.
  EXPECT_THROW(play->setObject("bgGirls", std::make_shared<fw::Sprite>()), std::invalid_argument);
  EXPECT_EQ(play->stageProps.school.bgGirls, nullptr);
  // Null written through the plain-value setter empties an object field.
  play->setField("phillyTrain", nullptr);
  EXPECT_EQ(play->stageProps.philly.phillyTrain, nullptr);
}

TEST(PlayStateFields, StaticsByName) {
  fw::Reflectable& statics = PlayState::statics();
  // The count is fixed, so adding or removing a static property means changing it here.
  EXPECT_EQ(statics.properties().names().size(), 36u);
  EXPECT_EQ(statics.getProperty("daPixelZoom"), 6);
  EXPECT_EQ(statics.getProperty("storyDifficulty"), 1);
  EXPECT_TRUE(statics.setProperty("storyDifficulty", 2));
  EXPECT_EQ(PlayState::storyDifficulty, 2);
  // Statics are shared by all screens and tests, so the difficulty goes back to the 1 read above.
  PlayState::storyDifficulty = 1;
  // SONG takes chart records only.
  EXPECT_FALSE(statics.setProperty("SONG", 3));
  EXPECT_TRUE(statics.setProperty("SONG", fw::Value{{"song", "Test"}}));
  EXPECT_EQ(PlayState::SONG["song"], "Test");
  PlayState::SONG = nullptr;
}

TEST(PlayStateFields, MethodsAreCallableByName) {
  // The order of the table is checked by its two ends, so a method added before the first or after
  // the last entry fails here, as does any change in the count.
  ASSERT_EQ(PlayState::methods().size(), 31u);
  EXPECT_EQ(PlayState::methods().front().first, "addObject");
  EXPECT_EQ(PlayState::methods().back().first, "beatHit");
  auto play = std::make_shared<PlayState>();
  const PlayState::Method* nearly = PlayState::method("NearlyEquals");
  ASSERT_NE(nearly, nullptr);
  // The screen comes first, then the arguments as a list. The third argument of NearlyEquals is
  // left out and takes a default: a gap of 0.04 passes and one of 11 does not.
  EXPECT_EQ((*nearly)(*play, {1.04, 1.0}), true);
  EXPECT_EQ((*nearly)(*play, {1.0, 12.0}), false);
  // The name of a field is not a method, and the lookup answers with null, so a caller must check
  // the pointer before calling through it.
  EXPECT_EQ(PlayState::method("health"), nullptr);
}

TEST(PlayStateCallbacks, SortByShitOrdersByStrumTime) {
  auto a = std::make_shared<Note>(100, 0);
  // The 0.4 ms gap shows that times are compared as fractions; cut to whole milliseconds, a and b
  // would tie. Notes a and c differ in lane alone and do tie, so the lane has no say in the order.
  auto b = std::make_shared<Note>(100.4, 1);
  auto c = std::make_shared<Note>(100, 2);
  EXPECT_EQ(PlayState::sortByShit(a, b), -1);
  EXPECT_EQ(PlayState::sortByShit(b, a), 1);
  EXPECT_EQ(PlayState::sortByShit(a, c), 0);
}

TEST(PlayStateCallbacks, NearlyEqualsRoundsToOneDecimal) {
  struct Case {
    double a, b, diff;
    bool nearly;
  };
  // The gap is rounded first and must then be strictly below the limit. From 1 to 10.9 is 9.9,
  // under 10, but 1 to 11 is exactly 10 and fails. With a limit of 0.1, a gap of 0.04 rounds to 0
  // and passes, while 0.05 rounds to 0.1 and fails.
  const Case cases[] = {{1, 10.9, 10, true},   {1, 11, 10, false}, {0.04, 0, 0.1, true},
                        {0.05, 0, 0.1, false}, {5, 5, 10, true},   {-3, 3, 6, false}};
  for (const Case& c : cases) EXPECT_EQ(PlayState::NearlyEquals(c.a, c.b, c.diff), c.nearly) << c.a << " " << c.b;
}

TEST(PlayStateCallbacks, AddAndRemoveObjectLeaveAndFillSlots) {
  auto play = std::make_shared<PlayState>();
  auto a = std::make_shared<fw::Sprite>();
  auto b = std::make_shared<fw::Sprite>();
  auto c = std::make_shared<fw::Sprite>();
  play->addObject(a);
  play->addObject(b);
  play->addObject(a);  // already a member
  play->addObject(nullptr);
  EXPECT_EQ(play->length(), 2);
  play->removeObject(a);
  // Removal leaves a null in slot 0 instead of closing the gap, so the length stays 2 and b keeps
  // its index. Code that walks the members must therefore expect nulls. The next object added
  // takes the free slot.
  EXPECT_EQ(play->length(), 2);
  EXPECT_EQ(play->members[0], nullptr);
  play->addObject(c);
  EXPECT_EQ(play->members[0], c);
}

TEST(PlayStateCallbacks, DestroyClearsTheStaticsThatPointIntoTheScreen) {
  auto play = std::make_shared<PlayState>();
  // The static shares ownership of the screen, so one left set would keep it alive. The local
  // pointer keeps the screen valid while destroy clears the static.
  PlayState::instance = play;
  PlayState::boyfriend = std::make_shared<Boyfriend>(0, 0, "bf");
  PlayState::strumLineNotes = std::make_shared<PlayState::SpriteGroup>();
  auto follow = std::make_shared<fw::Object>();
  PlayState::prevCamFollow = follow;
  play->destroy();
  EXPECT_EQ(PlayState::instance, nullptr);
  EXPECT_EQ(PlayState::boyfriend, nullptr);
  EXPECT_EQ(PlayState::strumLineNotes, nullptr);
  // The carried camera target belongs to the next song.
  EXPECT_EQ(PlayState::prevCamFollow, follow);
  // Since destroy leaves this target alone, the test has to clear it itself.
  PlayState::prevCamFollow = nullptr;
}
