#pragma once
// The gameplay-layout screen: the player drags the hit-rating sprite to where the play screen should
// show its ratings, over a preview of the stage, the two singers and the receptors.
#include <optional>

#include "core/MusicBeatState.h"
#include "framework/Camera.h"
#include "framework/Group.h"
#include "framework/Sprite.h"
#include "framework/Text.h"

class Boyfriend;
class Character;

class GameplayCustomizeState : public MusicBeatState {
 public:
  GameplayCustomizeState();

  float defaultX = 0;  // where the play screen puts the rating on its own
  float defaultY = 0;
  fw::Ref<fw::Sprite> background, curt, front, sick;
  fw::Ref<fw::Text> text;
  fw::Ref<fw::Sprite> blackBorder;
  fw::Ref<Boyfriend> bf;
  fw::Ref<Character> dad;
  fw::Ref<fw::Sprite> strumLine;
  fw::Ref<fw::Group<fw::Sprite>> strumLineNotes;
  fw::Ref<fw::Group<fw::Sprite>> playerStrums;
  fw::Ref<fw::Camera> camHUD;

  void create() override;
  void update(float elapsed) override;
  void beatHit() override;
  void destroy() override;
  void generateStaticArrows(int player);

  // The cursor on the HUD camera, which draws the rating sprite and whose coordinates are stored.
  fw::Point cursor() const;

 private:
  // Writes the slot to disk when this screen changed it since the last write.
  void flushChanges();
  // Where the cursor held the sprite when the drag began, from the sprite's top-left.
  std::optional<fw::Point> grab_;
  bool changed_ = false;
};
