/*
 * Builds singers from a fixed table keyed by character id and runs their poses. The table is
 * filled once, on first use; a constructor looks its id up, loads the atlas, registers the
 * animations, stores the offsets and applies the closing step the entry names. Later poses start
 * through playAnim, which sets the drawing offset along with the animation; dance and update both
 * go through it. For ids that do not start with "bf", update holds a sing pose for a time tied to
 * the song's step length and then returns to dancing.
 */
#include "characters/Character.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "core/Conductor.h"
#include "core/Paths.h"
#include "framework/Trace.h"
#include "gameplay/PlayStateShared.h"

namespace {

bool startsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

// One animation to register, by prefix alone or by prefix and a frame list. The byIndices flag
// decides which, not whether the list is empty.
struct AnimDef {
  std::string name;
  std::string prefix;
  std::vector<int> indices;  // used when byIndices
  bool byIndices = false;
  float frameRate = 24;
  bool looped = false;
};

AnimDef byPrefix(std::string name, std::string prefix, bool looped = false) {
  return {std::move(name), std::move(prefix), {}, false, 24, looped};
}

AnimDef byIndices(std::string name, std::string prefix, std::vector<int> indices, bool looped = false,
                  float frameRate = 24) {
  return {std::move(name), std::move(prefix), std::move(indices), true, frameRate, looped};
}

// from..to, both included.
std::vector<int> range(int from, int to) {
  // The list stays empty when to is below from.
  std::vector<int> out;
  for (int i = from; i <= to; ++i) out.push_back(i);
  return out;
}

// a is taken by value, so the caller's list is not changed.
std::vector<int> concat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct OffsetDef {
  std::string name;
  double x = 0, y = 0;
};

// How an entry ends once its animations and offsets are in.
enum class Finish { IdleFlip, PixelDead, BfPixel, Idle, DanceRight, GfPixel, PixelIdle, Spirit };

// All that is needed to build one id. The default finish plays "idle", so an entry without that
// pose has to name another one.
struct Entry {
  std::string atlas;
  std::string library;  // empty: the normal lookup (level library, then shared, then default)
  bool packer = false;
  std::vector<AnimDef> anims;
  std::vector<AnimDef> playerAnims;  // when set, replaces anims for the player's side
  std::vector<OffsetDef> offsets;
  Finish finish = Finish::Idle;
};

Entry bfFamily(const std::string& atlas, const std::string& library, bool hey, bool death) {
  Entry e;
  e.atlas = atlas;
  e.library = library;
  e.finish = Finish::IdleFlip;
  // The 0 that ends prefixes such as "BF NOTE UP0" keeps the miss frames out: "BF NOTE UP" alone
  // would also match "BF NOTE UP MISS".
  e.anims = {byPrefix("idle", "BF idle dance"),
             byPrefix("singUP", "BF NOTE UP0"),
             byPrefix("singLEFT", "BF NOTE LEFT0"),
             byPrefix("singRIGHT", "BF NOTE RIGHT0"),
             byPrefix("singDOWN", "BF NOTE DOWN0"),
             byPrefix("singUPmiss", "BF NOTE UP MISS"),
             byPrefix("singLEFTmiss", "BF NOTE LEFT MISS"),
             byPrefix("singRIGHTmiss", "BF NOTE RIGHT MISS"),
             byPrefix("singDOWNmiss", "BF NOTE DOWN MISS")};
  if (hey) e.anims.push_back(byPrefix("hey", "BF HEY"));
  if (death) {
    e.anims.push_back(byPrefix("firstDeath", "BF dies"));
    e.anims.push_back(byPrefix("deathLoop", "BF Dead Loop", true));
    e.anims.push_back(byPrefix("deathConfirm", "BF Dead confirm"));
    e.anims.push_back(byPrefix("scared", "BF idle shaking", true));
  }
  // The full set has 14 offsets. With hey and death both false, as for "bf-car", 9 of them are
  // kept; "bf-christmas" adds "hey" and keeps 10.
  const std::vector<OffsetDef> all = {{"idle", -5, 0},
                                      {"singUP", -29, 27},
                                      {"singRIGHT", -38, -7},
                                      {"singLEFT", 12, -6},
                                      {"singDOWN", -10, -50},
                                      {"singUPmiss", -29, 27},
                                      {"singRIGHTmiss", -30, 21},
                                      {"singLEFTmiss", 12, 24},
                                      {"singDOWNmiss", -11, -19},
                                      {"hey", 7, 4},
                                      {"firstDeath", 37, 11},
                                      {"deathLoop", 37, 5},
                                      {"deathConfirm", 37, 69},
                                      {"scared", -4, 0}};
  // Only the poses this id registers get their offsets.
  for (const auto& o : all)
    for (const auto& a : e.anims)
      if (a.name == o.name) e.offsets.push_back(o);
  return e;
}

Entry gfFamily(const std::string& atlas) {
  Entry e;
  e.atlas = atlas;
  e.finish = Finish::DanceRight;
  // The two dance halves split the frames of one prefix: danceLeft plays 30 and then 0 to 14,
  // danceRight plays 15 to 29, so the halves played in turn show each of frames 0 to 30 once.
  // hairBlow loops until something replaces it, while hairFall runs once and update then returns
  // "gf" to danceRight.
  e.anims = {byPrefix("cheer", "GF Cheer"),
             byPrefix("singLEFT", "GF left note"),
             byPrefix("singRIGHT", "GF Right Note"),
             byPrefix("singUP", "GF Up Note"),
             byPrefix("singDOWN", "GF Down Note"),
             byIndices("sad", "gf sad", range(0, 12)),
             byIndices("danceLeft", "GF Dancing Beat", concat({30}, range(0, 14))),
             byIndices("danceRight", "GF Dancing Beat", range(15, 29)),
             byIndices("hairBlow", "GF Dancing Beat Hair blowing", range(0, 3), true),
             byIndices("hairFall", "GF Dancing Beat Hair Landing", range(0, 11)),
             byPrefix("scared", "GF FEAR", true)};
  e.offsets = {{"cheer", 0, 0},      {"sad", -2, -2},       {"danceLeft", 0, -9}, {"danceRight", 0, -9},
               {"singUP", 0, 4},     {"singRIGHT", 0, -20}, {"singLEFT", 0, -19}, {"singDOWN", 0, -20},
               {"hairBlow", 45, -8}, {"hairFall", 0, -9},   {"scared", -2, -17}};
  return e;
}

// A two-way dancer whose only sing pose is one chosen frame.
Entry gfSmall(const std::string& atlas, const std::string& prefix, int upFrame, Finish finish) {
  Entry e;
  e.atlas = atlas;
  e.finish = finish;
  e.anims = {byIndices("singUP", prefix, {upFrame}), byIndices("danceLeft", prefix, concat({30}, range(0, 14))),
             byIndices("danceRight", prefix, range(15, 29))};
  // singUP is left out, so playAnim falls back to 0, 0 for it.
  e.offsets = {{"danceLeft", 0, 0}, {"danceRight", 0, 0}};
  return e;
}

// idle, up, down, left, right in the order most entries register them.
Entry fivePoses(const std::string& atlas, const std::string& idle, const std::string& up, const std::string& down,
                const std::string& left, const std::string& right, std::vector<OffsetDef> offsets) {
  Entry e;
  e.atlas = atlas;
  e.finish = Finish::Idle;
  e.anims = {byPrefix("idle", idle), byPrefix("singUP", up), byPrefix("singDOWN", down), byPrefix("singLEFT", left),
             byPrefix("singRIGHT", right)};
  e.offsets = std::move(offsets);
  return e;
}

// The order here is idle, up, left, right, down, while fivePoses takes down before left. The
// parameters are plain strings, so a swapped pair still compiles and shows the wrong pose.
Entry senpaiEntry(const std::string& idle, const std::string& up, const std::string& left, const std::string& right,
                  const std::string& down) {
  Entry e;
  e.atlas = "characters/senpai";
  e.finish = Finish::PixelIdle;
  e.anims = {byPrefix("idle", idle), byPrefix("singUP", up), byPrefix("singLEFT", left), byPrefix("singRIGHT", right),
             byPrefix("singDOWN", down)};
  e.offsets = {{"idle", 0, 0}, {"singUP", 5, 37}, {"singRIGHT", 0, 0}, {"singLEFT", 40, 0}, {"singDOWN", 14, 0}};
  return e;
}

// Only names and numbers are stored here; an atlas is loaded when a character is built, so filling
// the table loads no images.
std::map<std::string, Entry> buildTable() {
  std::map<std::string, Entry> t;
  t["bf"] = bfFamily("characters/BOYFRIEND", "shared", true, true);
  t["bf-car"] = bfFamily("characters/bfCar", "", false, false);
  t["bf-christmas"] = bfFamily("characters/bfChristmas", "", true, false);

  {
    Entry e;
    e.atlas = "characters/bfPixelsDEAD";
    e.finish = Finish::PixelDead;
    e.anims = {byPrefix("singUP", "BF Dies pixel"), byPrefix("firstDeath", "BF Dies pixel"),
               byPrefix("deathLoop", "Retry Loop", true), byPrefix("deathConfirm", "RETRY CONFIRM")};
    e.offsets = {{"firstDeath", 0, 0}, {"deathLoop", -37, 0}, {"deathConfirm", -37, 0}};
    t["bf-pixel-dead"] = std::move(e);
  }
  {
    Entry e;
    e.atlas = "characters/bfPixel";
    e.finish = Finish::BfPixel;
    e.anims = {byPrefix("idle", "BF IDLE"),
               byPrefix("singUP", "BF UP NOTE"),
               byPrefix("singLEFT", "BF LEFT NOTE"),
               byPrefix("singRIGHT", "BF RIGHT NOTE"),
               byPrefix("singDOWN", "BF DOWN NOTE"),
               byPrefix("singUPmiss", "BF UP MISS"),
               byPrefix("singLEFTmiss", "BF LEFT MISS"),
               byPrefix("singRIGHTmiss", "BF RIGHT MISS"),
               byPrefix("singDOWNmiss", "BF DOWN MISS")};
    // Zero is also what playAnim uses for a missing name; listing the poses makes them appear in
    // animOffsets.
    for (const auto& a : e.anims) e.offsets.push_back({a.name, 0, 0});
    t["bf-pixel"] = std::move(e);
  }
  {
    Entry e;
    e.atlas = "characters/DADDY_DEAREST";
    e.library = "shared";
    e.finish = Finish::Idle;
    // All five loop, so a sing pose does not end by itself: the hold timer in update sends "dad"
    // back to idle.
    e.anims = {byPrefix("idle", "Dad idle dance", true), byPrefix("singUP", "Dad Sing Note UP", true),
               byPrefix("singRIGHT", "Dad Sing Note RIGHT", true), byPrefix("singDOWN", "Dad Sing Note DOWN", true),
               byPrefix("singLEFT", "Dad Sing Note LEFT", true)};
    e.offsets = {{"idle", 0, 0}, {"singUP", -6, 50}, {"singRIGHT", 0, 27}, {"singLEFT", -10, 10}, {"singDOWN", 0, -30}};
    t["dad"] = std::move(e);
  }
  t["gf"] = gfFamily("characters/GF_assets");
  t["gf-christmas"] = gfFamily("characters/gfChristmas");
  t["gf-car"] = gfSmall("characters/gfCar", "GF Dancing Beat Hair blowing CAR", 0, Finish::DanceRight);
  t["gf-pixel"] = gfSmall("characters/gfPixel", "GF IDLE", 2, Finish::GfPixel);
  t["tovrin"] =
      fivePoses("tovrin/tovrin_assets", "tovrin idle", "tovrin up", "tovrin down", "tovrin left", "tovrin right",
                {{"idle", 0, 0}, {"singUP", 0, 0}, {"singDOWN", 0, 0}, {"singLEFT", 0, 0}, {"singRIGHT", 0, 0}});

  const std::vector<OffsetDef> momOffsets = {
      {"idle", 0, 0}, {"singUP", 14, 71}, {"singRIGHT", 10, -60}, {"singLEFT", 250, -23}, {"singDOWN", 20, -160}};
  // The last two prefixes differ mainly in word order: "Mom Left Pose" is used for singLEFT and
  // "Mom Pose Left" for singRIGHT.
  t["mom"] = fivePoses("characters/Mom_Assets", "Mom Idle", "Mom Up Pose", "MOM DOWN POSE", "Mom Left Pose",
                       "Mom Pose Left", momOffsets);
  t["mom-car"] = fivePoses("characters/momCar", "Mom Idle", "Mom Up Pose", "MOM DOWN POSE", "Mom Left Pose",
                           "Mom Pose Left", momOffsets);

  // The two monster ids differ only in their atlas and their singDOWN offset.
  auto monster = [](const std::string& atlas, double downX, double downY) {
    return fivePoses(
        atlas, "monster idle", "monster up note", "monster down", "Monster left note", "Monster Right note",
        {{"idle", 0, 0}, {"singUP", -20, 50}, {"singRIGHT", -51, 0}, {"singLEFT", -30, 0}, {"singDOWN", downX, downY}});
  };
  t["monster"] = monster("characters/Monster_Assets", -30, -40);
  t["monster-christmas"] = monster("characters/monsterChristmas", -40, -94);

  {
    Entry e;
    e.atlas = "characters/mom_dad_christmas_assets";
    e.finish = Finish::Idle;
    // The "-alt" names still begin with "sing", so update times them like the plain poses.
    e.anims = {byPrefix("idle", "Parent Christmas Idle"),         byPrefix("singUP", "Parent Up Note Dad"),
               byPrefix("singDOWN", "Parent Down Note Dad"),      byPrefix("singLEFT", "Parent Left Note Dad"),
               byPrefix("singRIGHT", "Parent Right Note Dad"),    byPrefix("singUP-alt", "Parent Up Note Mom"),
               byPrefix("singDOWN-alt", "Parent Down Note Mom"),  byPrefix("singLEFT-alt", "Parent Left Note Mom"),
               byPrefix("singRIGHT-alt", "Parent Right Note Mom")};
    e.offsets = {{"idle", 0, 0},
                 {"singUP", -47, 24},
                 {"singRIGHT", -1, -23},
                 {"singLEFT", -30, 16},
                 {"singDOWN", -31, -29},
                 {"singUP-alt", -47, 24},
                 {"singRIGHT-alt", -1, -24},
                 {"singLEFT-alt", -30, 15},
                 {"singDOWN-alt", -30, -27}};
    t["parents-christmas"] = std::move(e);
  }
  {
    Entry e;
    e.atlas = "characters/Pico_BPL_assetss";
    e.finish = Finish::IdleFlip;
    const std::vector<AnimDef> head = {byPrefix("idle", "Pico Idle Dance", true), byPrefix("singUP", "pico Up note0"),
                                       byPrefix("singDOWN", "Pico Down Note0")};
    const std::vector<AnimDef> tail = {byPrefix("singUPmiss", "pico Up note miss", true),
                                       byPrefix("singDOWNmiss", "Pico Down Note MISS", true)};
    // Drawn facing the other way, so as the opponent its left and right poses are registered crosswise.
    const std::vector<AnimDef> asPlayer = {
        byPrefix("singLEFT", "Pico NOTE LEFT0"), byPrefix("singRIGHT", "Pico Note Right0"),
        byPrefix("singRIGHTmiss", "Pico Note Right Miss"), byPrefix("singLEFTmiss", "Pico NOTE LEFT miss")};
    const std::vector<AnimDef> asOpponent = {
        byPrefix("singLEFT", "Pico Note Right0"), byPrefix("singRIGHT", "Pico NOTE LEFT0"),
        byPrefix("singRIGHTmiss", "Pico NOTE LEFT miss"), byPrefix("singLEFTmiss", "Pico Note Right Miss")};
    e.anims = head;
    e.anims.insert(e.anims.end(), asOpponent.begin(), asOpponent.end());
    e.anims.insert(e.anims.end(), tail.begin(), tail.end());
    // Used when isPlayer is set. The constructor then calls mirrorForPlayer, which swaps the left
    // and right frames once more: singLEFT is registered with "Pico NOTE LEFT0" and ends up with
    // the "Pico Note Right0" frames, while flipX goes from true back to false.
    e.playerAnims = head;
    e.playerAnims.insert(e.playerAnims.end(), asPlayer.begin(), asPlayer.end());
    e.playerAnims.insert(e.playerAnims.end(), tail.begin(), tail.end());
    e.offsets = {{"idle", 0, 0},
                 {"singUP", -29, 27},
                 {"singRIGHT", -68, -7},
                 {"singLEFT", 65, 9},
                 {"singDOWN", 200, -70},
                 {"singUPmiss", -19, 67},
                 {"singRIGHTmiss", -60, 41},
                 {"singLEFTmiss", 62, 64},
                 {"singDOWNmiss", 210, -28}};
    t["pico"] = std::move(e);
  }
  t["senpai"] =
      senpaiEntry("Senpai Idle", "SENPAI UP NOTE", "SENPAI LEFT NOTE", "SENPAI RIGHT NOTE", "SENPAI DOWN NOTE");
  t["senpai-angry"] = senpaiEntry("Angry Senpai Idle", "Angry Senpai UP NOTE", "Angry Senpai LEFT NOTE",
                                  "Angry Senpai RIGHT NOTE", "Angry Senpai DOWN NOTE");
  {
    Entry e;
    e.atlas = "characters/spirit";
    // The one entry that loadAtlas reads as a packer atlas; the others are Sparrow atlases.
    e.packer = true;
    e.finish = Finish::Spirit;
    e.anims = {byPrefix("idle", "idle spirit_"), byPrefix("singUP", "up_"), byPrefix("singRIGHT", "right_"),
               byPrefix("singLEFT", "left_"), byPrefix("singDOWN", "spirit down_")};
    e.offsets = {{"idle", -220, -280},
                 {"singUP", -220, -240},
                 {"singRIGHT", -220, -280},
                 {"singLEFT", -200, -280},
                 {"singDOWN", 170, 110}};
    t["spirit"] = std::move(e);
  }
  {
    Entry e;
    e.atlas = "characters/spooky_kids_assets";
    e.finish = Finish::DanceRight;
    // The dances use hand-picked frames at half the usual rate: at 12 frames a second, the three
    // of danceLeft last 0.25 seconds and the four of danceRight about 0.33.
    e.anims = {byPrefix("singUP", "spooky UP NOTE"),
               byPrefix("singDOWN", "spooky DOWN note"),
               byPrefix("singLEFT", "note sing left"),
               byPrefix("singRIGHT", "spooky sing right"),
               byIndices("danceLeft", "spooky dance idle", {0, 2, 6}, false, 12),
               byIndices("danceRight", "spooky dance idle", {8, 10, 12, 14}, false, 12)};
    e.offsets = {{"danceLeft", 0, 0},      {"danceRight", 0, 0},   {"singUP", -20, 26},
                 {"singRIGHT", -130, -14}, {"singLEFT", 130, -10}, {"singDOWN", -50, -130}};
    t["spooky"] = std::move(e);
  }
  return t;
}

// Built on the first call and kept until the program ends. The map is const, so a reference to an
// entry stays valid.
const std::map<std::string, Entry>& table() {
  static const std::map<std::string, Entry> t = buildTable();
  return t;
}

// The result may be null, which applyTableEntry checks before it registers animations.
fw::Ref<fw::Frames> loadAtlas(const Entry& e) {
  if (e.packer) return e.library.empty() ? Paths::getPackerAtlas(e.atlas) : Paths::getPackerAtlas(e.atlas, e.library);
  return e.library.empty() ? Paths::getSparrowAtlas(e.atlas) : Paths::getSparrowAtlas(e.atlas, e.library);
}

// Width to int(width × factor), height in proportion, then the hitbox. A sprite without a graphic stays as it is.
void scaleBy(fw::Sprite& s, float factor) {
  // Works from the current hitbox width, so it has to run before that is changed by hand: BfPixel
  // scales first and takes off 100 afterwards. A width of 50 at factor 6 asks for 300; the cast
  // drops any fraction.
  int w = static_cast<int>(s.width * factor);
  if (w <= 0) return;
  s.setGraphicSize(w);
  s.updateHitbox();
}

}  // namespace

// The order matters. The id and the side come first because the steps after them read both; the
// table entry registers the animations that dance() plays; and mirroring comes last, since it
// toggles the flipX the entry may have set and swaps frames that must already be registered.
Character::Character(float x, float y, const std::string& character, bool isPlayer_) : fw::Sprite(x, y) {
  curCharacter = character;
  isPlayer = isPlayer_;
  antialiasing = true;
  applyTableEntry();
  // danced starts as false, so a two-way dancer flips it to true and begins with danceRight, the
  // half its entry has just started. The other ids are sent to "idle".
  dance();
  if (isPlayer) mirrorForPlayer();
}

// Turns the entry for curCharacter into animations, offsets and a first pose. If the atlas is
// null, only the registration is skipped: the offsets are still stored and the closing step still
// runs, so flipX and antialiasing come out the same.
void Character::applyTableEntry() {
  auto it = table().find(curCharacter);
  if (it == table().end()) return;
  const Entry& e = it->second;

  auto atlas = loadAtlas(e);
  if (atlas) setFrames(atlas);
  if (curCharacter == "bf") FW_TRACE(atlas ? atlas->size() : 0);

  if (atlas) {
    // Only "pico" has a separate player list; for the other ids it is empty and both sides
    // register anims.
    const auto& anims = (isPlayer && !e.playerAnims.empty()) ? e.playerAnims : e.anims;
    for (const auto& a : anims) {
      if (a.byIndices)
        animation.addByIndices(a.name, a.prefix, a.indices, "", a.frameRate, a.looped);
      else
        animation.addByPrefix(a.name, a.prefix, a.frameRate, a.looped);
    }
  }
  // Started before the offsets are known, so it is drawn without one until played again below.
  if (e.finish == Finish::PixelDead) animation.play("firstDeath");
  // Must come before the switch, because playAnim looks the offset up at the moment it starts a
  // pose.
  for (const auto& o : e.offsets) addOffset(o.name, o.x, o.y);

  switch (e.finish) {
    // flipX is set here and toggled again by mirrorForPlayer, so a "bf" built for the player's
    // side ends up unflipped and one built for the other side stays flipped.
    case Finish::IdleFlip:
      playAnim("idle");
      flipX = true;
      break;
    case Finish::PixelDead:
      playAnim("firstDeath");
      scaleBy(*this, 6);
      antialiasing = false;
      flipX = true;
      break;
    case Finish::BfPixel:
      scaleBy(*this, 6);
      playAnim("idle");
      // The hitbox only; the image keeps its size.
      width -= 100;
      height -= 100;
      antialiasing = false;
      flipX = true;
      break;
    case Finish::Idle:
      playAnim("idle");
      break;
    case Finish::DanceRight:
      playAnim("danceRight");
      break;
    case Finish::GfPixel:
      playAnim("danceRight");
      // Follows the shared pixel zoom, while the other pixel cases use a fixed factor of 6.
      scaleBy(*this, static_cast<float>(PlayStateShared::daPixelZoom));
      antialiasing = false;
      break;
    case Finish::PixelIdle:
      playAnim("idle");
      scaleBy(*this, 6);
      antialiasing = false;
      break;
    case Finish::Spirit:
      // Scaled before the pose starts, so the table offset that playAnim sets is the last one
      // written in this step.
      scaleBy(*this, 6);
      playAnim("idle");
      antialiasing = false;
      break;
  }
}

// Toggles flipX instead of setting it: "dad" goes from false to true, "bf" from true to false.
// Calling this a second time would undo it.
void Character::mirrorForPlayer() {
  flipX = !flipX;
  // Ids starting with "bf" keep their sing frames as registered; for them only the flip changes.
  if (startsWith(curCharacter, "bf")) return;
  // Only the frame lists move: each name keeps its offset, frame rate and loop flag.
  animation.swapFrames("singRIGHT", "singLEFT");
  // The miss poses are swapped as well, so a miss still points the same way as the note it belongs
  // to.
  animation.swapFrames("singRIGHTmiss", "singLEFTmiss");
}

// A second call for the same name replaces the earlier pair.
void Character::addOffset(const std::string& name, double x_, double y_) { animOffsets[name] = {x_, y_}; }

// Starts a pose and moves the drawing offset to match it. A name without a stored offset resets to
// 0, 0, so the shift of the previous pose does not carry over. Calling animation.play directly
// skips this and leaves the old offset in place.
void Character::playAnim(const std::string& animName, bool force, bool reversed, int frame) {
  animation.play(animName, force, reversed, frame);
  auto it = animOffsets.find(animName);
  if (it != animOffsets.end())
    offset.set(static_cast<float>(it->second[0]), static_cast<float>(it->second[1]));
  else
    offset.set(0, 0);

  // For "gf" a sing pose also picks the dance half that follows. After singLEFT danced is true, so
  // the next dance() flips it to false and plays danceLeft; after singRIGHT the next half is
  // danceRight.
  if (curCharacter == "gf") {
    if (animName == "singLEFT")
      danced = true;
    else if (animName == "singRIGHT")
      danced = false;
    // Up and down have no side, so they toggle the flag, and dance() toggles it back: if
    // danceRight played last, danced goes true, false, true and danceRight plays again.
    if (animName == "singUP" || animName == "singDOWN") danced = !danced;
  }
}

void Character::dance() {
  // With debugMode set, neither a beat nor the hold timer in update can change the pose through
  // this method.
  if (debugMode) return;
  // The ids are listed one by one, not matched by prefix, so a new two-way dancer has to be added
  // here or it will be sent to "idle".
  const bool girlfriend =
      curCharacter == "gf" || curCharacter == "gf-car" || curCharacter == "gf-christmas" || curCharacter == "gf-pixel";
  if (girlfriend || curCharacter == "spooky") {
    // A hair animation runs to its end whatever the beat.
    if (girlfriend && startsWith(curAnimName(), "hair")) return;
    // Flipped before it is used, so danced names the half now playing. The early return above
    // leaves it alone, and the dance picks up where it stopped once the hair animation is over.
    danced = !danced;
    playAnim(danced ? "danceRight" : "danceLeft");
  } else {
    playAnim("idle");
  }
}

void Character::update(float elapsed) {
  // Boyfriend::update counts holdTimer for the player's character; counting it here too for "bf"
  // ids would add each frame twice.
  if (!startsWith(curCharacter, "bf")) {
    // The timer stops, but is not cleared, while a pose of another kind plays.
    if (startsWith(curAnimName(), "sing")) holdTimer += elapsed;
    const double multiplier = curCharacter == "dad" ? 6.1 : 4;
    // The factor 0.001 turns milliseconds into the seconds of holdTimer. With a stepCrochet of 150
    // the pose is held for 150 × 4 × 0.001 = 0.6 seconds, or 0.915 seconds for "dad".
    if (holdTimer >= Conductor::stepCrochet * multiplier * 0.001) {
      FW_TRACE("dance");
      dance();
      // Cleared even when dance() returned early, so the next attempt waits for another full hold.
      holdTimer = 0;
    }
  }
  // dance() does not interrupt a hair animation, so the way back from hairFall to dancing is here.
  if (curCharacter == "gf" && curAnimName() == "hairFall" && animation.finished()) playAnim("danceRight");
  fw::Sprite::update(elapsed);
}

// Built once, on the first call, with the sprite's table as its parent. It is what properties()
// returns for a Character.
const fw::PropertyTable& Character::propertyTable() {
  static const fw::PropertyTable table = [] {
    fw::PropertyTable t(&fw::Sprite::propertyTable());
    // Read as an object that maps each pose name to a pair, for example "idle" to [-5, 0] for
    // "bf".
    t.computed<Character>(
        "animOffsets",
        [](const Character& c) {
          fw::Value out = fw::Value::object();
          for (const auto& [name, pair] : c.animOffsets) out[name] = {pair[0], pair[1]};
          return out;
        },
        [](Character& c, const fw::Value& v) {
          if (!v.is_object()) return false;
          // The new map is filled on the side, so one malformed pair returns false and leaves the
          // current offsets untouched.
          std::map<std::string, std::array<double, 2>> next;
          for (const auto& [name, pair] : v.items()) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number() || !pair[1].is_number()) return false;
            next[name] = {pair[0].get<double>(), pair[1].get<double>()};
          }
          // Replaces the whole map: names missing from the new value lose their offset. The pose
          // on screen keeps its shift until playAnim runs again.
          c.animOffsets = std::move(next);
          return true;
        });
    t.field("debugMode", &Character::debugMode)
        .field("isPlayer", &Character::isPlayer)
        .field("curCharacter", &Character::curCharacter)
        .field("holdTimer", &Character::holdTimer)
        .field("danced", &Character::danced);
    return t;
  }();
  return table;
}
