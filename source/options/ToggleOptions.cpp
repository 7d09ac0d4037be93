/*
 * Turns a yes/no setting into a menu row. A press reads the state, stores its opposite, runs the
 * subclass hook and then rebuilds the row text by reading the state back. Most of the toggle rows
 * supply only a save field and two texts and leave the rest to the shared body. The watermark row
 * replaces where the state lives, and the accuracy mode row stands apart, keeping a number instead
 * of a flag.
 */
#include "options/ToggleOptions.h"

#include "options/OptionSave.h"
#include "core/Main.h"
#include "framework/G.h"
#include "framework/Trace.h"

ToggleOption::ToggleOption(std::string desc, std::string field, std::string onText, std::string offText)
    : field_(std::move(field)), onText_(std::move(onText)), offText_(std::move(offText)) {
  // Virtual calls made here resolve to this class, not to a subclass, so this first text always
  // comes from the save field. The members are initialised before the body runs, which matters
  // because the call reads all three.
  display = updateDisplay();
  description = std::move(desc);
}

bool ToggleOption::press() {
  const bool on = !state();
  setState(on);
  afterToggle(on);
  display = updateDisplay();
  return true;
}

std::string ToggleOption::updateDisplay() { return state() ? onText_ : offText_; }

bool ToggleOption::state() const { return optionsave::flag(field_); }

void ToggleOption::setState(bool on) { optionsave::setFlag(field_, on); }

DownscrollOption::DownscrollOption(std::string desc)
    : ToggleOption(std::move(desc), "downscroll", "Downscroll", "Upscroll") {}

GhostTapOption::GhostTapOption(std::string desc)
    : ToggleOption(std::move(desc), "ghost", "Ghost Tapping", "No Ghost Tapping") {}

ResetButtonOption::ResetButtonOption(std::string desc)
    : ToggleOption(std::move(desc), "resetButton", "Reset Button on", "Reset Button off") {}

DistractionsAndEffectsOption::DistractionsAndEffectsOption(std::string desc)
    : ToggleOption(std::move(desc), "distractions", "Distractions on", "Distractions off") {}

RainbowFPSOption::RainbowFPSOption(std::string desc)
    : ToggleOption(std::move(desc), "fpsRain", "FPS Rainbow on", "FPS Rainbow off") {}

void RainbowFPSOption::afterToggle(bool) {
  // The colour is reset on both flips, so switching the rainbow off does not leave its last colour
  // on the counter. Without a Main instance only the save field changes.
  if (Main* main = Main::instance()) main->changeFPSColor(0xFFFFFFFF);
}

AccuracyOption::AccuracyOption(std::string desc)
    : ToggleOption(std::move(desc), "accuracyDisplay", "Accuracy on", "Accuracy off") {}

NPSDisplayOption::NPSDisplayOption(std::string desc)
    : ToggleOption(std::move(desc), "npsDisplay", "NPS Display on", "NPS Display off") {}

SongPositionOption::SongPositionOption(std::string desc)
    : ToggleOption(std::move(desc), "songPosition", "Song Position on", "Song Position off") {}

CpuStrums::CpuStrums(std::string desc)
    : ToggleOption(std::move(desc), "cpuStrums", "Light CPU Strums", "CPU Strums stay static") {}

FPSOption::FPSOption(std::string desc) : ToggleOption(std::move(desc), "fps", "FPS Counter on", "FPS Counter off") {}

void FPSOption::afterToggle(bool on) {
  if (Main* main = Main::instance()) main->toggleFPS(on);
}

FlashingLightsOption::FlashingLightsOption(std::string desc)
    : ToggleOption(std::move(desc), "flashing", "Flashing Lights on", "Flashing Lights off") {}

WatermarkOption::WatermarkOption(std::string desc)
    : ToggleOption(std::move(desc), "watermark", "Watermarks on", "Watermarks off") {
  // The base constructor could only read the save field; the row follows the live flag.
  display = updateDisplay();
}

bool WatermarkOption::state() const { return Main::watermarks; }

void WatermarkOption::setState(bool on) {
  // Both copies are written together: state() reads the live flag, so saving the field alone would
  // leave the row text unchanged.
  Main::watermarks = on;
  optionsave::setFlag("watermark", on);
}

BotPlay::BotPlay(std::string desc) : ToggleOption(std::move(desc), "botplay", "BotPlay on", "BotPlay off") {}

void BotPlay::afterToggle(bool on) { FW_TRACE("BotPlay : ", on ? "true" : "false"); }

AccuracyDOption::AccuracyDOption(std::string desc) {
  display = updateDisplay();
  description = std::move(desc);
}

bool AccuracyDOption::press() {
  const fw::Value& data = fw::G::save.data;
  const auto it = data.find("accuracyMod");
  // The type is tested before the conversion, so a field holding something other than a number
  // counts as "not 1". With no field stored the row reads "Complex"; the first press stores 1 and
  // it still reads "Complex", the second stores 0 and it reads "Accurate".
  const bool isOne = it != data.end() && it->is_number() && it->get<double>() == 1;
  optionsave::setNumber("accuracyMod", isOne ? 0 : 1);
  display = updateDisplay();
  return true;
}

std::string AccuracyDOption::updateDisplay() {
  const fw::Value& data = fw::G::save.data;
  const auto it = data.find("accuracyMod");
  const bool accurate = it != data.end() && it->is_number() && it->get<double>() == 0;
  return std::string("Accuracy Mode: ") + (accurate ? "Accurate" : "Complex");
}
