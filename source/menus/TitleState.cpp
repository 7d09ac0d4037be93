#include "TitleState.h"

#include "framework/G.h"

void TitleState::create() {
  fw::State::create();
  fw::G::save.bind("bopple", "gorblefinch42");
  setBgColor(fw::color::BLACK);
}
