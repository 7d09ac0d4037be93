#pragma once
// The first screen: finishes the start-up (mods, replay folder, controls, presence, save slot, scores),
// then plays the intro (credit lines on the menu music's beats over black), reveals the title and, on a
// confirm key, runs the version check that leads to the main menu.
#include <string>
#include <vector>

#include "core/MusicBeatState.h"
#include "framework/Group.h"
#include "framework/Sprite.h"
#include "menus/Alphabet.h"

class TitleState : public MusicBeatState {
 public:
  // Set by the first startIntro: later visits skip the intro and leave the music and transitions alone.
  static inline bool initialized = false;

  fw::Ref<fw::Sprite> blackScreen;
  fw::Ref<fw::Group<fw::Sprite>> credGroup;
  fw::Ref<Alphabet> credTextShit;
  fw::Ref<fw::Group<fw::Sprite>> textGroup;
  fw::Ref<fw::Sprite> ngSpr;
  std::vector<std::string> curWacky;
  fw::Ref<fw::Sprite> wackyImage;
  fw::Ref<fw::Sprite> logoBl;
  fw::Ref<fw::Sprite> gfDance;
  bool danceLeft = false;
  fw::Ref<fw::Sprite> titleText;
  bool transitioning = false;
  bool skippedIntro = false;

  // The credit lines of the intro and the title's three words.
  static const std::vector<std::string> CREDITS;
  static const std::string ENGINE_AUTHOR;
  static const std::vector<std::string> TITLE_WORDS;

  void create() override;
  fw::Ref<fw::State> recreate() const override { return std::make_shared<TitleState>(); }
  void startIntro();
  // The intro text's line pairs; none when the file is missing (logged).
  std::vector<std::vector<std::string>> getIntroTextShit();
  static std::vector<std::vector<std::string>> parseIntroText(const std::string& text);
  void createCoolText(const std::vector<std::string>& textArray);
  void addMoreText(const std::string& text);
  void deleteCoolText();
  void beatHit() override;
  void skipIntro();
  void update(float elapsed) override;

  // The start-up patch of the story menu's unlocked weeks from the saved field.
  static void patchWeekUnlocks();
  // Whether startIntro has built the scene; before that, beats and the confirm key do nothing.
  bool sceneBuilt() const { return sceneBuilt_; }

 private:
  bool sceneBuilt_ = false;
};
