#pragma once
// The rare stand-in for the pause menu: a picture, a looping player character and two buttons, replay
// (the same song from its start) and cancel (the main menu). A screen of its own: the song is left.
#include "core/MusicBeatState.h"
#include "framework/Sprite.h"

class GitarooPause : public MusicBeatState {
 public:
  GitarooPause();

  fw::Ref<fw::Sprite> replayButton;
  fw::Ref<fw::Sprite> cancelButton;
  bool replaySelect = false;

  void create() override;
  void update(float elapsed) override;
  void changeThing();
  fw::Ref<fw::State> recreate() const override { return std::make_shared<GitarooPause>(); }
};
