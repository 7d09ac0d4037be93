// The text field: focus by click, typing, backspace over UTF-8, and letting go.
#include "framework/ui/InputText.h"

#include <gtest/gtest.h>

#include "framework/ui/UiInput.h"

TEST(InputText, FocusComesWithAClickAndGoesWithEnterOrAClickElsewhere) {
  uitest::Reset reset;
  auto field = std::make_shared<fw::ui::InputText>(10, 10, 70, "Test");
  auto other = std::make_shared<fw::ui::InputText>(10, 40, 70, "");
  EXPECT_EQ(fw::ui::InputText::focused(), nullptr);
  uitest::type(*field, "x");
  EXPECT_EQ(field->text(), "Test");  // no focus: typing goes nowhere

  uitest::click(*field, 20, 15);
  EXPECT_TRUE(field->hasFocus());
  EXPECT_EQ(fw::ui::InputText::focused(), field.get());
  other->setFocus(true);  // one field at a time
  EXPECT_FALSE(field->hasFocus());
  other->setFocus(false);

  uitest::click(*field, 20, 15);
  uitest::click(*field, 500, 500);
  EXPECT_FALSE(field->hasFocus());
  uitest::click(*field, 20, 15);
  uitest::press(*field, fw::Key::ENTER);
  EXPECT_EQ(fw::ui::InputText::focused(), nullptr);
}

TEST(InputText, TypingAppendsAndBackspaceRemovesWholeCharacters) {
  uitest::Reset reset;
  auto field = std::make_shared<fw::ui::InputText>(0, 0, 70, "");
  std::vector<std::string> changes;
  field->onChange = [&](const std::string& t) { changes.push_back(t); };
  field->setFocus(true);
  uitest::type(*field, "Week 2");
  uitest::type(*field, "\xC3\xA9");  // é
  EXPECT_EQ(field->text(), "Week 2\xC3\xA9");
  uitest::press(*field, fw::Key::BACKSPACE);
  EXPECT_EQ(field->text(), "Week 2");
  EXPECT_EQ(changes.back(), "Week 2");
}

TEST(InputText, ADestroyedFieldGivesUpTheFocus) {
  uitest::Reset reset;
  auto field = std::make_shared<fw::ui::InputText>(0, 0, 70, "");
  field->setFocus(true);
  field->destroy();
  EXPECT_EQ(fw::ui::InputText::focused(), nullptr);
}
