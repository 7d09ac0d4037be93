/*
 * Translates gamepad buttons to names and back. Both directions search the same constant table
 * from the top and stop at the first match, so a name produced by one lookup is understood by the
 * other. A button or name that is not in the table gives an empty result, not an error.
 */
#include "platform/Events.h"

#include <array>

namespace platform {
namespace {

struct ButtonEntry {
  std::string_view name;
  GamepadButton button;
};

// The array length is deduced from the rows, so adding a button needs no count changed. Names and
// buttons must each stay unique, or a later duplicate would never be found.
constexpr std::array BUTTON_TABLE{
    ButtonEntry{"A", GamepadButton::A},
    ButtonEntry{"B", GamepadButton::B},
    ButtonEntry{"X", GamepadButton::X},
    ButtonEntry{"Y", GamepadButton::Y},
    ButtonEntry{"BACK", GamepadButton::BACK},
    ButtonEntry{"GUIDE", GamepadButton::GUIDE},
    ButtonEntry{"START", GamepadButton::START},
    ButtonEntry{"LEFT_STICK_CLICK", GamepadButton::LEFT_STICK_CLICK},
    ButtonEntry{"RIGHT_STICK_CLICK", GamepadButton::RIGHT_STICK_CLICK},
    ButtonEntry{"LEFT_SHOULDER", GamepadButton::LEFT_SHOULDER},
    ButtonEntry{"RIGHT_SHOULDER", GamepadButton::RIGHT_SHOULDER},
    ButtonEntry{"DPAD_UP", GamepadButton::DPAD_UP},
    ButtonEntry{"DPAD_DOWN", GamepadButton::DPAD_DOWN},
    ButtonEntry{"DPAD_LEFT", GamepadButton::DPAD_LEFT},
    ButtonEntry{"DPAD_RIGHT", GamepadButton::DPAD_RIGHT},
    ButtonEntry{"LEFT_STICK_DIGITAL_UP", GamepadButton::LEFT_STICK_DIGITAL_UP},
    ButtonEntry{"LEFT_STICK_DIGITAL_DOWN", GamepadButton::LEFT_STICK_DIGITAL_DOWN},
    ButtonEntry{"LEFT_STICK_DIGITAL_LEFT", GamepadButton::LEFT_STICK_DIGITAL_LEFT},
    ButtonEntry{"LEFT_STICK_DIGITAL_RIGHT", GamepadButton::LEFT_STICK_DIGITAL_RIGHT},
    ButtonEntry{"RIGHT_STICK_DIGITAL_UP", GamepadButton::RIGHT_STICK_DIGITAL_UP},
    ButtonEntry{"RIGHT_STICK_DIGITAL_DOWN", GamepadButton::RIGHT_STICK_DIGITAL_DOWN},
    ButtonEntry{"RIGHT_STICK_DIGITAL_LEFT", GamepadButton::RIGHT_STICK_DIGITAL_LEFT},
    ButtonEntry{"RIGHT_STICK_DIGITAL_RIGHT", GamepadButton::RIGHT_STICK_DIGITAL_RIGHT},
    ButtonEntry{"LEFT_TRIGGER", GamepadButton::LEFT_TRIGGER},
    ButtonEntry{"RIGHT_TRIGGER", GamepadButton::RIGHT_TRIGGER},
};

}  // namespace

// Takes a plain int, so a number that matches no button is acceptable input and yields an empty
// string.
std::string gamepadButtonName(int button) {
  for (const ButtonEntry& entry : BUTTON_TABLE) {
    if (static_cast<int>(entry.button) == button) return std::string(entry.name);
  }
  return {};
}

std::optional<GamepadButton> gamepadButtonFromName(std::string_view name) {
  for (const ButtonEntry& entry : BUTTON_TABLE) {
    // The match is exact and case-sensitive: "DPAD_UP" is found, "dpad_up" is not.
    if (entry.name == name) return entry.button;
  }
  return std::nullopt;
}

}  // namespace platform
