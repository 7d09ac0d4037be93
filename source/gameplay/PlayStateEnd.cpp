// The end of the song: the replay file, the best score, and where the game goes next.
#include <algorithm>
#include <cmath>

#include "core/Highscore.h"
#include "core/Main.h"
#include "core/Paths.h"
#include "framework/G.h"
#include "framework/Notice.h"
#include "framework/Trace.h"
#include "gameplay/PlaySettings.h"
#include "gameplay/PlayState.h"
#include "platform/Clock.h"

bool Replay::SaveReplay(const std::vector<double>& notearray) {
  const std::string song = Song::string(PlayState::SONG, "song").value_or("");
  ReplayData record;
  record.songName = Paths::toLowerCase(song);
  record.songDiff = PlayState::storyDifficulty;
  const std::optional<double> saved = PlaySettings::number("scrollSpeed");
  record.noteSpeed = saved && *saved > 1 ? *saved : Song::number(PlayState::SONG, "speed").value_or(1);
  record.isDownscroll = PlaySettings::flag("downscroll");
  record.songNotes = notearray;
  record.timestamp = currentTimestamp();
  record.replayGameVer = version;

  std::string error;
  const std::filesystem::path written = write(record, song, folder(), platform::unixTimeMs(), &error);
  if (written.empty()) {
    fw::Notice::show("Replay not saved: " + error);
    return false;
  }
  FW_TRACE("Saved replay ", written.string());
  return true;
}

void PlayState::endSong() {
  // A playback's settings were never written to the slot, so nothing is put back; it saves no score.
  const bool playback = loadRep;
  if (playback) {
    loadRep = false;
  } else if (rep) {
    rep->SaveReplay(saveNotes);
  }

  if (std::optional<double> cap = PlaySettings::number("fpsCap"); cap && *cap > 290) {
    if (Main* main = Main::instance()) main->setFPSCap(290);
  }
  if (luaModchart) luaModchart.reset();

  canPause = false;
  if (fw::G::sound.music) fw::G::sound.music->setVolume(0);
  if (vocals) vocals->setVolume(0);

  const std::string song = Song::string(SONG, "song").value_or("");
  const bool validScore = Song::boolean(SONG, "validScore").value_or(false);
  if (validScore && !playback) {
    Highscore::saveScore(Highscore::scoreKeyName(song), static_cast<int>(std::round(songScore)), storyDifficulty);
  }

  if (offsetTesting) {
    offsetTesting = false;
    fw::G::save.data["offset"] = offsetTest;
    FW_TRACE("The options menu is not built yet: the offset test ends here");
  } else if (isStoryMode) {
    campaignScore += songScore;
    if (!storyPlaylist.empty()) storyPlaylist.erase(storyPlaylist.begin());
    FW_TRACE("Story progression is not built yet: the week ends with this song");
  } else {
    FW_TRACE("WENT BACK TO FREEPLAY??");
    FW_TRACE("The free-play menu is not built yet: the song ends here");
  }
}
