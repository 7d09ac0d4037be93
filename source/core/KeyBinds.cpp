#include "core/KeyBinds.h"

#include "core/PlayerSettings.h"
#include "framework/G.h"
#include "framework/Trace.h"

namespace {

struct BindField {
  const char* field;
  const char* defaultKey;
  const char* missingLine;
};

constexpr BindField FIELDS[] = {
    {"upBind", "W", "No UP"},       {"downBind", "S", "No DOWN"}, {"leftBind", "A", "No LEFT"},
    {"rightBind", "D", "No RIGHT"}, {"killBind", "R", "No KILL"},
};

std::string bindText(const fw::Value& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

}  // namespace

std::optional<fw::Key> KeyBinds::keyFromBind(const fw::Value& value) {
  std::string name = bindText(value);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const auto key = fw::keyFromName(name);
  // ANY and NONE are names of the key table but no key a player can press.
  if (!key || *key == fw::Key::ANY || *key == fw::Key::NONE) return std::nullopt;
  return key;
}

void KeyBinds::keyCheck() {
  fw::Value& data = fw::G::save.data;
  for (const BindField& bind : FIELDS) {
    const auto it = data.find(bind.field);
    if (it == data.end() || it->is_null()) {
      data[bind.field] = bind.defaultKey;
      FW_TRACE(bind.missingLine);
    } else if (!keyFromBind(*it)) {
      // A stored "?" (or any text that is no key) would otherwise bind the code for no key, which
      // reads as pressed whenever nothing is held.
      FW_TRACE("Unknown key name ", bindText(*it), " in ", bind.field);
      data[bind.field] = bind.defaultKey;
    }
  }
}

void KeyBinds::resetBinds() {
  fw::Value& data = fw::G::save.data;
  for (const BindField& bind : FIELDS) data[bind.field] = bind.defaultKey;
  if (PlayerSettings::player1) PlayerSettings::player1->controls->loadKeyBinds();
}
