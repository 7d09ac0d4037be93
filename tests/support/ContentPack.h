#pragma once
// The generated content pack, for tests that build sprites from it. Tests skip when it has no content yet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Paths.h"
#include "framework/Assets.h"

namespace testsupport {

inline std::filesystem::path gameDir() {
  const char* dir = std::getenv("BREV_GAME_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

// Registers the pack's libraries unless they are the ones loaded now (other tests load fixtures of their
// own and unload everything); false when the pack is not there.
inline bool loadContentPack() {
  const std::filesystem::path dir = gameDir();
  if (dir.empty() || !std::filesystem::exists(dir / "manifest" / "default.json")) return false;
  if (const fw::AssetLibrary* current = fw::Assets::library("default")) {
    std::error_code ec;
    if (std::filesystem::equivalent(current->root.parent_path(), dir, ec) ||
        std::filesystem::equivalent(current->root, dir, ec))
      return true;
  }
  fw::Assets::unloadAll();
  for (const char* name :
       {"default", "songs", "shared", "tutorial", "week1", "week2", "week3", "week4", "week5", "week6"})
    fw::Assets::libraryPaths()[name] = (dir / "manifest" / (std::string(name) + ".json")).string();
  if (!fw::Assets::loadLibrary("default")) return false;
  for (const char* name : {"songs", "shared", "tutorial", "week1", "week2", "week3", "week4", "week5", "week6"})
    fw::Assets::loadLibrary(name);
  return true;
}

// Whether the pack holds the image of an atlas or picture key ("characters/GF_assets").
inline bool packHasImage(const std::string& key, const Paths::Library& library = std::nullopt) {
  return fw::Assets::exists(Paths::image(key, library), fw::AssetType::IMAGE);
}

// Base fixture: the pack's libraries, no current level (lookups without a library go to the default one).
class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!loadContentPack()) GTEST_SKIP() << "no content pack in BREV_GAME_DIR";
    Paths::currentLevel.reset();
  }
};

// The same, for tests of the characters: skips while the pack has no character atlases yet.
class CharacterContentTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    if (IsSkipped()) return;
    if (!packHasImage("characters/BOYFRIEND", "shared") || !packHasImage("characters/GF_assets"))
      GTEST_SKIP() << "the pack has no character atlases yet";
  }
};

}  // namespace testsupport
