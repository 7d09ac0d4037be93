// One frame of the play screen, in its fixed order.
#include <cmath>

#include "characters/Boyfriend.h"
#include "characters/Character.h"
#include "characters/GameOverSubstate.h"
#include "characters/GitarooPause.h"
#include "characters/HealthIcon.h"
#include "characters/PauseSubState.h"
#include "characters/WiggleEffect.h"
#include "core/Conductor.h"
#include "core/DiscordClient.h"
#include "editor/ChartingState.h"
#include "framework/G.h"
#include "framework/Trace.h"
#include "gameplay/HelperFunctions.h"
#include "gameplay/PlaySettings.h"
#include "gameplay/PlayState.h"
#include "gameplay/Ratings.h"
#include "gameplay/SongScript.h"
#include "platform/Clock.h"

namespace {

// Whether the girlfriend cheers on beat b of the song: inside the song's window, on its rule's beats.
// nullopt outside the window, where the cheer state is left alone.
std::optional<bool> cheerRule(const std::string& song, int b) {
  if (song == "Blammed") {
    // The window is beats 31 to 89 and 129 to 189. Beat 34 gives true, beat 35 gives false, and
    // beat 100 gives nullopt.
    if (b > 30 && b < 190 && (b < 90 || b > 128)) return b % 4 == 2;
  } else if (song == "Bopeebo") {
    if (b > 5 && b < 130) return b % 8 == 7;
  } else if (song == "Cocoa") {
    if (b < 65 || (b > 130 && b < 145)) return b % 16 == 15;
  } else if (song == "Eggnog") {
    // Beat 111 would be a cheer beat (111 % 8 is 7), so it is left out by name.
    if (b > 10 && b < 220 && b != 111) return b % 8 == 7;
  } else if (song == "Philly Nice") {
    // Beats 184 and 216 both leave 8 when divided by 16; without these tests she would cheer on
    // them.
    if (b < 250 && b != 184 && b != 216) return b % 16 == 8;
  }
  return std::nullopt;
}

}  // namespace

// The order matters: the song clock moves first, then the camera target and the death checks, then
// due notes enter the group and are placed against that clock by notePass(), and the keys are read
// last.
void PlayState::update(float elapsed) {
  if (refused_) return;  // nothing was built; the switch away is pending
  // Dead with no game-over screen to open yet: the song has stopped and the screen stands still.
  if (paused && boyfriend && boyfriend->stunned && !subState) return;

  perfectMode = false;

  if (PlaySettings::botplay() && fw::G::keys.justPressed(fw::Key::ONE)) camHUD->visible = !camHUD->visible;

  if (executeModchart && luaModchart && songStarted) scriptSync(elapsed);

  // Hit times in milliseconds, with the oldest at the back. A hit at 5000 is dropped once the time
  // passes 6000, so the size is the number of hits in the last second.
  const double now = static_cast<double>(platform::unixTimeMs());
  while (!notesHitArray.empty() && notesHitArray.back() + 1000 < now) notesHitArray.pop_back();
  nps = static_cast<int>(notesHitArray.size());
  if (nps > maxNPS) maxNPS = nps;

  if (fw::G::keys.justPressed(fw::Key::NINE) && iconP1) {
    if (iconP1->animation.name() == "bf-old") {
      iconP1->animation.play(Song::string(SONG, "player1").value_or("bf"));
    } else {
      iconP1->animation.play("bf-old");
    }
  }

  if (curStage == "philly" && stageProps.philly.trainMoving) {
    stageProps.philly.trainFrameTiming += elapsed;
    // The timer goes back to 0 rather than keeping the remainder, so a step falls on a whole
    // frame: at 60 frames a second it takes three frames to pass 1/24 s, which gives 20 steps a
    // second.
    if (stageProps.philly.trainFrameTiming >= 1.0 / 24.0) {
      updateTrainPos();
      stageProps.philly.trainFrameTiming = 0;
    }
  }

  MusicBeatState::update(elapsed);

  scoreTxt->setText(Ratings::CalculateRanking(songScore, songScoreDef, nps, maxNPS, accuracy));
  // Replaces the full ranking text set just above when the accuracy display is off.
  if (!PlaySettings::flag("accuracyDisplay")) scoreTxt->setText("Score: " + std::to_string(songScore));

  if (fw::G::keys.justPressed(fw::Key::ENTER) && startedCountdown && canPause) {
    persistentUpdate = false;
    persistentDraw = true;
    paused = true;
    // A draw from 0 to 100 below 0.1 is about one pause in a thousand.
    if (fw::G::random.floating(0, 100) < 0.1f) {
      FW_TRACE("GITAROO MAN EASTER EGG");
      fw::G::switchState(std::make_shared<GitarooPause>());
    } else {
      const fw::Point at = boyfriend->getScreenPosition();
      openSubState(std::make_shared<PauseSubState>(at.x, at.y));
    }
  }
  if (fw::G::keys.justPressed(fw::Key::SEVEN)) {
    DiscordClient::changePresence("Chart Editor", std::nullopt, std::nullopt, true);
    fw::G::switchState(std::make_shared<ChartingState>());
    // luaModchart is static and would outlive this screen, so it is dropped here. The rest of this
    // frame still runs, which is one reason the later uses test it for null.
    luaModchart.reset();
  }

  for (const fw::Ref<HealthIcon>& icon : {iconP1, iconP2}) {
    // Takes away half of the extra size each frame: a width of 180 becomes 165, then 157.
    // updateHitbox() has to follow, because both the next frame's width and the placement below
    // depend on it.
    icon->setGraphicSize(static_cast<int>(150 + 0.5 * (icon->width - 150)));
    icon->updateHitbox();
  }
  const double percent = healthBar->percent();
  // Share of the bar's width, from its left, where the two icons meet. At 50 percent on a bar 600
  // wide this is 300 pixels in: iconP1 starts 26 pixels left of that point and iconP2 ends 26
  // pixels right of it.
  const double q = (100 - percent) * 0.01;
  iconP1->x = static_cast<float>(healthBar->x + healthBar->width * q - 26);
  iconP2->x = static_cast<float>(healthBar->x + healthBar->width * q - (iconP2->width - 26));

  if (health > 2) health = 2;

  // Frame 1 is shown for the side that is far behind: the player's icon below 20 percent, the
  // opponent's above 80.
  iconP1->animation.setCurFrame(percent < 20 ? 1 : 0);
  iconP2->animation.setCurFrame(percent > 80 ? 1 : 0);

  if (startingSong) {
    if (startedCountdown) {
      // During the countdown the clock is negative and climbs towards 0; it stands still until
      // startCountdown() has run.
      Conductor::songPosition += fw::G::elapsed * 1000.0;
      if (Conductor::songPosition >= 0) startSong();
    }
  } else {
    Conductor::songPosition += fw::G::elapsed * 1000.0;
    songPositionBar = Conductor::songPosition;
    if (!paused) {
      songTime += ticks() - previousFrameTime;
      previousFrameTime = ticks();
      if (Conductor::lastSongPos != Conductor::songPosition) {
        // songTime advances by real time and is then averaged with the song clock, which pulls the
        // two together: 1016 against a clock of 1010 becomes 1013.
        songTime = (songTime + Conductor::songPosition) / 2;
        Conductor::lastSongPos = Conductor::songPosition;
      }
    }
  }

  if (generatedMusic) {
    if (std::optional<fw::Value> section = currentSection()) {
      if (allowedToHeadbang && gf) {
        const std::string gfAnim = gf->animation.name();
        // Only a resting or dancing pose is replaced, so a cheer doesn't cut off some other
        // animation.
        if (gfAnim == "danceLeft" || gfAnim == "danceRight" || gfAnim == "idle") {
          if (std::optional<bool> cheer = cheerRule(curSong, curBeat)) {
            // A beat lasts many frames, so triggeredAlready limits it to one cheer. The next beat
            // in the window that isn't a cheer beat clears it; outside the window it keeps its
            // value.
            if (*cheer && !triggeredAlready) {
              gf->playAnim("cheer");
              triggeredAlready = true;
            } else if (!*cheer) {
              triggeredAlready = false;
            }
          }
        }
      }

      const bool mustHit = Song::boolean(*section, "mustHitSection").value_or(false);
      if (luaModchart) luaModchart->setVar("mustHit", mustHit);
      // The camera target is placed again while its x differs from the usual spot beside the
      // opponent.
      if (!mustHit && camFollow->x != dad->getMidpoint().x + 150) {
        const fw::Point mid = dad->getMidpoint();
        const fw::Point follow = scriptFollowOffset();
        camFollow->setPosition(mid.x + 150 + follow.x, mid.y - 100 + follow.y);
        if (dad->curCharacter == "mom") {
          camFollow->y = mid.y;
        } else if (dad->curCharacter == "senpai" || dad->curCharacter == "senpai-angry") {
          camFollow->y = mid.y - 430;
          camFollow->x = mid.x - 100;
        }
        if (dad->curCharacter == "mom") vocals->setVolume(1);
        if (luaModchart) luaModchart->executeState("playerTwoTurn", {});
      }
      if (mustHit && camFollow->x != boyfriend->getMidpoint().x - 100) {
        const fw::Point mid = boyfriend->getMidpoint();
        const fw::Point follow = scriptFollowOffset();
        camFollow->setPosition(mid.x - 100 + follow.x, mid.y - 100 + follow.y);
        // These stages overwrite the position just set, so on each axis they assign, the script's
        // offset is dropped.
        if (curStage == "limo") {
          camFollow->x = mid.x - 300;
        } else if (curStage == "mall") {
          camFollow->y = mid.y - 200;
        } else if (curStage == "school" || curStage == "schoolEvil") {
          camFollow->x = mid.x - 200;
          camFollow->y = mid.y - 200;
        }
        if (luaModchart) luaModchart->executeState("playerOneTurn", {});
      }
    }
  }

  if (camZooming) {
    // Closes 5 percent of the gap to the resting zoom each frame: with a default of 0.9, a zoom of
    // 1.0 goes to 0.995. The HUD camera returns to 1 in the same way.
    camGame->setZoom(static_cast<float>(defaultCamZoom + 0.95 * (camGame->zoom() - defaultCamZoom)));
    camHUD->setZoom(static_cast<float>(1 + 0.95 * (camHUD->zoom() - 1)));
  }

  if (curSong == "Fresh") {
    switch (curBeat) {
      case 16:
        camZooming = true;
        gfSpeed = 2;
        break;
      case 48:
        gfSpeed = 1;
        break;
      case 80:
        gfSpeed = 2;
        break;
      case 112:
        gfSpeed = 1;
        break;
      default:
        break;
    }
  } else if (curSong == "Bopeebo") {
    // Silences the voices for beats 128 to 130; a later opponent hit in notePass() can turn them
    // up again.
    if (curBeat >= 128 && curBeat <= 130) vocals->setVolume(0);
  }

  if (health <= 0) deathSequence();
  // Both checks can succeed in one frame; the stunned test in deathSequence() makes the second
  // call do nothing.
  if (PlaySettings::flag("resetButton") && fw::G::keys.justPressed(fw::Key::R)) deathSequence();

  // Only the front note is tested, which relies on the sort in generateSong(). At most one note
  // enters per frame, so notes with equal times come in over several frames; the lead of 3500 ms
  // leaves room for that.
  if (!unspawnNotes.empty() && unspawnNotes.front()->strumTime - Conductor::songPosition < 3500) {
    fw::Ref<Note> dunceNote = unspawnNotes.front();
    dunceNote->setCamera(camHUD);
    notes->add(dunceNote);
    unspawnNotes.pop_front();
  }

  if (generatedMusic) notes->forEachAlive([this](const fw::Ref<Note>& daNote) { notePass(daNote); });

  if (PlaySettings::flag("cpuStrums")) {
    cpuStrums->forEach([](const fw::Ref<fw::Sprite>& spr) {
      // A finished animation goes back to "static", and the offsets are centred again for the new
      // frame.
      if (spr->animation.finished()) {
        spr->animation.play("static");
        spr->centerOffsets();
      }
    });
  }

  if (!inCutscene) keyShit();
}

void PlayState::deathSequence() {
  // stunned marks the death as already handled. Health stays at 0 or below afterwards, so without
  // this a later update() would open the game-over screen again.
  if (boyfriend->stunned) return;
  boyfriend->stunned = true;
  persistentUpdate = false;
  persistentDraw = false;
  // Together with stunned, this makes update() return early if no game-over screen is open.
  paused = true;
  vocals->stop();
  if (fw::G::sound.music) fw::G::sound.music->stop();
  const fw::Point at = boyfriend->getScreenPosition();
  openSubState(std::make_shared<GameOverSubstate>(at.x, at.y));
  const std::string song = Song::string(SONG, "song").value_or("");
  DiscordClient::changePresence(
      "GAME OVER -- " + song + " (" + storyDifficultyText + ") " + Ratings::GenerateLetterRank(accuracy),
      std::string("\n").append(presenceScoreText()), iconRPC);
}

// Handles one live note for one frame: places it by its time, clips a hold at the receptor, uses
// up a note the opponent has hit, lets the rest follow their receptor, and removes a player's note
// that came too late.
void PlayState::notePass(const fw::Ref<Note>& daNote) {
  if (daNote->tooLate) {
    daNote->active = false;
    daNote->visible = false;
  } else {
    daNote->visible = true;
    daNote->active = true;
  }

  const int lane = static_cast<int>(std::floor(std::fabs(static_cast<double>(daNote->noteData))));
  auto member = [lane](const fw::Ref<SpriteGroup>& group) -> fw::Sprite* {
    // A missing group or a lane beyond its length gives null, for instance before the receptors
    // have been built; the code below then skips placing the note.
    if (!group || lane < 0 || lane >= group->length()) return nullptr;
    return group->members[lane].get();
  };
  // Opponent notes look in strumLineNotes, whose first four members are the opponent's row.
  fw::Sprite* laneReceptor = member(daNote->mustPress ? playerStrums : strumLineNotes);
  fw::Sprite* rowReceptor = member(strumLineNotes);
  const bool downscroll = PlaySettings::downscroll();

  if (!daNote->modifiedByLua && laneReceptor) {
    // Distance from the receptor, 0 at the note's own time. A note 1000 ms ahead at speed 2 gives
    // -900, which puts it 900 pixels below the receptor in upscroll and 900 above in downscroll.
    const double d = 0.45 * (Conductor::songPosition - daNote->strumTime) * scrollSpeedRounded();
    Note& prev = daNote->previous();
    if (downscroll) {
      daNote->y = static_cast<float>(laneReceptor->y + d);
      if (daNote->isSustainNote) {
        if (daNote->animation.name().ends_with("end")) {
          daNote->y += prev.height;
        } else {
          daNote->y += daNote->height / 2;
        }
      }
    } else {
      daNote->y = static_cast<float>(laneReceptor->y - d);
      if (daNote->isSustainNote) daNote->y -= daNote->height / 2;
    }

    // Both scales must be nonzero, as the clip rectangle is divided by them.
    if (daNote->isSustainNote && rowReceptor && daNote->scale.x != 0 && daNote->scale.y != 0) {
      // Pieces that may be cut at the line: the opponent's, those already hit, and those that
      // follow a hit piece but can't be hit themselves. Others stay whole, so a missed hold is
      // seen passing the receptor.
      const bool held = !daNote->mustPress || daNote->wasGoodHit || (prev.wasGoodHit && !daNote->canBeHit);
      const float line = static_cast<float>(strumLine->y + Note::swagWidth / 2);
      const float target = static_cast<float>(rowReceptor->y + Note::swagWidth / 2);
      // With botplay on, a hold is clipped without testing whether it has reached the line.
      bool clip = PlaySettings::botplay();
      if (!clip && held) {
        clip = downscroll ? daNote->y - daNote->offset.y * daNote->scale.y + daNote->height >= line
                          : daNote->y + daNote->offset.y * daNote->scale.y <= line;
      }
      if (clip) {
        fw::Rect swagRect;
        if (downscroll) {
          swagRect = fw::Rect(0, 0, daNote->frameWidth * 2.0f, daNote->frameHeight * 2.0f);
          swagRect.height = (target - daNote->y) / daNote->scale.y;
          swagRect.y = daNote->frameHeight - swagRect.height;
        } else {
          swagRect = fw::Rect(0, 0, daNote->width / daNote->scale.x, daNote->height / daNote->scale.y);
          // The rectangle is in unscaled frame pixels, hence the division. With target 150, y 100,
          // scale 0.5 and a height of 80, y is 100 of 160 and 60 remain, which is the 30 screen
          // pixels below the line.
          swagRect.y = (target - daNote->y) / daNote->scale.y;
          swagRect.height -= swagRect.y;
        }
        daNote->clipRect = swagRect;
      }
    }
  }

  if (!daNote->mustPress && daNote->wasGoodHit) {
    // In the other songs, the opponent's first hit is what starts the camera easing back in
    // update().
    if (Song::string(SONG, "song") != std::optional<std::string>("Tutorial")) camZooming = true;

    std::string altAnim;
    const fw::Value* sections = Song::array(SONG, "notes");
    // A section is 16 steps, so step 35 falls in section 2. Dividing by 16.0 and flooring keeps
    // steps before the song negative (-5 gives -1), which the range test rejects; integer division
    // would make it section 0.
    const int altIndex = static_cast<int>(std::floor(curStep / 16.0));
    if (sections && altIndex >= 0 && altIndex < static_cast<int>(sections->size()) &&
        (*sections)[altIndex].is_object() && Song::boolean((*sections)[altIndex], "altAnim").value_or(false)) {
      altAnim = "-alt";
    }
    // The range check guards the index into SING_ANIMS.
    if (daNote->noteData >= 0 && daNote->noteData < 4) dad->playAnim(SING_ANIMS[daNote->noteData] + altAnim, true);

    if (PlaySettings::flag("cpuStrums")) {
      cpuStrums->forEach([&](const fw::Ref<fw::Sprite>& spr) {
        if (std::abs(daNote->noteData) == spr->ID) spr->animation.play("confirm", true);
        centreConfirmOffsets(*spr);
      });
    }

    if (luaModchart) {
      luaModchart->executeState("playerTwoSing", {std::abs(daNote->noteData), Conductor::songPosition});
    }

    dad->holdTimer = 0;
    // A missed note sets the voices to 0; the opponent's next hit brings them back.
    if (Song::boolean(SONG, "needsVoices").value_or(false)) vocals->setVolume(1);

    daNote->active = false;
    daNote->kill();
    notes->remove(daNote, true);
    daNote->destroy();
    // The note has been destroyed, so nothing below may touch it.
    return;
  }

  if (!daNote->modifiedByLua) {
    fw::Sprite* follow = nullptr;
    // A player's note always follows its own lane's receptor; an opponent's follows the shared row
    // until it is hit. Notes a script has taken over are left where the script put them.
    if (daNote->mustPress)
      follow = laneReceptor;
    else if (!daNote->wasGoodHit)
      follow = rowReceptor;
    if (follow) {
      daNote->visible = follow->visible;
      daNote->x = follow->x;
      // Hold pieces keep their own angle, so a turned receptor doesn't tilt each piece of the
      // trail separately.
      if (!daNote->isSustainNote) daNote->angle = follow->angle;
      daNote->setAlpha(follow->alpha());
    }
  }

  if (daNote->isSustainNote) daNote->x += daNote->width / 2 + 17;

  if (daNote->mustPress && daNote->tooLate) {
    // A hold piece that was already hit leaves without a penalty. Otherwise health and voices drop
    // in any case, while noteMiss() is called only when theFunne is set.
    if (!(daNote->isSustainNote && daNote->wasGoodHit)) {
      health -= 0.075;
      vocals->setVolume(0);
      if (theFunne) noteMiss(daNote->noteData, daNote);
    }
    daNote->visible = false;
    daNote->kill();
    notes->remove(daNote, true);
  }
}
