/*
 * Runs the story menu, where a week and a difficulty are chosen and the week's songs are queued
 * for play. curWeek indexes the parallel week tables, and curDifficulty runs from 0 to 2.
 * changeWeek() and changeDifficulty() keep both in range and refresh the target score, while
 * updateText() redraws the figures and the track list. selectWeek() loads the first chart, fills
 * PlayStateShared and enters the play screen a second later. The flags selectedWeek and movedBack
 * shut off input once the player has chosen or left.
 */
#include "menus/StoryMenuState.h"

#include <cmath>

#include "core/DiscordClient.h"
#include "core/Highscore.h"
#include "core/LoadingState.h"
#include "core/Paths.h"
#include "framework/G.h"
#include "framework/Notice.h"
#include "framework/Timer.h"
#include "framework/Trace.h"
#include "framework/Tween.h"
#include "gameplay/PlayStateShared.h"
#include "gameplay/PlayableChart.h"
#include "gameplay/ScreenExits.h"
#include "menus/MainMenuState.h"

namespace {

std::string upper(std::string text) {
  // The cast to unsigned char is needed because toupper() is undefined for negative values, which
  // a plain char can hold for non-ASCII bytes.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// An index means the same week in all three tables. Each character row lists the left, middle and
// right figure; the empty first name leaves the left place of week 0 blank.
StoryMenuState::StoryMenuState()
    : weekData{{"Tutorial"}, {"Nothing Rocks", "Godlike", "Tension"}},
      weekCharacters{{"", "bf", "gf"}, {"tovrin", "bf", "gf"}},
      weekNames{"", "Rockin' with a guardian angel"} {}

// An index outside weekUnlocked counts as locked, so callers can pass a week that the list does
// not cover.
bool StoryMenuState::isUnlocked(int week) {
  return week >= 0 && static_cast<std::size_t>(week) < weekUnlocked.size() &&
         weekUnlocked[static_cast<std::size_t>(week)];
}

std::string StoryMenuState::difficultySuffix(int difficulty) {
  return difficulty == 0 ? "-easy" : difficulty == 2 ? "-hard" : "";
}

void StoryMenuState::create() {
  DiscordClient::changePresence("In the Story Mode Menu", std::nullopt);
  transIn = fw::State::defaultTransIn;
  transOut = fw::State::defaultTransOut;
  persistentUpdate = persistentDraw = true;

  if (fw::G::sound.music && !fw::G::sound.music->playing()) fw::G::sound.playMusic(Paths::music("freakyMenu"), 1);

  const float w = static_cast<float>(fw::G::width);
  scoreText = std::make_shared<fw::Text>(10, 10, 0, "SCORE: 49324858", 36);
  scoreText->setFormat("VCR OSD Mono", 32);

  txtWeekTitle = std::make_shared<fw::Text>(w * 0.7f, 10, 0, "", 32);
  txtWeekTitle->setFormat("VCR OSD Mono", 32, fw::color::WHITE, fw::TextAlign::RIGHT);
  txtWeekTitle->setAlpha(0.7f);

  const auto ui_tex = Paths::getSparrowAtlas("campaign_menu_UI_assets");
  // Created early because the week rows take their position from its bottom edge, but added to the
  // screen only after them. Drawn later, it covers rows that glide up behind it.
  auto yellowBG = std::make_shared<fw::Sprite>(0, 56);
  yellowBG->makeGraphic(fw::G::width, 400, 0xFFF9CF51);

  grpWeekText = std::make_shared<fw::Group<MenuItem>>();
  add(grpWeekText);
  auto blackBarThingie = std::make_shared<fw::Sprite>();
  blackBarThingie->makeGraphic(fw::G::width, 56, 0xFF000000);
  add(blackBarThingie);
  grpWeekCharacters = std::make_shared<fw::Group<MenuCharacter>>();
  grpLocks = std::make_shared<fw::Group<fw::Sprite>>();
  add(grpLocks);
  FW_TRACE("Line 70");

  for (int i = 0; i < static_cast<int>(weekData.size()); ++i) {
    auto weekThing = std::make_shared<MenuItem>(0, yellowBG->y + yellowBG->height + 10, i);
    weekThing->setY(weekThing->y + (weekThing->height + 20) * static_cast<float>(i));
    // MenuItem glides to 480 plus 120 per step of targetY, so the starting y set above holds only
    // until its first updates.
    weekThing->targetY = static_cast<float>(i);
    grpWeekText->add(weekThing);
    weekThing->screenCenter(fw::Axes::X);
    weekThing->antialiasing = true;
    weekThing->week->antialiasing = true;
    if (!isUnlocked(i)) {
      auto lock = std::make_shared<fw::Sprite>(weekThing->width + 10 + weekThing->x);
      lock->setFrames(ui_tex);
      lock->animation.addByPrefix("lock", "lock");
      lock->animation.play("lock");
      // The ID is the week index, by which update() finds the row that this lock has to follow.
      lock->ID = i;
      lock->antialiasing = true;
      grpLocks->add(lock);
    }
  }

  FW_TRACE("Line 96");
  // The order matters: updateText() fills these by position from weekCharacters, and selectWeek()
  // plays the confirm pose on the one at index 1.
  grpWeekCharacters->add(std::make_shared<MenuCharacter>(0, 100, 0.5f, false));
  grpWeekCharacters->add(std::make_shared<MenuCharacter>(450, 25, 0.9f, true));
  grpWeekCharacters->add(std::make_shared<MenuCharacter>(850, 100, 0.5f, true));

  difficultySelectors = std::make_shared<fw::Group<fw::Sprite>>();
  add(difficultySelectors);
  FW_TRACE("Line 124");

  // The arrows are laid out from the first week row, so weekData needs at least one entry.
  const auto& first = grpWeekText->members[0];
  leftArrow = std::make_shared<fw::Sprite>(first->x + first->width + 10, first->y + 10);
  leftArrow->setFrames(ui_tex);
  leftArrow->animation.addByPrefix("idle", "arrow left");
  leftArrow->animation.addByPrefix("press", "arrow push left");
  leftArrow->animation.play("idle");
  difficultySelectors->add(leftArrow);

  sprDifficulty = std::make_shared<fw::Sprite>(leftArrow->x + 130, leftArrow->y);
  sprDifficulty->setFrames(ui_tex);
  sprDifficulty->animation.addByPrefix("easy", "EASY");
  sprDifficulty->animation.addByPrefix("normal", "NORMAL");
  sprDifficulty->animation.addByPrefix("hard", "HARD");
  sprDifficulty->animation.play("easy");
  // Replaces the "easy" picture with the one for curDifficulty. It reads leftArrow's y, so the
  // arrow must exist by now.
  changeDifficulty();
  difficultySelectors->add(sprDifficulty);

  rightArrow = std::make_shared<fw::Sprite>(sprDifficulty->x + sprDifficulty->width + 50, leftArrow->y);
  rightArrow->setFrames(ui_tex);
  rightArrow->animation.addByPrefix("idle", "arrow right");
  rightArrow->animation.addByPrefix("press", "arrow push right", 24, false);
  rightArrow->animation.play("idle");
  difficultySelectors->add(rightArrow);
  FW_TRACE("Line 150");

  add(yellowBG);
  add(grpWeekCharacters);

  txtTracklist = std::make_shared<fw::Text>(w * 0.05f, 500, 0, "Tracks", 32);
  txtTracklist->setAlignment(fw::TextAlign::CENTER);
  txtTracklist->setFont(Paths::font("vcr.ttf"));
  txtTracklist->setColor(0xFFE55777);
  add(txtTracklist);
  add(scoreText);
  add(txtWeekTitle);

  // Comes last because it writes to the figures and to txtTracklist, which must both exist.
  updateText();
  FW_TRACE("Line 165");
  MusicBeatState::create();
}

void StoryMenuState::update(float elapsed) {
  lerpScore = static_cast<int>(std::floor(lerpScore + (intendedScore - lerpScore) * 0.5));
  scoreText->setText("WEEK SCORE:" + std::to_string(lerpScore));

  // The week tables may differ in length (a mod's edit): a week without a name shows none.
  const auto week = static_cast<std::size_t>(curWeek);
  txtWeekTitle->setText(upper(week < weekNames.size() ? weekNames[week] : std::string()));
  // Worked out again after each text change, as the width depends on the title: on a 1280 wide
  // screen a title of 300 starts at 970, leaving a margin of 10.
  txtWeekTitle->x = static_cast<float>(fw::G::width) - (txtWeekTitle->width + 10);

  difficultySelectors->visible = isUnlocked(curWeek);

  // The rows glide, so each lock copies its row's y every frame. The range check skips a lock
  // whose ID has no row.
  grpLocks->forEach([&](const fw::Ref<fw::Sprite>& lock) {
    if (lock->ID >= 0 && lock->ID < grpWeekText->length())
      lock->y = grpWeekText->members[static_cast<std::size_t>(lock->ID)]->y;
  });

  Controls& input = controls();
  if (!movedBack) {
    if (!selectedWeek) {
      if (input.UP_P()) changeWeek(-1);
      if (input.DOWN_P()) changeWeek(1);
      rightArrow->animation.play(input.RIGHT() ? "press" : "idle");
      leftArrow->animation.play(input.LEFT() ? "press" : "idle");
      if (input.RIGHT_P()) changeDifficulty(1);
      if (input.LEFT_P()) changeDifficulty(-1);
    }
    if (input.ACCEPT()) selectWeek();
  }

  // Ignored once a week is chosen, so BACK can't switch screens while the delayed start is
  // pending. movedBack keeps the switch from being requested twice.
  if (input.BACK() && !movedBack && !selectedWeek) {
    fw::G::sound.play(Paths::sound("cancelMenu"));
    movedBack = true;
    fw::G::switchState(std::make_shared<MainMenuState>());
  }

  MusicBeatState::update(elapsed);
}

// The locked, empty and failed-chart cases all return before PlayStateShared is written, so the
// menu simply stays open with the old play data intact.
void StoryMenuState::selectWeek() {
  if (!isUnlocked(curWeek)) return;
  const std::vector<std::string>& playlist = weekData[static_cast<std::size_t>(curWeek)];
  if (playlist.empty()) {
    fw::G::sound.play(Paths::sound("cancelMenu"));
    fw::Notice::show("Week not started: week " + std::to_string(curWeek) + " has no songs");
    return;
  }
  // The chart is named like every other caller names it: song folder name plus difficulty suffix.
  const std::string folder = Paths::songFolderName(playlist.front());
  auto chart = PlayableChart::load(folder + difficultySuffix(curDifficulty), folder);
  if (!chart) return;

  // The sound, the flashing title and the pose start once; the flag blocks them on a further call.
  if (!stopspamming) {
    fw::G::sound.play(Paths::sound("confirmMenu"));
    grpWeekText->members[static_cast<std::size_t>(curWeek)]->startFlashing();
    grpWeekCharacters->members[1]->animation.play("bfConfirm");
    stopspamming = true;
  }

  // The complete list goes in, including the first song, whose chart is loaded here.
  PlayStateShared::storyPlaylist = playlist;
  PlayStateShared::isStoryMode = true;
  // From here update() no longer changes week or difficulty, so the screen keeps matching what was
  // stored for play.
  selectedWeek = true;
  PlayStateShared::storyDifficulty = curDifficulty;
  PlayStateShared::SONG = std::move(*chart);
  PlayStateShared::storyWeek = curWeek;
  // A week starts from zero, so no points carry over from one played earlier.
  PlayStateShared::campaignScore = 0;
  // The one-second wait lets the flashing title and the confirm pose be seen. The timer is owned
  // by this menu.
  fw::Timer::start(1, [](fw::Timer&) { ScreenExits::enterPlay(true); })->setOwner(shared_from_this());
}

// Wraps in both directions: 2 plus 1 becomes 0, and 0 minus 1 becomes 2. Called without an
// argument it just refreshes the picture and the score.
void StoryMenuState::changeDifficulty(int change) {
  curDifficulty += change;
  if (curDifficulty < 0) curDifficulty = 2;
  if (curDifficulty > 2) curDifficulty = 0;

  sprDifficulty->offset.x = 0;
  switch (curDifficulty) {
    case 0:
      sprDifficulty->animation.play("easy");
      sprDifficulty->offset.x = 20;
      break;
    case 1:
      sprDifficulty->animation.play("normal");
      sprDifficulty->offset.x = 70;
      break;
    case 2:
      sprDifficulty->animation.play("hard");
      sprDifficulty->offset.x = 20;
      break;
  }
  // Restarts the drop-in: the picture begins transparent 15 pixels above the arrow's y and ends
  // opaque 15 below it, 0.07 seconds later.
  sprDifficulty->setAlpha(0);
  sprDifficulty->y = leftArrow->y - 15;
  intendedScore = Highscore::getWeekScore(curWeek, curDifficulty);
  fw::Tween::tween(sprDifficulty, {{"y", leftArrow->y + 15}, {"alpha", 1.0}}, 0.07f);
}

void StoryMenuState::changeWeek(int change) {
  const int count = static_cast<int>(weekData.size());
  // With two weeks, going down from week 1 gives 2 and wraps to 0, and going up from week 0 gives
  // -1 and wraps to 1.
  curWeek += change;
  if (curWeek >= count) curWeek = 0;
  if (curWeek < 0) curWeek = count - 1;

  int bullShit = 0;
  grpWeekText->forEach([&](const fw::Ref<MenuItem>& item) {
    item->targetY = static_cast<float>(bullShit - curWeek);
    // Only a selected week that is unlocked is fully opaque; a locked one stays at 0.6 even when
    // selected.
    item->setAlpha(item->targetY == 0 && isUnlocked(curWeek) ? 1.0f : 0.6f);
    ++bullShit;
  });
  fw::G::sound.play(Paths::sound("scrollMenu"));
  updateText();
}

void StoryMenuState::updateText() {
  const auto week = static_cast<std::size_t>(curWeek);
  const std::vector<std::string> none;
  // A week without a character row uses the empty list, which passes "" to all three figures and
  // so hides them.
  const auto& characters = week < weekCharacters.size() ? weekCharacters[week] : none;
  for (std::size_t i = 0; i < 3 && i < static_cast<std::size_t>(grpWeekCharacters->length()); ++i)
    grpWeekCharacters->members[i]->setCharacter(i < characters.size() ? characters[i] : "");

  std::string text = "Tracks\n";
  for (const std::string& song : weekData[static_cast<std::size_t>(curWeek)]) text += "\n" + song;
  txtTracklist->setText(upper(text));
  // Centred first and then moved left by 35% of the screen width, which puts the middle of the
  // list at 15% whatever the length of its longest title.
  txtTracklist->screenCenter(fw::Axes::X);
  txtTracklist->x -= static_cast<float>(fw::G::width) * 0.35f;
  txtTracklist->setText(txtTracklist->text() + "\n");

  // The best score depends on week and difficulty together, so it is looked up here as well as in
  // changeDifficulty().
  intendedScore = Highscore::getWeekScore(curWeek, curDifficulty);
}
