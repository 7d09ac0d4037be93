// What moves to the music but is not a note: the step and beat handlers (the stages' own reactions are
// in their table).
#include <algorithm>
#include <cmath>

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
#include "gameplay/SongScript.h"
#include "gameplay/StageTable.h"

void PlayState::stepHit() {
  MusicBeatState::stepHit();

  if (fw::G::sound.music) {
    const double musicTime = fw::G::sound.music->time();
    // Up to 20 ms of drift either way is tolerated: at song position 5000, music at 5020 is left
    // alone and music at 5021 is resynced.
    if (musicTime > Conductor::songPosition + 20 || musicTime < Conductor::songPosition - 20) resyncVocals();
  }

  if (executeModchart && luaModchart) {
    // The variable is set before the hook runs, so the script sees the new step in both.
    luaModchart->setVar("curStep", curStep);
    luaModchart->executeState("stepHit", {curStep});
  }

  // Refreshed before the presence call, which works out the remaining time from it; without music
  // the last known length stays.
  songLength = fw::G::sound.music ? fw::G::sound.music->length() : songLength;
  changePresenceInPlay(false, true);
}

void PlayState::beatHit() {
  MusicBeatState::beatHit();

  const bool downscroll = PlaySettings::downscroll();
  const bool distractions = PlaySettings::flag("distractions");

  if (generatedMusic) {
    // Scrolling down sorts by rising y and scrolling up by falling y, so in both directions the
    // notes nearest the receptors come last.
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
    // Dividing by 16.0 and flooring sends step -1 to index -1, which the range check rejects;
    // integer division would have given section 0.
    const int index = static_cast<int>(std::floor(curStep / 16.0));
    if (index >= 0 && index < static_cast<int>(sections->size()) && (*sections)[index].is_object()) {
      const fw::Value& section = (*sections)[index];
      if (Song::boolean(section, "changeBPM").value_or(false)) {
        // A tempo outside the usable range is left out, as the tempo map leaves it out.
        if (const std::optional<double> bpm = Song::validTempo(section)) Conductor::changeBPM(*bpm);
      }
      // The opponent dances on the beat only while the section belongs to the player, which keeps
      // this from cutting into its own singing.
      if (Song::boolean(section, "mustHitSection").value_or(false) && !gfOpponent) dad->dance();
    }
  }

  wiggleShit->update(static_cast<float>(Conductor::crochet));

  std::string songLower = Paths::toLowerCase(curSong);
  // For beats 168 to 199 of this song the zoom kicks on each beat, on top of the general one
  // below. On beat 168 both apply, so a camera at 1.05 goes to 1.065 and then 1.08. The limit is
  // tested before adding, so the zoom can end slightly above 1.35.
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

  // A singing pose is left to play on; any other animation gives way to the idle.
  if (!boyfriend->animation.name().starts_with("sing")) boyfriend->playAnim("idle");

  // Falls on beats 7, 15, 23 and so on, and comes after the idle call so that the gesture is what
  // remains.
  if (curBeat % 8 == 7 && curSong == "Bopeebo") boyfriend->playAnim("hey", true);

  // Within these bounds only beats 31 and 47 qualify.
  if (curBeat % 16 == 15 && Song::string(SONG, "song") == std::optional<std::string>("Tutorial") && gfOpponent &&
      curBeat > 16 && curBeat < 48) {
    boyfriend->playAnim("hey", true);
    dad->playAnim("cheer", true);
  }

  // Both an unknown stage and a stage without a beat handler are skipped.
  if (const StageEntry* stage = stageNamed(curStage); stage && stage->beatHit) stage->beatHit(*this, distractions);

  const HalloweenProps& spooky = stageProps.halloween;
  // A 10 percent chance per beat, once the gap since the last strike has passed: after a strike on
  // beat 20 with an offset of 8, beat 29 is the earliest.
  if (spooky.isHalloween && fw::G::random.chance(10) && curBeat > spooky.lightningStrikeBeat + spooky.lightningOffset) {
    if (distractions) lightningStrikeShit();
  }
}

void PlayState::tweenCamIn() {
  fw::TweenOptions options;
  options.ease = fw::ease::elasticInOut;
  // Four steps make one beat, converted from ms to seconds: at 100 BPM a step is 150 ms, so the
  // zoom takes 0.6 s.
  fw::Tween::tween(fw::G::camera, {{"zoom", 1.3}}, static_cast<float>(Conductor::stepCrochet * 4 / 1000), options);
}
