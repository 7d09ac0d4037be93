#pragma once
// The replay picker: lists the files of the replay folder, shows the selected one's details and plays
// it back in the play screen.
#include <memory>
#include <string>
#include <vector>

#include "core/MusicBeatState.h"
#include "framework/Group.h"
#include "framework/Text.h"
#include "gameplay/Replay.h"
#include "menus/Alphabet.h"
#include "menus/SongMetadata.h"

class LoadReplayState : public MusicBeatState {
 public:
  int curSelected = 0;
  std::vector<SongMetadata> songs;
  std::vector<std::string> controlsStrings;
  std::vector<std::string> actualNames;
  fw::Ref<fw::Group<Alphabet>> grpControls;
  fw::Ref<fw::Text> versionShit;
  fw::Ref<fw::Text> poggerDetails;

  static constexpr const char* NO_REPLAYS = "No Replays...";

  void create() override;
  fw::Ref<fw::State> recreate() const override { return std::make_shared<LoadReplayState>(); }
  void update(float elapsed) override;
  void changeSelection(int change = 0);
  // The week of the built-in table whose song folder matches; 0 when none does.
  int getWeekNumbFromSong(const std::string& songName) const;
  void addSong(const std::string& songName, int weekNum, const std::string& songCharacter);
  void addWeek(const std::vector<std::string>& songList, int weekNum,
               const std::vector<std::string>& songCharacters = {"bf"});

  // A row's text: the file name up to its first "time", a space, and the difficulty's name; invalid
  // replays are marked.
  static std::string rowText(const std::string& fileName, const Replay& replay);
  static std::string details(const Replay& replay);

 private:
  void startReplay();
  std::vector<bool> rowValid_;
};
