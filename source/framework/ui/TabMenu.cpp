/*
 * Builds one button per tab and shows the group of the selected one. tabs_, tabButtons and groups_
 * are parallel, so one index serves all three. Resizing, selecting a tab and adding a group all
 * finish in layout(), which places the buttons, tints the selected one and sets which group is
 * visible and active.
 */
#include "framework/ui/TabMenu.h"

#include "framework/ui/InputText.h"

namespace fw::ui {

TabMenu::TabMenu(std::vector<TabDef> tabs, bool stretchTabs) : tabs_(std::move(tabs)), stretch_(stretchTabs) {
  background = std::make_shared<Sprite>(0, TAB_HEIGHT);
  background->makeGraphic(1, 1, 0xFF505050, true);
  add(background);
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    // Captured by value, so each button keeps its own index after the loop ends.
    const int index = static_cast<int>(i);
    auto button = std::make_shared<Button>(0, 0, tabs_[i].label, [this, index] { setSelectedTab(index); });
    add(button);
    tabButtons.push_back(button);
  }
  // Slots stay null until addGroup() fills them, so code that walks groups_ must check for null.
  groups_.resize(tabs_.size());
  resize(300, 400);
}

void TabMenu::resize(float w, float h) {
  boxWidth = w;
  boxHeight = h;
  sync();
  background->makeGraphic(static_cast<int>(w), static_cast<int>(h) - TAB_HEIGHT, 0xFF505050, true);
  layout();
}

void TabMenu::layout() {
  sync();
  const int n = static_cast<int>(tabButtons.size());
  for (int i = 0; i < n; ++i) {
    // Stretched, three tabs in a 300 pixel box get 100 each; otherwise each has the standard
    // button width and boxWidth plays no part.
    const float tw = stretch_ && n > 0 ? boxWidth / n : static_cast<float>(Button::WIDTH);
    Button& b = *tabButtons[i];
    b.setPosition(x + tw * i, y);
    b.boxWidth = tw;
    b.background->setGraphicSize(static_cast<int>(tw), Button::HEIGHT);
    b.background->updateHitbox();
    b.labelText->setFieldWidth(tw);
    b.background->color = i == selected_ ? 0xFFFFFF : 0xA0A0A0;
  }
  for (int i = 0; i < static_cast<int>(groups_.size()); ++i) {
    if (!groups_[i]) continue;
    groups_[i]->visible = groups_[i]->active = i == selected_;
    // A hidden field takes no more keys.
    if (i != selected_)
      forEachWidget(*groups_[i], [](Widget& w) {
        // Dropping focus here also runs the field's onFocusLost, so a value typed just before
        // switching tabs is still reported.
        if (auto* field = dynamic_cast<InputText*>(&w); field && field->hasFocus()) field->setFocus(false);
      });
  }
}

void TabMenu::setSelectedTab(int index) {
  if (index < 0 || index >= static_cast<int>(tabs_.size())) return;
  selected_ = index;
  layout();
}

// Needs at least one tab: selected_ starts at 0 even when the list is empty.
const std::string& TabMenu::selectedTabName() const { return tabs_[selected_].name; }

void TabMenu::addGroup(const Ref<TabGroup>& group) {
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    if (tabs_[i].name != group->name) continue;
    // A second group with the same name replaces the first, which is taken out so the two never
    // overlap.
    if (groups_[i]) remove(groups_[i], true);
    groups_[i] = group;
    group->setPosition(0, TAB_HEIGHT + 4);
    add(group);
    // Hides the new group at once unless its tab is the selected one. A group whose name matches
    // no tab never gets here and is not added.
    layout();
    return;
  }
}

Ref<TabGroup> TabMenu::getTabGroup(const std::string& groupName) const {
  for (std::size_t i = 0; i < tabs_.size(); ++i)
    if (tabs_[i].name == groupName) return groups_[i];
  return nullptr;
}

}  // namespace fw::ui
