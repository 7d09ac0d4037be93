/*
 * Describes each stage as a table row of names and functions: one builds the backdrop, one places
 * the characters and one moves the props on the beat. A null function means the stage has no such
 * step. The builders store the props that are needed later in play.stageProps, and the placing and
 * beat functions read them from there, so a stage has to be built before those run. Sprites are
 * drawn in the order they are added, which makes the order of the add calls the layering from back
 * to front.
 */
#include "gameplay/StageTable.h"

#include <array>
#include <string>
#include <vector>

#include "characters/BackgroundDancer.h"
#include "characters/BackgroundGirls.h"
#include "characters/Boyfriend.h"
#include "characters/Character.h"
#include "core/Paths.h"
#include "framework/G.h"
#include "framework/Trail.h"
#include "gameplay/PlaySettings.h"
#include "gameplay/PlayState.h"

namespace {

using fw::Ref;
using fw::Sprite;

// Filled by position in the builders, so the order of the fields matters. {-200, -100, 1, 1, true}
// means x -200, y -100, scroll factors of 1 and antialiasing on, with the sprite left active. A
// scroll factor below 1 makes a layer follow the camera more slowly, as if it were further away.
struct PropSpec {
  float x, y;
  float scrollX, scrollY;
  bool antialiasing = false;
  bool inactive = false;
};

// Does not apply x and y; the two helpers below give those to the sprite's constructor. It changes
// the sprite it was given and returns the same one.
Ref<Sprite> laidOut(Ref<Sprite> sprite, const PropSpec& layout) {
  sprite->scrollFactor.set(layout.scrollX, layout.scrollY);
  sprite->antialiasing = layout.antialiasing;
  if (layout.inactive) sprite->active = false;
  return sprite;
}

Ref<Sprite> imageProp(const std::string& key, const Paths::Library& library, const PropSpec& layout) {
  auto sprite = std::make_shared<Sprite>(layout.x, layout.y);
  sprite->loadGraphic(Paths::image(key, library));
  return laidOut(sprite, layout);
}

// Loads the frames but defines no animation; the caller adds its own by frame name prefix. Those
// prefixes are matched against the names in the atlas, so their spelling must follow the atlas.
Ref<Sprite> sparrowProp(const std::string& key, const Paths::Library& library, const PropSpec& layout) {
  auto sprite = std::make_shared<Sprite>(layout.x, layout.y);
  sprite->setFrames(Paths::getSparrowAtlas(key, library));
  return laidOut(sprite, layout);
}

// setGraphicSize with the sprite's width after loading times f, cut to a whole number, then the hitbox.
void sizeBy(Sprite& sprite, double factor) {
  sprite.setGraphicSize(static_cast<int>(sprite.width * factor));
  sprite.updateHitbox();
}

// ---- Backdrops -------------------------------------------------------------------------------------

void buildCloudsville(PlayState& play) {
  play.add(imageProp("cloudsville_bg", std::nullopt, {-500, -500, 0.9f, 0.9f, true, true}));
}

void buildHalloween(PlayState& play) {
  HalloweenProps& props = play.stageProps.halloween;
  props.halloweenLevel = true;
  props.halloweenBG = sparrowProp("halloween_bg", "week2", {-200, -100, 1, 1, true});
  props.halloweenBG->animation.addByPrefix("idle", "halloweem bg0");
  // Only registered here, and not looped; the stage starts on "idle".
  props.halloweenBG->animation.addByPrefix("lightning", "halloweem bg lightning strike", 24, false);
  props.halloweenBG->animation.play("idle");
  play.add(props.halloweenBG);
  props.isHalloween = true;
}

void buildLimo(PlayState& play) {
  LimoProps& props = play.stageProps.limo;
  play.add(imageProp("limo/limoSunset", "week4", {-120, -50, 0.1f, 0.1f}));

  auto bgLimo = sparrowProp("limo/bgLimo", "week4", {-200, 480, 0.4f, 0.4f});
  bgLimo->animation.addByPrefix("drive", "background limo pink", 24);
  bgLimo->animation.play("drive");
  play.add(bgLimo);
  if (PlaySettings::flag("distractions")) {
    // This group is created only with distractions on. limoBeat uses it without a null test, so it
    // relies on its distractions argument being true only when the group was built.
    props.grpLimoDancers = std::make_shared<fw::Group<BackgroundDancer>>();
    play.add(props.grpLimoDancers);
    for (int i = 0; i < 5; ++i) {
      // The dancers stand 370 apart, at x 130, 500, 870, 1240 and 1610. Their y is 480 - 400 = 80,
      // taken from the background limousine so that they move with it if its height is changed.
      auto dancer = std::make_shared<BackgroundDancer>(370.0f * i + 130, bgLimo->y - 400);
      dancer->scrollFactor.set(0.4f, 0.4f);
      props.grpLimoDancers->add(dancer);
    }
  }

  // The limousine itself stands between the girlfriend and the opponent; the set-up adds it there.
  props.limo = sparrowProp("limo/limoDrive", "week4", {-120, 550, 1, 1, true});
  props.limo->animation.addByPrefix("drive", "Limo stage", 24);
  props.limo->animation.play("drive");

  // Stored but not added here; placeOnLimo adds it after resetting it, and only with distractions
  // on.
  props.fastCar = imageProp("limo/fastCarLol", "week4", {-300, 160, 1, 1});
}

void buildMall(PlayState& play) {
  MallProps& props = play.stageProps.mall;
  auto distractions = [] { return PlaySettings::flag("distractions"); };
  auto walls = imageProp("christmas/bgWalls", "week5", {-1000, -500, 0.2f, 0.2f, true, true});
  sizeBy(*walls, 0.8);
  play.add(walls);

  // The two crowds and Santa are created whatever the setting is, and only adding them depends on
  // it. Each add stays at its own place between the layers, because moving it would change what
  // covers the crowd.
  props.upperBoppers = sparrowProp("christmas/upperBop", "week5", {-240, -90, 0.33f, 0.33f, true});
  props.upperBoppers->animation.addByPrefix("bop", "Upper Crowd Bob", 24, false);
  sizeBy(*props.upperBoppers, 0.85);
  if (distractions()) play.add(props.upperBoppers);

  auto escalator = imageProp("christmas/bgEscalator", "week5", {-1100, -600, 0.3f, 0.3f, true, true});
  sizeBy(*escalator, 0.9);
  play.add(escalator);

  play.add(imageProp("christmas/christmasTree", "week5", {370, -250, 0.4f, 0.4f, true}));

  props.bottomBoppers = sparrowProp("christmas/bottomBop", "week5", {-300, 140, 0.9f, 0.9f, true});
  props.bottomBoppers->animation.addByPrefix("bop", "Bottom Level Boppers", 24, false);
  // A factor of 1 keeps the size, apart from cutting the width to a whole number, and refreshes
  // the hitbox.
  sizeBy(*props.bottomBoppers, 1);
  if (distractions()) play.add(props.bottomBoppers);

  play.add(imageProp("christmas/fgSnow", "week5", {-600, 700, 1, 1, true, true}));

  props.santa = sparrowProp("christmas/santa", "week5", {-840, 150, 1, 1, true});
  props.santa->animation.addByPrefix("idle", "santa idle in fear", 24, false);
  if (distractions()) play.add(props.santa);
}

void buildMallEvil(PlayState& play) {
  auto bg = imageProp("christmas/evilBG", "week5", {-400, -500, 0.2f, 0.2f, true, true});
  sizeBy(*bg, 0.8);
  play.add(bg);
  play.add(imageProp("christmas/evilTree", "week5", {300, -300, 0.2f, 0.2f, true}));
  play.add(imageProp("christmas/evilSnow", "week5", {-200, 700, 1, 1, true}));
}

void buildPhilly(PlayState& play) {
  PhillyProps& props = play.stageProps.philly;
  auto distractions = [] { return PlaySettings::flag("distractions"); };
  play.add(imageProp("philly/sky", "week3", {-100, 0, 0.1f, 0.1f}));

  auto city = imageProp("philly/city", "week3", {-10, 0, 0.3f, 0.3f});
  sizeBy(*city, 0.85);
  play.add(city);

  // The group is filled even when it is not added, so it exists with distractions off too.
  props.phillyCityLights = std::make_shared<PlayState::SpriteGroup>();
  if (distractions()) play.add(props.phillyCityLights);
  for (int i = 0; i < 5; ++i) {
    // The lights share the city's x, scroll factor and 0.85 scaling so that they stay lined up
    // with its picture. All five start hidden, and phillyBeat shows one at a time.
    auto light = imageProp("philly/win" + std::to_string(i), "week3", {city->x, 0, 0.3f, 0.3f, true});
    light->visible = false;
    sizeBy(*light, 0.85);
    props.phillyCityLights->add(light);
  }

  auto streetBehind = imageProp("philly/behindTrain", "week3", {-40, 50, 1, 1});
  play.add(streetBehind);

  props.phillyTrain = imageProp("philly/train", "week3", {2000, 360, 1, 1});
  // Added between the two street layers, so the train passes in front of streetBehind and behind
  // the street.
  if (distractions()) play.add(props.phillyTrain);

  props.trainSound = std::make_shared<fw::Sound>();
  props.trainSound->loadEmbedded(Paths::sound("train_passes", "week3"));
  // The sound is loaded and put in the game's sound list here, but not started.
  fw::G::sound.list.add(props.trainSound);

  play.add(imageProp("philly/street", "week3", {-40, streetBehind->y, 1, 1}));
}

void buildSchool(PlayState& play) {
  SchoolProps& props = play.stageProps.school;
  auto distractions = [] { return PlaySettings::flag("distractions"); };
  auto bgSky = imageProp("weeb/weebSky", "week6", {0, 0, 0.1f, 0.1f});
  play.add(bgSky);
  auto bgSchool = imageProp("weeb/weebSchool", "week6", {-200, 0, 0.6f, 0.9f});
  play.add(bgSchool);
  auto bgStreet = imageProp("weeb/weebStreet", "week6", {-200, 0, 0.95f, 0.95f});
  play.add(bgStreet);
  auto fgTrees = imageProp("weeb/weebTreesBack", "week6", {-30, 130, 0.9f, 0.9f});
  play.add(fgTrees);

  auto bgTrees = std::make_shared<Sprite>(-580, -800);
  bgTrees->setFrames(Paths::getPackerAtlas("weeb/weebTrees", "week6"));
  std::vector<int> loop;
  // Frames 0 to 18 inclusive, 19 in all, which at 12 per second gives a loop of about 1.6 seconds.
  for (int i = 0; i <= 18; ++i) loop.push_back(i);
  bgTrees->animation.add("treeLoop", loop, 12);
  bgTrees->animation.play("treeLoop");
  bgTrees->scrollFactor.set(0.85f, 0.85f);
  play.add(bgTrees);

  auto treeLeaves = sparrowProp("weeb/petals", "week6", {-200, -40, 0.85f, 0.85f});
  treeLeaves->animation.addByPrefix("leaves", "PETALS ALL", 24, true);
  treeLeaves->animation.play("leaves");
  play.add(treeLeaves);

  // Read before the sky is resized, because the other layers take their size from the same number.
  // A sky 300 wide gives 1800, so bgTrees becomes 2520 wide and fgTrees 1440. Computing it after
  // the resize would multiply the scale twice.
  const int widShit = static_cast<int>(bgSky->width * 6);
  bgSky->setGraphicSize(widShit);
  bgSchool->setGraphicSize(widShit);
  bgStreet->setGraphicSize(widShit);
  bgTrees->setGraphicSize(static_cast<int>(widShit * 1.4));
  fgTrees->setGraphicSize(static_cast<int>(widShit * 0.8));
  treeLeaves->setGraphicSize(widShit);
  fgTrees->updateHitbox();
  bgSky->updateHitbox();
  bgSchool->updateHitbox();
  bgStreet->updateHitbox();
  bgTrees->updateHitbox();
  treeLeaves->updateHitbox();

  props.bgGirls = std::make_shared<BackgroundGirls>(-100, 190);
  props.bgGirls->scrollFactor.set(0.9f, 0.9f);
  // The scared look needs both the song folder "roses" and distractions. The girls are created and
  // sized in either case, but they are added only with distractions on.
  if (distractions() && PlayState::songFolder() == "roses") props.bgGirls->getScared();
  props.bgGirls->setGraphicSize(static_cast<int>(props.bgGirls->width * PlayState::daPixelZoom));
  props.bgGirls->updateHitbox();
  if (distractions()) play.add(props.bgGirls);
}

void buildSchoolEvil(PlayState& play) {
  auto bg = sparrowProp("weeb/animatedEvilSchool", "week6", {400, 200, 0.8f, 0.9f});
  bg->animation.addByPrefix("idle", "background 2", 24);
  bg->animation.play("idle");
  // Sets the scale directly and, unlike sizeBy, does not refresh the hitbox afterwards.
  bg->scale.set(6, 6);
  play.add(bg);
}

void buildDefault(PlayState& play) {
  play.add(imageProp("stageback", std::nullopt, {-600, -200, 0.9f, 0.9f, true, true}));

  auto stageFront = imageProp("stagefront", std::nullopt, {-650, 600, 0.9f, 0.9f, true, true});
  sizeBy(*stageFront, 1.1);
  play.add(stageFront);

  // A scroll factor of 1.3 moves the curtains faster than the camera, so they seem nearer than the
  // stage behind them.
  auto stageCurtains = imageProp("stagecurtains", std::nullopt, {-500, -300, 1.3f, 1.3f, true, true});
  sizeBy(*stageCurtains, 0.9);
  play.add(stageCurtains);
}

// ---- Where each stage puts the characters ----------------------------------------------------------

void placeOnCloudsville(PlayState&, bool) {
  // Sets absolute positions, where the other placing functions shift the characters from where
  // they already stand. Those shifts add up, so they must run once per set-up.
  PlayState::boyfriend->setPosition(1094.85f, 294.45f);
  PlayState::gf->setPosition(420.4f, -22.5f);
}

void placeOnLimo(PlayState& play, bool distractions) {
  PlayState::boyfriend->y -= 220;
  PlayState::boyfriend->x += 260;
  if (distractions) {
    // The car is reset before it is added, so it is already in its starting state when it joins
    // the screen.
    play.resetFastCar();
    play.add(play.stageProps.limo.fastCar);
  }
}

void placeInMall(PlayState&, bool) { PlayState::boyfriend->x += 200; }

void placeInEvilMall(PlayState&, bool) {
  PlayState::boyfriend->x += 320;
  PlayState::dad->y -= 80;
}

void placeAtSchool(PlayState&, bool) {
  PlayState::boyfriend->x += 200;
  PlayState::boyfriend->y += 220;
  PlayState::gf->x += 180;
  PlayState::gf->y += 300;
}

void placeAtEvilSchool(PlayState& play, bool distractions) {
  // The trail is built on the opponent, who must exist by now. After that, the characters get the
  // same offsets as at the normal school.
  if (distractions) play.add(std::make_shared<fw::Trail>(PlayState::dad, "", 4, 24, 0.3f, 0.069f));
  placeAtSchool(play, distractions);
}

// ---- What the props do on the beat -----------------------------------------------------------------

void limoBeat(PlayState& play, bool distractions) {
  if (!distractions) return;
  LimoProps& props = play.stageProps.limo;
  props.grpLimoDancers->forEach([](const fw::Ref<BackgroundDancer>& dancer) { dancer->dance(); });
  // The chance is drawn first, so a random number is used on every beat with distractions on, even
  // while the car cannot drive. Swapping the two tests would change the random sequence.
  if (fw::G::random.chance(10) && props.fastCarCanDrive) play.fastCarDrive();
}

void mallBeat(PlayState& play, bool distractions) {
  if (!distractions) return;
  MallProps& props = play.stageProps.mall;
  // The true restarts the animation even if the last one is still running, which keeps the crowd
  // in step with the beat.
  props.upperBoppers->animation.play("bop", true);
  props.bottomBoppers->animation.play("bop", true);
  props.santa->animation.play("idle", true);
}

void phillyBeat(PlayState& play, bool distractions) {
  PhillyProps& props = play.stageProps.philly;
  if (distractions) {
    // Counts the beats on which no train is moving, and only with distractions on.
    if (!props.trainMoving) props.trainCooldown += 1;
    if (play.curBeat % 4 == 0) {
      auto& lights = *props.phillyCityLights;
      // Every fourth beat hides all the lights and then shows one picked at random, which may be
      // the same one again. The range test below guards the index, for example when the group is
      // empty.
      lights.forEach([](const fw::Ref<fw::Sprite>& light) { light->visible = false; });
      props.curLight = fw::G::random.integer(0, lights.length() - 1);
      if (props.curLight >= 0 && props.curLight < lights.length()) lights.members[props.curLight]->visible = true;
    }
  }
  // The chance is drawn with or without distractions, so the random sequence does not depend on them.
  if (play.curBeat % 8 == 4 && fw::G::random.chance(30) && !props.trainMoving && props.trainCooldown > 8) {
    if (distractions) {
      props.trainCooldown = fw::G::random.integer(-4, 0);
      play.trainStart();
    }
  }
}

void schoolBeat(PlayState& play, bool distractions) {
  if (distractions) play.stageProps.school.bgGirls->dance();
}

// Compared in this order; the last entry is the default stage every other id falls to.
const std::array<StageEntry, 9> STAGES = {{
    {"cloudsville", "cloudsville", 0.8, buildCloudsville, placeOnCloudsville, nullptr},
    {"halloween", "spooky", std::nullopt, buildHalloween, nullptr, nullptr},
    {"limo", "limo", 0.9, buildLimo, placeOnLimo, limoBeat},
    {"mall", "mall", 0.8, buildMall, placeInMall, mallBeat},
    {"mallEvil", "mallEvil", std::nullopt, buildMallEvil, placeInEvilMall, nullptr},
    {"philly", "philly", std::nullopt, buildPhilly, nullptr, phillyBeat},
    {"school", "school", std::nullopt, buildSchool, placeAtSchool, schoolBeat},
    {"schoolEvil", "schoolEvil", std::nullopt, buildSchoolEvil, placeAtEvilSchool, nullptr},
    {"", "stage", 0.9, buildDefault, nullptr, nullptr},
}};

}  // namespace

// The loop stops before the last entry, which is returned for anything unmatched, including an
// empty name. "halloween" gives the entry whose curStage is "spooky", while "Limo" gives the
// default stage because the comparison is exact.
const StageEntry& stageForChart(std::string_view chartStage) {
  for (std::size_t i = 0; i + 1 < STAGES.size(); ++i)
    if (STAGES[i].chartStage == chartStage) return STAGES[i];
  return STAGES.back();
}

// Searches by the other name column and includes the default entry, so "stage" and "spooky" are
// found here but "halloween" is not. An unknown name gives null instead of the default. The
// pointer refers to the static table and stays valid.
const StageEntry* stageNamed(std::string_view curStage) {
  for (const StageEntry& entry : STAGES)
    if (entry.curStage == curStage) return &entry;
  return nullptr;
}
