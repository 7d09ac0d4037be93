/*
 * Looks up a song's intro settings in a small fixed table by exact name.
 */
#include "gameplay/SongIntros.h"

#include <array>

namespace {

const std::array<SongIntro, 7> SONGS = {{
    {"godlike", true, StoryIntro::Dialogue, ""},
    {"nothing-rocks", true, StoryIntro::Dialogue, ""},
    {"roses", true, StoryIntro::Dialogue, "ANGRY"},
    {"senpai", true, StoryIntro::Dialogue, ""},
    {"tension", true, StoryIntro::Dialogue, ""},
    {"thorns", true, StoryIntro::Dialogue, ""},
    {"winter-horrorland", false, StoryIntro::LightSwitch, ""},
}};

}  // namespace

// The pointer refers to the static table, so it stays valid and must not be deleted.
const SongIntro* songIntro(std::string_view song) {
  for (const SongIntro& entry : SONGS)
    if (entry.song == song) return &entry;
  return nullptr;
}
