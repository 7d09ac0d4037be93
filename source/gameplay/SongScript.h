#pragma once
// What the play screen asks of a song's script: call a hook, set a global and read one back, whether it
// still runs, and shut it. The script host (modcharts/ModchartState) is the one implementation; the
// screen knows no more of it than this.
#include <memory>
#include <string>
#include <vector>

#include "framework/Value.h"

class SongScript {
 public:
  virtual ~SongScript() = default;

  // True while the script's state is open.
  virtual bool running() const = 0;
  // The script's global function of that name, called with the arguments; its result is not wanted.
  virtual void executeState(const std::string& name, const std::vector<fw::Value>& args) = 0;
  // The script's global of that name, set to the value as a number (a Bool becomes 1 or 0).
  virtual void setVar(const std::string& name, const fw::Value& value) = 0;
  // The script's global of that name converted to the type ("float" or "bool"); null when missing.
  virtual fw::Value getVar(const std::string& name, const std::string& type) = 0;
  // Shuts the script; its hooks and globals do nothing after.
  virtual void die() = 0;

  // How the play screen reads globals back: "bool" is true when the integer form is not 0 (a boolean
  // 1 or 0, a number truncated, a text only "true"); numbers of a missing global are 0.
  static bool truthy(const fw::Value& value);
  static double number(const fw::Value& value);

  // The script of the current song, loaded and started (see ModchartState::createModchartState).
  static std::shared_ptr<SongScript> create();
};
