#include "gameplay/Note.h"

#include <cmath>

#include "core/Conductor.h"
#include "core/Paths.h"
#include "core/Song.h"
#include "gameplay/PlaySettings.h"
#include "gameplay/PlayState.h"
#include "gameplay/StaticFields.h"

namespace {

struct LaneAnims {
  const char* arrow;
  const char* arrowPrefix;
  int arrowPixel;
  const char* hold;
  const char* holdPrefix;
  int holdPixel;
  const char* end;
  const char* endPrefix;
  int endPixel;
};

constexpr LaneAnims LANES[4] = {
    {"purpleScroll", "purple0", 4, "purplehold", "purple hold piece", 0, "purpleholdend", "pruple end hold", 4},
    {"blueScroll", "blue0", 5, "bluehold", "blue hold piece", 1, "blueholdend", "blue hold end", 5},
    {"greenScroll", "green0", 6, "greenhold", "green hold piece", 2, "greenholdend", "green hold end", 6},
    {"redScroll", "red0", 7, "redhold", "red hold piece", 3, "redholdend", "red hold end", 7},
};

const LaneAnims* laneAnims(int lane) { return lane >= 0 && lane < 4 ? &LANES[lane] : nullptr; }

// The frame lists of the twelve animations of the normal skin, found by prefix once per atlas: every
// note of a song adds the same twelve lists, and scanning the atlas for each of thousands of notes
// would dominate the song's generation.
struct SkinAnimations {
  std::weak_ptr<fw::Frames> atlas;
  std::vector<std::pair<const char*, std::vector<int>>> lists;
};

const SkinAnimations& normalSkinAnimations(const fw::Ref<fw::Frames>& frames) {
  static SkinAnimations cache;
  if (cache.atlas.lock() == frames && !cache.lists.empty()) return cache;
  cache.atlas = frames;
  cache.lists.clear();
  fw::Sprite probe;
  probe.setFrames(frames);
  auto find = [&](const char* name, const char* prefix) {
    probe.animation.addByPrefix(name, prefix);
    const fw::Animation* anim = probe.animation.getByName(name);
    cache.lists.emplace_back(name, anim ? anim->frames : std::vector<int>());
  };
  for (const LaneAnims& lane : LANES) find(lane.arrow, lane.arrowPrefix);
  for (const LaneAnims& lane : LANES) find(lane.end, lane.endPrefix);
  for (const LaneAnims& lane : LANES) find(lane.hold, lane.holdPrefix);
  return cache;
}

}  // namespace

fw::Ref<fw::Frames> Note::normalSkinFrames() {
  // A song builds thousands of notes from one atlas: it is read and parsed once while any of them (or a
  // receptor) still holds it. Which file the lookup finds depends only on the current level, so the
  // ids are formed again only when the level changes.
  static std::optional<std::string> cachedLevel;
  static std::weak_ptr<fw::Frames> cached;
  if (fw::Ref<fw::Frames> frames = cached.lock(); frames && cachedLevel == Paths::currentLevel) return frames;
  fw::Ref<fw::Frames> frames = Paths::getSparrowAtlas("NOTE_assets");
  cachedLevel = Paths::currentLevel;
  cached = frames;
  return frames;
}

Note::Note(double strumTime_, int noteData_, const std::shared_ptr<Note>& prevNote_, bool sustainNote)
    : fw::Sprite(0, 0) {
  prevNote = prevNote_;
  isSustainNote = sustainNote;

  x += 50;
  // Far above the screen until the frame update places it.
  y -= 2000;
  strumTime = strumTime_ < 0 ? 0 : strumTime_;
  noteData = noteData_;

  loadSkin();

  if (const LaneAnims* lane = laneAnims(noteData)) {
    x += static_cast<float>(swagWidth * noteData);
    animation.play(lane->arrow);
  }

  if (!isSustainNote) return;

  setAlpha(0.6f);
  x += width / 2;
  if (const LaneAnims* lane = laneAnims(noteData)) animation.play(lane->end);
  updateHitbox();
  x -= width / 2;
  if (PlayState::curStage.starts_with("school")) x += 30;

  Note& prev = previous();
  if (prev.isSustainNote) {
    if (const LaneAnims* lane = laneAnims(prev.noteData)) prev.animation.play(lane->hold);
    prev.scale.y *= static_cast<float>(Conductor::stepCrochet / 100 * 1.5 * PlaySettings::noteSpeed());
    prev.updateHitbox();
  }
}

void Note::loadSkin() {
  const bool pixel = Song::string(PlayState::SONG, "noteStyle") == std::optional<std::string>("pixel");
  if (pixel) {
    loadGraphic(Paths::getPath("images/weeb/pixelUI/arrows-pixels.png", fw::AssetType::IMAGE, "week6"), true, 17,
                17);
    for (int i = 0; i < 4; ++i) animation.add(LANES[i].arrow, {LANES[i].arrowPixel});
    if (isSustainNote) {
      loadGraphic(Paths::getPath("images/weeb/pixelUI/arrowEnds.png", fw::AssetType::IMAGE, "week6"), true, 7, 6);
      for (int i = 0; i < 4; ++i) animation.add(LANES[i].end, {LANES[i].endPixel});
      for (int i = 0; i < 4; ++i) animation.add(LANES[i].hold, {LANES[i].holdPixel});
    }
    setGraphicSize(static_cast<int>(width * PlayState::daPixelZoom));
    updateHitbox();
    return;
  }
  const fw::Ref<fw::Frames> atlas = normalSkinFrames();
  setFrames(atlas);
  // The same as adding each by its prefix (30 frames a second, looped), from the lists found once.
  for (const auto& [name, frames] : normalSkinAnimations(atlas).lists) animation.add(name, frames);
  setGraphicSize(static_cast<int>(width * 0.7));
  updateHitbox();
  antialiasing = true;
}

Note& Note::previous() {
  std::shared_ptr<Note> prev = prevNote.lock();
  return prev ? *prev : *this;
}

const Note& Note::previous() const {
  std::shared_ptr<Note> prev = prevNote.lock();
  return prev ? *prev : *this;
}

void Note::update(float elapsed) {
  fw::Sprite::update(elapsed);
  updateWindows(Conductor::songPosition, Conductor::safeZoneOffset, Conductor::timeScale);
}

void Note::updateWindows(double songPosition, double safeZoneOffset, double timeScale) {
  if (mustPress) {
    if (isSustainNote) {
      canBeHit = strumTime > songPosition - safeZoneOffset * 1.5 && strumTime < songPosition + safeZoneOffset * 0.5;
    } else {
      canBeHit = strumTime > songPosition - safeZoneOffset && strumTime < songPosition + safeZoneOffset;
    }
    if (strumTime < songPosition - safeZoneOffset * timeScale && !wasGoodHit) tooLate = true;
  } else {
    canBeHit = false;
    if (strumTime <= songPosition) wasGoodHit = true;
  }
  if (tooLate && alpha() > 0.3f) setAlpha(0.3f);
}

const fw::PropertyTable& Note::propertyTable() {
  static const fw::PropertyTable table = [] {
    fw::PropertyTable t(&fw::Sprite::propertyTable());
    t.field("strumTime", &Note::strumTime);
    t.field("mustPress", &Note::mustPress);
    t.field("noteData", &Note::noteData);
    t.field("canBeHit", &Note::canBeHit);
    t.field("tooLate", &Note::tooLate);
    t.field("wasGoodHit", &Note::wasGoodHit);
    // An object: as every object field, null through the value table.
    t.computed<Note>("prevNote", [](const Note&) { return fw::Value(); });
    t.field("modifiedByLua", &Note::modifiedByLua);
    t.field("sustainLength", &Note::sustainLength);
    t.field("isSustainNote", &Note::isSustainNote);
    t.field("noteScore", &Note::noteScore);
    t.field("rating", &Note::rating);
    return t;
  }();
  return table;
}


const fw::PropertyTable& Note::staticProperties() {
  static const fw::PropertyTable table = [] {
    fw::PropertyTable t;
    gameplay::addStatic(t, "swagWidth", &Note::swagWidth);
    gameplay::addStatic(t, "PURP_NOTE", &Note::PURP_NOTE);
    gameplay::addStatic(t, "BLUE_NOTE", &Note::BLUE_NOTE);
    gameplay::addStatic(t, "GREEN_NOTE", &Note::GREEN_NOTE);
    gameplay::addStatic(t, "RED_NOTE", &Note::RED_NOTE);
    return t;
  }();
  return table;
}
