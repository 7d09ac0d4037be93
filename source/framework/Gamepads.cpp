/*
 * Turns platform gamepad events into button states that game code can query by pad. handleEvent
 * finds the pad by its platform instance id, connecting it if it is unknown, and hands the change
 * to setButton or setAxis, which both end in one tracker per button code. Game code looks pads up
 * by slot id instead, a separate number that connect assigns. endStep passes the end of the step
 * on to each tracker, so it belongs after that step's queries.
 */
#include "framework/Gamepads.h"

#include <algorithm>

namespace fw {

InputState Gamepad::state(GamepadButton b) const {
  auto it = states_.find(static_cast<int>(b));
  // A button that has had no event has no tracker and reads as released. Looking it up with find
  // adds no entry.
  return it == states_.end() ? InputState::RELEASED : it->second.state();
}

bool Gamepad::checkStatus(int button, InputState st) const {
  if (button == -1) {
    for (const auto& [b, tracker] : states_) {
      (void)b;
      // RELEASED is left out of this loop, since one idle button would match it while another is
      // still held.
      if (st != InputState::RELEASED && tracker.is(st)) return true;
    }
    // "Any button released" means none is held.
    if (st == InputState::RELEASED) return !checkStatus(-1, InputState::PRESSED);
    return false;
  }
  auto it = states_.find(button);
  if (it == states_.end()) return st == InputState::RELEASED;
  return it->second.is(st);
}

void Gamepad::setButton(int button, bool down) {
  // The first event for a button, even a release, creates its tracker here.
  auto& tracker = states_[button];
  if (down) {
    tracker.press();
  } else {
    tracker.release();
  }
}

void Gamepad::setAxis(int axis, float value) {
  constexpr float THRESHOLD = 0.5f;
  // Both directions are set on each event, so a stick that jumps from -0.8 to 0.8 releases the
  // negative button and presses the positive one. Exactly 0.5 does not count as pressed.
  auto pair = [&](GamepadButton negative, GamepadButton positive) {
    setButton(static_cast<int>(negative), value < -THRESHOLD);
    setButton(static_cast<int>(positive), value > THRESHOLD);
  };
  switch (static_cast<GamepadAxis>(axis)) {
    case GamepadAxis::LEFT_X:
      pair(GamepadButton::LEFT_STICK_DIGITAL_LEFT, GamepadButton::LEFT_STICK_DIGITAL_RIGHT);
      break;
    case GamepadAxis::LEFT_Y:
      pair(GamepadButton::LEFT_STICK_DIGITAL_UP, GamepadButton::LEFT_STICK_DIGITAL_DOWN);
      break;
    case GamepadAxis::RIGHT_X:
      pair(GamepadButton::RIGHT_STICK_DIGITAL_LEFT, GamepadButton::RIGHT_STICK_DIGITAL_RIGHT);
      break;
    case GamepadAxis::RIGHT_Y:
      pair(GamepadButton::RIGHT_STICK_DIGITAL_UP, GamepadButton::RIGHT_STICK_DIGITAL_DOWN);
      break;
    case GamepadAxis::LEFT_TRIGGER:
      setButton(static_cast<int>(GamepadButton::LEFT_TRIGGER), value > THRESHOLD);
      break;
    case GamepadAxis::RIGHT_TRIGGER:
      setButton(static_cast<int>(GamepadButton::RIGHT_TRIGGER), value > THRESHOLD);
      break;
  }
}

void Gamepad::endStep() {
  for (auto& [b, tracker] : states_) {
    (void)b;
    tracker.endStep();
  }
}

// With the trackers gone the buttons read as plainly released, and no just-released state is
// reported for those that were held.
void Gamepad::reset() { states_.clear(); }

int Gamepads::numActiveGamepads() const { return static_cast<int>(active().size()); }

Ref<Gamepad> Gamepads::getByID(int id) const {
  for (const auto& pad : pads_)
    if (pad->connected && pad->id == id) return pad;
  return nullptr;
}

// Compares ids because pads_ is in order of connection, not of slot: if pad 0 of two leaves and
// returns, the list holds slots 1, 0.
Ref<Gamepad> Gamepads::getFirstActiveGamepad() const {
  Ref<Gamepad> first;
  for (const auto& pad : pads_)
    if (pad->connected && (!first || pad->id < first->id)) first = pad;
  return first;
}

Ref<Gamepad> Gamepads::lastActive() const {
  auto pad = lastActive_.lock();
  // The weak reference may still resolve after a disconnect when someone else holds the pad, hence
  // the second check.
  return pad && pad->connected ? pad : nullptr;
}

std::vector<Ref<Gamepad>> Gamepads::active() const {
  std::vector<Ref<Gamepad>> out;
  for (const auto& pad : pads_)
    if (pad->connected) out.push_back(pad);
  std::sort(out.begin(), out.end(), [](const Ref<Gamepad>& a, const Ref<Gamepad>& b) { return a->id < b->id; });
  return out;
}

bool Gamepads::anyJustPressed(GamepadButton b) const {
  for (const auto& pad : pads_)
    if (pad->connected && pad->justPressed(b)) return true;
  return false;
}

bool Gamepads::anyPressed(GamepadButton b) const {
  for (const auto& pad : pads_)
    if (pad->connected && pad->pressed(b)) return true;
  return false;
}

Ref<Gamepad> Gamepads::byInstance(int instanceId) const {
  for (const auto& pad : pads_)
    if (pad->instanceId == instanceId) return pad;
  return nullptr;
}

Ref<Gamepad> Gamepads::connect(int instanceId) {
  if (auto pad = byInstance(instanceId)) {
    pad->connected = true;
    return pad;
  }
  // The lowest free slot, so a pad plugged back in takes the place it had.
  int slot = 0;
  while (getByID(slot)) ++slot;
  // With slots 0 and 2 taken, the search above stops at 1.
  auto pad = std::make_shared<Gamepad>(slot, instanceId);
  pads_.push_back(pad);
  // Runs after the pad is in pads_, so the callback can already find it by its slot.
  if (onConnect) onConnect(pad);
  return pad;
}

void Gamepads::disconnect(int instanceId) {
  auto it =
      std::find_if(pads_.begin(), pads_.end(), [&](const Ref<Gamepad>& p) { return p->instanceId == instanceId; });
  if (it == pads_.end()) return;
  // Holders of the pad (bindings, lastActive) see it disconnected rather than a dangling id.
  (*it)->connected = false;
  (*it)->reset();
  pads_.erase(it);
}

void Gamepads::handleEvent(const platform::Event& event) {
  using platform::EventType;
  switch (event.type) {
    case EventType::GamepadAdded:
      connect(event.gamepad);
      return;
    case EventType::GamepadRemoved:
      disconnect(event.gamepad);
      return;
    case EventType::GamepadButtonDown:
    case EventType::GamepadButtonUp: {
      auto pad = byInstance(event.gamepad);
      if (!pad) pad = connect(event.gamepad);  // a pad whose added event came before we listened
      pad->setButton(event.control, event.type == EventType::GamepadButtonDown);
      // Button presses and releases both count as activity; stick and trigger movement does not.
      lastActive_ = pad;
      return;
    }
    case EventType::GamepadAxis: {
      auto pad = byInstance(event.gamepad);
      if (!pad) pad = connect(event.gamepad);
      pad->setAxis(event.control, event.value);
      return;
    }
    case EventType::WindowFocusLost:
      // A release made while the window lacks focus may never arrive, which would leave the button
      // held.
      reset();
      return;
    default:
      return;
  }
}

void Gamepads::endStep() {
  for (auto& pad : pads_) pad->endStep();
}

void Gamepads::reset() {
  for (auto& pad : pads_) pad->reset();
}

}  // namespace fw
