#pragma once
// Asset libraries registered from manifest files, with caches for images and sounds.
// Ids: "assets/images/x.png" in the default library (also called "preload"), "week3:assets/week3/images/x.png"
// in a named one. A manifest lists its library's files with their kinds:
//   { "name": "week3", "root": "assets/week3/", "assets": [ { "path": "images/x.png", "type": "IMAGE" } ] }
// The root is relative to the folder that holds the manifest folder; an id is the library prefix, the root
// and the path.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/Basic.h"
#include "framework/Mods.h"
#include "platform/Audio.h"

namespace fw {

class Graphic;

enum class AssetType { ANY, BINARY, FONT, IMAGE, MUSIC, SOUND, TEXT };

// "IMAGE" → IMAGE …; nullopt for other text.
std::optional<AssetType> assetTypeFromName(const std::string& name);

// Raised by getText for a missing or unreadable asset; carries the id and the reason.
class AssetError : public std::runtime_error {
 public:
  AssetError(std::string id, std::string reason)
      : std::runtime_error(reason + ": " + id), id(std::move(id)), reason(std::move(reason)) {}
  std::string id, reason;
};

struct AssetEntry {
  std::string path;  // relative to the library root
  AssetType type = AssetType::BINARY;
};

class AssetLibrary {
 public:
  std::string name;
  std::filesystem::path root;  // folder the paths are relative to
  std::map<std::string, AssetEntry> byId;
};

class Assets {
 public:
  // Where relative manifest paths are found (the working folder by default).
  static void setBasePath(const std::filesystem::path& base);
  static std::filesystem::path basePath();
  static std::map<std::string, std::string>& libraryPaths();  // name → manifest path
  // Loads (or reloads) a library from its registered manifest; a missing or malformed manifest is logged
  // once and gives false, and the library is then absent.
  static bool loadLibrary(const std::string& name);
  static bool hasLibrary(const std::string& name);
  static const AssetLibrary* library(const std::string& name);
  // Drops every library, cache, font and registered path (tests).
  static void unloadAll();

  // Answers from the index; never throws. ANY and BINARY match every type, TEXT matches text and binary
  // files, SOUND and MUSIC match each other.
  static bool exists(const std::string& id, AssetType type = AssetType::ANY);
  static std::optional<AssetType> typeOf(const std::string& id);
  // The file behind an id (mod overlay first); nullopt when the id is unknown.
  static std::optional<std::filesystem::path> filePath(const std::string& id);
  static std::string getText(const std::string& id);  // throws AssetError
  static std::vector<std::string> list(AssetType type = AssetType::ANY);

  // Cached; an image that cannot be loaded gives an empty graphic and one log line naming it. While a
  // game runs the image is uploaded at once and its decoded pixels dropped (on the null renderer only
  // its header is read); they come back from the file only if something reads them.
  static Ref<Graphic> getGraphic(const std::string& id);
  // An image file that no library lists (a script's own picture), cached under "file:" and its path and
  // logged as getGraphic does. Its pixels are decoded at once and kept until it is drawn: such a picture
  // is mostly a source to draw from, so no texture is made for it before that.
  static Ref<Graphic> getGraphicFile(const std::filesystem::path& file);
  // Generated graphics; persistent ones survive trimCaches even when nothing uses them.
  static void putGraphic(const std::string& key, Ref<Graphic> graphic, bool persist = false);
  static Ref<Graphic> cachedGraphic(const std::string& key);
  // Cached clips; null with one log line when missing or undecodable. Music streams from its file.
  static std::shared_ptr<platform::AudioClip> getAudio(const std::string& id, bool stream = false);
  static bool audioCached(const std::string& id);
  // Drops cache entries nothing else holds (state switch).
  static void trimCaches();
  // Images and sounds read from disk so far (decodes and re-decodes of dropped pixels included).
  static std::uint64_t fileLoads();

  // Fonts by font name ("VCR OSD Mono") or by file id ("assets/fonts/vcr.ttf").
  static void registerFont(const std::string& fontName, const std::string& fileId);
  static std::optional<std::filesystem::path> fontFile(const std::string& nameOrId);
};

}  // namespace fw
