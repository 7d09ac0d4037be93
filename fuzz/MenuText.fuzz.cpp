// Text the menus take from outside the game: the published version file (from the network) and the
// intro and free-play lists (a mod may replace them). Any bytes give a result, never a crash, and only a
// plain version ever reaches the change-log address.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "menus/FreeplayState.h"
#include "menus/OutdatedSubState.h"
#include "menus/TitleState.h"
#include "menus/VersionCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const VersionCheck::Parsed parsed = VersionCheck::parse(text);
  if (parsed.version.size() > text.size() || parsed.changes.size() > text.size()) __builtin_trap();
  VersionCheck::isOutdated(parsed.version);
  OutdatedSubState::changelogHost = "pages.invalid";
  OutdatedSubState::needVer = parsed.version;
  if (const auto url = OutdatedSubState::changelogUrl()) {
    for (char c : url->substr(std::string("https://pages.invalid").size()))
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '/')) __builtin_trap();
  }

  // Blank lines give no pair; every pair holds at least one piece.
  for (const auto& pair : TitleState::parseIntroText(text))
    if (pair.empty()) __builtin_trap();

  const SongMetadata meta = FreeplayState::parseLine(text);
  if (meta.songName.size() > text.size()) __builtin_trap();
  return 0;
}
