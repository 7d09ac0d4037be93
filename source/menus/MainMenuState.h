#pragma once
// The hub between the title screen and the rest of the game: four big animated items over a scrolling
// backdrop. The version strings it shows are core/Version.h's.
#include <string>
#include <tuple>
#include <vector>

#include "core/BuildSettings.h"
#include "core/MusicBeatState.h"
#include "framework/Group.h"
#include "framework/Sprite.h"
#include "framework/Text.h"

class MainMenuState : public MusicBeatState {
 public:
  static inline bool firstStart = true;
  static inline bool finishedFunnyMove = false;
  // Setting from the build: the crowd-funding page "donate" opens; empty opens nothing.
  static inline std::string donateUrl = buildsettings::DONATE_URL;
  // Every static above, which reset() puts back as declared; a static added above is added here too.
  static auto resettable() { return std::tie(firstStart, finishedFunnyMove, donateUrl); }
  static void reset();

  int curSelected = 0;
  fw::Ref<fw::Group<fw::Sprite>> menuItems;
  std::vector<std::string> optionShit = {"story mode", "freeplay", "donate", "options"};
  fw::Ref<fw::Text> newGaming;
  fw::Ref<fw::Text> newGaming2;
  fw::Ref<fw::Sprite> magenta;
  fw::Ref<fw::Object> camFollow;
  bool selectedSomethin = false;
  fw::Ref<fw::Text> versionShit;

  void create() override;
  fw::Ref<fw::State> recreate() const override { return std::make_shared<MainMenuState>(); }
  void update(float elapsed) override;
  void changeItem(int huh = 0);
  void goToState();
  // The version line at the bottom left.
  static std::string versionText();
};
