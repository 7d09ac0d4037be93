#pragma once
// The on/off entries: ACCEPT flips one setting and the row text follows it.
#include <string>

#include "options/Option.h"

// The shared body: a save field shown as one of two texts. LEFT/RIGHT are not theirs (acceptValues stays
// false), so on these rows the options screen steps the note offset instead.
class ToggleOption : public Option {
 public:
  bool press() override;
  std::string updateDisplay() override;

 protected:
  ToggleOption(std::string desc, std::string field, std::string onText, std::string offText);
  // Where the setting lives; a save field unless a subclass keeps it elsewhere.
  virtual bool state() const;
  virtual void setState(bool on);
  // Runs after the new state is stored and before the row text is refreshed.
  virtual void afterToggle(bool /*on*/) {}

  std::string field_, onText_, offText_;
};

class DownscrollOption : public ToggleOption {
 public:
  explicit DownscrollOption(std::string desc);
};

class GhostTapOption : public ToggleOption {
 public:
  explicit GhostTapOption(std::string desc);
};

class ResetButtonOption : public ToggleOption {
 public:
  explicit ResetButtonOption(std::string desc);
};

class DistractionsAndEffectsOption : public ToggleOption {
 public:
  explicit DistractionsAndEffectsOption(std::string desc);
};

class RainbowFPSOption : public ToggleOption {
 public:
  explicit RainbowFPSOption(std::string desc);

 protected:
  // The counter starts white either way; while the setting is on the screens cycle its colours.
  void afterToggle(bool on) override;
};

class AccuracyOption : public ToggleOption {
 public:
  explicit AccuracyOption(std::string desc);
};

class NPSDisplayOption : public ToggleOption {
 public:
  explicit NPSDisplayOption(std::string desc);
};

class SongPositionOption : public ToggleOption {
 public:
  explicit SongPositionOption(std::string desc);
};

class CpuStrums : public ToggleOption {
 public:
  explicit CpuStrums(std::string desc);
};

class FPSOption : public ToggleOption {
 public:
  explicit FPSOption(std::string desc);

 protected:
  void afterToggle(bool on) override;  // shows or hides the counter at once
};

class FlashingLightsOption : public ToggleOption {
 public:
  explicit FlashingLightsOption(std::string desc);
};

// The state is Main::watermarks; the save field "watermark" only stores it for the next start.
class WatermarkOption : public ToggleOption {
 public:
  explicit WatermarkOption(std::string desc);

 protected:
  bool state() const override;
  void setState(bool on) override;
};

class BotPlay : public ToggleOption {
 public:
  explicit BotPlay(std::string desc);

 protected:
  void afterToggle(bool on) override;
};

// Accuracy mode: 0 is "Accurate", every other value (a missing one too) "Complex"; ACCEPT writes 0 from
// 1 and 1 from anything else.
class AccuracyDOption : public Option {
 public:
  explicit AccuracyDOption(std::string desc);
  bool press() override;
  std::string updateDisplay() override;
};
