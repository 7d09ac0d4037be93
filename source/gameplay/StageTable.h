#pragma once
// The stage table: one entry per stage, from the chart's stage id to its backdrop, its camera zoom, where
// it puts the characters and what its props do on the beat. The props the beat handler animates, and
// their state, live here with their stage; the play screen's property table forwards their names.
#include <optional>
#include <string_view>

#include "framework/Group.h"
#include "framework/Sound.h"
#include "framework/Sprite.h"

class PlayState;
class BackgroundDancer;
class BackgroundGirls;

// "spooky": the lightning background and its strikes.
struct HalloweenProps {
  bool halloweenLevel = false;
  fw::Ref<fw::Sprite> halloweenBG;
  bool isHalloween = false;
  int lightningStrikeBeat = 0;
  int lightningOffset = 8;
};

// "philly": the city's window lights and the passing train.
struct PhillyProps {
  fw::Ref<fw::Group<fw::Sprite>> phillyCityLights;
  fw::Ref<fw::Sprite> phillyTrain;
  fw::Ref<fw::Sound> trainSound;
  bool trainMoving = false;
  double trainFrameTiming = 0;
  int trainCars = 8;
  bool trainFinishing = false;
  int trainCooldown = 0;
  bool startedMoving = false;
  int curLight = 0;
};

// "limo": the limousine, its dancers and the car that overtakes it.
struct LimoProps {
  fw::Ref<fw::Sprite> limo;
  fw::Ref<fw::Group<BackgroundDancer>> grpLimoDancers;
  fw::Ref<fw::Sprite> fastCar;
  bool fastCarCanDrive = true;
};

// "mall": the two crowds and Santa.
struct MallProps {
  fw::Ref<fw::Sprite> upperBoppers;
  fw::Ref<fw::Sprite> bottomBoppers;
  fw::Ref<fw::Sprite> santa;
};

// "school": the background girls.
struct SchoolProps {
  fw::Ref<BackgroundGirls> bgGirls;
};

// Every stage's props exist on every play screen (empty but for their starting values), so their names
// read and write by name whatever the stage.
struct StageProps {
  HalloweenProps halloween;
  PhillyProps philly;
  LimoProps limo;
  MallProps mall;
  SchoolProps school;
};

struct StageEntry {
  std::string_view chartStage;           // the chart's stage id; empty for the default stage
  std::string_view curStage;             // the id the play screen keeps in curStage
  std::optional<double> defaultCamZoom;  // none: the field keeps its value
  // Creates the props in order, adding each to the play screen as it goes.
  void (*build)(PlayState& play) = nullptr;
  // Moves the characters once all three exist (before they are added); may add props of its own.
  void (*placeCharacters)(PlayState& play, bool distractions) = nullptr;
  // The stage's own reaction to a beat, after the characters have danced.
  void (*beatHit)(PlayState& play, bool distractions) = nullptr;
};

// The entry for a chart's stage id (exact, case-sensitive); any other id gives the default stage.
const StageEntry& stageForChart(std::string_view chartStage);
// The entry whose curStage this is, or null (the placement and beat reactions follow curStage).
const StageEntry* stageNamed(std::string_view curStage);
