// The drop-down: opening, choosing by click, closing, and the ids of string lists.
#include "framework/ui/DropDownMenu.h"

#include <gtest/gtest.h>

#include "framework/ui/Button.h"
#include "framework/ui/UiInput.h"

TEST(DropDownMenu, AClickOpensTheListAndAClickOnARowChoosesIt) {
  uitest::Reset reset;
  std::vector<std::string> chosen;
  auto menu = std::make_shared<fw::ui::DropDownMenu>(
      10, 100, fw::ui::DropDownMenu::makeStrIdLabelArray({"stage", "spooky", "philly"}),
      [&](const std::string& id) { chosen.push_back(id); });
  EXPECT_EQ(menu->selectedLabel(), "stage");
  menu->setSelectedLabel("spooky");
  EXPECT_EQ(menu->selectedId(), "1");
  EXPECT_TRUE(chosen.empty());

  uitest::click(*menu, 15, 105);
  ASSERT_TRUE(menu->isOpen());
  const float row = fw::ui::DropDownMenu::ROW;
  uitest::click(*menu, 15, 105 + 3 * row);  // third row
  EXPECT_FALSE(menu->isOpen());
  EXPECT_EQ(chosen, (std::vector<std::string>{"2"}));
  EXPECT_EQ(menu->selectedLabel(), "philly");

  uitest::click(*menu, 15, 105);
  uitest::click(*menu, 600, 600);  // outside: closes, chooses nothing
  EXPECT_FALSE(menu->isOpen());
  EXPECT_EQ(chosen.size(), 1u);
}

TEST(DropDownMenu, WhileOpenItTakesEveryClick) {
  uitest::Reset reset;
  auto menu = std::make_shared<fw::ui::DropDownMenu>(0, 0, fw::ui::DropDownMenu::makeStrIdLabelArray({"a", "b"}),
                                                     [](const std::string&) {});
  int clicks = 0;
  auto below = std::make_shared<fw::ui::Button>(0, 20, "under", [&] { ++clicks; });
  uitest::click(*menu, 5, 5);
  ASSERT_TRUE(menu->isOpen());
  // A click on the first row lands on the button under the list too; only the list may take it.
  uitest::feedMouse(platform::EventType::MouseMove, 5, 25);
  uitest::feedMouse(platform::EventType::MouseDown, 5, 25);
  below->update(0);
  menu->update(0);
  fw::G::mouse.endStep();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(menu->selectedLabel(), "a");
  EXPECT_EQ(fw::ui::Widget::captured, nullptr);
}
