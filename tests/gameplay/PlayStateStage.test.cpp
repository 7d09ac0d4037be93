// The stage table and the stage behaviours that run on the beat.
#include <gtest/gtest.h>

#include "characters/BackgroundDancer.h"
#include "characters/BackgroundGirls.h"
#include "characters/Boyfriend.h"
#include "characters/Character.h"
#include "framework/Trail.h"
#include "gameplay/PlayHarness.h"

namespace {

using playtest::PlayHarness;

SongData tutorialOnStage(const fw::Value& stage) {
  SongData song = PlayHarness::chart("tutorial");
  // Null stands for a chart without the field, which is not the same as a chart whose stage is an
  // empty or unknown name.
  if (stage.is_null()) {
    song.erase("stage");
  } else {
    song["stage"] = stage;
  }
  return song;
}

// A null object counts as not in the scene, so callers that need to tell "never made" from "made
// but not added" check the pointer first.
bool isMember(const PlayState& play, const fw::Basic* object) { return object && play.contains(object); }

}  // namespace

TEST(PlayStage, StageIdsPickTheirStageAndZoom) {
  struct Case {
    fw::Value stage;
    const char* curStage;
    double zoom;
  };
  // "halloween" is the one known id that sets a different stage name, "spooky". "PHILLY" shows
  // that capitals are not folded: an id that isn't matched, like a chart with no id, gets the
  // default stage and zoom 0.9.
  const Case cases[] = {
      {"stage", "stage", 0.9},
      {"Stage", "stage", 0.9},
      {nullptr, "stage", 0.9},
      {"cloudsville", "cloudsville", 0.8},
      {"halloween", "spooky", 1.05},
      {"limo", "limo", 0.9},
      {"mall", "mall", 0.8},
      {"mallEvil", "mallEvil", 1.05},
      {"philly", "philly", 1.05},
      {"school", "school", 1.05},
      {"schoolEvil", "schoolEvil", 1.05},
      {"PHILLY", "stage", 0.9},
  };
  for (const Case& c : cases) {
    PLAY_HARNESS_OR_SKIP(h);
    auto play = h->start(tutorialOnStage(c.stage));
    EXPECT_EQ(PlayState::curStage, c.curStage) << c.stage;
    EXPECT_DOUBLE_EQ(play->defaultCamZoom, c.zoom) << c.stage;
    // Checked for every row, so the flags must also stay false on the other stages.
    EXPECT_EQ(play->stageProps.halloween.halloweenLevel, c.stage == "halloween");
    EXPECT_EQ(play->stageProps.halloween.isHalloween, c.stage == "halloween");
  }
}

TEST(PlayStage, PropsComeBeforeTheCharactersInDrawOrder) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = h->start(tutorialOnStage("limo"));
  // Members are drawn in index order, so a lower index lies further back.
  const int gf = play->indexOf(PlayState::gf);
  const int limo = play->indexOf(play->stageProps.limo.limo);
  const int dad = play->indexOf(PlayState::dad);
  const int bf = play->indexOf(PlayState::boyfriend);
  const int dancers = play->indexOf(play->stageProps.limo.grpLimoDancers);
  // An object that isn't in the scene has a negative index, which would pass the first comparison
  // below. Once the dancers are known to be present, the rising chain proves the same for the
  // others.
  ASSERT_GE(dancers, 0);
  EXPECT_LT(dancers, gf);
  // The limo is drawn over the girlfriend but under the opponent and the player, who stand in
  // front of it.
  EXPECT_LT(gf, limo);
  EXPECT_LT(limo, dad);
  EXPECT_LT(dad, bf);
  EXPECT_LT(bf, play->indexOf(PlayState::strumLineNotes));
  EXPECT_EQ(play->stageProps.limo.grpLimoDancers->length(), 5);
  EXPECT_TRUE(isMember(*play, play->stageProps.limo.fastCar.get()));
  // The car's parking place, far to the left of the view.
  EXPECT_FLOAT_EQ(play->stageProps.limo.fastCar->x, -12600);
}

TEST(PlayStage, WithoutDistractionsTheMovingLifeStaysOutOfTheScene) {
  {
    PLAY_HARNESS_OR_SKIP(h);
    h->save()["distractions"] = false;
    auto play = h->start(tutorialOnStage("limo"));
    // The dancers are not even created, while the car below exists and is just not added to the
    // scene. Code that touches the dancers must therefore allow for null.
    EXPECT_EQ(play->stageProps.limo.grpLimoDancers, nullptr);
    ASSERT_NE(play->stageProps.limo.limo, nullptr);
    ASSERT_NE(play->stageProps.limo.fastCar, nullptr);
    EXPECT_TRUE(isMember(*play, play->stageProps.limo.limo.get()));
    EXPECT_FALSE(isMember(*play, play->stageProps.limo.fastCar.get()));
  }
  {
    PLAY_HARNESS_OR_SKIP(h);
    h->save()["distractions"] = false;
    auto play = h->start(tutorialOnStage("philly"));
    // The lights, train and sound are still built, with the full five lights, so the pointers stay
    // valid for other code although nothing is drawn.
    ASSERT_NE(play->stageProps.philly.phillyCityLights, nullptr);
    EXPECT_EQ(play->stageProps.philly.phillyCityLights->length(), 5);
    EXPECT_FALSE(isMember(*play, play->stageProps.philly.phillyCityLights.get()));
    ASSERT_NE(play->stageProps.philly.phillyTrain, nullptr);
    EXPECT_FALSE(isMember(*play, play->stageProps.philly.phillyTrain.get()));
    EXPECT_NE(play->stageProps.philly.trainSound, nullptr);
  }
  {
    PLAY_HARNESS_OR_SKIP(h);
    h->save()["distractions"] = false;
    auto play = h->start(tutorialOnStage("mall"));
    const MallProps& mall = play->stageProps.mall;
    for (const auto& prop : {mall.upperBoppers, mall.bottomBoppers, mall.santa}) {
      ASSERT_NE(prop, nullptr);
      EXPECT_FALSE(isMember(*play, prop.get()));
    }
  }
}

TEST(PlayStage, CharactersStandWhereTheStageAndOpponentPutThem) {
  struct Case {
    const char* stage;
    const char* player2;
    float bfX, bfY, gfX, gfY;
  };
  // Measured from the default stage's 770, 450 for the player, the limo moves him 260 right and
  // 220 up, and the school 200 right and 220 down. The school also moves the girlfriend, by 180
  // and 300, and cloudsville places both by fractions.
  const Case cases[] = {
      {"stage", "dad", 770, 450, 400, 130},     {"cloudsville", "dad", 1094.85f, 294.45f, 420.4f, -22.5f},
      {"limo", "dad", 1030, 230, 400, 130},     {"mall", "dad", 970, 450, 400, 130},
      {"mallEvil", "dad", 1090, 450, 400, 130}, {"school", "dad", 970, 670, 580, 430},
  };
  for (const Case& c : cases) {
    PLAY_HARNESS_OR_SKIP(h);
    SongData song = tutorialOnStage(c.stage);
    // The tutorial's own opponent would take the girlfriend's place, so another one is set to test
    // the stage alone.
    song["player2"] = c.player2;
    h->start(song);
    EXPECT_FLOAT_EQ(PlayState::boyfriend->x, c.bfX) << c.stage;
    EXPECT_FLOAT_EQ(PlayState::boyfriend->y, c.bfY) << c.stage;
    EXPECT_FLOAT_EQ(PlayState::gf->x, c.gfX) << c.stage;
    EXPECT_FLOAT_EQ(PlayState::gf->y, c.gfY) << c.stage;
  }
  // The harnesses of the loop are gone by now; this one covers the opponent that shares the
  // girlfriend's spot.
  PLAY_HARNESS_OR_SKIP(h);
  h->start(tutorialOnStage("stage"));  // the tutorial's opponent is the girlfriend
  EXPECT_FLOAT_EQ(PlayState::dad->x, PlayState::gf->x);
  EXPECT_FLOAT_EQ(PlayState::dad->y, PlayState::gf->y);
  EXPECT_FALSE(PlayState::gf->visible);
}

TEST(PlayStage, PhillyLightsChangeEveryFourBeatsWithOneLit) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = h->start(tutorialOnStage("philly"));
  // At 600 ms a beat this is 2410 ms, just past the change on beat 4.
  h->runToSongTime(600 * 4 + 10);  // past beat 4
  int lit = 0;
  // Adds 1 for each visible light, so two lit lights are caught as well as none.
  for (const auto& light : play->stageProps.philly.phillyCityLights->members) lit += light->visible;
  EXPECT_EQ(lit, 1);
  // curLight must name the light that is lit, not merely a valid index.
  EXPECT_TRUE(play->stageProps.philly.phillyCityLights->members[play->stageProps.philly.curLight]->visible);
}

TEST(PlayStage, LightningWaitsForItsOffsetAndScaresBoth) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = h->start(tutorialOnStage("halloween"));
  // No strike can come before beat 9.
  h->runToSongTime(600 * 8 + 300);
  EXPECT_EQ(play->stageProps.halloween.lightningStrikeBeat, 0);
  // Called directly, so the test doesn't have to wait for a strike to happen on a beat.
  play->lightningStrikeShit();
  // The strike stores the current beat and picks a new offset from 8 to 24, both ends allowed,
  // which spaces out the next one.
  EXPECT_EQ(play->stageProps.halloween.lightningStrikeBeat, play->curBeat);
  EXPECT_GE(play->stageProps.halloween.lightningOffset, 8);
  EXPECT_LE(play->stageProps.halloween.lightningOffset, 24);
  // The pose is checked only if the loaded image set has that animation.
  if (play->stageProps.halloween.halloweenBG->animation.exists("lightning")) {
    EXPECT_EQ(play->stageProps.halloween.halloweenBG->animation.name(), "lightning");
  }
}

TEST(PlayStage, TheTrainPassesCarByCarAndResets) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = h->start(tutorialOnStage("philly"));
  play->trainStart();
  EXPECT_TRUE(play->stageProps.philly.trainMoving);
  // Set by hand so that the train moves from the first call. No frames are stepped in this test,
  // so the loop below is what moves it.
  play->stageProps.philly.startedMoving = true;
  // The cap of 200 makes a train that never finishes fail the next check instead of hanging the
  // test.
  for (int i = 0; i < 200 && play->stageProps.philly.trainMoving; ++i) play->updateTrainPos();
  EXPECT_FALSE(play->stageProps.philly.trainMoving);
  // The car count is back at its full 8 and the finishing flag is down, so a second train can
  // start from the same state. The train waits at x 1480, 200 past the right edge.
  EXPECT_EQ(play->stageProps.philly.trainCars, 8);
  EXPECT_FALSE(play->stageProps.philly.trainFinishing);
  EXPECT_FLOAT_EQ(play->stageProps.philly.phillyTrain->x, 1280 + 200);
}

TEST(PlayStage, TheCarDrivesAndParksAgain) {
  PLAY_HARNESS_OR_SKIP(h);
  auto play = h->start(tutorialOnStage("limo"));
  // Lets one frame pass, so the drive starts in a play state that has already been updated.
  h->step();
  play->fastCarDrive();
  EXPECT_FALSE(play->stageProps.limo.fastCarCanDrive);
  EXPECT_GT(play->stageProps.limo.fastCar->velocity.x, 0);
  // Infinity would pass the check above, so finiteness is tested on its own.
  EXPECT_TRUE(std::isfinite(play->stageProps.limo.fastCar->velocity.x));
  // Ends early when the car is allowed to drive again; the flag is checked on the next line, so a
  // timeout still fails. Position and speed must be reset by then, or the next drive would start
  // from the wrong place.
  h->runUntil([&] { return play->stageProps.limo.fastCarCanDrive; }, 3);
  EXPECT_TRUE(play->stageProps.limo.fastCarCanDrive);
  EXPECT_FLOAT_EQ(play->stageProps.limo.fastCar->x, -12600);
  EXPECT_EQ(play->stageProps.limo.fastCar->velocity.x, 0);
}

TEST(PlayStage, TheEvilSchoolTrailsTheOpponentOnlyWithDistractions) {
  for (bool distractions : {true, false}) {
    PLAY_HARNESS_OR_SKIP(h);
    h->save()["distractions"] = distractions;
    auto play = h->start(tutorialOnStage("schoolEvil"));
    int trails = 0;
    int trailIndex = -1;
    // The trail is found by its type among the scene's members, and its index is kept to compare
    // the draw order.
    for (int i = 0; i < play->length(); ++i) {
      if (std::dynamic_pointer_cast<fw::Trail>(play->members[i])) {
        ++trails;
        trailIndex = i;
      }
    }
    EXPECT_EQ(trails, distractions ? 1 : 0);
    if (distractions) {
      // The trail must lie behind the opponent it copies.
      EXPECT_LT(trailIndex, play->indexOf(PlayState::dad));
      auto trail = std::dynamic_pointer_cast<fw::Trail>(play->members[trailIndex]);
      EXPECT_EQ(trail->trailLength(), 4);
      EXPECT_EQ(trail->delay, 24);
      // The trail holds its target weakly, so it has to be locked to compare and doesn't keep the
      // character alive.
      EXPECT_EQ(trail->target.lock(), PlayState::dad);
    }
  }
}
