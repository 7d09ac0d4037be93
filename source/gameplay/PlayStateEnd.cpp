// The end of the song: the replay file, the best score, and where the game goes next.
#include <algorithm>
#include <cmath>

#include "core/Highscore.h"
#include "core/Main.h"
#include "core/NGio.h"
#include "core/Paths.h"
#include "framework/G.h"
#include "framework/Notice.h"
#include "framework/Trace.h"
#include "gameplay/PlaySettings.h"
#include "gameplay/PlayState.h"
#include "gameplay/PlayableChart.h"
#include "gameplay/ScreenExits.h"
#include "gameplay/SongScript.h"
#include "platform/Clock.h"

bool Replay::SaveReplay(const std::vector<double>& notearray) {
  const std::string song = Song::string(PlayState::SONG, "song").value_or("");
  ReplayData record;
  // The record holds the lower-case name, while write below receives the chart's own spelling.
  record.songName = Paths::toLowerCase(song);
  record.songDiff = PlayState::storyDifficulty;
  const std::optional<double> saved = PlaySettings::number("scrollSpeed");
  record.noteSpeed = saved && *saved > 1 ? *saved : Song::validSpeed(PlayState::SONG).value_or(1);
  record.isDownscroll = PlaySettings::flag("downscroll");
  record.songNotes = notearray;
  record.timestamp = currentTimestamp();
  record.replayGameVer = version;

  std::string error;
  const std::filesystem::path written = write(record, song, folder(), platform::unixTimeMs(), &error);
  // An empty path is how write reports failure. The player sees the reason, and the end of the
  // song carries on regardless, since endSong ignores the result.
  if (written.empty()) {
    fw::Notice::show("Replay not saved: " + error);
    return false;
  }
  FW_TRACE("Saved replay ", written.string());
  return true;
}

void PlayState::endSong() {
  // The end of a song happens once: a second completion (or a script's call) must not save a second
  // replay and score, or skip the next story song.
  if (endingSong) return;
  endingSong = true;
  // A playback's settings were never written to the slot, so nothing is put back; it saves no score.
  const bool playback = loadRep;
  // Clearing loadRep also ends the overrides in PlaySettings, so bot play, direction and speed
  // read as the player's own again. The local copy still keeps the scores below from being saved.
  if (playback) {
    loadRep = false;
  } else if (rep) {
    rep->SaveReplay(saveNotes);
  }

  // Only a saved cap above 290 is lowered, for example 400 to 290; a smaller or missing one
  // changes nothing.
  if (std::optional<double> cap = PlaySettings::number("fpsCap"); cap && *cap > 290) {
    if (Main* main = Main::instance()) main->setFPSCap(290);
  }
  if (luaModchart) {
    luaModchart->die();
    luaModchart.reset();
  }

  // Pausing is shut off and the tracks are silenced rather than stopped, while the next screen is
  // being chosen.
  canPause = false;
  if (fw::G::sound.music) fw::G::sound.music->setVolume(0);
  if (vocals) vocals->setVolume(0);

  const std::string song = Song::string(SONG, "song").value_or("");
  const bool validScore = Song::boolean(SONG, "validScore").value_or(false);
  // A chart without a validScore field counts as not valid, so its score is not stored.
  if (validScore && !playback) {
    Highscore::saveScore(Highscore::scoreKeyName(song), static_cast<int>(std::round(songScore)), storyDifficulty);
  }

  // The offset test is checked first, so it returns to the options even in story mode and leaves
  // the campaign score and playlist untouched.
  if (offsetTesting) {
    playMenuMusic();
    offsetTesting = false;
    ScreenExits::optionsMenu();
    fw::G::save.data["offset"] = offsetTest;
  } else if (isStoryMode) {
    // The song just finished is still at the front of the playlist. With three songs listed, the
    // first two endings leave something to load and the third leaves the list empty, which ends
    // the week. Erasing from an empty list would be undefined, hence the check.
    campaignScore += songScore;
    if (!storyPlaylist.empty()) storyPlaylist.erase(storyPlaylist.begin());
    if (!storyPlaylist.empty()) {
      loadNextStorySong();
    } else {
      endStoryWeek(validScore && !playback);
    }
  } else {
    FW_TRACE("WENT BACK TO FREEPLAY??");
    ScreenExits::freeplay();
  }
}

// Expects a playlist that is not empty, with the finished song already removed, because it reads
// the front entry.
void PlayState::loadNextStorySong() {
  // Difficulty 0 adds "-easy", 2 adds "-hard", and any other value loads the file without a
  // suffix.
  const std::string difficulty = storyDifficulty == 0 ? "-easy" : storyDifficulty == 2 ? "-hard" : "";
  FW_TRACE("LOADING NEXT SONG");
  const std::string next = storyPlaylist.front();
  const std::string fileName = Paths::songFolderName(next);
  FW_TRACE(fileName, difficulty);

  if (songFolder() == "eggnog") {
    const float zoom = fw::G::camera ? fw::G::camera->zoom() : 1;
    // At zoom 1 the black sprite reaches from one screen before the origin to two screens past it
    // on both axes. The zero scroll factor holds it in place however the camera moves.
    auto blackShit = std::make_shared<fw::Sprite>(-fw::G::width * zoom, -fw::G::height * zoom);
    blackShit->makeGraphic(fw::G::width * 3, fw::G::height * 3, fw::color::BLACK);
    blackShit->scrollFactor.set(0, 0);
    add(blackShit);
    if (camHUD) camHUD->visible = false;
    fw::G::sound.play(Paths::sound("Lights_Shut_off"));
  }

  // The chart is loaded into a local first, so a failed load leaves SONG as it was.
  std::optional<SongData> chart = PlayableChart::load(fileName + difficulty, next);
  if (!chart) {
    // The week cannot go on: back to the story menu, keeping the scores saved so far.
    playMenuMusic();
    ScreenExits::storyMenu();
    return;
  }

  fw::State::skipNextTransIn = true;
  fw::State::skipNextTransOut = true;
  // The follow point and the new chart are handed over in shared fields, which must be set before
  // enterPlay starts the next screen.
  prevCamFollow = camFollow;
  SONG = std::move(*chart);
  if (fw::G::sound.music) fw::G::sound.music->stop();
  ScreenExits::enterPlay();
}

void PlayState::endStoryWeek(bool saveWeek) {
  playMenuMusic();
  transIn = fw::State::defaultTransIn;
  transOut = fw::State::defaultTransOut;
  ScreenExits::storyMenu();
  // When endSong leads here the host is already gone and this does nothing.
  if (luaModchart) {
    luaModchart->die();
    luaModchart.reset();
  }

  std::vector<bool>& weeks = ScreenExits::weekUnlocked();
  // Finishing a week unlocks the next one, held within the list: with 7 weeks, week 2 opens index
  // 3, and week 6 would give 7 but stays at 6. The empty check matters because size() - 1 would
  // wrap around. The unlock does not depend on saveWeek.
  if (!weeks.empty())
    weeks[std::min<std::size_t>(static_cast<std::size_t>(std::max(storyWeek + 1, 0)), weeks.size() - 1)] = true;

  if (saveWeek) {
    if (NGio::isLoggedIn) NGio::unlockMedal(NGio::WEEK_MEDAL);
    Highscore::saveWeekScore(storyWeek, campaignScore, storyDifficulty);
  }

  // The flags are copied one at a time into a value array, then flushed together with the rest of
  // the save.
  fw::Value list = fw::Value::array();
  for (bool unlocked : weeks) list.push_back(unlocked);
  fw::G::save.data["weekUnlocked"] = std::move(list);
  fw::G::save.flush();
}

void PlayState::playMenuMusic() {
  fw::G::sound.playMusic(Paths::getPath("music/freakyMenu." + Paths::SOUND_EXT, fw::AssetType::MUSIC, std::nullopt));
}
