// The tab menu: the selected tab's group alone is shown and updated; clicks on tabs select them.
#include "framework/ui/TabMenu.h"

#include <gtest/gtest.h>

#include "framework/ui/Button.h"
#include "framework/ui/UiInput.h"

TEST(TabMenu, OnlyTheSelectedTabsGroupIsLive) {
  uitest::Reset reset;
  auto menu = std::make_shared<fw::ui::TabMenu>(std::vector<fw::ui::TabDef>{
      {"Song", "Song Data"}, {"Section", "Section Data"}, {"Note", "Note Data"}, {"Assets", "Assets"}});
  menu->setPosition(640, 20);
  menu->resize(300, 400);
  int songClicks = 0, noteClicks = 0;
  auto song = std::make_shared<fw::ui::TabGroup>("Song");
  song->add(std::make_shared<fw::ui::Button>(10, 10, "a", [&] { ++songClicks; }));
  auto note = std::make_shared<fw::ui::TabGroup>("Note");
  note->add(std::make_shared<fw::ui::Button>(10, 10, "b", [&] { ++noteClicks; }));
  menu->addGroup(song);
  menu->addGroup(note);
  EXPECT_EQ(menu->getTabGroup("Note"), note);
  EXPECT_EQ(menu->getTabGroup("Assets"), nullptr);

  const float bx = 640 + 15, by = 20 + fw::ui::TabMenu::TAB_HEIGHT + 4 + 15;
  uitest::click(*menu, bx, by);
  EXPECT_EQ(songClicks, 1);
  EXPECT_FALSE(note->visible);

  uitest::click(*menu, 640 + 75 * 2 + 10, 25);  // the third of four stretched tabs
  EXPECT_EQ(menu->selectedTab(), 2);
  EXPECT_EQ(menu->selectedTabName(), "Note");
  uitest::click(*menu, bx, by);
  EXPECT_EQ(songClicks, 1);
  EXPECT_EQ(noteClicks, 1);

  menu->setSelectedTab(7);  // out of range: kept
  EXPECT_EQ(menu->selectedTab(), 2);
}
