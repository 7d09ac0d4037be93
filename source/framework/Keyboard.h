#pragma once
// Key states per step: pressed, just pressed (this step), just released (this step).
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/Keys.h"

namespace fw {

using Key = platform::Key;
using platform::keyFromName;
using platform::keyName;

// The states of one input, as the action layer compares them.
enum class InputState { JUST_RELEASED = -1, RELEASED = 0, PRESSED = 1, JUST_PRESSED = 2 };

// One digital input followed across steps. A press and a release inside one step both count: the step
// reads just pressed and just released, so a quick tap is never lost between two updates.
struct InputTracker {
  bool down = false;      // physically held now
  bool wentDown = false;  // went down during this step
  bool wentUp = false;    // came up during this step
  void press() {
    if (!down) wentDown = true;
    down = true;
  }
  void release() {
    if (down) wentUp = true;
    down = false;
  }
  void endStep() { wentDown = wentUp = false; }
  bool pressed() const { return down || wentDown; }
  // The single state a tap reads as: just pressed wins over just released inside one step.
  InputState state() const {
    if (wentDown) return InputState::JUST_PRESSED;
    if (wentUp) return InputState::JUST_RELEASED;
    return down ? InputState::PRESSED : InputState::RELEASED;
  }
  // PRESSED holds on the press step too; RELEASED holds on the release step too.
  bool is(InputState st) const {
    switch (st) {
      case InputState::JUST_PRESSED:
        return wentDown;
      case InputState::JUST_RELEASED:
        return wentUp;
      case InputState::PRESSED:
        return pressed();
      case InputState::RELEASED:
        return !down;
    }
    return false;
  }
};

class Keyboard {
 public:
  bool enabled = true;

  // Key::ANY asks about any key; Key::NONE asks whether no key at all is in that state.
  bool pressed(Key key) const;       // held now (true on the press step too)
  bool justPressed(Key key) const;   // went down this step
  bool justReleased(Key key) const;  // went up this step
  bool anyPressed(std::initializer_list<Key> keys) const;
  bool anyJustPressed(std::initializer_list<Key> keys) const;
  bool anyJustReleased(std::initializer_list<Key> keys) const;
  bool checkStatus(Key key, InputState state) const;
  InputState state(Key key) const;
  // The first key down this step / held, or NONE.
  Key firstJustPressed() const;
  Key firstPressed() const;
  // Keys that went down this step, in event order, with their event timestamps.
  const std::vector<std::pair<Key, double>>& pressesThisStep() const { return presses_; }
  // What a text field reads, in the order it came this step: each key press and auto-repeat (key set,
  // text empty) and each piece of typed UTF-8 text (key NONE). Repeats are no new press for justPressed.
  struct Typed {
    Key key = Key::NONE;
    std::string text;
  };
  const std::vector<Typed>& typedThisStep() const {
    static const std::vector<Typed> none;
    return enabled ? typed_ : none;
  }
  // UTF-8 text typed this step (text fields).
  const std::string& textThisStep() const { return text_; }

  // The game object feeds events, then advances once per step.
  void handleEvent(const platform::Event& event);
  void endStep();  // just-states become plain states at the end of the step
  void reset();    // every key up (also on focus loss, so no key stays stuck)

 private:
  static constexpr int SIZE = 512;
  static int slot(Key key);
  bool anyIs(InputState st) const;
  std::array<InputTracker, SIZE> keys_{};
  std::vector<std::pair<Key, double>> presses_;
  std::vector<Typed> typed_;
  std::string text_;
};

}  // namespace fw
