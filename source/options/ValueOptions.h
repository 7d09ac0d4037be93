#pragma once
// The entries that hold a number stepped by LEFT and RIGHT; the info line shows their value.
#include <string>

#include "options/Option.h"

// The frame-rate cap (save field "fpsCap"), in steps of 10 up to 290; a step down from below 60 goes to
// the display's refresh rate. Every step takes effect at once.
class FPSCapOption : public Option {
 public:
  static constexpr double MAX_CAP = 290;
  static constexpr double MIN_CAP = 50;  // the lowest cap a step can reach; start-up keeps 50..290

  explicit FPSCapOption(std::string desc);
  std::string getValue() override;
  bool press() override { return false; }
  std::string updateDisplay() override { return "FPS Cap"; }
  bool left() override;
  bool right() override;

  // Where a step down from below 60 lands: the refresh rate when the display reports one the cap can
  // hold, else 60 (a virtual display reports 0).
  static double refreshRateCap();
};

// Note scroll speed (save field "scrollSpeed"), 1 to 4 in steps of 0.1; 1 means the chart's own speed.
class ScrollSpeedOption : public Option {
 public:
  explicit ScrollSpeedOption(std::string desc);
  std::string getValue() override;
  bool press() override { return false; }
  std::string updateDisplay() override { return "Scroll Speed"; }
  bool left() override;
  bool right() override;

 private:
  void step(double by);
};

// The hit window in frames (Conductor::safeFrames, save field "frames"), 1 to 20.
class Judgement : public Option {
 public:
  explicit Judgement(std::string desc);
  std::string getValue() override;
  bool press() override { return true; }
  std::string updateDisplay() override { return "Safe Frames"; }
  bool left() override;
  bool right() override;

 private:
  bool step(int by, int stopAt);
};
