/*
 * Tells the asset layer where the fonts and library manifests are, without loading any library
 * itself. init works out the root path, registers the fonts, records a manifest path for each
 * library in the table, then sorts the library names by whether they are loaded yet.
 * LoadingState::checkLibrary later relies on those recorded paths to tell a known library from a
 * missing one.
 */
#include "core/ManifestResources.h"

#include "framework/Assets.h"

const std::vector<ManifestResources::Library>& ManifestResources::libraries() {
  static const std::vector<Library> table = {
      {"songs", "manifest/songs.json", true},       {"shared", "manifest/shared.json", true},
      {"tutorial", "manifest/tutorial.json", true}, {"week1", "manifest/week1.json", true},
      {"week2", "manifest/week2.json", true},       {"week3", "manifest/week3.json", true},
      {"week4", "manifest/week4.json", true},       {"week5", "manifest/week5.json", true},
      {"week6", "manifest/week6.json", true},       {"default", "manifest/default.json", true},
  };
  return table;
}

const std::vector<ManifestResources::EmbeddedFont>& ManifestResources::fonts() {
  // The game's two fonts first, then the framework's two defaults.
  static const std::vector<EmbeddedFont> table = {
      {"Pixel Arial 11 Bold", "assets/fonts/pixel.otf"},
      {"VCR OSD Mono", "assets/fonts/vcr.ttf"},
      {"Nokia Cellphone FC Small", "assets/fonts/nokiafc22.ttf"},
      {"Monsterrat", "assets/fonts/monsterrat.ttf"},
  };
  return table;
}

void ManifestResources::init(const fw::Value* config) {
  // Emptied first so that a repeated init does not list libraries twice or keep an earlier root
  // path.
  preloadLibraries.clear();
  preloadLibraryNames.clear();
  rootPath.reset();
  if (config && config->is_object() && config->contains("rootPath")) {
    const fw::Value& root = (*config)["rootPath"];
    // A value that is not a string is used as its JSON text, so the number 5 becomes "5".
    rootPath = root.is_string() ? root.get<std::string>() : root.dump();
  }
  if (!rootPath) rootPath = "./";

  for (const auto& font : fonts()) fw::Assets::registerFont(font.fontName, font.fileId);

  auto& paths = fw::Assets::libraryPaths();
  // Joined with no separator, so a configured rootPath must end in a slash: "./" gives
  // "./manifest/songs.json", while "data" would give "datamanifest/songs.json".
  for (const auto& lib : libraries()) paths[lib.name] = *rootPath + lib.manifest;
  for (const auto& lib : libraries()) {
    // Libraries already loaded go to preloadLibraries, the others to preloadLibraryNames, both in
    // table order.
    if (fw::Assets::hasLibrary(lib.name)) {
      preloadLibraries.push_back(lib.name);
    } else {
      preloadLibraryNames.push_back(lib.name);
    }
  }
}
