// The check box: a click flips it, calls its callback, then sends its event.
#include "framework/ui/CheckBox.h"

#include <gtest/gtest.h>

#include "framework/ui/UiInput.h"

TEST(CheckBox, AClickOnTheBoxOrLabelFlipsItThenReports) {
  uitest::Reset reset;
  auto box = std::make_shared<fw::ui::CheckBox>(10, 30, "Change BPM", 100);
  std::vector<std::string> log;
  box->callback = [&] { log.push_back(box->checked() ? "cb:on" : "cb:off"); };
  box->onEvent = [&](const std::string& id, fw::ui::Widget&) { log.push_back(id); };
  uitest::click(*box, 12, 32);    // on the box
  uitest::click(*box, 100, 35);   // on the label
  uitest::click(*box, 200, 100);  // beside it: nothing
  EXPECT_EQ(log, (std::vector<std::string>{"cb:on", "click_check_box", "cb:off", "click_check_box"}));
  box->setChecked(true);
  EXPECT_TRUE(box->checked());
  EXPECT_EQ(log.size(), 4u);  // set from code: no callback, no event
  EXPECT_EQ(box->label(), "Change BPM");
}
