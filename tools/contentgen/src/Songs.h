#pragma once
// The songs of the pack: their table, tempo maps, generated melodies, charts and audio.
#include <string>
#include <vector>

#include "Audio.h"
#include "Pack.h"

namespace cg {

struct SongDef {
  std::string name, folder, icon;
  int week = 0;
  double bpm = 120;
  int beats = 64;
  std::string player1, player2, gfVersion, stage, noteStyle;
  // Music.
  int root = 57;  // MIDI note of the key
  bool minor = false;
  int style = 0;  // 0 pop, 1 airy, 2 rock, 3 spooky, 4 electro, 5 synth, 6 bells, 7 chiptune, 8 dark chip
  // Chart features.
  int changeSection = -1;  // a section that changes the tempo
  double changeBpm = 0;
  bool longHolds = false;
  bool altAnim = false;
  bool chart = true;  // ships charts (the editor's "test" song ships audio only)
};

const std::vector<SongDef>& songTable();

// A sung note: what the voice track sings and the hard chart holds.
struct SungNote {
  int section = 0, step = 0;  // step within the section, 0-15
  bool player = false;        // whose note
  int degree = 0;             // scale degree, gives pitch and lane
  int sustainSteps = 0;
  bool extra = false;  // a note of the side that is resting (hard only)
};

struct TempoMap {
  std::vector<double> sectionStartMs, sectionBpm;
  double stepMs(int section) const { return 60000.0 / sectionBpm[static_cast<std::size_t>(section)] / 4; }
  double timeMs(int section, double step) const {
    return sectionStartMs[static_cast<std::size_t>(section)] + step * stepMs(section);
  }
  double endMs() const;
};

struct SongPlan {
  const SongDef* def = nullptr;
  int sections = 0;
  TempoMap tempo;
  std::vector<bool> mustHit, altAnim;
  std::vector<SungNote> notes;  // sorted by section, step
  double lengthSec = 0;         // of Inst and Voices
};

SongPlan planSong(const SongDef& def);
// Chart text for difficulty 0 easy, 1 normal, 2 hard.
std::string chartJson(const SongPlan& plan, int difficulty);
// A song's instrumental and voice tracks: their sounds added to tr (the whole track of
// plan.lengthSec, or a window of it), before they are normalized to the peak given beside them.
void renderInst(const SongPlan& plan, Track& tr);
void renderVoices(const SongPlan& plan, Track& tr);
inline constexpr double INST_PEAK = 0.8, VOICES_PEAK = 0.7;
// A seamless loop of `beats` beats in a style (menu, pause, game-over, dialogue music).
Track renderLoop(double bpm, int beats, int root, bool minor, int style, std::uint32_t seed);

void addSongJobs(std::vector<Job>& jobs);
void addSoundJobs(std::vector<Job>& jobs);

}  // namespace cg
