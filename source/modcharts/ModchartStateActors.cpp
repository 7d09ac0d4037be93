// The functions on actors (characters, receptors, script sprites, the play screen's objects) and on the
// notes on screen.
#include <algorithm>
#include <climits>
#include <cmath>

#include "characters/Character.h"
#include "gameplay/Note.h"
#include "gameplay/PlayState.h"
#include "modcharts/ModchartState.h"

namespace {

using V = fw::Value;
using Call = ModchartState::Call;

// Script integers are 64-bit, so a value outside the int range is pinned to the nearest limit
// before the cast: 3000000000 becomes 2147483647 instead of wrapping to a negative size.
int clampInt(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }

// Rounds toward zero, so 150.9 gives 150 and -2.7 gives -2. NaN is caught first because clamp
// would let it through, and casting it to int is undefined; infinities end at the int limits.
int truncated(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// Writes one property of the actor named by the last argument.
void setOn(Call& c, std::size_t idArg, const char* property, const V& value) {
  // Throws when the host is off its live screen or the id matches nothing, so the actor is never
  // null below and nothing has been written yet.
  fw::Ref<fw::Reflectable> actor = c.host.requireActor(c.name, c.id(idArg));
  if (!actor->setProperty(property, value)) {
    throw ScriptError(c.name + ": " + c.id(idArg) + " has no property " + property);
  }
}

// Reads one property; no result when the actor has none. An id that is a value field of the play
// screen (a number, a text) is no actor but no error either.
V getFrom(Call& c, const char* property) {
  const std::string id = c.id(0);
  // Called only for its throw: getActorByName answers for the characters, script sprites and
  // receptors without checking that this host's screen is live.
  c.host.play();
  fw::Ref<fw::Reflectable> actor = c.host.getActorByName(id);
  if (!actor) {
    bool found = false;
    if (PlayState::instance) PlayState::instance->getField(id, &found);
    if (found) return nullptr;
    throw ScriptError(c.name + ": no actor named " + id);
  }
  bool found = false;
  V value = actor->getProperty(property, &found);
  // A property that exists but is not a number gives null, just like one the actor lacks; neither
  // case is a script error.
  return found && value.is_number() ? value : V();
}

// The returned reference does not keep the sprite alive, since the local Ref ends here. Use it
// within the same host call and do not store it.
fw::Sprite& spriteActor(Call& c, std::size_t idArg) {
  fw::Ref<fw::Reflectable> actor = c.host.requireActor(c.name, c.id(idArg));
  auto* sprite = dynamic_cast<fw::Sprite*>(actor.get());
  if (!sprite) throw ScriptError(c.name + ": " + c.id(idArg) + " has no setGraphicSize");
  return *sprite;
}

// A side that is missing or not a number counts as 0, so the scale functions then pass 0 for it
// instead of failing.
double sizeOf(const fw::Reflectable& actor, const char* side) {
  bool found = false;
  V value = actor.getProperty(side, &found);
  return found && value.is_number() ? value.get<double>() : 0;
}

// Live note i of the play screen, range-checked in 64 bits.
Note& noteAt(Call& c, std::size_t indexArg, const std::string& message = "") {
  PlayState& screen = c.host.play();
  const std::int64_t i = c.integer(indexArg);
  // The order of the tests matters: the group must exist, then the index must be in range, then
  // the slot must be filled. With 3 members, 0 to 2 pass this range test, while 3 and -1 throw.
  // The negative test comes before the cast to size_t, which would turn -1 into a huge index.
  if (!screen.notes || i < 0 || i >= static_cast<std::int64_t>(screen.notes->members.size()) ||
      !screen.notes->members[static_cast<std::size_t>(i)]) {
    // A caller's message replaces the whole default text, function name included, and the index is
    // appended straight after it, so the message has to end where the number should follow.
    throw ScriptError(message.empty() ? c.name + ": no rendered note at index " + std::to_string(i)
                                      : message + std::to_string(i));
  }
  return *screen.notes->members[static_cast<std::size_t>(i)];
}

const Note& parentOf(Call& c, Note& note) {
  // A sustain note whose previous note has been freed is an error here. A note that is not a
  // sustain goes on to previous() even when its link has expired. The error text reads the index
  // from argument 0, so functions that use this helper must take the note index first.
  if (note.prevNote.expired() && note.isSustainNote) {
    throw ScriptError(c.name + ": the previous note of note " + std::to_string(c.integer(0)) + " is gone");
  }
  return note.previous();
}

}  // namespace

// Functions that read one note take its index as argument 0; those that change one take the new
// values first and the index last. Scripts depend on these positions.
void ModchartState::addNoteFunctions(std::vector<HostEntry>& l) {
  l.push_back({"getRenderedNotes", [](Call& c) -> V {
                 PlayState& screen = c.host.play();
                 // A screen without a notes group reports 0 instead of raising an error. noteAt
                 // does not rely on this count: it tests members and each slot itself.
                 return screen.notes ? screen.notes->length() : 0;
               }});
  l.push_back({"getRenderedNoteX", [](Call& c) -> V { return noteAt(c, 0).x; }});
  l.push_back({"getRenderedNoteY", [](Call& c) -> V { return noteAt(c, 0).y; }});
  l.push_back({"getRenderedNoteType", [](Call& c) -> V { return noteAt(c, 0).noteData; }});
  l.push_back({"isSustain", [](Call& c) -> V { return noteAt(c, 0).isSustainNote; }});
  l.push_back({"isParentSustain", [](Call& c) -> V { return parentOf(c, noteAt(c, 0)).isSustainNote; }});
  l.push_back({"getRenderedNoteParentX", [](Call& c) -> V { return parentOf(c, noteAt(c, 0)).x; }});
  l.push_back({"getRenderedNoteParentY", [](Call& c) -> V { return parentOf(c, noteAt(c, 0)).y; }});
  // The result is the mustPress flag, the same one getRenderedNoteCalcX uses to choose a row of
  // receptors.
  l.push_back({"getRenderedNoteHit", [](Call& c) -> V { return noteAt(c, 0).mustPress; }});
  l.push_back({"getRenderedNoteCalcX", [](Call& c) -> V {
                 const Note& note = noteAt(c, 0);
                 // A negative noteData names the lane of its absolute value, so -2 looks up lane
                 // 2. Widening to 64 bits first keeps the absolute value defined even for INT_MIN.
                 const std::int64_t lane = std::llabs(static_cast<std::int64_t>(note.noteData));
                 // mustPress selects the row, and the lane is then used directly as the index into
                 // that row: lane 2 reads member 2 of playerStrums or of strumLineNotes. A missing
                 // row, a short row or an empty slot ends in the error below.
                 const auto& row = note.mustPress ? PlayState::playerStrums : PlayState::strumLineNotes;
                 if (!row || lane >= static_cast<std::int64_t>(row->members.size()) ||
                     !row->members[static_cast<std::size_t>(lane)]) {
                   throw ScriptError(c.name + ": no receptor for lane " + std::to_string(lane));
                 }
                 return row->members[static_cast<std::size_t>(lane)]->x;
               }});
  l.push_back({"anyNotes", [](Call& c) -> V {
                 PlayState& screen = c.host.play();
                 return screen.notes && screen.notes->length() > 0;
               }});
  l.push_back({"getRenderedNoteStrumtime", [](Call& c) -> V { return noteAt(c, 0).strumTime; }});
  l.push_back({"getRenderedNoteScaleX", [](Call& c) -> V { return noteAt(c, 0).scale.x; }});
  l.push_back({"setRenderedNotePos", [](Call& c) -> V {
                 Note& note =
                     noteAt(c, 2, "error! you cannot set a rendered notes position when it doesnt exist! ID: ");
                 // Set only after noteAt has accepted the index, so a failed call marks no note.
                 // The four note setters here all raise this flag before they change the note; a
                 // new setter should do the same.
                 note.modifiedByLua = true;
                 note.x = static_cast<float>(c.number(0));
                 note.y = static_cast<float>(c.number(1));
                 return nullptr;
               }});
  l.push_back({"setRenderedNoteAlpha", [](Call& c) -> V {
                 Note& note = noteAt(c, 1);
                 note.modifiedByLua = true;
                 note.setAlpha(static_cast<float>(c.number(0)));
                 return nullptr;
               }});
  l.push_back({"setRenderedNoteScale", [](Call& c) -> V {
                 Note& note = noteAt(c, 2);
                 note.modifiedByLua = true;
                 // The arguments are the target width and height themselves, not factors as in
                 // setActorScale.
                 note.setGraphicSize(clampInt(c.integer(0)), clampInt(c.integer(1)));
                 return nullptr;
               }});
  l.push_back({"getRenderedNoteWidth", [](Call& c) -> V { return noteAt(c, 0).width; }});
  l.push_back({"setRenderedNoteAngle", [](Call& c) -> V {
                 Note& note = noteAt(c, 1);
                 note.modifiedByLua = true;
                 note.angle = static_cast<float>(c.number(0));
                 return nullptr;
               }});
}

void ModchartState::addActorFunctions(std::vector<HostEntry>& l) {
  // Integer setters: the value first, the id last.
  auto integerSetter = [&l](const char* name, const char* property) {
    l.push_back({name, [property](Call& c) -> V {
                   setOn(c, 1, property, static_cast<double>(c.integer(0)));
                   return nullptr;
                 }});
  };
  integerSetter("setActorX", "x");
  // Dotted names go to setProperty unchanged. If the actor cannot resolve the path, setOn turns
  // the refusal into a script error that quotes it.
  integerSetter("setActorAccelerationX", "acceleration.x");
  integerSetter("setActorDragX", "drag.x");
  integerSetter("setActorVelocityX", "velocity.x");
  l.push_back({"playActorAnimation", [](Call& c) -> V {
                 fw::Ref<fw::Reflectable> actor = c.host.requireActor(c.name, c.id(0));
                 // Only a Character can play an animation this way; any other actor, such as a
                 // script sprite, raises an error. The id comes first here, unlike in the setters.
                 auto* character = dynamic_cast<Character*>(actor.get());
                 if (!character) throw ScriptError(c.name + ": " + c.id(0) + " has no playAnim");
                 character->playAnim(c.id(1), c.flag(2), c.flag(3));
                 return nullptr;
               }});
  l.push_back({"setActorAlpha", [](Call& c) -> V {
                 // Passed as a floating-point number instead of through integerSetter, because a
                 // value such as 0.5 has no integer form.
                 setOn(c, 1, "alpha", c.number(0));
                 return nullptr;
               }});
  integerSetter("setActorY", "y");
  integerSetter("setActorAccelerationY", "acceleration.y");
  integerSetter("setActorDragY", "drag.y");
  integerSetter("setActorVelocityY", "velocity.y");
  integerSetter("setActorAngle", "angle");
  l.push_back({"setActorScale", [](Call& c) -> V {
                 fw::Sprite& sprite = spriteActor(c, 1);
                 // The factor applies to the width the actor reports at the time of the call. A
                 // width of 151 with factor 0.5 gives 75.5, which is passed on as 75.
                 sprite.setGraphicSize(truncated(sizeOf(sprite, "width") * c.number(0)), 0);
                 return nullptr;
               }});
  l.push_back({"setActorScaleXY", [](Call& c) -> V {
                 fw::Sprite& sprite = spriteActor(c, 2);
                 // Both sides are read before setGraphicSize runs, so resizing cannot disturb the
                 // height used in the same call.
                 sprite.setGraphicSize(truncated(sizeOf(sprite, "width") * c.number(0)),
                                       truncated(sizeOf(sprite, "height") * c.number(1)));
                 return nullptr;
               }});
  l.push_back({"setActorFlipX", [](Call& c) -> V {
                 setOn(c, 1, "flipX", c.flag(0));
                 return nullptr;
               }});
  l.push_back({"setActorFlipY", [](Call& c) -> V {
                 setOn(c, 1, "flipY", c.flag(0));
                 return nullptr;
               }});
  // The getters take the id as argument 0 and share getFrom, so an unknown id raises an error,
  // while the name of a play screen value field gives null.
  l.push_back({"getActorWidth", [](Call& c) -> V { return getFrom(c, "width"); }});
  l.push_back({"getActorHeight", [](Call& c) -> V { return getFrom(c, "height"); }});
  l.push_back({"getActorAlpha", [](Call& c) -> V { return getFrom(c, "alpha"); }});
  l.push_back({"getActorAngle", [](Call& c) -> V { return getFrom(c, "angle"); }});
  l.push_back({"getActorX", [](Call& c) -> V { return getFrom(c, "x"); }});
  l.push_back({"getActorY", [](Call& c) -> V { return getFrom(c, "y"); }});
}
