#pragma once
// A number with minus and plus buttons and a field to type it in. Setting the value clamps it to
// [min, max]; a change through the buttons or the field sends "change_numeric_stepper", one from code
// sends nothing. decimals is how many places the field shows.
#include <string>

#include "framework/ui/Button.h"
#include "framework/ui/InputText.h"
#include "framework/ui/Widget.h"

namespace fw::ui {

class NumericStepper : public Widget {
 public:
  NumericStepper(float x = 0, float y = 0, double step = 1, double defaultValue = 0, double min = -999,
                 double max = 999, int decimals = 0);
  double step, defaultValue, min, max;
  int decimals;
  double value() const { return value_; }
  void setValue(double v);  // clamped; a value that is not a number becomes the default
  std::string valueText() const;
  // Button presses and typing, as the user does them (tests call these too).
  void stepBy(int direction);
  void typed(const std::string& text);

  Ref<InputText> field;
  Ref<Button> minus, plus;

 private:
  double value_ = 0;
};

}  // namespace fw::ui
