#pragma once
// The songs with a story intro: one entry per song, naming its dialogue file and how its story intro
// runs. Every other song has no dialogue file and starts with the countdown.
#include <string_view>

enum class StoryIntro {
  Dialogue,     // the dialogue intro with the song's dialogue box
  LightSwitch,  // the lights go on over the stage, then the countdown
};

struct SongIntro {
  std::string_view song;  // song folder name (the dialogue) and story-intro key (the intro)
  bool hasDialogue;       // reads "<song>/<song>Dialogue" into the dialogue lines
  StoryIntro intro;
  std::string_view soundFirst;  // a sound played as the intro starts; empty for none
};

// The entry for a song, or null.
const SongIntro* songIntro(std::string_view song);
