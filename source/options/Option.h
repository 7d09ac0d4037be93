#pragma once
// One row of the options screen: its row text, its description, whether LEFT/RIGHT step it, and what
// choosing it does. Plain objects, not display objects: the screen draws their texts itself.
#include <stdexcept>
#include <string>

class Option {
 public:
  // The error every operation throws that a concrete entry forgot to override.
  struct Stub : std::logic_error {
    Stub() : std::logic_error("stub!") {}
  };

  Option();
  virtual ~Option() = default;
  Option(const Option&) = delete;
  Option& operator=(const Option&) = delete;

  std::string description;
  std::string display;  // the last result of updateDisplay
  bool acceptValues = false;

  // The value text of the info line, for entries that take LEFT/RIGHT.
  virtual std::string getValue();
  // ACCEPT on the entry; true when the row text changed and the row must be rebuilt.
  virtual bool press();
  // The row text from the current settings.
  virtual std::string updateDisplay();
  virtual bool left();
  virtual bool right();

  const std::string& getDisplay() const { return display; }
  bool getAccept() const { return acceptValues; }
  const std::string& getDescription() const { return description; }
};
