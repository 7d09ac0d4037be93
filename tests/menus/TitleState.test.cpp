#include "menus/TitleState.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/PlayerSettings.h"
#include "menus/GlyphAtlas.h"
#include "menus/MenuHarness.h"
#include "support/TestSave.h"
#include "support/TestTlsServer.h"
#include "support/TraceCapture.h"

namespace {

using testsupport::MenuTest;

// The texts of the intro lines on screen now.
std::vector<std::string> shownLines(const TitleState& title) {
  std::vector<std::string> out;
  for (const auto& line : title.textGroup->members) out.push_back(std::static_pointer_cast<Alphabet>(line)->text);
  return out;
}

class TitleJourney : public MenuTest {
 protected:
  // Builds the title screen and waits for its scene.
  std::shared_ptr<TitleState> titleWithScene() {
    auto title = start<TitleState>();
    seconds(1.05f);
    EXPECT_TRUE(title->sceneBuilt());
    return title;
  }
  void beat(TitleState& title, int n) {
    title.curBeat = n;
    title.beatHit();
  }
};

TEST_F(TitleJourney, StartUpBindsTheSlotAndCreatesTheReplayFolder) {
  auto title = start<TitleState>();
  ASSERT_TRUE(title);
  EXPECT_TRUE(fw::G::save.isBound());
  EXPECT_EQ(fw::G::save.data.value("ghost", false), true);  // the defaults are in
  EXPECT_TRUE(std::filesystem::is_directory(cwd.path() / "assets" / "replays"));
  EXPECT_FALSE(title->sceneBuilt());
  EXPECT_EQ(StoryMenuState::weekUnlocked, (std::vector<bool>{true, true, true}));
}

TEST_F(TitleJourney, IntroLinesComeFromTheModOverlay) {
  auto title = start<TitleState>();
  std::ifstream in(testsupport::gameDir() / "mods" / "introMod" / "data" / "introText.txt");
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_FALSE(text.str().empty());
  const auto modPairs = TitleState::parseIntroText(text.str());
  EXPECT_EQ(title->getIntroTextShit(), modPairs);
  EXPECT_NE(std::find(modPairs.begin(), modPairs.end(), title->curWacky), modPairs.end());
}

TEST_F(TitleJourney, ConfirmDoesNothingBeforeTheScene) {
  auto title = start<TitleState>();
  press(fw::Key::ENTER);
  steps(10);
  EXPECT_FALSE(title->skippedIntro);
  EXPECT_FALSE(title->transitioning);
}

TEST_F(TitleJourney, FirstConfirmSkipsTheIntroTheSecondGoesToTheMainMenu) {
  auto title = titleWithScene();
  EXPECT_FALSE(title->skippedIntro);
  press(fw::Key::ENTER);
  EXPECT_TRUE(title->skippedIntro);
  EXPECT_FALSE(title->transitioning);
  EXPECT_GT(fw::G::camera->flashAlpha(), 0.9f);
  EXPECT_LT(title->indexOf(title->credGroup), 0);

  testsupport::TraceCapture trace;
  press(fw::Key::ENTER);
  EXPECT_TRUE(title->transitioning);
  EXPECT_EQ(title->titleText->animation.name(), "press");
  EXPECT_TRUE(MainMenuState::firstStart);
  press(fw::Key::ENTER);  // no second check
  seconds(1.9f);
  EXPECT_TRUE(current<TitleState>());
  auto menu = waitFor<MainMenuState>(2);
  ASSERT_TRUE(menu);
  // Without a version host the check counts as failed and still lands on the menu.
  EXPECT_EQ(trace.count("error: no version host set"), 1);
}

TEST_F(TitleJourney, ConfirmWithoutFlashingKeepsThePromptIdle) {
  auto title = titleWithScene();
  fw::G::save.data["flashing"] = false;
  press(fw::Key::ENTER);
  press(fw::Key::ENTER);
  EXPECT_TRUE(title->transitioning);
  EXPECT_EQ(title->titleText->animation.name(), "idle");
  EXPECT_GT(fw::G::camera->flashAlpha(), 0.9f);
}

TEST_F(TitleJourney, BeatsPlayTheIntroWithWatermarks) {
  auto title = titleWithScene();
  beat(*title, 1);
  EXPECT_EQ(shownLines(*title), TitleState::CREDITS);
  beat(*title, 3);
  EXPECT_EQ(shownLines(*title).back(), "present");
  beat(*title, 4);
  EXPECT_TRUE(shownLines(*title).empty());
  beat(*title, 5);
  EXPECT_EQ(shownLines(*title), (std::vector<std::string>{"Brev Engine", "by"}));
  beat(*title, 7);
  EXPECT_EQ(shownLines(*title).back(), TitleState::ENGINE_AUTHOR);
  EXPECT_FALSE(title->ngSpr->visible);
  beat(*title, 8);
  beat(*title, 9);
  EXPECT_EQ(shownLines(*title), (std::vector<std::string>{title->curWacky[0]}));
  // Lines stack 60 px apart from 200 down.
  beat(*title, 11);
  ASSERT_EQ(title->textGroup->length(), 2);
  EXPECT_FLOAT_EQ(title->textGroup->members[1]->y - title->textGroup->members[0]->y, 60);
  EXPECT_FLOAT_EQ(title->textGroup->members[0]->y, 200);
  beat(*title, 12);
  for (int b = 13; b <= 15; ++b) beat(*title, b);
  EXPECT_EQ(shownLines(*title), TitleState::TITLE_WORDS);
  beat(*title, 16);
  EXPECT_TRUE(title->skippedIntro);
}

TEST_F(TitleJourney, BeatsWithoutWatermarksShowThePartnerLogo) {
  auto title = titleWithScene();
  Main::watermarks = false;
  beat(*title, 5);
  EXPECT_EQ(shownLines(*title), (std::vector<std::string>{"In Partnership", "with"}));
  beat(*title, 7);
  EXPECT_EQ(shownLines(*title).back(), "Newgrounds");
  EXPECT_TRUE(title->ngSpr->visible);
  beat(*title, 8);
  EXPECT_FALSE(title->ngSpr->visible);
  EXPECT_TRUE(shownLines(*title).empty());
}

TEST_F(TitleJourney, TheMusicsBeatsDriveTheIntroToTheTitle) {
  auto title = titleWithScene();
  ASSERT_TRUE(fw::G::sound.music);
  EXPECT_TRUE(fw::G::sound.music->playing());
  // 16 beats at 102 BPM.
  seconds(16 * 60.0f / 102 + 0.3f);
  EXPECT_TRUE(title->skippedIntro);
  EXPECT_GT(fw::G::sound.music->volume(), 0.6f);
}

TEST_F(TitleJourney, ReturnVisitShowsTheTitleAtOnceAndSurvivesEarlyInput) {
  TitleState::initialized = true;
  auto title = start<TitleState>();
  // Beats and confirm before the scene exists do nothing.
  title->curBeat = 9;
  title->beatHit();
  press(fw::Key::ENTER);
  EXPECT_FALSE(title->skippedIntro);
  seconds(1.05f);
  EXPECT_TRUE(title->skippedIntro);
  EXPECT_LT(title->indexOf(title->credGroup), 0);
}

// A pad plugged in before launch is reported by the first input poll, after the title screen was made;
// one plugged in later arrives any time. Either way player one's default map binds, once, and the menus
// answer the pad.
TEST_F(TitleJourney, APadPresentAtLaunchOrPluggedInLaterDrivesTheMenus) {
  for (const bool atLaunch : {true, false}) {
    SCOPED_TRACE(atLaunch ? "present at launch" : "plugged in later");
    PlayerSettings::reset();
    auto title = start<TitleState>();
    auto pad = [&](platform::EventType type, fw::GamepadButton button = fw::GamepadButton::A) {
      platform::Event e;
      e.type = type;
      e.gamepad = 7;
      e.control = static_cast<int>(button);
      game->game->pushEvent(e);
    };
    auto tap = [&](fw::GamepadButton button) {
      pad(platform::EventType::GamepadButtonDown, button);
      steps(1);
      pad(platform::EventType::GamepadButtonUp, button);
      steps(1);
    };
    if (atLaunch) pad(platform::EventType::GamepadAdded);
    seconds(1.05f);
    if (!atLaunch) pad(platform::EventType::GamepadAdded);
    tap(fw::GamepadButton::START);  // skips the intro
    tap(fw::GamepadButton::START);  // leaves the title
    auto menu = waitFor<MainMenuState>(4);
    ASSERT_TRUE(menu);
    seconds(1);
    EXPECT_EQ(PlayerSettings::player1->controls->gamepadsAdded, (std::vector<int>{0}));
    const int before = menu->curSelected;
    tap(fw::GamepadButton::DPAD_DOWN);
    EXPECT_EQ(menu->curSelected, before + 1);
    // Unplugged and plugged back in, it keeps its one binding.
    pad(platform::EventType::GamepadRemoved);
    pad(platform::EventType::GamepadAdded);
    steps(1);
    EXPECT_EQ(PlayerSettings::player1->controls->gamepadsAdded, (std::vector<int>{0}));
    tap(fw::GamepadButton::DPAD_UP);
    EXPECT_EQ(menu->curSelected, before);
    game.reset();
  }
}

TEST_F(TitleJourney, SavedWeekUnlocksPatchTheStoryList) {
  testsupport::TestSave save;
  TitleState::patchWeekUnlocks();
  EXPECT_EQ(StoryMenuState::weekUnlocked, (std::vector<bool>{true, true, true}));

  save.data()["weekUnlocked"] = fw::Value::array({true, false, false, false});
  TitleState::patchWeekUnlocks();
  EXPECT_EQ(StoryMenuState::weekUnlocked, (std::vector<bool>{true, true, true, true}));

  // A saved true unlocks its index, growing the list; nothing is locked.
  StoryMenuState::weekUnlocked = {false, false, false};
  save.data()["weekUnlocked"] = fw::Value::array({false, false, false, false, true});
  TitleState::patchWeekUnlocks();
  EXPECT_EQ(StoryMenuState::weekUnlocked, (std::vector<bool>{true, false, false, false, true}));
}

TEST(TitleIntroText, SplitsLinesIntoPairs) {
  using Pairs = std::vector<std::vector<std::string>>;
  EXPECT_EQ(TitleState::parseIntroText("a--b\nc--d"), (Pairs{{"a", "b"}, {"c", "d"}}));
  // The blank line after the last newline is no pair: it would show nothing on the intro's beats.
  EXPECT_EQ(TitleState::parseIntroText("one\nx--y\r\n"), (Pairs{{"one"}, {"x", "y\r"}}));
  EXPECT_EQ(TitleState::parseIntroText("a--b--c"), (Pairs{{"a", "b", "c"}}));
  EXPECT_EQ(TitleState::parseIntroText("a--b\n\n  \nc"), (Pairs{{"a", "b"}, {"c"}}));
  EXPECT_TRUE(TitleState::parseIntroText("").empty());
  EXPECT_TRUE(TitleState::parseIntroText(" \n\n").empty());
}

// Without the intro text the screen still runs: no pairs, empty lines on beats 9 and 11.
TEST(TitleWithoutContent, MissingIntroTextGivesNoPairs) {
  testsupport::resetMenuStatics();
  testsupport::TestAssets assets;
  testsupport::addGlyphAtlas(assets);
  assets.load();
  testsupport::TraceCapture trace;
  testsupport::TempDir cwd;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(cwd.path());
  {
    testsupport::HeadlessGame game([] { return std::make_shared<TitleState>(); });
    auto title = std::dynamic_pointer_cast<TitleState>(fw::G::state);
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->curWacky.empty());
    EXPECT_TRUE(trace.contains("intro text not loaded"));
    game.steps(130);
    title->curBeat = 9;
    title->beatHit();
    title->curBeat = 11;
    title->beatHit();
    EXPECT_EQ(title->textGroup->length(), 2);
  }
  std::filesystem::current_path(previous);
  testsupport::resetMenuStatics();
}

}  // namespace

namespace {

testsupport::TestPki& pki() {
  static testsupport::TestPki instance;
  return instance;
}

// Start-up to a story song: title, confirm, the version check against a local server, the main menu,
// the story menu, and the week's first song on the play screen.
TEST_F(TitleJourney, FromStartUpToTheFirstSongOfAWeek) {
  const std::string body = "1.5.2;- nothing new";
  testsupport::TestTlsServer server(
      pki().localhostPem, pki().serverKey.pem(),
      "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  VersionCheck::host = "localhost:" + std::to_string(server.port());
  VersionCheck::options.trustedRootsPem = pki().caPem;

  titleWithScene();
  press(fw::Key::ENTER);
  press(fw::Key::ENTER);
  auto menu = waitFor<MainMenuState>(4);
  ASSERT_TRUE(menu);
  EXPECT_EQ(OutdatedSubState::needVer, "IDFK LOL");  // up to date
  press(fw::Key::ENTER);                             // story mode, during the slide-in
  auto story = waitFor<StoryMenuState>(4);
  ASSERT_TRUE(story);
  seconds(1.2f);
  press(fw::Key::ENTER);
  ASSERT_TRUE(waitFor<PlayState>(3));
  EXPECT_TRUE(PlayState::isStoryMode);
  EXPECT_EQ(PlayState::storyPlaylist, (std::vector<std::string>{"Tutorial"}));
  EXPECT_EQ(PlayState::storyWeek, 0);
  EXPECT_EQ(PlayState::storyDifficulty, 1);
  EXPECT_EQ(PlayState::SONG.value("song", ""), "Tutorial");
}

// The version check as the title screen runs it, against a local server: an older published version is
// remembered for the update notice, the same version is not, and both land on the main menu.
TEST_F(TitleJourney, ConfirmChecksThePublishedVersion) {
  struct Case {
    std::string body;
    std::string needVer;
    bool outdated;
  };
  for (const Case& c : {Case{"1.5.1;- older build", "1.5.1", true}, Case{"1.5.2;- nothing new", "IDFK LOL", false}}) {
    SCOPED_TRACE(c.body);
    testsupport::resetMenuStatics();
    testsupport::TestTlsServer server(
        pki().localhostPem, pki().serverKey.pem(),
        "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(c.body.size()) + "\r\n\r\n" + c.body);
    VersionCheck::host = "localhost:" + std::to_string(server.port());
    VersionCheck::options.trustedRootsPem = pki().caPem;
    testsupport::TraceCapture trace;
    titleWithScene();
    press(fw::Key::ENTER);
    press(fw::Key::ENTER);
    ASSERT_TRUE(waitFor<MainMenuState>(4));
    EXPECT_NE(server.lastRequest().find("GET /BrevDev/Brev-Engine/master/version.downloadMe"), std::string::npos);
    EXPECT_EQ(OutdatedSubState::needVer, c.needVer);
    EXPECT_EQ(trace.contains("outdated lmao! 1.5.1 != 1.5.2"), c.outdated);
  }
}

}  // namespace
