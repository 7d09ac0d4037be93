/*
 * Builds lists of atlas frames from XML, from packer text, from a regular grid or from a whole
 * image. The two text parsers share one policy: a bad entry is reported and skipped, while a
 * description that is unusable as a whole yields null. The load functions wrap these parsers with
 * asset reading and a weak cache, and turn null into an empty list, so their callers get an object
 * either way. Size and count limits bound the work a huge description can cause.
 */
#include "framework/Frames.h"

#include <charconv>
#include <cmath>
#include <pugixml.hpp>

#include "framework/Assets.h"
#include "framework/Trace.h"
#include "platform/Files.h"

namespace fw {

namespace {

// A finite number, as the whole attribute text (leading/trailing blanks allowed).
std::optional<float> parseNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  // from_chars does not accept a leading plus sign, so it is removed first.
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check demands that the whole text was consumed: "12px" is refused instead of being
  // read as 12.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  if (std::fabs(value) > 1e7) return std::nullopt;  // no atlas is that large; keeps sizes finite as floats
  return static_cast<float>(value);
}

// A missing attribute and an unreadable one both come back empty; a caller that must tell them
// apart has to test for presence itself.
std::optional<float> attribute(const pugi::xml_node& node, const char* name) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) return std::nullopt;
  return parseNumber(a.value());
}

std::string label(const std::string& id) { return id.empty() ? std::string("(unnamed atlas)") : id; }

// Names each bad frame of one description, up to a cap, and counts the rest in one closing line, so a
// file of a million broken entries costs a few log lines.
class BadFrames {
 public:
  BadFrames(const char* kind, const std::string& id) : kind_(kind), label_(label(id)) {}
  // The closing line is written on destruction, so the object must live until its parser has seen
  // the last entry.
  ~BadFrames() {
    if (count_ > Frames::MAX_FRAME_MESSAGES)
      FW_TRACE("error: ", kind_, " ", label_, ": ", count_ - Frames::MAX_FRAME_MESSAGES, " more bad frames skipped");
  }
  BadFrames(const BadFrames&) = delete;
  BadFrames& operator=(const BadFrames&) = delete;
  // frame: how the frame is named in the file ("\"idle0001\"", "#3").
  void skip(const std::string& frame, std::string_view reason) {
    // Counting continues past the cap, because the destructor and count() need the full number.
    if (++count_ <= Frames::MAX_FRAME_MESSAGES)
      FW_TRACE("error: ", kind_, " ", label_, ": frame ", frame, " skipped (", reason, ")");
  }
  int count() const { return count_; }

 private:
  const char* kind_;
  std::string label_;
  int count_ = 0;
};

// Names built by appending only: GCC 12 reports -Wrestrict falsely on a short literal prepended to a string.
std::string quoted(std::string_view name) { return std::string(1, '"').append(name).append(1, '"'); }
std::string numbered(std::size_t n) { return std::string(1, '#').append(std::to_string(n)); }

// Why a region cannot be a frame of the graphic, or empty when it can. An empty graphic (an image that
// failed to load, reported on its own) has no bounds to check: its frames keep the animations working.
std::string regionProblem(const Rect& r, const Graphic* graphic) {
  // Zero sizes pass. A region may touch the far edge: x 48 with width 16 fits an image 64 wide, x
  // 49 does not.
  if (r.width < 0 || r.height < 0) return "negative size";
  if (!graphic || graphic->empty()) return {};
  if (r.x < 0 || r.y < 0 || r.x + r.width > graphic->width() || r.y + r.height > graphic->height()) {
    return "region " + traceJoin(r.x, ",", r.y, " ", r.width, "x", r.height) + " outside the " +
           traceJoin(graphic->width(), "x", graphic->height()) + " image";
  }
  return {};
}

// Returns true when the text must be refused; a text of exactly the maximum size is still
// accepted.
bool tooLarge(std::string_view text, const char* kind, const std::string& id) {
  if (text.size() <= Frames::MAX_DESCRIPTION_BYTES) return false;
  FW_TRACE("error: ", kind, " too large: ", label(id), " (", text.size(), " bytes; at most ",
           Frames::MAX_DESCRIPTION_BYTES, ")");
  return true;
}

// The parsers increment their counter before testing it, so a cut loop leaves it at MAX_FRAMES +
// 1, while a file with exactly MAX_FRAMES entries reports nothing.
void reportCut(std::size_t entries, const char* kind, const std::string& id) {
  if (entries > Frames::MAX_FRAMES)
    FW_TRACE("error: ", kind, " ", label(id), ": more than ", Frames::MAX_FRAMES, " frames; the rest are ignored");
}

}  // namespace

// Linear search in which the first of several equal names wins. The pointer refers into the frames
// vector, so adding frames can invalidate it.
const Frame* Frames::byName(std::string_view name) const {
  for (const Frame& f : frames)
    if (f.name == name) return &f;
  return nullptr;
}

int Frames::indexOf(std::string_view name) const {
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (frames[i].name == name) return static_cast<int>(i);
  return -1;
}

// Indices come out in list order, not sorted by name. substr shortens itself for names shorter
// than the prefix, and an empty prefix matches every frame.
std::vector<int> Frames::indicesWithPrefix(std::string_view prefix) const {
  std::vector<int> out;
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (std::string_view(frames[i].name).substr(0, prefix.size()) == prefix) out.push_back(static_cast<int>(i));
  return out;
}

// Returns null for an oversized text, malformed XML or a missing root element. Once the root is
// found the result is a list, even if each entry in it was skipped and the list is empty.
Ref<Frames> Frames::fromSparrow(Ref<Graphic> graphic, std::string_view xml, const std::string& id) {
  if (tooLarge(xml, "atlas XML", id)) return nullptr;
  pugi::xml_document doc;
  // Only elements and attributes matter; skipping the rest keeps the tree small.
  constexpr unsigned OPTIONS = pugi::parse_minimal | pugi::parse_escapes | pugi::parse_wconv_attribute;
  pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), OPTIONS);
  if (!parsed) {
    FW_TRACE("error: malformed atlas XML: ", label(id), " (", parsed.description(), " at byte ", parsed.offset, ")");
    return nullptr;
  }
  pugi::xml_node atlas = doc.child("TextureAtlas");
  if (!atlas) {
    FW_TRACE("error: malformed atlas XML: ", label(id), " (no TextureAtlas element)");
    return nullptr;
  }
  auto out = std::make_shared<Frames>(std::move(graphic));
  BadFrames bad("atlas", id);
  std::size_t entries = 0;
  for (pugi::xml_node node : atlas.children("SubTexture")) {
    // Bad entries count towards the limit too, so a file of broken entries cannot keep the loop
    // running.
    if (++entries > MAX_FRAMES) break;
    pugi::xml_attribute nameAttribute = node.attribute("name");
    // Named only when reported: good frames cost no extra text.
    auto frameName = [&] { return nameAttribute ? quoted(nameAttribute.value()) : numbered(entries); };
    if (!nameAttribute) {
      bad.skip(frameName(), "no name");
      continue;
    }
    auto x = attribute(node, "x"), y = attribute(node, "y");
    auto w = attribute(node, "width"), h = attribute(node, "height");
    if (!x || !y || !w || !h) {
      bad.skip(frameName(), "missing or unreadable x, y, width or height");
      continue;
    }
    Frame f;
    f.source = Rect(*x, *y, *w, *h);
    if (std::string problem = regionProblem(f.source, out->graphic.get()); !problem.empty()) {
      bad.skip(frameName(), problem);
      continue;
    }
    // Only the exact text "true" marks a turned region; a missing attribute reads as an empty
    // string and leaves the frame upright.
    f.rotated = std::string_view(node.attribute("rotated").value()) == "true";
    // Trim data is all or nothing: one trim attribute alone makes the other three required, since
    // a partial set would misplace the frame.
    const bool anyTrim = node.attribute("frameX") || node.attribute("frameY") || node.attribute("frameWidth") ||
                         node.attribute("frameHeight");
    auto fx = attribute(node, "frameX"), fy = attribute(node, "frameY");
    auto fw = attribute(node, "frameWidth"), fh = attribute(node, "frameHeight");
    if (anyTrim && !(fx && fy && fw && fh)) {
      bad.skip(frameName(), "missing or unreadable frameX, frameY, frameWidth or frameHeight");
      continue;
    }
    // The trim is in upright pixels whether or not the region is stored turned.
    if (anyTrim && *fw > 0 && *fh > 0) {
      // The file stores the trim negated: frameX -3 and frameY -4 become the offset (3, 4).
      f.offset = Point(-*fx, -*fy);
      f.sourceSize = Point(*fw, *fh);
    } else {
      // Also reached when trim data is present but its width or height is not positive; the offset
      // then keeps its default.
      f.sourceSize = Point(f.displayWidth(), f.displayHeight());
    }
    f.name = nameAttribute.value();
    out->frames.push_back(std::move(f));
  }
  reportCut(entries, "atlas", id);
  return out;
}

// Reads one "name = x y width height" entry per line. Blank lines advance the line number used in
// messages but not the entry count, so the two can differ.
Ref<Frames> Frames::fromSpriteSheetPacker(Ref<Graphic> graphic, std::string_view text, const std::string& id) {
  if (tooLarge(text, "packer atlas", id)) return nullptr;
  auto out = std::make_shared<Frames>(std::move(graphic));
  BadFrames bad("packer atlas", id);
  std::size_t entries = 0, lineNumber = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // At the last line this moves pos past text.size(), which ends the loop even when the text has
    // no final newline.
    pos = end + 1;
    ++lineNumber;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    if (line.empty()) continue;
    if (++entries > MAX_FRAMES) break;
    auto where = [&] { return std::string(" on line ").append(std::to_string(lineNumber)); };
    // The first equals sign ends the name, so a name cannot contain one.
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      bad.skip(numbered(entries) + where(), "no \"name = x y width height\"");
      continue;
    }
    std::string_view name = line.substr(0, eq), rest = line.substr(eq + 1);
    while (!name.empty() && blank(name.back())) name.remove_suffix(1);
    auto frameName = [&] { return quoted(name) + where(); };
    float values[4];
    int count = 0;
    bool ok = true;
    while (ok) {
      while (!rest.empty() && blank(rest.front())) rest.remove_prefix(1);
      if (rest.empty()) break;
      std::size_t n = 0;
      while (n < rest.size() && !blank(rest[n])) ++n;
      auto v = parseNumber(rest.substr(0, n));
      rest.remove_prefix(n);
      // A fifth number is refused before it is stored, which keeps the write below inside the
      // array of four.
      if (!v || count == 4) {
        ok = false;
        break;
      }
      values[count++] = *v;
    }
    if (!ok || count != 4) {
      bad.skip(frameName(), "not four numbers x y width height");
      continue;
    }
    Frame f;
    f.source = Rect(values[0], values[1], values[2], values[3]);
    if (std::string problem = regionProblem(f.source, out->graphic.get()); !problem.empty()) {
      bad.skip(frameName(), problem);
      continue;
    }
    f.name = std::string(name);
    f.sourceSize = Point(values[2], values[3]);
    out->frames.push_back(std::move(f));
  }
  reportCut(entries, "packer atlas", id);
  // Null needs at least one bad line and no good one; a blank text gives an empty list instead.
  if (out->frames.empty() && bad.count() > 0) {
    FW_TRACE("error: malformed packer atlas: ", label(id), " (no readable frame line)");
    return nullptr;
  }
  return out;
}

// Cuts the image into equal cells, left to right and then top to bottom, so cell (r, c) has index
// r × cols + c. Pixels that do not fill a cell are left out: width 100 with cells of 32 gives 3
// columns and 4 unused pixels. A cell larger than the image gives an empty list.
Ref<Frames> Frames::fromGrid(Ref<Graphic> graphic, int frameWidth, int frameHeight) {
  // Copied and not moved, because graphic is still read below.
  auto out = std::make_shared<Frames>(graphic);
  if (!graphic || graphic->empty()) return out;
  if (frameWidth <= 0) frameWidth = graphic->width();
  if (frameHeight <= 0) frameHeight = graphic->height();
  const int cols = graphic->width() / frameWidth, rows = graphic->height() / frameHeight;
  out->frames.reserve(static_cast<std::size_t>(cols) * rows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      Frame f;
      f.source = Rect(static_cast<float>(c * frameWidth), static_cast<float>(r * frameHeight),
                      static_cast<float>(frameWidth), static_cast<float>(frameHeight));
      f.sourceSize = Point(static_cast<float>(frameWidth), static_cast<float>(frameHeight));
      out->frames.push_back(std::move(f));
    }
  }
  return out;
}

Ref<Frames> Frames::single(Ref<Graphic> graphic) {
  auto out = std::make_shared<Frames>(graphic);
  if (!graphic || graphic->empty()) return out;
  Frame f;
  f.source = Rect(0, 0, static_cast<float>(graphic->width()), static_cast<float>(graphic->height()));
  f.sourceSize = Point(f.source.width, f.source.height);
  out->frames.push_back(std::move(f));
  return out;
}

namespace {

// Runs one parser over a description asset. An oversized file, an AssetError or a null from the
// parser ends in an empty list that still carries the graphic, so the result is not null.
template <typename Parse>
Ref<Frames> parseAtlas(const Ref<Graphic>& graphic, const std::string& descriptionId, Parse parse) {
  // A description too large to be an atlas is refused before it is read.
  if (auto path = Assets::filePath(descriptionId)) {
    // Applies only when the asset has a file path and a known size; otherwise the parser's own
    // check on the text enforces the same limit.
    if (auto size = platform::fs::fileSize(*path); size && *size > Frames::MAX_DESCRIPTION_BYTES) {
      FW_TRACE("error: atlas too large: ", descriptionId, " (", *size, " bytes; at most ",
               Frames::MAX_DESCRIPTION_BYTES, ")");
      return std::make_shared<Frames>(graphic);
    }
  }
  std::string text;
  try {
    text = Assets::getText(descriptionId);
  } catch (const AssetError& e) {
    FW_TRACE("error: atlas not loaded: ", descriptionId, " (", e.reason, ")");
    return std::make_shared<Frames>(graphic);
  }
  Ref<Frames> frames = parse(graphic, text, descriptionId);
  return frames ? frames : std::make_shared<Frames>(graphic);
}

// Parsed atlases while anything uses them, so the sprites of one atlas share one frame list and it is
// read once. An entry counts only while its graphic is still the one the asset cache hands out.
std::map<std::pair<std::string, std::string>, std::weak_ptr<Frames>>& atlasCache() {
  static std::map<std::pair<std::string, std::string>, std::weak_ptr<Frames>> cache;
  return cache;
}

// Returns the shared list for an image and description pair, parsing only when no usable one is
// alive. The cache holds weak references, so a list goes away with its last user.
template <typename Parse>
Ref<Frames> loadAtlas(const std::string& imageId, const std::string& descriptionId, Parse parse) {
  Ref<Graphic> graphic = Assets::getGraphic(imageId);
  if (!graphic) graphic = std::make_shared<Graphic>(0, 0);
  auto& cache = atlasCache();
  const auto key = std::make_pair(imageId, descriptionId);
  if (auto it = cache.find(key); it != cache.end()) {
    Ref<Frames> cached = it->second.lock();
    // A different graphic under the same id means the image was loaded anew, so the old list would
    // still draw from the previous one.
    if (cached && cached->graphic == graphic && !cached->empty()) return cached;
  }
  // Expired entries are swept on each miss, or dead keys would pile up as atlases come and go.
  for (auto it = cache.begin(); it != cache.end();) it = it->second.expired() ? cache.erase(it) : std::next(it);
  Ref<Frames> frames = parseAtlas(graphic, descriptionId, parse);
  // Empty results are not stored, so a failed load is tried again on the next request.
  if (!frames->empty()) cache[key] = frames;
  return frames;
}

}  // namespace

Ref<Frames> Frames::loadSparrow(const std::string& imageId, const std::string& xmlId) {
  return loadAtlas(imageId, xmlId, &Frames::fromSparrow);
}

Ref<Frames> Frames::loadPacker(const std::string& imageId, const std::string& txtId) {
  return loadAtlas(imageId, txtId, &Frames::fromSpriteSheetPacker);
}

}  // namespace fw
