// From chart to sound: song generation with its offset file, the receptors, the countdown, the song
// start and the voice resync.
#include <algorithm>
#include <cmath>

#include "characters/Boyfriend.h"
#include "characters/Character.h"
#include "core/Conductor.h"
#include "core/Paths.h"
#include "core/Section.h"
#include "framework/Assets.h"
#include "framework/G.h"
#include "framework/Trace.h"
#include "gameplay/HelperFunctions.h"
#include "gameplay/PlaySettings.h"
#include "gameplay/PlayState.h"
#include "gameplay/Receptor.h"
#include "gameplay/SongScript.h"
#include "platform/Clock.h"
#include "platform/Files.h"

namespace {

// A name that is a decimal number (optional "-", digits, optional fraction) followed by ".offset".
std::optional<double> offsetFromName(const std::string& name) {
  static const std::string SUFFIX = ".offset";
  // The "<=" also turns away a bare ".offset", so number below has at least one character and
  // number[0] can be read.
  if (name.size() <= SUFFIX.size() || name.compare(name.size() - SUFFIX.size(), SUFFIX.size(), SUFFIX) != 0) {
    return std::nullopt;
  }
  const std::string number = name.substr(0, name.size() - SUFFIX.size());
  // For "-12.5.offset" the number is "-12.5": i steps over the minus, the digits 12, the dot and
  // the 5, and ends at number.size(), which accepts it.
  std::size_t i = number[0] == '-' ? 1 : 0;
  const std::size_t intStart = i;
  while (i < number.size() && std::isdigit(static_cast<unsigned char>(number[i]))) ++i;
  // At least one digit must come before any dot, so "-" and ".5" are refused.
  if (i == intStart) return std::nullopt;
  if (i < number.size()) {
    if (number[i] != '.') return std::nullopt;
    const std::size_t fracStart = ++i;
    while (i < number.size() && std::isdigit(static_cast<unsigned char>(number[i]))) ++i;
    // Refuses a dot with no digits after it ("12.") and anything left over after the fraction
    // ("12.5x").
    if (i == fracStart || i != number.size()) return std::nullopt;
  }
  // The loops above have matched the whole text, so strtod never meets the other forms it would
  // accept, such as an exponent, hex or "inf".
  return std::strtod(number.c_str(), nullptr);
}

// The song's end as the play screen meets it: the instrumental's length, or nullopt when it is not known.
std::optional<double> instrumentalLength(const std::string& song) {
  const std::string id = Paths::inst(song);
  if (!fw::Assets::exists(id, fw::AssetType::MUSIC)) return std::nullopt;
  const auto clip = fw::Assets::getAudio(id, fw::Assets::typeOf(id) == fw::AssetType::MUSIC);
  // Written as a negated test so that a NaN length counts as unknown too, along with zero and
  // negative ones.
  if (!clip || !(clip->lengthMs() > 0)) return std::nullopt;
  return clip->lengthMs();
}

// How many sustain pieces a hold of this length gets, one a step. A hold stops at the song's end, where
// the song stops, and never has more than MAX_SUSTAIN_PIECES, so no chart value can make loading take
// more time or memory than the song itself needs. Computed in double and bounded before it becomes an int.
int sustainPieces(double sustain, double time, double step, std::optional<double> songEnd) {
  // The negated tests also catch NaN, and a step of 0 must not reach the divisions below.
  if (!(step > 0) || !(sustain > 0)) return 0;
  // Example: a hold of 500 ms with a step of 120 gives floor(4.17) = 4 pieces. If the note is at
  // 9700 and the song ends at 10000, the next line allows ceil(2.5) = 3, so 3 are made.
  double pieces = std::floor(sustain / step);
  if (songEnd) pieces = std::min(pieces, std::ceil((*songEnd - time) / step));
  pieces = std::min(pieces, static_cast<double>(PlayState::MAX_SUSTAIN_PIECES));
  // A note at or after the song's end makes the bound above zero or negative, which ends as no
  // pieces here.
  return pieces > 0 ? static_cast<int>(pieces) : 0;
}

// Compares optionals, so a chart without a noteStyle simply isn't pixel and needs no check of its
// own.
bool isPixelSkin() { return Song::string(PlayState::SONG, "noteStyle") == std::optional<std::string>("pixel"); }

// A note entry the generation can use: two or three finite numbers with a lane from 0 to 7.
bool usableEntry(const fw::Value& entry) {
  // The third number, the hold length, may be absent; generateSong then takes it as 0.
  if (!entry.is_array() || entry.size() < 2 || entry.size() > 3) return false;
  for (const fw::Value& v : entry) {
    if (!v.is_number() || !std::isfinite(v.get<double>())) return false;
  }
  const double lane = entry[1].get<double>();
  return lane >= 0 && lane <= 7;
}

}  // namespace

// The offset is stored in the file's name, not in its contents: the first entry in the folder
// whose name parses sets songOffset. If none does, an empty file named after the current offset is
// created, so that later loads find one.
void PlayState::readSongOffset(const std::string& folder) {
  namespace fs = platform::fs;
  // Each song is timed from 0 unless its own file says otherwise; no earlier song's value carries over.
  songOffset = 0;
  songOffsetFile.clear();
  // The folder name comes from the chart's song name, so it is checked before it becomes part of a
  // path that may be written to.
  if (!fs::isSafeName(folder)) {
    FW_TRACE("Offset file not read: the song folder name \"", folder, "\" is not a plain name");
    return;
  }
  const fs::Path dir = fs::currentDirectory() / "assets" / "data" / folder;
  const std::string dirText = "assets/data/" + folder + "/";
  // Tells a folder that could not be listed from one that is merely empty. Only the second goes on
  // to have a file created in it.
  bool listed = false;
  const std::vector<std::string> entries = fs::listDirectory(dir, &listed);
  if (!listed) {
    FW_TRACE("Offset file not found and not created: no folder ", dirText);
    return;
  }
  for (const std::string& name : entries) {
    const fs::Path path = dir / name;
    if (fs::isDirectory(path)) continue;
    // Files of other kinds are passed over silently; one with the right ending but no valid number
    // gets past this line and is traced below.
    if (name.size() < 7 || name.compare(name.size() - 7, 7, ".offset") != 0) continue;
    std::optional<double> value = offsetFromName(name);
    if (!value) {
      FW_TRACE("Skipping offset file without a number: ", dirText, name);
      continue;
    }
    FW_TRACE("Found offset file: ", dirText, name);
    songOffset = *value;
    songOffsetFile = name;
    return;
  }
  FW_TRACE("Offset file not found. Creating one @: ", dirText);
  std::string error;
  // Reached only when no entry gave a value, so songOffset is still the 0 set at the top.
  const std::string name = HelperFunctions::floatToString(songOffset) + ".offset";
  // If writing fails, songOffsetFile stays empty and the song plays with offset 0.
  if (fs::writeAtomic(dir / name, "", false, error)) {
    songOffsetFile = name;
  } else {
    FW_TRACE("Offset file not created: ", error);
  }
}

// Turns the chart into Note objects in unspawnNotes, sorted for play; update() later moves them
// into the notes group as their time nears. The tempo and the song's offset must be set before the
// loop, because hold pieces are spaced by stepCrochet and note times include the offset.
void PlayState::generateSong(const std::string& dataPath) {
  (void)dataPath;
  // Must come before stepCrochet is read below. With no valid tempo in the chart, the Conductor
  // keeps the one it had.
  if (std::optional<double> bpm = Song::validTempo(SONG)) Conductor::changeBPM(*bpm);
  curSong = Song::string(SONG, "song").value_or("");
  const std::string folder = Paths::songFolderName(curSong);

  // Created even for a song without voices, because startSong(), resyncVocals() and notePass() use
  // vocals without a null check.
  vocals = std::make_shared<fw::Sound>();
  if (Song::boolean(SONG, "needsVoices").value_or(false)) {
    vocals->loadEmbedded("songs:assets/songs/" + folder + "/Voices." + Paths::SOUND_EXT);
  }
  FW_TRACE("loaded vocals");
  fw::G::sound.list.add(vocals);

  notes = std::make_shared<fw::Group<Note>>();
  add(notes);

  readSongOffset(folder);
  const std::optional<double> songEnd = instrumentalLength(curSong);

  const double globalOffset = PlaySettings::number("offset").value_or(0);
  const double step = Conductor::stepCrochet;
  const float half = static_cast<float>(fw::G::width) / 2;
  int skipped = 0;
  if (const fw::Value* sections = Song::array(SONG, "notes")) {
    for (const fw::Value& section : *sections) {
      if (!section.is_object()) continue;
      const fw::Value* entries = Song::array(section, "sectionNotes");
      if (!entries) continue;
      const bool mustHit = Song::boolean(section, "mustHitSection").value_or(false);
      for (const fw::Value& entry : *entries) {
        if (!usableEntry(entry)) {
          ++skipped;
          continue;
        }
        // A negative offset could push an early note before the song's start; such a note is moved
        // to 0.
        double time = entry[0].get<double>() + globalOffset + songOffset;
        if (time < 0) time = 0;
        const double chartLane = entry[1].get<double>();
        const int lane = static_cast<int>(std::fmod(chartLane, 4.0));
        // Lanes 0 to 3 belong to the side the section names and 4 to 7 to the other side. With
        // mustHitSection false, chart lane 5 becomes lane 1 with mustPress true, a note for the
        // player.
        const bool mustPress = chartLane > 3 ? !mustHit : mustHit;

        // The last note queued, in chart order and whatever its lane; it may be the final piece of
        // an earlier hold.
        fw::Ref<Note> previous = unspawnNotes.empty() ? nullptr : unspawnNotes.back();
        auto head = std::make_shared<Note>(time, lane, previous);
        head->sustainLength = entry.size() > 2 ? entry[2].get<double>() : 0;
        head->scrollFactor.set(0, 0);
        unspawnNotes.push_back(head);
        allNotes_.push_back(head);

        const int pieces = sustainPieces(head->sustainLength, time, step, songEnd);
        for (int k = 0; k < pieces; ++k) {
          // The first piece comes one step after the head: for a head at 1000 and a step of 120,
          // the pieces are at 1120, 1240 and so on. Each links to the one queued just before it,
          // so the chain runs from the head to the end of the hold.
          auto piece = std::make_shared<Note>(time + step * k + step, lane, unspawnNotes.back(), true);
          piece->scrollFactor.set(0, 0);
          unspawnNotes.push_back(piece);
          allNotes_.push_back(piece);
          piece->mustPress = mustPress;
          if (mustPress) piece->x += half;
        }
        head->mustPress = mustPress;
        if (mustPress) head->x += half;
      }
    }
  }
  if (skipped > 0) FW_TRACE("Skipped ", skipped, " note entries that are not [time, lane 0-7, sustain]");

  // update() looks only at the front of this queue, so a note out of order would hold back those
  // behind it. The stable sort keeps chart order between notes that compare equal.
  std::stable_sort(unspawnNotes.begin(), unspawnNotes.end(),
                   [](const fw::Ref<Note>& a, const fw::Ref<Note>& b) { return sortByShit(a, b) < 0; });
  // Opens the section and note handling in update(), so it is set once the queue is complete.
  generatedMusic = true;
}

// Each receptor goes into its own side's group and into strumLineNotes. startCountdown() builds
// side 0 first, which puts the opponent's receptors at the front of strumLineNotes; notePass()
// relies on this when it looks up an opponent's receptor by lane alone.
void PlayState::generateStaticArrows(int player) {
  const bool pixel = isPixelSkin();
  for (int i = 0; i < 4; ++i) {
    fw::Ref<fw::Sprite> babyArrow = Receptor::make(i, player, strumLine->y, pixel);
    if (!isStoryMode) {
      // Outside story mode the receptors start 10 pixels high and transparent, then settle one
      // after another, with delays of 0.5, 0.7, 0.9 and 1.1 seconds.
      babyArrow->y -= 10;
      babyArrow->setAlpha(0);
      fw::TweenOptions options;
      options.ease = fw::ease::circOut;
      options.startDelay = 0.5f + 0.2f * i;
      fw::Tween::tween(babyArrow, {{"y", babyArrow->y + 10}, {"alpha", 1}}, 1, options);
    }
    if (player == 0)
      cpuStrums->add(babyArrow);
    else if (player == 1)
      playerStrums->add(babyArrow);
    cpuStrums->forEach([](const fw::Ref<fw::Sprite>& spr) { spr->centerOffsets(); });
    if (camHUD) babyArrow->setCamera(camHUD);
    strumLineNotes->add(babyArrow);
  }
}

void PlayState::startCountdown() {
  inCutscene = false;
  generateStaticArrows(0);
  generateStaticArrows(1);
  if (executeModchart) {
    // Created after both rows of receptors, so they already exist when the script's "start" runs.
    luaModchart = SongScript::create();
    luaModchart->executeState("start", {Song::string(SONG, "song").value_or("")});
  }
  talking = false;
  startedCountdown = true;
  // The clock starts five beats before the song. With a crochet of 500 ms it begins at -2500 and
  // update() raises it, calling startSong() once it reaches 0, while the timer below ticks five
  // times, one beat apart.
  Conductor::songPosition = 0 - Conductor::crochet * 5;
  countdownTicks_ = 0;

  // A weak pointer, so the timer doesn't keep the screen alive; a tick that comes after the screen
  // is gone does nothing.
  std::weak_ptr<PlayState> self = std::static_pointer_cast<PlayState>(shared_from_this());
  startTimer = fw::Timer::start(
      static_cast<float>(Conductor::crochet / 1000),
      [self](fw::Timer&) {
        if (auto screen = self.lock()) screen->countdownTick();
      },
      5);
}

// Called five times, with countdownTicks_ from 0 to 4. Tick 0 has only a sound, ticks 1 to 3 have
// a sound and a picture (picture index tick - 1), and tick 4 only makes the characters move.
void PlayState::countdownTick() {
  if (dad) dad->dance();
  if (gf) gf->dance();
  if (boyfriend) boyfriend->playAnim("idle");

  const bool pixel = curStage == "school" || curStage == "schoolEvil";
  static const char* const SOUNDS[4] = {"intro3", "intro2", "intro1", "introGo"};
  const std::string suffix = pixel ? "-pixel" : "";

  const int tick = countdownTicks_;
  if (tick >= 1 && tick <= 3) {
    auto sprite = std::make_shared<fw::Sprite>();
    sprite->loadGraphic(Paths::image(pixel ? PIXEL_COUNTDOWN_IMAGES[tick - 1] : COUNTDOWN_IMAGES[tick - 1]));
    sprite->scrollFactor.set(0, 0);
    if (curStage.starts_with("school")) sprite->setGraphicSize(static_cast<int>(sprite->width * daPixelZoom));
    sprite->screenCenter();
    add(sprite);
    sprite->y += 100;
    fw::TweenOptions options;
    options.ease = fw::ease::cubeInOut;
    std::weak_ptr<PlayState> self = std::static_pointer_cast<PlayState>(shared_from_this());
    std::weak_ptr<fw::Sprite> weakSprite = sprite;
    // Holds both objects weakly. The sprite is taken out of the screen before it is destroyed, so
    // the screen is not left with a destroyed member.
    options.onComplete = [self, weakSprite](fw::Tween&) {
      auto spr = weakSprite.lock();
      if (!spr) return;
      if (auto screen = self.lock()) screen->remove(spr);
      spr->destroy();
    };
    fw::Tween::tween(sprite, {{"y", sprite->y}, {"alpha", 0}}, static_cast<float>(Conductor::crochet / 1000), options);
  }
  if (tick >= 0 && tick <= 3) fw::G::sound.play(Paths::sound(SOUNDS[tick] + suffix), 0.6f);
  ++countdownTicks_;
}

// Called by update() on the frame where the countdown clock reaches 0.
void PlayState::startSong() {
  startingSong = false;
  songStarted = true;
  // Set here so that the first songTime step in update() measures from the song's start and not
  // from some earlier moment.
  previousFrameTime = ticks();
  lastReportedPlayheadPosition = 0;

  const double called = platform::now();
  if (!paused) fw::G::sound.playMusic(Paths::inst(curSong), 1, false);
  if (fw::G::sound.music) {
    std::weak_ptr<PlayState> self = std::static_pointer_cast<PlayState>(shared_from_this());
    fw::G::sound.music->onComplete = [self] {
      if (auto screen = self.lock()) screen->endSong();
    };
  }
  // The frame that reached 0 ran a little past it, and on a real device loading the track took a moment
  // more: the instrumental starts where the clock is by now and the voices where the instrumental is heard,
  // so all three agree from the first frame instead of the clock leading by up to a frame for the whole song.
  const double clockStart = std::max(0.0, Conductor::songPosition);
  if (!paused && fw::G::sound.music && fw::G::sound.music->playing()) {
    // Loading time is counted only when there is a real audio device; otherwise the start depends
    // on the song clock alone. Example: a clock at 9 ms and 30 ms of loading start the
    // instrumental at 39 ms.
    const bool realTime = fw::G::game && !fw::G::game->audio().isNull();
    const double loading = realTime ? (platform::now() - called) * 1000.0 : 0.0;
    fw::G::sound.music->setTime(static_cast<float>(clockStart + loading));
  }
  // Has to follow the setTime() above, since the voices take their start from the instrumental's
  // own position.
  vocals->play(false, fw::G::sound.music && fw::G::sound.music->playing() ? fw::G::sound.music->time()
                                                                          : static_cast<float>(clockStart));
  songLength = fw::G::sound.music ? fw::G::sound.music->length() : 0;

  if (PlaySettings::flag("songPosition")) {
    remove(songPosBG);
    remove(songPosBar);
    // A song shorter than a second still gets a bar with a range to fill.
    buildSongPositionBar(std::max(songLength - 1000, 1.0));
    songPosBar->numDivisions = 1000;
  }

  static const char* const CHEER_SONGS[] = {"Bopeebo", "Philly Nice", "Blammed", "Cocoa", "Eggnog"};
  // An exact, case-sensitive match. These are the same five songs that cheerRule() has beats for,
  // and the flag is what lets update() ask it.
  allowedToHeadbang = std::find(std::begin(CHEER_SONGS), std::end(CHEER_SONGS), curSong) != std::end(CHEER_SONGS);

  changePresenceInPlay(true, false);
}

// The instrumental leads: its position becomes the song clock, and the voices are then moved to
// that clock. Without an instrumental, the voices are set to the clock as it stands.
void PlayState::resyncVocals() {
  vocals->pause();
  if (fw::G::sound.music) {
    fw::G::sound.music->play();
    Conductor::songPosition = fw::G::sound.music->time();
  }
  vocals->setTime(static_cast<float>(Conductor::songPosition));
  vocals->play();
  changePresenceInPlay(true, false);
}
