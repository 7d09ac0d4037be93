#pragma once
// The settings of the save slot: every field gets its default when it is missing at start-up.
class BrevEngineData {
 public:
  // Fills in every missing setting, then applies the hit window, the key bindings, the watermark flag and
  // the frame-rate cap. Writes into the slot's data; does not flush.
  static void initSave();

  // The scroll speeds the option steps between; a stored value outside them is reset at start-up.
  static constexpr double SCROLL_SPEED_MIN = 1;
  static constexpr double SCROLL_SPEED_MAX = 4;
};
