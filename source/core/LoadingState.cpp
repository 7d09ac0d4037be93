/*
 * Switches to a target screen, either at once through loadAndSwitchState or after a loading screen
 * has fetched the song and its libraries. create queues one callback per load job plus one for a
 * minimum display time, and onLoad is the completion handler that switches to the target. A job
 * that fails leaves its callback unfired, and a timeout then hands the pending names to giveUp.
 * onLoad and giveUp share left_, so only the first of them leaves the screen.
 */
#include "core/LoadingState.h"

#include "core/Paths.h"
#include "gameplay/PlayStateShared.h"
#include "core/Song.h"
#include "framework/Assets.h"
#include "framework/G.h"
#include "framework/Notice.h"
#include "framework/Timer.h"
#include "framework/Trace.h"

fw::StateFactory LoadingState::fallbackState;

namespace {

std::string chartSong() { return Song::string(PlayStateShared::SONG, "song").value_or(""); }

}  // namespace

LoadingState::LoadingState(fw::Ref<fw::State> target, bool stopMusic)
    : target(std::move(target)), stopMusic(stopMusic) {}

std::string LoadingState::getSongPath() { return Paths::inst(chartSong()); }

std::string LoadingState::getVocalPath() { return Paths::voices(chartSong()); }

bool LoadingState::initSongsManifest() {
  if (fw::Assets::hasLibrary("songs")) return true;
  // The asset layer logs why a manifest fails ("Cannot parse asset manifest for library ...").
  return fw::Assets::loadLibrary("songs");
}

fw::Ref<fw::State> LoadingState::getNextState(fw::Ref<fw::State> target, bool stopMusic) {
  // Set before the caller switches screens, so asset lookups made by the new screen already use
  // this week's library.
  Paths::setCurrentLevel("week" + std::to_string(PlayStateShared::storyWeek));
  if (stopMusic && fw::G::sound.music) fw::G::sound.music->stop();
  return target;
}

void LoadingState::loadAndSwitchState(fw::Ref<fw::State> target, bool stopMusic) {
  fw::G::switchState(getNextState(std::move(target), stopMusic));
}

void LoadingState::create() {
  logo = std::make_shared<fw::Sprite>(-150, -100);
  logo->setFrames(Paths::getSparrowAtlas("logoBumpin"));
  logo->antialiasing = true;
  logo->animation.addByPrefix("bump", "logo bumpin", 24);
  logo->animation.play("bump");
  logo->updateHitbox();

  gfDance = std::make_shared<fw::Sprite>(fw::G::width * 0.4f, fw::G::height * 0.07f);
  gfDance->setFrames(Paths::getSparrowAtlas("gfDanceTitle"));
  // Frame 30 leads into 0-14, giving this half 16 frames; the other half plays 15-29.
  std::vector<int> left = {30};
  for (int i = 0; i <= 14; ++i) left.push_back(i);
  std::vector<int> right;
  for (int i = 15; i <= 29; ++i) right.push_back(i);
  gfDance->animation.addByIndices("danceLeft", "gfDance", left, "", 24, false);
  gfDance->animation.addByIndices("danceRight", "gfDance", right, "", 24, false);
  gfDance->antialiasing = true;
  add(gfDance);
  add(logo);

  if (!initSongsManifest()) {
    giveUp("songs");
    return;
  }
  callbacks = std::make_unique<MultiCallback>([this] { onLoad(); });
  // Added before the load jobs and fired only by the timer below. The jobs run synchronously and
  // fire as they go, so this entry keeps one callback pending while the rest are still being
  // queued.
  auto introComplete = callbacks->add("introComplete");
  checkLoadSong(getSongPath());
  if (Song::boolean(PlayStateShared::SONG, "needsVoices").value_or(false)) checkLoadSong(getVocalPath());
  checkLibrary("shared");
  if (PlayStateShared::storyWeek > 0)
    checkLibrary("week" + std::to_string(PlayStateShared::storyWeek));
  else
    checkLibrary("tutorial");
  // checkLibrary may have given up already; starting the fade and timers would then serve a screen
  // that is being left.
  if (left_) return;
  if (fw::G::camera) fw::G::camera->fade(fw::G::camera->bgColor, 0.5f, true);
  // Weak, so the timeout does not keep a closed screen alive: lock then gives null and the timer
  // does nothing. shared_from_this needs a shared_ptr owner, which rules this out in the
  // constructor.
  auto self = std::weak_ptr<fw::Basic>(shared_from_this());
  // Fires after 1.5 seconds: the 0.5 second fade plus MIN_TIME.
  fw::Timer::start(0.5f + MIN_TIME, [introComplete](fw::Timer&) { introComplete(); });
  fw::Timer::start(LOAD_TIMEOUT, [self](fw::Timer&) {
    const auto screen = std::static_pointer_cast<LoadingState>(self.lock());
    if (!screen || screen->left_ || !screen->callbacks) return;
    std::string pending;
    // Callback ids carry a "song:" or "library:" prefix, so the notice tells which kind of job got
    // stuck, for example "library:shared".
    for (const std::string& id : screen->callbacks->getUnfired()) pending += (pending.empty() ? "" : ", ") + id;
    screen->giveUp(pending);
  });
}

void LoadingState::checkLoadSong(const std::string& path) {
  // Cached audio adds no callback at all, so it can neither delay the switch nor show up in the
  // timeout's list.
  if (fw::Assets::audioCached(path)) return;
  auto callback = callbacks->add("song:" + path);
  // Loading is synchronous here; a sound that fails to load keeps its callback unfired.
  if (fw::Assets::getAudio(path)) callback();
}

void LoadingState::checkLibrary(const std::string& library) {
  const bool registered = fw::Assets::libraryPaths().count(library) > 0 || fw::Assets::hasLibrary(library);
  FW_TRACE(registered ? "true" : "false");
  if (fw::Assets::hasLibrary(library)) return;
  // A library with no known manifest path gives up at once instead of waiting for the timeout.
  // Registered means it has a path in libraryPaths or is loaded already.
  if (!registered) {
    giveUp("Missing library: " + library);
    return;
  }
  auto callback = callbacks->add("library:" + library);
  // On failure the callback stays unfired, so the timeout reports it.
  if (fw::Assets::loadLibrary(library)) callback();
}

void LoadingState::giveUp(const std::string& reason) {
  if (left_) return;
  // Set before the switch, so an onLoad or timeout that comes later returns early.
  left_ = true;
  fw::Notice::show("Loading failed: " + reason);
  if (fallbackState) {
    fw::G::switchState(fallbackState());
  } else {
    FW_TRACE("error: no screen to fall back to; staying on the loading screen");
  }
}

void LoadingState::onLoad() {
  if (left_) return;
  left_ = true;
  // The music plays on through the loading screen and stops only now, unlike in getNextState,
  // which stops it right away.
  if (stopMusic && fw::G::sound.music) fw::G::sound.music->stop();
  fw::G::switchState(target);
}

void LoadingState::beatHit() {
  MusicBeatState::beatHit();
  if (logo) logo->animation.play("bump");
  danceLeft = !danceLeft;
  // The flag flips first, so the first beat turns false into true and plays "danceRight"; the
  // halves alternate from there.
  if (gfDance) gfDance->animation.play(danceLeft ? "danceRight" : "danceLeft");
}

void LoadingState::update(float elapsed) { MusicBeatState::update(elapsed); }

void LoadingState::destroy() {
  MusicBeatState::destroy();
  // The timeout timer checks this pointer for null before reading the pending names.
  callbacks.reset();
}
