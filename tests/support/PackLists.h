#pragma once
// What the content pack's text lists hold, for the tests that read them and the ones that go through
// every entry.
#include <string>
#include <vector>

namespace testsupport {

// Every character of the pack, in the order of its "characterList" (the editor's player lists).
inline const std::vector<std::string>& packCharacters() {
  static const std::vector<std::string> ids = {"bf",
                                               "bf-pixel-dead",
                                               "bf-car",
                                               "bf-christmas",
                                               "bf-pixel",
                                               "dad",
                                               "gf",
                                               "gf-car",
                                               "gf-christmas",
                                               "gf-pixel",
                                               "tovrin",
                                               "mom",
                                               "mom-car",
                                               "monster",
                                               "monster-christmas",
                                               "parents-christmas",
                                               "pico",
                                               "senpai",
                                               "senpai-angry",
                                               "spirit",
                                               "spooky"};
  return ids;
}

}  // namespace testsupport
