#pragma once
// The one test every way into the play screen passes (free play, story weeks and their next songs, the
// replay picker, the offset test, the chart editor's test play, and the play screen itself): the chart as
// the play screen will play it. Its `song` must be a plain name, since the audio, the offset file, the
// script, the score key and the replay file are all named after it, and its instrumental must decode to
// audio with a length, since the instrumental's end is the song's end. A chart that fails is refused
// where it was picked, with a notice naming what was refused; nothing is played under a cleaned name.
#include <cstddef>
#include <optional>
#include <string>

#include "core/Song.h"

class PlayableChart {
 public:
  // Longer names are no song's: every file named after the song must fit a file system's name limit.
  static constexpr std::size_t MAX_NAME_LENGTH = 128;

  // The notice text for why the chart cannot be played, or nullopt when it can.
  static std::optional<std::string> problem(const SongData& chart);
  // problem() with the cancel sound and the notice; true when the chart can be played.
  static bool check(const SongData& chart);
  // Song::loadFromJson and check(); nullopt after the cancel sound and a notice.
  static std::optional<SongData> load(const std::string& chartName, const std::string& folder);
};
