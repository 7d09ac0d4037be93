#pragma once
// One glyph of the bitmap font: a sprite cut from the "alphabet" atlas, set up for one character by one of
// the four create operations. The text of Alphabet makes one per shown character.
#include <string>

#include "framework/Sprite.h"

class AlphaCharacter : public fw::Sprite {
 public:
  // The characters the font has; Alphabet tests membership with a plain search.
  static const std::string alphabet;  // "a" to "z"
  static const std::string numbers;   // "1234567890"
  static const std::string symbols;   // punctuation, ending in a space

  AlphaCharacter(float x = 0, float y = 0);

  int row = 0;  // line of typed text; a plain letter sits 60 px lower per row

  // Each adds one animation named after the character (24 fps, looping), plays it and fits the hit box
  // to the glyph's frame.
  void createBold(const std::string& letter);
  void createLetter(const std::string& letter);
  void createNumber(const std::string& letter);
  void createSymbol(const std::string& letter);

  // The atlas prefix of each kind of glyph; empty when the font has no glyph for the symbol.
  static std::string boldPrefix(const std::string& letter);
  static std::string letterPrefix(const std::string& letter);
  static std::string symbolPrefix(const std::string& letter);

 private:
  void showGlyph(const std::string& letter, const std::string& prefix);
};
