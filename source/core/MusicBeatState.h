#pragma once
// The base of every full-screen screen: turns the song clock into steps and beats and calls the step and
// beat handlers, keeps the frame-rate cap in line with the saved setting, cycles the counter's rainbow,
// and gives every screen player one's controls.
#include <memory>
#include <string>
#include <vector>

#include "core/Controls.h"
#include "framework/State.h"
#include "framework/Transition.h"

class MusicBeatState : public fw::State {
 public:
  explicit MusicBeatState(std::shared_ptr<fw::TransitionData> transIn = nullptr,
                          std::shared_ptr<fw::TransitionData> transOut = nullptr);

  double lastBeat = 0;  // the step at the last updateBeat (it holds curStep, not a beat)
  double lastStep = 0;
  int curStep = 0;
  int curBeat = 0;
  // The frame-rate counter's rainbow, in order.
  std::vector<fw::Color> array = {0xFF9400D3, 0xFF4B0082, 0xFF0000FF, 0xFF00FF00, 0xFFFFFF00, 0xFFFF7F00, 0xFFFF0000};
  int skippedFrames = 0;
  // Index of the next rainbow colour; shared by every screen so the cycle goes on across screens.
  static int currentColor;

  // Player one's controls, read afresh on each access (slot one is made on first use if need be).
  Controls& controls() const { return get_controls(); }
  Controls& get_controls() const;

  void create() override;
  void update(float elapsed) override;
  virtual void stepHit();
  virtual void beatHit() {}
  void updateBeat();
  void updateCurStep();
  // Opens the address in the system browser; one without "http://" or "https://" (any case) gets "http://".
  void fancyOpenURL(const std::string& url);
  static std::string urlWithScheme(const std::string& url);

  // The step of the song clock: the last tempo change at or before the position, plus whole steps since.
  // A step length that is zero or not finite leaves the step where it was.
  static int stepAt(int previousStep);

  // Beat number of a step: floor(step / 4), also below zero.
  static int beatOf(int step);

  static const fw::PropertyTable& propertyTable();
  const fw::PropertyTable& properties() const override { return propertyTable(); }
  // Calls an operation by name (create, update, stepHit, beatHit, updateBeat, updateCurStep, fancyOpenURL).
  virtual bool callByName(std::string_view name, const std::vector<fw::Value>& args);
};
