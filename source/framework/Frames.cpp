#include "framework/Frames.h"

#include <charconv>
#include <cmath>
#include <pugixml.hpp>

#include "framework/Assets.h"
#include "framework/Trace.h"

namespace fw {

namespace {

// A finite number, as the whole attribute text (leading/trailing blanks allowed).
std::optional<float> parseNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  if (std::fabs(value) > 1e7) return std::nullopt;  // no atlas is that large; keeps sizes finite as floats
  return static_cast<float>(value);
}

std::optional<float> attribute(const pugi::xml_node& node, const char* name) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) return std::nullopt;
  return parseNumber(a.value());
}

std::string label(const std::string& id) { return id.empty() ? std::string("(unnamed atlas)") : id; }

}  // namespace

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

std::vector<int> Frames::indicesWithPrefix(std::string_view prefix) const {
  std::vector<int> out;
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (std::string_view(frames[i].name).substr(0, prefix.size()) == prefix) out.push_back(static_cast<int>(i));
  return out;
}

Ref<Frames> Frames::fromSparrow(Ref<Graphic> graphic, std::string_view xml, const std::string& id) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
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
  int skipped = 0;
  for (pugi::xml_node node : atlas.children("SubTexture")) {
    auto x = attribute(node, "x"), y = attribute(node, "y");
    auto w = attribute(node, "width"), h = attribute(node, "height");
    if (!x || !y || !w || !h || *w < 0 || *h < 0) {
      ++skipped;
      continue;
    }
    Frame f;
    f.name = node.attribute("name").value();
    f.source = Rect(*x, *y, *w, *h);
    f.rotated = std::string_view(node.attribute("rotated").value()) == "true";
    auto fx = attribute(node, "frameX"), fy = attribute(node, "frameY");
    auto fw = attribute(node, "frameWidth"), fh = attribute(node, "frameHeight");
    if (fx && fy && fw && fh && *fw > 0 && *fh > 0) {
      f.offset = Point(-*fx, -*fy);
      f.sourceSize = Point(*fw, *fh);
    } else {
      f.sourceSize = Point(f.displayWidth(), f.displayHeight());
    }
    out->frames.push_back(std::move(f));
  }
  if (skipped > 0) FW_TRACE("error: atlas ", label(id), ": skipped ", skipped, " unreadable SubTexture entries");
  return out;
}

Ref<Frames> Frames::fromSpriteSheetPacker(Ref<Graphic> graphic, std::string_view text, const std::string& id) {
  auto out = std::make_shared<Frames>(std::move(graphic));
  int skipped = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    if (line.empty()) continue;
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      ++skipped;
      continue;
    }
    std::string_view name = line.substr(0, eq), rest = line.substr(eq + 1);
    while (!name.empty() && blank(name.back())) name.remove_suffix(1);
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
      if (!v || count == 4) {
        ok = false;
        break;
      }
      values[count++] = *v;
    }
    if (!ok || count != 4 || values[2] < 0 || values[3] < 0) {
      ++skipped;
      continue;
    }
    Frame f;
    f.name = std::string(name);
    f.source = Rect(values[0], values[1], values[2], values[3]);
    f.sourceSize = Point(values[2], values[3]);
    out->frames.push_back(std::move(f));
  }
  if (out->frames.empty() && skipped > 0) {
    FW_TRACE("error: malformed packer atlas: ", label(id), " (no readable frame line)");
    return nullptr;
  }
  if (skipped > 0) FW_TRACE("error: packer atlas ", label(id), ": skipped ", skipped, " unreadable lines");
  return out;
}

Ref<Frames> Frames::fromGrid(Ref<Graphic> graphic, int frameWidth, int frameHeight) {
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

template <typename Parse>
Ref<Frames> parseAtlas(const Ref<Graphic>& graphic, const std::string& descriptionId, Parse parse) {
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

template <typename Parse>
Ref<Frames> loadAtlas(const std::string& imageId, const std::string& descriptionId, Parse parse) {
  Ref<Graphic> graphic = Assets::getGraphic(imageId);
  if (!graphic) graphic = std::make_shared<Graphic>(0, 0);
  auto& cache = atlasCache();
  const auto key = std::make_pair(imageId, descriptionId);
  if (auto it = cache.find(key); it != cache.end()) {
    Ref<Frames> cached = it->second.lock();
    if (cached && cached->graphic == graphic && !cached->empty()) return cached;
  }
  for (auto it = cache.begin(); it != cache.end();) it = it->second.expired() ? cache.erase(it) : std::next(it);
  Ref<Frames> frames = parseAtlas(graphic, descriptionId, parse);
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
