/*
 * Reads the free-play song list, shows it as menu texts with icons, and starts the chosen song at
 * the chosen difficulty. create() makes one text and one icon per entry of songs, in the same
 * order, so curSelected indexes all three. changeSelection and changeDiff wrap the choice and
 * refresh intendedScore, which update() eases the displayed score towards. startSong hands the
 * choice to the play screen through the shared play fields.
 */
#include "menus/FreeplayState.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/CoolUtil.h"
#include "core/DiscordClient.h"
#include "core/Highscore.h"
#include "core/LoadingState.h"
#include "core/Paths.h"
#include "framework/Assets.h"
#include "framework/G.h"
#include "framework/Notice.h"
#include "framework/Trace.h"
#include "gameplay/PlayStateShared.h"
#include "gameplay/PlayableChart.h"
#include "gameplay/ScreenExits.h"
#include "menus/MainMenuState.h"

namespace {

// Keeps empty parts, so "a::b" gives "a", "" and "b". The result has at least one element even for
// an empty line, which parseLine relies on when it reads fields[0].
std::vector<std::string> splitColons(const std::string& line) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t found; (found = line.find(':', start)) != std::string::npos; start = found + 1)
    parts.push_back(line.substr(start, found - start));
  parts.push_back(line.substr(start));
  return parts;
}

bool isWeekLibrary(int week) { return fw::Assets::libraryPaths().count("week" + std::to_string(week)) > 0; }

}  // namespace

// Reads a leading integer and ignores what follows it: " -3" gives -3, "12abc" gives 12 and "0x1F"
// gives 31. Text without a digit gives 0, which is also the week of a line that names none.
int FreeplayState::parseWeek(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  long long value = 0;
  bool any = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    const int digit = std::isdigit(static_cast<unsigned char>(c))                  ? c - '0'
                      : base == 16 && std::isxdigit(static_cast<unsigned char>(c)) ? std::tolower(c) - 'a' + 10
                                                                                   : -1;
    if (digit < 0) break;
    any = true;
    // Since value is capped after each digit, this product stays far inside a long long however
    // many digits the text has.
    value = value * base + digit;
    if (value > INT_MAX) value = INT_MAX;  // a week number that large names no week anyway
  }
  if (!any) return 0;
  // The cap also makes the negated value fit an int.
  return static_cast<int>(negative ? -value : value);
}

// The line reads name:character:week. Missing fields become an empty character and week 0, and
// fields after the third are ignored.
SongMetadata FreeplayState::parseLine(const std::string& line) {
  const std::vector<std::string> fields = splitColons(line);
  SongMetadata meta;
  meta.songName = fields[0];
  meta.songCharacter = fields.size() > 1 ? fields[1] : "";
  meta.week = fields.size() > 2 ? parseWeek(fields[2]) : 0;
  return meta;
}

// Adds to songs only. The texts and icons are built in create(), so a song added after that would
// have neither, and changeSelection would index iconArray beyond its end.
void FreeplayState::addSong(const std::string& songName, int weekNum, const std::string& songCharacter) {
  songs.emplace_back(songName, weekNum, songCharacter);
}

void FreeplayState::addWeek(const std::vector<std::string>& songList, int weekNum,
                            const std::vector<std::string>& songCharacters) {
  std::size_t num = 0;
  for (const std::string& song : songList) {
    addSong(song, weekNum, num < songCharacters.size() ? songCharacters[num] : "");
    // A single character is shared by the whole list, as num then stays at 0. With two or more
    // they pair up by position, and songs beyond the last one get an empty character.
    if (songCharacters.size() != 1) ++num;
  }
}

void FreeplayState::create() {
  try {
    int number = 0;
    for (const std::string& line : CoolUtil::coolTextFile(Paths::txt("freeplaySonglist"))) {
      ++number;
      // A blank line names no song (an empty file is one): it would be a row that cannot be played.
      if (line.empty()) {
        FW_TRACE("Skipping blank line ", number, " of ", LIST_ID);
        continue;
      }
      songs.push_back(parseLine(line));
      // The week picks the song's asset library; one without a library falls back to the tutorial's,
      // as entering play would otherwise fail on it.
      if (int& week = songs.back().week; week < 0 || (week > 0 && !isWeekLibrary(week))) {
        FW_TRACE("Line ", number, " of ", LIST_ID, " names week ", week, ", which is no week; using 0");
        // week refers to the entry already stored in songs, so this corrects the song itself.
        week = 0;
      }
    }
    if (songs.empty()) fw::Notice::show(std::string("No songs: ") + LIST_ID);
  } catch (const fw::AssetError& e) {
    // A failed load does not stop the screen: it is built without rows, and changeSelection and
    // startSong return early when songs is empty.
    FW_TRACE("error: free-play list not loaded: ", e.id, " (", e.reason, ")");
    fw::Notice::show(std::string("No songs: ") + LIST_ID);
  }

  DiscordClient::changePresence("In the Freeplay Menu", std::nullopt);

  auto bg = std::make_shared<fw::Sprite>();
  bg->loadGraphic(Paths::image("menuBGBlue"));
  add(bg);

  grpSongs = std::make_shared<fw::Group<Alphabet>>();
  add(grpSongs);
  for (std::size_t i = 0; i < songs.size(); ++i) {
    // The y is only a starting point, 70 px apart per row; as a menu item the text then eases to
    // its own place. Being untyped, it shows just the letters of the song name.
    auto songText = std::make_shared<Alphabet>(0, 30 + 70 * static_cast<float>(i), songs[i].songName, true, false);
    songText->isMenuItem = true;
    songText->targetY = static_cast<float>(i);
    grpSongs->add(songText);
    // A line without a character gets the icon's own default face.
    auto icon = songs[i].songCharacter.empty() ? std::make_shared<HealthIcon>()
                                               : std::make_shared<HealthIcon>(songs[i].songCharacter);
    icon->sprTracker = songText;
    iconArray.push_back(icon);
    add(icon);
  }

  const float w = static_cast<float>(fw::G::width);
  scoreText = std::make_shared<fw::Text>(w * 0.7f, 5, 0, "", 32);
  scoreText->setFormat(Paths::font("vcr.ttf"), 32, fw::color::WHITE, fw::TextAlign::RIGHT);

  auto scoreBG = std::make_shared<fw::Sprite>(scoreText->x - 6, 0);
  // On a 1280 px wide screen the score text starts at 896, and this panel runs from 890 for 448
  // px, past the right edge.
  scoreBG->makeGraphic(static_cast<int>(w * 0.35f), 66, 0xFF000000);
  scoreBG->setAlpha(0.6f);
  add(scoreBG);

  diffText = std::make_shared<fw::Text>(scoreText->x, scoreText->y + 36, 0, "", 24);
  diffText->setFont(scoreText->font());
  add(diffText);
  add(scoreText);

  // Called without a change to set up the first selection. Both need what was built above:
  // changeSelection dims and lights the icons, and changeDiff writes to diffText.
  changeSelection();
  changeDiff();

  MusicBeatState::create();
}

void FreeplayState::update(float elapsed) {
  MusicBeatState::update(elapsed);

  // changeSelection starts each song at volume 0, and this fades it in by 0.5 per second, reaching
  // 0.7 after about 1.4 seconds.
  if (auto& music = fw::G::sound.music; music && music->volume() < 0.7f)
    music->setVolume(music->volume() + 0.5f * fw::G::elapsed);

  // Covers 40% of the distance per frame: from 0 towards 1000 it shows 400, then 640, then 784.
  lerpScore = static_cast<int>(std::floor(lerpScore + (intendedScore - lerpScore) * 0.4));
  // Without this snap, rounding down would stall a rising score just short of its goal: 998
  // towards 1000 gives 998.8, which floors to 998 again.
  if (std::abs(lerpScore - intendedScore) <= 10) lerpScore = intendedScore;
  scoreText->setText("PERSONAL BEST:" + std::to_string(lerpScore));

  Controls& input = controls();
  if (input.UP_P()) changeSelection(-1);
  if (input.DOWN_P()) changeSelection(1);
  if (input.LEFT_P()) changeDiff(-1);
  if (input.RIGHT_P()) changeDiff(1);
  if (input.BACK()) fw::G::switchState(std::make_shared<MainMenuState>());
  if (input.ACCEPT()) startSong();
}

void FreeplayState::startSong() {
  if (songs.empty()) return;
  const SongMetadata& song = songs[static_cast<std::size_t>(curSelected)];
  const std::string folder = Paths::songFolderName(song.songName);
  const std::string chartName = Highscore::formatSong(Highscore::scoreKeyName(song.songName), curDifficulty);
  FW_TRACE(folder);
  FW_TRACE(chartName);
  auto chart = PlayableChart::load(chartName, folder);
  // Leaves before any shared field is written, so a chart that does not load keeps the player in
  // this menu with the previous play data intact.
  if (!chart) return;
  PlayStateShared::SONG = std::move(*chart);
  PlayStateShared::isStoryMode = false;
  PlayStateShared::storyDifficulty = curDifficulty;
  // Has to be set before entering play, since the week picks the asset library.
  PlayStateShared::storyWeek = song.week;
  FW_TRACE("CUR WEEK", PlayStateShared::storyWeek);
  ScreenExits::enterPlay(false);
}

void FreeplayState::changeDiff(int change) {
  curDifficulty += change;
  // Difficulties run from 0 to 2 and wrap: left from 0 gives 2, right from 2 gives 0.
  if (curDifficulty < 0) curDifficulty = 2;
  if (curDifficulty > 2) curDifficulty = 0;
  // Only the score lookup needs a song; the label below is updated even for an empty list.
  if (!songs.empty())
    intendedScore = Highscore::getScore(Highscore::scoreKeyName(songs[static_cast<std::size_t>(curSelected)].songName),
                                        curDifficulty);
  diffText->setText(CoolUtil::difficultyString(curDifficulty).value_or(""));
}

void FreeplayState::changeSelection(int change) {
  if (songs.empty()) return;
  fw::G::sound.play(Paths::sound("scrollMenu"), 0.4f);
  const int count = static_cast<int>(songs.size());
  curSelected += change;
  // With five songs, going up from 0 gives -1 and lands on 4, and going down from 4 gives 5 and
  // lands on 0.
  if (curSelected < 0) curSelected = count - 1;
  if (curSelected >= count) curSelected = 0;

  const SongMetadata& song = songs[static_cast<std::size_t>(curSelected)];
  intendedScore = Highscore::getScore(Highscore::scoreKeyName(song.songName), curDifficulty);
  fw::G::sound.playMusic(Paths::inst(song.songName), 0);

  for (const auto& icon : iconArray) icon->setAlpha(0.6f);
  iconArray[static_cast<std::size_t>(curSelected)]->setAlpha(1);

  int bullShit = 0;
  // Each row gets its distance from the selected one: with curSelected 2, rows 0 to 4 get -2 to 2.
  // The values are whole numbers, so comparing with 0 below is exact and finds the selected row.
  grpSongs->forEach([&](const fw::Ref<Alphabet>& item) {
    item->targetY = static_cast<float>(bullShit - curSelected);
    ++bullShit;
    item->setAlpha(item->targetY == 0 ? 1.0f : 0.6f);
  });
}
