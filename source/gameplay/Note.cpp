#include "gameplay/Note.h"

#include <cmath>

#include "core/Conductor.h"
#include "core/Paths.h"
#include "core/Song.h"
#include "framework/Assets.h"
#include "gameplay/PlaySettings.h"
#include "gameplay/PlayStateShared.h"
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

// One table of animations per skin sheet, shared by every note drawn from it: a song builds thousands
// of notes, and each holding its own copy of the same definitions would dominate its generation.
struct SharedSkin {
  std::weak_ptr<fw::Frames> frames;
  std::shared_ptr<const fw::AnimationSet> set;
};

template <class Add>
void useSkin(fw::Sprite& sprite, SharedSkin& skin, const fw::Ref<fw::Frames>& frames, Add&& add) {
  if (skin.frames.lock() != frames || !skin.set) {
    fw::Sprite probe;
    probe.setFrames(frames);
    add(probe.animation);
    skin.frames = frames;
    skin.set = probe.animation.set();
  }
  sprite.setFrames(frames);
  sprite.animation.useSet(skin.set);
}

// The grid frames of a pixel sheet, cut once while any note holds them.
fw::Ref<fw::Frames> pixelSheet(std::weak_ptr<fw::Frames>& cached, const std::string& id, int cellWidth,
                               int cellHeight) {
  const fw::Ref<fw::Graphic> graphic = fw::Assets::getGraphic(id);
  if (fw::Ref<fw::Frames> frames = cached.lock(); frames && frames->graphic == graphic) return frames;
  fw::Sprite probe;
  probe.loadGraphic(graphic, true, cellWidth, cellHeight);
  cached = probe.frames();
  return probe.frames();
}

}  // namespace

fw::Ref<fw::Frames> Note::normalSkinFrames(const Paths::Library& library) {
  // A song builds thousands of notes from one atlas: it is read and parsed once while any of them (or a
  // receptor) still holds it. Which file the lookup finds depends only on the library asked for, or else
  // on the current level, so the ids are formed again only when that changes. The two kinds of lookup
  // keep a slot each, so a screen that names its library never evicts the play screen's atlas.
  struct Slot {
    std::optional<std::string> key;
    std::weak_ptr<fw::Frames> frames;
  };
  static Slot byLevel, byLibrary;
  Slot& slot = library ? byLibrary : byLevel;
  const std::optional<std::string>& key = library ? library : Paths::currentLevel;
  if (fw::Ref<fw::Frames> frames = slot.frames.lock(); frames && slot.key == key) return frames;
  fw::Ref<fw::Frames> frames = Paths::getSparrowAtlas("NOTE_assets", library);
  slot.key = key;
  slot.frames = frames;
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
  if (PlayStateShared::curStage.starts_with("school")) x += 30;

  Note& prev = previous();
  if (prev.isSustainNote) {
    if (const LaneAnims* lane = laneAnims(prev.noteData)) prev.animation.play(lane->hold);
    prev.scale.y *= static_cast<float>(Conductor::stepCrochet / 100 * 1.5 * PlaySettings::noteSpeed());
    prev.updateHitbox();
  }
}

void Note::loadSkin() {
  const bool pixel = Song::string(PlayStateShared::SONG, "noteStyle") == std::optional<std::string>("pixel");
  if (pixel) {
    static std::weak_ptr<fw::Frames> arrowSheet, endSheet;
    static SharedSkin arrows, ends;
    if (!isSustainNote) {
      const std::string id = Paths::getPath("images/weeb/pixelUI/arrows-pixels.png", fw::AssetType::IMAGE, "week6");
      useSkin(*this, arrows, pixelSheet(arrowSheet, id, 17, 17), [](fw::AnimationController& a) {
        for (int i = 0; i < 4; ++i) a.add(LANES[i].arrow, {LANES[i].arrowPixel});
      });
    } else {
      // A sustain piece shows only the end sheet: loading it drops the arrow sheet's animations.
      const std::string id = Paths::getPath("images/weeb/pixelUI/arrowEnds.png", fw::AssetType::IMAGE, "week6");
      useSkin(*this, ends, pixelSheet(endSheet, id, 7, 6), [](fw::AnimationController& a) {
        for (int i = 0; i < 4; ++i) a.add(LANES[i].end, {LANES[i].endPixel});
        for (int i = 0; i < 4; ++i) a.add(LANES[i].hold, {LANES[i].holdPixel});
      });
    }
    setGraphicSize(static_cast<int>(width * PlayStateShared::daPixelZoom));
    updateHitbox();
    return;
  }
  static SharedSkin normal;
  // The same as adding each by its prefix (30 frames a second, looped).
  useSkin(*this, normal, normalSkinFrames(), [](fw::AnimationController& a) {
    for (const LaneAnims& lane : LANES) a.addByPrefix(lane.arrow, lane.arrowPrefix);
    for (const LaneAnims& lane : LANES) a.addByPrefix(lane.end, lane.endPrefix);
    for (const LaneAnims& lane : LANES) a.addByPrefix(lane.hold, lane.holdPrefix);
  });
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
