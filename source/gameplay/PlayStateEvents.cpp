// What moves to the music but is not a note: the step and beat handlers and the stage props' behaviour.
#include <algorithm>
#include <cmath>

#include "characters/BackgroundDancer.h"
#include "characters/BackgroundGirls.h"
#include "characters/Boyfriend.h"
#include "characters/Character.h"
#include "characters/HealthIcon.h"
#include "characters/WiggleEffect.h"
#include "core/Conductor.h"
#include "core/DiscordClient.h"
#include "core/Paths.h"
#include "framework/G.h"
#include "gameplay/HelperFunctions.h"
#include "gameplay/PlaySettings.h"
#include "gameplay/PlayState.h"
#include "gameplay/Ratings.h"
#include "modcharts/ModchartState.h"

void PlayState::stepHit() {
  MusicBeatState::stepHit();

  if (fw::G::sound.music) {
    const double musicTime = fw::G::sound.music->time();
    if (musicTime > Conductor::songPosition + 20 || musicTime < Conductor::songPosition - 20) resyncVocals();
  }

  if (executeModchart && luaModchart) {
    luaModchart->setVar("curStep", curStep);
    luaModchart->executeState("stepHit", {curStep});
  }

  songLength = fw::G::sound.music ? fw::G::sound.music->length() : songLength;
  changePresenceInPlay(false, true);
}

void PlayState::beatHit() {
  MusicBeatState::beatHit();

  const bool downscroll = PlaySettings::downscroll();
  const bool distractions = PlaySettings::flag("distractions");

  if (generatedMusic) {
    notes->sort([downscroll](const fw::Ref<Note>& a, const fw::Ref<Note>& b) {
      return downscroll ? a->y < b->y : a->y > b->y;
    });
  }

  if (executeModchart && luaModchart) {
    luaModchart->setVar("curBeat", curBeat);
    luaModchart->executeState("beatHit", {curBeat});
  }

  const bool gfOpponent = isGfOpponent();
  if (curSong == "Tutorial" && gfOpponent) {
    const char* anim = curBeat % 2 == 1 ? "danceLeft" : "danceRight";
    if (dad->animOffsets.count(anim)) dad->playAnim(anim);
  }

  if (const fw::Value* sections = Song::array(SONG, "notes")) {
    const int index = static_cast<int>(std::floor(curStep / 16.0));
    if (index >= 0 && index < static_cast<int>(sections->size()) && (*sections)[index].is_object()) {
      const fw::Value& section = (*sections)[index];
      if (Song::boolean(section, "changeBPM").value_or(false)) {
        // A tempo outside the usable range is left out, as the tempo map leaves it out.
        if (const std::optional<double> bpm = Song::validTempo(section)) Conductor::changeBPM(*bpm);
      }
      if (Song::boolean(section, "mustHitSection").value_or(false) && !gfOpponent) dad->dance();
    }
  }

  wiggleShit->update(static_cast<float>(Conductor::crochet));

  std::string songLower = Paths::toLowerCase(curSong);
  if (songLower == "milf" && curBeat >= 168 && curBeat < 200 && camZooming && camGame->zoom() < 1.35f) {
    camGame->setZoom(camGame->zoom() + 0.015f);
    camHUD->setZoom(camHUD->zoom() + 0.03f);
  }
  if (camZooming && camGame->zoom() < 1.35f && curBeat % 4 == 0) {
    camGame->setZoom(camGame->zoom() + 0.015f);
    camHUD->setZoom(camHUD->zoom() + 0.03f);
  }

  iconP1->setGraphicSize(static_cast<int>(iconP1->width + 30));
  iconP2->setGraphicSize(static_cast<int>(iconP2->width + 30));
  iconP1->updateHitbox();
  iconP2->updateHitbox();

  // gfSpeed is a whole number of beats; 0 or less would leave the modulo without a result.
  if (curBeat % std::max(1, gfSpeed) == 0) gf->dance();

  if (!boyfriend->animation.name().starts_with("sing")) boyfriend->playAnim("idle");

  if (curBeat % 8 == 7 && curSong == "Bopeebo") boyfriend->playAnim("hey", true);

  if (curBeat % 16 == 15 && Song::string(SONG, "song") == std::optional<std::string>("Tutorial") && gfOpponent &&
      curBeat > 16 && curBeat < 48) {
    boyfriend->playAnim("hey", true);
    dad->playAnim("cheer", true);
  }

  if (curStage == "limo") {
    if (distractions) {
      grpLimoDancers->forEach([](const fw::Ref<BackgroundDancer>& dancer) { dancer->dance(); });
      if (fw::G::random.chance(10) && fastCarCanDrive) fastCarDrive();
    }
  } else if (curStage == "mall") {
    if (distractions) {
      upperBoppers->animation.play("bop", true);
      bottomBoppers->animation.play("bop", true);
      santa->animation.play("idle", true);
    }
  } else if (curStage == "philly") {
    if (distractions) {
      if (!trainMoving) trainCooldown += 1;
      if (curBeat % 4 == 0) {
        phillyCityLights->forEach([](const fw::Ref<fw::Sprite>& light) { light->visible = false; });
        curLight = fw::G::random.integer(0, phillyCityLights->length() - 1);
        if (curLight >= 0 && curLight < phillyCityLights->length()) phillyCityLights->members[curLight]->visible = true;
      }
    }
    if (curBeat % 8 == 4 && fw::G::random.chance(30) && !trainMoving && trainCooldown > 8) {
      if (distractions) {
        trainCooldown = fw::G::random.integer(-4, 0);
        trainStart();
      }
    }
  } else if (curStage == "school") {
    if (distractions) bgGirls->dance();
  }

  if (isHalloween && fw::G::random.chance(10) && curBeat > lightningStrikeBeat + lightningOffset) {
    if (distractions) lightningStrikeShit();
  }
}

void PlayState::resetFastCar() {
  if (!PlaySettings::flag("distractions") || !fastCar) return;
  fastCar->x = -12600;
  fastCar->y = static_cast<float>(fw::G::random.integer(140, 250));
  fastCar->velocity.x = 0;
  fastCarCanDrive = true;
}

void PlayState::fastCarDrive() {
  if (!PlaySettings::flag("distractions") || !fastCar) return;
  fw::G::sound.play(Paths::sound("carPass" + std::to_string(fw::G::random.integer(0, 1))), 0.7f);
  // A frame time of 0 would send the car to infinity; it counts as one frame at the cap.
  float frameTime = fw::G::elapsed;
  if (!(frameTime > 0)) {
    const float cap = fw::G::game && fw::G::game->frameRateCap() > 0 ? fw::G::game->frameRateCap() : 120;
    frameTime = 1 / cap;
  }
  fastCar->velocity.x = static_cast<float>(fw::G::random.integer(170, 220)) / frameTime * 3;
  fastCarCanDrive = false;
  std::weak_ptr<PlayState> self = std::static_pointer_cast<PlayState>(shared_from_this());
  fw::Timer::start(2, [self](fw::Timer&) {
    if (auto screen = self.lock()) screen->resetFastCar();
  });
}

void PlayState::trainStart() {
  if (!PlaySettings::flag("distractions")) return;
  trainMoving = true;
  if (trainSound && !trainSound->playing()) trainSound->play(true);
}

void PlayState::updateTrainPos() {
  if (!PlaySettings::flag("distractions")) return;
  if (trainSound && trainSound->time() >= 4700) {
    startedMoving = true;
    gf->playAnim("hairBlow");
  }
  if (startedMoving) {
    phillyTrain->x -= 400;
    if (phillyTrain->x < -2000 && !trainFinishing) {
      phillyTrain->x = -1150;
      trainCars -= 1;
      if (trainCars <= 0) trainFinishing = true;
    }
    if (phillyTrain->x < -4000 && trainFinishing) trainReset();
  }
}

void PlayState::trainReset() {
  if (!PlaySettings::flag("distractions")) return;
  gf->playAnim("hairFall");
  phillyTrain->x = static_cast<float>(fw::G::width + 200);
  trainMoving = false;
  trainCars = 8;
  trainFinishing = false;
  startedMoving = false;
}

void PlayState::lightningStrikeShit() {
  fw::G::sound.play(Paths::sound("thunder_" + std::to_string(fw::G::random.integer(1, 2))));
  halloweenBG->animation.play("lightning");
  lightningStrikeBeat = curBeat;
  lightningOffset = fw::G::random.integer(8, 24);
  boyfriend->playAnim("scared", true);
  gf->playAnim("scared", true);
}

void PlayState::tweenCamIn() {
  fw::TweenOptions options;
  options.ease = fw::ease::elasticInOut;
  fw::Tween::tween(fw::G::camera, {{"zoom", 1.3}}, static_cast<float>(Conductor::stepCrochet * 4 / 1000), options);
}
