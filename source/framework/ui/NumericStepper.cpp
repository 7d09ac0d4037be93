/*
 * Keeps a number in step with an editable field and two buttons. Button presses go through
 * stepBy() and finished typing through typed(); both end in setValue(), which clamps the number
 * and rewrites the field, and then send the change event. The field reports only when it loses
 * focus, so half-typed numbers are never parsed.
 */
#include "framework/ui/NumericStepper.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fw::ui {

NumericStepper::NumericStepper(float x, float y, double step, double defaultValue, double min, double max, int decimals)
    : Widget(x, y), step(step), defaultValue(defaultValue), min(min), max(max), decimals(decimals) {
  field = std::make_shared<InputText>(0, 0, 36, "", 8);
  field->onFocusLost = [this](const std::string& t) { typed(t); };
  add(field);
  minus = std::make_shared<Button>(
      37, 0, "-", [this] { stepBy(-1); }, 12, 14);
  add(minus);
  plus = std::make_shared<Button>(
      50, 0, "+", [this] { stepBy(1); }, 12, 14);
  add(plus);
  boxWidth = 62;  // clear of the labels that editors put 64 pixels along
  boxHeight = 14;
  setValue(defaultValue);
}

void NumericStepper::setValue(double v) {
  // NaN fails both comparisons below and would slip through the clamp, so it is replaced first;
  // infinities also become the default, not the nearest limit.
  if (!std::isfinite(v)) v = defaultValue;
  if (v < min) v = min;
  if (v > max) v = max;
  value_ = v;
  field->setText(valueText());
}

std::string NumericStepper::valueText() const {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals < 0 ? 0 : decimals, value_);
  return buf;
}

void NumericStepper::stepBy(int direction) {
  // Round away the binary error of repeated steps at the shown precision.
  const double scale = std::pow(10.0, decimals < 0 ? 0 : decimals);
  // With step 0.1 and one decimal, 0.2 + 0.1 gives 0.30000000000000004; times 10 it rounds to 3,
  // and dividing gives 0.3.
  setValue(std::round((value_ + direction * step) * scale) / scale);
  send("change_numeric_stepper");
}

void NumericStepper::typed(const std::string& text) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // strtod leaves end at the start when it reads no number. Trailing text is ignored, so "12abc"
  // counts as 12.
  if (end == text.c_str()) {
    field->setText(valueText());  // not a number: show the value again
    return;
  }
  setValue(v);
  send("change_numeric_stepper");
}

}  // namespace fw::ui
