// The play screen's side of the stage table: the chart's stage id picks an entry that builds the
// backdrop and places the characters; the props' own behaviour (car, train, lightning) is here too.
#include "characters/Boyfriend.h"
#include "characters/Character.h"
#include "core/Paths.h"
#include "core/Song.h"
#include "framework/G.h"
#include "gameplay/PlaySettings.h"
#include "gameplay/PlayState.h"
#include "gameplay/StageTable.h"

void PlayState::buildStage() {
  // A chart without a stage id asks the table for "". The name kept in curStage is the entry's
  // own, not the chart's text.
  const StageEntry& stage = stageForChart(Song::string(SONG, "stage").value_or(""));
  if (stage.defaultCamZoom) defaultCamZoom = *stage.defaultCamZoom;
  // Set before build() is called, so the builder already sees the new stage name on the screen it
  // is given.
  curStage = stage.curStage;
  stage.build(*this);
}

void PlayState::placeCharacters() {
  // Looks the entry up by curStage, so buildStage() has to run first. A stage with no placement
  // function leaves the characters where they are.
  const StageEntry* stage = stageNamed(curStage);
  if (stage && stage->placeCharacters) stage->placeCharacters(*this, PlaySettings::flag("distractions"));
}

// Parks the car far off to the left at a random height and lets it be sent again; fastCarDrive()
// calls this two seconds after each pass.
void PlayState::resetFastCar() {
  LimoProps& car = stageProps.limo;
  if (!PlaySettings::flag("distractions") || !car.fastCar) return;
  car.fastCar->x = -12600;
  car.fastCar->y = static_cast<float>(fw::G::random.integer(140, 250));
  car.fastCar->velocity.x = 0;
  car.fastCarCanDrive = true;
}

void PlayState::fastCarDrive() {
  LimoProps& car = stageProps.limo;
  if (!PlaySettings::flag("distractions") || !car.fastCar) return;
  fw::G::sound.play(Paths::sound("carPass" + std::to_string(fw::G::random.integer(0, 1))), 0.7f);
  // A frame time of 0 would send the car to infinity; it counts as one frame at the cap.
  float frameTime = fw::G::elapsed;
  if (!(frameTime > 0)) {
    const float cap = fw::G::game && fw::G::game->frameRateCap() > 0 ? fw::G::game->frameRateCap() : 120;
    frameTime = 1 / cap;
  }
  // Dividing by the frame time turns pixels per frame into pixels per second. At 60 frames a
  // second, a draw of 200 gives 200 * 60 * 3 = 36000.
  car.fastCar->velocity.x = static_cast<float>(fw::G::random.integer(170, 220)) / frameTime * 3;
  car.fastCarCanDrive = false;
  std::weak_ptr<PlayState> self = std::static_pointer_cast<PlayState>(shared_from_this());
  fw::Timer::start(2, [self](fw::Timer&) {
    if (auto screen = self.lock()) screen->resetFastCar();
  });
}

void PlayState::trainStart() {
  PhillyProps& train = stageProps.philly;
  if (!PlaySettings::flag("distractions")) return;
  train.trainMoving = true;
  if (train.trainSound && !train.trainSound->playing()) train.trainSound->play(true);
}

// One step of the train, called by update() while trainMoving is set. Nothing moves until the
// train sound has played for 4700 ms.
void PlayState::updateTrainPos() {
  PhillyProps& train = stageProps.philly;
  if (!PlaySettings::flag("distractions")) return;
  if (train.trainSound && train.trainSound->time() >= 4700) {
    train.startedMoving = true;
    gf->playAnim("hairBlow");
  }
  if (train.startedMoving) {
    train.phillyTrain->x -= 400;
    // Each wrap back to -1150 passes for one more car: three steps of 400 lead from there to
    // -2350, which wraps again. When trainCars runs out, the wrapping stops and the train runs on
    // past -4000, where it is reset.
    if (train.phillyTrain->x < -2000 && !train.trainFinishing) {
      train.phillyTrain->x = -1150;
      train.trainCars -= 1;
      if (train.trainCars <= 0) train.trainFinishing = true;
    }
    if (train.phillyTrain->x < -4000 && train.trainFinishing) trainReset();
  }
}

void PlayState::trainReset() {
  PhillyProps& train = stageProps.philly;
  if (!PlaySettings::flag("distractions")) return;
  gf->playAnim("hairFall");
  // Waits 200 pixels beyond the right edge with its cars refilled. Clearing trainMoving stops
  // update() from stepping it.
  train.phillyTrain->x = static_cast<float>(fw::G::width + 200);
  train.trainMoving = false;
  train.trainCars = 8;
  train.trainFinishing = false;
  train.startedMoving = false;
}

void PlayState::lightningStrikeShit() {
  HalloweenProps& spooky = stageProps.halloween;
  fw::G::sound.play(Paths::sound("thunder_" + std::to_string(fw::G::random.integer(1, 2))));
  spooky.halloweenBG->animation.play("lightning");
  // Each strike records its beat and draws a new offset from 8 to 24.
  spooky.lightningStrikeBeat = curBeat;
  spooky.lightningOffset = fw::G::random.integer(8, 24);
  boyfriend->playAnim("scared", true);
  gf->playAnim("scared", true);
}
