// The number stepper: bounds, steps, typing, and which changes send an event.
#include "framework/ui/NumericStepper.h"

#include <gtest/gtest.h>

#include "framework/ui/UiInput.h"

namespace {

struct Events {
  std::vector<std::string> ids;
  void attach(fw::ui::Widget& w) {
    w.onEvent = [this](const std::string& id, fw::ui::Widget&) { ids.push_back(id); };
  }
};

}  // namespace

TEST(NumericStepper, SettingAValueClampsItAndSendsNothing) {
  uitest::Reset reset;
  fw::ui::NumericStepper s(0, 0, 0.1, 1, 1, 5000, 1);
  Events ev;
  ev.attach(s);
  struct Case {
    double in, out;
  } cases[] = {{150.7, 150.7}, {0, 1}, {-5, 1}, {9000, 5000}, {NAN, 1}};
  for (const Case& c : cases) {
    s.setValue(c.in);
    EXPECT_DOUBLE_EQ(s.value(), c.out) << c.in;
  }
  EXPECT_TRUE(ev.ids.empty());
  s.setValue(2.25);
  EXPECT_EQ(s.valueText(), "2.2");  // one shown decimal (2.25 is just below in binary)
}

TEST(NumericStepper, ButtonsStepWithinTheBoundsAndSendAChange) {
  uitest::Reset reset;
  auto s = std::make_shared<fw::ui::NumericStepper>(100, 50, 4, 16, 0, 20, 0);
  Events ev;
  ev.attach(*s);
  uitest::click(*s, s->plus->x + 5, s->plus->y + 5);
  EXPECT_EQ(s->value(), 20);
  uitest::click(*s, s->plus->x + 5, s->plus->y + 5);
  EXPECT_EQ(s->value(), 20);  // held at the maximum
  uitest::click(*s, s->minus->x + 5, s->minus->y + 5);
  EXPECT_EQ(s->value(), 16);
  EXPECT_EQ(ev.ids, (std::vector<std::string>(3, "change_numeric_stepper")));
}

TEST(NumericStepper, RepeatedTenthsStayOnTheShownPrecision) {
  uitest::Reset reset;
  fw::ui::NumericStepper s(0, 0, 0.1, 1, 0.1, 10, 1);
  for (int i = 0; i < 9; ++i) s.stepBy(1);
  EXPECT_DOUBLE_EQ(s.value(), 1.9);
}

TEST(NumericStepper, TypedNumbersApplyWhenTheFieldLetsGo) {
  uitest::Reset reset;
  auto s = std::make_shared<fw::ui::NumericStepper>(0, 0, 1, 0, -10, 10, 0);
  Events ev;
  ev.attach(*s);
  uitest::click(*s, 5, 5);
  ASSERT_TRUE(s->field->hasFocus());
  uitest::press(*s, fw::Key::BACKSPACE);
  uitest::type(*s, "42");
  EXPECT_EQ(s->value(), 0);  // not before the field lets go
  uitest::press(*s, fw::Key::ENTER);
  EXPECT_EQ(s->value(), 10);
  EXPECT_EQ(ev.ids.size(), 1u);

  uitest::click(*s, 5, 5);
  uitest::type(*s, "abc");
  uitest::click(*s, 600, 600);  // a click elsewhere lets go too
  EXPECT_EQ(s->value(), 10);    // "10abc" reads as 10; the field shows the value again
  EXPECT_EQ(s->field->text(), "10");
}
