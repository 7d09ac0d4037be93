#include "gameplay/PlayStateShared.h"

#include "core/Paths.h"

namespace {

template <typename... T>
std::tuple<T...> copyOf(const std::tuple<T&...>& statics) {
  return statics;
}

// The declared values, copied once before anything runs: the statics' own initialisers are defined above
// this in this file, so they have run first.
const auto declared = copyOf(PlayStateShared::all());

}  // namespace

void PlayStateShared::reset() { all() = declared; }

std::string PlayStateShared::songFolder() { return Paths::songFolderName(Song::string(SONG, "song").value_or("")); }
