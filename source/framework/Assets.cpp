/*
 * Maps asset ids to files and keeps what was loaded from them. loadLibrary reads a manifest into
 * byId, whose keys are normalised ids; findEntry brings a caller's id into that form and looks it
 * up, and filePath turns the entry into a path, letting a mod's file take its place. getGraphic
 * and getAudio sit on top, with caches that also remember failures until trimCaches lets them go.
 * All of it shares the single Registry behind reg(), without locking. A library's path must be
 * registered before loadLibrary, and the library loaded before its ids resolve.
 */
#include "framework/Assets.h"

#include <algorithm>
#include <set>

#include "framework/Graphic.h"
#include "framework/Trace.h"
#include "framework/Value.h"
#include "platform/Files.h"
#include "platform/Image.h"
#include "platform/Renderer.h"

namespace fw {
namespace {

// graphics also holds 0x0 graphics for images that failed. Audio is keyed by id and stream flag,
// so the streamed and unstreamed clips of one sound are separate entries.
struct Registry {
  std::filesystem::path base;
  bool baseSet = false;
  std::map<std::string, std::string> paths;
  std::map<std::string, AssetLibrary> libraries;
  std::map<std::string, Ref<Graphic>> graphics;
  std::set<std::string> persistentGraphics;
  std::map<std::pair<std::string, bool>, std::shared_ptr<platform::AudioClip>> audio;
  std::set<std::string> failedAudio;  // logged once until the next trim
  std::map<std::string, std::string> fonts;
  std::uint64_t imageLoads = 0, audioLoads = 0;
};

Registry& reg() {
  static Registry r;
  return r;
}

std::string canonicalLibrary(const std::string& name) { return name == "preload" ? "default" : name; }

// "week3:assets/week3/x" → ("week3", "assets/week3/x"); "assets/x" → ("default", "assets/x").
// A colon counts as a library prefix only before the first slash.
std::pair<std::string, std::string> splitId(const std::string& id) {
  std::size_t colon = id.find(':');
  std::size_t slash = id.find('/');
  if (colon == std::string::npos || (slash != std::string::npos && colon > slash)) return {"default", id};
  return {canonicalLibrary(id.substr(0, colon)), id.substr(colon + 1)};
}

// Undoes splitId. preload:assets/x, default:assets/x and assets/x all end up as the key assets/x,
// while other libraries keep their prefix.
std::string makeId(const std::string& library, const std::string& rest) {
  return library == "default" ? rest : library + ":" + rest;
}

// The pointers lead into the registry and go stale when the library is loaded again or unloadAll
// runs.
const AssetEntry* findEntry(const std::string& id, const AssetLibrary** libOut = nullptr) {
  auto [libName, rest] = splitId(id);
  auto lib = reg().libraries.find(libName);
  if (lib == reg().libraries.end()) return nullptr;
  auto entry = lib->second.byId.find(makeId(libName, rest));
  if (entry == lib->second.byId.end()) return nullptr;
  if (libOut) *libOut = &lib->second;
  return &entry->second;
}

// The match is one-sided: wanting BINARY accepts anything, and wanting TEXT also accepts BINARY,
// but a BINARY entry does not pass as an IMAGE. SOUND and MUSIC stand in for each other, which is
// how getAudio finds both by asking for SOUND.
bool typeMatches(AssetType have, AssetType want) {
  if (want == AssetType::ANY || want == AssetType::BINARY || have == want) return true;
  if (want == AssetType::TEXT) return have == AssetType::BINARY;
  auto audio = [](AssetType t) { return t == AssetType::SOUND || t == AssetType::MUSIC; };
  return audio(have) && audio(want);
}

// A relative path of safe names only, so no manifest entry or mod file reaches outside its root.
bool isSafeRelativePath(const std::string& path) {
  if (path.empty() || path.front() == '/') return false;
  std::size_t start = 0;
  // With <= a trailing slash still yields an empty last name to check: "a/" is tested as "a" and
  // then as an empty name.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (!platform::fs::isSafeName(path.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

std::filesystem::path resolve(const std::string& path) {
  std::filesystem::path p(path);
  return p.is_absolute() ? p : Assets::basePath() / p;
}

}  // namespace

std::optional<AssetType> assetTypeFromName(const std::string& name) {
  static const std::pair<const char*, AssetType> names[] = {{"BINARY", AssetType::BINARY}, {"FONT", AssetType::FONT},
                                                            {"IMAGE", AssetType::IMAGE},   {"MUSIC", AssetType::MUSIC},
                                                            {"SOUND", AssetType::SOUND},   {"TEXT", AssetType::TEXT}};
  for (const auto& [n, t] : names)
    if (name == n) return t;
  return std::nullopt;
}

void Assets::setBasePath(const std::filesystem::path& base) {
  reg().base = base;
  reg().baseSet = true;
}

std::filesystem::path Assets::basePath() { return reg().baseSet ? reg().base : platform::fs::currentDirectory(); }

std::map<std::string, std::string>& Assets::libraryPaths() { return reg().paths; }

bool Assets::loadLibrary(const std::string& requested) {
  const std::string name = canonicalLibrary(requested);
  // Dropped before anything can fail, so a failed reload leaves the library missing, not stale.
  // Cached graphics and audio are not touched.
  reg().libraries.erase(name);
  auto registered = reg().paths.find(name);
  if (registered == reg().paths.end() && name == "default") registered = reg().paths.find("preload");
  if (registered == reg().paths.end()) {
    FW_TRACE("error: There is no asset library with an ID of \"", name, "\"");
    return false;
  }
  const std::filesystem::path manifestFile = resolve(registered->second);
  std::optional<std::string> text = platform::fs::readFile(manifestFile);
  if (!text) {
    FW_TRACE("error: Cannot parse asset manifest for library \"", name, "\": cannot read ", manifestFile.string());
    return false;
  }
  Value manifest;
  try {
    manifest = Value::parse(*text);
  } catch (const Value::exception& e) {
    FW_TRACE("error: Cannot parse asset manifest for library \"", name, "\": ", e.what());
    return false;
  }
  // The types are checked here because the reads below are outside the try block.
  if (!manifest.is_object() || !manifest.contains("root") || !manifest["root"].is_string() ||
      !manifest.contains("assets") || !manifest["assets"].is_array()) {
    FW_TRACE("error: Cannot parse asset manifest for library \"", name,
             "\": needs a \"root\" text and an \"assets\" list");
    return false;
  }
  std::string root = manifest["root"].get<std::string>();
  if (!root.empty() && root.back() != '/') root += '/';
  // The slash ensured above comes off again, or the check would see an empty last name.
  if (!root.empty() && !isSafeRelativePath(root.substr(0, root.size() - 1))) {
    FW_TRACE("error: Cannot open library \"", name, "\": unsafe root ", root);
    return false;
  }

  AssetLibrary lib;
  lib.name = name;
  // Roots are relative to the folder that holds the manifest folder (the game folder).
  lib.root = manifestFile.parent_path().parent_path() / root;
  int skipped = 0;
  for (const Value& item : manifest["assets"]) {
    if (!item.is_object() || !item.contains("path") || !item["path"].is_string()) {
      ++skipped;
      continue;
    }
    std::string path = item["path"].get<std::string>();
    if (!isSafeRelativePath(path)) {
      ++skipped;
      continue;
    }
    // A missing or unknown type is kept as BINARY, so such an entry can still be read as text but
    // not as an image or sound.
    AssetType type = AssetType::BINARY;
    if (item.contains("type") && item["type"].is_string()) {
      if (auto t = assetTypeFromName(item["type"].get<std::string>())) type = *t;
    }
    // The key carries root + path but the entry keeps path alone, since lib.root already ends in
    // root. For week3 with root assets/week3/, images/a.png gets the key
    // week3:assets/week3/images/a.png. A repeated path overwrites the earlier entry.
    lib.byId[makeId(name, root + path)] = AssetEntry{path, type};
  }
  if (skipped > 0) FW_TRACE("error: library \"", name, "\": ", skipped, " manifest entries skipped (no safe path)");
  reg().libraries[name] = std::move(lib);
  return true;
}

bool Assets::hasLibrary(const std::string& name) { return reg().libraries.count(canonicalLibrary(name)) > 0; }

const AssetLibrary* Assets::library(const std::string& name) {
  auto it = reg().libraries.find(canonicalLibrary(name));
  return it == reg().libraries.end() ? nullptr : &it->second;
}

// The base path and the load counters stay. Graphics and clips still held elsewhere live on until
// their holders let go.
void Assets::unloadAll() {
  Registry& r = reg();
  r.libraries.clear();
  r.paths.clear();
  r.graphics.clear();
  r.persistentGraphics.clear();
  r.audio.clear();
  r.failedAudio.clear();
  r.fonts.clear();
}

// Asks the manifest, not the disk, so a listed file that is gone still counts as existing.
bool Assets::exists(const std::string& id, AssetType type) {
  const AssetEntry* entry = findEntry(id);
  return entry && typeMatches(entry->type, type);
}

std::optional<AssetType> Assets::typeOf(const std::string& id) {
  const AssetEntry* entry = findEntry(id);
  if (!entry) return std::nullopt;
  return entry->type;
}

std::optional<std::filesystem::path> Assets::filePath(const std::string& id) {
  const AssetLibrary* lib = nullptr;
  const AssetEntry* entry = findEntry(id, &lib);
  if (!entry) return std::nullopt;
  // Mods mirror the tree below "assets/".
  const std::string rest = splitId(id).second;
  constexpr std::string_view PREFIX = "assets/";
  if (rest.compare(0, PREFIX.size(), PREFIX) == 0) {
    // The overlay is asked after the manifest lookup succeeded, so a mod can replace a listed
    // asset but not add one here. assets/images/a.png is looked up in mods as images/a.png.
    if (auto modFile = Mods::overlay(rest.substr(PREFIX.size()))) return modFile;
  }
  return lib->root / entry->path;
}

// Throws on failure, where getGraphic hands back an empty graphic and getAudio null, so callers
// must be ready for AssetError.
std::string Assets::getText(const std::string& id) {
  auto path = filePath(id);
  if (!path) throw AssetError(id, "not found");
  std::optional<std::string> text = platform::fs::readFile(*path);
  if (!text) throw AssetError(id, "unreadable");
  return *text;
}

std::vector<std::string> Assets::list(AssetType type) {
  std::vector<std::string> out;
  for (const auto& [name, lib] : reg().libraries) {
    (void)name;
    for (const auto& [id, entry] : lib.byId)
      if (typeMatches(entry.type, type)) out.push_back(id);
  }
  return out;
}

namespace {

// The image file behind a cache key, decoded; null (with one log line) when it cannot be. Uploaded at once
// while a game runs, when asked to, and its pixels then dropped; else they are kept until it is drawn.
Ref<Graphic> decodeImage(const std::string& key, const std::filesystem::path& file, bool upload) {
  std::string error;
  platform::Renderer* renderer = activeRenderer();
  // Once uploaded the pixels are dropped; they are decoded again only if something reads them back.
  auto reloadFrom = [file, key](int width, int height) -> Graphic::PixelSource {
    return [file, key, width, height](std::vector<std::uint8_t>& rgba) {
      ++reg().imageLoads;
      platform::Image again;
      std::string why;
      // The graphic has already been given its size, so a file whose dimensions changed on disk is
      // refused.
      if (!platform::loadPng(file, again, why) || again.width != width || again.height != height) {
        FW_TRACE("error: image not decoded again: ", key, why.empty() ? "" : ": ", why);
        return false;
      }
      rgba = std::move(again.rgba);
      return true;
    };
  };
  platform::Image image;
  if (upload && renderer && !renderer->isNull()) {
    // Decoded in bands straight into the texture: no copy of the whole image is ever held.
    platform::TextureId texture = 0;
    const bool streamed = platform::streamPng(
        file,
        [&](int width, int height) {
          image.width = width;
          image.height = height;
          // Texture id 0 stands for none, here and in the clean-up below.
          texture = renderer->createTextureForRows(width, height);
          return texture != 0;
        },
        [&](int y, int rows, const std::uint8_t* rgba) { renderer->updateTextureRows(texture, y, rows, rgba); }, error);
    if (streamed) {
      ++reg().imageLoads;
      auto graphic = std::make_shared<Graphic>(image.width, image.height, std::vector<std::uint8_t>(), key,
                                               reloadFrom(image.width, image.height));
      graphic->adoptTexture(*renderer, texture);
      return graphic;
    }
    // Streaming can fail after the texture was made. It is released here, and the whole-image path
    // below then tries the file once more.
    if (texture != 0) renderer->destroyTexture(texture);
  }
  // The null renderer shows no pixel: a graphic for drawing needs only the size there, and pixels come
  // from the file if read. Without a game the pixels are decoded and kept until a texture is made.
  const bool sizeOnly = upload && renderer && renderer->isNull();
  if (!(sizeOnly ? platform::loadPngHeader(file, image, error) : platform::loadPng(file, image, error))) {
    FW_TRACE("error: image not decoded: ", key, ": ", error);
    return nullptr;
  }
  ++reg().imageLoads;
  auto graphic = std::make_shared<Graphic>(image.width, image.height, std::move(image.rgba), key,
                                           reloadFrom(image.width, image.height));
  if (upload && renderer) graphic->texture();
  return graphic;
}

// Failures are cached too, so each missing image is reported once.
Ref<Graphic> cacheGraphic(const std::string& key, Ref<Graphic> graphic) {
  // Thanks to the 0x0 graphic, getGraphic and getGraphicFile do not return null. trimCaches drops
  // it once nobody else holds it, and the next request tries the file again.
  if (!graphic) graphic = std::make_shared<Graphic>(0, 0, color::TRANSPARENT, key);
  reg().graphics[key] = graphic;
  return graphic;
}

}  // namespace

Ref<Graphic> Assets::getGraphic(const std::string& id) {
  // The cache comes before the manifest, so a graphic stored by putGraphic is found even under a
  // key that no library lists.
  if (auto cached = cachedGraphic(id)) return cached;
  auto path = exists(id, AssetType::IMAGE) ? filePath(id) : std::nullopt;
  if (!path) {
    FW_TRACE("error: image not found: ", id);
    return cacheGraphic(id, nullptr);
  }
  return cacheGraphic(id, decodeImage(id, *path, true));
}

Ref<Graphic> Assets::getGraphicFile(const std::filesystem::path& file) {
  // The file: prefix marks disk paths, so they do not mix with plain ids that look alike.
  const std::string key = "file:" + file.generic_string();
  if (auto cached = cachedGraphic(key)) return cached;
  if (!platform::fs::exists(file)) {
    FW_TRACE("error: image not found: ", key);
    return cacheGraphic(key, nullptr);
  }
  return cacheGraphic(key, decodeImage(key, file, false));
}

// The last call decides: storing a key again without persist lets trimCaches drop it. Being
// persistent does not protect a graphic from unloadAll.
void Assets::putGraphic(const std::string& key, Ref<Graphic> graphic, bool persist) {
  if (!graphic) {
    reg().graphics.erase(key);
    reg().persistentGraphics.erase(key);
    return;
  }
  reg().graphics[key] = std::move(graphic);
  if (persist) {
    reg().persistentGraphics.insert(key);
  } else {
    reg().persistentGraphics.erase(key);
  }
}

Ref<Graphic> Assets::cachedGraphic(const std::string& key) {
  auto it = reg().graphics.find(key);
  return it == reg().graphics.end() ? nullptr : it->second;
}

std::shared_ptr<platform::AudioClip> Assets::getAudio(const std::string& id, bool stream) {
  auto key = std::make_pair(id, stream);
  if (auto it = reg().audio.find(key); it != reg().audio.end()) return it->second;
  // Failures are noted by id alone, so one failed streamed load also stops the unstreamed one
  // until trimCaches; a clip already cached was returned above.
  if (reg().failedAudio.count(id)) return nullptr;
  auto path = exists(id, AssetType::SOUND) ? filePath(id) : std::nullopt;
  std::shared_ptr<platform::AudioClip> clip;
  if (!path) {
    FW_TRACE("error: sound not found: ", id);
  } else {
    std::string error;
    clip = platform::loadAudioClip(*path, stream, error);
    ++reg().audioLoads;
    if (!clip) FW_TRACE("error: sound not decoded: ", id, ": ", error);
  }
  if (!clip) {
    reg().failedAudio.insert(id);
    return nullptr;
  }
  reg().audio[key] = clip;
  return clip;
}

// Either form counts; nothing is loaded, and a remembered failure reads as not cached.
bool Assets::audioCached(const std::string& id) {
  return reg().audio.count({id, false}) > 0 || reg().audio.count({id, true}) > 0;
}

void Assets::trimCaches() {
  Registry& r = reg();
  for (auto it = r.graphics.begin(); it != r.graphics.end();) {
    // A count of 1 means the registry is the last holder. erase returns the next element, so the
    // iterator is advanced by hand in the else branch alone.
    if (it->second.use_count() == 1 && !r.persistentGraphics.count(it->first)) {
      it = r.graphics.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = r.audio.begin(); it != r.audio.end();) {
    if (it->second.use_count() == 1) {
      it = r.audio.erase(it);
    } else {
      ++it;
    }
  }
  r.failedAudio.clear();
}

std::uint64_t Assets::fileLoads() { return reg().imageLoads + reg().audioLoads; }

void Assets::registerFont(const std::string& fontName, const std::string& fileId) { reg().fonts[fontName] = fileId; }

// A name that was not registered is taken as an asset id. Both go through filePath, so a mod can
// replace a font.
std::optional<std::filesystem::path> Assets::fontFile(const std::string& nameOrId) {
  auto it = reg().fonts.find(nameOrId);
  return filePath(it != reg().fonts.end() ? it->second : nameOrId);
}

}  // namespace fw
