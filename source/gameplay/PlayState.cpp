/*
 * Supplies the play screen's teardown and the small helpers its other methods lean on: judging a
 * press, finding the chart section, and building the presence text. Opening and closing a substate
 * form a pair around the paused flag. The flag has to be set before openSubState for the music and
 * countdown to halt, and closeSubState undoes the halt and clears it. Song data comes from the
 * shared SONG chart, while score and accuracy come from this instance.
 */
#include "gameplay/PlayState.h"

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
#include "framework/Trace.h"
#include "gameplay/HelperFunctions.h"
#include "gameplay/PlaySettings.h"
#include "gameplay/Ratings.h"
#include "gameplay/SongScript.h"
#include "platform/Clock.h"

// The effect is made here because beatHit updates it without a null check.
PlayState::PlayState() : wiggleShit(std::make_shared<WiggleEffect>()) {}

PlayState::~PlayState() = default;

void PlayState::destroy() {
  // Nothing of this play may outlive the screen: the statics that point into it go with it, and the
  // script host is shut so no hook of an old script runs on the next song.
  if (instance.get() == this) instance.reset();
  dad.reset();
  gf.reset();
  boyfriend.reset();
  strumLineNotes.reset();
  playerStrums.reset();
  cpuStrums.reset();
  songPosBG.reset();
  songPosBar.reset();
  // The host is told to die before its pointer is dropped, and the check lets a play without a
  // script, or one already shut by endSong, pass.
  if (luaModchart) {
    luaModchart->die();
    luaModchart.reset();
  }
  // The notes' links to their predecessors are weak and allNotes_ keeps the targets alive, so
  // after this a remaining note may find itself as its own predecessor.
  unspawnNotes.clear();
  allNotes_.clear();
  MusicBeatState::destroy();
}

void PlayState::addObject(const fw::Ref<fw::Basic>& object) { add(object); }

void PlayState::removeObject(const fw::Ref<fw::Basic>& object) { remove(object); }

// A three-way result, not a less-than test: -1 and 1 both convert to true, so a standard sort has
// to compare it with 0. Notes at the same time give 0.
int PlayState::sortByShit(const fw::Ref<Note>& obj1, const fw::Ref<Note>& obj2) {
  if (obj1->strumTime < obj2->strumTime) return -1;
  if (obj1->strumTime > obj2->strumTime) return 1;
  return 0;
}

// Both values are rounded to one decimal before the strict comparison. With diff 10, 100.04 and
// 109.96 become 100.0 and 110.0, so they do not count as near although they are only 9.92 apart.
bool PlayState::NearlyEquals(double value1, double value2, double diff) {
  const double a = std::floor(value1 * 10 + 0.5) / 10;
  const double b = std::floor(value2 * 10 + 0.5) / 10;
  return std::fabs(a - b) < diff;
}

void PlayState::noteCheck(const std::vector<bool>& controlArray, const fw::Ref<Note>& note) {
  if (!note) return;
  // Early and late presses rate alike because the distance is absolute. The rating is stored even
  // if the lane's key turns out not to be pressed.
  note->rating = Ratings::CalculateRating(std::fabs(note->strumTime - Conductor::songPosition));
  const int lane = note->noteData;
  if (lane >= 0 && lane < static_cast<int>(controlArray.size()) && controlArray[lane]) {
    // The mash violation count may be reset only when mashing exceeds the key presses counted for
    // this note.
    goodNoteHit(note, mashing > getKeyPresses(note));
  }
}

std::optional<fw::Value> PlayState::currentSection() const {
  const fw::Value* sections = Song::array(SONG, "notes");
  // Negative steps must be rejected before the division: -1 / 16 truncates to 0 and would pick the
  // first section, and -16 would become a huge index.
  if (!sections || curStep < 0) return std::nullopt;
  // A section spans 16 steps, so step 35 falls in section 2.
  const std::size_t index = static_cast<std::size_t>(curStep / 16);
  if (index >= sections->size() || !(*sections)[index].is_object()) return std::nullopt;
  return (*sections)[index];
}

// Keeps two decimals: a speed of 2.347 becomes 2.35.
double PlayState::scrollSpeedRounded() const { return std::round(PlaySettings::noteSpeed() * 100) / 100; }

bool PlayState::isGfOpponent() const { return dad && dad->curCharacter == "gf"; }

void PlayState::centreConfirmOffsets(fw::Sprite& receptor) const {
  receptor.centerOffsets();
  // The 13 px shift is taken from the offset centerOffsets leaves, so it has to follow that call.
  // Stages whose name starts with "school" go without it.
  if (receptor.animation.name() == "confirm" && !curStage.starts_with("school")) {
    receptor.offset.x -= 13;
    receptor.offset.y -= 13;
  }
}

int PlayState::ticks() const { return fw::G::game ? fw::G::game->ticks() : 0; }

std::string PlayState::presenceScoreText() const {
  return "Acc: " + HelperFunctions::floatToString(HelperFunctions::truncateFloat(accuracy, 2)) +
         "% | Score: " + std::to_string(songScore) + " | Misses: " + std::to_string(misses);
}

void PlayState::changePresenceInPlay(bool withLineBreak, bool timestamps) {
  const std::string song = Song::string(SONG, "song").value_or("");
  const std::string details =
      detailsText + " " + song + " (" + storyDifficultyText + ") " + Ratings::GenerateLetterRank(accuracy);
  // Appended, not prepended to a temporary: GCC 12 reports -Wrestrict falsely on that.
  std::string state = withLineBreak ? "\n" : "";
  state += presenceScoreText();
  if (timestamps) {
    // The last argument is the time left: at 45000 ms into a 120000 ms song it is 75000.
    DiscordClient::changePresence(details, state, iconRPC, true, songLength - Conductor::songPosition);
  } else {
    DiscordClient::changePresence(details, state, iconRPC);
  }
}

void PlayState::openSubState(fw::Ref<fw::SubState> subState) {
  // A substate opened without the paused flag leaves music, countdown and presence alone.
  if (paused) {
    if (fw::G::sound.music) {
      fw::G::sound.music->pause();
      if (vocals) vocals->pause();
    }
    const std::string song = Song::string(SONG, "song").value_or("");
    DiscordClient::changePresence(
        "PAUSED on " + song + " (" + storyDifficultyText + ") " + Ratings::GenerateLetterRank(accuracy),
        presenceScoreText(), iconRPC);
    // An unfinished countdown is frozen, not cancelled, so closeSubState can let it run on from
    // the same point.
    if (startTimer && !startTimer->finished) startTimer->active = false;
  }
  MusicBeatState::openSubState(std::move(subState));
}

void PlayState::closeSubState() {
  if (paused) {
    // Before the song has started there is nothing to bring back in step; only the countdown timer
    // is woken.
    if (fw::G::sound.music && !startingSong) resyncVocals();
    if (startTimer && !startTimer->finished) startTimer->active = true;
    paused = false;
    // A finished countdown means the song is running, so score and remaining time are shown;
    // otherwise, or without a timer, the text carries only the song and rank.
    if (startTimer && startTimer->finished) {
      changePresenceInPlay(true, true);
    } else {
      const std::string song = Song::string(SONG, "song").value_or("");
      DiscordClient::changePresence(
          detailsText, song + " (" + storyDifficultyText + ") " + Ratings::GenerateLetterRank(accuracy), iconRPC);
    }
  }
  MusicBeatState::closeSubState();
}
