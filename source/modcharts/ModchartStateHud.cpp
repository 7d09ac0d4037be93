// Lookups by name, the script's sprites, and the functions on the HUD, the cameras and the characters.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "characters/Boyfriend.h"
#include "characters/Character.h"
#include "characters/HealthIcon.h"
#include "core/Song.h"
#include "framework/Assets.h"
#include "framework/G.h"
#include "framework/Graphic.h"
#include "gameplay/PlayState.h"
#include "modcharts/ModchartState.h"
#include "platform/Files.h"

namespace {

// Going through play() first means a host whose screen is gone fails before it can reach a camera.
fw::Camera& hudCamera(ModchartState& host) {
  PlayState& play = host.play();
  if (!play.camHUD) throw ScriptError("the play screen has no HUD camera");
  return *play.camHUD;
}

// Checks only that the camera exists. It knows nothing of the host, so the functions that move or
// zoom this camera call play() themselves first.
fw::Camera& gameCamera() {
  if (!fw::G::camera) throw ScriptError("there is no game camera");
  return *fw::G::camera;
}

}  // namespace

// The list is built once, on the first call, and later calls return the same vector. A new group
// of functions has to be added here to be part of it.
const std::vector<ModchartState::HostEntry>& ModchartState::hostFunctions() {
  static const std::vector<HostEntry> list = [] {
    std::vector<HostEntry> l;
    addSpriteFunctions(l);
    addHudFunctions(l);
    addNoteFunctions(l);
    addActorFunctions(l);
    addWindowFunctions(l);
    addTweenFunctions(l);
    return l;
  }();
  return list;
}

// The order of the lookups decides clashes: the three character names win over script sprites, and
// script sprites win over receptor numbers. A sprite made with the id "3" therefore hides receptor
// 3, while one made as "dad" can never be reached by that id.
fw::Ref<fw::Reflectable> ModchartState::getActorByName(const std::string& id) {
  if (id == "boyfriend") return PlayState::boyfriend;
  if (id == "dad") return PlayState::dad;
  if (id == "girlfriend") return PlayState::gf;
  // A known id whose sprite has been freed gives null at once; the search does not go on to
  // receptors or screen objects.
  if (auto it = luaSprites.find(id); it != luaSprites.end()) return it->second.lock();
  if (std::optional<std::int64_t> index = ScriptValue::parseInt(id)) {
    const auto& receptors = PlayState::strumLineNotes;
    // An id that parses as an integer is only ever a receptor index. With 8 receptors, "7" is the
    // last valid one, and "8" or "-1" gives null without trying the screen's objects.
    if (!receptors || *index < 0 || *index >= static_cast<std::int64_t>(receptors->members.size())) return nullptr;
    return receptors->members[static_cast<std::size_t>(*index)];
  }
  const PlayState* screen = PlayState::instance.get();
  // Named objects are read only from the screen that made this host, so a host left over from an
  // earlier screen finds nothing here.
  if (!screen || screen != owner_) return nullptr;
  return screen->getObject(id);
}

fw::Ref<fw::Reflectable> ModchartState::requireActor(const std::string& function, const std::string& id) {
  // Checked first so that a host off its live screen reports that, not a misleading missing actor.
  play();
  fw::Ref<fw::Reflectable> actor = getActorByName(id);
  if (!actor) throw ScriptError(function + ": no actor named " + id);
  return actor;
}

fw::Value ModchartState::getPropertyByName(const std::string& id) {
  const PlayState& screen = play();
  bool found = false;
  fw::Value value = screen.getField(id, &found);
  // An unknown name yields null and no error, unlike requireActor.
  return found ? value : fw::Value();
}

std::string ModchartState::makeLuaSprite(const std::string& image, const std::string& id, bool behind) {
  PlayState& screen = play();
  std::string song = Song::string(PlayState::SONG, "song").value_or("");
  // The folder is looked up in lower case, so "My Song" becomes "my song". The parameter is
  // unsigned char because tolower is undefined for negative char values.
  std::transform(song.begin(), song.end(), song.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::string failure = "makeSprite: cannot load image " + image;
  // Both names come from the chart and the script: each must stay one name inside the song's folder.
  if (!platform::fs::isSafeName(song) || !platform::fs::isSafeName(image)) throw ScriptError(failure);
  // A plain file under the working folder, not an asset id: the song's folder keeps its spaces here.
  const std::filesystem::path path = std::filesystem::current_path() / "assets" / "data" / song / (image + ".png");
  // The framework names the file and the reason in its log line; the script hears only the failure.
  const fw::Ref<fw::Graphic> source = fw::Assets::getGraphicFile(path);
  // Failures up to here leave nothing behind: the sprite is registered and put on the screen only
  // further down.
  if (source->empty()) throw ScriptError(failure);

  // Shrunk to fit the game area, never enlarged.
  const double fit = std::min({static_cast<double>(fw::G::width) / source->width(),
                               static_cast<double>(fw::G::height) / source->height(), 1.0});
  // In a 1280 by 720 game area, a 2560 by 720 image has ratios 0.5 and 1, so fit is 0.5 and the
  // canvas is 1280 by 360. The shrinking is drawn into the canvas, so the sprite's graphic already
  // has the fitted size.
  const int width = static_cast<int>(source->width() * fit);
  const int height = static_cast<int>(source->height() * fit);
  auto canvas = std::make_shared<fw::Graphic>(width, height, fw::color::TRANSPARENT, "modchart:" + id);
  canvas->drawScaled(*source, static_cast<float>(fit), static_cast<float>(fit), true);
  auto sprite = std::make_shared<fw::Sprite>(0, 0);
  sprite->loadGraphic(canvas);

  // Reusing an id points it at the new sprite. The older one stays on the screen and in sprites_,
  // but the script can no longer reach it by that id. The map holds only a weak pointer; sprites_
  // is what keeps the sprite alive for this host.
  luaSprites[id] = sprite;
  sprites_.push_back(sprite);
  if (behind) {
    fw::Ref<Character> gf = PlayState::gf, dad = PlayState::dad;
    fw::Ref<Boyfriend> bf = PlayState::boyfriend;
    // The three characters are taken off and added again after the sprite, in the order gf, bf,
    // dad, so that the sprite precedes them. The local references above keep them alive in
    // between.
    screen.removeObject(gf);
    screen.removeObject(bf);
    screen.removeObject(dad);
    screen.addObject(sprite);
    screen.addObject(gf);
    screen.addObject(bf);
    screen.addObject(dad);
  } else {
    screen.addObject(sprite);
  }
  return id;
}

// The new character takes over the old one's position, or 0, 0 when there was none. Storing it in
// PlayState::dad also makes later lookups of "dad" find the new one.
void ModchartState::changeDadCharacter(const std::string& id) {
  PlayState& screen = play();
  fw::Ref<Character> old = PlayState::dad;
  const float x = old ? old->x : 0, y = old ? old->y : 0;
  if (old) screen.removeObject(old);
  PlayState::dad = std::make_shared<Character>(x, y, id, false);
  screen.addObject(PlayState::dad);
  // The icon follows only if it has an animation with this id; otherwise it keeps its current
  // picture although the character has changed.
  if (screen.iconP2 && screen.iconP2->animation.exists(id)) screen.iconP2->animation.play(id);
}

// Works as changeDadCharacter does, but must build a Boyfriend, the type PlayState::boyfriend
// holds, and updates iconP1.
void ModchartState::changeBoyfriendCharacter(const std::string& id) {
  PlayState& screen = play();
  fw::Ref<Boyfriend> old = PlayState::boyfriend;
  const float x = old ? old->x : 0, y = old ? old->y : 0;
  if (old) screen.removeObject(old);
  PlayState::boyfriend = std::make_shared<Boyfriend>(x, y, id);
  screen.addObject(PlayState::boyfriend);
  if (screen.iconP1 && screen.iconP1->animation.exists(id)) screen.iconP1->animation.play(id);
}

void ModchartState::addSpriteFunctions(std::vector<HostEntry>& l) {
  // The arguments are the image name, the id and the flag for placing the sprite behind the
  // characters. The id is returned to the script.
  l.push_back({"makeSprite", [](Call& c) -> fw::Value { return c.host.makeLuaSprite(c.id(0), c.id(1), c.flag(2)); }});
}

void ModchartState::addHudFunctions(std::vector<HostEntry>& l) {
  using V = fw::Value;
  l.push_back({"changeDadCharacter", [](Call& c) -> V {
                 c.host.changeDadCharacter(c.id(0));
                 return nullptr;
               }});
  l.push_back({"changeBoyfriendCharacter", [](Call& c) -> V {
                 c.host.changeBoyfriendCharacter(c.id(0));
                 return nullptr;
               }});
  l.push_back({"getProperty", [](Call& c) -> V { return c.host.getPropertyByName(c.id(0)); }});
  l.push_back({"destroySprite", [](Call& c) -> V {
                 PlayState& screen = c.host.play();
                 auto it = luaSprites.find(c.id(0));
                 if (it == luaSprites.end()) return false;
                 fw::Ref<fw::Sprite> sprite = it->second.lock();
                 if (!sprite) return false;
                 // Takes the sprite off the screen only. Its map entry and the host's reference
                 // remain, so the id still names it and a second call returns true again; false
                 // means the id is unknown or its sprite has been freed.
                 screen.removeObject(sprite);
                 return true;
               }});
  l.push_back({"setHudAngle", [](Call& c) -> V {
                 hudCamera(c.host).angle = static_cast<float>(c.number(0));
                 return nullptr;
               }});
  l.push_back({"setHealth", [](Call& c) -> V {
                 // The number is stored as the script gave it, with no limit applied here.
                 c.host.play().health = c.number(0);
                 return nullptr;
               }});
  l.push_back({"setHudPosition", [](Call& c) -> V {
                 fw::Camera& hud = hudCamera(c.host);
                 // HUD and camera positions are read as integers, whereas angles and zooms keep
                 // their fractions.
                 hud.x = static_cast<float>(c.integer(0));
                 hud.y = static_cast<float>(c.integer(1));
                 return nullptr;
               }});
  l.push_back({"getHudX", [](Call& c) -> V { return hudCamera(c.host).x; }});
  l.push_back({"getHudY", [](Call& c) -> V { return hudCamera(c.host).y; }});
  l.push_back({"setCamPosition", [](Call& c) -> V {
                 // Needed for its throw alone, because gameCamera would hand out the shared camera
                 // to a host whose screen is gone.
                 c.host.play();
                 fw::Camera& camera = gameCamera();
                 camera.x = static_cast<float>(c.integer(0));
                 camera.y = static_cast<float>(c.integer(1));
                 return nullptr;
               }});
  l.push_back({"getCameraX", [](Call&) -> V { return gameCamera().x; }});
  l.push_back({"getCameraY", [](Call&) -> V { return gameCamera().y; }});
  l.push_back({"setCamZoom", [](Call& c) -> V {
                 c.host.play();
                 gameCamera().setZoom(static_cast<float>(c.number(0)));
                 return nullptr;
               }});
  l.push_back({"setHudZoom", [](Call& c) -> V {
                 hudCamera(c.host).setZoom(static_cast<float>(c.number(0)));
                 return nullptr;
               }});
  l.push_back({"setStrumlineY", [](Call& c) -> V {
                 PlayState& screen = c.host.play();
                 // The strum line is optional on the screen, so its absence becomes a script error
                 // instead of a null access.
                 if (!screen.strumLine) throw ScriptError("setStrumlineY: the play screen has no strum line");
                 screen.strumLine->y = static_cast<float>(c.number(0));
                 return nullptr;
               }});
}
