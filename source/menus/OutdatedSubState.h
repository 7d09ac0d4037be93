#pragma once
// A full-screen notice that a newer engine version exists, with its change text; ACCEPT opens the change
// log, BACK goes on to the main menu and stops the version check from reporting again.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/BuildSettings.h"
#include "core/MusicBeatState.h"
#include "framework/Sprite.h"

class OutdatedSubState : public MusicBeatState {
 public:
  static inline bool leftState = false;
  static inline std::string needVer = "IDFK LOL";
  static inline std::string currChanges = "dk";
  // Setting from the build: the web host of the engine's published pages; empty opens nothing.
  static inline std::string changelogHost = buildsettings::CHANGELOG_HOST;
  // Every static above, which reset() puts back as declared; a static added above is added here too.
  static auto resettable() { return std::tie(leftState, needVer, currChanges, changelogHost); }
  static void reset();

  std::vector<std::string> bgColors = {"#314d7f", "#4e7093", "#70526e", "#594465"};
  int colorRotation = 1;

  fw::Ref<fw::Sprite> bg;
  fw::Ref<fw::Sprite> logo;

  void create() override;
  void update(float elapsed) override;

  static std::string message();
  // The change-log address for needVer; none when the host is unset or needVer is not a plain version.
  static std::optional<std::string> changelogUrl();
  // "#rrggbb" or "0xrrggbb" (with an optional alpha byte first) as an opaque colour; 0 when unparsable.
  static fw::Color colorFromString(const std::string& text);
};
