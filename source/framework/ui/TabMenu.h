#pragma once
// A box with a row of tabs along its top; each tab shows its own widget group below the row, the others
// are hidden and inactive.
#include <string>
#include <vector>

#include "framework/ui/Button.h"
#include "framework/ui/Widget.h"

namespace fw::ui {

struct TabDef {
  std::string name;   // the group name
  std::string label;  // the tab's text
};

// The widgets of one tab; name matches its tab.
class TabGroup : public Widget {
 public:
  explicit TabGroup(std::string groupName) { name = std::move(groupName); }
};

class TabMenu : public Widget {
 public:
  static constexpr int TAB_HEIGHT = 20;
  // stretch: the tabs share the width evenly.
  TabMenu(std::vector<TabDef> tabs, bool stretchTabs = true);
  void resize(float w, float h);
  int selectedTab() const { return selected_; }
  void setSelectedTab(int index);  // out of range: nothing
  const std::string& selectedTabName() const;
  void addGroup(const Ref<TabGroup>& group);  // the group of the tab with its name
  Ref<TabGroup> getTabGroup(const std::string& name) const;
  int tabCount() const { return static_cast<int>(tabs_.size()); }

  Ref<Sprite> background;
  std::vector<Ref<Button>> tabButtons;

 private:
  void layout();
  std::vector<TabDef> tabs_;
  std::vector<Ref<TabGroup>> groups_;
  bool stretch_;
  int selected_ = 0;
};

}  // namespace fw::ui
