#pragma once
// A line of text in the bitmap font: a sprite group of AlphaCharacter glyphs. Laid out at once (letters
// only, bold or plain) or typed, one character per timer tick with a random voice blip. As a menu item it
// eases every frame towards its place relative to the selected item.
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "framework/SpriteGroup.h"
#include "framework/Timer.h"
#include "menus/AlphaCharacter.h"

class Alphabet : public fw::SpriteGroup<AlphaCharacter> {
 public:
  // The last flag has no effect; the options menu passes it.
  Alphabet(float x, float y, const std::string& text = "", bool bold = false, bool typed = false,
           bool shouldMove = false);
  ~Alphabet() override;

  float delay = 0.05f;  // declared; typing keeps its own interval
  bool paused = false;
  float targetY = 0;  // place relative to the selected menu item (0 = selected)
  bool isMenuItem = false;
  std::string text;
  std::string _finalText;
  std::string _curText;
  float widthOfWords = 0;
  float yMulti = 1;
  fw::Ref<AlphaCharacter> lastSprite;
  bool xPosResetted = false;
  bool lastWasSpace = false;
  std::list<fw::Ref<AlphaCharacter>> listOAlphabets;
  std::vector<std::string> splitWords;
  bool isBold = false;
  std::string personTalking = "gf";

  void addText();
  void startTypedText();
  void doSplitWords();
  void update(float elapsed) override;
  void destroy() override;

  // The place a menu item settles at for a targetY, in a game area of that height.
  static fw::Point menuPlace(float targetY, float gameHeight);
  // One character per element: the UTF-8 sequence of each code point (a stray byte stands alone).
  static std::vector<std::string> splitCharacters(const std::string& text);

 private:
  void typeStep(fw::Timer& timer);
  // The typing timer holds this weakly: it stops calling back once the text is gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  float typedX_ = 0;
  std::size_t typedIndex_ = 0;
  int typedRow_ = 0;
};
