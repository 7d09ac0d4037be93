#pragma once
// The base of the music-aware overlays (pause, game over): steps and beats from the song clock.
#include "core/Controls.h"
#include "framework/State.h"

class MusicBeatSubstate : public fw::SubState {
 public:
  MusicBeatSubstate();

  double lastBeat = 0;  // never changed by the base
  double lastStep = 0;  // never changed by the base
  int curStep = 0;
  int curBeat = 0;

  Controls& controls() const { return get_controls(); }
  Controls& get_controls() const;

  void update(float elapsed) override;
  // Not called by update, which raises beats itself.
  void stepHit();
  virtual void beatHit() {}
  void updateCurStep();

  static const fw::PropertyTable& propertyTable();
  const fw::PropertyTable& properties() const override { return propertyTable(); }
  virtual bool callByName(std::string_view name, const std::vector<fw::Value>& args);
};
