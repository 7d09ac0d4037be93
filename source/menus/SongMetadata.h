#pragma once
// One entry of the free-play list: the song's display name, its week and the icon beside it.
#include <string>

struct SongMetadata {
  std::string songName = "";
  int week = 0;
  std::string songCharacter = "";

  SongMetadata() = default;
  SongMetadata(std::string song, int week, std::string songCharacter)
      : songName(std::move(song)), week(week), songCharacter(std::move(songCharacter)) {}
};
