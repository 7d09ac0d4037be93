#pragma once
// Text that types itself letter by letter, with a blip sound per letter.
//
// The typing runs in the text's own update rather than on a timer, so it can never outlive the text:
// once the text is destroyed nothing calls back into it.
#include <functional>
#include <string>
#include <vector>

#include "framework/Sound.h"
#include "framework/Text.h"

namespace fw {

class TypeText : public Text {
 public:
  TypeText(float x = 0, float y = 0, float fieldWidth = 0, const std::string& text = "", int size = 8,
           bool embeddedFont = true);

  float delay = 0.05f;  // seconds per letter
  // One of these plays (restarted) on every typed letter; empty = silent.
  std::vector<Ref<Sound>> sounds;
  std::function<void()> completeCallback;

  // The text to type next; what is shown is cleared and typing stops.
  void resetText(const std::string& text);
  // Starts typing at the given delay (when > 0). forceRestart types again from the first letter.
  void start(float newDelay = -1, bool forceRestart = false, std::function<void()> onComplete = {});
  // Shows the whole text at once.
  void skip();
  // Stops typing where it is.
  void pause() { typing_ = false; }

  const std::string& finalText() const { return final_; }
  bool typing() const { return typing_; }
  // Letters shown so far (bytes of the final text, never splitting a UTF-8 sequence).
  std::size_t shown() const { return length_; }

  void update(float elapsed) override;
  void destroy() override;

 private:
  void show(std::size_t length);
  std::size_t nextLetterEnd(std::size_t from) const;
  std::string final_;
  std::size_t length_ = 0;
  float timer_ = 0;
  bool typing_ = false;
};

}  // namespace fw
