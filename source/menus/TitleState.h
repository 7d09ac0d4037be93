#pragma once
// The first screen. For now it finishes the start-up's save binding and shows a black screen; the title
// scene with its intro comes later.
#include "framework/State.h"

class TitleState : public fw::State {
 public:
  void create() override;
  fw::Ref<fw::State> recreate() const override { return std::make_shared<TitleState>(); }
};
