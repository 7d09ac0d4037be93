#pragma once
// Text rendered with FreeType into the sprite's graphic whenever text or format change.
#include <string>

#include "framework/Sprite.h"

namespace fw {

enum class TextAlign { LEFT, CENTER, RIGHT, JUSTIFY };
enum class TextBorder { NONE, SHADOW, OUTLINE, OUTLINE_FAST };

class Text : public Sprite {
 public:
  // fieldWidth 0 = the text's own width (no wrapping).
  Text(float x = 0, float y = 0, float fieldWidth = 0, const std::string& text = "", int size = 8,
       bool embeddedFont = true);

  const std::string& text() const { return text_; }
  void setText(const std::string& t);
  int size() const { return size_; }
  void setSize(int s);
  // A font file id ("assets/fonts/vcr.ttf") or a registered font name ("VCR OSD Mono").
  const std::string& font() const { return font_; }
  void setFont(const std::string& f);
  Color textColor() const { return textColor_; }
  void setColor(Color c);  // text colour; the sprite tint stays white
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
  Text& setBorderStyle(TextBorder style, Color color = 0, float size = 1, float quality = 1);
  TextBorder borderStyle() const { return borderStyle_; }
  Color borderColor() const { return borderColor_; }
  float borderSize() const { return borderSize_; }
  float borderQuality() const { return borderQuality_; }
  void setBorderColor(Color c);
  void setBorderSize(float s);
  // Width of the text itself (without field width), after layout.
  float textWidth();
  float textHeight();

  // Re-renders now if anything changed (draw and the size fields do it lazily).
  void regenerate();
  void update(float elapsed) override;
  void draw() override;

  static const PropertyTable& propertyTable();
  const PropertyTable& properties() const override { return propertyTable(); }

 private:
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
  float textWidth_ = 0, textHeight_ = 0;
};

}  // namespace fw
