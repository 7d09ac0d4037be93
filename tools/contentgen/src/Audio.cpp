#include "Audio.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace cg {

Track::Track(double seconds) : Track(static_cast<std::size_t>(std::llround(seconds * RATE))) {}

void Track::normalize(double peak) {
  float m = 1e-9f;
  for (std::size_t i = 0; i < L.size(); ++i) m = std::max({m, std::fabs(L[i]), std::fabs(R[i])});
  const double g = peak / m;
  auto shape = [g](float v) { return static_cast<float>(std::tanh(v * g * 1.1) / std::tanh(1.1)); };
  for (std::size_t i = 0; i < L.size(); ++i) L[i] = shape(L[i]), R[i] = shape(R[i]);
}

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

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
  const double gl = std::sqrt((1 - n.pan) / 2), gr = std::sqrt((1 + n.pan) / 2);
  double ph = 0, lp = 0;
  const double a = std::clamp(n.cutoff, 0.01, 1.0);
  const bool bell = n.wave == Wave::Bell;
  const double base = midiHz(n.midi) / RATE;
  for (std::size_t i = 0; i < len; ++i) {
    const double t = static_cast<double>(i) / RATE;
    double bend = 0;
    if (n.glide != 0) bend += n.glide * std::min(1.0, t / std::max(n.dur, 1e-3));
    if (n.vibrato > 0 && t > 0.08) bend += n.vibrato * std::sin(2 * M_PI * 5.5 * t) * std::min(1.0, (t - 0.08) * 6);
    ph += bend != 0 ? base * std::exp2(bend / 12) : base;
    double v = wave(n.wave, ph) * envAt(n.env, t, n.dur);
    if (bell) v *= std::exp(-t * 3.0);
    lp += a * (v - lp);
    const double s = lp * n.amp;
    tr.add(start + i, s * gl, s * gr);
  }
}

void kick(Track& tr, double t, double amp) {
  const std::size_t start = static_cast<std::size_t>(std::llround(t * RATE));
  const std::size_t len = static_cast<std::size_t>(0.28 * RATE);
  double ph = 0;
  for (std::size_t i = 0; i < len; ++i) {
    const double s = static_cast<double>(i) / RATE;
    const double f = 45 + 110 * std::exp(-s * 30);
    ph += f / RATE;
    const double v = std::sin(2 * M_PI * ph) * std::exp(-s * 11) * amp;
    tr.add(start + i, v, v);
  }
}

void noiseBurst(Track& tr, double t, double dur, double amp, double bright, double sweep, double pan,
                std::uint32_t seed, double attack) {
  Noise nz(seed);
  const std::size_t start = static_cast<std::size_t>(std::llround(t * RATE));
  const std::size_t len = static_cast<std::size_t>(dur * RATE);
  const double gl = std::sqrt((1 - pan) / 2), gr = std::sqrt((1 + pan) / 2);
  double lp = 0, hp = 0, prev = 0;
  for (std::size_t i = 0; i < len; ++i) {
    const double s = static_cast<double>(i) / RATE;
    const double u = s / dur;
    const double b = std::clamp(bright + sweep * u, 0.01, 1.0);
    const double x = nz.next();
    lp += b * (x - lp);
    hp = 0.9 * (hp + lp - prev);  // take off the rumble
    prev = lp;
    double e = std::min(1.0, s / attack) * std::pow(1 - u, 2.0);
    const double v = (b > 0.5 ? hp : lp) * e * amp;
    tr.add(start + i, v * gl, v * gr);
  }
}

void snare(Track& tr, double t, double amp, std::uint32_t seed) {
  noiseBurst(tr, t, 0.18, amp, 0.7, -0.3, 0, seed);
  Note body;
  body.t = t, body.dur = 0.06, body.midi = 50, body.amp = amp * 0.6, body.wave = Wave::Triangle;
  body.env = {0.001, 0.05, 0.0, 0.04};
  body.glide = -5;
  render(tr, body);
}

void hat(Track& tr, double t, double amp, bool open, std::uint32_t seed) {
  noiseBurst(tr, t, open ? 0.22 : 0.05, amp, 0.95, 0, 0.15, seed);
}

std::string encodeOgg(const Track& tr, float quality, int serial) {
  std::string out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, RATE, quality) != 0) throw std::runtime_error("vorbis init");
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "contentgen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);
  ogg_packet h, hc, hcode;
  vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
  ogg_stream_packetin(&os, &h);
  ogg_stream_packetin(&os, &hc);
  ogg_stream_packetin(&os, &hcode);
  ogg_page og;
  auto page = [&] {
    out.append(reinterpret_cast<const char*>(og.header), static_cast<std::size_t>(og.header_len));
    out.append(reinterpret_cast<const char*>(og.body), static_cast<std::size_t>(og.body_len));
  };
  while (ogg_stream_flush(&os, &og)) page();
  auto drain = [&] {
    ogg_packet op;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) page();
      }
    }
  };
  const std::size_t n = tr.frames();
  for (std::size_t i = 0; i < n; i += 4096) {
    const int chunk = static_cast<int>(std::min<std::size_t>(4096, n - i));
    float** buf = vorbis_analysis_buffer(&vd, chunk);
    std::copy(tr.L.begin() + static_cast<long>(i), tr.L.begin() + static_cast<long>(i) + chunk, buf[0]);
    std::copy(tr.R.begin() + static_cast<long>(i), tr.R.begin() + static_cast<long>(i) + chunk, buf[1]);
    vorbis_analysis_wrote(&vd, chunk);
    drain();
  }
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &og)) page();
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace cg
