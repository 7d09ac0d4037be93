/*
 * Holds the full text aside and shows a growing prefix of it, measured in bytes. start() arms the
 * typing, update() turns elapsed time into letters, and show() keeps the length and the displayed
 * text in step. Typing is switched off before the completion callback runs, so the callback may
 * reset the text or start again.
 */
#include "framework/TypeText.h"

#include "framework/G.h"

namespace fw {

TypeText::TypeText(float x, float y, float fieldWidth, const std::string& text, int size, bool embeddedFont)
    : Text(x, y, fieldWidth, "", size, embeddedFont), final_(text) {}

void TypeText::resetText(const std::string& text) {
  final_ = text;
  typing_ = false;
  timer_ = 0;
  show(0);
}

void TypeText::start(float newDelay, bool forceRestart, std::function<void()> onComplete) {
  if (newDelay > 0) delay = newDelay;
  if (onComplete) completeCallback = std::move(onComplete);
  // Without a restart, typing goes on from the prefix already shown, as after pause().
  if (forceRestart) show(0);
  timer_ = 0;
  typing_ = true;
}

void TypeText::skip() {
  if (length_ == final_.size()) return;
  show(final_.size());
  typing_ = false;
  if (completeCallback) completeCallback();
}

// Skips UTF-8 continuation bytes (10xxxxxx): for C3 A9 at 0, end moves from 1 to 2.
std::size_t TypeText::nextLetterEnd(std::size_t from) const {
  std::size_t end = from + 1;
  while (end < final_.size() && (static_cast<unsigned char>(final_[end]) & 0xC0) == 0x80) ++end;
  return end;
}

void TypeText::show(std::size_t length) {
  length_ = length;
  setText(final_.substr(0, length));
}

void TypeText::update(float elapsed) {
  if (typing_) {
    if (length_ >= final_.size()) {
      typing_ = false;
      if (completeCallback) completeCallback();
    } else {
      timer_ += elapsed;
      const float step = delay > 0 ? delay : 1.0f / 120;
      std::size_t length = length_;
      bool typed = false;
      // Unspent time carries over: 0.12 s at 0.05 s per letter types two letters and leaves about
      // 0.02 s.
      while (timer_ >= step && length < final_.size()) {
        timer_ -= step;
        length = nextLetterEnd(length);
        typed = true;
      }
      if (typed) {
        show(length);
        // One blip per update, however many letters it typed.
        if (!sounds.empty()) {
          const int pick = sounds.size() == 1 ? 0 : G::random.integer(0, static_cast<int>(sounds.size()) - 1);
          if (const Ref<Sound>& blip = sounds[static_cast<std::size_t>(pick)]) blip->play(true);
        }
        if (length_ >= final_.size()) {
          typing_ = false;
          if (completeCallback) completeCallback();
        }
      }
    }
  }
  Text::update(elapsed);
}

void TypeText::destroy() {
  typing_ = false;
  completeCallback = nullptr;
  // The sounds are destroyed with the text, so they must not be shared with something that
  // outlives it.
  for (const Ref<Sound>& blip : sounds)
    if (blip) blip->destroy();
  sounds.clear();
  Text::destroy();
}

}  // namespace fw
