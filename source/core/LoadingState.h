#pragma once
// The switch into the play screen (and a few other screens), and the loading screen it could show: a
// bumping logo and a dancing girlfriend while the song's audio and libraries load.
#include <memory>
#include <string>

#include "core/MultiCallback.h"
#include "core/MusicBeatState.h"
#include "framework/Game.h"
#include "framework/Sprite.h"

class LoadingState : public MusicBeatState {
 public:
  LoadingState(fw::Ref<fw::State> target, bool stopMusic);

  fw::Ref<fw::State> target;
  bool stopMusic = false;
  std::unique_ptr<MultiCallback> callbacks;
  fw::Ref<fw::Sprite> logo;
  fw::Ref<fw::Sprite> gfDance;
  bool danceLeft = false;

  // The shortest time the screen shows after its fade-in, in seconds.
  static constexpr float MIN_TIME = 1;
  // Load jobs still pending after this many seconds are given up.
  static constexpr float LOAD_TIMEOUT = 10;
  // Where a failed load goes instead of its target: the main menu, once the front end sets it.
  static fw::StateFactory fallbackState;

  void create() override;
  void beatHit() override;
  void update(float elapsed) override;
  void destroy() override;

  void onLoad();
  void checkLoadSong(const std::string& path);
  void checkLibrary(const std::string& library);

  // The chart's instrumental and voices, as Paths::inst and Paths::voices name them.
  static std::string getSongPath();
  static std::string getVocalPath();
  // Makes sure the "songs" library is loaded; false (logged) when its manifest cannot be read.
  static bool initSongsManifest();

  // Points the asset lookups at the story week's library, stops the music when asked, and switches.
  static void loadAndSwitchState(fw::Ref<fw::State> target, bool stopMusic = false);
  static fw::Ref<fw::State> getNextState(fw::Ref<fw::State> target, bool stopMusic = false);

 private:
  // Reports a load that cannot finish and leaves for the fallback screen.
  void giveUp(const std::string& reason);
  bool left_ = false;
};
