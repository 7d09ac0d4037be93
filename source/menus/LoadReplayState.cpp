/*
 * Builds a menu of saved replays and hands the chosen one to the play screen. create() reads the
 * replay folder and fills two lists that share an index: the row texts on screen and the file
 * names behind them. changeSelection() moves through the rows and rereads the selected file for
 * the details text; ACCEPT makes startReplay() read it once more and fill PlayStateShared. The
 * week table that create() fills through addWeek() serves to turn a replay's song name back into a
 * week number.
 */
#include "menus/LoadReplayState.h"

#include <algorithm>

#include "core/CoolUtil.h"
#include "core/Highscore.h"
#include "core/LoadingState.h"
#include "core/Paths.h"
#include "framework/G.h"
#include "framework/Trace.h"
#include "gameplay/PlayStateShared.h"
#include "gameplay/PlayableChart.h"
#include "gameplay/ScreenExits.h"
#include "options/OptionsMenu.h"
#include "platform/Files.h"

void LoadReplayState::addSong(const std::string& songName, int weekNum, const std::string& songCharacter) {
  songs.emplace_back(songName, weekNum, songCharacter);
}

// A list of exactly one character applies to the whole week, because num then stays at 0: {"dad"}
// goes to Bopeebo, Fresh and Dadbattle alike. With any other length the lists are read side by
// side, and a song past the end of songCharacters gets an empty character.
void LoadReplayState::addWeek(const std::vector<std::string>& songList, int weekNum,
                              const std::vector<std::string>& songCharacters) {
  std::size_t num = 0;
  for (const std::string& song : songList) {
    addSong(song, weekNum, num < songCharacters.size() ? songCharacters[num] : "");
    if (songCharacters.size() != 1) ++num;
  }
}

int LoadReplayState::getWeekNumbFromSong(const std::string& songName) const {
  // Folder names, so "Dad Battle", "dadbattle" and "Dadbattle" find the same week.
  const std::string wanted = Paths::songFolderName(songName);
  int week = 0;
  // The loop runs to the end, so if two entries share a folder name the later one decides the
  // week.
  for (const SongMetadata& song : songs)
    if (Paths::songFolderName(song.songName) == wanted) week = song.week;
  return week;
}

// A file name without "time" is kept whole, since find() then returns npos. A difficulty number
// that has no name is shown as NORMAL.
std::string LoadReplayState::rowText(const std::string& fileName, const Replay& replay) {
  const std::string label = fileName.substr(0, fileName.find("time")) + " " +
                            CoolUtil::difficultyString(replay.replay.songDiff).value_or("NORMAL");
  return replay.valid ? label : label + " INVALID";
}

std::string LoadReplayState::details(const Replay& replay) {
  if (!replay.valid) return "Replay Details - \nunreadable";
  return "Replay Details - \nDate Created: " + replay.replay.timestamp + "\nSong: " + replay.replay.songName +
         "\nReplay Version: " + (replay.replay.replayGameVer == Replay::version ? "Latest" : "OUTDATED");
}

void LoadReplayState::create() {
  auto menuBG = std::make_shared<fw::Sprite>();
  menuBG->loadGraphic(Paths::image("menuDesat"));

  // The folder entries are filtered and sorted before any row is built, because from here on a
  // position in this list identifies a replay.
  controlsStrings = platform::fs::listDirectory(Replay::folder());
  controlsStrings.erase(std::remove_if(controlsStrings.begin(), controlsStrings.end(),
                                       [](const std::string& n) { return n == "." || n == ".."; }),
                        controlsStrings.end());
  {
    std::string listed;
    for (const std::string& name : controlsStrings) listed += (listed.empty() ? "" : ",") + name;
    FW_TRACE("[", listed, "]");
  }
  std::sort(controlsStrings.begin(), controlsStrings.end());

  addWeek({"Bopeebo", "Fresh", "Dadbattle"}, 1, {"dad"});
  addWeek({"Spookeez", "South", "Monster"}, 2, {"spooky"});
  addWeek({"Pico", "Philly", "Blammed"}, 3, {"pico"});
  addWeek({"Satin-Panties", "High", "Milf"}, 4, {"mom"});
  addWeek({"Cocoa", "Eggnog", "Winter-Horrorland"}, 5, {"parents-christmas", "parents-christmas", "monster-christmas"});
  addWeek({"Senpai", "Roses", "Thorns"}, 6, {"senpai", "senpai", "spirit"});

  // Each file name is saved in actualNames before its slot in controlsStrings is overwritten with
  // the display text. The two lists must keep the same order, as startReplay() and
  // changeSelection() look up the file by row index.
  for (std::size_t i = 0; i < controlsStrings.size(); ++i) {
    const std::string name = controlsStrings[i];
    actualNames.push_back(name);
    const auto replay = Replay::LoadReplay(name);
    controlsStrings[i] = rowText(name, *replay);
    rowValid_.push_back(replay->valid);
  }
  // Added after the loop, so this row has no partner in actualNames. It also keeps the row count
  // at 1 or more, which the wrapping in changeSelection() relies on.
  if (controlsStrings.empty()) controlsStrings.push_back(NO_REPLAYS);

  menuBG->color = 0xEA71FD;
  menuBG->setGraphicSize(static_cast<int>(menuBG->width * 1.1f));
  menuBG->updateHitbox();
  menuBG->screenCenter();
  menuBG->antialiasing = true;
  add(menuBG);

  grpControls = std::make_shared<fw::Group<Alphabet>>();
  add(grpControls);
  for (std::size_t i = 0; i < controlsStrings.size(); ++i) {
    auto controlLabel = std::make_shared<Alphabet>(0, 30 + 70 * static_cast<float>(i), controlsStrings[i], true, false);
    controlLabel->isMenuItem = true;
    controlLabel->targetY = static_cast<float>(i);
    grpControls->add(controlLabel);
  }

  const float h = static_cast<float>(fw::G::height);
  versionShit = std::make_shared<fw::Text>(
      5, h - 34, 0,
      "Replay Loader (ESCAPE TO GO BACK)\nNOTICE!!!! Replays are in a beta stage, and they are probably not 100% "
      "correct. expect misses and other stuff that isn't there!",
      12);
  versionShit->scrollFactor.set(0, 0);
  versionShit->setFormat("VCR OSD Mono", 16, fw::color::WHITE, fw::TextAlign::LEFT, fw::TextBorder::OUTLINE,
                         fw::color::BLACK);
  add(versionShit);

  poggerDetails = std::make_shared<fw::Text>(5, 34, 0, "Replay Details - \nnone", 12);
  poggerDetails->scrollFactor.set(0, 0);
  poggerDetails->setFormat("VCR OSD Mono", 16, fw::color::WHITE, fw::TextAlign::LEFT, fw::TextBorder::OUTLINE,
                           fw::color::BLACK);
  add(poggerDetails);

  // Has to come after the rows and poggerDetails exist, because it counts the former and writes to
  // the latter.
  changeSelection();
  MusicBeatState::create();
}

void LoadReplayState::update(float elapsed) {
  MusicBeatState::update(elapsed);
  Controls& input = controls();
  if (input.BACK()) fw::G::switchState(std::make_shared<OptionsMenu>());
  if (input.UP_P()) changeSelection(-1);
  if (input.DOWN_P()) changeSelection(1);
  // The placeholder test also protects startReplay(), which indexes actualNames without a check;
  // that list is empty when the placeholder is shown.
  if (input.ACCEPT() && controlsStrings[static_cast<std::size_t>(curSelected)] != NO_REPLAYS) startReplay();
}

// Nothing in PlayStateShared is touched until both the replay and its chart have loaded, so a
// failure leaves the menu and the shared play data as they were.
void LoadReplayState::startReplay() {
  const std::size_t index = static_cast<std::size_t>(curSelected);
  const std::string& file = actualNames[index];
  FW_TRACE("loading ", file);
  const auto replay = Replay::LoadReplay(file);
  if (!replay->valid) {
    fw::G::sound.play(Paths::sound("cancelMenu"));
    return;
  }
  const std::string song = Paths::toLowerCase(replay->replay.songName);
  const std::string folder = Paths::songFolderName(song);
  auto chart = PlayableChart::load(Highscore::formatSong(folder, replay->replay.songDiff), folder);
  if (!chart) return;

  PlayStateShared::rep = replay;
  PlayStateShared::loadRep = true;
  PlayStateShared::SONG = std::move(*chart);
  PlayStateShared::isStoryMode = false;
  PlayStateShared::storyDifficulty = replay->replay.songDiff;
  // A song outside the built-in table gives week 0 here.
  PlayStateShared::storyWeek = getWeekNumbFromSong(replay->replay.songName);
  ScreenExits::enterPlay(false);
}

void LoadReplayState::changeSelection(int change) {
  fw::G::sound.play(Paths::sound("scrollMenu"), 0.4f);
  const int count = static_cast<int>(grpControls->length());
  curSelected += change;
  // Wraps at both ends: with 3 rows, going down from row 2 gives 3 and then 0, and going up from
  // row 0 gives -1 and then 2.
  if (curSelected < 0) curSelected = count - 1;
  if (curSelected >= count) curSelected = 0;

  const std::size_t index = static_cast<std::size_t>(curSelected);
  // The "No Replays..." row has no file: its details are those of the default record.
  const auto replay = Replay::LoadReplay(index < actualNames.size() ? actualNames[index] : std::string());
  // Marked valid so that details() prints the record's fields and not "unreadable".
  if (index >= actualNames.size()) replay->valid = true;
  poggerDetails->setText(details(*replay));

  int bullShit = 0;
  grpControls->forEach([&](const fw::Ref<Alphabet>& item) {
    // Rows are placed relative to the selection: with row 1 of 3 selected the targets are -1, 0
    // and 1, and the row at 0 is the opaque one.
    item->targetY = static_cast<float>(bullShit - curSelected);
    ++bullShit;
    item->setAlpha(item->targetY == 0 ? 1.0f : 0.6f);
  });
}
