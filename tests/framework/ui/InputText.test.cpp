// The text field: focus by click, typing, backspace over UTF-8, and letting go.
#include "framework/ui/InputText.h"

#include <gtest/gtest.h>

#include "framework/ui/UiInput.h"

// Focus is shared by all fields, so this test uses two: giving it to one must take it from the
// other.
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
  // Leaves no field focused, so the next click has to bring the focus back by itself.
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
  // One press has to remove both bytes of é; taking only the last would leave broken UTF-8 behind.
  uitest::press(*field, fw::Key::BACKSPACE);
  EXPECT_EQ(field->text(), "Week 2");
  EXPECT_EQ(changes.back(), "Week 2");
}

TEST(InputText, ADestroyedFieldGivesUpTheFocus) {
  uitest::Reset reset;
  auto field = std::make_shared<fw::ui::InputText>(0, 0, 70, "");
  field->setFocus(true);
  // The shared pointer still holds the field, so destroy itself must clear the focus rather than
  // leave it to the destructor.
  field->destroy();
  EXPECT_EQ(fw::ui::InputText::focused(), nullptr);
}

TEST(InputText, TheCaretMovesByCharactersAndEditsHappenAtIt) {
  uitest::Reset reset;
  auto field = std::make_shared<fw::ui::InputText>(0, 0, 70, "Wk 2");
  field->setFocus(true);
  EXPECT_EQ(field->caretIndex(), 4u);  // focus puts it at the end
  // Sends a key-down marked as a repeat, as a held key does, without a key-up in between.
  auto repeat = [&](fw::Key key) {
    platform::Event e;
    e.type = platform::EventType::KeyDown;
    e.key = key;
    e.repeat = true;
    fw::G::keys.handleEvent(e);
  };
  // One step of a running edit: what to do, then the text and caret expected after it. The caret
  // is a byte offset, not a count of characters.
  struct Case {
    const char* what;
    std::function<void()> act;
    const char* text;
    std::size_t caret;
  };
  // The order matters: all cases act on the same field, and each starts from the text and caret
  // the one before it left.
  const std::vector<Case> cases = {
      {"HOME, RIGHT, type",
       [&] {
         uitest::press(*field, fw::Key::HOME);
         uitest::press(*field, fw::Key::RIGHT);
         uitest::type(*field, "ee");
       },
       "Week 2", 3},
      {"END, type UTF-8",
       [&] {
         uitest::press(*field, fw::Key::END);
         // é is two bytes and the exclamation mark one, so the caret goes from 6 to 9.
         uitest::type(*field, "\xC3\xA9!");
       },
       "Week 2\xC3\xA9!", 9},
      {"LEFT over a two-byte character",
       [&] {
         // The first LEFT passes the exclamation mark, 9 to 8; the second passes both bytes of é,
         // 8 to 6.
         uitest::press(*field, fw::Key::LEFT);
         uitest::press(*field, fw::Key::LEFT);
       },
       "Week 2\xC3\xA9!", 6},
      {"DELETE removes it whole", [&] { uitest::press(*field, fw::Key::DELETE); }, "Week 2!", 6},
      // A held BACKSPACE repeats; the repeat is no new press for anything else.
      {"held BACKSPACE",
       [&] {
         // The press removes the 2 and the repeat removes the space, taking the caret from 6 to 4.
         // Releasing the key removes nothing.
         uitest::feedKey(platform::EventType::KeyDown, fw::Key::BACKSPACE);
         uitest::step(*field);
         repeat(fw::Key::BACKSPACE);
         EXPECT_FALSE(fw::G::keys.justPressed(fw::Key::BACKSPACE));
         uitest::step(*field);
         uitest::feedKey(platform::EventType::KeyUp, fw::Key::BACKSPACE);
         uitest::step(*field);
       },
       "Week!", 4},
      {"LEFT at the start stays",
       [&] {
         // With the caret at 0, neither LEFT nor BACKSPACE has anything to act on, and the offset
         // must not go below zero.
         uitest::press(*field, fw::Key::HOME);
         uitest::press(*field, fw::Key::LEFT);
         uitest::press(*field, fw::Key::BACKSPACE);
       },
       "Week!", 0},
      {"control characters are dropped",
       [&] {
         // The literal is split because A is a hex digit and would otherwise be read as part of
         // the \x7F escape. Only A is inserted.
         uitest::type(*field,
                      "\t\x7F"
                      "A");
       },
       "AWeek!", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_EQ(field->text(), c.text);
    EXPECT_EQ(field->caretIndex(), c.caret);
  }
  // The caret is drawn after the text before it (where a font lays text out).
  const float caretAtOne = field->caret->x;
  uitest::press(*field, fw::Key::END);
  // Without a font the text has no width and the caret could not move, so the comparison is made
  // only when there is a layout.
  if (field->field->textWidth() > 0) {
    EXPECT_GT(field->caret->x, caretAtOne);
  }
}
