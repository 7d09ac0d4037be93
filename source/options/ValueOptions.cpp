/*
 * Steps numeric settings with LEFT and RIGHT and words their values for the info line. The cap and
 * scroll speed rows read the saved number again on every step, so they keep no copy of their own.
 * The hit window row works the other way round: it changes the live Conductor value and copies
 * that to the save.
 */
#include "options/ValueOptions.h"

#include "options/OptionSave.h"
#include "core/BrevEngineData.h"
#include "core/Conductor.h"
#include "gameplay/HelperFunctions.h"

namespace {

constexpr double DEFAULT_CAP = 120;

std::string plain(double value) { return HelperFunctions::floatToString(value); }

}  // namespace

FPSCapOption::FPSCapOption(std::string desc) {
  display = updateDisplay();
  description = std::move(desc);
  acceptValues = true;
}

double FPSCapOption::refreshRateCap() {
  const int rate = optionsave::displayRefreshRate();
  // Both ends are inclusive: a 144 Hz display gives 144, while 0 or 360 gives 60.
  return rate >= MIN_CAP && rate <= MAX_CAP ? rate : 60;
}

std::string FPSCapOption::getValue() {
  const double cap = optionsave::number("fpsCap", DEFAULT_CAP);
  const int rate = optionsave::displayRefreshRate();
  // The test for a positive rate keeps an unreported rate of 0 from ever being labelled as a
  // match.
  return "Current FPS Cap: " + plain(cap) + (rate > 0 && cap == rate ? "Hz (Refresh Rate)" : "");
}

bool FPSCapOption::left() {
  const double cap = optionsave::number("fpsCap", DEFAULT_CAP);
  double next = cap - 10;
  // The tests look at the old cap, not the stepped one, so 60 still goes down to 50; the next
  // step, from 50, jumps to the refresh rate, such as 144.
  if (cap > MAX_CAP)
    next = MAX_CAP;
  else if (cap < 60)
    next = refreshRateCap();
  optionsave::setNumber("fpsCap", next);
  optionsave::applyFPSCap(next);
  return true;
}

bool FPSCapOption::right() {
  const double cap = optionsave::number("fpsCap", DEFAULT_CAP);
  const double next = cap >= MAX_CAP ? MAX_CAP : cap + 10;
  optionsave::setNumber("fpsCap", next);
  optionsave::applyFPSCap(next);
  return true;
}

ScrollSpeedOption::ScrollSpeedOption(std::string desc) {
  display = updateDisplay();
  description = std::move(desc);
  acceptValues = true;
}

std::string ScrollSpeedOption::getValue() {
  return "Current Scroll Speed: " + plain(HelperFunctions::truncateFloat(optionsave::number("scrollSpeed", 1), 1));
}

void ScrollSpeedOption::step(double by) {
  // Not rounded: repeated steps may drift off the tenth, and the info line rounds for display.
  double speed = optionsave::number("scrollSpeed", 1) + by;
  // Clamping comes after the addition, so a step at a limit stores that limit again, and a saved
  // speed far outside the range returns to the nearest limit on the first step.
  if (speed < BrevEngineData::SCROLL_SPEED_MIN) speed = BrevEngineData::SCROLL_SPEED_MIN;
  if (speed > BrevEngineData::SCROLL_SPEED_MAX) speed = BrevEngineData::SCROLL_SPEED_MAX;
  optionsave::setNumber("scrollSpeed", speed);
}

bool ScrollSpeedOption::left() {
  step(-0.1);
  return true;
}

bool ScrollSpeedOption::right() {
  step(0.1);
  return true;
}

Judgement::Judgement(std::string desc) {
  display = updateDisplay();
  description = std::move(desc);
  acceptValues = true;
}

std::string Judgement::getValue() {
  // The windows scale with this factor: at 2 they read 90, 180, 270 and 310 ms. TOTAL is read from
  // Conductor and is not their sum.
  const double t = Conductor::timeScale;
  auto ms = [](double v) { return plain(HelperFunctions::truncateFloat(v, 0)); };
  return "Safe Frames: " + std::to_string(Conductor::safeFrames) + " - SIK: " + ms(45 * t) + "ms GD: " + ms(90 * t) +
         "ms BD: " + ms(135 * t) + "ms SHT: " + ms(155 * t) + "ms TOTAL: " + ms(Conductor::safeZoneOffset) + "ms";
}

// Returns false at the bound without storing anything: from 19, RIGHT gives 20 and true, and the
// next RIGHT gives false.
bool Judgement::step(int by, int stopAt) {
  // Bounds are met by equality only, so a slot holding more than 20 frames still steps both ways.
  if (Conductor::safeFrames == stopAt) return false;
  Conductor::safeFrames += by;
  optionsave::setNumber("frames", Conductor::safeFrames);
  Conductor::recalculateTimings();
  return true;
}

bool Judgement::left() { return step(-1, 1); }

bool Judgement::right() { return step(1, 20); }
