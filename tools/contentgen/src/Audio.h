#pragma once
// Audio synthesis and Ogg Vorbis encoding (44.1 kHz stereo).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cg {

constexpr int RATE = 44100;

// Stereo samples. A track may be a window of a longer one: frames [begin(), end()) of it, so that a long
// track is synthesised a stretch at a time; whatever is added outside the window is dropped.
class Track {
 public:
  explicit Track(double seconds);
  explicit Track(std::size_t frames, std::size_t first = 0) : L(frames, 0.f), R(frames, 0.f), first_(first) {}
  std::size_t frames() const { return L.size(); }
  double seconds() const { return static_cast<double>(L.size()) / RATE; }
  std::size_t begin() const { return first_; }
  std::size_t end() const { return first_ + L.size(); }
  // i counts frames of the whole track.
  void add(std::size_t i, double l, double r) {
    if (i >= first_ && i - first_ < L.size())
      L[i - first_] += static_cast<float>(l), R[i - first_] += static_cast<float>(r);
  }
  // Whether a sound at frames [start, start + len) of the whole track reaches this window.
  bool reaches(std::size_t start, std::size_t len) const { return start < end() && start + len > first_; }
  // Scales so the loudest sample peaks at `peak`, then soft-clips.
  void normalize(double peak = 0.89) { shape(peak / level()); }
  float level() const;      // the loudest sample's magnitude (at least 1e-9)
  void shape(double gain);  // the scaling and soft clip of normalize, for a given gain
  std::vector<float> L, R;

 private:
  std::size_t first_ = 0;
};

enum class Wave { Sine, Triangle, Saw, Square, Pulse25, Organ, Voice, Bell };

struct Env {
  double attack = 0.005, decay = 0.08, sustain = 0.7, release = 0.05;
};

// Deterministic noise source.
class Noise {
 public:
  explicit Noise(std::uint32_t seed = 1) : s_(seed ? seed : 1) {}
  double next() {  // -1..1
    s_ ^= s_ << 13, s_ ^= s_ >> 17, s_ ^= s_ << 5;
    return static_cast<double>(s_) / 2147483648.0 - 1.0;
  }
  std::uint32_t nextU() {
    next();
    return s_;
  }
  double uniform() { return (next() + 1) * 0.5; }  // 0..1

 private:
  std::uint32_t s_;
};

double midiHz(double note);

struct Note {
  double t = 0, dur = 0.2;  // seconds
  double midi = 60;
  double amp = 0.3;
  double pan = 0;  // -1 left .. 1 right
  Wave wave = Wave::Triangle;
  Env env{};
  double vibrato = 0;  // semitones
  double glide = 0;    // semitones from the start pitch, reached over the note
  double cutoff = 1;   // 0..1 one-pole low-pass amount (1 = open)
};
void render(Track& tr, const Note& n);

void kick(Track& tr, double t, double amp = 0.9);
void snare(Track& tr, double t, double amp = 0.5, std::uint32_t seed = 7);
void hat(Track& tr, double t, double amp = 0.18, bool open = false, std::uint32_t seed = 11);
// Filtered noise with an envelope; `bright` 0..1 moves the filter; sweep changes it over time.
void noiseBurst(Track& tr, double t, double dur, double amp, double bright, double sweep = 0, double pan = 0,
                std::uint32_t seed = 3, double attack = 0.002);

// What a job that synthesises `seconds` of audio into one track and encodes it holds at most: the
// track's samples, the encoder's state and the growing OGG bytes.
inline std::size_t encodeJobBytes(double seconds) {
  return static_cast<std::size_t>(seconds * RATE) * 2 * sizeof(float) + (std::size_t{6} << 20);
}

// Vorbis at the given quality (-0.1 … 1), fixed stream serial: the same samples give the same bytes.
std::string encodeOgg(const Track& tr, float quality, int serial);

// The same bytes as encodeOgg of a normalized track of `frames` frames, made one window at a time:
// draw(window) adds the whole track's sounds to a window of it. Each window is drawn twice, once to find
// the loudest sample and once to encode, so a track of any length holds one window.
std::string encodeOggWindowed(std::size_t frames, const std::function<void(Track&)>& draw, double peak, float quality,
                              int serial);
// What a job that encodes one track that way holds at most: one window, the encoder, the OGG bytes.
inline constexpr std::size_t ENCODE_WINDOWED_BYTES = std::size_t{10} << 20;

}  // namespace cg
