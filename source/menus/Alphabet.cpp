/*
 * Turns a string into glyph sprites, either all at once or one per timer tick, and eases a menu
 * item towards its slot each frame. Both ways split _finalText into characters, drop those the
 * font lists lack, and place each glyph by the one in lastSprite, with lastWasSpace holding a gap
 * until the next glyph. The typed way also keeps a cursor in typedX_, typedRow_ and typedIndex_
 * between ticks.
 */
#include "menus/Alphabet.h"

#include "core/Paths.h"
#include "framework/G.h"
#include "framework/Timer.h"

namespace {

// Searching for an empty string succeeds in any list, so it is ruled out first.
bool contains(const std::string& list, const std::string& character) {
  return !character.empty() && list.find(character) != std::string::npos;
}

}  // namespace

Alphabet::Alphabet(float x, float y, const std::string& text, bool bold, bool typed, bool /*shouldMove*/)
    : fw::SpriteGroup<AlphaCharacter>(x, y) {
  widthOfWords = static_cast<float>(fw::G::width);
  _finalText = text;
  this->text = text;
  isBold = bold;
  if (!text.empty()) {
    if (typed) {
      startTypedText();
    } else {
      addText();
    }
  }
}

Alphabet::~Alphabet() = default;

std::vector<std::string> Alphabet::splitCharacters(const std::string& text) {
  std::vector<std::string> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 1;
    // A sequence cut off by the end of the text falls back to a single byte, which keeps the check
    // below from indexing past the end.
    if (i + length > text.size()) length = 1;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) length = 1;
    out.push_back(text.substr(i, length));
    i += length;
  }
  return out;
}

void Alphabet::doSplitWords() { splitWords = splitCharacters(_finalText); }

void Alphabet::addText() {
  doSplitWords();
  float xPos = 0;
  for (const std::string& character : splitWords) {
    if (character == " " || character == "-") lastWasSpace = true;
    if (!contains(AlphaCharacter::alphabet, Paths::toLowerCase(character))) continue;
    // The previous glyph's x already holds the group's offset, and add() applies it again: callers
    // build menu texts at x 0, where that makes no difference.
    if (lastSprite) xPos = lastSprite->x + lastSprite->width;
    // After a 50 px glyph at x 0 and a space, the next glyph starts at 50 + 40 = 90; several
    // spaces in a row still add one gap.
    if (lastWasSpace) {
      xPos += 40;
      lastWasSpace = false;
    }
    auto letter = std::make_shared<AlphaCharacter>(xPos, 0);
    listOAlphabets.push_back(letter);
    if (isBold) {
      letter->createBold(character);
    } else {
      letter->createLetter(character);
    }
    // Added after its create call, because createLetter sets y outright and would wipe out the
    // group offset that add() applies.
    add(letter);
    lastSprite = letter;
  }
}

void Alphabet::startTypedText() {
  _finalText = text;
  doSplitWords();
  typedX_ = 0;
  typedIndex_ = 0;
  typedRow_ = 0;
  auto timer = fw::Timer::start(
      0.05f, [this](fw::Timer& t) { typeStep(t); }, static_cast<int>(splitWords.size()));
  // The callback captures a bare this, so it relies on life_ to stop it once the text is
  // destroyed.
  timer->setOwner(life_);
}

void Alphabet::typeStep(fw::Timer& timer) {
  if (typedIndex_ < splitWords.size()) {
    const std::string& c = splitWords[typedIndex_];
    if (c == "\n") {
      yMulti += 1;
      xPosResetted = true;
      typedX_ = 0;
      typedRow_ += 1;
    }
    if (c == " ") lastWasSpace = true;
    const bool isNumber = contains(AlphaCharacter::numbers, c);
    const bool isSymbol = contains(AlphaCharacter::symbols, c);
    if (contains(AlphaCharacter::alphabet, Paths::toLowerCase(c)) || isNumber || isSymbol) {
      // The first glyph of a row starts at typedX_ as it stands; a later one moves on by the last
      // width plus 3, so a 40 px glyph at 0 puts the next at 43.
      if (lastSprite && !xPosResetted) {
        lastSprite->updateHitbox();
        typedX_ += lastSprite->width + 3;
      } else {
        xPosResetted = false;
      }
      if (lastWasSpace) {
        typedX_ += 20;
        lastWasSpace = false;
      }
      auto letter = std::make_shared<AlphaCharacter>(typedX_, 55 * yMulti);
      listOAlphabets.push_back(letter);
      // Has to be set before createLetter, which works out y from row.
      letter->row = typedRow_;
      if (isBold) {
        letter->createBold(c);
      } else {
        if (isNumber) {
          letter->createNumber(c);
        } else if (isSymbol) {
          letter->createSymbol(c);
        } else {
          letter->createLetter(c);
        }
        // Shifts this glyph alone; typedX_ stays as it was, so the 90 px do not add up along the
        // row.
        letter->x += 90;
      }
      if (fw::G::random.floating(0, 100) < 40) {
        fw::G::sound.play(Paths::sound("GF_" + std::to_string(fw::G::random.integer(1, 4))));
      }
      add(letter);
      lastSprite = letter;
    }
  }
  typedIndex_ += 1;
  timer.time = fw::G::random.floating(0.04f, 0.09f);
}

fw::Point Alphabet::menuPlace(float targetY, float gameHeight) {
  // In a 720 px high area, targetY 0 settles at (90, 345.6) and targetY 1 at (110, 501.6).
  const float scaledY = targetY * 1.3f;  // targetY remapped from 0..1 to 0..1.3
  return {targetY * 20 + 90, scaledY * 120 + gameHeight * 0.48f};
}

void Alphabet::update(float elapsed) {
  if (isMenuItem) {
    // A fixed share of the distance per frame, not per second: menus are tuned to it.
    const fw::Point place = menuPlace(targetY, static_cast<float>(fw::G::height));
    setY(y + (place.y - y) * 0.3f);
    setX(x + (place.x - x) * 0.3f);
  }
  fw::SpriteGroup<AlphaCharacter>::update(elapsed);
}

void Alphabet::destroy() {
  life_.reset();
  lastSprite.reset();
  listOAlphabets.clear();
  fw::SpriteGroup<AlphaCharacter>::destroy();
}
