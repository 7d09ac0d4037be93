#pragma once
// The play screen's statics: a song in (chart, story flag, difficulty, week, playlist, replay) and the
// results out, plus the live screen's parts the overlays and the script host reach. Menus, options, the
// chart editor and the overlays include this, not the whole screen, and name them PlayStateShared::SONG
// and so on; the screen derives from it, so its own code, its tests and the scripts' by-name table
// (PlayState::statics) keep calling them PlayState::SONG.
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/Song.h"
#include "framework/Basic.h"
#include "framework/Unowned.h"

namespace fw {
template <typename T>
class Group;
class Sprite;
class Bar;
class Object;
}  // namespace fw

class PlayState;
class Character;
class Boyfriend;
class Replay;
class SongScript;

struct PlayStateShared {
  using SpriteGroup = fw::Group<fw::Sprite>;

  // ---- In declaration order, as listed by name (PlayState::statics) ---------------------------------
  // The live play screen; never its owner (the game's current state is), so it reads null once it goes.
  static inline fw::Unowned<PlayState> instance;
  static inline std::string curStage = "";
  static inline SongData SONG;  // null until a chart is set
  static inline bool isStoryMode = false;
  static inline int storyWeek = 0;
  static inline std::vector<std::string> storyPlaylist;
  static inline int storyDifficulty = 1;
  static inline int weekSong = 0;
  static inline int shits = 0;
  static inline int bads = 0;
  static inline int goods = 0;
  static inline int sicks = 0;
  static inline fw::Ref<fw::Sprite> songPosBG;
  static inline fw::Ref<fw::Bar> songPosBar;
  static inline fw::Ref<Replay> rep;
  static inline bool loadRep = false;
  static inline std::vector<bool> noteBools = {false, false, false, false};
  static inline fw::Ref<Character> dad;
  static inline fw::Ref<Character> gf;
  static inline fw::Ref<Boyfriend> boyfriend;
  static inline fw::Ref<fw::Object> prevCamFollow;
  static inline fw::Ref<SpriteGroup> strumLineNotes;
  static inline fw::Ref<SpriteGroup> playerStrums;
  static inline fw::Ref<SpriteGroup> cpuStrums;
  static inline int misses = 0;
  static inline bool offsetTesting = false;
  static inline int campaignScore = 0;
  static inline double daPixelZoom = 6;
  static inline bool theFunne = true;
  static inline int repPresses = 0;
  static inline int repReleases = 0;
  static inline double timeCurrently = 0;
  static inline double timeCurrentlyR = 0;
  static inline double songOffset = 0;
  // The name of the offset file songOffset was read from or created as ("" when none): the one file the
  // pause menu's offset steps rename. Not listed by name.
  static inline std::string songOffsetFile;
  // The running song script, or null.
  static inline std::shared_ptr<SongScript> luaModchart;
  static inline double songRate = 1.5;

  // Every static above, in the same order. A static added above is added here too: reset() restores
  // exactly these.
  static auto resettable() {
    return std::tie(instance, curStage, SONG, isStoryMode, storyWeek, storyPlaylist, storyDifficulty, weekSong, shits,
                    bads, goods, sicks, songPosBG, songPosBar, rep, loadRep, noteBools, dad, gf, boyfriend,
                    prevCamFollow, strumLineNotes, playerStrums, cpuStrums, misses, offsetTesting, campaignScore,
                    daPixelZoom, theFunne, repPresses, repReleases, timeCurrently, timeCurrentlyR, songOffset,
                    songOffsetFile, luaModchart, songRate);
  }
  // Every static back to the value it is declared with, as at start-up: no chart, no replay, no script,
  // nothing of a play screen held.
  static void reset();

  // The song folder name of the current chart (see Paths::songFolderName).
  static std::string songFolder();
};
