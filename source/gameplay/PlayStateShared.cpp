/*
 * Captures the declared values of the play screen's statics, so that a reset can put them back.
 */
#include "gameplay/PlayStateShared.h"

#include "core/Paths.h"
#include "core/StaticDefaults.h"

namespace {
const StaticDefaults declared(PlayStateShared::resettable());
}  // namespace

void PlayStateShared::reset() { declared.restore(); }

std::string PlayStateShared::songFolder() { return Paths::songFolderName(Song::string(SONG, "song").value_or("")); }
