/*
 * Edits the lane keys with a small state machine held in the string state: "select" moves the
 * cursor, "input" blanks the chosen lane, "waiting" takes the next key and "exiting" ignores keys
 * during the fade. Edits are made in keys, and save copies them to the save slot and has player
 * one's controls reload. create stops the options screen from taking input and quit lets it do so
 * again, so the two do not act on the same keys while a lane is being edited.
 */
#include "options/KeyBindMenu.h"

#include <algorithm>

#include "options/OptionsMenu.h"
#include "core/KeyBinds.h"
#include "core/Paths.h"
#include "core/PlayerSettings.h"
#include "framework/G.h"
#include "framework/Trace.h"

namespace {

void playSound(const std::string& key) { fw::G::sound.play(Paths::sound(key)); }

fw::TweenOptions expoInOut() {
  fw::TweenOptions options;
  options.ease = fw::ease::expoInOut;
  return options;
}

// The text of a stored binding; "" for a field that is missing, null or names no key (a stored "?"
// from an interrupted edit, say), so the lane shows its default instead.
std::string storedKey(const char* field) {
  const fw::Value& data = fw::G::save.data;
  const auto it = data.find(field);
  if (it == data.end() || it->is_null() || !KeyBinds::keyFromBind(*it)) return "";
  // A stored value that is no string but still names a key is shown as its JSON text.
  return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

KeyBindMenu::KeyBindMenu() {
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = storedKey(BIND_FIELDS[i]);
}

void KeyBindMenu::create() {
  // Only the working copy gets the defaults here; they reach the save fields with the next save,
  // which quit also performs.
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i].empty()) keys[i] = defaultKeys[i];

  keyTextDisplay = std::make_shared<fw::Text>(-10, 0, 1280, "", 72);
  keyTextDisplay->scrollFactor.set(0, 0);
  keyTextDisplay->setFormat("VCR OSD Mono", 42, 0xFFFFFFFF, fw::TextAlign::CENTER, fw::TextBorder::OUTLINE, 0xFF000000);
  keyTextDisplay->setBorderSize(2);
  keyTextDisplay->setBorderQuality(3);

  blackBox = std::make_shared<fw::Sprite>(0, 0);
  blackBox->makeGraphic(fw::G::width, fw::G::height, 0xFF000000);
  add(blackBox);

  infoText = std::make_shared<fw::Text>(-10, 580, 1280, "(Escape to save, backspace to leave without saving)", 72);
  infoText->scrollFactor.set(0, 0);
  infoText->setFormat("VCR OSD Mono", 24, 0xFFFFFFFF, fw::TextAlign::CENTER, fw::TextBorder::OUTLINE, 0xFF000000);
  infoText->setBorderSize(2);
  infoText->setBorderQuality(3);
  infoText->setAlpha(0);
  infoText->screenCenter(fw::Axes::X);
  add(infoText);
  add(keyTextDisplay);

  blackBox->setAlpha(0);
  keyTextDisplay->setAlpha(0);
  fw::Tween::tween(keyTextDisplay, {{"alpha", 1}}, 1, expoInOut());
  fw::Tween::tween(infoText, {{"alpha", 1}}, 1.4f, expoInOut());
  fw::Tween::tween(blackBox, {{"alpha", 0.7}}, 1, expoInOut());

  // There may be no options screen beneath, in which case there is nothing to pause.
  if (OptionsMenu::instance) OptionsMenu::instance->acceptInput = false;

  textUpdate();
  fw::SubState::create();
}

void KeyBindMenu::update(float elapsed) {
  const fw::Keyboard& keysIn = fw::G::keys;
  using fw::Key;
  if (openedThisFrame_) {
    // The key that opened the overlay is still "just pressed" in this frame; it must not start an edit.
    openedThisFrame_ = false;
  } else if (state == "select") {
    if (keysIn.justPressed(Key::UP)) {
      playSound("scrollMenu");
      changeItem(-1);
    }
    if (keysIn.justPressed(Key::DOWN)) {
      playSound("scrollMenu");
      changeItem(1);
    }
    if (keysIn.justPressed(Key::ENTER)) {
      playSound("scrollMenu");
      // Only one state is handled per frame, so this ENTER is over before "waiting" starts to read
      // keys; otherwise it would count as the new binding.
      state = "input";
    } else if (keysIn.justPressed(Key::ESCAPE)) {
      quit();
    } else if (keysIn.justPressed(Key::BACKSPACE)) {
      reset();
    }
  } else if (state == "input") {
    // The old key is kept for three uses: cancelling, a refused key, and the exchange with another
    // lane. It must be saved before the placeholder replaces it.
    tempKey = keys[curSelected];
    keys[curSelected] = "?";
    // Called directly because this frame may bring no key press, and the refresh at the end of
    // update depends on one.
    textUpdate();
    state = "waiting";
  } else if (state == "waiting") {
    if (keysIn.justPressed(Key::ESCAPE)) {
      keys[curSelected] = tempKey;
      state = "select";
      playSound("confirmMenu");
    } else if (keysIn.justPressed(Key::ENTER)) {
      // ENTER stands for the lane's default key, so it cannot itself be chosen here. Should the
      // default be refused, addKey has already put the old key back and nothing is saved.
      if (addKey(defaultKeys[curSelected])) save();
      state = "select";
    } else if (keysIn.justPressed(Key::ANY)) {
      // The key that ended the wait, not whichever key happens to be held with it.
      const Key pressed = keysIn.firstJustPressed();
      if (addKey(fw::keyName(pressed))) save();
      state = "select";
    }
  } else if (state != "exiting") {
    state = "select";
  }

  // Comes after the state handling so that the text shows the result of this frame's key.
  if (keysIn.justPressed(Key::ANY)) textUpdate();
  fw::SubState::update(elapsed);
}

void KeyBindMenu::textUpdate() {
  std::string text = "\n\n";
  for (int i = 0; i < 4; ++i) {
    text += i == curSelected ? "> " : "  ";
    text += keyText[i] + ": ";
    // The selected first lane with key A reads "> LEFT: A / LEFT ARROW". A lane whose key equals
    // its own label shows only "LEFT: LEFT ARROW", so the same key is not listed twice.
    if (keys[i] != keyText[i]) text += (keys[i].empty() ? "null" : keys[i]) + " / ";
    text += keyText[i] + " ARROW\n";
  }
  keyTextDisplay->setText(text);
  keyTextDisplay->screenCenter(fw::Axes::XY);
}

void KeyBindMenu::save() {
  fw::Value& data = fw::G::save.data;
  for (int lane : {2, 1, 0, 3}) {
    // An empty lane loses its field, which storedKey later reads as no binding.
    if (keys[lane].empty())
      data.erase(BIND_FIELDS[lane]);
    else
      data[BIND_FIELDS[lane]] = keys[lane];
  }
  fw::G::save.flush();
  PlayerSettings::playerOneControls().loadKeyBinds();
}

void KeyBindMenu::reset() {
  for (int i = 0; i < 4; ++i) keys[i] = defaultKeys[i];
  quit();
}

void KeyBindMenu::quit() {
  // Set first, so that no key can start a second quit while the fade runs.
  state = "exiting";
  save();
  if (OptionsMenu::instance) OptionsMenu::instance->acceptInput = true;

  fw::Tween::tween(keyTextDisplay, {{"alpha", 0}}, 1, expoInOut());
  fw::TweenOptions closing = expoInOut();
  // The overlay may already be gone when the fade ends (the screen under it switched away).
  closing.onComplete = [weak = std::weak_ptr<fw::Basic>(shared_from_this())](fw::Tween&) {
    if (auto self = std::static_pointer_cast<KeyBindMenu>(weak.lock())) self->close();
  };
  // Closing hangs on the box because its fade, at 1.1 seconds, outlasts the two text fades of 1
  // second.
  fw::Tween::tween(blackBox, {{"alpha", 0}}, 1.1f, closing);
  fw::Tween::tween(infoText, {{"alpha", 0}}, 1, expoInOut());
}

void KeyBindMenu::changeItem(int amount) {
  // Wraps at both ends: UP on lane 0 gives -1 and lands on 3, DOWN on lane 3 gives 4 and lands on
  // 0.
  curSelected += amount;
  if (curSelected > 3) curSelected = 0;
  if (curSelected < 0) curSelected = 3;
}

bool KeyBindMenu::addKey(const std::string& r) {
  std::string listed;
  for (const std::string& name : blacklist) listed += (listed.empty() ? "" : ",") + name;
  FW_TRACE("[", listed, "]");

  const bool reserved = std::find(blacklist.begin(), blacklist.end(), r) != blacklist.end();
  // A key the bindings cannot hold (no name, none the controls would bind, or another lane's arrow, which
  // would then drive two lanes) is refused the same way.
  bool otherArrow = false;
  // The edited lane's own arrow is let through, since it would drive no second lane.
  for (int i = 0; i < 4; ++i) otherArrow = otherArrow || (i != curSelected && r == KeyBinds::laneArrow(i));
  if (reserved || otherArrow || !KeyBinds::keyFromBind(fw::Value(r))) {
    // The lane holds the "?" placeholder at this point, which must not stay behind.
    keys[curSelected] = tempKey;
    playSound("cancelMenu");
    return false;
  }
  // With A, S, W, D stored, choosing S for the first lane gives the second lane A, and the result
  // is S, A, W, D.
  for (int i = 0; i < 4; ++i)
    if (i != curSelected && keys[i] == r) keys[i] = tempKey;
  keys[curSelected] = r;
  playSound("scrollMenu");
  return true;
}
