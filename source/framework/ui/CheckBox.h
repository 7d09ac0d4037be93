#pragma once
// A box that a click checks or unchecks, with a label beside it. A click calls the callback, then sends
// "click_check_box"; setting checked from code sends nothing.
#include <functional>
#include <string>

#include "framework/Text.h"
#include "framework/ui/Widget.h"

namespace fw::ui {

class CheckBox : public Widget {
 public:
  static constexpr int BOX = 16;
  CheckBox(float x = 0, float y = 0, const std::string& label = "", float labelWidth = 100,
           std::function<void()> callback = {});
  std::function<void()> callback;
  bool checked() const { return checked_; }
  void setChecked(bool on);
  const std::string& label() const { return labelText->text(); }
  void update(float elapsed) override;
  Ref<Sprite> box, mark;
  Ref<Text> labelText;

 private:
  bool checked_ = false;
};

}  // namespace fw::ui
