/*
 * Collects keyboard events into one tracker per key code, a list of new presses and a record of
 * typed input, which queries read until endStep clears the lists. Turning enabled off silences the
 * key queries, but events are still recorded.
 */
#include "framework/Keyboard.h"

namespace fw {

int Keyboard::slot(Key key) {
  int code = platform::keyCode(key);
  // Codes outside the table give -1, which callers must check before indexing keys_.
  return code >= 0 && code < SIZE ? code : -1;
}

bool Keyboard::anyIs(InputState st) const {
  for (const auto& k : keys_)
    if (k.is(st)) return true;
  return false;
}

bool Keyboard::checkStatus(Key key, InputState st) const {
  if (!enabled) return false;
  if (key == Key::ANY) return anyIs(st);
  // NONE asks whether no key is in that state, so pressed(Key::NONE) holds when nothing is down.
  if (key == Key::NONE) return !anyIs(st);
  int s = slot(key);
  return s >= 0 && keys_[s].is(st);
}

InputState Keyboard::state(Key key) const {
  int s = slot(key);
  if (!enabled || s < 0) return InputState::RELEASED;
  return keys_[s].state();
}

bool Keyboard::pressed(Key key) const { return checkStatus(key, InputState::PRESSED); }
bool Keyboard::justPressed(Key key) const { return checkStatus(key, InputState::JUST_PRESSED); }
bool Keyboard::justReleased(Key key) const { return checkStatus(key, InputState::JUST_RELEASED); }

bool Keyboard::anyPressed(std::initializer_list<Key> keys) const {
  for (Key k : keys)
    if (pressed(k)) return true;
  return false;
}
bool Keyboard::anyJustPressed(std::initializer_list<Key> keys) const {
  for (Key k : keys)
    if (justPressed(k)) return true;
  return false;
}
bool Keyboard::anyJustReleased(std::initializer_list<Key> keys) const {
  for (Key k : keys)
    if (justReleased(k)) return true;
  return false;
}

Key Keyboard::firstJustPressed() const {
  if (!enabled) return Key::NONE;
  // Presses are stored as they arrive, so this is the earliest one, whereas firstPressed picks the
  // lowest key code.
  return presses_.empty() ? Key::NONE : presses_.front().first;
}

Key Keyboard::firstPressed() const {
  if (!enabled) return Key::NONE;
  for (int i = 0; i < SIZE; ++i)
    if (keys_[i].pressed()) return static_cast<Key>(i);
  return Key::NONE;
}

void Keyboard::handleEvent(const platform::Event& event) {
  switch (event.type) {
    case platform::EventType::KeyDown: {
      int s = slot(event.key);
      if (s < 0) return;
      // Auto-repeat is not a new press; only text fields use it.
      if (event.repeat) {
        // After a reset, a key still physically held types nothing more until it is pressed anew.
        if (keys_[s].down) typed_.push_back({event.key, {}});
        return;
      }
      typed_.push_back({event.key, {}});
      // Read before press() changes the tracker, so a second down event without a release adds no
      // second entry to presses_.
      bool wasDown = keys_[s].down;
      keys_[s].press();
      if (!wasDown) presses_.emplace_back(event.key, event.timestamp);
      return;
    }
    case platform::EventType::KeyUp: {
      int s = slot(event.key);
      if (s >= 0) keys_[s].release();
      return;
    }
    case platform::EventType::TextInput:
      text_ += event.text;
      // Key::NONE marks an entry that carries text, which keeps keys and text in one list in order
      // of arrival.
      typed_.push_back({Key::NONE, event.text});
      return;
    case platform::EventType::WindowFocusLost:
      reset();
      return;
    default:
      return;
  }
}

void Keyboard::endStep() {
  for (auto& k : keys_) k.endStep();
  presses_.clear();
  typed_.clear();
  text_.clear();
}

void Keyboard::reset() {
  // Trackers are replaced rather than released, so lost focus does not pass for the user letting
  // go of keys.
  keys_.fill(InputTracker{});
  presses_.clear();
  typed_.clear();
  text_.clear();
}

}  // namespace fw
