/*
 * Checks the song menu, from its text list to the start of a song. The first tests call the parser
 * and the list builder on their own. The journey tests run a whole game without a window, send key
 * presses and read the menu's fields after the steps. The last ones replace the song list with
 * none or an odd one. The chosen chart, difficulty and week are static members of the play state,
 * so a test that starts several games has to reset them in between.
 */
#include "menus/FreeplayState.h"

#include <gtest/gtest.h>

#include "menus/GlyphAtlas.h"
#include "menus/MenuHarness.h"
#include "support/TraceCapture.h"

namespace {

// Fields after the third are ignored and absent ones are empty or 0. The week is read as far as it
// makes a number: " 7th" gives 7, "0x1A" gives 26 and "week" gives 0. A negative week passes here
// and is judged later, when the list is loaded.
TEST(FreeplayList, LinesGiveSongCharacterAndWeek) {
  struct Case {
    const char* line;
    const char* song;
    const char* character;
    int week;
  };
  for (const Case& c :
       {Case{"Dad Battle:dad:1", "Dad Battle", "dad", 1}, Case{"South:spooky", "South", "spooky", 0},
        Case{"", "", "", 0}, Case{"X:y: 7th", "X", "y", 7}, Case{"X:y:-2", "X", "y", -2},
        Case{"X:y:0x1A", "X", "y", 26}, Case{"X:y:week", "X", "y", 0}, Case{"X:y:3:extra", "X", "y", 3}}) {
    const SongMetadata meta = FreeplayState::parseLine(c.line);
    EXPECT_EQ(meta.songName, c.song) << c.line;
    EXPECT_EQ(meta.songCharacter, c.character) << c.line;
    EXPECT_EQ(meta.week, c.week) << c.line;
  }
}

// A single character serves each song of the week; a longer list is matched by position. The menu
// needn't be started for this, as the call fills the song list alone.
TEST(FreeplayList, AddWeekSharesAOneElementCharacterList) {
  FreeplayState menu;
  menu.addWeek({"a", "b"}, 3, {"dad"});
  menu.addWeek({"c", "d"}, 4, {"x", "y"});
  ASSERT_EQ(menu.songs.size(), 4u);
  EXPECT_EQ(menu.songs[1].songCharacter, "dad");
  EXPECT_EQ(menu.songs[3].songCharacter, "y");
  EXPECT_EQ(menu.songs[3].week, 4);
}

class FreeplayJourney : public testsupport::MenuTest {
 protected:
  // Keys go to a menu that has finished appearing, so a press isn't lost to the transition.
  std::shared_ptr<FreeplayState> settled() {
    auto menu = start<FreeplayState>();
    seconds(1.2f);  // past the transition in
    return menu;
  }
  // Gives -1 when the song isn't listed, so callers check the result before using it as a number
  // of presses.
  int indexOf(const FreeplayState& menu, const std::string& song) {
    for (std::size_t i = 0; i < menu.songs.size(); ++i)
      if (menu.songs[i].songName == song) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(FreeplayJourney, EntryShowsTheFirstSongAtNormalWithItsInstrumental) {
  auto menu = start<FreeplayState>();
  ASSERT_FALSE(menu->songs.empty());
  EXPECT_EQ(menu->diffText->text(), "NORMAL");
  EXPECT_EQ(menu->curSelected, 0);
  ASSERT_TRUE(fw::G::sound.music);
  // The instrumental starts silent and fades in. After 2.5 s the volume has to have stopped just
  // above 0.7.
  EXPECT_FLOAT_EQ(fw::G::sound.music->volume(), 0);
  EXPECT_EQ(menu->iconArray[0]->alpha(), 1);
  EXPECT_FLOAT_EQ(menu->iconArray[1]->alpha(), 0.6f);
  seconds(2.5f);
  EXPECT_GT(fw::G::sound.music->volume(), 0.7f);
  EXPECT_LT(fw::G::sound.music->volume(), 0.72f);
}

// An item's targetY is its index less the selected one. With the last song chosen, that song has 0
// and the first has -last; the menu moves the items by these distances.
TEST_F(FreeplayJourney, SelectionAndDifficultyWrap) {
  auto menu = settled();
  const int last = static_cast<int>(menu->songs.size()) - 1;
  press(fw::Key::UP);
  EXPECT_EQ(menu->curSelected, last);
  EXPECT_FLOAT_EQ(menu->grpSongs->members[static_cast<std::size_t>(last)]->targetY, 0);
  EXPECT_FLOAT_EQ(menu->grpSongs->members[0]->targetY, static_cast<float>(-last));
  press(fw::Key::DOWN);
  EXPECT_EQ(menu->curSelected, 0);
  // Difficulties run 0 easy, 1 normal, 2 hard. From normal, one press left gives easy and the next
  // wraps round to hard.
  press(fw::Key::LEFT);
  EXPECT_EQ(menu->diffText->text(), "EASY");
  press(fw::Key::LEFT);
  EXPECT_EQ(menu->diffText->text(), "HARD");
  press(fw::Key::RIGHT);
  EXPECT_EQ(menu->diffText->text(), "EASY");
}

TEST_F(FreeplayJourney, ShownScoreEasesTowardTheBest) {
  auto menu = settled();
  // Set by hand so that the run doesn't depend on saved scores.
  menu->lerpScore = 0;
  menu->intendedScore = 1000;
  std::vector<int> shown;
  for (int i = 0; i < 11; ++i) {
    steps(1);
    shown.push_back(menu->lerpScore);
  }
  // Each step adds 40 percent of the difference and rounds down: 784 + 86.4 gives 870. From 989
  // that would give 993, but a score this close jumps to the target; without the jump, rounding
  // down would stop it short of 1000.
  EXPECT_EQ(shown, (std::vector<int>{400, 640, 784, 870, 922, 953, 971, 982, 989, 1000, 1000}));
  EXPECT_EQ(menu->scoreText->text(), "PERSONAL BEST:1000");
}

TEST_F(FreeplayJourney, AcceptStartsTheSongAtEachDifficulty) {
  struct Case {
    int presses;  // RIGHT presses from normal
    int difficulty;
    const char* chartSong;
  };
  // Two presses right go from 1 past 2 and wrap to 0, so the three cases reach each difficulty.
  for (const Case& c : {Case{0, 1, "Dad Battle"}, Case{1, 2, "Dad Battle"}, Case{2, 0, "Dad Battle"}}) {
    auto menu = settled();
    const int index = indexOf(*menu, "Dad Battle");
    ASSERT_GE(index, 0);
    for (int i = 0; i < index; ++i) press(fw::Key::DOWN);
    for (int i = 0; i < c.presses; ++i) press(fw::Key::RIGHT);
    // Has to exist before the key press, as the lines it looks for are logged while the song is
    // being accepted.
    testsupport::TraceCapture trace;
    press(fw::Key::ENTER);
    EXPECT_TRUE(trace.contains("dadbattle"));
    EXPECT_EQ(PlayState::SONG.value("song", ""), c.chartSong);
    EXPECT_FALSE(PlayState::isStoryMode);
    EXPECT_EQ(PlayState::storyDifficulty, c.difficulty);
    EXPECT_EQ(PlayState::storyWeek, 1);
    EXPECT_TRUE(trace.contains("CUR WEEK1"));
    EXPECT_TRUE(waitFor<PlayState>(3)) << c.difficulty;
    // The game goes first and the statics after it, so the next case starts again at normal
    // difficulty with no chart loaded.
    game.reset();
    testsupport::resetMenuStatics();
  }
}

TEST_F(FreeplayJourney, MissingChartOrAudioStaysWithANotice) {
  auto menu = settled();
  // Renaming an entry in the running menu stands for a list that names a song without files. The
  // notice carries the folder form of the name, with hyphens for spaces.
  menu->songs[0].songName = "No Such Song";
  press(fw::Key::ENTER);
  // A failed load must leave the chart null, or a later state could take it for a chosen song.
  EXPECT_TRUE(PlayState::SONG.is_null());
  EXPECT_NE(fw::Notice::current().find("Chart not loaded: "), std::string::npos);
  EXPECT_NE(fw::Notice::current().find("no-such-song"), std::string::npos);
  seconds(0.5f);
  EXPECT_EQ(current<FreeplayState>(), menu);

  // An empty name is refused in the same way and the menu stays open.
  menu->songs[0].songName = "";  // a blank line of the list
  press(fw::Key::ENTER);
  EXPECT_TRUE(PlayState::SONG.is_null());
  EXPECT_EQ(current<FreeplayState>(), menu);
}

TEST_F(FreeplayJourney, BackGoesToTheMainMenu) {
  settled();
  press(fw::Key::ESCAPE);
  EXPECT_TRUE(waitFor<MainMenuState>(2));
}

// Without its list the menu is empty, says so, and only BACK acts.
TEST(FreeplayWithoutList, EmptyMenuWithANotice) {
  // This test has no fixture, so it resets the static menu state itself, here and again at the
  // end.
  testsupport::resetMenuStatics();
  testsupport::TestAssets assets;
  testsupport::addGlyphAtlas(assets);
  assets.load();
  // The save is bound inside the factory, so it is ready before the menu is constructed.
  testsupport::HeadlessGame game([] {
    fw::G::save.bind("bopple", "gorblefinch42");
    return std::make_shared<FreeplayState>();
  });
  auto menu = std::dynamic_pointer_cast<FreeplayState>(fw::G::state);
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->songs.empty());
  EXPECT_EQ(fw::Notice::current(), "No songs: data/freeplaySonglist.txt");
  // Lets the transition in finish; keys sent during it would prove nothing about the empty menu.
  game.steps(150);
  for (fw::Key key : {fw::Key::UP, fw::Key::LEFT, fw::Key::ENTER}) {
    // Down and up each get a step of their own, so the game sees a separate press for every key.
    game.key(platform::EventType::KeyDown, key);
    game.steps(1);
    game.key(platform::EventType::KeyUp, key);
    game.steps(1);
  }
  // Still the same object: selecting, changing difficulty and accepting must cope with an empty
  // list without leaving the menu.
  EXPECT_EQ(fw::G::state, menu);
  game.key(platform::EventType::KeyDown, fw::Key::ESCAPE);
  game.steps(200);
  EXPECT_TRUE(std::dynamic_pointer_cast<MainMenuState>(fw::G::state));
  testsupport::resetMenuStatics();
}

// An empty list is a menu without songs; blank lines are no songs, and weeks without a library fall back
// to the tutorial's, each with a log line.
TEST(FreeplayWithoutList, BlankLinesAndUnknownWeeksOfTheList) {
  struct Case {
    const char* list;
    std::vector<std::pair<std::string, int>> songs;
  };
  // A line of spaces counts as blank. In the third list week 1 is kept because its library is
  // added below, while 99 and -2 become 0; the songs themselves stay.
  const Case cases[] = {
      {"", {}},
      {"\n \n", {}},
      {"A:dad:1\n\nB:dad:99\n  \nC:dad:-2\nD:dad:0", {{"A", 1}, {"B", 0}, {"C", 0}, {"D", 0}}},
  };
  for (const Case& c : cases) {
    testsupport::resetMenuStatics();
    testsupport::TestAssets assets;
    testsupport::addGlyphAtlas(assets);
    // Adding the "week1" library is what makes week 1 a known week here.
    assets.add("default", "data/freeplaySonglist.txt", "TEXT", c.list).library("week1").load();
    testsupport::TraceCapture trace;
    testsupport::HeadlessGame game([] {
      fw::G::save.bind("bopple", "gorblefinch42");
      return std::make_shared<FreeplayState>();
    });
    auto menu = std::dynamic_pointer_cast<FreeplayState>(fw::G::state);
    ASSERT_TRUE(menu);
    std::vector<std::pair<std::string, int>> songs;
    for (const SongMetadata& s : menu->songs) songs.emplace_back(s.songName, s.week);
    EXPECT_EQ(songs, c.songs) << c.list;
    if (c.songs.empty()) {
      EXPECT_EQ(fw::Notice::current(), "No songs: data/freeplaySonglist.txt");
    } else {
      EXPECT_TRUE(trace.contains("Skipping blank line 2 of data/freeplaySonglist.txt"));
      EXPECT_TRUE(trace.contains("Line 3 of data/freeplaySonglist.txt names week 99, which is no week; using 0"));
    }
    // One frame shows that the menu also updates with the odd list, not just that it loads.
    game.steps(1);
  }
  testsupport::resetMenuStatics();
}

}  // namespace
