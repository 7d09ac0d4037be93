#pragma once
// Asset libraries registered from manifest files, with caches for images and sounds.
// Ids: "assets/images/x.png" in the default library, "week3:assets/week3/images/x.png" in a named one.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/Basic.h"
#include "platform/Audio.h"

namespace fw {

class Graphic;

enum class AssetType { ANY, BINARY, FONT, IMAGE, MUSIC, SOUND, TEXT };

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
  // Where manifests and library roots are found (the working folder by default).
  static void setBasePath(const std::filesystem::path& base);
  static std::filesystem::path basePath();
  static std::map<std::string, std::string>& libraryPaths();  // name → manifest path
  // Loads a library from its manifest; a missing or malformed manifest is logged and gives false.
  static bool loadLibrary(const std::string& name);
  static bool hasLibrary(const std::string& name);
  static void unloadAll();

  // Answers from the index; never throws. ANY matches every type.
  static bool exists(const std::string& id, AssetType type = AssetType::ANY);
  static std::optional<AssetType> typeOf(const std::string& id);
  // The file behind an id (mod overlay first); nullopt when the id is unknown.
  static std::optional<std::filesystem::path> filePath(const std::string& id);
  static std::string getText(const std::string& id);           // throws AssetError
  static std::vector<std::string> list(AssetType type = AssetType::ANY);

  // Cached; an image that cannot be loaded gives an empty graphic and one log line naming it.
  static Ref<Graphic> getGraphic(const std::string& id);
  static void putGraphic(const std::string& key, Ref<Graphic> graphic);  // for generated graphics
  static Ref<Graphic> cachedGraphic(const std::string& key);
  // Cached clips; null with one log line when missing or undecodable.
  static std::shared_ptr<platform::AudioClip> getAudio(const std::string& id, bool stream = false);
  // Drops cache entries nothing else holds (state switch).
  static void trimCaches();

  // Fonts by font name ("VCR OSD Mono") or by file id ("assets/fonts/vcr.ttf").
  static void registerFont(const std::string& fontName, const std::string& fileId);
  static std::optional<std::filesystem::path> fontFile(const std::string& nameOrId);
};

// The mod overlay: files under <root>/<folder>/ replace assets of the same path below "assets/".
class Mods {
 public:
  static void init(const std::filesystem::path& root, const std::vector<std::string>& folders = {});
  static std::vector<std::string> folders();
  // The overriding file for an id's path, when a mod has one.
  static std::optional<std::filesystem::path> overlay(const std::string& assetPath);
  static void clear();
};

}  // namespace fw
