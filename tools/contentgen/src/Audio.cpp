/*
 * Synthesises notes and drum sounds into stereo tracks and encodes tracks as Ogg Vorbis. The sound
 * functions take times in seconds, turn them into absolute frame numbers and add their samples to
 * a track, which may be just a window of a longer piece. Long pieces are drawn window by window,
 * twice: once to find the loudest sample, then again to apply one gain and feed the encoder. That
 * works only if phases, filters and noise run from the start of each sound and not from the start
 * of the window.
 */
#include "Audio.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace cg {

Track::Track(double seconds) : Track(static_cast<std::size_t>(std::llround(seconds * RATE))) {}

// Starts just above zero, so a silent track still gives a level that can be divided by.
float Track::level() const {
  float m = 1e-9f;
  for (std::size_t i = 0; i < L.size(); ++i) m = std::max({m, std::fabs(L[i]), std::fabs(R[i])});
  return m;
}

// A soft limiter: v * g = 1 maps to 1, quiet samples are raised by about 1.37, and louder ones
// bend over instead of clipping. A peak scaled to 0.9 comes out near 0.946.
void Track::shape(double g) {
  auto curve = [g](float v) { return static_cast<float>(std::tanh(v * g * 1.1) / std::tanh(1.1)); };
  for (std::size_t i = 0; i < L.size(); ++i) L[i] = curve(L[i]), R[i] = curve(R[i]);
}

// Note 69 is 440 Hz and every 12 steps double it, so 81 gives 880. Fractional notes work too.
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// An attack or decay of zero skips its branch, so neither is divided by. The release scales
// whatever level the envelope has at that moment, so a note shorter than its attack fades from
// part way up.
static double envAt(const Env& e, double t, double dur) {
  double v;
  if (t < e.attack)
    v = t / e.attack;
  else if (t < e.attack + e.decay)
    v = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
  else
    v = e.sustain;
  if (t > dur) v *= std::max(0.0, 1 - (t - dur) / e.release);
  return v;
}

static double wave(Wave w, double ph) {  // ph in cycles
  // Keeps just the fraction of the cycle, in the range 0 to 1, so the phase may grow without
  // limit.
  double f = ph - std::floor(ph);
  switch (w) {
    case Wave::Sine:
      return std::sin(2 * M_PI * f);
    case Wave::Triangle:
      return 4 * std::fabs(f - 0.5) - 1;
    case Wave::Saw:
      return 2 * f - 1;
    case Wave::Square:
      return f < 0.5 ? 0.7 : -0.7;
    case Wave::Pulse25:
      return f < 0.25 ? 0.7 : -0.7;
    case Wave::Organ:
      return 0.6 * std::sin(2 * M_PI * f) + 0.3 * std::sin(4 * M_PI * f) + 0.15 * std::sin(6 * M_PI * f);
    case Wave::Voice: {
      // A buzzy source shaped towards an "ah": strong low harmonics, a bump near the third.
      double s = 0;
      static const double amp[] = {1.0, 0.7, 0.85, 0.45, 0.3, 0.22, 0.12, 0.08};
      for (int k = 0; k < 8; ++k) s += amp[k] * std::sin(2 * M_PI * f * (k + 1));
      return s * 0.32;
    }
    case Wave::Bell:
      return 0.6 * std::sin(2 * M_PI * f) + 0.25 * std::sin(2 * M_PI * f * 2.76) + 0.15 * std::sin(2 * M_PI * f * 5.4);
  }
  return 0;
}

void render(Track& tr, const Note& n) {
  const std::size_t start = static_cast<std::size_t>(std::llround(n.t * RATE));
  const double total = n.dur + n.env.release;
  const std::size_t len = static_cast<std::size_t>(total * RATE);
  // Equal-power panning: the squares of the two gains add up to 1, and the centre gives 0.707 on
  // each side.
  const double gl = std::sqrt((1 - n.pan) / 2), gr = std::sqrt((1 + n.pan) / 2);
  double ph = 0, lp = 0;
  const double a = std::clamp(n.cutoff, 0.01, 1.0);
  const bool bell = n.wave == Wave::Bell;
  const double base = midiHz(n.midi) / RATE;
  // Must come before the subtraction below, which is unsigned and would wrap round for a start
  // past the track's end.
  if (!tr.reaches(start, len)) return;
  // Past the window nothing more lands; before it, the samples still run for the phase and filter.
  const std::size_t stop = std::min(len, tr.end() - start);
  for (std::size_t i = 0; i < stop; ++i) {
    const double t = static_cast<double>(i) / RATE;
    double bend = 0;
    // The bend is in semitones and grows linearly over the note's duration, then holds through the
    // release.
    if (n.glide != 0) bend += n.glide * std::min(1.0, t / std::max(n.dur, 1e-3));
    // Vibrato waits 0.08 s and then fades in over a sixth of a second, reaching full depth at
    // about 0.25 s.
    if (n.vibrato > 0 && t > 0.08) bend += n.vibrato * std::sin(2 * M_PI * 5.5 * t) * std::min(1.0, (t - 0.08) * 6);
    ph += bend != 0 ? base * std::exp2(bend / 12) : base;
    double v = wave(n.wave, ph) * envAt(n.env, t, n.dur);
    if (bell) v *= std::exp(-t * 3.0);
    // A one-pole low-pass: a cutoff of 1 passes the wave unchanged, and smaller values dull it.
    lp += a * (v - lp);
    const double s = lp * n.amp;
    tr.add(start + i, s * gl, s * gr);
  }
}

void kick(Track& tr, double t, double amp) {
  const std::size_t start = static_cast<std::size_t>(std::llround(t * RATE));
  const std::size_t len = static_cast<std::size_t>(0.28 * RATE);
  if (!tr.reaches(start, len)) return;
  double ph = 0;
  for (std::size_t i = 0, stop = std::min(len, tr.end() - start); i < stop; ++i) {
    const double s = static_cast<double>(i) / RATE;
    // The pitch drops from 155 Hz towards 45 Hz and is near 50 Hz after a tenth of a second. The
    // phase is summed step by step because the frequency keeps changing.
    const double f = 45 + 110 * std::exp(-s * 30);
    ph += f / RATE;
    const double v = std::sin(2 * M_PI * ph) * std::exp(-s * 11) * amp;
    tr.add(start + i, v, v);
  }
}

void noiseBurst(Track& tr, double t, double dur, double amp, double bright, double sweep, double pan,
                std::uint32_t seed, double attack) {
  // The generator is seeded per burst and stepped for every sample, even those before the window,
  // so each window hears the same noise.
  Noise nz(seed);
  const std::size_t start = static_cast<std::size_t>(std::llround(t * RATE));
  const std::size_t len = static_cast<std::size_t>(dur * RATE);
  const double gl = std::sqrt((1 - pan) / 2), gr = std::sqrt((1 + pan) / 2);
  if (!tr.reaches(start, len)) return;
  double lp = 0, hp = 0, prev = 0;
  for (std::size_t i = 0, stop = std::min(len, tr.end() - start); i < stop; ++i) {
    const double s = static_cast<double>(i) / RATE;
    const double u = s / dur;
    const double b = std::clamp(bright + sweep * u, 0.01, 1.0);
    const double x = nz.next();
    lp += b * (x - lp);
    hp = 0.9 * (hp + lp - prev);  // take off the rumble
    prev = lp;
    // A linear attack times a squared fade that reaches zero at the end; halfway through, the fade
    // stands at a quarter.
    double e = std::min(1.0, s / attack) * std::pow(1 - u, 2.0);
    // Both filters run all the time, so either has a current state when b crosses 0.5. For a
    // snare, 0.7 falling by 0.3 crosses it two thirds of the way through.
    const double v = (b > 0.5 ? hp : lp) * e * amp;
    tr.add(start + i, v * gl, v * gr);
  }
}

// Noise for the rattle plus a short triangle tone that slides from note 50 down to 45, about 147
// to 110 Hz.
void snare(Track& tr, double t, double amp, std::uint32_t seed) {
  noiseBurst(tr, t, 0.18, amp, 0.7, -0.3, 0, seed);
  Note body;
  body.t = t, body.dur = 0.06, body.midi = 50, body.amp = amp * 0.6, body.wave = Wave::Triangle;
  body.env = {0.001, 0.05, 0.0, 0.04};
  body.glide = -5;
  render(tr, body);
}

// Open and closed hats differ only in length. Both sit slightly to the right.
void hat(Track& tr, double t, double amp, bool open, std::uint32_t seed) {
  noiseBurst(tr, t, open ? 0.22 : 0.05, amp, 0.95, 0, 0.15, seed);
}

namespace {

// Vorbis encoding fed in pieces of up to 4096 frames, always cut at the same frames of the track, so the
// bytes do not depend on how the track was made.
class OggEncoder {
 public:
  static constexpr std::size_t CHUNK = 4096;
  OggEncoder(float quality, int serial) {
    vorbis_info_init(&vi_);
    if (vorbis_encode_init_vbr(&vi_, 2, RATE, quality) != 0) {
      // The destructor doesn't run when the constructor throws, so the info is cleared by hand.
      vorbis_info_clear(&vi_);
      throw std::runtime_error("vorbis init");
    }
    vorbis_comment_init(&vc_);
    vorbis_comment_add_tag(&vc_, "ENCODER", "contentgen");
    vorbis_analysis_init(&vd_, &vi_);
    vorbis_block_init(&vd_, &vb_);
    ogg_stream_init(&os_, serial);
    // The three Vorbis headers have to come first, and flushing them makes the audio start on a
    // fresh page, as the format requires.
    ogg_packet h, hc, hcode;
    vorbis_analysis_headerout(&vd_, &vc_, &h, &hc, &hcode);
    ogg_stream_packetin(&os_, &h);
    ogg_stream_packetin(&os_, &hc);
    ogg_stream_packetin(&os_, &hcode);
    while (ogg_stream_flush(&os_, &og_)) page();
  }
  // Clears in the reverse order of setup, since the block depends on the analysis state and that
  // state on the info.
  ~OggEncoder() {
    ogg_stream_clear(&os_);
    vorbis_block_clear(&vb_);
    vorbis_dsp_clear(&vd_);
    vorbis_comment_clear(&vc_);
    vorbis_info_clear(&vi_);
  }
  OggEncoder(const OggEncoder&) = delete;
  OggEncoder& operator=(const OggEncoder&) = delete;

  // Frames [from, to) of a track, `from` a multiple of CHUNK unless it is the track's last piece.
  void write(const Track& tr, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; i += CHUNK) {
      const int chunk = static_cast<int>(std::min(CHUNK, to - i));
      float** buf = vorbis_analysis_buffer(&vd_, chunk);
      // L and R begin at the track's first frame, so the absolute frame number is turned into an
      // index into them.
      const auto at = static_cast<long>(i - tr.begin());
      std::copy(tr.L.begin() + at, tr.L.begin() + at + chunk, buf[0]);
      std::copy(tr.R.begin() + at, tr.R.begin() + at + chunk, buf[1]);
      vorbis_analysis_wrote(&vd_, chunk);
      drain();
    }
  }
  // Writing zero frames marks the end of the stream, and flush then forces out the last partly
  // filled page. The output is moved away, so this is called once, after all writes.
  std::string finish() {
    vorbis_analysis_wrote(&vd_, 0);
    drain();
    while (ogg_stream_flush(&os_, &og_)) page();
    return std::move(out_);
  }

 private:
  // og_ points into memory owned by the stream and stays valid only until the next call on it, so
  // its bytes are copied at once.
  void page() {
    out_.append(reinterpret_cast<const char*>(og_.header), static_cast<std::size_t>(og_.header_len));
    out_.append(reinterpret_cast<const char*>(og_.body), static_cast<std::size_t>(og_.body_len));
  }
  void drain() {
    ogg_packet op;
    // One write may complete several blocks or none, so everything ready is taken. pageout holds
    // back a page until it is full enough.
    while (vorbis_analysis_blockout(&vd_, &vb_) == 1) {
      vorbis_analysis(&vb_, nullptr);
      vorbis_bitrate_addblock(&vb_);
      while (vorbis_bitrate_flushpacket(&vd_, &op)) {
        ogg_stream_packetin(&os_, &op);
        while (ogg_stream_pageout(&os_, &og_)) page();
      }
    }
  }
  vorbis_info vi_;
  vorbis_comment vc_;
  vorbis_dsp_state vd_;
  vorbis_block vb_;
  ogg_stream_state os_;
  ogg_page og_;
  std::string out_;
};

}  // namespace

// Encodes the samples as they are, without gain, and expects a track that begins at frame 0.
std::string encodeOgg(const Track& tr, float quality, int serial) {
  OggEncoder enc(quality, serial);
  enc.write(tr, 0, tr.frames());
  return enc.finish();
}

std::string encodeOggWindowed(std::size_t frames, const std::function<void(Track&)>& draw, double peak, float quality,
                              int serial) {
  // About six seconds a window, whole encoder pieces.
  constexpr std::size_t WINDOW = 64 * OggEncoder::CHUNK;
  // The last window is shorter: 600000 frames give windows at 0, 262144 and 524288, the last with
  // 75712 frames. draw runs twice for each window and must produce the same sound both times.
  auto window = [&](std::size_t first) {
    Track w(std::min(WINDOW, frames - first), first);
    draw(w);
    return w;
  };
  float level = 1e-9f;
  // The level is taken over all windows before anything is encoded, because a gain per window
  // would make the volume jump at the seams.
  for (std::size_t first = 0; first < frames; first += WINDOW) level = std::max(level, window(first).level());
  const double gain = peak / level;
  OggEncoder enc(quality, serial);
  for (std::size_t first = 0; first < frames; first += WINDOW) {
    Track w = window(first);
    w.shape(gain);
    enc.write(w, w.begin(), w.end());
  }
  return enc.finish();
}

}  // namespace cg
