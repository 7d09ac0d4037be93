// By-name access to the play screen: every field in declaration order, the object fields, the methods
// as callable values and the statics. The script interface is these names.
#include <stdexcept>

#include "characters/BackgroundDancer.h"
#include "characters/BackgroundGirls.h"
#include "characters/Boyfriend.h"
#include "characters/Character.h"
#include "characters/HealthIcon.h"
#include "characters/WiggleEffect.h"
#include "gameplay/PlayState.h"
#include "gameplay/StaticFields.h"

namespace {

using fw::Ref;
using fw::Value;

// Pairs a field name with typed access to the object behind it. The setter takes any Reflectable
// and checks its class at run time, so one list can hold fields of unrelated classes. Both
// callables receive the screen, though entries made by staticAccess ignore it and may be called
// with a null screen.
struct ObjectAccess {
  std::string name;
  // The screen may be null: instance entries then give a null object, the same result as for an
  // unset field.
  std::function<Ref<fw::Reflectable>(const PlayState*)> get;
  // False when the object is of another class.
  std::function<bool(PlayState*, const Ref<fw::Reflectable>&)> set;
};

// Where a field lives: in the play screen itself, or with its stage's props (forwarded under the same
// name). Each gives a callable from the screen, const or not, to the field.
template <typename F>
auto memberOf(F PlayState::*member) {
  // The trailing auto& matters: it returns the field itself rather than a copy, so writes through
  // the result reach the screen. With a const screen the reference is const as well, which lets
  // one accessor serve both the getter and the setter.
  return [member](auto& s) -> auto& { return s.*member; };
}
template <typename Part, typename F>
auto memberOf(Part StageProps::*part, F Part::*member) {
  // Member pointers apply from left to right: part picks one stage's props inside stageProps, then
  // member picks the field inside those props. StageProps::philly followed by
  // PhillyProps::phillyTrain reaches s.stageProps.philly.phillyTrain.
  return [ part, member ](auto& s) -> auto& { return s.stageProps.*part.*member; };
}

// An object field of an instance.
template <typename T, typename Access>
ObjectAccess objectAccessVia(const char* name, Access access) {
  return {name, [access](const PlayState* s) -> Ref<fw::Reflectable> { return s ? access(*s) : nullptr; },
          [access](PlayState* s, const Ref<fw::Reflectable>& object) {
            // A null object also casts to null, so the result alone can't tell a clear from a
            // class mismatch. Hence the test below looks at both: null clears the field, a
            // matching class is stored, and a non-null object that fails the cast is refused with
            // the field left as it was.
            Ref<T> typed = std::dynamic_pointer_cast<T>(object);
            if (object && !typed) return false;
            // Unlike the getter, this dereferences the screen unchecked, so a caller must pass a
            // real one.
            access(*s) = typed;
            return true;
          }};
}

template <typename T>
ObjectAccess objectAccess(const char* name, Ref<T> PlayState::*member) {
  // T comes from the member pointer, so a list entry can't name a class that differs from the
  // field's own type.
  return objectAccessVia<T>(name, memberOf(member));
}
template <typename Part, typename T>
ObjectAccess objectAccess(const char* name, Part StageProps::*part, Ref<T> Part::*member) {
  return objectAccessVia<T>(name, memberOf(part, member));
}

// An object static: an owning one (Ref) or one that only names its object (Unowned, the live screen).
template <typename T>
Ref<T> shareOf(const Ref<T>& object) {
  return object;
}
template <typename T>
Ref<T> shareOf(const fw::Unowned<T>& object) {
  return object.lock();
}

template <typename Storage>
ObjectAccess staticAccess(const char* name, Storage* storage) {
  using T = typename Storage::element_type;
  // The address of the static is captured, not its value, so a read sees whatever object the
  // static holds at that moment. The list built from these entries can therefore be made before
  // the statics are filled.
  return {name, [storage](const PlayState*) -> Ref<fw::Reflectable> { return shareOf(*storage); },
          [storage](PlayState*, const Ref<fw::Reflectable>& object) {
            Ref<T> typed = std::dynamic_pointer_cast<T>(object);
            if (object && !typed) return false;
            *storage = typed;
            return true;
          }};
}

// An object field reads as null through the value table (the object channel gives the object) and
// takes only null there.
template <typename Access>
void objectFieldVia(fw::PropertyTable& table, const char* name, Access access) {
  table.computed<PlayState>(
      name, [](const PlayState&) { return Value(); },
      [access](PlayState& s, const Value& v) {
        // Anything but null is refused, and setField turns that false into an exception. Setting
        // "vocals" to 5 throws, while setting it to null empties the field.
        if (!v.is_null()) return false;
        access(s) = nullptr;
        return true;
      });
}

template <typename T>
void objectField(fw::PropertyTable& table, const char* name, Ref<T> PlayState::*member) {
  objectFieldVia(table, name, memberOf(member));
}
template <typename Part, typename T>
void objectField(fw::PropertyTable& table, const char* name, Part StageProps::*part, Ref<T> Part::*member) {
  objectFieldVia(table, name, memberOf(part, member));
}

// A value field kept with its stage's props, converted as the play screen's own fields are.
template <typename Part, typename F>
void stageField(fw::PropertyTable& table, const char* name, Part StageProps::*part, F Part::*member) {
  // The field is registered on PlayState although it is stored in the stage's props, so a script
  // names it without knowing which stage owns it.
  table.fieldVia<PlayState>(name, memberOf(part, member));
}

// Converts a whole array or nothing. Items are gathered in a separate container and moved into out
// after the last one converts, so if the second of three items is refused, out still holds its old
// contents. An empty array is valid and empties out.
template <typename E, typename Container>
bool arrayFrom(const Value& v, Container& out) {
  if (!v.is_array()) return false;
  Container result;
  for (const Value& item : v) {
    E element{};
    if (!fw::reflect::fromValue(item, element)) return false;
    result.push_back(element);
  }
  out = std::move(result);
  return true;
}

// Container is left open because the fields differ: notesHitArray is filled with push_front, which
// a vector doesn't have. E is the element type a script sees, and the same type is used in both
// directions.
template <typename E, typename Container>
void arrayField(fw::PropertyTable& table, const char* name, Container PlayState::*member) {
  table.computed<PlayState>(
      name,
      [member](const PlayState& s) {
        Value array = Value::array();
        // The array is a copy, so changing it in a script doesn't alter the field; the whole array
        // has to be set again.
        for (const auto& item : s.*member) array.push_back(static_cast<E>(item));
        return array;
      },
      [member](PlayState& s, const Value& v) { return arrayFrom<E>(v, s.*member); });
}

// The object channel for the screen's own fields and its stage's. Each name here is also
// registered with objectField in propertyTable, and a new object field needs both: without the
// entry here it would read as null by value, and getObject and setObject couldn't reach it.
const std::vector<ObjectAccess>& instanceObjects() {
  static const std::vector<ObjectAccess> list = {
      objectAccess("brevEngineWatermark", &PlayState::brevEngineWatermark),
      objectAccess("vocals", &PlayState::vocals),
      objectAccess("notes", &PlayState::notes),
      objectAccess("strumLine", &PlayState::strumLine),
      objectAccess("camFollow", &PlayState::camFollow),
      objectAccess("healthBarBG", &PlayState::healthBarBG),
      objectAccess("healthBar", &PlayState::healthBar),
      objectAccess("iconP1", &PlayState::iconP1),
      objectAccess("iconP2", &PlayState::iconP2),
      objectAccess("camHUD", &PlayState::camHUD),
      objectAccess("camGame", &PlayState::camGame),
      objectAccess("halloweenBG", &StageProps::halloween, &HalloweenProps::halloweenBG),
      objectAccess("phillyCityLights", &StageProps::philly, &PhillyProps::phillyCityLights),
      objectAccess("phillyTrain", &StageProps::philly, &PhillyProps::phillyTrain),
      objectAccess("trainSound", &StageProps::philly, &PhillyProps::trainSound),
      objectAccess("limo", &StageProps::limo, &LimoProps::limo),
      objectAccess("grpLimoDancers", &StageProps::limo, &LimoProps::grpLimoDancers),
      objectAccess("fastCar", &StageProps::limo, &LimoProps::fastCar),
      objectAccess("songName", &PlayState::songName),
      objectAccess("upperBoppers", &StageProps::mall, &MallProps::upperBoppers),
      objectAccess("bottomBoppers", &StageProps::mall, &MallProps::bottomBoppers),
      objectAccess("santa", &StageProps::mall, &MallProps::santa),
      objectAccess("bgGirls", &StageProps::school, &SchoolProps::bgGirls),
      objectAccess("scoreTxt", &PlayState::scoreTxt),
      objectAccess("replayTxt", &PlayState::replayTxt),
      objectAccess("funneEffect", &PlayState::funneEffect),
      objectAccess("botPlayState", &PlayState::botPlayState),
      objectAccess("currentTimingShown", &PlayState::currentTimingShown),
  };
  return list;
}

const std::vector<ObjectAccess>& staticObjects() {
  // Entries hold the addresses of class statics and need no screen. The names match the
  // objectStatic calls in statics(), whose setters look them up here; a name missing from this
  // list would make its setter refuse even null.
  static const std::vector<ObjectAccess> list = {
      staticAccess("instance", &PlayState::instance),
      staticAccess("songPosBG", &PlayState::songPosBG),
      staticAccess("songPosBar", &PlayState::songPosBar),
      staticAccess("rep", &PlayState::rep),
      staticAccess("dad", &PlayState::dad),
      staticAccess("gf", &PlayState::gf),
      staticAccess("boyfriend", &PlayState::boyfriend),
      staticAccess("prevCamFollow", &PlayState::prevCamFollow),
      staticAccess("strumLineNotes", &PlayState::strumLineNotes),
      staticAccess("playerStrums", &PlayState::playerStrums),
      staticAccess("cpuStrums", &PlayState::cpuStrums),
  };
  return list;
}

// A linear, case-sensitive search that returns the first match, so a name repeated later in a list
// would never be reached. The result points into the list, which lives as long as the program, and
// is null for an unknown name.
const ObjectAccess* findAccess(const std::vector<ObjectAccess>& list, std::string_view name) {
  for (const ObjectAccess& a : list)
    if (a.name == name) return &a;
  return nullptr;
}

}  // namespace

const fw::PropertyTable& PlayState::propertyTable() {
  static const fw::PropertyTable table = [] {
    // Linking the parent's table as the base keeps this class's entries apart from the inherited
    // ones, which fieldNames relies on when it lists own() first and the base after it.
    fw::PropertyTable t(&MusicBeatState::propertyTable());
    stageField(t, "halloweenLevel", &StageProps::halloween, &HalloweenProps::halloweenLevel);
    t.field("songLength", &PlayState::songLength);
    objectField(t, "brevEngineWatermark", &PlayState::brevEngineWatermark);
    t.field("storyDifficultyText", &PlayState::storyDifficultyText);
    t.field("iconRPC", &PlayState::iconRPC);
    t.field("detailsText", &PlayState::detailsText);
    t.field("detailsPausedText", &PlayState::detailsPausedText);
    objectField(t, "vocals", &PlayState::vocals);
    objectField(t, "notes", &PlayState::notes);
    // The notes not spawned yet read as their strum times.
    t.computed<PlayState>("unspawnNotes", [](const PlayState& s) {
      // No setter is given, so the list can be read but setField rejects any write to it. The
      // result holds numbers such as [1000, 1250.5], not notes.
      Value times = Value::array();
      for (const auto& note : s.unspawnNotes) times.push_back(note->strumTime);
      return times;
    });
    objectField(t, "strumLine", &PlayState::strumLine);
    t.field("curSection", &PlayState::curSection);
    objectField(t, "camFollow", &PlayState::camFollow);
    t.field("camZooming", &PlayState::camZooming);
    t.field("curSong", &PlayState::curSong);
    t.field("gfSpeed", &PlayState::gfSpeed);
    t.field("health", &PlayState::health);
    t.field("combo", &PlayState::combo);
    t.field("accuracy", &PlayState::accuracy);
    t.field("accuracyDefault", &PlayState::accuracyDefault);
    t.field("totalNotesHit", &PlayState::totalNotesHit);
    t.field("totalNotesHitDefault", &PlayState::totalNotesHitDefault);
    t.field("totalPlayed", &PlayState::totalPlayed);
    t.field("ss", &PlayState::ss);
    objectField(t, "healthBarBG", &PlayState::healthBarBG);
    objectField(t, "healthBar", &PlayState::healthBar);
    t.field("songPositionBar", &PlayState::songPositionBar);
    t.field("generatedMusic", &PlayState::generatedMusic);
    t.field("startingSong", &PlayState::startingSong);
    objectField(t, "iconP1", &PlayState::iconP1);
    objectField(t, "iconP2", &PlayState::iconP2);
    objectField(t, "camHUD", &PlayState::camHUD);
    objectField(t, "camGame", &PlayState::camGame);
    // Reads newest first, since goodNoteHit pushes the time of each non-sustain hit onto the
    // front.
    arrayField<double>(t, "notesHitArray", &PlayState::notesHitArray);
    t.field("currentFrames", &PlayState::currentFrames);
    arrayField<std::string>(t, "dialogue", &PlayState::dialogue);
    objectField(t, "halloweenBG", &StageProps::halloween, &HalloweenProps::halloweenBG);
    stageField(t, "isHalloween", &StageProps::halloween, &HalloweenProps::isHalloween);
    objectField(t, "phillyCityLights", &StageProps::philly, &PhillyProps::phillyCityLights);
    objectField(t, "phillyTrain", &StageProps::philly, &PhillyProps::phillyTrain);
    objectField(t, "trainSound", &StageProps::philly, &PhillyProps::trainSound);
    objectField(t, "limo", &StageProps::limo, &LimoProps::limo);
    objectField(t, "grpLimoDancers", &StageProps::limo, &LimoProps::grpLimoDancers);
    objectField(t, "fastCar", &StageProps::limo, &LimoProps::fastCar);
    objectField(t, "songName", &PlayState::songName);
    objectField(t, "upperBoppers", &StageProps::mall, &MallProps::upperBoppers);
    objectField(t, "bottomBoppers", &StageProps::mall, &MallProps::bottomBoppers);
    objectField(t, "santa", &StageProps::mall, &MallProps::santa);
    t.field("fc", &PlayState::fc);
    objectField(t, "bgGirls", &StageProps::school, &SchoolProps::bgGirls);
    t.computed<PlayState>("wiggleShit", [](const PlayState&) { return Value(); });
    t.field("talking", &PlayState::talking);
    t.field("songScore", &PlayState::songScore);
    t.field("songScoreDef", &PlayState::songScoreDef);
    objectField(t, "scoreTxt", &PlayState::scoreTxt);
    objectField(t, "replayTxt", &PlayState::replayTxt);
    t.field("defaultCamZoom", &PlayState::defaultCamZoom);
    objectField(t, "funneEffect", &PlayState::funneEffect);
    t.field("inCutscene", &PlayState::inCutscene);
    t.field("triggeredAlready", &PlayState::triggeredAlready);
    t.field("allowedToHeadbang", &PlayState::allowedToHeadbang);
    objectField(t, "botPlayState", &PlayState::botPlayState);
    // These are the strum times goodNoteHit records, cut to two decimals; keyShit compares
    // replayed notes in that same form.
    arrayField<double>(t, "saveNotes", &PlayState::saveNotes);
    t.field("executeModchart", &PlayState::executeModchart);
    t.computed<PlayState>("startTimer", [](const PlayState&) { return Value(); });
    t.field("perfectMode", &PlayState::perfectMode);
    // A script sees how many wiggles there are rather than the wiggles themselves: three entries
    // read as 3.
    t.computed<PlayState>("luaWiggles", [](const PlayState& s) { return Value(s.luaWiggles.size()); });
    t.field("previousFrameTime", &PlayState::previousFrameTime);
    t.field("lastReportedPlayheadPosition", &PlayState::lastReportedPlayheadPosition);
    t.field("songTime", &PlayState::songTime);
    t.field("songStarted", &PlayState::songStarted);
    t.field("debugNum", &PlayState::debugNum);
    t.field("paused", &PlayState::paused);
    t.field("startedCountdown", &PlayState::startedCountdown);
    t.field("canPause", &PlayState::canPause);
    t.field("nps", &PlayState::nps);
    t.field("maxNPS", &PlayState::maxNPS);
    t.field("endingSong", &PlayState::endingSong);
    arrayField<double>(t, "hits", &PlayState::hits);
    t.field("offsetTest", &PlayState::offsetTest);
    t.field("timeShown", &PlayState::timeShown);
    objectField(t, "currentTimingShown", &PlayState::currentTimingShown);
    t.field("upHold", &PlayState::upHold);
    t.field("downHold", &PlayState::downHold);
    t.field("rightHold", &PlayState::rightHold);
    t.field("leftHold", &PlayState::leftHold);
    t.field("mashing", &PlayState::mashing);
    t.field("mashViolations", &PlayState::mashViolations);
    t.field("etternaModeScore", &PlayState::etternaModeScore);
    stageField(t, "fastCarCanDrive", &StageProps::limo, &LimoProps::fastCarCanDrive);
    stageField(t, "trainMoving", &StageProps::philly, &PhillyProps::trainMoving);
    stageField(t, "trainFrameTiming", &StageProps::philly, &PhillyProps::trainFrameTiming);
    stageField(t, "trainCars", &StageProps::philly, &PhillyProps::trainCars);
    stageField(t, "trainFinishing", &StageProps::philly, &PhillyProps::trainFinishing);
    stageField(t, "trainCooldown", &StageProps::philly, &PhillyProps::trainCooldown);
    stageField(t, "startedMoving", &StageProps::philly, &PhillyProps::startedMoving);
    t.field("danced", &PlayState::danced);
    stageField(t, "lightningStrikeBeat", &StageProps::halloween, &HalloweenProps::lightningStrikeBeat);
    stageField(t, "lightningOffset", &StageProps::halloween, &HalloweenProps::lightningOffset);
    stageField(t, "curLight", &StageProps::philly, &PhillyProps::curLight);
    return t;
  }();
  return table;
}

std::vector<std::string> PlayState::fieldNames() {
  // Own names come first and inherited ones after them. Nothing removes duplicates, so a name
  // present in both tables would appear twice.
  std::vector<std::string> names;
  for (const fw::Property& property : propertyTable().own()) names.push_back(property.name);
  if (const fw::PropertyTable* base = propertyTable().base()) {
    for (std::string& name : base->names()) names.push_back(std::move(name));
  }
  return names;
}

// A null result doesn't by itself mean an unknown name, because object fields read as null too;
// found is passed on for callers that need to tell the two apart.
fw::Value PlayState::getField(std::string_view name, bool* found) const { return getProperty(name, found); }

void PlayState::setField(std::string_view name, const fw::Value& value) {
  const fw::Property* property = properties().find(name);
  if (!property) throw std::invalid_argument("Invalid field:" + std::string(name));
  // A property may have no setter, as with unspawnNotes, so that is tested before the call. A
  // read-only field and a refused value end in the same message, while an unknown name has its own
  // text above.
  if (!property->set || !property->set(*this, value)) {
    throw std::invalid_argument("Invalid value for field:" + std::string(name));
  }
}

// Asks about instance fields alone: "vocals" gives true, but "dad" gives false although getObject
// finds it among the statics.
bool PlayState::isObjectField(std::string_view name) const { return findAccess(instanceObjects(), name) != nullptr; }

fw::Ref<fw::Reflectable> PlayState::getObject(std::string_view name) const {
  // Instance fields are searched before statics, so an instance field would win if a name were in
  // both lists. An unknown name gives null here, just as an empty field does.
  if (const ObjectAccess* access = findAccess(instanceObjects(), name)) return access->get(this);
  if (const ObjectAccess* access = findAccess(staticObjects(), name)) return access->get(this);
  return nullptr;
}

void PlayState::setObject(std::string_view name, const fw::Ref<fw::Reflectable>& object) {
  const ObjectAccess* access = findAccess(instanceObjects(), name);
  // Uses the same search order as getObject, so a name reads and writes the same storage. A null
  // object is a valid way to clear it, but an unknown name throws here, so a write can't be lost
  // silently.
  if (!access) access = findAccess(staticObjects(), name);
  if (!access) throw std::invalid_argument("Invalid field:" + std::string(name));
  if (!access->set(this, object)) throw std::invalid_argument("Invalid value for field:" + std::string(name));
}

// Adapts member calls to one shape: a screen and a list of values in, one value out. Missing or
// mistyped arguments are replaced by defaults instead of raising an error, extra ones are ignored,
// and calls with no result give null.
const std::vector<std::pair<std::string, PlayState::Method>>& PlayState::methods() {
  // Falls back when the argument is absent or isn't a number: for args [5, "x"], index 0 gives 5,
  // while index 1 and index 2 both give the fallback.
  auto number = [](const std::vector<Value>& args, std::size_t i, double fallback) {
    return i < args.size() && args[i].is_number() ? args[i].get<double>() : fallback;
  };
  auto none = [](PlayState&, const std::vector<Value>&) { return Value(); };
  // The list is made once and outlives this call, while number is a local of it. The entries that
  // need number therefore capture it by copy; a reference would dangle from the moment the first
  // call returns.
  static const std::vector<std::pair<std::string, Method>> list = {
      // Methods whose arguments are objects take them only from native callers; by name they do nothing.
      {"addObject", none},
      {"removeObject", none},
      {"create",
       [](PlayState& s, const std::vector<Value>&) {
         s.create();
         return Value();
       }},
      {"schoolIntro",
       [](PlayState& s, const std::vector<Value>&) {
         s.schoolIntro(nullptr);
         return Value();
       }},
      {"startCountdown",
       [](PlayState& s, const std::vector<Value>&) {
         s.startCountdown();
         return Value();
       }},
      {"startSong",
       [](PlayState& s, const std::vector<Value>&) {
         s.startSong();
         return Value();
       }},
      {"generateSong",
       [](PlayState& s, const std::vector<Value>& a) {
         // A missing or non-string argument becomes an empty string. The emptiness test must come
         // first, since a[0] on an empty vector is undefined.
         s.generateSong(!a.empty() && a[0].is_string() ? a[0].get<std::string>() : "");
         return Value();
       }},
      {"sortByShit", none},
      {"generateStaticArrows",
       [number](PlayState& s, const std::vector<Value>& a) {
         // The cast drops the fraction, so 1.9 is passed as 1; no argument means 0.
         s.generateStaticArrows(static_cast<int>(number(a, 0, 0)));
         return Value();
       }},
      {"tweenCamIn",
       [](PlayState& s, const std::vector<Value>&) {
         s.tweenCamIn();
         return Value();
       }},
      {"openSubState", none},
      {"closeSubState",
       [](PlayState& s, const std::vector<Value>&) {
         s.closeSubState();
         return Value();
       }},
      {"resyncVocals",
       [](PlayState& s, const std::vector<Value>&) {
         s.resyncVocals();
         return Value();
       }},
      {"update",
       [number](PlayState& s, const std::vector<Value>& a) {
         s.update(static_cast<float>(number(a, 0, 0)));
         return Value();
       }},
      {"endSong",
       [](PlayState& s, const std::vector<Value>&) {
         s.endSong();
         return Value();
       }},
      {"popUpScore", none},
      {"NearlyEquals",
       [number](PlayState&, const std::vector<Value>& a) {
         return Value(PlayState::NearlyEquals(number(a, 0, 0), number(a, 1, 0), number(a, 2, 10)));
       }},
      {"keyShit",
       [](PlayState& s, const std::vector<Value>&) {
         s.keyShit();
         return Value();
       }},
      {"noteMiss",
       [number](PlayState& s, const std::vector<Value>& a) {
         // The default here is 1, not 0, so a bare call counts as a miss in the down lane.
         s.noteMiss(static_cast<int>(number(a, 0, 1)));
         return Value();
       }},
      {"updateAccuracy",
       [](PlayState& s, const std::vector<Value>&) {
         s.updateAccuracy();
         return Value();
       }},
      {"getKeyPresses", [](PlayState& s, const std::vector<Value>&) { return Value(s.getKeyPresses(nullptr)); }},
      {"noteCheck", none},
      {"goodNoteHit", none},
      {"resetFastCar",
       [](PlayState& s, const std::vector<Value>&) {
         s.resetFastCar();
         return Value();
       }},
      {"fastCarDrive",
       [](PlayState& s, const std::vector<Value>&) {
         s.fastCarDrive();
         return Value();
       }},
      {"trainStart",
       [](PlayState& s, const std::vector<Value>&) {
         s.trainStart();
         return Value();
       }},
      {"updateTrainPos",
       [](PlayState& s, const std::vector<Value>&) {
         s.updateTrainPos();
         return Value();
       }},
      {"trainReset",
       [](PlayState& s, const std::vector<Value>&) {
         s.trainReset();
         return Value();
       }},
      {"lightningStrikeShit",
       [](PlayState& s, const std::vector<Value>&) {
         s.lightningStrikeShit();
         return Value();
       }},
      {"stepHit",
       [](PlayState& s, const std::vector<Value>&) {
         s.stepHit();
         return Value();
       }},
      {"beatHit",
       [](PlayState& s, const std::vector<Value>&) {
         s.beatHit();
         return Value();
       }},
  };
  return list;
}

const PlayState::Method* PlayState::method(std::string_view name) {
  // Matches the exact name and returns a pointer into the static list. Names bound to none are
  // found as well, so a non-null result doesn't promise that the call will do anything.
  for (const auto& [methodName, fn] : methods())
    if (methodName == name) return &fn;
  return nullptr;
}

fw::Reflectable& PlayState::statics() {
  // Statics sit in a table of their own with no base, apart from the instance fields in
  // propertyTable. The accessors written out here take a plain Reflectable and ignore it, since
  // the data is reached through addresses or class names.
  static const fw::PropertyTable table = [] {
    using gameplay::addStatic;
    fw::PropertyTable t;
    // The setter outlives this helper and keeps name as a bare pointer, so callers have to pass
    // string literals. The table is captured by reference, which works because the helper runs
    // only while the table is being built.
    auto objectStatic = [&t](const char* name) {
      t.computed<fw::Reflectable>(
          name, [](const fw::Reflectable&) { return Value(); },
          [name](fw::Reflectable&, const Value& v) {
            if (!v.is_null()) return false;
            const ObjectAccess* access = findAccess(staticObjects(), name);
            // A null screen is allowed because static entries ignore it. The second null is the
            // new value, which clears the static.
            return access && access->set(nullptr, nullptr);
          });
    };
    auto stringList = [&t](const char* name, std::vector<std::string>* storage) {
      // Reads give a copy of the list. Writes go through arrayFrom, so one bad item leaves the
      // stored list as it was.
      t.computed<fw::Reflectable>(
          name, [storage](const fw::Reflectable&) { return Value(*storage); },
          [storage](fw::Reflectable&, const Value& v) { return arrayFrom<std::string>(v, *storage); });
    };
    objectStatic("instance");
    addStatic(t, "curStage", &PlayState::curStage);
    t.computed<fw::Reflectable>(
        "SONG", [](const fw::Reflectable&) { return PlayState::SONG; },
        [](fw::Reflectable&, const Value& v) {
          // Only an object value is accepted, so a script can replace the song's data but can't
          // set it to null or to an array.
          if (!v.is_object()) return false;
          PlayState::SONG = v;
          return true;
        });
    addStatic(t, "isStoryMode", &PlayState::isStoryMode);
    addStatic(t, "storyWeek", &PlayState::storyWeek);
    stringList("storyPlaylist", &PlayState::storyPlaylist);
    addStatic(t, "storyDifficulty", &PlayState::storyDifficulty);
    addStatic(t, "weekSong", &PlayState::weekSong);
    addStatic(t, "shits", &PlayState::shits);
    addStatic(t, "bads", &PlayState::bads);
    addStatic(t, "goods", &PlayState::goods);
    addStatic(t, "sicks", &PlayState::sicks);
    objectStatic("songPosBG");
    objectStatic("songPosBar");
    objectStatic("rep");
    addStatic(t, "loadRep", &PlayState::loadRep);
    t.computed<fw::Reflectable>(
        "noteBools", [](const fw::Reflectable&) { return Value(PlayState::noteBools); },
        [](fw::Reflectable&, const Value& v) { return arrayFrom<bool>(v, PlayState::noteBools); });
    objectStatic("dad");
    objectStatic("gf");
    objectStatic("boyfriend");
    objectStatic("prevCamFollow");
    objectStatic("strumLineNotes");
    objectStatic("playerStrums");
    objectStatic("cpuStrums");
    addStatic(t, "misses", &PlayState::misses);
    addStatic(t, "offsetTesting", &PlayState::offsetTesting);
    addStatic(t, "campaignScore", &PlayState::campaignScore);
    addStatic(t, "daPixelZoom", &PlayState::daPixelZoom);
    addStatic(t, "theFunne", &PlayState::theFunne);
    addStatic(t, "repPresses", &PlayState::repPresses);
    addStatic(t, "repReleases", &PlayState::repReleases);
    addStatic(t, "timeCurrently", &PlayState::timeCurrently);
    addStatic(t, "timeCurrentlyR", &PlayState::timeCurrentlyR);
    addStatic(t, "songOffset", &PlayState::songOffset);
    t.computed<fw::Reflectable>(
        "luaModchart", [](const fw::Reflectable&) { return Value(); },
        [](fw::Reflectable&, const Value& v) {
          // Null is the one value accepted, and it releases the script. keyShit, goodNoteHit and
          // noteMiss test luaModchart before calling into it, so their script callbacks stop from
          // then on.
          if (!v.is_null()) return false;
          PlayState::luaModchart.reset();
          return true;
        });
    addStatic(t, "songRate", &PlayState::songRate);
    return t;
  }();
  // Declared after the table it refers to, so it is built later and destroyed earlier, as function
  // statics go in reverse order of construction. Each call returns this one scope.
  static gameplay::StaticScope scope(table);
  return scope;
}
