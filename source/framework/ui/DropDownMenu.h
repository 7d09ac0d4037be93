#pragma once
// A header showing the chosen entry; a click opens the list under it, a click on an entry chooses it and
// calls the callback with its id. While open the list takes every click; a click outside closes it.
#include <functional>
#include <string>
#include <vector>

#include "framework/ui/Button.h"
#include "framework/ui/Widget.h"

namespace fw::ui {

struct StrNameLabel {
  std::string name;   // the id
  std::string label;  // the text shown
};

class DropDownMenu : public Widget {
 public:
  static constexpr int WIDTH = 120, ROW = 20;
  DropDownMenu(float x, float y, std::vector<StrNameLabel> entries, std::function<void(const std::string&)> callback);
  // Ids as decimal indices, labels the texts (the usual way to fill one from a list of strings).
  static std::vector<StrNameLabel> makeStrIdLabelArray(const std::vector<std::string>& labels);
  std::function<void(const std::string&)> callback;
  const std::vector<StrNameLabel>& entries() const { return entries_; }
  const std::string& selectedId() const { return selectedId_; }
  const std::string& selectedLabel() const { return selectedLabel_; }
  // Shows the entry with that label / id (nothing when none has it); sends nothing.
  void setSelectedLabel(const std::string& label);
  void setSelectedId(const std::string& id);
  bool isOpen() const { return open_; }
  void setOpen(bool on);
  // Chooses entry index as a click would.
  void choose(int index);
  void update(float elapsed) override;
  void destroy() override;

  Ref<Button> header;
  std::vector<Ref<Button>> rows;

 private:
  void show(int index);
  std::vector<StrNameLabel> entries_;
  std::string selectedId_, selectedLabel_;
  bool open_ = false;
};

}  // namespace fw::ui
