// The stage table: the chart's stage id becomes a backdrop of props, a camera zoom and the props that
// the beat handler animates. Props are added in order, behind everything added after them.
#include "characters/BackgroundDancer.h"
#include "characters/BackgroundGirls.h"
#include "core/Paths.h"
#include "core/Song.h"
#include "framework/G.h"
#include "gameplay/PlaySettings.h"
#include "gameplay/PlayState.h"

namespace {

using fw::Ref;
using fw::Sprite;

struct PropSpec {
  float x, y;
  float scrollX, scrollY;
  bool antialiasing = false;
  bool inactive = false;
};

Ref<Sprite> imageProp(const std::string& key, const Paths::Library& library, const PropSpec& layout) {
  auto sprite = std::make_shared<Sprite>(layout.x, layout.y);
  sprite->loadGraphic(Paths::image(key, library));
  sprite->scrollFactor.set(layout.scrollX, layout.scrollY);
  sprite->antialiasing = layout.antialiasing;
  if (layout.inactive) sprite->active = false;
  return sprite;
}

Ref<Sprite> sparrowProp(const std::string& key, const Paths::Library& library, const PropSpec& layout) {
  auto sprite = std::make_shared<Sprite>(layout.x, layout.y);
  sprite->setFrames(Paths::getSparrowAtlas(key, library));
  sprite->scrollFactor.set(layout.scrollX, layout.scrollY);
  sprite->antialiasing = layout.antialiasing;
  if (layout.inactive) sprite->active = false;
  return sprite;
}

// setGraphicSize with the sprite's width after loading times f, cut to a whole number, then the hitbox.
void sizeBy(Sprite& sprite, double factor) {
  sprite.setGraphicSize(static_cast<int>(sprite.width * factor));
  sprite.updateHitbox();
}

}  // namespace

void PlayState::buildStage() {
  const std::string stage = Song::string(SONG, "stage").value_or("");
  auto distractions = [] { return PlaySettings::flag("distractions"); };

  if (stage == "cloudsville") {
    defaultCamZoom = 0.8;
    curStage = "cloudsville";
    add(imageProp("cloudsville_bg", std::nullopt, {-500, -500, 0.9f, 0.9f, true, true}));
  } else if (stage == "halloween") {
    curStage = "spooky";
    halloweenLevel = true;
    halloweenBG = sparrowProp("halloween_bg", "week2", {-200, -100, 1, 1, true});
    halloweenBG->animation.addByPrefix("idle", "halloweem bg0");
    halloweenBG->animation.addByPrefix("lightning", "halloweem bg lightning strike", 24, false);
    halloweenBG->animation.play("idle");
    add(halloweenBG);
    isHalloween = true;
  } else if (stage == "limo") {
    curStage = "limo";
    defaultCamZoom = 0.9;
    add(imageProp("limo/limoSunset", "week4", {-120, -50, 0.1f, 0.1f}));

    auto bgLimo = sparrowProp("limo/bgLimo", "week4", {-200, 480, 0.4f, 0.4f});
    bgLimo->animation.addByPrefix("drive", "background limo pink", 24);
    bgLimo->animation.play("drive");
    add(bgLimo);
    if (distractions()) {
      grpLimoDancers = std::make_shared<fw::Group<BackgroundDancer>>();
      add(grpLimoDancers);
      for (int i = 0; i < 5; ++i) {
        auto dancer = std::make_shared<BackgroundDancer>(370.0f * i + 130, bgLimo->y - 400);
        dancer->scrollFactor.set(0.4f, 0.4f);
        grpLimoDancers->add(dancer);
      }
    }

    limo = sparrowProp("limo/limoDrive", "week4", {-120, 550, 1, 1, true});
    limo->animation.addByPrefix("drive", "Limo stage", 24);
    limo->animation.play("drive");

    fastCar = imageProp("limo/fastCarLol", "week4", {-300, 160, 1, 1});
  } else if (stage == "mall") {
    curStage = "mall";
    defaultCamZoom = 0.8;
    auto walls = imageProp("christmas/bgWalls", "week5", {-1000, -500, 0.2f, 0.2f, true, true});
    sizeBy(*walls, 0.8);
    add(walls);

    upperBoppers = sparrowProp("christmas/upperBop", "week5", {-240, -90, 0.33f, 0.33f, true});
    upperBoppers->animation.addByPrefix("bop", "Upper Crowd Bob", 24, false);
    sizeBy(*upperBoppers, 0.85);
    if (distractions()) add(upperBoppers);

    auto escalator = imageProp("christmas/bgEscalator", "week5", {-1100, -600, 0.3f, 0.3f, true, true});
    sizeBy(*escalator, 0.9);
    add(escalator);

    add(imageProp("christmas/christmasTree", "week5", {370, -250, 0.4f, 0.4f, true}));

    bottomBoppers = sparrowProp("christmas/bottomBop", "week5", {-300, 140, 0.9f, 0.9f, true});
    bottomBoppers->animation.addByPrefix("bop", "Bottom Level Boppers", 24, false);
    sizeBy(*bottomBoppers, 1);
    if (distractions()) add(bottomBoppers);

    add(imageProp("christmas/fgSnow", "week5", {-600, 700, 1, 1, true, true}));

    santa = sparrowProp("christmas/santa", "week5", {-840, 150, 1, 1, true});
    santa->animation.addByPrefix("idle", "santa idle in fear", 24, false);
    if (distractions()) add(santa);
  } else if (stage == "mallEvil") {
    curStage = "mallEvil";
    auto bg = imageProp("christmas/evilBG", "week5", {-400, -500, 0.2f, 0.2f, true, true});
    sizeBy(*bg, 0.8);
    add(bg);
    add(imageProp("christmas/evilTree", "week5", {300, -300, 0.2f, 0.2f, true}));
    add(imageProp("christmas/evilSnow", "week5", {-200, 700, 1, 1, true}));
  } else if (stage == "philly") {
    curStage = "philly";
    add(imageProp("philly/sky", "week3", {-100, 0, 0.1f, 0.1f}));

    auto city = imageProp("philly/city", "week3", {-10, 0, 0.3f, 0.3f});
    sizeBy(*city, 0.85);
    add(city);

    phillyCityLights = std::make_shared<SpriteGroup>();
    if (distractions()) add(phillyCityLights);
    for (int i = 0; i < 5; ++i) {
      auto light = imageProp("philly/win" + std::to_string(i), "week3", {city->x, 0, 0.3f, 0.3f, true});
      light->visible = false;
      sizeBy(*light, 0.85);
      phillyCityLights->add(light);
    }

    auto streetBehind = imageProp("philly/behindTrain", "week3", {-40, 50, 1, 1});
    add(streetBehind);

    phillyTrain = imageProp("philly/train", "week3", {2000, 360, 1, 1});
    if (distractions()) add(phillyTrain);

    trainSound = std::make_shared<fw::Sound>();
    trainSound->loadEmbedded(Paths::sound("train_passes", "week3"));
    fw::G::sound.list.add(trainSound);

    add(imageProp("philly/street", "week3", {-40, streetBehind->y, 1, 1}));
  } else if (stage == "school") {
    curStage = "school";
    auto bgSky = imageProp("weeb/weebSky", "week6", {0, 0, 0.1f, 0.1f});
    add(bgSky);
    auto bgSchool = imageProp("weeb/weebSchool", "week6", {-200, 0, 0.6f, 0.9f});
    add(bgSchool);
    auto bgStreet = imageProp("weeb/weebStreet", "week6", {-200, 0, 0.95f, 0.95f});
    add(bgStreet);
    auto fgTrees = imageProp("weeb/weebTreesBack", "week6", {-30, 130, 0.9f, 0.9f});
    add(fgTrees);

    auto bgTrees = std::make_shared<Sprite>(-580, -800);
    bgTrees->setFrames(Paths::getPackerAtlas("weeb/weebTrees", "week6"));
    std::vector<int> loop;
    for (int i = 0; i <= 18; ++i) loop.push_back(i);
    bgTrees->animation.add("treeLoop", loop, 12);
    bgTrees->animation.play("treeLoop");
    bgTrees->scrollFactor.set(0.85f, 0.85f);
    add(bgTrees);

    auto treeLeaves = sparrowProp("weeb/petals", "week6", {-200, -40, 0.85f, 0.85f});
    treeLeaves->animation.addByPrefix("leaves", "PETALS ALL", 24, true);
    treeLeaves->animation.play("leaves");
    add(treeLeaves);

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

    bgGirls = std::make_shared<BackgroundGirls>(-100, 190);
    bgGirls->scrollFactor.set(0.9f, 0.9f);
    if (distractions() && songFolder() == "roses") bgGirls->getScared();
    bgGirls->setGraphicSize(static_cast<int>(bgGirls->width * daPixelZoom));
    bgGirls->updateHitbox();
    if (distractions()) add(bgGirls);
  } else if (stage == "schoolEvil") {
    curStage = "schoolEvil";
    auto bg = sparrowProp("weeb/animatedEvilSchool", "week6", {400, 200, 0.8f, 0.9f});
    bg->animation.addByPrefix("idle", "background 2", 24);
    bg->animation.play("idle");
    bg->scale.set(6, 6);
    add(bg);
  } else {
    defaultCamZoom = 0.9;
    curStage = "stage";
    add(imageProp("stageback", std::nullopt, {-600, -200, 0.9f, 0.9f, true, true}));

    auto stageFront = imageProp("stagefront", std::nullopt, {-650, 600, 0.9f, 0.9f, true, true});
    sizeBy(*stageFront, 1.1);
    add(stageFront);

    auto stageCurtains = imageProp("stagecurtains", std::nullopt, {-500, -300, 1.3f, 1.3f, true, true});
    sizeBy(*stageCurtains, 0.9);
    add(stageCurtains);
  }
}
