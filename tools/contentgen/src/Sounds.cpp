// Sound effects and music loops.
#include <cmath>
#include <functional>

#include "Songs.h"

namespace cg {

namespace {

// Sets the common fields and leaves the others, such as glide, cutoff and vibrato, at the defaults
// of Note. Callers that need those change them on the returned copy before rendering it.
Note tone(double t, double dur, double midi, double amp, Wave w, Env e = {0.003, 0.05, 0.6, 0.04}) {
  Note n;
  n.t = t, n.dur = dur, n.midi = midi, n.amp = amp, n.wave = w, n.env = e;
  return n;
}

// Draws one count of the countdown from time 0. The go count lasts 0.26 s instead of 0.2, glides
// up where the others glide down, and gains a second voice seven semitones higher at half the
// amplitude.
void countIn(Track& tr, double midi, bool go, bool pixel) {
  // A sung "one/two/three/go": a vowel with a falling tail.
  Note n = tone(0, go ? 0.26 : 0.2, midi, 0.5, pixel ? Wave::Square : Wave::Voice, {0.01, 0.08, 0.7, 0.08});
  n.glide = go ? 2 : -2;
  n.cutoff = pixel ? 1 : 0.7;
  render(tr, n);
  if (go) render(tr, tone(0, 0.26, midi + 7, 0.25, pixel ? Wave::Pulse25 : Wave::Voice, {0.01, 0.08, 0.7, 0.08}));
}

// One effect: draw adds its sounds to a track of the given seconds, with times counted from 0. The
// track is then normalized to peak, so the amplitudes inside draw matter only relative to each
// other.
struct Sfx {
  std::string path;
  double seconds;
  std::function<void(Track&)> draw;
  double peak = 0.85;
};

// Builds the list anew on each call, in the same order. addSoundJobs relies on that order, because
// its jobs remember an index and look the effect up again.
std::vector<Sfx> sfxList() {
  std::vector<Sfx> v;
  auto add = [&](std::string path, double secs, std::function<void(Track&)> f, double peak = 0.85) {
    v.push_back({std::move(path), secs, std::move(f), peak});
  };
  add(
      "assets/sounds/scrollMenu.ogg", 0.12,
      [](Track& t) {
        render(t, tone(0, 0.03, 84, 0.5, Wave::Square, {0.001, 0.02, 0.3, 0.03}));
        noiseBurst(t, 0, 0.02, 0.2, 0.9);
      },
      0.6);
  add("assets/sounds/confirmMenu.ogg", 0.9, [](Track& t) {
    const int notes[] = {72, 76, 79, 84};
    // Each note starts 0.06 s after the one before and is shorter by the same amount, so all four
    // end together at 0.5 s.
    for (int i = 0; i < 4; ++i)
      render(t, tone(i * 0.06, 0.5 - i * 0.06, notes[i], 0.3, Wave::Bell, {0.002, 0.2, 0.5, 0.2}));
    noiseBurst(t, 0, 0.3, 0.15, 0.9, -0.5);
  });
  add(
      "assets/sounds/cancelMenu.ogg", 0.35,
      [](Track& t) {
        render(t, tone(0, 0.08, 67, 0.4, Wave::Square, {0.002, 0.04, 0.5, 0.03}));
        render(t, tone(0.09, 0.15, 60, 0.4, Wave::Square, {0.002, 0.04, 0.5, 0.06}));
      },
      0.7);
  add(
      "assets/sounds/SNAP.ogg", 0.1, [](Track& t) { noiseBurst(t, 0, 0.06, 0.8, 0.95, 0, 0, 21, 0.0005); }, 0.7);
  const double counts[4] = {67, 69, 71, 74};
  const char* names[4] = {"intro3", "intro2", "intro1", "introGo"};
  for (int px = 0; px < 2; ++px)
    for (int i = 0; i < 4; ++i) {
      std::string p = std::string("assets/sounds/") + names[i] + (px ? "-pixel" : "") + ".ogg";
      // Captured by value below: the lambda runs after the loop is over, when references to these
      // locals would dangle.
      const double m = counts[i];
      const bool go = i == 3, pixel = px == 1;
      add(
          p, 0.38, [m, go, pixel](Track& t) { countIn(t, m, go, pixel); }, 0.8);
    }
  for (int i = 1; i <= 3; ++i) {
    // i starts at 1 to match the file numbers, so slot 0 is never read.
    static const char* miss[] = {"", "assets/sounds/missnote1.ogg", "assets/sounds/missnote2.ogg",
                                 "assets/sounds/missnote3.ogg"};
    add(miss[i], 0.4, [i](Track& t) {
      // The three variants sit at 50, 48 and 46, each lower than the one before.
      Note n = tone(0, 0.22, 52 - i * 2, 0.5, Wave::Saw, {0.003, 0.1, 0.6, 0.1});
      n.glide = -7, n.cutoff = 0.3;
      render(t, n);
      noiseBurst(t, 0, 0.15, 0.2, 0.3, 0, 0, static_cast<std::uint32_t>(40 + i));
    });
  }
  for (int i = 1; i <= 4; ++i) {
    static const char* gf[] = {"", "assets/sounds/GF_1.ogg", "assets/sounds/GF_2.ogg", "assets/sounds/GF_3.ogg",
                               "assets/sounds/GF_4.ogg"};
    add(
        gf[i], 0.16,
        [i](Track& t) {
          // Pitches are 76, 78, 80 and 82; odd numbers glide up and even ones down.
          Note n = tone(0, 0.08, 74 + i * 2, 0.4, Wave::Voice, {0.005, 0.04, 0.6, 0.04});
          n.glide = (i % 2) ? 3 : -3;
          render(t, n);
        },
        0.6);
  }
  add(
      "assets/sounds/pixelText.ogg", 0.06,
      [](Track& t) {
        render(t, tone(0, 0.025, 81, 0.4, Wave::Square, {0.001, 0.01, 0.6, 0.01}));
      },
      0.5);
  add(
      "assets/sounds/clickText.ogg", 0.1,
      [](Track& t) {
        noiseBurst(t, 0, 0.03, 0.5, 0.9, 0, 0, 77, 0.0005);
        render(t, tone(0, 0.03, 76, 0.3, Wave::Square, {0.001, 0.02, 0.3, 0.02}));
      },
      0.6);
  for (int i = 0; i < 2; ++i) {
    static const char* car[] = {"assets/sounds/carPass0.ogg", "assets/sounds/carPass1.ogg"};
    add(car[i], 1.6, [i](Track& t) {
      // A car rushing past: engine hum rising then falling, wind noise panning across.
      Note n = tone(0.1, 1.2, 40 + i * 3, 0.35, Wave::Saw, {0.3, 0.3, 0.8, 0.3});
      n.glide = -6, n.cutoff = 0.2;
      render(t, n);
      // Bursts of 0.3 s start every 0.15 s, so they overlap into one continuous rush. The sine
      // lifts the amplitude from 0.2 to about 0.35 in the middle and back, while the pan moves
      // from -0.9 to 0.85.
      for (int k = 0; k < 8; ++k)
        noiseBurst(t, 0.1 + k * 0.15, 0.3, 0.2 + 0.15 * std::sin(k * 0.45), 0.5, 0, -0.9 + k * 0.25,
                   static_cast<std::uint32_t>(90 + k + i * 10), 0.1);
    });
  }
  for (int i = 1; i <= 2; ++i) {
    static const char* th[] = {"", "assets/sounds/thunder_1.ogg", "assets/sounds/thunder_2.ogg"};
    add(th[i], 2.0, [i](Track& t) {
      // A short crack, then a quieter rumble from 0.05 s to 1.95 s, just inside the 2 s track. The
      // numbers built from i differ between the two files.
      noiseBurst(t, 0, 0.25, 0.9, 0.9, -0.6, 0, static_cast<std::uint32_t>(60 + i), 0.001);
      noiseBurst(t, 0.05, 1.9, 0.8, 0.08, -0.05, 0, static_cast<std::uint32_t>(70 + i), 0.05);
      kick(t, 0.02, 0.8);
    });
  }
  add("assets/sounds/ANGRY.ogg", 1.3, [](Track& t) {
    for (int k = 0; k < 3; ++k) {
      // Three voices at 38, 45 and 52, each seven semitones above the last.
      Note n = tone(0, 1.0, 38 + k * 7, 0.3, Wave::Saw, {0.05, 0.3, 0.8, 0.2});
      n.vibrato = 0.8, n.cutoff = 0.25, n.glide = -3;
      render(t, n);
    }
    noiseBurst(t, 0, 1.0, 0.2, 0.2, 0, 0, 33, 0.05);
  });
  add("assets/sounds/ANGRY_TEXT_BOX.ogg", 1.0, [](Track& t) {
    kick(t, 0, 1.0);
    noiseBurst(t, 0, 0.5, 0.6, 0.6, -0.5, 0, 34, 0.001);
    render(t, tone(0, 0.6, 36, 0.35, Wave::Square, {0.001, 0.3, 0.4, 0.2}));
  });
  add("assets/sounds/Lights_Shut_off.ogg", 1.3, [](Track& t) {
    noiseBurst(t, 0, 0.08, 0.8, 0.7, 0, 0, 35, 0.0005);
    Note n = tone(0.02, 1.0, 45, 0.3, Wave::Saw, {0.005, 0.2, 0.7, 0.2});
    n.glide = -12, n.cutoff = 0.15;
    render(t, n);
  });
  add("assets/sounds/Lights_Turn_On.ogg", 1.3, [](Track& t) {
    noiseBurst(t, 0, 0.08, 0.8, 0.7, 0, 0, 36, 0.0005);
    // Mirrors the shut-off sound: that one starts at 45 and glides by -12, this one starts at 33
    // and glides by 12.
    Note n = tone(0.02, 1.0, 33, 0.3, Wave::Saw, {0.05, 0.2, 0.8, 0.2});
    n.glide = 12, n.cutoff = 0.15;
    render(t, n);
  });
  for (int px = 0; px < 2; ++px) {
    static const char* loss[] = {"assets/sounds/bpl_loss_sfx.ogg", "assets/sounds/bpl_loss_sfx-pixel.ogg"};
    add(loss[px], 1.8, [px](Track& t) {
      const int notes[] = {62, 61, 60, 59};
      for (int k = 0; k < 4; ++k) {
        // The notes start 0.3 s apart and descend by semitones. The last is held for 0.8 s with
        // vibrato and ends at 1.7 s, within the 1.8 s track.
        Note n =
            tone(k * 0.3, k == 3 ? 0.8 : 0.25, notes[k], 0.35, px ? Wave::Square : Wave::Saw, {0.01, 0.1, 0.7, 0.1});
        n.cutoff = px ? 1 : 0.25;
        n.vibrato = k == 3 ? 0.5 : 0;
        render(t, n);
      }
    });
  }
  add("assets/sounds/Senpai_Dies.ogg", 5.2, [](Track& t) {
    // A swelling shimmer that peaks as the screen goes white, then rings away.
    for (int k = 0; k < 6; ++k) {
      // The six voices enter 0.2 s apart, each five semitones above the last, and are shortened to
      // match, so they all end at 4.2 s and leave a second for the fade.
      Note n = tone(0.2 * k, 4.2 - 0.2 * k, 60 + k * 5, 0.12, Wave::Square, {2.5, 0.5, 0.8, 0.8});
      n.vibrato = 0.3;
      render(t, n);
    }
    noiseBurst(t, 0, 4.8, 0.4, 0.2, 0.7, 0, 37, 2.8);
  });
  add("assets/music/gameOverEnd.ogg", 3.0, [](Track& t) {
    const int chord[] = {60, 64, 67, 72};
    for (int k = 0; k < 4; ++k) render(t, tone(0.02 * k, 2.2, chord[k], 0.2, Wave::Saw, {0.01, 0.5, 0.6, 0.7}));
    kick(t, 0, 0.9);
    noiseBurst(t, 0, 1.0, 0.3, 0.8, -0.6, 0, 38, 0.001);
  });
  add("assets/music/gameOverEnd-pixel.ogg", 3.0, [](Track& t) {
    const int chord[] = {60, 64, 67, 72};
    // The notes enter more slowly than in the version above, 0.08 s apart, and their lengths
    // shrink to match, so the chord ends together at 2 s.
    for (int k = 0; k < 4; ++k)
      render(t, tone(0.08 * k, 2.0 - 0.08 * k, chord[k], 0.18, Wave::Square, {0.005, 0.5, 0.6, 0.7}));
  });
  add("assets/week3/sounds/train_passes.ogg", 8.0, [](Track& t) {
    // Crossing bells while the train approaches, the train itself from 4.7 s.
    for (double b = 0.2; b < 4.7; b += 0.45)
      render(t, tone(b, 0.2, 88, 0.1 + 0.05 * b / 4.7, Wave::Bell, {0.001, 0.2, 0.3, 0.1}));
    noiseBurst(t, 3.8, 4.0, 0.9, 0.12, 0, 0, 39, 0.9);
    // Two clicks 0.09 s apart, panned to opposite sides, repeat every 0.23 s. Deriving their
    // numbers from the time gives each click its own.
    for (double c = 4.7; c < 7.6; c += 0.23) {
      noiseBurst(t, c, 0.06, 0.5, 0.6, 0, 0.3, static_cast<std::uint32_t>(c * 100), 0.001);
      noiseBurst(t, c + 0.09, 0.06, 0.4, 0.6, 0, -0.3, static_cast<std::uint32_t>(c * 100 + 1), 0.001);
    }
    Note horn = tone(4.6, 1.0, 58, 0.25, Wave::Saw, {0.05, 0.3, 0.8, 0.3});
    horn.cutoff = 0.2;
    render(t, horn);
  });
  return v;
}

}  // namespace

// Queues one job per effect and one per music loop. The list made here supplies only names and
// estimates; it is gone once the function returns, so each effect job builds its own.
void addSoundJobs(std::vector<Job>& jobs) {
  const auto list = sfxList();
  for (std::size_t i = 0; i < list.size(); ++i) {
    jobs.push_back({"sound:" + list[i].path, 0.1 + list[i].seconds * 0.3, [i](Sink& sink) {
                      const auto l = sfxList();
                      // Refers into l, which must therefore live until the job has finished with
                      // the effect.
                      const Sfx& s = l[i];
                      Track t(s.seconds);
                      s.draw(t);
                      t.normalize(s.peak);
                      // Effects count from 1000 and loops from 2000, so the two ranges stay apart
                      // below 1000 effects. Inserting an effect into the list shifts the number of
                      // those after it.
                      sink.add(s.path, encodeOgg(t, 0.3f, static_cast<int>(1000 + i)));
                    }});
    jobs.back().memory = encodeJobBytes(list[i].seconds);
  }
  struct LoopDef {
    const char* path;
    double bpm;
    int beats, root;
    bool minor;
    int style;
  };
  // Static, because the jobs keep pointers to these rows after the function has returned. The
  // beats are multiples of four, as renderLoop draws whole bars.
  static const LoopDef loops[] = {
      {"assets/music/freakyMenu.ogg", 102, 32, 60, false, 0},
      {"assets/music/gameOver.ogg", 100, 16, 57, true, 3},
      {"assets/music/gameOver-pixel.ogg", 100, 16, 57, true, 8},
      {"assets/music/breakfast.ogg", 96, 16, 62, false, 1},
      {"assets/music/Lunchbox.ogg", 110, 16, 60, false, 7},
      {"assets/music/LunchboxScary.ogg", 90, 16, 53, true, 8},
  };
  for (std::size_t i = 0; i < sizeof loops / sizeof loops[0]; ++i) {
    const LoopDef* l = &loops[i];
    // For 16 beats at 96 bpm this estimate is 10 s, and the memory figure below is based on 22 s.
    jobs.push_back({std::string("music:") + l->path, l->beats * 60.0 / l->bpm, [l, i](Sink& sink) {
                      // renderLoop returns a track that is already normalized, so unlike the
                      // effects it is encoded as it comes.
                      Track t = renderLoop(l->bpm, l->beats, l->root, l->minor, l->style,
                                           static_cast<std::uint32_t>(500 + i));
                      sink.add(l->path, encodeOgg(t, 0.2f, static_cast<int>(2000 + i)));
                    }});
    // The loop is rendered with two seconds of ring-out, then folded into a second track.
    jobs.back().memory = encodeJobBytes(2 * (l->beats * 60.0 / l->bpm) + 2);
  }
}

}  // namespace cg
