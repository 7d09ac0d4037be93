#pragma once
// Where the asset libraries' manifests are, which libraries to preload, and the fonts the program carries.
#include <optional>
#include <string>
#include <vector>

#include "framework/Value.h"

class ManifestResources {
 public:
  // Libraries that already existed when init ran (handed to the preloader as loaded).
  static inline std::vector<std::string> preloadLibraries;
  // Libraries the preloader loads from their manifests.
  static inline std::vector<std::string> preloadLibraryNames;
  // Folder holding "manifest/"; joined to the manifest paths with no separator of its own.
  static inline std::optional<std::string> rootPath;

  struct Library {
    const char* name;
    const char* manifest;
    bool preload;
  };
  // Registration order.
  static const std::vector<Library>& libraries();

  struct EmbeddedFont {
    const char* fontName;
    const char* fileId;
  };
  static const std::vector<EmbeddedFont>& fonts();

  // config: the optional configuration record (null on the start-up path); may name "rootPath".
  static void init(const fw::Value* config);
};
