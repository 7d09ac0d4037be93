#pragma once
// A small "alphabet" atlas with known glyph sizes, for tests that check where glyphs land.
#include <string>
#include <vector>

#include "platform/Image.h"
#include "support/TestAssets.h"

namespace testsupport {

struct GlyphFrame {
  std::string name;
  int width, height;
};

// Frame 0 is the space, as in the pack; the rest have distinct sizes so a test can tell them apart.
inline const std::vector<GlyphFrame>& glyphFrames() {
  static const std::vector<GlyphFrame> frames = [] {
    std::vector<GlyphFrame> f = {{"space0000", 30, 30}};
    for (char c = 'a'; c <= 'z'; ++c) {
      f.push_back({std::string(1, c) + " lowercase0000", 40, 70});
      f.push_back({std::string(1, c) + " lowercase0001", 40, 70});
      f.push_back({std::string(1, static_cast<char>(c - 32)) + " capital0000", 50, 90});
      f.push_back({std::string(1, static_cast<char>(c - 32)) + " bold0000", 60, 80});
    }
    for (char c = '0'; c <= '9'; ++c) f.push_back({std::string(1, c) + "0000", 35, 65});
    for (const char* s : {"exclamation point", "#", "$", "%", "&", "apostraphie", "(", ")", "+", "-", "period",
                          "question mark", "@", "^", "_", "\""})
      f.push_back({std::string(s) + "0000", 20, 25});
    return f;
  }();
  return frames;
}

inline std::string escapeXml(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"')
      out += "&quot;";
    else if (c == '&')
      out += "&amp;";
    else
      out += c;
  }
  return out;
}

// Adds images/alphabet.png and .xml to the default library of the test assets (call load() after).
inline void addGlyphAtlas(TestAssets& assets) {
  platform::Image image;
  image.width = 64;
  image.height = 96 * static_cast<int>(glyphFrames().size());
  image.rgba.assign(static_cast<std::size_t>(image.width) * image.height * 4, 255);
  std::vector<std::uint8_t> png;
  std::string error;
  platform::encodePng(image, png, error);
  std::string xml = "<TextureAtlas imagePath=\"alphabet.png\">\n";
  int y = 0;
  for (const GlyphFrame& frame : glyphFrames()) {
    xml += "<SubTexture name=\"" + escapeXml(frame.name) + "\" x=\"0\" y=\"" + std::to_string(y) + "\" width=\"" +
           std::to_string(frame.width) + "\" height=\"" + std::to_string(frame.height) + "\"/>\n";
    y += 96;
  }
  xml += "</TextureAtlas>\n";
  assets.add("default", "images/alphabet.png", "IMAGE", std::string(png.begin(), png.end()));
  assets.add("default", "images/alphabet.xml", "TEXT", xml);
}

}  // namespace testsupport
