#include "menus/AlphaCharacter.h"

#include <cctype>
#include <string_view>
#include <utility>

#include "core/Paths.h"

const std::string AlphaCharacter::alphabet = "abcdefghijklmnopqrstuvwxyz";
const std::string AlphaCharacter::numbers = "1234567890";
const std::string AlphaCharacter::symbols = "|~#$%()*+-:;<=>@[]^_.,'!? ";

namespace {

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Symbols with a glyph, in the order they are matched, with the atlas name of those not named after
// themselves and the drop of those that sit on the baseline.
struct SymbolGlyph {
  std::string_view character;
  std::string_view prefix;  // empty: the character itself
  float drop;
};

constexpr SymbolGlyph SYMBOL_GLYPHS[] = {
    {" ", "space", 0},   {"!", "exclamation point", 0}, {"\"", "", 0}, {"#", "", 0}, {"$", "", 0},  {"%", "", 0},
    {"&", "", 0},        {"'", "apostraphie", 0},       {"(", "", 0},  {")", "", 0}, {"+", "", 0},  {"-", "", 0},
    {".", "period", 50}, {"?", "question mark", 0},     {"@", "", 0},  {"^", "", 0}, {"_", "", 50},
};

const SymbolGlyph* symbolGlyph(const std::string& letter) {
  for (const SymbolGlyph& glyph : SYMBOL_GLYPHS)
    if (glyph.character == letter) return &glyph;
  return nullptr;
}

}  // namespace

AlphaCharacter::AlphaCharacter(float x, float y) : fw::Sprite(x, y) {
  setFrames(Paths::getSparrowAtlas("alphabet"));
  antialiasing = true;
}

std::string AlphaCharacter::boldPrefix(const std::string& letter) { return upper(letter) + " bold"; }

std::string AlphaCharacter::letterPrefix(const std::string& letter) {
  const bool capital = Paths::toLowerCase(letter) != letter;
  return letter + " " + (capital ? "capital" : "lowercase");
}

std::string AlphaCharacter::symbolPrefix(const std::string& letter) {
  const SymbolGlyph* glyph = symbolGlyph(letter);
  if (!glyph) return "";
  return std::string(glyph->prefix.empty() ? glyph->character : glyph->prefix);
}

void AlphaCharacter::showGlyph(const std::string& letter, const std::string& prefix) {
  animation.addByPrefix(letter, prefix, 24);
  animation.play(letter);
}

void AlphaCharacter::createBold(const std::string& letter) {
  showGlyph(letter, boldPrefix(letter));
  updateHitbox();
}

void AlphaCharacter::createLetter(const std::string& letter) {
  showGlyph(letter, letterPrefix(letter));
  updateHitbox();
  // Bottom-aligned on its row, whatever y the glyph was built with.
  y = 110 - height;
  y += row * 60;
}

void AlphaCharacter::createNumber(const std::string& letter) {
  showGlyph(letter, letter);
  updateHitbox();
}

void AlphaCharacter::createSymbol(const std::string& letter) {
  // Symbols without a glyph keep the frame the atlas opened on.
  if (const SymbolGlyph* glyph = symbolGlyph(letter)) {
    showGlyph(letter, symbolPrefix(letter));
    y += glyph->drop;
  }
  updateHitbox();
}
