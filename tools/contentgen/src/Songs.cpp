/*
 * Turns a fixed table of songs into charts and audio tracks. A song's output derives from its
 * plan: planSong lays out sections and tempo and composes a call-and-answer melody from random
 * draws seeded by the folder name, then chartJson writes the notes as chart text, renderInst draws
 * the backing and renderVoices sings the melody. addSongJobs wraps this in jobs that each build
 * the plan again, so charts and audio agree only because planning the same SongDef repeats the
 * same draws in the same order. renderLoop reuses the bar renderer without a plan.
 */
#include "Songs.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace cg {

// Built once, on the first call, and constant afterwards, so pointers to its entries stay valid.
// addSongJobs stores such pointers in its jobs, and a plan keeps one in def.
const std::vector<SongDef>& songTable() {
  static const std::vector<SongDef> table = [] {
    std::vector<SongDef> t;
    // The returned reference lets a caller set the rarer fields on the new entry, as is done for
    // longHolds. It is good only until the next add, which may move the entries.
    auto add = [&](std::string name, std::string folder, std::string icon, int week, double bpm, int beats,
                   std::string p1, std::string p2, std::string gf, std::string stage, std::string style, int root,
                   bool minor, int music) -> SongDef& {
      SongDef d;
      d.name = std::move(name), d.folder = std::move(folder), d.icon = std::move(icon);
      d.week = week, d.bpm = bpm, d.beats = beats;
      d.player1 = std::move(p1), d.player2 = std::move(p2), d.gfVersion = std::move(gf);
      // Two kinds of style are set here: the text becomes noteStyle, which goes into the chart and
      // picks the pixel voices, while the number stored in d.style selects the sounds of the
      // instrumental.
      d.stage = std::move(stage), d.noteStyle = std::move(style);
      d.root = root, d.minor = minor, d.style = music;
      t.push_back(d);
      return t.back();
    };
    add("Tutorial", "tutorial", "gf", 0, 100, 64, "bf", "gf", "gf", "stage", "normal", 60, false, 0);
    add("Nothing Rocks", "nothing-rocks", "tovrin", 1, 120, 64, "bf", "tovrin", "gf", "cloudsville", "normal", 62,
        false, 1);
    add("Godlike", "godlike", "tovrin", 1, 140, 64, "bf", "tovrin", "gf", "cloudsville", "normal", 64, false, 1);
    add("Tension", "tension", "tovrin", 1, 150, 64, "bf", "tovrin", "gf", "cloudsville", "normal", 57, true, 1);
    add("Bopeebo", "bopeebo", "dad", 1, 110, 136, "bf", "dad", "gf", "stage", "normal", 55, false, 2);
    add("Fresh", "fresh", "dad", 1, 125, 120, "bf", "dad", "gf", "stage", "normal", 57, false, 2);
    add("Dad Battle", "dadbattle", "dad", 1, 140, 64, "bf", "dad", "gf", "stage", "normal", 52, true, 2);
    add("Spookeez", "spookeez", "spooky", 2, 135, 64, "bf", "spooky", "gf", "halloween", "normal", 57, true, 3);
    add("South", "south", "spooky", 2, 145, 64, "bf", "spooky", "gf", "halloween", "normal", 55, true, 3);
    add("Monster", "monster", "monster", 2, 105, 64, "bf", "monster", "gf", "halloween", "normal", 50, true, 3)
        .longHolds = true;
    add("Pico", "pico", "pico", 3, 140, 64, "bf", "pico", "gf", "philly", "normal", 59, true, 4);
    add("Philly Nice", "philly", "pico", 3, 160, 256, "bf", "pico", "gf", "philly", "normal", 60, false, 4);
    add("Blammed", "blammed", "pico", 3, 150, 192, "bf", "pico", "gf", "philly", "normal", 56, true, 4);
    add("Satin Panties", "satin-panties", "mom", 4, 115, 64, "bf-car", "mom-car", "gf-car", "limo", "normal", 61, false,
        5);
    {
      SongDef& h = add("High", "high", "mom", 4, 130, 64, "bf-car", "mom-car", "gf-car", "limo", "normal", 58, true, 5);
      // From section 8 on the song runs at 150 instead of 130, so a section shrinks from about
      // 1846 ms to 1600 ms, and section 8 itself starts near 14769 ms.
      h.changeSection = 8, h.changeBpm = 150;
    }
    add("Milf", "milf", "mom", 4, 170, 200, "bf-car", "mom", "gf-car", "limo", "normal", 62, true, 5);
    add("Cocoa", "cocoa", "parents-christmas", 5, 110, 152, "bf-christmas", "parents-christmas", "gf-christmas", "mall",
        "normal", 60, false, 6)
        .altAnim = true;
    add("Eggnog", "eggnog", "parents-christmas", 5, 155, 224, "bf-christmas", "parents-christmas", "gf-christmas",
        "mall", "normal", 62, false, 6)
        .altAnim = true;
    add("Winter Horrorland", "winter-horrorland", "monster-christmas", 5, 125, 64, "bf-christmas", "monster-christmas",
        "gf-christmas", "mallEvil", "normal", 53, true, 3);
    add("Senpai", "senpai", "senpai", 6, 130, 64, "bf-pixel", "senpai", "gf-pixel", "school", "pixel", 60, false, 7);
    add("Roses", "roses", "senpai", 6, 125, 64, "bf-pixel", "senpai-angry", "gf-pixel", "school", "pixel", 57, true, 7);
    add("Thorns", "thorns", "spirit", 6, 170, 64, "bf-pixel", "spirit", "gf-pixel", "schoolEvil", "pixel", 52, true, 8);
    // With chart off, addSongJobs queues only the two audio jobs for this entry.
    add("Test", "test", "bf", 0, 150, 32, "bf", "dad", "gf", "stage", "normal", 60, false, 0).chart = false;
    return t;
  }();
  return table;
}

// Semitones above the root for the seven degrees of the scale; the minor one is the natural minor.
static const int MAJOR[7] = {0, 2, 4, 5, 7, 9, 11};
static const int MINOR[7] = {0, 2, 3, 5, 7, 8, 10};

// Degrees outside 0 to 6 run on into the neighbouring octaves. The division is floored by hand,
// because C++ rounds toward zero and a negative degree would then give a negative index. In major,
// degree 9 is octave 1, index 2, so root + 16; degree -1 is octave -1, index 6, so root - 1.
static int degreeMidi(int root, bool minor, int degree) {
  const int* sc = minor ? MINOR : MAJOR;
  int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  int d = degree - oct * 7;
  return root + 12 * oct + sc[d];
}

// Step 16 is one past a section's last step, so asking for it in the last section gives the end of
// the song. An empty map ends at 0.
double TempoMap::endMs() const {
  if (sectionStartMs.empty()) return 0;
  int last = static_cast<int>(sectionStartMs.size()) - 1;
  return timeMs(last, 16);
}

// Folds the upper half of the hash into the lower so that both shape the seed, and sets the lowest
// bit so that the seed is never zero.
static std::uint32_t seedOf(const std::string& s) {
  auto h = fnv1a(s.data(), s.size());
  return static_cast<std::uint32_t>(h ^ (h >> 32)) | 1u;
}

// Composes the song from a single random stream, so adding, removing or reordering a draw changes
// what follows it. The plan points to def instead of copying it, so def must outlive the plan. The
// first and last sections stay without notes, and those between alternate in phrases of up to two:
// with 16 sections the opponent sings 1-2, the player answers in 3-4, and so on until an opponent
// phrase in 13-14 closes the melody.
SongPlan planSong(const SongDef& def) {
  SongPlan p;
  p.def = &def;
  // A section is four beats, rounded up, so 65 beats would give 17 sections.
  p.sections = (def.beats + 3) / 4;
  double t = 0, bpm = def.bpm;
  for (int s = 0; s < p.sections; ++s) {
    // The default of -1 never matches, so the tempo stays constant. The test comes before the
    // section is recorded, so the new tempo already covers the named section.
    if (s == def.changeSection) bpm = def.changeBpm;
    p.tempo.sectionStartMs.push_back(t);
    p.tempo.sectionBpm.push_back(bpm);
    t += 16 * 60000.0 / bpm / 4;
  }
  p.mustHit.assign(static_cast<std::size_t>(p.sections), false);
  p.altAnim.assign(static_cast<std::size_t>(p.sections), false);
  // The extra 2.5 s leave room for the outro chord, which renderBar holds 1.5 s past the end of
  // its bar.
  p.lengthSec = p.tempo.endMs() / 1000 + 2.5;

  Noise rng(seedOf(def.folder));
  // Density: slower songs may run in sixteenths more often.
  const double busy = std::clamp((190 - def.bpm) / 100, 0.25, 0.85);
  // Each string is one beat of four sixteenths, with x for a note. The order matters, since the
  // draws below choose by index: 0 to 2 are the calm group, 3 to 7 the busy one, and 8 is the
  // occasional single hit.
  static const char* TEMPLATES[] = {"x...", "x.x.", "x..x", "xx.x", "x.xx", "xxxx", "..x.", "xxx.", "x...", "x.x."};
  const int firstSong = 1, lastSong = p.sections - 2;  // section 0 is the intro, the last one the outro
  int degree = 4;
  int opponentPhrase = 0;
  std::vector<SungNote> phrase;
  for (int s0 = firstSong; s0 <= lastSong;) {
    const int len = std::min(2, lastSong - s0 + 1);
    // Call: the opponent sings a phrase.
    phrase.clear();
    // Counted in steps from the start of the phrase, as step is below, and marks the last step a
    // hold covers. At -1 even step 0 is free.
    int busyUntil = -1;
    for (int k = 0; k < len * 16; k += 4) {
      const int sec = k / 16;
      std::string tpl;
      // Both opening patterns begin with a note, so a phrase is never empty.
      if (k == 0)
        tpl = rng.uniform() < 0.5 ? "x..." : "x.x.";
      else {
        double r = rng.uniform();
        int idx;
        // At 140 bpm busy is 0.5, so about 22% of these beats take a busy rhythm; at 100 bpm the
        // clamp holds busy at 0.85 and the share is about 38%.
        if (r < busy * 0.45)
          idx = 3 + static_cast<int>(rng.uniform() * 5) % 5;  // busy rhythms
        else
          idx = static_cast<int>(rng.uniform() * 3) % 3;
        if (rng.uniform() < 0.08) idx = 8;
        tpl = TEMPLATES[idx];
        // Step 28 exists only in a two-section phrase; a phrase of one section ends with k at 12
        // and gets no breath.
        if (k % 32 == 28 && rng.uniform() < 0.4) tpl = "....";  // breathe at the phrase's end
      }
      for (int j = 0; j < 4; ++j) {
        const int step = k + j;
        if (tpl[static_cast<std::size_t>(j)] != 'x' || step <= busyUntil) continue;
        // The melody walks up or down and never stands still by choice, so a pitch repeats only
        // where the clamp at 0 or 9 stops it. Since degree lives outside the loop, a call carries
        // on from where the previous call ended.
        int move = static_cast<int>(rng.uniform() * 5) - 2;
        if (move == 0) move = rng.uniform() < 0.5 ? 1 : -1;
        if (rng.uniform() < 0.12) move *= 2;
        degree = std::clamp(degree + move, 0, 9);
        SungNote n;
        n.section = s0 + sec, n.step = step % 16, n.degree = degree;
        const double pSus = def.longHolds ? 0.3 : 0.1;
        // Steps left in the phrase after this one. Capping the hold at room - 1 ends it before the
        // phrase's last step: at step 20 of 32 room is 11, so a drawn length of 16 becomes 10, and
        // step 31 can still carry a note.
        const int room = len * 16 - 1 - step;
        if (room >= 3 && rng.uniform() < pSus) {
          int lo = def.longHolds ? 8 : 2, hi = def.longHolds ? 16 : 8;
          int L = lo + static_cast<int>(rng.uniform() * (hi - lo + 1));
          L = std::min(L, room - 1);
          if (L >= 2) {
            n.sustainSteps = L;
            busyUntil = step + L;
          }
        }
        phrase.push_back(n);
      }
    }
    // In an altAnim song every second opponent phrase gets the flag, starting with the second.
    const bool alt = def.altAnim && (opponentPhrase % 2 == 1);
    for (int s = s0; s < s0 + len; ++s)
      p.mustHit[static_cast<std::size_t>(s)] = false, p.altAnim[static_cast<std::size_t>(s)] = alt;
    for (auto n : phrase) p.notes.push_back(n);
    ++opponentPhrase;
    s0 += len;
    if (s0 > lastSong) break;
    // Answer: the player sings it back, ending on a note of its own.
    const int len2 = std::min(len, lastSong - s0 + 1);
    for (int s = s0; s < s0 + len2; ++s) p.mustHit[static_cast<std::size_t>(s)] = true;
    for (std::size_t i = 0; i < phrase.size(); ++i) {
      SungNote n = phrase[i];
      // s0 has already moved past the call, so s0 - len is the call's first section and rel is the
      // note's section within the phrase.
      int rel = n.section - (s0 - len);
      // The answer is shorter than the call when the song runs out. If sections 1 to 3 are sung,
      // the call takes 1-2, the answer gets only 3, and the notes of the call's second section are
      // dropped.
      if (rel >= len2) continue;
      n.section = s0 + rel, n.player = true;
      if (i + 1 == phrase.size()) n.degree = std::clamp(n.degree + (n.degree > 4 ? -2 : 2), 0, 9);
      // Holds in a full-length answer already end in time, so this trims only holds that ran on
      // into a dropped section. A hold of 8 from step 12 becomes 3; one from step 14 becomes 1,
      // which the next line turns into a plain note.
      if (rel == len2 - 1 && n.step + n.sustainSteps > 15) n.sustainSteps = std::max(0, 15 - n.step);
      if (n.sustainSteps == 1) n.sustainSteps = 0;
      p.notes.push_back(n);
    }
    s0 += len2;
  }
  // The hard chart now and then gives the resting side a note.
  std::vector<SungNote> extras;
  for (int s = firstSong; s <= lastSong; ++s) {
    if (rng.uniform() >= 0.22) continue;
    // The candidates are steps 2, 6 and 10, halfway between beats.
    int step = 2 + 4 * static_cast<int>(rng.uniform() * 3);
    bool taken = false;
    // A hold also blocks the step right after its end: one of length 5 from step 4 reaches step 9,
    // so step 10 is refused.
    for (const auto& n : p.notes)
      if (n.section == s && (n.step == step || (n.step < step && n.step + n.sustainSteps >= step - 1))) taken = true;
    if (taken) continue;
    SungNote e;
    // mustHit tells which side sings the section, so its opposite is the side at rest.
    e.section = s, e.step = step, e.player = !p.mustHit[static_cast<std::size_t>(s)];
    e.degree = static_cast<int>(rng.uniform() * 8), e.extra = true;
    extras.push_back(e);
  }
  for (auto& e : extras) p.notes.push_back(e);
  // The extras were appended at the end, so sorting is required: renderVoices finds a side's next
  // note by looking forward only.
  std::stable_sort(p.notes.begin(), p.notes.end(), [](const SungNote& a, const SungNote& b) {
    return a.section != b.section ? a.section < b.section : a.step < b.step;
  });
  // Sections 0 and the outro keep the camera where the next/previous phrase wants it.
  if (p.sections > 1) p.mustHit[0] = false;
  if (p.sections > 2)
    p.mustHit[static_cast<std::size_t>(p.sections - 1)] = p.mustHit[static_cast<std::size_t>(p.sections - 2)];
  return p;
}

// Each easier chart is a subset of the harder one. A note on step 4 is in all three, one on step 6
// in normal and hard, and one on step 7 in hard alone.
static bool keeps(const SungNote& n, int difficulty) {
  if (difficulty >= 2) return true;
  if (n.extra) return false;
  return difficulty == 1 ? n.step % 2 == 0 : n.step % 4 == 0;
}

static double round3(double v) { return std::round(v * 1000) / 1000; }
// Note times round up, so a note never lands a hair before the start of its section.
static double ceil3(double v) { return std::ceil(v * 1000 - 1e-6) / 1000; }

// The difficulty must be 0, 1 or 2, as it indexes the speed table. ordered_json keeps keys in the
// order they are set, so the order of the assignments is the order in the text.
std::string chartJson(const SongPlan& plan, int difficulty) {
  const SongDef& d = *plan.def;
  using J = nlohmann::ordered_json;
  J sections = J::array();
  for (int s = 0; s < plan.sections; ++s) {
    J notes = J::array();
    const bool mh = plan.mustHit[static_cast<std::size_t>(s)];
    for (const auto& n : plan.notes) {
      if (n.section != s || !keeps(n, difficulty)) continue;
      // Lanes 0 to 3 belong to the side that mustHitSection names, 4 to 7 to the other. Degree 6
      // is lane 2 for the section's singer and lane 6 for an extra of the resting side.
      int lane = n.degree % 4;
      if (n.player != mh) lane += 4;
      const double sus = n.sustainSteps ? round3(n.sustainSteps * plan.tempo.stepMs(s)) : 0.0;
      // At 110 bpm section 1 starts at 2181.81818 ms. Rounding to nearest would write 2181.818,
      // just too early, so ceil3 writes 2181.819. Its tiny subtraction keeps floating-point noise
      // above a whole thousandth from adding another one.
      J e = J::array({ceil3(plan.tempo.timeMs(s, n.step)), lane, sus});
      notes.push_back(e);
    }
    J sec;
    sec["sectionNotes"] = notes;
    sec["lengthInSteps"] = 16;
    sec["typeOfSection"] = 0;
    sec["mustHitSection"] = mh;
    sec["bpm"] = plan.tempo.sectionBpm[static_cast<std::size_t>(s)];
    sec["changeBPM"] = s == d.changeSection;
    sec["altAnim"] = static_cast<bool>(plan.altAnim[static_cast<std::size_t>(s)]);
    sections.push_back(sec);
  }
  static const double SPEED[3] = {1.0, 1.2, 1.4};
  J song;
  song["song"] = d.name;
  song["notes"] = sections;
  song["bpm"] = d.bpm;
  song["needsVoices"] = true;
  song["speed"] = SPEED[difficulty];
  song["player1"] = d.player1;
  song["player2"] = d.player2;
  song["gfVersion"] = d.gfVersion;
  song["noteStyle"] = d.noteStyle;
  song["stage"] = d.stage;
  song["validScore"] = true;
  J top;
  top["song"] = song;
  return top.dump() + "\n";
}

// ---------------------------------------------------------------- instrumental

namespace {
// styleSound fills these by position, so a reordered field needs every row there changed too.
struct StyleSound {
  Wave pad, bass, arp;
  double padAmp, bassCut, arpAmp;
  int arpRate;  // steps per arp note; 0 = none
  bool fourFloor;
  double drumAmp;
};
// Unlisted numbers, 0 among them, share the default set.
StyleSound styleSound(int style) {
  switch (style) {
    case 1:
      return {Wave::Organ, Wave::Triangle, Wave::Bell, 0.045, 0.5, 0.05, 2, false, 0.7};
    case 2:
      return {Wave::Saw, Wave::Square, Wave::Triangle, 0.03, 0.08, 0.0, 0, false, 1.0};
    case 3:
      return {Wave::Organ, Wave::Triangle, Wave::Bell, 0.05, 0.4, 0.05, 4, false, 0.8};
    case 4:
      return {Wave::Saw, Wave::Saw, Wave::Pulse25, 0.025, 0.15, 0.035, 1, true, 1.0};
    case 5:
      return {Wave::Saw, Wave::Saw, Wave::Square, 0.03, 0.12, 0.03, 2, true, 0.95};
    case 6:
      return {Wave::Organ, Wave::Triangle, Wave::Bell, 0.04, 0.4, 0.06, 2, false, 0.8};
    case 7:
      return {Wave::Square, Wave::Square, Wave::Pulse25, 0.025, 1.0, 0.035, 1, false, 0.8};
    case 8:
      return {Wave::Pulse25, Wave::Triangle, Wave::Square, 0.025, 1.0, 0.03, 2, true, 0.85};
    default:
      return {Wave::Triangle, Wave::Saw, Wave::Triangle, 0.05, 0.12, 0.03, 2, false, 0.9};
  }
}

// One bar of accompaniment at the section's tempo.
void renderBar(Track& tr, double barStart, double stepSec, int chordDeg, int root, bool minor, const StyleSound& st,
               int style, bool intro, bool outro, int barIndex) {
  const bool chip = style >= 7;
  // Drums.
  for (int b = 0; b < 4; ++b) {
    const double t = barStart + b * 4 * stepSec;
    // The outro bar is one downbeat hit and a long chord; hats, bass and arpeggio are left out
    // further down.
    if (outro && b > 0) break;
    if (chip) {
      if (b % 2 == 0 || st.fourFloor)
        noiseBurst(tr, t, 0.09, 0.55 * st.drumAmp, 0.15, -0.1, 0, 5 + static_cast<std::uint32_t>(b));
      if (b % 2 == 1 && !intro) noiseBurst(tr, t, 0.12, 0.4 * st.drumAmp, 0.8, 0, 0, 9);
    } else {
      // Without fourFloor the kick falls on beats 0 and 2, with it on all four. The snare takes
      // beats 1 and 3 but is silent in the intro.
      if (b % 2 == 0 || st.fourFloor) kick(tr, t, 0.85 * st.drumAmp);
      if (b % 2 == 1 && !intro) snare(tr, t, 0.45 * st.drumAmp, static_cast<std::uint32_t>(barIndex * 4 + b + 1));
    }
  }
  if (!outro)
    for (int s = 0; s < 16; s += 2) {
      if (intro && s % 4) continue;
      hat(tr, barStart + s * stepSec, (s % 4 ? 0.09 : 0.13) * st.drumAmp, s == 14 && style != 1,
          static_cast<std::uint32_t>(barIndex * 16 + s + 3));
    }
  // Chord tones.
  int tones[3] = {degreeMidi(root, minor, chordDeg), degreeMidi(root, minor, chordDeg + 2),
                  degreeMidi(root, minor, chordDeg + 4)};
  const double bar = 16 * stepSec;
  for (int i = 0; i < 3; ++i) {
    Note n;
    n.t = barStart, n.dur = outro ? bar + 1.5 : bar * 0.98, n.midi = tones[i], n.amp = st.padAmp, n.wave = st.pad;
    n.env = {0.04, 0.3, 0.75, outro ? 0.8 : 0.08};
    n.cutoff = st.pad == Wave::Saw ? 0.08 : 1;
    n.pan = (i - 1) * 0.4;
    render(tr, n);
  }
  if (outro) return;
  // Bass in eighths.
  for (int s = 0; s < 16; s += 2) {
    Note n;
    n.t = barStart + s * stepSec, n.dur = stepSec * 1.7;
    // Two octaves below the chord's root, jumping up one octave on the last eighth of each half
    // bar.
    n.midi = tones[0] - 24 + ((s == 6 || s == 14) ? 12 : 0);
    n.amp = 0.22, n.wave = st.bass, n.cutoff = st.bassCut;
    n.env = {0.004, 0.12, 0.6, 0.03};
    if (!intro || s % 4 == 0) render(tr, n);
  }
  // Arpeggio.
  if (st.arpRate && !intro)
    for (int s = 0, k = 0; s < 16; s += st.arpRate, ++k) {
      Note n;
      n.t = barStart + s * stepSec, n.dur = stepSec * st.arpRate * 0.8;
      // Three chord tones, then the same three an octave higher, make a pattern of six. k restarts
      // with each bar, so at arpRate 2 the eight notes are one full pattern and the first two
      // notes again.
      n.midi = tones[k % 3] + 12 + (k % 6 >= 3 ? 12 : 0);
      n.amp = st.arpAmp, n.wave = st.arp, n.pan = (k % 2) ? 0.3 : -0.3;
      n.env = {0.003, 0.08, 0.4, 0.05};
      render(tr, n);
    }
}

// Chord roots as scale degrees counted from 0, one per bar in rotation. With a root of 48 in
// major, degree 4 makes renderBar play 55, 59 and 62.
const int PROG_MAJOR[4] = {0, 4, 5, 3};
const int PROG_MINOR[4] = {0, 5, 2, 6};
}  // namespace

// Draws one bar per section at that section's own tempo, so a tempo change needs no special case.
// The plan counts in milliseconds and renderBar in seconds, hence the divisions.
void renderInst(const SongPlan& plan, Track& tr) {
  const SongDef& d = *plan.def;
  const StyleSound st = styleSound(d.style);
  for (int s = 0; s < plan.sections; ++s) {
    const int chord = (d.minor ? PROG_MINOR : PROG_MAJOR)[s % 4];
    renderBar(tr, plan.tempo.sectionStartMs[static_cast<std::size_t>(s)] / 1000, plan.tempo.stepMs(s) / 1000, chord,
              d.root - 12, d.minor, st, d.style, s == 0, s == plan.sections - 1, s);
  }
}

// Moves the opponent's part by whole octaves only, so the tune keeps its scale degrees, from which
// the chart takes its lanes.
static int voiceOctave(const std::string& id) {
  if (id == "dad" || id == "monster" || id == "monster-christmas" || id == "spirit" || id == "parents-christmas")
    return -12;
  if (id == "gf" || id == "gf-pixel") return 12;
  return 0;
}

// Sings every note of the plan, extras included, so the track matches the hard chart while easier
// charts hold fewer notes than are heard.
void renderVoices(const SongPlan& plan, Track& tr) {
  const SongDef& d = *plan.def;
  const bool pixel = d.noteStyle == "pixel";
  for (std::size_t i = 0; i < plan.notes.size(); ++i) {
    const SungNote& n = plan.notes[i];
    const double step = plan.tempo.stepMs(n.section) / 1000;
    const double t = plan.tempo.timeMs(n.section, n.step) / 1000;
    double dur;
    if (n.sustainSteps)
      dur = n.sustainSteps * step;
    else {
      // At 150 bpm a step is 0.1 s, so a short note wants 0.16 s; if the same side sings again one
      // step later, it is cut to 0.085 s. The search stops at the first match because the notes
      // are sorted.
      dur = std::min(1.6 * step, 0.3);
      for (std::size_t j = i + 1; j < plan.notes.size(); ++j)
        if (plan.notes[j].player == n.player) {
          double tj = plan.tempo.timeMs(plan.notes[j].section, plan.notes[j].step) / 1000;
          dur = std::min(dur, (tj - t) * 0.85);
          break;
        }
    }
    Note v;
    v.t = t, v.dur = std::max(dur, 0.04);
    v.midi = degreeMidi(d.root + 12, d.minor, n.degree) + (n.player ? 0 : voiceOctave(d.player2));
    v.pan = n.player ? 0.35 : -0.35;
    if (n.player) {
      v.wave = pixel ? Wave::Pulse25 : Wave::Square, v.amp = 0.2, v.cutoff = pixel ? 1 : 0.35;
    } else {
      v.wave = pixel ? Wave::Square : Wave::Voice, v.amp = pixel ? 0.18 : 0.42, v.cutoff = pixel ? 1 : 0.6;
    }
    v.env = {0.008, 0.1, 0.75, 0.05};
    v.vibrato = n.sustainSteps ? 0.25 : 0;
    render(tr, v);
  }
}

// Draws whole bars only, so beats is expected to be a multiple of four. The same arguments give
// the same tune, since its draws come from seed alone.
Track renderLoop(double bpm, int beats, int root, bool minor, int style, std::uint32_t seed) {
  const double stepSec = 60.0 / bpm / 4;
  const double len = beats * 4 * stepSec;
  Track tmp(len + 2.0);
  const StyleSound st = styleSound(style);
  Noise rng(seed);
  const int bars = beats / 4;
  for (int b = 0; b < bars; ++b) {
    const int chord = (minor ? PROG_MINOR : PROG_MAJOR)[b % 4];
    // Neither intro nor outro is set, so the last bar leads into the first as into any other.
    renderBar(tmp, b * 16 * stepSec, stepSec, chord, root - 12, minor, st, style, false, false, b);
    // A little tune on top, so a menu loop is a song and not a beat.
    for (int s = 0; s < 16; s += 4) {
      if (rng.uniform() < 0.3) continue;
      Note n;
      n.t = (b * 16 + s) * stepSec, n.dur = stepSec * (rng.uniform() < 0.3 ? 3.5 : 1.6);
      n.midi = degreeMidi(root + 12, minor, chord + static_cast<int>(rng.uniform() * 5));
      n.amp = 0.09, n.wave = style >= 7 ? Wave::Pulse25 : Wave::Triangle;
      n.env = {0.01, 0.1, 0.6, 0.08};
      render(tmp, n);
    }
  }
  // Fold the ring-out past the loop point back onto its start: the loop is seamless.
  Track out(len);
  // A loop of 16 beats at 96 bpm lasts 10 s and tmp 12 s, so the last 2 s are added onto the first
  // 2 s. Normalizing must come after this, as the sum can be louder than either part.
  for (std::size_t i = 0; i < tmp.frames(); ++i) {
    std::size_t j = i % out.frames();
    out.L[j] += tmp.L[i], out.R[j] += tmp.R[i];
  }
  out.normalize(0.75);
  return out;
}

// The jobs may run after this function has returned, so the lambdas hold copies of d, which points
// into the static table, and never references to locals.
void addSongJobs(std::vector<Job>& jobs) {
  for (const auto& def : songTable()) {
    const SongDef* d = &def;
    // An estimate from the starting tempo: neither a tempo change nor the tail is counted.
    const double secs = d->beats * 60.0 / d->bpm;
    // Synthesised and encoded a window at a time: a song job holds a few megabytes however long it is.
    auto encode = [d](Sink& sink, const char* file, void (*draw)(const SongPlan&, Track&), double peak, float quality,
                      const char* tag) {
      const SongPlan plan = planSong(*d);
      // Both tracks take their length from the same plan value, so Inst and Voices have equal
      // frame counts.
      const auto frames = static_cast<std::size_t>(std::llround(plan.lengthSec * RATE));
      sink.add("assets/songs/" + d->folder + "/" + file, encodeOggWindowed(
                                                             frames, [&](Track& w) { draw(plan, w); }, peak, quality,
                                                             static_cast<int>(seedOf(d->folder + tag) & 0x7fffffff)));
    };
    jobs.push_back({"song:" + d->folder + ":inst", secs,
                    [encode](Sink& sink) { encode(sink, "Inst.ogg", renderInst, INST_PEAK, 0.2f, "I"); }});
    // Applies to the job just pushed, so it has to be set before the next push.
    jobs.back().memory = ENCODE_WINDOWED_BYTES;
    jobs.push_back({"song:" + d->folder + ":voices", secs * 0.6,
                    [encode](Sink& sink) { encode(sink, "Voices.ogg", renderVoices, VOICES_PEAK, 0.1f, "V"); }});
    jobs.back().memory = ENCODE_WINDOWED_BYTES;
    if (d->chart)
      jobs.push_back({"chart:" + d->folder, 0.05, [d](Sink& sink) {
                        // One plan serves all three difficulties, which therefore differ only in
                        // the notes kept and the speed.
                        SongPlan plan = planSong(*d);
                        static const char* SUFFIX[3] = {"-easy", "", "-hard"};
                        for (int k = 0; k < 3; ++k)
                          sink.add("assets/data/" + d->folder + "/" + d->folder + SUFFIX[k] + ".json",
                                   chartJson(plan, k));
                      }});
  }
}

}  // namespace cg
