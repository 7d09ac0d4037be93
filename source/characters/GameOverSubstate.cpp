/*
 * Plays the death as steps keyed on the body's animation: create starts "firstDeath", its frame 12
 * sets the camera moving, and its end starts the music. From there BACK leaves at once, while
 * ACCEPT goes through endBullshit, a delay and a fade before play begins again. The constructor
 * picks the names that create and endBullshit later load by.
 */
#include "characters/GameOverSubstate.h"

#include "characters/Boyfriend.h"
#include "core/Conductor.h"
#include "core/Paths.h"
#include "core/Song.h"
#include "framework/G.h"
#include "framework/Timer.h"
#include "gameplay/PlayStateShared.h"
#include "gameplay/ScreenExits.h"

GameOverSubstate::GameOverSubstate(float x, float y) : x_(x), y_(y) {
  // A missing player1 reads as empty and keeps the default body and unsuffixed sounds.
  if (Song::string(PlayStateShared::SONG, "player1").value_or("") == "bf-pixel") {
    stageSuffix = "-pixel";
    daBf_ = "bf-pixel-dead";
  }
}

// Built when opened rather than in the constructor: the sprites need shared ownership to join the list.
void GameOverSubstate::create() {
  Conductor::songPosition = 0;

  bf = std::make_shared<Boyfriend>(x_, y_, daBf_);
  add(bf);

  // Measured once, so the camera's target stays put when later animations change the body's size.
  const fw::Point mid = bf->getGraphicMidpoint();
  camFollow = std::make_shared<fw::Object>(mid.x, mid.y, 1, 1);
  add(camFollow);

  fw::G::sound.play(Paths::sound("bpl_loss_sfx" + stageSuffix));
  Conductor::changeBPM(100);

  if (fw::G::camera) {
    // The old follow target is dropped, or it would pull the camera off 0,0 before frame 12.
    fw::G::camera->scroll.set(0, 0);
    fw::G::camera->follow(nullptr);
  }

  bf->playAnim("firstDeath");
}

void GameOverSubstate::update(float elapsed) {
  MusicBeatSubstate::update(elapsed);

  if (controls().ACCEPT()) endBullshit();

  if (controls().BACK()) {
    if (fw::G::sound.music) fw::G::sound.music->stop();
    // Only a new play screen may keep the replay running.
    PlayStateShared::loadRep = false;
    left_ = true;
    if (PlayStateShared::isStoryMode) {
      ScreenExits::storyMenu();
    } else {
      ScreenExits::freeplay();
    }
  }

  if (bf->curAnimName() == "firstDeath" && bf->animation.curFrame() == 12 && fw::G::camera) {
    fw::G::camera->follow(camFollow, fw::FollowStyle::LOCKON, 0.01f);
  }

  if (bf->curAnimName() == "firstDeath" && bf->animation.finished()) {
    fw::G::sound.playMusic(Paths::music("gameOver" + stageSuffix));
  }

  if (fw::G::sound.music && fw::G::sound.music->playing()) Conductor::songPosition = fw::G::sound.music->time();
}

void GameOverSubstate::endBullshit() {
  // A second ACCEPT would otherwise start another timer and fade.
  if (isEnding) return;
  isEnding = true;
  bf->playAnim("deathConfirm", true);
  if (fw::G::sound.music) fw::G::sound.music->stop();
  fw::G::sound.play(Paths::music("gameOverEnd" + stageSuffix));

  auto self = std::static_pointer_cast<GameOverSubstate>(shared_from_this());
  // Held weakly so that the pending callbacks don't keep a closed screen alive.
  std::weak_ptr<GameOverSubstate> weak = self;
  fw::Timer::start(0.7f, [weak](fw::Timer&) {
    if (!fw::G::camera) return;
    fw::G::camera->fade(fw::color::BLACK, 2, false, [weak] {
      // BACK may have left for the menu while the screen faded.
      auto screen = weak.lock();
      if (screen && !screen->left_) ScreenExits::enterPlay();
    });
  })->setOwner(self);
}
