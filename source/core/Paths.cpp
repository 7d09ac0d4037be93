/*
 * Turns short keys into asset ids by adding a folder and an extension, then choosing a library.
 * Most helpers go through getPath, which either takes the library it is given or searches by way
 * of currentLevel, so the same key can give a different id after setCurrentLevel. Fonts and song
 * tracks skip that search and have fixed places.
 */
#include "core/Paths.h"

#include "framework/G.h"

const std::string Paths::SOUND_EXT = "ogg";
std::optional<std::string> Paths::currentLevel;

std::string Paths::toLowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

void Paths::setCurrentLevel(const std::string& name) { currentLevel = toLowerCase(name); }

std::string Paths::getPath(const std::string& file, fw::AssetType type, const Library& library) {
  // A named library is taken at its word: no existence check is made and no other library is
  // tried.
  if (library) return getLibraryPath(file, *library);
  // For level "week2" and "images/bg.png" the order is "week2:assets/week2/images/bg.png",
  // "shared:assets/shared/images/bg.png", then "assets/images/bg.png". Without a level, "shared"
  // is not tried either, and the last choice is returned unchecked.
  if (currentLevel) {
    if (std::string candidate = getLibraryPathForce(file, *currentLevel); fw::Assets::exists(candidate, type))
      return candidate;
    if (std::string candidate = getLibraryPathForce(file, "shared"); fw::Assets::exists(candidate, type))
      return candidate;
  }
  return getPreloadPath(file);
}

std::string Paths::getLibraryPath(const std::string& file, const std::string& library) {
  // These two names mean the default library, whose ids carry no library prefix.
  return library == "preload" || library == "default" ? getPreloadPath(file) : getLibraryPathForce(file, library);
}

std::string Paths::getLibraryPathForce(const std::string& file, const std::string& library) {
  return library + ":assets/" + library + "/" + file;
}

std::string Paths::getPreloadPath(const std::string& file) { return "assets/" + file; }

std::string Paths::file(const std::string& file, fw::AssetType type, const Library& library) {
  return getPath(file, type, library);
}

std::string Paths::txt(const std::string& key, const Library& library) {
  return getPath("data/" + key + ".txt", fw::AssetType::TEXT, library);
}

std::string Paths::xml(const std::string& key, const Library& library) {
  return getPath("data/" + key + ".xml", fw::AssetType::TEXT, library);
}

std::string Paths::json(const std::string& key, const Library& library) {
  return getPath("data/" + key + ".json", fw::AssetType::TEXT, library);
}

std::string Paths::lua(const std::string& key, const Library& library) {
  return getPath("data/" + key + ".lua", fw::AssetType::TEXT, library);
}

std::string Paths::luaImage(const std::string& key, const Library& library) {
  // The picture is looked for under "data/", beside the scripts, and not under "images/" as in
  // image.
  return getPath("data/" + key + ".png", fw::AssetType::IMAGE, library);
}

std::string Paths::sound(const std::string& key, const Library& library) {
  return getPath("sounds/" + key + "." + SOUND_EXT, fw::AssetType::SOUND, library);
}

std::string Paths::soundRandom(const std::string& key, int min, int max, const Library& library) {
  // Each call draws again, so keep the returned id if the same sound is needed twice. Key "hit"
  // with 2 drawn asks for "sounds/hit2.ogg".
  return sound(key + std::to_string(fw::G::random.integer(min, max)), library);
}

std::string Paths::music(const std::string& key, const Library& library) {
  return getPath("music/" + key + "." + SOUND_EXT, fw::AssetType::MUSIC, library);
}

std::string Paths::image(const std::string& key, const Library& library) {
  return getPath("images/" + key + ".png", fw::AssetType::IMAGE, library);
}

std::string Paths::font(const std::string& key) { return "assets/fonts/" + key; }

std::string Paths::inst(const std::string& song) {
  // "Dad Battle" gives "songs:assets/songs/dadbattle/Inst.ogg", whatever the current level is.
  return "songs:assets/songs/" + songFolderName(song) + "/Inst." + SOUND_EXT;
}

std::string Paths::voices(const std::string& song) {
  return "songs:assets/songs/" + songFolderName(song) + "/Voices." + SOUND_EXT;
}

fw::Ref<fw::Frames> Paths::getSparrowAtlas(const std::string& key, const Library& library) {
  // Picture and description are looked up separately, so keep the pair in one library; otherwise
  // one may come from the level and the other from "shared".
  return fw::Frames::loadSparrow(image(key, library), file("images/" + key + ".xml", fw::AssetType::TEXT, library));
}

fw::Ref<fw::Frames> Paths::getPackerAtlas(const std::string& key, const Library& library) {
  return fw::Frames::loadPacker(image(key, library), file("images/" + key + ".txt", fw::AssetType::TEXT, library));
}

std::string Paths::songFolderName(const std::string& song) {
  std::string folder = song;
  for (char& c : folder)
    if (c == ' ') c = '-';
  // Lowering has to come before the comparisons, which are in lower case: "Philly Nice" becomes
  // "Philly-Nice", "philly-nice", then "philly".
  folder = toLowerCase(folder);
  if (folder == "dad-battle") return "dadbattle";
  if (folder == "philly-nice") return "philly";
  return folder;
}
