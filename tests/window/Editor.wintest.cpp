// The chart editor in the real window (run under xvfb-run): the checkerboard, a note in its cell and the
// tab menu are drawn where the layout puts them; typing into a field and the instrumental's end, driven by
// real X input.
#include <gtest/gtest.h>

#include <SDL.h>

#include <utility>

#include "core/Conductor.h"
#include "core/Paths.h"
#include "core/Song.h"
#include "editor/ChartingState.h"
#include "framework/G.h"
#include "framework/GridOverlay.h"
#include "gameplay/PlayState.h"
#include "support/Shot.h"
#include "support/WindowFixture.h"
#include "support/XTestInput.h"

namespace {

using testsupport::near;

// The editor on the real window, driven by real X input, with real-time audio.
class EditorWindow : public testsupport::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    if (IsSkipped()) return;
    Paths::setCurrentLevel("week1");
  }
  void TearDown() override {
    WindowFixture::TearDown();
    ChartingState::lastSection = 0;
  }
  void open(fw::Value chart) {
    PlayState::SONG = std::move(chart);
    ChartingState::lastSection = 0;
    start([this] { return ed = std::make_shared<ChartingState>(); }, Audio::Real);
    pump(10);
    ASSERT_TRUE(ed);
  }
  bool canType() const { return x.ok(); }
  // A game-area point in X screen coordinates (the window shows the game area 1:1).
  std::pair<int, int> onScreen(fw::Point p) {
    int wx = 0, wy = 0;
    game().window().position(wx, wy);
    return {wx + static_cast<int>(p.x), wy + static_cast<int>(p.y)};
  }

  testsupport::XTestInput x;
  std::shared_ptr<ChartingState> ed;
};

fw::Value chartNamed(const std::string& name) {
  fw::Value section = fw::Value::object();
  section["lengthInSteps"] = 16;
  section["mustHitSection"] = true;
  section["sectionNotes"] = fw::Value::array({fw::Value::array({400, 6, 0})});
  fw::Value chart = fw::Value::object();
  chart["song"] = name;
  chart["notes"] = fw::Value::array({section});
  chart["bpm"] = 150;
  chart["player1"] = "bf";
  chart["player2"] = "dad";
  return chart;
}

std::size_t noteCount() {
  std::size_t n = 0;
  for (const fw::Value& s : PlayState::SONG["notes"]) n += s["sectionNotes"].size();
  return n;
}

}  // namespace

TEST_F(EditorWindow, TheGridANoteAndTheTabsAreDrawn) {
  if (!fw::Assets::exists(Paths::image("NOTE_assets"), fw::AssetType::IMAGE)) GTEST_SKIP() << "no note images";
  open(chartNamed("Test"));
  const testsupport::Shot shot = shoot("editor.png");
  ASSERT_EQ(shot.width, 1280);

  const fw::Point scroll = fw::G::camera->scroll;
  auto screen = [&](float wx, float wy) { return std::pair<int, int>(int(wx - scroll.x), int(wy - scroll.y)); };
  // Cells (3, 2) and (4, 2) of the checkerboard, clear of the strum line and the cursor cell.
  auto [ax, ay] = screen(125, 85);
  auto [bx, by] = screen(165, 85);
  EXPECT_TRUE(near(shot.at(ax, ay), fw::GridOverlay::COLOR2)) << std::hex << shot.rgb(ax, ay);
  EXPECT_TRUE(near(shot.at(bx, by), fw::GridOverlay::COLOR1)) << std::hex << shot.rgb(bx, by);
  // The note 4 steps in, lane 6: its cell is mostly not grid colour.
  auto [nx, ny] = screen(240, 160);
  const int notGrid = shot.count(testsupport::Box::sized(nx, ny, 40, 40), [](testsupport::Rgb p) {
    return !near(p, fw::GridOverlay::COLOR1) && !near(p, fw::GridOverlay::COLOR2);
  });
  EXPECT_GT(notGrid, 400);
  // The tab menu's panel, fixed to the screen.
  EXPECT_TRUE(near(shot.at(640 + 290, 20 + 390), 0xFF505050)) << std::hex << shot.rgb(930, 410);
}

TEST_F(EditorWindow, TypingRenamesTheSongAndNoEditorKeyActsMeanwhile) {
  if (!canType()) GTEST_SKIP() << "no XTEST on this display";
  open(chartNamed("Test"));
  EXPECT_FALSE(SDL_IsTextInputActive());  // no text input while nothing is being typed
  const auto [fx, fy] = onScreen(ed->typingShit->getScreenPosition());
  x.click(fx + 20, fy + 5);
  pump(6);
  ASSERT_TRUE(ed->typingShit->hasFocus());
  EXPECT_TRUE(SDL_IsTextInputActive());

  const std::size_t notes = noteCount();
  const int section = ed->curSection, tab = ed->UI_box->selectedTab();
  const double time = fw::G::sound.music->time();
  x.tap("End");
  for (int i = 0; i < 4; ++i) x.tap("BackSpace");
  pump(4);
  EXPECT_EQ(ed->typingShit->text(), "");
  // W scrubs, E stretches a sustain, SPACE plays, 2 adds a note, D and TAB move: none of them here.
  x.type("Week 2");
  x.tap("d");
  x.tap("Tab");
  pump(6);
  EXPECT_EQ(ed->typingShit->text(), "Week 2d");
  x.tap("BackSpace");
  pump(3);
  EXPECT_EQ(PlayState::SONG["song"], "Week 2");
  EXPECT_EQ(noteCount(), notes);
  EXPECT_EQ(ed->curSection, section);
  EXPECT_EQ(ed->UI_box->selectedTab(), tab);
  EXPECT_FALSE(fw::G::sound.music->playing());
  EXPECT_EQ(fw::G::sound.music->time(), time);

  x.tap("Return");
  pump(3);
  EXPECT_FALSE(ed->typingShit->hasFocus());
  EXPECT_FALSE(SDL_IsTextInputActive());
  EXPECT_EQ(PlayState::SONG["song"], "Week 2");
  EXPECT_EQ(noteCount(), notes);  // ENTER went to the field, not to the play screen
  // The editor's keys act again: 2 adds a note at the song position.
  x.tap("2");
  pump(3);
  EXPECT_EQ(noteCount(), notes + 1);
}

TEST_F(EditorWindow, TheInstrumentalsEndShowsSectionZeroAndPlaysOnFromTheStart) {
  if (!canType()) GTEST_SKIP() << "no XTEST on this display";
  fw::Value chart = Song::loadFromJson("tutorial", "tutorial");
  open(std::move(chart));
  const fw::Ref<fw::Sound> music = fw::G::sound.music;
  ASSERT_TRUE(music && music->length() > 1000);
  const int last = static_cast<int>(PlayState::SONG["notes"].size()) - 2;  // the last of the chart's own
  ed->changeSection(last);
  ASSERT_EQ(ed->curSection, last);
  music->setTime(music->length() - 400);
  ed->vocals->setTime(music->time());
  const auto [cx, cy] = onScreen(fw::Point(1100, 600));  // over the window, clear of grid and tabs
  x.moveTo(cx, cy);
  pump(2);
  x.tap("space");
  bool played = false;
  for (int i = 0; i < 400 && ed->curSection != 0; ++i) {
    pump(1);
    played |= music->playing();
  }
  EXPECT_TRUE(played);
  ASSERT_EQ(ed->curSection, 0);
  pump(6);
  // The loop took the instrumental back to its start and on; the voices wait at 0.
  EXPECT_TRUE(music->playing());
  EXPECT_LT(music->time(), 1000);
  EXPECT_FALSE(ed->vocals->playing());
  EXPECT_EQ(ed->vocals->time(), 0);
  EXPECT_LT(Conductor::songPosition, 1000);
  EXPECT_EQ(ed->curSection, 0);
}
