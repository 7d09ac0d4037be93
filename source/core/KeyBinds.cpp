#include "core/KeyBinds.h"

#include "core/PlayerSettings.h"
#include "framework/G.h"
#include "framework/Trace.h"

namespace {

struct BindField {
  const char* field;
  const char* defaultKey;
  const char* missingLine;
  const char* arrow;  // the lane's own arrow key; none for the reset key
};

constexpr BindField FIELDS[] = {
    {"upBind", "W", "No UP", "UP"},        {"downBind", "S", "No DOWN", "DOWN"},
    {"leftBind", "A", "No LEFT", "LEFT"},  {"rightBind", "D", "No RIGHT", "RIGHT"},
    {"killBind", "R", "No KILL", nullptr},
};
constexpr int LANE_FIELDS = 4;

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

const std::vector<std::string>& KeyBinds::reservedKeys() {
  static const std::vector<std::string> keys = {"ESCAPE", "ENTER", "BACKSPACE", "SPACE"};
  return keys;
}

const char* KeyBinds::laneArrow(int lane) {
  static const char* const ARROWS[4] = {"LEFT", "DOWN", "UP", "RIGHT"};
  return lane >= 0 && lane < 4 ? ARROWS[lane] : "";
}

void KeyBinds::keyCheck() {
  fw::Value& data = fw::G::save.data;
  auto keyOf = [&](const BindField& bind) { return keyFromBind(data[bind.field]); };
  auto useDefault = [&](const BindField& bind, const std::string& why) {
    FW_TRACE(bind.field, " holds ", why, "; using ", bind.defaultKey);
    data[bind.field] = bind.defaultKey;
  };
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
    } else {
      // The menus' keys would play a note (or reset the song) on every confirm, back or pause.
      for (const std::string& reserved : reservedKeys())
        if (keyOf(bind) == fw::keyFromName(reserved)) useDefault(bind, "the reserved key " + reserved);
    }
  }

  // One key drives one lane: a lane whose key is another lane's too, or another lane's arrow, takes its
  // default. Of two lanes with one key, the later gives way unless it holds its default already. Each
  // round puts one lane on its default for good, and the defaults differ, so this ends.
  for (int round = 0; round < LANE_FIELDS * 2; ++round) {
    bool clash = false;
    for (int i = 0; i < LANE_FIELDS && !clash; ++i) {
      const BindField& lane = FIELDS[i];
      for (int j = 0; j < LANE_FIELDS && !clash; ++j) {
        if (j == i || keyOf(lane) != fw::keyFromName(FIELDS[j].arrow)) continue;
        clash = true;
        useDefault(lane, std::string(FIELDS[j].arrow) + ", another lane's arrow");
      }
      for (int j = i + 1; j < LANE_FIELDS && !clash; ++j) {
        const BindField& other = FIELDS[j];
        if (keyOf(lane) != keyOf(other)) continue;
        clash = true;
        const bool laterAtDefault = keyOf(other) == fw::keyFromName(other.defaultKey);
        const BindField& givesWay = laterAtDefault ? lane : other;
        useDefault(givesWay, bindText(data[givesWay.field]) + ", the key of another lane too");
      }
    }
    if (!clash) break;
  }
}

void KeyBinds::resetBinds() {
  fw::Value& data = fw::G::save.data;
  for (const BindField& bind : FIELDS) data[bind.field] = bind.defaultKey;
  if (PlayerSettings::player1) PlayerSettings::player1->controls->loadKeyBinds();
}
