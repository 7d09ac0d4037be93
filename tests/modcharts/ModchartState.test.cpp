// The song script host on real songs of the content pack: start-up, the sandbox, time budgets,
// globals, hooks, the host functions, and the host's lifetime across retries.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <lua.hpp>

#include "characters/Boyfriend.h"
#include "characters/Character.h"
#include "characters/HealthIcon.h"
#include "core/Conductor.h"
#include "framework/Assets.h"
#include "framework/G.h"
#include "framework/Graphic.h"
#include "framework/Trace.h"
#include "gameplay/PlayHarness.h"
#include "modcharts/ModchartState.h"
#include "modcharts/ScriptGuard.h"
#include "platform/Image.h"
#include "platform/Memory.h"

namespace {

using playtest::PlayHarness;
using playtest::section;
namespace stdfs = std::filesystem;

// The tutorial's audio (100 BPM, 2.4 s a section) with notes of our own in its first section.
SongData tutorialWith(fw::Value notes, bool mustHit = true) {
  // Starting from the real chart keeps its song name and speed; only the notes are replaced.
  SongData song = PlayHarness::chart("tutorial");
  fw::Value sections = fw::Value::array({section(mustHit, std::move(notes))});
  // Three empty sections with the opposite mustHit follow, so the turn changes once, at 2400 ms.
  for (int i = 0; i < 3; ++i) sections.push_back(section(!mustHit, fw::Value::array()));
  song["notes"] = sections;
  return song;
}

// Has no behaviour: its type alone tells a test that the game went back to the menu.
class MenuMarker : public fw::State {};

// Fixture that gives each test a play harness and redirects the host's alert and menu hooks to
// itself. A test normally calls play(), which writes the script and starts the song, then
// startSong() to get past the countdown, and reads with number(), text() or global() what the
// script left in its Lua globals.
class Modchart : public ::testing::Test {
 protected:
  void SetUp() override {
    h = PlayHarness::make();
    // The skip returns from SetUp before the hooks are set, but TearDown still runs, with h null.
    if (!h) GTEST_SKIP() << "no content pack in BREV_GAME_DIR yet";
    // The lambda holds the fixture's address, so it may be called only while this test object
    // lives.
    ModchartState::alert = [this](const std::string& title, const std::string& text) {
      alerts.emplace_back(title, text);
    };
    ModchartState::mainMenuState = [] { return std::make_shared<MenuMarker>(); };
  }
  void TearDown() override {
    // The sink goes first: those set by tests refer to local vectors of the test body, which are
    // gone by now, and a line traced while the harness shuts down would write into them.
    fw::setTraceSink({});
    h.reset();
    ModchartState::reset();
    // Back to 64 MiB, because the limit is static and a test that lowers it would otherwise change
    // the ones after it.
    ScriptGuard::memoryLimit = std::size_t(64) << 20;
  }

  // Writes the script into the song's folder under the scratch working folder.
  void writeScript(const std::string& folder, const std::string& text) {
    const stdfs::path dir = h->scratch_ / "assets" / "data" / folder;
    stdfs::create_directories(dir);
    // Binary mode keeps the bytes as given, which the precompiled script needs. The temporary
    // stream closes at the end of the statement, so the file is complete before the song starts.
    std::ofstream(dir / "modchart.lua", std::ios::binary) << text;
  }
  std::shared_ptr<PlayState> play(const std::string& script, SongData chart = PlayHarness::chart("tutorial")) {
    // The folder name comes from the chart's own song name, so this has to happen before the chart
    // is moved into start().
    writeScript(Paths::songFolderName(Song::string(chart, "song").value_or("")), script);
    return h->start(std::move(chart));
  }
  // Needs a song that holds a script: luaModchart must not be null here. A script object of
  // another type would throw std::bad_cast.
  ModchartState& host() { return dynamic_cast<ModchartState&>(*PlayState::luaModchart); }
  fw::Value global(const std::string& name) { return host().getVar(name, ""); }
  double number(const std::string& name) { return ModchartState::number(global(name)); }
  std::string text(const std::string& name) {
    // The marker keeps a global that is missing or not a string apart from an empty string.
    return global(name).is_string() ? global(name).get<std::string>() : "<none>";
  }
  void call(const std::string& function, std::vector<fw::Value> args = {}) {
    // callLua answers 0 for a call that went through. The text printed on failure is filled only
    // by scripts that begin with PROBE and call through try.
    EXPECT_EQ(host().callLua(function, args), fw::Value(0)) << function << ": " << text("lastError");
  }
  void startSong(const std::shared_ptr<PlayState>& p) {
    // A failed ASSERT leaves this helper but not the test that called it. The limit is in seconds.
    ASSERT_TRUE(h->runUntil([&] { return p->songStarted; }, 5));
  }

  std::unique_ptr<PlayHarness> h;
  // Title and text of each alert, in order of arrival.
  std::vector<std::pair<std::string, std::string>> alerts;
};

// Scripts call probes through this, so an error shows its text.
const char* const PROBE = R"(
function try(f, ...)
  local ok, err = pcall(f, ...)
  if not ok then lastError = err end
  return ok, err
end
)";

}  // namespace

TEST_F(Modchart, TheSampleScriptRunsThroughItsSong) {
  const stdfs::path pack = testsupport::gameDir() / "assets" / "data" / "south";
  if (!stdfs::exists(pack / "modchart.lua")) GTEST_SKIP() << "no sample script";
  std::vector<std::string> failures;
  // Errors are collected rather than checked at once, so the song runs to its end and they are
  // reported together.
  fw::setTraceSink([&](const std::string& line) {
    if (line.find("error: script") != std::string::npos) failures.push_back(line);
  });
  // The song is read from the scratch folder, so the script and its picture have to be there
  // before start().
  stdfs::create_directories(h->scratch_ / "assets" / "data" / "south");
  for (const char* file : {"modchart.lua", "sign.png"})
    stdfs::copy_file(pack / file, h->scratch_ / "assets" / "data" / "south" / file);
  // With botplay the player's notes are hit without key presses, so the song can run unattended.
  h->save()["botplay"] = true;
  auto p = h->start(PlayHarness::chart("south"), 2);
  ASSERT_TRUE(p->executeModchart);
  ASSERT_TRUE(PlayState::luaModchart);
  EXPECT_TRUE(host().running());
  EXPECT_TRUE(global("songPos").is_null());  // nothing but start has run yet
  startSong(p);
  const double position = Conductor::songPosition;  // written before the frame moves the clock
  h->step();
  EXPECT_DOUBLE_EQ(number("songPos"), position);
  EXPECT_DOUBLE_EQ(number("bpm"), 145);

  // Past the character swaps (beats 48 and 56) and the sign's fades.
  h->runToSongTime(26000);
  EXPECT_TRUE(alerts.empty());
  ASSERT_TRUE(PlayState::luaModchart);
  EXPECT_TRUE(host().running());
  EXPECT_EQ(number("curBeat"), p->curBeat);
  EXPECT_EQ(number("curStep"), p->curStep);
  ASSERT_TRUE(PlayState::dad);
  EXPECT_EQ(PlayState::dad->curCharacter, "spooky");
  EXPECT_EQ(ModchartState::luaSprites.count("sign"), 1u);

  // The host is released when the song is over; 400 seconds is just the upper bound for getting
  // there.
  ASSERT_TRUE(h->runUntil([&] { return !PlayState::luaModchart; }, 400));
  EXPECT_EQ(ModchartState::lua, nullptr);
  EXPECT_TRUE(alerts.empty());
  fw::setTraceSink({});
  // The streamed part is evaluated only when the check fails, so front() is never called on an
  // empty vector.
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(Modchart, PublishesTheStartUpGlobals) {
  // Settings go in before play(), because the globals checked here are published while the script
  // starts.
  h->save()["downscroll"] = true;
  h->save()["scrollSpeed"] = 2.5;
  PlayState::storyDifficulty = 2;
  auto p = play("function start(song) startSong = song end");
  EXPECT_EQ(text("startSong"), "Tutorial");
  EXPECT_EQ(number("difficulty"), 2);
  // Flags reach the script as numbers: a saved true becomes 1, and the next line makes sure that
  // it is not a Lua boolean.
  EXPECT_EQ(number("downscroll"), 1);
  EXPECT_TRUE(global("downscroll").is_number());
  EXPECT_EQ(number("scrollspeed"), 2.5);
  // The global named crochet carries the length of a step, not that of a beat.
  EXPECT_DOUBLE_EQ(number("crochet"), Conductor::stepCrochet);
  EXPECT_EQ(number("screenWidth"), 1280);
  EXPECT_EQ(number("windowHeight"), 720);
  EXPECT_EQ(number("strumLine1Visible"), 1);
  EXPECT_EQ(number("showOnlyStrums"), 0);
  EXPECT_EQ(number("strumLineY"), p->strumLine->y);
  // Eight receptors, four for each side. Positions are rounded down, so a receptor at 50.5 would
  // be published as 50.
  for (int i = 0; i < 8; ++i) {
    const fw::Sprite& r = *PlayState::strumLineNotes->members[i];
    const std::string prefix = "defaultStrum" + std::to_string(i);
    EXPECT_EQ(number(prefix + "X"), std::floor(r.x)) << i;
    EXPECT_EQ(number(prefix + "Y"), std::floor(r.y)) << i;
    EXPECT_EQ(number(prefix + "Angle"), 0) << i;
  }
  EXPECT_TRUE(global("defaultStrum8X").is_null());
}

TEST_F(Modchart, WithTheSavedSpeedAtOneTheChartsSpeedIsPublished) {
  // A saved speed of 1 stands for the chart's own speed, while another value, such as the 2.5 in
  // the test above, replaces it.
  h->save()["scrollSpeed"] = 1;
  play("");
  // The fallback of -1 makes a chart without a speed fail the comparison instead of matching by
  // chance.
  EXPECT_DOUBLE_EQ(number("scrollspeed"), Song::number(PlayState::SONG, "speed").value_or(-1));
}

TEST_F(Modchart, CallsEveryHookAtItsMoment) {
  h->save()["botplay"] = true;
  fw::Value notes = fw::Value::array();
  notes.push_back({600, 0, 0});  // player (must-hit section)
  notes.push_back({900, 5, 0});  // opponent
  // count() copies each counter into a flat global such as n_update, since the test reads globals
  // by name and not the fields of a table. A hook that was never called leaves its global nil,
  // which is what the is_null checks rely on.
  auto p = play(R"(
    calls = {}
    function count(name) calls[name] = (calls[name] or 0) + 1; _G["n_" .. name] = calls[name] end
    function update(e) count("update"); lastElapsed = e end
    function stepHit(s) count("stepHit"); stepArg = s end
    function beatHit(b) count("beatHit"); beatArg = b end
    function playerOneSing(lane, pos) count("playerOneSing"); singLane = lane; singPos = pos end
    function playerTwoSing(lane, pos) count("playerTwoSing"); twoLane = lane end
    function playerOneMiss(lane, pos) count("playerOneMiss") end
    function playerOneTurn() count("playerOneTurn") end
    function playerTwoTurn() count("playerTwoTurn") end
    function keyPressed(k) count("keyPressed"); lastKey = k end
  )",
                tutorialWith(notes));
  EXPECT_TRUE(global("n_update").is_null());  // no update hook during the countdown
  startSong(p);
  h->runToSongTime(1500);
  EXPECT_GT(number("n_update"), 100);
  EXPECT_NEAR(number("lastElapsed"), PlayHarness::FRAME, 1e-6);
  EXPECT_EQ(number("stepArg"), p->curStep);
  EXPECT_EQ(number("curStep"), p->curStep);
  EXPECT_EQ(number("beatArg"), p->curBeat);
  EXPECT_EQ(number("n_playerOneSing"), 1);
  EXPECT_EQ(number("singLane"), 0);
  EXPECT_EQ(number("n_playerTwoSing"), 1);
  // Lane 5 of the chart arrives as 5 - 4 = 1: hooks count lanes from 0 on either side.
  EXPECT_EQ(number("twoLane"), 1);
  EXPECT_EQ(number("mustHit"), 1);
  EXPECT_GE(number("n_playerOneTurn"), 1);
  // The first section is the player's and lasts until 2400 ms, so at 1500 ms the opponent has not
  // had a turn.
  EXPECT_TRUE(global("n_playerTwoTurn").is_null());

  h->save()["botplay"] = false;
  // Press and release each get a frame of their own, so the key is down for one whole frame.
  h->keyDown(fw::Key::UP);
  h->step();
  h->keyUp(fw::Key::UP);
  h->step();
  EXPECT_EQ(text("lastKey"), "up");
  // Into the opponent's section: the camera turns and the script sees it.
  h->runToSongTime(2500);
  EXPECT_EQ(number("mustHit"), 0);
  EXPECT_GE(number("n_playerTwoTurn"), 1);
}

TEST_F(Modchart, ReadsItsGlobalsBackEveryFrame) {
  // The update hook copies plain globals into the ones the game reads. The test can then change
  // hide1, only or hudAngle between frames, and the next step() shows the effect.
  auto p = play(R"(
    function update(e)
      strumLine1Visible = hide1
      showOnlyStrums = only
      camHudAngle = hudAngle
      followXOffset = follow
    end
    function playerOneTurn() turns = (turns or 0) + 1 end
    hide1 = 1 only = 0 hudAngle = 0 follow = 30.9
  )",
                tutorialWith(fw::Value::array()));
  startSong(p);
  h->step();
  EXPECT_TRUE(p->healthBar->visible);
  EXPECT_TRUE(PlayState::strumLineNotes->members[0]->visible);
  // The offset moves the target, and keeps the turn (and its hook) going every frame.
  EXPECT_FLOAT_EQ(p->camFollow->x, PlayState::boyfriend->getMidpoint().x - 100 + 30);
  const double turns = number("turns");
  h->step();
  h->step();
  EXPECT_EQ(number("turns"), turns + 2);

  for (const fw::Value& hidden : {fw::Value(false), fw::Value(0), fw::Value(0.5)}) {
    // Showing the line again first means that each value has to hide it by itself. The 0.5 proves
    // that hiding is not limited to false and 0.
    host().setVar("hide1", 1);
    h->step();
    ASSERT_TRUE(PlayState::strumLineNotes->members[0]->visible);
    // setVar writes numbers only: put the value there as the script would assign it.
    lua_pushstring(ModchartState::lua, "hide1");
    ScriptValue::push(ModchartState::lua, hidden);
    // lua_rawset pops the value and the key below it, so the name must be pushed first.
    // LUA_GLOBALSINDEX addresses the table of globals.
    lua_rawset(ModchartState::lua, LUA_GLOBALSINDEX);
    h->step();
    EXPECT_FALSE(PlayState::strumLineNotes->members[0]->visible) << hidden;
    // Receptor 4 is the first of the other strum line, which strumLine1Visible must not touch.
    EXPECT_TRUE(PlayState::strumLineNotes->members[4]->visible);
  }
  host().setVar("only", 1);
  host().setVar("hudAngle", 30);
  h->step();
  for (const fw::Basic* part : {static_cast<fw::Basic*>(p->healthBar.get()), static_cast<fw::Basic*>(p->scoreTxt.get()),
                                static_cast<fw::Basic*>(p->iconP1.get())})
    EXPECT_FALSE(part->visible);
  EXPECT_FLOAT_EQ(p->camHUD->angle, 30);
  lua_pushstring(ModchartState::lua, "hudAngle");
  lua_pushstring(ModchartState::lua, "tilted");
  lua_rawset(ModchartState::lua, LUA_GLOBALSINDEX);
  h->step();
  // A string that is not a number counts as 0; the angle does not stay at the 30 of the frame
  // before.
  EXPECT_FLOAT_EQ(p->camHUD->angle, 0);
}

TEST_F(Modchart, SandboxesTheStandardLibraries) {
  // Each probe leaves a boolean global, so the loop below can name the one that failed. Bytecode
  // from string.dump is offered in three ways, to loadstring, to load as a string and to load
  // through a reader function, because each way in has to refuse it. The last two probes check
  // that dates and source text still work.
  play(std::string(PROBE) + R"(
    function start()
      noIo = io == nil
      noExecute = os.execute == nil and os.remove == nil and os.getenv == nil
      noRequire = require == nil and package == nil
      noDofile = dofile == nil and loadfile == nil
      noFfi = not pcall(function() return require("ffi") end)
      noJit = jit == nil and debug == nil
      local dumped = string.dump(function() return 1 end)
      local f, err = loadstring(dumped)
      noDumped = f == nil and type(err) == "string"
      noDumpedLoad = load(dumped) == nil
      local pieces = {dumped}
      noDumpedReader = load(function() return table.remove(pieces) end) == nil
      noBadDate = not pcall(os.date, "%Q")
      dateWorks = type(os.date("%Y-%m-%d")) == "string" and type(os.clock()) == "number"
      textLoads = loadstring("return 1 + 1")() == 2 and load("return 3")() == 3
    end
  )");
  // Comparing with true also catches a start() that broke off halfway, since the remaining globals
  // would then be null.
  for (const char* name : {"noIo", "noExecute", "noRequire", "noDofile", "noFfi", "noJit", "noDumped", "noDumpedLoad",
                           "noDumpedReader", "noBadDate", "dateWorks", "textLoads"})
    EXPECT_EQ(global(name), fw::Value(true)) << name;
  EXPECT_TRUE(alerts.empty());
}

TEST_F(Modchart, AScriptThatCannotStartShowsTheAlertAndReturnsToTheMenu) {
  // A plain Lua state, separate from the host, is enough to compile a function and take its
  // bytecode.
  lua_State* L = luaL_newstate();
  luaL_loadstring(L, "function start() end");
  std::string binary;
  lua_dump(
      L,
      [](lua_State*, const void* p, size_t sz, void* ud) {
        // lua_dump delivers the bytecode in pieces, so each is appended to the string passed as
        // ud. A result other than 0 would end the dump early.
        static_cast<std::string*>(ud)->append(static_cast<const char*>(p), sz);
        return 0;
      },
      &binary);
  lua_close(L);
  struct Case {
    const char* what;
    std::string script;
    const char* messagePart;
  };
  // The first two rows fail while loading, the other two while the chunk runs. In the last one
  // setActorX is still nil, because host functions are registered after the chunk.
  const Case cases[] = {
      {"precompiled", binary, "binary"},
      {"syntax error", "function start( end", "data/tutorial/modchart.lua:1:"},
      {"top-level error", "error('boom')", "boom"},
      {"host function at top level", "setActorX(1, 'dad')", "setActorX"},
  };
  for (const Case& c : cases) {
    alerts.clear();
    // A valid start() is appended to each script, so that the missing global further down proves
    // it was never called.
    auto p = play(c.script + "\nfunction start() started = 1 end");
    ASSERT_EQ(alerts.size(), 1u) << c.what;
    EXPECT_EQ(alerts[0].first, "Brev Engine Modcharts");
    // rfind with position 0 can match only at the very beginning, so a result of 0 means that the
    // text starts with this heading.
    EXPECT_EQ(alerts[0].second.rfind("LUA COMPILE ERROR:\n", 0), 0u) << alerts[0].second;
    EXPECT_NE(alerts[0].second.find(c.messagePart), std::string::npos) << c.what << ": " << alerts[0].second;
    ASSERT_TRUE(PlayState::luaModchart);  // dropped, still held
    EXPECT_FALSE(host().running());
    EXPECT_EQ(ModchartState::lua, nullptr);
    EXPECT_TRUE(host().getVar("started", "").is_null());
    host().die();  // nothing to close
    // The change to the menu is carried out by the next frame, not inside the failed start.
    h->step();
    EXPECT_TRUE(std::dynamic_pointer_cast<MenuMarker>(fw::G::state)) << c.what;
  }
}

TEST_F(Modchart, ReturnedValuesAndMissingHooksAreHarmless) {
  auto p = play("function update() return 1, 2 end\nreturn 5");
  EXPECT_TRUE(alerts.empty());
  startSong(p);
  // A condition that is never true makes runUntil simply play for the given time, here half a
  // second.
  h->runUntil([] { return false; }, 0.5);
  EXPECT_TRUE(host().running());
  // The hook returns 1 and 2, yet the answer is 0: its results are not handed on. A hook that does
  // not exist gives a different answer, but does not shut the host either.
  EXPECT_EQ(host().callLua("update", {}), fw::Value(0));
  EXPECT_NE(host().callLua("noSuchHook", {}), fw::Value(0));
  EXPECT_TRUE(host().running());
}

TEST_F(Modchart, AnEndlessHookIsStoppedAndTheSongPlaysOn) {
  // Must be set before the first update runs. At 20 ms the endless loop ends quickly.
  ModchartState::hookBudget = 0.02;
  auto p = play(R"(
    function update() while true do end end
    function beatHit() beats = (beats or 0) + 1 end
  )");
  startSong(p);
  h->step();
  EXPECT_FALSE(host().running());
  EXPECT_EQ(ModchartState::lua, nullptr);
  const double before = Conductor::songPosition;
  h->runUntil([] { return false; }, 1);
  // One second of frames should move the song by about 1000 ms; the 900 leaves room for frame
  // rounding.
  EXPECT_GT(Conductor::songPosition, before + 900);
  EXPECT_TRUE(PlayState::strumLineNotes->members[0]->visible);  // the screen is left as it was
}

TEST_F(Modchart, ALoopThatCatchesTheBudgetErrorIsStoppedToo) {
  ModchartState::hookBudget = 0.02;
  // pcall catches the budget error like any other, and the outer loop then starts the work again.
  // Stopping therefore has to hold beyond the first error raised.
  auto p = play("function update() while true do pcall(function() while true do end end) end end");
  startSong(p);
  h->step();
  EXPECT_FALSE(host().running());
}

TEST_F(Modchart, AnEndlessChunkFailsTheStartUp) {
  // The chunk has a budget of its own, separate from the one for hooks.
  ModchartState::chunkBudget = 0.05;
  play("while true do end");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].second.find("script time budget exceeded"), std::string::npos);
  EXPECT_EQ(ModchartState::lua, nullptr);
}

TEST_F(Modchart, AScriptTooLargeToCompileWithinTheLimitFailsTheStartUp) {
  // 1 MiB, set before play() because the script's state is created during the start.
  ScriptGuard::memoryLimit = std::size_t(1) << 20;
  std::string script = "local t = {";
  // Even at eight bytes a number, 200000 different numbers need 1600000 bytes, more than the
  // 1048576 allowed, so compiling them cannot succeed.
  for (int i = 0; i < 200000; ++i) script += std::to_string(i) + ",";
  play(script + "}");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].second.find(ScriptGuard::MEMORY_MESSAGE), std::string::npos) << alerts[0].second;
  EXPECT_EQ(ModchartState::lua, nullptr);
  // A failed start must give back what the compiler had already allocated.
  EXPECT_EQ(ScriptGuard::memoryInUse(), 0u);
}

TEST_F(Modchart, RetriesKeepOneOpenStateAndDropStaleSprites) {
  const stdfs::path sign = testsupport::gameDir() / "assets" / "data" / "south" / "sign.png";
  if (!stdfs::exists(sign)) GTEST_SKIP() << "no sample image";
  stdfs::create_directories(h->scratch_ / "assets" / "data" / "tutorial");
  stdfs::copy_file(sign, h->scratch_ / "assets" / "data" / "tutorial" / "sign.png");
  // keep() registers a sprite under the id "old". The first run calls it and the second run calls
  // probe(), which must fail to find that id.
  const std::string script = std::string(PROBE) + R"(
    function start() makeSprite("sign", "logo", false) end
    function probe() staleOk = try(setActorX, 5, "old") end
    function keep() makeSprite("sign", "old", false) end
  )";
  // Weak pointers watch the hosts without keeping them alive. After five runs the last host is
  // still in use, so the first four are the ones that have to be gone.
  std::vector<std::weak_ptr<SongScript>> hosts;
  for (int i = 0; i < 5; ++i) {
    auto p = play(script);
    ASSERT_TRUE(PlayState::luaModchart);
    EXPECT_TRUE(host().running());
    EXPECT_EQ(ModchartState::luaSprites.size(), 1u);  // only this script's sprite
    if (i == 0) call("keep");
    if (i == 1) {
      call("probe");
      EXPECT_EQ(global("staleOk"), fw::Value(false));
      EXPECT_NE(text("lastError").find("old"), std::string::npos);
    }
    hosts.push_back(PlayState::luaModchart);
  }
  // Every earlier host was shut with its play screen and is gone.
  for (std::size_t i = 0; i + 1 < hosts.size(); ++i) EXPECT_TRUE(hosts[i].expired()) << i;

  // Leaving for a song without a script leaves no host.
  h->start(PlayHarness::chart("bopeebo"), 1);
  EXPECT_FALSE(PlayState::luaModchart);
  EXPECT_EQ(ModchartState::lua, nullptr);
  EXPECT_TRUE(ModchartState::luaSprites.empty());
}

TEST_F(Modchart, AHostActsOnlyOnItsOwnPlayScreen) {
  auto p = play("function update() updates = (updates or 0) + 1 end");
  // This shared pointer keeps the host alive and callable whichever screen is the live one.
  std::shared_ptr<SongScript> kept = PlayState::luaModchart;
  kept->executeState("update", {0.1});
  EXPECT_EQ(number("updates"), 1);
  auto other = std::make_shared<PlayState>();
  PlayState::instance = other;  // another screen became the live one
  // From here the host faces a foreign screen: the hook is not run, the write is ignored and reads
  // answer null.
  kept->executeState("update", {0.1});
  kept->setVar("updates", 10);
  EXPECT_TRUE(kept->getVar("updates", "").is_null());
  // The own screen has to be back before the last check, since number() reads through getVar. The
  // counter is still 1, so neither the second update nor the write of 10 got through.
  PlayState::instance = p;
  EXPECT_EQ(number("updates"), 1);
}

TEST_F(Modchart, ActorFunctionsResolveNamesAndIds) {
  // An actor can be given by name, by number or by a string holding a number: receptor 4 is moved
  // through 4 and read back through "4". The calls that should fail go through try, so that one
  // failure does not end the probe.
  auto p = play(std::string(PROBE) + R"(
    function probe()
      setActorX(100.7, "dad"); dadX = getActorX("dad")
      setActorAngle(45.9, "boyfriend"); setActorAlpha(0.5, "boyfriend")
      setActorY(300, 4); recY = getActorY("4")
      setActorY(310, "5")
      setActorVelocityX(20.5, "girlfriend")
      setActorFlipX(1, "dad"); setActorFlipY(0.5, "dad")
      iconAlpha = getActorAlpha("iconP1")
      healthGet = getActorX("health")
      animOk = try(playActorAnimation, "0", "idle")
      nopeOk = try(setActorX, 1, "nope")
      bigOk = try(setActorX, 1, "99999999999")
      negOk = try(setActorX, 1, "-1")
      eightOk = try(setActorX, 1, 8)
      healthSetOk = try(setActorX, 1, "health")
      playActorAnimation("dad", "singLEFT")
    end
  )");
  call("probe");
  // Positions, angles and velocities lose their fraction: 100.7 becomes 100, 45.9 becomes 45 and
  // 20.5 becomes 20. Alpha keeps its 0.5.
  EXPECT_FLOAT_EQ(PlayState::dad->x, 100);
  EXPECT_EQ(number("dadX"), 100);
  EXPECT_FLOAT_EQ(PlayState::boyfriend->angle, 45);
  EXPECT_FLOAT_EQ(PlayState::boyfriend->alpha(), 0.5f);
  EXPECT_FLOAT_EQ(PlayState::strumLineNotes->members[4]->y, 300);
  EXPECT_EQ(number("recY"), 300);
  EXPECT_FLOAT_EQ(PlayState::strumLineNotes->members[5]->y, 310);
  EXPECT_FLOAT_EQ(PlayState::gf->velocity.x, 20);
  EXPECT_TRUE(PlayState::dad->flipX);
  // The value 1 flips, 0.5 does not.
  EXPECT_FALSE(PlayState::dad->flipY);
  EXPECT_EQ(number("iconAlpha"), 1);
  EXPECT_EQ(text("healthGet"), "health");  // no value: the script receives its last argument
  EXPECT_EQ(PlayState::dad->curAnimName(), "singLEFT");
  // Receptor ids run from 0 to 7, so 8 and -1 must fail, and so must 99999999999, which does not
  // fit in 32 bits. "health" can be read but is no actor to move, and a receptor does not accept
  // playActorAnimation.
  for (const char* name : {"animOk", "nopeOk", "bigOk", "negOk", "eightOk", "healthSetOk"})
    EXPECT_EQ(global(name), fw::Value(false)) << name;
  EXPECT_TRUE(host().running());
}

TEST_F(Modchart, ScaleFollowsTheHitBox) {
  play(R"(
    function probe(f) setActorScale(f, "dad") end
    function probeXY(x, y) setActorScaleXY(x, y, "dad") end
  )");
  Character& dad = *PlayState::dad;
  const float width = dad.width, scaleX = dad.scale.x, scaleY = dad.scale.y;
  // A factor of zero or below leaves the scale alone.
  for (double unchanged : {0.0, -1.0}) {
    call("probe", {unchanged});
    EXPECT_FLOAT_EQ(dad.scale.x, scaleX);
  }
  // The factor applies to the width of the hit box, which scaling does not change. Two calls with
  // 2 therefore give the same size, not four times the width.
  call("probe", {2});
  const float doubled = dad.scale.x;
  call("probe", {2});
  EXPECT_FLOAT_EQ(dad.scale.x, doubled);
  // With a hit box 150 wide and a factor of 2, the picture would be drawn 300 pixels wide,
  // whatever the width of its frame.
  EXPECT_NEAR(dad.scale.x * dad.frameWidth, static_cast<int>(width * 2), 1);
  EXPECT_FLOAT_EQ(dad.width, width);  // the hit box stays
  // A zero for the height makes it follow the width, so both axes end up at the same ratio to
  // their first scale.
  call("probeXY", {2, 0});
  EXPECT_FLOAT_EQ(dad.scale.y / scaleY, dad.scale.x / scaleX);
}

TEST_F(Modchart, HudCameraAndCharacterFunctions) {
  auto p = play(std::string(PROBE) + R"(
    function probe()
      hz = setHudZoom(1.2)
      noArgs = getProperty()
      health = getProperty("health")
      bfProp = getProperty("boyfriend")
      hudProp = getProperty("camHUD")
      setCamPosition(100.9, -20); camX = getCameraX()
      setHudPosition(5, 6); hudX = getHudX()
      setHealth(1.5)
      setStrumlineY(42.5)
      destroyedNothing = destroySprite("nothing")
      changeDadCharacter("spooky")
      changeBoyfriendCharacter("bf-car")
    end
  )");
  const HealthIcon* iconP2Before = p->iconP2.get();
  // Held so that the replaced character can still be compared with the new one after the swap.
  const fw::Ref<Character> oldDad = PlayState::dad;
  call("probe");
  EXPECT_DOUBLE_EQ(number("hz"), 1.2);
  EXPECT_FLOAT_EQ(p->camHUD->zoom(), 1.2f);
  EXPECT_TRUE(global("noArgs").is_null());
  // Read before the script calls setHealth(1.5), so this is still the starting value.
  EXPECT_DOUBLE_EQ(number("health"), 1);
  // For an object there is no value to return, so the script gets back its own argument, as with
  // getActorX("health") above.
  EXPECT_EQ(text("bfProp"), "boyfriend");
  EXPECT_EQ(text("hudProp"), "camHUD");
  EXPECT_FLOAT_EQ(fw::G::camera->x, 100);
  EXPECT_FLOAT_EQ(fw::G::camera->y, -20);
  EXPECT_EQ(number("camX"), 100);
  EXPECT_EQ(number("hudX"), 5);
  EXPECT_DOUBLE_EQ(p->health, 1.5);
  EXPECT_FLOAT_EQ(p->strumLine->y, 42.5f);
  EXPECT_EQ(global("destroyedNothing"), fw::Value(false));
  ASSERT_TRUE(PlayState::dad);
  EXPECT_NE(PlayState::dad, oldDad);
  EXPECT_EQ(PlayState::dad->curCharacter, "spooky");
  // The new character takes over the place of the old one.
  EXPECT_FLOAT_EQ(PlayState::dad->x, oldDad->x);
  EXPECT_EQ(p->iconP2->animation.name(), "spooky");
  EXPECT_EQ(p->iconP1->animation.name(), "bf-car");
  EXPECT_EQ(PlayState::boyfriend->curCharacter, "bf-car");
  // The icon is the same object as before; the swap changes its animation only.
  EXPECT_EQ(p->iconP2.get(), iconP2Before);
}

TEST_F(Modchart, ScriptSpritesFitTheScreenAndAnswerToTheirIds) {
  const stdfs::path dir = h->scratch_ / "assets" / "data" / "tutorial";
  stdfs::create_directories(dir);
  struct Picture {
    const char* name;
    int w, h, canvasW, canvasH;
  };
  // File size, then the expected canvas. Pictures shrink to fit 1280x720 with their proportions
  // kept: 2560x720 is halved to 1280x360, 500x1000 is multiplied by 0.72 to 360x720, and 100x50 is
  // small enough to stay as it is.
  const Picture images[] = {{"wide", 2560, 720, 1280, 360}, {"tall", 500, 1000, 360, 720}, {"small", 100, 50, 100, 50}};
  for (const Picture& image : images) {
    // Opaque orange, so the canvas shows whether the picture was drawn into it.
    std::vector<std::uint8_t> orange(std::size_t(image.w) * image.h * 4, 255);
    // Four bytes a pixel, all 255 at first: green becomes 128 and blue 0, while red and alpha
    // stay. That is the 0xFFFF8000 read from the canvas below, with alpha in the top byte.
    for (std::size_t i = 1; i < orange.size(); i += 4) orange[i] = 128, orange[i + 1] = 0;
    platform::Image pixels{image.w, image.h, std::move(orange)};
    std::string error;
    ASSERT_TRUE(platform::savePng(dir / (std::string(image.name) + ".png"), pixels, error)) << error;
  }
  std::ofstream(dir / "broken.png") << "not a png";
  auto p = play(std::string(PROBE) + R"(
    function make(image, id, behind) madeId = makeSprite(image, id, behind) end
    function probe()
      missingOk = try(makeSprite, "nothing", "a", false)
      brokenOk = try(makeSprite, "broken", "a", false)
      escapeOk = try(makeSprite, "../../x", "a", false)
      first = destroySprite("logo"); second = destroySprite("logo")
      afterDestroy = try(setActorX, 7, "logo")
      widthAfter = getActorWidth("logo")
    end
  )");
  for (const Picture& image : images) {
    const std::uint64_t loadsBefore = fw::Assets::fileLoads();
    call("make", {image.name, image.name, false});
    EXPECT_EQ(fw::Assets::fileLoads(), loadsBefore + 1) << image.name;
    // luaSprites holds weak pointers, so a sprite has to be locked before use, and a null result
    // means that it is gone.
    auto sprite = ModchartState::luaSprites[image.name].lock();
    ASSERT_TRUE(sprite) << image.name;
    EXPECT_EQ(sprite->frameWidth, image.canvasW) << image.name;
    EXPECT_EQ(sprite->frameHeight, image.canvasH) << image.name;
    EXPECT_EQ(sprite->getProperty("width"), fw::Value(static_cast<float>(image.canvasW)));
    ASSERT_TRUE(sprite->frames());
    const fw::Graphic& canvas = *sprite->frames()->graphic;
    EXPECT_EQ(canvas.pixel(0, 0), 0xFFFF8000u) << image.name;
    // Together with the first pixel, the opposite corner shows that the picture fills the canvas
    // to its edges.
    EXPECT_EQ(canvas.pixel(image.canvasW - 1, image.canvasH - 1), 0xFFFF8000u) << image.name;
    EXPECT_GE(p->members.size(), 1u);
  }
  // A picture used again is not read from its file again: the image cache keeps it until the screen goes.
  const std::uint64_t loads = fw::Assets::fileLoads();
  // The id is given as a number and registered as the string "4". The picture is shared with
  // "small", but the sprite is a new one.
  call("make", {"small", 4, false});
  EXPECT_EQ(text("madeId"), "4");
  EXPECT_EQ(fw::Assets::fileLoads(), loads);
  EXPECT_NE(ModchartState::luaSprites["4"].lock(), ModchartState::luaSprites["small"].lock());

  const auto gfIndex = [&] {
    for (std::size_t i = 0; i < p->members.size(); ++i)
      if (p->members[i] == PlayState::gf) return static_cast<int>(i);
    return -1;
  };
  // With behind set, the sprite is inserted at a lower index than the three characters instead of
  // after them.
  call("make", {"small", "logo", true});
  auto logo = ModchartState::luaSprites["logo"].lock();
  ASSERT_TRUE(logo);
  int logoIndex = -1, bfIndex = -1, dadIndex = -1;
  for (std::size_t i = 0; i < p->members.size(); ++i) {
    if (p->members[i] == logo) logoIndex = static_cast<int>(i);
    if (p->members[i] == PlayState::boyfriend) bfIndex = static_cast<int>(i);
    if (p->members[i] == PlayState::dad) dadIndex = static_cast<int>(i);
  }
  EXPECT_LT(logoIndex, gfIndex());
  EXPECT_LT(logoIndex, bfIndex);
  EXPECT_LT(logoIndex, dadIndex);

  call("probe");
  for (const char* name : {"missingOk", "brokenOk", "escapeOk"}) EXPECT_EQ(global(name), fw::Value(false)) << name;
  // lastError keeps the latest failure, here that of the path leading out of the song's folder.
  EXPECT_NE(text("lastError").find("makeSprite: cannot load image"), std::string::npos);
  EXPECT_EQ(global("first"), fw::Value(true));
  // Destroying a sprite twice still answers true, because its id stays known. An id that was never
  // made answers false, as "nothing" does in the test above.
  EXPECT_EQ(global("second"), fw::Value(true));
  EXPECT_EQ(global("afterDestroy"), fw::Value(true));  // the id still names the undrawn sprite
  EXPECT_FLOAT_EQ(logo->x, 7);
  EXPECT_EQ(p->members.end(), std::find(p->members.begin(), p->members.end(), logo));
}

TEST_F(Modchart, RenderedNoteFunctionsAreRangeChecked) {
  fw::Value notes = fw::Value::array();
  notes.push_back({3000, 2, 300});  // a player note held: pieces follow it
  notes.push_back({3100, 5, 0});
  auto p = play(std::string(PROBE) + R"(
    function empty() count0 = getRenderedNotes(); any0 = anyNotes() end
    function probe()
      count = getRenderedNotes(); any = anyNotes()
      t0 = getRenderedNoteStrumtime(0); lane0 = getRenderedNoteType(0); hit0 = getRenderedNoteHit(0)
      sus0 = isSustain(0); sus1 = isSustain(1); parentSus1 = isParentSustain(1)
      parentX1 = getRenderedNoteParentX(1)
      calcX0 = getRenderedNoteCalcX(0)
      w0 = getRenderedNoteWidth(0)
      setRenderedNotePos(100.5, 200.25, 0.9)
      setRenderedNoteAlpha(0.5, 1)
      setRenderedNoteAngle(30, 1)
      bad99, err99 = try(setRenderedNotePos, 100, 200, 99)
      badX = try(getRenderedNoteX, 99)
      badNeg = try(getRenderedNoteY, -1)
      badHuge = try(setRenderedNoteAlpha, 1, 1e300)
      scaleOk = try(setRenderedNoteScale, 0, 50, 0)
    end
  )",
                tutorialWith(notes));
  call("empty");
  EXPECT_EQ(number("count0"), 0);
  EXPECT_EQ(global("any0"), fw::Value(false));
  // Still in the countdown: the first note is 3200 ms ahead and already among the rendered ones.
  h->runToSongTime(-200);
  ASSERT_GE(p->notes->length(), 2);
  // Shifting the receptor shows that the calculated x follows its present place and not the one it
  // had at the start.
  PlayState::playerStrums->members[2]->x += 33;  // the current receptor is read
  call("probe");
  const Note& first = *p->notes->members[0];
  EXPECT_EQ(number("count"), p->notes->length());
  EXPECT_EQ(global("any"), fw::Value(true));
  EXPECT_DOUBLE_EQ(number("t0"), first.strumTime);
  EXPECT_EQ(number("lane0"), 2);
  EXPECT_EQ(global("hit0"), fw::Value(true));
  EXPECT_EQ(global("sus0"), fw::Value(false));
  EXPECT_EQ(global("sus1"), fw::Value(p->notes->members[1]->isSustainNote));
  EXPECT_FLOAT_EQ(static_cast<float>(number("calcX0")), PlayState::playerStrums->members[2]->x);
  // The script passed 0.9 as the index, which is cut to 0 and so names the first note. The
  // coordinates keep their fractions.
  EXPECT_TRUE(first.modifiedByLua);
  EXPECT_FLOAT_EQ(first.x, 100.5f);
  EXPECT_FLOAT_EQ(first.y, 200.25f);
  const Note& second = *p->notes->members[1];
  EXPECT_TRUE(second.modifiedByLua);
  EXPECT_FLOAT_EQ(second.alpha(), 0.5f);
  EXPECT_FLOAT_EQ(second.angle, 30);
  EXPECT_EQ(global("bad99"), fw::Value(false));
  EXPECT_NE(text("err99").find("error! you cannot set a rendered notes position when it doesnt exist! ID: 99"),
            std::string::npos);
  // An index past the end, a negative one, and 1e300, which is far outside the range of an
  // integer, all have to raise an error.
  for (const char* name : {"badX", "badNeg", "badHuge"}) EXPECT_EQ(global(name), fw::Value(false)) << name;
  EXPECT_EQ(global("scaleOk"), fw::Value(true));
  // The 50 is a height in pixels, so the scale times the frame height has to come back to it,
  // within rounding.
  EXPECT_NEAR(first.scale.y * first.frameHeight, 50, 0.5);

  // A marked note stays where the script put it.
  h->step();
  EXPECT_FLOAT_EQ(p->notes->members[0]->y, 200.25f);
}

TEST_F(Modchart, WindowFunctionsOnTheNullWindow) {
  play(std::string(PROBE) + R"(
    function probe()
      setWindowPos(100.9, 50); wx = getWindowX(); wy = getWindowY()
      setWindowPos(200); wx2 = getWindowX(); wy2 = getWindowY()
      resizeWindow(640, 360); ww = getWindowWidth(); wh = getWindowHeight()
      zeroOk = try(resizeWindow, 0, 0); ww2 = getWindowWidth()
      try(resizeWindow, -5, 100); ww3 = getWindowWidth()
      sw = getScreenWidth(); sh = getScreenHeight()
    end
    function away()
      setWindowPos(1e9, -1e9); farX = getWindowX(); farY = getWindowY()
      setWindowPos(-1e9, 1e9); lowX = getWindowX(); lowY = getWindowY()
      resizeWindow(1e6, 1e6); bigW = getWindowWidth(); bigH = getWindowHeight(); bigX = getWindowX()
    end
  )");
  call("probe");
  EXPECT_EQ(number("wx"), 100);
  EXPECT_EQ(number("wy"), 50);
  // setWindowPos(200) leaves out the second argument, which then counts as 0 and does not keep the
  // old 50.
  EXPECT_EQ(number("wx2"), 200);
  EXPECT_EQ(number("wy2"), 0);
  EXPECT_EQ(number("ww"), 640);
  EXPECT_EQ(number("wh"), 360);
  // A size of zero is ignored without an error, and a negative width does not change the window
  // either.
  EXPECT_EQ(global("zeroOk"), fw::Value(true));
  EXPECT_EQ(number("ww2"), 640);
  EXPECT_EQ(number("ww3"), 640);
  EXPECT_EQ(number("sw"), 1920);
  EXPECT_EQ(number("sh"), 1080);
  // Out of reach is never where a script puts the window: 100 px of it stay on the 1920x1080 display.
  call("away");
  // The window is 640x360 here. Its left edge stops at 1920 - 100 = 1820 on the right and at 100 -
  // 640 = -540 on the left. Downwards the limit is 1080 - 100 = 980, but upwards it is 0, so the
  // top edge never leaves the display.
  EXPECT_EQ(number("farX"), 1820);
  EXPECT_EQ(number("farY"), 0);
  EXPECT_EQ(number("lowX"), 100 - 640);
  EXPECT_EQ(number("lowY"), 980);
  // A size is limited to that of the display. The window stays at x = -540, so 1920 - 540 = 1380
  // pixels of it remain visible.
  EXPECT_EQ(number("bigW"), 1920);
  EXPECT_EQ(number("bigH"), 1080);
  EXPECT_EQ(number("bigX"), 100 - 640);  // still 100 px and more on the display
}

TEST_F(Modchart, TweensReachTheirTargetsAndCompleteOnce) {
  // Six tweens are started. Four name finished as their callback; the fade has an empty name and
  // the turn has nil, and both must run without calling anything.
  auto p = play(std::string(PROBE) + R"(
    done = {}
    function finished(what) done[#done + 1] = what; doneCount = #done; lastDone = what end
    function probe()
      tweenPos("dad", 400.9, 300, 1, "finished")
      tweenPos(4, 10, 10, 1, "finished")
      tweenHudZoomOut(1.5, 0.5, "finished")
      tweenFadeIn("boyfriend", 0, 1, "")
      tweenAngle("girlfriend", 90.7, 2, nil)
      tweenCameraZoom(1.3, 0, "finished")
      nopeOk = try(tweenPos, "nope", 1, 1, 1, "finished")
    end
  )");
  call("probe");
  EXPECT_EQ(global("nopeOk"), fw::Value(false));
  h->step();
  EXPECT_EQ(number("doneCount"), 1);  // the zero-length zoom, at the next update
  h->runUntil([] { return false; }, 0.25);
  // Half its time: cubic ease-out has covered 1 - 0.5^3 of the way, a linear one only half.
  EXPECT_NEAR(p->camHUD->zoom(), 1 + 0.5 * 0.875, 0.02);
  // Together with the time already passed, this outlasts the longest tween, the turn of two
  // seconds.
  h->runUntil([] { return false; }, 2.2);
  EXPECT_FLOAT_EQ(PlayState::dad->x, 400);
  EXPECT_FLOAT_EQ(PlayState::dad->y, 300);
  EXPECT_FLOAT_EQ(PlayState::strumLineNotes->members[4]->x, 10);
  EXPECT_FLOAT_EQ(PlayState::boyfriend->alpha(), 0);
  EXPECT_FLOAT_EQ(PlayState::gf->angle, 90);
  // Had a callback been repeated on later frames, the count would be above 4 by now.
  EXPECT_EQ(number("doneCount"), 4);
  lua_State* L = ModchartState::lua;
  // The stack belongs to the running host, so what is pushed here is popped again: each entry
  // inside the loop, the table after it.
  lua_getglobal(L, "done");
  std::vector<std::string> seen;
  for (int i = 1; i <= 4; ++i) {
    lua_rawgeti(L, -1, i);
    // The text from lua_tostring is guaranteed only while the value is on the stack, so it is
    // copied into the vector before the pop.
    seen.push_back(lua_tostring(L, -1));
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  // Tweens of equal length may finish in either order, so the names are sorted before the
  // comparison. Both zooms report "camera".
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"4", "camera", "camera", "dad"}));
}

TEST_F(Modchart, ATweenOfAnEarlierScriptCallsNothingInTheNext) {
  const std::string script = R"(
    function probe() tweenPos("dad", 10, 10, 0.5, "finished") end
    function finished() calls = (calls or 0) + 1 end
  )";
  play(script);
  call("probe");
  play(script);  // a retry mid-tween
  // Twice the length of the tween, so a surviving one would have finished. Both runs define
  // finished(), so a stray callback would show up as calls in the new script.
  h->runUntil([] { return false; }, 1);
  EXPECT_TRUE(global("calls").is_null());
}

TEST_F(Modchart, MoreThanFiveArgumentsFailTheCall) {
  // Six arguments in total, one more than a host function takes. The error is caught by try, so
  // probe() itself succeeds.
  play(std::string(PROBE) + "function probe() ok = try(setActorX, 1, 'dad', 3, 4, 5, 6) end");
  call("probe");
  EXPECT_EQ(global("ok"), fw::Value(false));
  EXPECT_NE(text("lastError").find("> 5 arguments is not supported"), std::string::npos);
}

TEST_F(Modchart, AScriptsOwnFunctionHidesTheHostOne) {
  // Host functions are registered after the chunk has run, so a hook is where a script replaces one.
  play("function start() function setActorX() mine = 1 end end function probe() setActorX(5, 'dad') end");
  const float x = PlayState::dad->x;
  call("probe");
  EXPECT_EQ(number("mine"), 1);
  // The x is unchanged, so the host's function was not run in addition to the script's.
  EXPECT_FLOAT_EQ(PlayState::dad->x, x);
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
// GCC defines a macro for the address sanitizer, while Clang answers through __has_feature. That
// question sits in an #if of its own, because a preprocessor without __has_feature could not parse
// it even behind a defined() test on the same line.
constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
#else
constexpr bool SANITIZED = false;
#endif

// One hostile script: the code (run once from the update hook, or as the chunk itself), the text its
// failure must carry, whether the host is shut for it, and the wall-clock bound of the frame (or the
// start-up) it runs in. The bounds are the budgets (0.1 s a hook, 1 s the chunk) with room for a slow,
// sanitized, loaded build: they catch a freeze, not a slow machine.
struct Hostile {
  const char* what;
  bool chunk;
  const char* code;
  const char* message;  // "" for a control row that must run clean
  // Exceeding a budget or the memory limit ends the host. An ordinary error, such as a stack
  // overflow, ends just the call and the host keeps running. In chunk rows a failure of either
  // sort ends the start.
  bool shut;
  double seconds;
};

// The sizes are chosen to pass a limit inside a few calls. Eleven levels of four shared references
// make 4^11 = 4194304 leaves out of 12 tables, so converting them one by one would explode. The
// plain search needs up to about 2^24 * 2^16 = 2^40 comparisons inside a single library call. The
// concatenation joins 40 pieces with 39 separators, about 79 MiB against a limit of 64.
const Hostile HOSTILE[] = {
    {"gsub re-entering itself", false,
     "local s = string.rep('ab', 10) local function f() string.gsub(s, '.', f) end string.gsub(s, '.', f)",
     "C stack overflow", false, 5},
    {"coroutine.wrap re-entering", false, "local function f() return coroutine.wrap(f)() end f()", "C stack overflow",
     false, 5},
    {"coroutine.resume re-entering", false,
     "local function f() local ok, e = coroutine.resume(coroutine.create(f)) error(e, 0) end f()", "C stack overflow",
     false, 5},
    {"pcall around gsub", false,
     "local function f() local ok, e = pcall(string.gsub, 'ab', '.', f) if not ok then error(e, 0) end end f()",
     "C stack overflow", false, 5},
    {"sort's comparator sorting", false,
     "local function f(a, b) table.sort({3, 2, 1}, f) return a < b end table.sort({3, 2, 1}, f)", "C stack overflow",
     false, 5},
    {"__tostring through print", false,
     "local t = setmetatable({}, {__tostring = function(t) print(t) return '' end}) print(t)", "C stack overflow",
     false, 5},
    {"__tostring through format", false,
     "local t = setmetatable({}, {__tostring = function(t) return string.format('%s', t) end}) string.format('%s', t)",
     "C stack overflow", false, 5},
    {"__index through os.time", false,
     "local t = setmetatable({}, {__index = function(t, k) return os.time(t) end}) os.time(t)", "C stack overflow",
     false, 5},
    {"load's reader loading", false, "local function r() load(r) end load(r)", "C stack overflow", false, 5},
    {"a host function's argument sharing sub-tables", false,
     "local t = {} for i = 1, 11 do t = {t, t, t, t} end setActorX(t, 'dad')", "value too large to convert", false, 5},
    {"a backtracking pattern", false, "string.find(string.rep('a', 30) .. 'b', string.rep('a*', 30) .. 'c')",
     "script time budget exceeded", true, 5},
    {"a plain search at its worst", false, "string.find(string.rep('a', 2^24), string.rep('a', 2^16) .. 'b', 1, true)",
     "script time budget exceeded", true, 5},
    {"sorting two million numbers", false, "local t = {} for i = 1, 2^21 do t[i] = -i end table.sort(t)",
     "script time budget exceeded", true, 5},
    {"an endless error handler", false, "xpcall(error, function() while true do end end)",
     "script time budget exceeded", true, 5},
    {"an endless coroutine", false, "coroutine.wrap(function() while true do end end)()", "script time budget exceeded",
     true, 5},
    {"a gigabyte string", false, "local s = string.rep('x', 2^30)", "script memory limit exceeded", true, 5},
    {"a table grown without end", false, "local t, s = {}, string.rep('x', 2^20) for i = 1, 2^32 do t[i] = s .. i end",
     "script memory limit exceeded", true, 5},
    {"a concatenation past the limit", false,
     "local t = {} for i = 1, 40 do t[i] = string.rep('x', 2^20) end local s = table.concat(t, string.rep('y', 2^20))",
     "script memory limit exceeded", true, 5},
    {"memory errors caught and retried", false, "while true do pcall(string.rep, 'x', 2^30) end",
     "script memory limit exceeded", true, 5},
    {"deep Lua recursion", false, "local function f() return 1 + f() end f()", "stack overflow", false, 5},
    {"a finalizer with the hook off", false,
     "local p = newproxy(true) getmetatable(p).__gc = function() while true do end end", "newproxy", false, 5},
    {"garbage made and dropped (control)", false,
     "local s = string.rep('x', 2^20) for i = 1, 128 do local t = {i, s .. i} end", "", false, 5},
    {"ordinary string and table work (control)", false,
     "local words = {} for w in string.gmatch('left down up right', '%a+') do words[#words + 1] = w:upper() end "
     "table.sort(words, function(a, b) return a > b end) "
     "local line = string.format('%s|%5.1f', table.concat(words, ','), 1.25) "
     "local renamed = line:gsub('(%u+)', function(w) return w:lower() end) "
     "assert(renamed == 'up,right,left,down|  1.2' or renamed == 'up,right,left,down|  1.3', renamed)",
     "", false, 5},
    {"a backtracking pattern at top level", true,
     "string.find(string.rep('a', 30) .. 'b', string.rep('a*', 30) .. 'c')", "script time budget exceeded", true, 8},
    {"a gigabyte string at top level", true, "local s = string.rep('x', 2^30)", "script memory limit exceeded", true,
     8},
    {"gsub re-entering at top level", true,
     "local s = string.rep('ab', 10) local function f() string.gsub(s, '.', f) end string.gsub(s, '.', f)",
     "C stack overflow", true, 8},
    {"deep recursion at top level", true, "local function f() return 1 + f() end f()", "stack overflow", true, 8},
};

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// Every row through the real host on the play screen with the production budgets and limits: it ends
// in time with its message, the song plays on (or the game goes back to the menu for a chunk), and the
// script's memory is given back.
TEST_F(Modchart, HostileScriptsAreStoppedAndTheGameGoesOn) {
  std::vector<std::string> lines;
  fw::setTraceSink([&](const std::string& line) { lines.push_back(line); });
  for (const Hostile& row : HOSTILE) {
    SCOPED_TRACE(row.what);
    // Each row is judged by its own trace lines and alerts alone.
    lines.clear();
    alerts.clear();
    if (row.chunk) {
      const auto started = std::chrono::steady_clock::now();
      play(row.code);
      EXPECT_LT(secondsSince(started), row.seconds);
      ASSERT_EQ(alerts.size(), 1u);
      EXPECT_NE(alerts[0].second.find(row.message), std::string::npos) << alerts[0].second;
      EXPECT_EQ(ModchartState::lua, nullptr);
      h->step();
      EXPECT_TRUE(std::dynamic_pointer_cast<MenuMarker>(fw::G::state));
    } else {
      // The flag is set before the code runs, so a row that fails without shutting the host is not
      // tried again on the next frame. Later updates return at once and let the song go on.
      auto p = play(std::string("function update() if ran then return end ran = true\n") + row.code + "\nend");
      startSong(p);
      ASSERT_TRUE(host().running());
      // Taken after the song has loaded, so the comparison at the end covers the script and not
      // the assets.
      const std::size_t before = platform::residentBytes();
      const auto started = std::chrono::steady_clock::now();
      // The update hook does not run during the countdown, so this frame is the first to execute
      // the row, and the clock measures it alone.
      h->step();
      EXPECT_LT(secondsSince(started), row.seconds);
      std::string failure;
      for (const std::string& line : lines)
        if (line.find("error: ") != std::string::npos) failure += line + "\n";
      // Tests for a non-empty message by its first character.
      if (*row.message) {
        EXPECT_NE(failure.find(row.message), std::string::npos) << failure;
      } else {
        // A control row must stay clear of the limits. The garbage row makes 128 strings of 1 MiB,
        // twice the limit in total, so it passes only if dropped strings are collected along the
        // way.
        EXPECT_TRUE(failure.empty()) << failure;
      }
      EXPECT_EQ(host().running(), !row.shut);
      // The peak may pass the limit by at most 1 MiB.
      EXPECT_LE(ScriptGuard::memoryPeak(), ScriptGuard::memoryLimit + (std::size_t(1) << 20));
      // The song plays on.
      const double position = Conductor::songPosition;
      h->runUntil([] { return false; }, 0.5);
      EXPECT_GT(Conductor::songPosition, position + 400);
      EXPECT_EQ(PlayState::instance, p);
      // Closes the hosts that survived their row; for one already shut there is nothing left to
      // do. After this no script memory may be counted.
      host().die();
      EXPECT_EQ(ScriptGuard::memoryInUse(), 0u);
      // The sanitizer keeps freed memory in quarantine: resident memory says nothing there.
      if (!SANITIZED && before > 0) {
        // The slack of 32 MiB is half the script limit, so a script's full memory being kept by
        // the process would show. A first reading of 0 is taken as no measurement.
        EXPECT_LT(platform::residentBytes(), before + (std::size_t(32) << 20));
      }
    }
  }
  // The sink refers to the local vector of lines, so it is removed before that goes out of scope.
  fw::setTraceSink({});
}
