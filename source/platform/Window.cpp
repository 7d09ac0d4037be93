/*
 * Turns command-line arguments into window attributes and works out where a window must sit to
 * stay within reach. applyWindowArguments() normalises each name, asks boolField() first and
 * passes what is not a flag to applyValue(), which checks the range before it stores anything. A
 * refused value therefore leaves its attribute as it was, and the name is returned to the caller.
 * keepReachable() is independent of this: it clamps the position against each display and takes
 * the nearest result.
 */
#include "platform/Window.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <string_view>

namespace platform {
namespace {

constexpr std::string_view PREFIX = "--window-";

// "allow-high-dpi", "allowHighDPI" and "allow_high_dpi" all name the same attribute.
std::string normalisedName(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == '-' || c == '_') continue;
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // bytes above 0x7F give where char is signed.
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return out;
}

// An empty result means "not a boolean", which also lets applyWindowArguments() decide whether the
// next argument belongs to a flag.
std::optional<bool> parseBool(std::string_view text) {
  std::string lower;
  for (char c : text) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (lower == "true" || lower == "1" || lower == "yes" || lower == "on") return true;
  if (lower == "false" || lower == "0" || lower == "no" || lower == "off") return false;
  return std::nullopt;
}

std::optional<long long> parseInteger(std::string_view text, int base = 10) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
  // The whole text has to be used up: "12px" stops at 'p' and is refused, as are "+5", an empty
  // text and values too large for long long.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// "0xRRGGBB", "#RRGGBB" or a decimal number.
std::optional<unsigned> parseColour(std::string_view text) {
  std::optional<long long> value;
  if (text.starts_with("0x") || text.starts_with("0X"))
    value = parseInteger(text.substr(2), 16);
  else if (text.starts_with("#"))
    value = parseInteger(text.substr(1), 16);
  else
    value = parseInteger(text);
  // Hex digits are taken as a plain number, so "#FF8000" gives 0xFF8000, while "#FFF" gives
  // 0x000FFF and not white.
  if (!value || *value < 0 || *value > 0xFFFFFF) return std::nullopt;
  return static_cast<unsigned>(*value);
}

// Names must be listed as normalisedName() writes them, in lower case without separators. The
// pointer leads into attrs; null sends the caller on to applyValue().
bool* boolField(WindowAttributes& attrs, const std::string& name) {
  if (name == "allowhighdpi") return &attrs.allowHighDPI;
  if (name == "alwaysontop") return &attrs.alwaysOnTop;
  if (name == "borderless") return &attrs.borderless;
  if (name == "fullscreen") return &attrs.fullscreen;
  if (name == "hidden") return &attrs.hidden;
  if (name == "maximized") return &attrs.maximized;
  if (name == "minimized") return &attrs.minimized;
  if (name == "resizable") return &attrs.resizable;
  if (name == "depth") return &attrs.context.depth;
  if (name == "hardware") return &attrs.context.hardware;
  if (name == "stencil") return &attrs.context.stencil;
  if (name == "vsync") return &attrs.context.vsync;
  return nullptr;
}

// Applies one non-boolean attribute; false when the name is unknown or the value does not fit it.
bool applyValue(WindowAttributes& attrs, const std::string& name, std::string_view value) {
  // Handled before the number is parsed, since any text is a valid title, even an empty one.
  if (name == "title") {
    attrs.title = std::string(value);
    return true;
  }
  if (name == "background") {
    const std::optional<unsigned> colour = parseColour(value);
    if (colour) attrs.context.background = *colour;
    return colour.has_value();
  }
  const std::optional<long long> number = parseInteger(value);
  if (!number) return false;
  constexpr long long MAX_SIDE = 16384;
  if (name == "width" || name == "height") {
    if (*number <= 0 || *number > MAX_SIDE) return false;
    (name == "width" ? attrs.width : attrs.height) = static_cast<int>(*number);
    return true;
  }
  if (name == "x" || name == "y") {
    // Negative positions are valid, because a display may lie left of or above the desktop's
    // origin.
    if (*number < -100000 || *number > 100000) return false;
    (name == "x" ? attrs.x : attrs.y) = static_cast<int>(*number);
    return true;
  }
  if (name == "antialiasing") {
    if (*number < 0 || *number > 16) return false;
    attrs.context.antialiasing = static_cast<int>(*number);
    return true;
  }
  if (name == "colordepth") {
    if (*number != 16 && *number != 24 && *number != 32) return false;
    attrs.context.colorDepth = static_cast<int>(*number);
    return true;
  }
  return false;
}

}  // namespace

void keepReachable(int& x, int& y, int width, int height, int titleBar, const std::vector<DisplayArea>& displays,
                   int keep) {
  // A window smaller than keep has to be inside by its full size: a width of 60 gives keepX 60.
  // std::clamp requires keep to be at least 1. The sums and squares below are done in 64 bits, as
  // they could overflow an int.
  const std::int64_t keepX = std::clamp<std::int64_t>(width, 1, keep);
  const std::int64_t keepY = std::clamp<std::int64_t>(height, 1, keep);
  bool found = false;
  std::int64_t bestX = x, bestY = y, bestDistance = 0;
  for (const DisplayArea& d : displays) {
    if (d.width <= 0 || d.height <= 0) continue;
    const std::int64_t left = d.x, top = d.y, right = std::int64_t(d.x) + d.width,
                       bottom = std::int64_t(d.y) + d.height;
    // At least keepX of the width inside, the title bar below the top edge, keepY of the height above the bottom.
    const std::int64_t minX = left + keepX - width, maxX = right - keepX;
    // The max keeps the range valid for std::clamp on a display too low for both demands; the
    // title bar then wins.
    const std::int64_t minY = top + titleBar, maxY = std::max(minY, bottom - keepY);
    // For a 1280x720 window with a 30 pixel title bar on a 1920x1080 display at the origin, x may
    // run from -1180 to 1820 and y from 30 to 980, so (3000, -50) becomes (1820, 30). The min
    // covers a display too narrow for keepX, where minX would exceed maxX.
    const std::int64_t cx = std::clamp<std::int64_t>(x, std::min(minX, maxX), maxX);
    const std::int64_t cy = std::clamp<std::int64_t>(y, minY, maxY);
    const std::int64_t distance = (cx - x) * (cx - x) + (cy - y) * (cy - y);
    // A strict comparison, so on a tie the earlier display wins. Distance 0 means the window is
    // already reachable there and stays put.
    if (!found || distance < bestDistance) {
      found = true;
      bestX = cx;
      bestY = cy;
      bestDistance = distance;
    }
  }
  x = static_cast<int>(bestX);
  y = static_cast<int>(bestY);
}

std::vector<std::string> applyWindowArguments(WindowAttributes& attrs, const std::vector<std::string>& args) {
  std::vector<std::string> refused;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!arg.starts_with(PREFIX)) continue;
    const std::string_view rest = arg.substr(PREFIX.size());
    const std::size_t equals = rest.find('=');
    const std::string_view written = rest.substr(0, equals);
    const std::string name = normalisedName(written);
    std::optional<std::string_view> value;
    // "--window-title=" has a value that is empty, which differs from having none: it clears the
    // title and does not take the next argument.
    if (equals != std::string_view::npos) value = rest.substr(equals + 1);

    // A flag takes the next argument only if that reads as a boolean: "--window-fullscreen off"
    // uses up "off", while in "--window-fullscreen song" the flag turns on and "song" is left for
    // the next pass.
    if (bool* flag = boolField(attrs, name)) {
      if (value) {
        const std::optional<bool> parsed = parseBool(*value);
        if (parsed)
          *flag = *parsed;
        else
          refused.emplace_back(written);
      } else if (i + 1 < args.size() && parseBool(args[i + 1])) {
        *flag = *parseBool(args[++i]);
      } else {
        *flag = true;  // a bare flag turns the attribute on
      }
      continue;
    }
    // Only "--" marks another option, so "--window-x -200" works. An unknown name uses up its
    // value as well, before it is refused.
    if (!value && i + 1 < args.size() && !std::string_view(args[i + 1]).starts_with("--")) value = args[++i];
    if (!value || !applyValue(attrs, name, *value)) refused.emplace_back(written);
  }
  return refused;
}

}  // namespace platform
