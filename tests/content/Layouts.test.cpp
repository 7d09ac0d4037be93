// The pack's art where the game's own screens put it: the real screens are built headless on the pack,
// and the opaque pixels of each named sprite, as placed, must lie inside the 1280 × 720 screen and clear
// of their neighbours (logo, main-menu items, story difficulty and arrows, replay rows, dialogue boxes,
// health icons).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "characters/DialogueBox.h"
#include "characters/HealthIcon.h"
#include "core/CoolUtil.h"
#include "framework/Frames.h"
#include "framework/Graphic.h"
#include "gameplay/PlayHarness.h"
#include "menus/Alphabet.h"
#include "menus/LoadReplayState.h"
#include "menus/MenuHarness.h"

namespace {

// Edges in screen pixels with y growing downwards; x1 and y1 lie just past the last pixel, so x1 -
// x0 is the width.
struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool inside(float w, float h) const { return x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h; }
  // The comparisons are strict, so boxes that only touch don't overlap: 0 to 10 and 10 to 20 are
  // clear of each other.
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  // The smallest box around both, including any gap between them.
  Box joined(const Box& o) const {
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
}

// Where the opaque pixels of the sprite's current frame land on screen, as the sprite draws them (position
// less offset, scaled about the origin, flipped inside the frame; no rotation). Empty when none show.
std::optional<Box> art(const fw::Sprite& s) {
  const fw::Frame* f = s.frame();
  const auto frames = s.frames();
  // A sprite without a frame or picture counts as showing nothing, so callers must test the result
  // before using it.
  if (!f || !frames || !frames->graphic) return std::nullopt;
  const fw::Graphic& g = *frames->graphic;
  const auto& px = g.pixels();
  const int sx = static_cast<int>(f->source.x), sy = static_cast<int>(f->source.y);
  const int w = static_cast<int>(f->source.width), h = static_cast<int>(f->source.height);
  // The bounds start inside out, so the first opaque pixel sets all four, and a frame without one
  // leaves x1 at 0 for the test after the loop.
  int x0 = w, y0 = h, x1 = 0, y1 = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int gx = sx + x, gy = sy + y;
      // Pixels take four bytes with alpha last: in a picture 10 wide, pixel (2, 1) has its alpha
      // at (10 + 2) * 4 + 3 = 51. The bounds tests come first so that a frame reaching past the
      // picture's right or bottom edge is never read there. Any alpha above 0 counts as opaque.
      if (gx >= g.width() || gy >= g.height() || px[(static_cast<std::size_t>(gy) * g.width() + gx) * 4 + 3] == 0)
        continue;
      // The + 1 makes the far edge exclusive: a lone pixel at x = 5 spans 5 to 6, not an empty
      // range.
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
    }
  if (x1 <= x0) return std::nullopt;
  // The frame's offset moves the bounds from the stored rectangle into the full, untrimmed frame,
  // which the flips below need.
  float l = f->offset.x + x0, r = f->offset.x + x1, t = f->offset.y + y0, b = f->offset.y + y1;
  const auto* anim = s.animation.curAnim();
  // A flip on the sprite and one on its animation cancel out, hence the != test. Mirroring swaps
  // the edges: in a frame 100 wide, 10 to 30 becomes 70 to 90.
  if (s.flipX != (anim && anim->flipX)) std::tie(l, r) = std::pair{f->sourceSize.x - r, f->sourceSize.x - l};
  if (s.flipY != (anim && anim->flipY)) std::tie(t, b) = std::pair{f->sourceSize.y - b, f->sourceSize.y - t};
  const fw::Point at = s.getScreenPosition();
  // The origin stays put while the rest scales around it. With the sprite at 100, no offset,
  // origin 50 and scale 2, local 0 lands at 100 + 50 - 100 = 50.
  auto mapX = [&](float lx) { return at.x - s.offset.x + s.origin.x + (lx - s.origin.x) * s.scale.x; };
  auto mapY = [&](float ly) { return at.y - s.offset.y + s.origin.y + (ly - s.origin.y) * s.scale.y; };
  const float ax = mapX(l), bx = mapX(r), ay = mapY(t), by = mapY(b);
  // A negative scale reverses the mapped edges, so they are sorted again.
  return Box{std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

// The same, joined over every frame the sprite's animation shows.
std::optional<Box> artOfAnimation(fw::Sprite& s) {
  std::optional<Box> all;
  const auto* anim = s.animation.curAnim();
  std::vector<int> frames = anim ? anim->frames : std::vector<int>{};
  // Without an animation, frame 0 is measured.
  if (frames.empty()) frames.push_back(0);
  for (int index : frames) {
    // Changes the sprite itself and doesn't put the earlier frame back: afterwards it stands on
    // the last frame of the list.
    s.setFrameIndex(index);
    // Frames with no opaque pixels add nothing; the result is empty only if that holds for all of
    // them.
    if (auto b = art(s)) all = all ? all->joined(*b) : *b;
  }
  return all;
}

// A bitmap-font line: its glyphs together.
std::optional<Box> art(const Alphabet& text) {
  std::optional<Box> all;
  // Null members are skipped, and glyphs without visible pixels don't widen the line's box.
  for (const auto& glyph : text.members())
    if (glyph)
      if (auto b = art(*glyph)) all = all ? all->joined(*b) : *b;
  return all;
}

constexpr float W = 1280, H = 720;

class ScreenLayout : public testsupport::MenuTest {};

TEST_F(ScreenLayout, TheTitleLogoStandsWholeOnScreenClearOfTheDancer) {
  for (bool watermarks : {true, false}) {
    SCOPED_TRACE(watermarks ? "engine logo" : "game logo");
    // Both switches are static and outlive a pass, so they are set again before each title screen
    // starts.
    Main::watermarks = watermarks;
    TitleState::initialized = false;
    auto title = start<TitleState>();
    ASSERT_TRUE(title);
    // The scene isn't taken as ready at once; the sprites read below are used only after
    // sceneBuilt() confirms it.
    seconds(1.1f);
    ASSERT_TRUE(title->sceneBuilt());
    const auto logo = artOfAnimation(*title->logoBl), prompt = artOfAnimation(*title->titleText);
    ASSERT_TRUE(logo && prompt);
    EXPECT_TRUE(logo->inside(W, H)) << "logo " << *logo;
    EXPECT_TRUE(prompt->inside(W, H)) << "prompt " << *prompt;
    for (const char* dance : {"danceLeft", "danceRight"}) {
      // The dance has to be playing before it is measured, because artOfAnimation takes its frame
      // list from the current animation.
      title->gfDance->animation.play(dance, true);
      const auto dancer = artOfAnimation(*title->gfDance);
      ASSERT_TRUE(dancer);
      EXPECT_TRUE(dancer->inside(W, H)) << dance << " " << *dancer;
      EXPECT_FALSE(logo->overlaps(*dancer)) << "logo " << *logo << " and " << dance << " " << *dancer;
    }
    // Ends this pass's game so that the next logo is tested on a fresh one.
    game.reset();
  }
}

TEST_F(ScreenLayout, MainMenuItemsShowWholeLabelsWithoutOverlapping) {
  MainMenuState::firstStart = false;
  auto menu = start<MainMenuState>();
  ASSERT_TRUE(menu);
  seconds(0.5f);
  std::vector<Box> items;
  for (const auto& item : menu->menuItems->members) {
    std::optional<Box> both;
    for (const char* look : {"idle", "selected"}) {
      item->animation.play(look, true);
      const auto b = artOfAnimation(*item);
      ASSERT_TRUE(b) << look;
      EXPECT_TRUE(b->inside(W, H)) << "item " << item->ID << " " << look << " " << *b;
      // The two looks are joined, so the overlap check below covers an item in either state, even
      // when a neighbour is in the other.
      both = both ? both->joined(*b) : *b;
    }
    // Centred: the label's middle is the screen's middle, whatever the label.
    EXPECT_NEAR((both->x0 + both->x1) / 2, W / 2, 12) << "item " << item->ID;
    items.push_back(*both);
  }
  // Compares each pair once, not just adjacent items.
  for (std::size_t i = 0; i < items.size(); ++i)
    for (std::size_t j = i + 1; j < items.size(); ++j)
      EXPECT_FALSE(items[i].overlaps(items[j]))
          << "items " << i << " and " << j << ": " << items[i] << ", " << items[j];
}

TEST_F(ScreenLayout, StoryDifficultySitsBetweenItsArrowsBesideTheWeekTitle) {
  auto story = start<StoryMenuState>();
  ASSERT_TRUE(story);
  const char* names[] = {"easy", "normal", "hard"};
  for (int week = 0; week < static_cast<int>(story->weekData.size()); ++week) {
    // Each press moves one week on; the first pass needs none, as week 0 is expected to be
    // selected at the start.
    if (week) press(fw::Key::DOWN);
    for (int d = 0; d < 3; ++d) {
      SCOPED_TRACE(std::string("week ") + std::to_string(week) + " " + names[d]);
      // The argument is a step, not a target: going from hard (2) back to easy (0) for the next
      // week passes -2.
      story->changeDifficulty(d - story->curDifficulty);
      seconds(2.0f);  // the difficulty's drop and the titles' glide
      const auto left = art(*story->leftArrow), diff = art(*story->sprDifficulty), right = art(*story->rightArrow);
      const auto title = art(*story->grpWeekText->members[static_cast<std::size_t>(week)]->week);
      ASSERT_TRUE(left && diff && right && title);
      for (const Box* b : {&*left, &*diff, &*right, &*title}) EXPECT_TRUE(b->inside(W, H)) << *b;
      // Together the three checks fix the order from left to right as title, left arrow,
      // difficulty, right arrow; touching edges are allowed.
      EXPECT_LE(left->x1, diff->x0) << "left arrow " << *left << ", difficulty " << *diff;
      EXPECT_LE(diff->x1, right->x0) << "difficulty " << *diff << ", right arrow " << *right;
      EXPECT_LE(title->x1, left->x0) << "title " << *title << ", left arrow " << *left;
    }
  }
}

TEST_F(ScreenLayout, EveryReplayRowTheGameWritesFitsTheScreenWithItsMarker) {
  // A replay of every song at hard, as the game names them, and an unreadable one of the longest name.
  const auto songs = CoolUtil::coolTextFile(Paths::txt("freeplaySonglist"));
  ASSERT_FALSE(songs.empty());
  std::filesystem::create_directories("assets/replays");
  std::string longest;
  long long ms = 1767225600000;
  for (const std::string& line : songs) {
    // Keeps the part before the first colon; a line without one is used whole.
    const std::string name = line.substr(0, line.find(':'));
    if (name.size() > longest.size()) longest = name;
    std::string lower = name;
    // Going through unsigned char matters, since tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // The stream is a temporary, closed at the end of the statement, so each file is complete
    // before the picker starts. Raising ms each time gives every file its own time in the name.
    std::ofstream("assets/replays/replay-" + name + "-time" + std::to_string(ms++) + ".brevReplay")
        << R"({"songName":")" << lower << R"(","songDiff":2,"noteSpeed":1.5,"isDownscroll":false,"songNotes":[],)"
        << R"("replayGameVer":"1.0","timestamp":"now"})";
  }
  std::ofstream("assets/replays/replay-" + longest + "-time" + std::to_string(ms) + ".brevReplay") << "not a replay";

  auto picker = start<LoadReplayState>();
  ASSERT_TRUE(picker);
  const int rows = picker->grpControls->length();
  // One row per song plus the unreadable file, which must still be listed.
  ASSERT_EQ(rows, static_cast<int>(songs.size()) + 1);
  for (int selected = 0; selected < rows; ++selected) {
    picker->changeSelection(selected - picker->curSelected);
    seconds(0.5f);  // the rows' glide
    // The selected row and its neighbours are the ones on screen.
    std::vector<Box> shown;
    // Clamped at the ends: the first row is checked with the one after it, the last with the one
    // before, the others with both.
    for (int k = std::max(0, selected - 1); k <= std::min(rows - 1, selected + 1); ++k) {
      const auto& row = picker->grpControls->members[static_cast<std::size_t>(k)];
      const auto b = art(*row);
      ASSERT_TRUE(b) << row->text;
      EXPECT_TRUE(b->inside(W, H)) << "\"" << row->text << "\" " << *b;
      shown.push_back(*b);
    }
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_FALSE(shown[i - 1].overlaps(shown[i]));
  }
}

struct DialogueCase {
  const char* folder;
  const char* stage;
};

// Each case gets its own harness. The song and stage are static, so they are set before the box is
// constructed.
TEST(ScreenLayoutDialogue, EachBoxHoldsItsLineOnScreenAndHidesItsPortraitsCut) {
  const DialogueCase cases[] = {
      {"senpai", "school"}, {"roses", "school"}, {"thorns", "schoolEvil"}, {"nothing-rocks", "cloudsville"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    PLAY_HARNESS_OR_SKIP(h);
    PlayState::SONG = playtest::PlayHarness::chart(c.folder);
    PlayState::curStage = c.stage;
    auto box = std::make_shared<DialogueBox>(false, std::vector<std::string>{":dad:Hello there.", ":bf:Beep!"});
    // Keeps camera scroll out of the measured positions.
    box->scrollFactor.set(0, 0);
    fw::G::state->add(box);
    ASSERT_TRUE(box->hasDialogue());
    // Opening: every frame on screen.
    const auto opening = artOfAnimation(*box->box);
    ASSERT_TRUE(opening);
    EXPECT_TRUE(opening->inside(W, H)) << "opening " << *opening;
    // Waits for the opening to finish, because the panel, text, hand and portraits below are all
    // compared with the box as it stands once dialogue has begun.
    ASSERT_TRUE(h->runUntil([&] { return box->dialogueStarted; }, 5));
    const auto panel = art(*box->box);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->inside(W, H)) << "box " << *panel;
    // The typed line starts inside the box.
    const float tx = box->swagDialogue->x, ty = box->swagDialogue->y;
    // Checks the line's starting point and 32 pixels of height under it, not how far the text runs
    // to the right.
    EXPECT_TRUE(tx > panel->x0 && tx < panel->x1 && ty > panel->y0 && ty + 32 < panel->y1)
        << "line at (" << tx << ", " << ty << ") and box " << *panel;
    // The hand pointer stands in the box's corner.
    const auto hand = art(*box->handSelect);
    ASSERT_TRUE(hand);
    EXPECT_TRUE(hand->x0 >= panel->x0 && hand->x1 <= panel->x1 && hand->y0 >= panel->y0 && hand->y1 <= panel->y1)
        << "hand " << *hand << " and box " << *panel;
    // A portrait is a bust cut at its frame's bottom: that cut lies behind the box.
    for (const auto& portrait : {box->portraitLeft, box->portraitRight}) {
      const auto bust = art(*portrait);
      ASSERT_TRUE(bust);
      // With y growing downwards, the bust must end at or below the panel's top: if the panel
      // starts at 400, a bust ending at 420 passes and one ending at 390 would show its cut.
      EXPECT_GE(bust->y1, panel->y0) << "portrait " << *bust << " ends above the box " << *panel;
    }
    fw::G::state->remove(box);
  }
}

TEST(ScreenLayoutIcons, TheHealthIconsStandOnScreenAtEveryHealthWithTheBarBelowOrAbove) {
  PLAY_HARNESS_OR_SKIP(h);
  for (bool downscroll : {false, true})
    for (const char* folder : {"tutorial", "nothing-rocks", "senpai", "thorns", "cocoa"}) {
      SCOPED_TRACE(std::string(folder) + (downscroll ? ", downscroll" : ""));
      // Saved before the song starts, so that play begins with this scroll direction.
      h->save()["downscroll"] = downscroll;
      auto play = h->start(playtest::PlayHarness::chart(folder), 1);
      // Near empty, middle and near full, which puts the icons at both ends of their travel as
      // well as between.
      for (double health : {0.1, 1.0, 1.9}) {
        play->health = health;
        // The condition is never true, so this simply runs the game for 0.3 to let the icons
        // follow the new health; the result is of no interest.
        h->runUntil([] { return false; }, 0.3);
        for (const auto& icon : {play->iconP1, play->iconP2}) {
          const auto face = art(*icon);
          ASSERT_TRUE(face);
          EXPECT_TRUE(face->inside(W, H)) << "health " << health << ": " << *face;
        }
      }
    }
}

}  // namespace
