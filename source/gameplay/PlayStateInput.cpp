// Player input, note hits, misses and the judgement pop-ups.
#include <algorithm>
#include <array>
#include <cmath>

#include "characters/Boyfriend.h"
#include "characters/Character.h"
#include "core/Conductor.h"
#include "core/Controls.h"
#include "core/Paths.h"
#include "framework/G.h"
#include "framework/Trace.h"
#include "gameplay/ConvertScore.h"
#include "gameplay/EtternaFunctions.h"
#include "gameplay/HelperFunctions.h"
#include "gameplay/PlaySettings.h"
#include "gameplay/PlayState.h"
#include "gameplay/Ratings.h"
#include "gameplay/Receptor.h"
#include "gameplay/SongScript.h"
#include "platform/Clock.h"

namespace {

// Indexed by lane in the order left, down, up, right, the same order keyShit uses for its key
// arrays; a lane has to pass laneOk before it indexes this.
constexpr const char* MISS_ANIMS[4] = {"singLEFTmiss", "singDOWNmiss", "singUPmiss", "singRIGHTmiss"};

bool laneOk(int lane) { return lane >= 0 && lane < 4; }

// Removes a pop-up sprite from the screen and releases it (its slot is reused by the next pop-up).
void dropSprite(const std::weak_ptr<PlayState>& screen, const std::weak_ptr<fw::Sprite>& sprite) {
  // The weak references let a late tween callback find either object already gone. Without the
  // sprite there is nothing to do; without the screen the sprite is still destroyed, just not
  // removed from it first.
  auto spr = sprite.lock();
  if (!spr) return;
  if (auto s = screen.lock()) s->remove(spr);
  spr->destroy();
}

}  // namespace

// Handles one round of input in a fixed order: script callbacks, held sustain notes, new presses,
// automatic bot-play hits, then the player's idle pose and the receptors. The receptors come last
// so they can see a "confirm" that goodNoteHit started.
void PlayState::keyShit() {
  Controls& c = controls();
  std::array<bool, 4> holdArray = {c.LEFT(), c.DOWN(), c.UP(), c.RIGHT()};
  std::array<bool, 4> pressArray = {c.LEFT_P(), c.DOWN_P(), c.UP_P(), c.RIGHT_P()};

  // The script is told before bot play clears the arrays, so it still hears the player's real keys
  // while the bot is playing.
  if (luaModchart) {
    for (int lane = 0; lane < 4; ++lane)
      if (pressArray[lane]) luaModchart->executeState("keyPressed", {Receptor::LANES[lane].name});
  }

  const bool botplay = PlaySettings::botplay();
  if (botplay) {
    holdArray.fill(false);
    pressArray.fill(false);
  }
  const bool anyHeld = std::find(holdArray.begin(), holdArray.end(), true) != holdArray.end();
  const bool anyPressed = std::find(pressArray.begin(), pressArray.end(), true) != pressArray.end();

  if (anyHeld && generatedMusic) {
    notes->forEachAlive([&](const fw::Ref<Note>& daNote) {
      if (daNote->isSustainNote && daNote->canBeHit && daNote->mustPress && laneOk(daNote->noteData) &&
          holdArray[daNote->noteData]) {
        goodNoteHit(daNote);
      }
    });
  }

  if (anyPressed && generatedMusic) {
    boyfriend->holdTimer = 0;
    std::vector<fw::Ref<Note>> possibleNotes;
    std::vector<int> directionList;
    std::vector<fw::Ref<Note>> dumbNotes;
    std::array<bool, 4> directionsAccounted = {false, false, false, false};

    notes->forEachAlive([&](const fw::Ref<Note>& daNote) {
      if (!daNote->canBeHit || !daNote->mustPress || daNote->tooLate || daNote->wasGoodHit) return;
      // Candidates are kept one to a lane, so one press doesn't hit two notes of the same lane.
      // After a lane's second note has been compared the lane is closed and later notes in it are
      // skipped.
      if (!laneOk(daNote->noteData) || directionsAccounted[daNote->noteData]) return;
      if (std::find(directionList.begin(), directionList.end(), daNote->noteData) == directionList.end()) {
        possibleNotes.push_back(daNote);
        directionList.push_back(daNote->noteData);
        return;
      }
      directionsAccounted[daNote->noteData] = true;
      for (auto it = possibleNotes.begin(); it != possibleNotes.end(); ++it) {
        const fw::Ref<Note> coolNote = *it;
        if (coolNote->noteData != daNote->noteData) continue;
        // With a candidate at 1000, a second note at 1006 counts as a duplicate and is destroyed
        // later, one at 900 takes its place, and one at 1100 is left for another press.
        if (std::fabs(daNote->strumTime - coolNote->strumTime) < 10) {
          dumbNotes.push_back(daNote);
        } else if (daNote->strumTime < coolNote->strumTime) {
          possibleNotes.erase(it);
          possibleNotes.push_back(daNote);
        }
        // Leaving the loop is required, since erase and push_back may have invalidated the
        // iterator.
        break;
      }
    });

    FW_TRACE("\nCURRENT LINE:\n[", directionsAccounted[0] ? "true" : "false", ",",
             directionsAccounted[1] ? "true" : "false", ",", directionsAccounted[2] ? "true" : "false", ",",
             directionsAccounted[3] ? "true" : "false", "]");

    // Duplicates are removed after the walk, not during it, so this step doesn't change the list
    // while it is being iterated.
    for (const fw::Ref<Note>& note : dumbNotes) {
      note->kill();
      notes->remove(note, true);
      note->destroy();
    }

    // Exact times, ties in list order: notes a fraction of a millisecond apart still come out in order.
    std::stable_sort(possibleNotes.begin(), possibleNotes.end(),
                     [](const fw::Ref<Note>& a, const fw::Ref<Note>& b) { return a->strumTime < b->strumTime; });

    bool dontCheck = false;
    for (int i = 0; i < 4; ++i) {
      // A pressed lane with no candidate marks the whole press: pressing left and up with a note
      // only in left sets dontCheck, and the left note isn't hit either unless perfectMode is on.
      if (pressArray[i] && std::find(directionList.begin(), directionList.end(), i) == directionList.end()) {
        dontCheck = true;
      }
    }

    const bool ghost = PlaySettings::flag("ghost");
    // Perfect mode hits the earliest candidate whatever key was pressed. Otherwise a press either
    // hits the pressed lanes' notes or, with ghost off, misses in each pressed lane; with ghost on
    // a stray press costs nothing at this point.
    if (perfectMode) {
      if (!possibleNotes.empty()) goodNoteHit(possibleNotes[0]);
    } else if (!possibleNotes.empty() && !dontCheck) {
      for (const fw::Ref<Note>& coolNote : possibleNotes) {
        if (!pressArray[coolNote->noteData]) continue;
        if (mashViolations != 0) mashViolations--;
        scoreTxt->setColor(fw::color::WHITE);
        goodNoteHit(coolNote);
      }
    } else if (!ghost) {
      for (int i = 0; i < 4; ++i) {
        if (pressArray[i]) noteMiss(i);
      }
    }

    if (dontCheck && !possibleNotes.empty() && ghost && !botplay) {
      // With ghost on, stray presses made while a note is hittable are counted instead. Starting
      // from 0, the ninth raises the count from 8 to 9, and from then on a stray press is a miss
      // in lane 0 until hits bring the count down.
      if (mashViolations > 8) {
        FW_TRACE("mash violations ", mashViolations);
        scoreTxt->setColor(fw::color::RED);
        noteMiss(0);
      } else {
        mashViolations++;
      }
    }
  }

  const bool downscroll = PlaySettings::downscroll();
  notes->forEachAlive([&](const fw::Ref<Note>& daNote) {
    const bool pastLine = downscroll ? daNote->y > strumLine->y : daNote->y < strumLine->y;
    if (!pastLine || !botplay || !daNote->mustPress || !(daNote->canBeHit || daNote->tooLate)) return;
    if (loadRep) {
      // goodNoteHit records times cut to two decimals, so the note's time gets the same cut before
      // the exact comparison. A note absent from the recording isn't hit by the bot, and without a
      // rep that goes for every note.
      const double key = HelperFunctions::truncateFloat(daNote->strumTime, 2);
      const std::vector<double>& recorded = rep ? rep->replay.songNotes : std::vector<double>();
      if (std::find(recorded.begin(), recorded.end(), key) == recorded.end()) return;
    }
    // Read before goodNoteHit, which destroys the note.
    const double sustainLength = daNote->sustainLength;
    goodNoteHit(daNote);
    boyfriend->holdTimer = sustainLength;
  });

  // stepCrochet is in milliseconds and 0.001 turns it into seconds: at 150 the sing pose lasts
  // until holdTimer passes 0.6. Holding a key delays the return to idle, except in bot play.
  if (boyfriend->holdTimer > Conductor::stepCrochet * 4 * 0.001 && (!anyHeld || botplay)) {
    const std::string anim = boyfriend->animation.name();
    if (anim.starts_with("sing") && !anim.ends_with("miss")) boyfriend->playAnim("idle");
  }

  playerStrums->forEach([&](const fw::Ref<fw::Sprite>& spr) {
    if (!laneOk(spr->ID)) return;
    // A receptor that goodNoteHit has just set to "confirm" keeps it; without the name test
    // "pressed" would replace it at once.
    if (pressArray[spr->ID] && spr->animation.name() != "confirm") spr->animation.play("pressed");
    if (!holdArray[spr->ID]) spr->animation.play("static");
    centreConfirmOffsets(*spr);
  });
}

void PlayState::goodNoteHit(const fw::Ref<Note>& note, bool resetMashViolation) {
  if (!note) return;
  if (mashing != 0) mashing = 0;
  note->rating = Ratings::CalculateRating(std::fabs(note->strumTime - Conductor::songPosition));
  if (!note->isSustainNote) notesHitArray.push_front(static_cast<double>(platform::unixTimeMs()));
  if (!resetMashViolation && mashViolations >= 1) mashViolations--;
  if (mashViolations < 0) mashViolations = 0;
  // A note already hit stops here, so score, combo and removal are done once per note.
  if (note->wasGoodHit) return;

  if (!note->isSustainNote) {
    // The pop-up is made before combo goes up, so a first hit shows 000. A "shit" rating zeroes
    // combo inside popUpScore, and the count leaves here as 1.
    popUpScore(note);
    combo += 1;
  } else {
    totalNotesHit += 1;
  }
  if (laneOk(note->noteData)) boyfriend->playAnim(SING_ANIMS[note->noteData], true);

  if (luaModchart) luaModchart->executeState("playerOneSing", {note->noteData, Conductor::songPosition});

  if (!loadRep && note->mustPress) saveNotes.push_back(HelperFunctions::truncateFloat(note->strumTime, 2));

  const int lane = std::abs(note->noteData);
  playerStrums->forEach([&](const fw::Ref<fw::Sprite>& spr) {
    if (spr->ID == lane) spr->animation.play("confirm", true);
  });

  // The steps that read the note's lane or time have run by now, because destroy comes next.
  // updateAccuracy follows the additions to totalNotesHit so that the new ratio includes this hit.
  note->wasGoodHit = true;
  vocals->setVolume(1);
  note->kill();
  notes->remove(note, true);
  note->destroy();
  updateAccuracy();
}

void PlayState::noteMiss(int direction, const fw::Ref<Note>& daNote) {
  (void)daNote;
  // While stunned a miss costs nothing: health, score, accuracy and the script callback are all
  // skipped.
  if (boyfriend && boyfriend->stunned) return;
  health -= 0.04;
  if (combo > 5 && gf && gf->animOffsets.count("sad")) gf->playAnim("sad");
  combo = 0;
  misses++;
  // An unset option is an empty optional and doesn't match, so the point is taken off only when
  // accuracyMod is exactly 1.
  if (PlaySettings::number("accuracyMod") == std::optional<double>(1)) totalNotesHit -= 1;
  songScore -= 10;

  // The draws are made in this order: the sound's number, then its volume.
  const int which = fw::G::random.integer(1, 3);
  const float volume = fw::G::random.floating(0.1f, 0.2f);
  fw::G::sound.play(Paths::sound("missnote" + std::to_string(which)), volume);

  if (laneOk(direction) && boyfriend) boyfriend->playAnim(MISS_ANIMS[direction], true);

  if (luaModchart) luaModchart->executeState("playerOneMiss", {direction, Conductor::songPosition});

  updateAccuracy();
}

int PlayState::getKeyPresses(const fw::Ref<Note>& note) {
  (void)note;
  int count = 0;
  notes->forEachAlive([&](const fw::Ref<Note>& n) {
    if (n->canBeHit && n->mustPress && !n->tooLate) ++count;
  });
  // A single hittable note is reported as 2, so 0, 1 and 3 notes give 0, 2 and 3.
  return count == 1 ? 2 : count;
}

void PlayState::updateAccuracy() {
  // Counted before dividing, so from a start of 0 the divisor is at least 1. With 3 points after 3
  // notes, one more note worth nothing gives 3 / 4, or 75; a negative total reads as 0.
  totalPlayed += 1;
  accuracy = std::max(0.0, totalNotesHit / totalPlayed * 100);
  accuracyDefault = std::max(0.0, totalNotesHitDefault / totalPlayed * 100);
}

void PlayState::popUpScore(const fw::Ref<Note>& daNote) {
  const double noteDiff = std::fabs(Conductor::songPosition - daNote->strumTime);
  const double wife = EtternaFunctions::wife3(noteDiff, Conductor::timeScale);
  vocals->setVolume(1);

  const std::optional<double> accuracyMod = PlaySettings::number("accuracyMod");
  // accuracyMod picks one source for the total: 1 adds the timing-based wife value, 0 adds the
  // rating's fixed weight further down, and anything else, including unset, adds neither.
  if (accuracyMod == 1.0) totalNotesHit += wife;

  const std::string& daRating = daNote->rating;
  double score = 0;
  double weight = 0;
  fw::Color timingColor = 0;
  bool colored = true;
  if (daRating == "sick") {
    score = 350;
    if (health < 2) health += 0.1;
    sicks++;
    weight = 1;
    timingColor = fw::color::CYAN;
  } else if (daRating == "good") {
    score = 200;
    if (health < 2) health += 0.04;
    goods++;
    ss = false;
    weight = 0.75;
    timingColor = fw::color::GREEN;
  } else if (daRating == "bad") {
    score = 0;
    health -= 0.06;
    bads++;
    ss = false;
    weight = 0.5;
    timingColor = fw::color::RED;
  } else if (daRating == "shit") {
    score = -300;
    health -= 0.2;
    shits++;
    misses++;
    combo = 0;
    ss = false;
    weight = 0.25;
    timingColor = fw::color::RED;
  } else {
    colored = false;
  }
  if (accuracyMod == 0.0) totalNotesHit += weight;

  songScore += static_cast<int>(std::round(score));
  songScoreDef += ConvertScore::convertScore(noteDiff);

  const bool school = curStage.starts_with("school");
  auto image = [this](const std::string& name) { return popUpImage(name); };
  const bool botplay = PlaySettings::botplay();
  const float W = static_cast<float>(fw::G::width);

  auto rating = std::make_shared<fw::Sprite>();
  rating->loadGraphic(image(daRating));
  rating->screenCenter();
  rating->y -= 50;
  rating->x = W * 0.55f - 125;
  if (PlaySettings::flag("changedHit")) {
    rating->x = static_cast<float>(PlaySettings::number("changedHitX").value_or(-1));
    rating->y = static_cast<float>(PlaySettings::number("changedHitY").value_or(-1));
  }
  rating->acceleration.y = 550;
  rating->velocity.y -= static_cast<float>(fw::G::random.integer(140, 175));
  rating->velocity.x -= static_cast<float>(fw::G::random.integer(0, 10));

  const double msTiming = botplay ? 0 : HelperFunctions::truncateFloat(noteDiff, 3);

  // The old text goes first so that texts don't pile up on screen, and timeShown restarts with the
  // new one.
  if (currentTimingShown) remove(currentTimingShown);
  currentTimingShown = std::make_shared<fw::Text>(0, 0, 0, "0ms");
  timeShown = 0;
  if (colored) currentTimingShown->setColor(timingColor);
  currentTimingShown->setBorderStyle(fw::TextBorder::OUTLINE, fw::color::BLACK, 1);
  currentTimingShown->setText(HelperFunctions::floatToString(msTiming) + "ms");
  currentTimingShown->setSize(20);

  if (msTiming >= 0.03 && offsetTesting) {
    for (int i = 0; i < 3 && !hits.empty(); ++i) hits.erase(hits.begin());
    for (int i = 0; i < 3 && !hits.empty(); ++i) hits.pop_back();
    hits.push_back(msTiming);
    double total = 0;
    for (double h : hits) total += h;
    offsetTest = HelperFunctions::truncateFloat(total / hits.size(), 2);
  }

  currentTimingShown->setAlpha(1);
  if (!botplay) add(currentTimingShown);

  auto comboSpr = std::make_shared<fw::Sprite>();
  comboSpr->loadGraphic(image("combo"));
  comboSpr->screenCenter();
  comboSpr->x = rating->x;
  comboSpr->y = rating->y + 100;
  comboSpr->acceleration.y = 600;
  comboSpr->velocity.y -= 150;
  comboSpr->velocity.x += static_cast<float>(fw::G::random.integer(1, 10));

  currentTimingShown->screenCenter();
  currentTimingShown->x = rating->x + 100;
  currentTimingShown->y = rating->y + 100;
  currentTimingShown->acceleration.y = 600;
  currentTimingShown->velocity.y -= 150;
  // Taking the combo sprite's random drift, along with equal gravity and upward speed, keeps the
  // text moving in step with it.
  currentTimingShown->velocity.x += comboSpr->velocity.x;

  if (!botplay) add(rating);

  if (school) {
    rating->setGraphicSize(static_cast<int>(rating->width * daPixelZoom * 0.7));
    comboSpr->setGraphicSize(static_cast<int>(comboSpr->width * daPixelZoom * 0.7));
  } else {
    rating->setGraphicSize(static_cast<int>(rating->width * 0.7));
    rating->antialiasing = true;
    comboSpr->setGraphicSize(static_cast<int>(comboSpr->width * 0.7));
    comboSpr->antialiasing = true;
  }
  currentTimingShown->updateHitbox();
  comboSpr->updateHitbox();
  rating->updateHitbox();
  currentTimingShown->setCamera(camHUD);
  comboSpr->setCamera(camHUD);
  rating->setCamera(camHUD);

  // Padded to at least three digits: 7 becomes 007, while 1234 keeps four.
  std::string digits = std::to_string(combo);
  while (digits.size() < 3) digits.insert(digits.begin(), '0');

  // Tween callbacks get a weak reference, so a pending fade doesn't keep the screen alive.
  std::weak_ptr<PlayState> self = std::static_pointer_cast<PlayState>(shared_from_this());
  for (std::size_t k = 0; k < digits.size(); ++k) {
    auto numScore = std::make_shared<fw::Sprite>();
    numScore->loadGraphic(image(std::string("num") + digits[k]));
    numScore->screenCenter();
    numScore->x = rating->x + 43 * static_cast<float>(k) - 50;
    numScore->y = rating->y + 100;
    numScore->setCamera(camHUD);
    if (school) {
      numScore->setGraphicSize(static_cast<int>(numScore->width * daPixelZoom));
    } else {
      numScore->antialiasing = true;
      numScore->setGraphicSize(static_cast<int>(numScore->width * 0.5));
    }
    numScore->updateHitbox();
    numScore->acceleration.y = static_cast<float>(fw::G::random.integer(200, 300));
    numScore->velocity.y -= static_cast<float>(fw::G::random.integer(140, 160));
    numScore->velocity.x = fw::G::random.floating(-5, 5);
    add(numScore);

    fw::TweenOptions fade;
    // crochet is in milliseconds; at 500 the digits wait 1 second, while the rating and combo
    // fades, using 0.001, wait half a second.
    fade.startDelay = static_cast<float>(Conductor::crochet * 0.002);
    std::weak_ptr<fw::Sprite> weakNum = numScore;
    fade.onComplete = [self, weakNum](fw::Tween&) { dropSprite(self, weakNum); };
    fw::Tween::tween(numScore, {{"alpha", 0}}, 0.2f, fade);
  }

  fw::TweenOptions ratingFade;
  ratingFade.startDelay = static_cast<float>(Conductor::crochet * 0.001);
  ratingFade.onUpdate = [self](fw::Tween&) {
    auto screen = self.lock();
    if (!screen) return;
    // Works on the text current at that moment, not the one made with this rating, so fades that
    // overlap all dim the newest text.
    if (screen->currentTimingShown) screen->currentTimingShown->setAlpha(screen->currentTimingShown->alpha() - 0.02f);
    screen->timeShown++;
  };
  fw::Tween::tween(rating, {{"alpha", 0}}, 0.2f, ratingFade);

  fw::TweenOptions comboFade;
  comboFade.startDelay = static_cast<float>(Conductor::crochet * 0.001);
  // The combo sprite is never added to the screen, nor the rating sprite in bot play: the clean-up holds
  // both until the fades end, so the rating's fade still counts down the millisecond text.
  comboFade.onComplete = [self, comboSpr, rating](fw::Tween&) {
    comboSpr->destroy();
    dropSprite(self, rating);
    auto screen = self.lock();
    // timeShown counts fade updates since the current text was made, so an older pop-up's fade
    // doesn't take away a text that has only just replaced its own.
    if (screen && screen->currentTimingShown && screen->timeShown >= 20) {
      screen->remove(screen->currentTimingShown);
      screen->currentTimingShown = nullptr;
    }
  };
  fw::Tween::tween(comboSpr, {{"alpha", 0}}, 0.2f, comboFade);

  curSection += 1;
}
