#pragma once
// Every asset id the game asks for is built here. Lookups without a library try the current level's
// library, then "shared", then fall back to the default library.
#include <optional>
#include <string>

#include "framework/Assets.h"
#include "framework/Frames.h"

class Paths {
 public:
  using Library = std::optional<std::string>;

  static const std::string SOUND_EXT;  // "ogg"
  // The library tried first by getPath; none until the first switch into a song.
  static std::optional<std::string> currentLevel;

  static void setCurrentLevel(const std::string& name);  // stored in lower case

  static std::string getPath(const std::string& file, fw::AssetType type, const Library& library);
  static std::string getLibraryPath(const std::string& file, const std::string& library = "preload");
  static std::string getLibraryPathForce(const std::string& file, const std::string& library);
  static std::string getPreloadPath(const std::string& file);

  static std::string file(const std::string& file, fw::AssetType type = fw::AssetType::TEXT,
                          const Library& library = std::nullopt);
  static std::string txt(const std::string& key, const Library& library = std::nullopt);
  static std::string xml(const std::string& key, const Library& library = std::nullopt);
  static std::string json(const std::string& key, const Library& library = std::nullopt);
  static std::string lua(const std::string& key, const Library& library = std::nullopt);
  static std::string luaImage(const std::string& key, const Library& library = std::nullopt);
  static std::string sound(const std::string& key, const Library& library = std::nullopt);
  static std::string soundRandom(const std::string& key, int min, int max, const Library& library = std::nullopt);
  static std::string music(const std::string& key, const Library& library = std::nullopt);
  static std::string image(const std::string& key, const Library& library = std::nullopt);
  static std::string font(const std::string& key);
  static std::string inst(const std::string& song);
  static std::string voices(const std::string& song);

  static fw::Ref<fw::Frames> getSparrowAtlas(const std::string& key, const Library& library = std::nullopt);
  static fw::Ref<fw::Frames> getPackerAtlas(const std::string& key, const Library& library = std::nullopt);

  // A song's display name as its folder: spaces to "-", lower case, then "dad-battle" → "dadbattle" and
  // "philly-nice" → "philly".
  static std::string songFolderName(const std::string& song);
  static std::string toLowerCase(std::string text);  // ASCII letters only, as ids are
};
