/*
 * Runs a drop-down list as a small state machine over one header and a column of rows. While
 * closed, a click on the header opens it and takes the shared mouse capture; while open, update()
 * maps the click to a row or closes the list. The buttons carry empty callbacks, so the choice is
 * made here by position, and both a click and code reach it through choose(). The selected id and
 * label are copies of one entry, changed together by show().
 */
#include "framework/ui/DropDownMenu.h"

#include "framework/G.h"

namespace fw::ui {

DropDownMenu::DropDownMenu(float x, float y, std::vector<StrNameLabel> entries,
                           std::function<void(const std::string&)> callback)
    : Widget(x, y), callback(std::move(callback)), entries_(std::move(entries)) {
  header = std::make_shared<Button>(0, 0, "", std::function<void()>{}, WIDTH, ROW);
  add(header);
  // Row 0 starts one ROW down because the header fills the first one.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    auto row = std::make_shared<Button>(0, static_cast<float>(ROW * (i + 1)), entries_[i].label,
                                        std::function<void()>{}, WIDTH, ROW);
    row->background->color = 0xE8E8E8;
    row->visible = row->active = false;
    add(row);
    rows.push_back(row);
  }
  boxWidth = WIDTH;
  boxHeight = ROW;
  // Calls show() and not choose(), so the initial selection reaches neither the callback nor
  // onEvent. With no entries the id and label stay empty.
  if (!entries_.empty()) show(0);
}

std::vector<StrNameLabel> DropDownMenu::makeStrIdLabelArray(const std::vector<std::string>& labels) {
  std::vector<StrNameLabel> out;
  out.reserve(labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) out.push_back({std::to_string(i), labels[i]});
  return out;
}

// Does no range check: callers must pass a valid index into entries_.
void DropDownMenu::show(int index) {
  selectedId_ = entries_[index].name;
  selectedLabel_ = entries_[index].label;
  header->setLabel(selectedLabel_);
}

void DropDownMenu::setSelectedLabel(const std::string& label) {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].label == label) return show(static_cast<int>(i));
}

void DropDownMenu::setSelectedId(const std::string& id) {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == id) return show(static_cast<int>(i));
}

void DropDownMenu::setOpen(bool on) {
  open_ = on;
  for (auto& row : rows) row->visible = on;
  // Closing gives up the capture only if this menu holds it, so closing one menu can't release
  // another's.
  if (on)
    captured = this;
  else if (captured == this)
    captured = nullptr;
}

void DropDownMenu::choose(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  show(index);
  // Closes first, so the callback and the event handler already find the list shut and the mouse
  // released.
  setOpen(false);
  if (callback) callback(selectedId_);
  send("click_dropdown");
}

void DropDownMenu::update(float elapsed) {
  Widget::update(elapsed);
  if (!clicked()) return;
  if (!open_) {
    if (mouseOver()) setOpen(true);
    return;
  }
  // Row i covers y from ROW * (i + 1) up to the next row: index 2 takes 60 to just under 80. The
  // header matches no row, so clicking it while open falls through to the close below.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (mouseOverBox(WIDTH, ROW, 0, static_cast<float>(ROW * (i + 1)))) return choose(static_cast<int>(i));
  setOpen(false);
}

void DropDownMenu::destroy() {
  setOpen(false);
  Widget::destroy();
}

}  // namespace fw::ui
