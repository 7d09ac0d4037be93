/*
 * Shows two buttons whose choice is a single flag, replaySelect: LEFT or RIGHT flips it through
 * changeThing, which redraws both buttons, and ACCEPT reads it to pick the exit. create must build
 * both buttons before its own changeThing call, which dereferences them.
 */
#include "characters/GitarooPause.h"

#include "core/Paths.h"
#include "framework/G.h"
#include "gameplay/PlayStateShared.h"
#include "gameplay/ScreenExits.h"

// Starts false because create flips it once, so the screen opens with replay chosen.
GitarooPause::GitarooPause() : replaySelect(false) {}

void GitarooPause::create() {
  if (fw::G::sound.music) fw::G::sound.music->stop();

  auto bg = std::make_shared<fw::Sprite>();
  bg->loadGraphic(Paths::image("pauseAlt/pauseBG"));
  add(bg);

  auto bf = std::make_shared<fw::Sprite>(0, 30);
  bf->setFrames(Paths::getSparrowAtlas("pauseAlt/bfLol"));
  bf->animation.addByPrefix("lol", "funnyThing", 13);
  bf->animation.play("lol");
  add(bf);
  bf->screenCenter(fw::Axes::X);

  auto makeButton = [this](float x, float y, const char* blue, const char* yellow) {
    auto button = std::make_shared<fw::Sprite>(x, y);
    button->setFrames(Paths::getSparrowAtlas("pauseAlt/pauseUI"));
    // Both colours share one animation at frame rate 0, so it stands still and the frame index
    // acts as the colour: 0 blue, 1 yellow.
    button->animation.addByPrefix("selected", blue, 0, false);
    button->animation.appendByPrefix("selected", yellow);
    button->animation.play("selected");
    add(button);
    return button;
  };
  replayButton = makeButton(fw::G::width * 0.28f, fw::G::height * 0.7f, "bluereplay", "yellowreplay");
  cancelButton = makeButton(fw::G::width * 0.58f, replayButton->y, "bluecancel", "cancelyellow");

  changeThing();

  MusicBeatState::create();
}

void GitarooPause::update(float elapsed) {
  // With two choices either direction means the same, and both keys in one frame flip once.
  if (controls().LEFT_P() || controls().RIGHT_P()) changeThing();

  if (controls().ACCEPT()) {
    if (replaySelect) {
      ScreenExits::switchToPlay();
    } else {
      // Leaving play for a menu ends any replay playback.
      PlayStateShared::loadRep = false;
      ScreenExits::mainMenu();
    }
  }

  MusicBeatState::update(elapsed);
}

void GitarooPause::changeThing() {
  replaySelect = !replaySelect;
  replayButton->animation.setCurFrame(replaySelect ? 1 : 0);
  cancelButton->animation.setCurFrame(replaySelect ? 0 : 1);
}
