#pragma once
// Free play: any single song from the list file, at a chosen difficulty, with its best score and its
// instrumental playing while browsing.
#include <optional>
#include <string>
#include <vector>

#include "characters/HealthIcon.h"
#include "core/MusicBeatState.h"
#include "core/Song.h"
#include "framework/Group.h"
#include "framework/Text.h"
#include "menus/Alphabet.h"
#include "menus/SongMetadata.h"

class FreeplayState : public MusicBeatState {
 public:
  std::vector<SongMetadata> songs;
  int curSelected = 0;
  int curDifficulty = 1;
  fw::Ref<fw::Text> scoreText;
  fw::Ref<fw::Text> diffText;
  int lerpScore = 0;
  int intendedScore = 0;
  fw::Ref<fw::Group<Alphabet>> grpSongs;
  std::vector<fw::Ref<HealthIcon>> iconArray;

  void create() override;
  fw::Ref<fw::State> recreate() const override { return std::make_shared<FreeplayState>(); }
  void update(float elapsed) override;
  void changeSelection(int change = 0);
  void changeDiff(int change = 0);
  void addSong(const std::string& songName, int weekNum, const std::string& songCharacter);
  void addWeek(const std::vector<std::string>& songList, int weekNum,
               const std::vector<std::string>& songCharacters = {"dad"});
  // Loads the selected song at the chosen difficulty and enters the play screen; a chart or audio that
  // is missing keeps the menu, with a notice.
  void startSong();

  // One line of the list file: "song:character:week".
  static SongMetadata parseLine(const std::string& line);
  // The week field as an integer: leading digits (blanks and a sign allowed) or hexadecimal after "0x".
  static int parseWeek(const std::string& text);

  static constexpr const char* LIST_ID = "data/freeplaySonglist.txt";
};
