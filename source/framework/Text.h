#pragma once
// Text rendered with FreeType into the sprite's graphic whenever text or format change.
//
// Layout: lines break at "\n" and, with a field width and word wrap, at spaces (a word longer than the
// line breaks between letters). The graphic is the field width wide (the text's own width + 4 without
// one) and the lines' height + 4 high: a 2-pixel gutter on every side, where outlines and shadows of up
// to 2 pixels fit.
#include <string>

#include "framework/Sprite.h"

namespace fw {

enum class TextAlign { LEFT, CENTER, RIGHT, JUSTIFY };  // JUSTIFY lays lines out as LEFT
enum class TextBorder { NONE, SHADOW, OUTLINE, OUTLINE_FAST };

class Text : public Sprite {
 public:
  // The font that texts use until told otherwise.
  static inline const char* DEFAULT_FONT = "Nokia Cellphone FC Small";

  // fieldWidth 0 = the text's own width (no wrapping).
  Text(float x = 0, float y = 0, float fieldWidth = 0, const std::string& text = "", int size = 8,
       bool embeddedFont = true);

  const std::string& text() const { return text_; }
  void setText(const std::string& t);
  int size() const { return size_; }
  void setSize(int s);    // the font size in pixels
  using Sprite::setSize;  // (width, height): the hitbox
  // A font file id ("assets/fonts/vcr.ttf") or a registered font name ("VCR OSD Mono"); "" = the default.
  const std::string& font() const { return font_; }
  void setFont(const std::string& f);
  Color textColor() const { return textColor_; }
  void setColor(Color c);  // text colour (its alpha byte is ignored); the sprite tint stays white
  TextAlign alignment() const { return align_; }
  void setAlignment(TextAlign a);
  float fieldWidth() const { return fieldWidth_; }
  void setFieldWidth(float w);
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool w);
  bool bold() const { return bold_; }
  void setBold(bool b);
  Text& setFormat(const std::string& font = "", int size = 8, Color color = color::WHITE,
                  TextAlign alignment = TextAlign::LEFT, TextBorder borderStyle = TextBorder::NONE,
                  Color borderColor = color::TRANSPARENT, bool embeddedFont = true);
  // SHADOW: copies of the text in the border colour towards the lower right, up to size pixels away.
  // OUTLINE: copies in the eight directions (OUTLINE_FAST: the four diagonals), up to size pixels away.
  // quality × size copies per direction (at least one), evenly spaced.
  Text& setBorderStyle(TextBorder style, Color color = 0, float size = 1, float quality = 1);
  TextBorder borderStyle() const { return borderStyle_; }
  Color borderColor() const { return borderColor_; }
  float borderSize() const { return borderSize_; }
  float borderQuality() const { return borderQuality_; }
  void setBorderColor(Color c);
  void setBorderSize(float s);
  void setBorderQuality(float q);
  // Width of the widest line and height of all lines, without the gutter.
  float textWidth();
  float textHeight();
  int lineCount() const { return lineCount_; }

  // Re-renders now if anything changed (the setters do it at once).
  void regenerate();
  void update(float elapsed) override;
  void draw() override;

  static const PropertyTable& propertyTable();
  const PropertyTable& properties() const override { return propertyTable(); }

 private:
  void changed();
  std::string text_, font_;
  int size_ = 8;
  Color textColor_ = color::WHITE;
  TextAlign align_ = TextAlign::LEFT;
  float fieldWidth_ = 0;
  bool wordWrap_ = true, bold_ = false;
  TextBorder borderStyle_ = TextBorder::NONE;
  Color borderColor_ = color::TRANSPARENT;
  float borderSize_ = 1, borderQuality_ = 1;
  bool dirty_ = true;
  bool batching_ = false;  // setFormat renders once at its end
  float textWidth_ = 0, textHeight_ = 0;
  int lineCount_ = 0;
};

}  // namespace fw
