#include "framework/Actions.h"

#include <algorithm>

#include "framework/G.h"

namespace fw {

ActionDigital::ActionDigital(std::string name, std::function<void(ActionDigital&)> callback)
    : name(std::move(name)), callback(std::move(callback)) {}

ActionDigital& ActionDigital::addKey(Key key, InputState trigger) {
  addInput({ActionInput::Device::Keyboard, platform::keyCode(key), trigger, -1});
  return *this;
}

ActionDigital& ActionDigital::addGamepad(GamepadButton button, InputState trigger, int gamepadId) {
  addInput({ActionInput::Device::Gamepad, static_cast<int>(button), trigger, gamepadId});
  return *this;
}

// Duplicates are kept: a lane key equal to its arrow is bound twice and must still read once.
void ActionDigital::addInput(const ActionInput& input) { inputs.push_back(input); }

void ActionDigital::removeInput(const ActionInput& input) {
  // Walk from the back, as removals of bindings do, taking every equal input out.
  for (std::size_t i = inputs.size(); i-- > 0;)
    if (inputs[i] == input) inputs.erase(inputs.begin() + static_cast<std::ptrdiff_t>(i));
}

void ActionDigital::removeAll() { inputs.clear(); }

namespace {

bool checkInput(const ActionInput& in) {
  if (in.device == ActionInput::Device::Keyboard) return G::keys.checkStatus(static_cast<Key>(in.code), in.trigger);
  if (in.gamepadId == -2) {
    for (const auto& pad : G::gamepads.active())
      if (pad->checkStatus(in.code, in.trigger)) return true;
    return false;
  }
  auto pad = in.gamepadId == -1 ? G::gamepads.getFirstActiveGamepad() : G::gamepads.getByID(in.gamepadId);
  return pad && pad->checkStatus(in.code, in.trigger);
}

}  // namespace

bool ActionDigital::check() const { return std::any_of(inputs.begin(), inputs.end(), checkInput); }

void ActionSet::update() {
  if (!active) return;
  // A callback may rebind actions; walk a copy so the list may change under it.
  auto actions = digitalActions;
  for (ActionDigital* action : actions)
    if (action && action->callback && action->check()) action->callback(*action);
}

}  // namespace fw
