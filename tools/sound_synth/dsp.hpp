// Small synthesis kit of the sound tool: noise, filters, envelopes, struck modes, plucked and
// bowed strings, vowels and mixing. Everything runs at one rate and is seeded, so output repeats.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/hash.hpp"

namespace synth {

inline constexpr int RATE = 22050;
inline constexpr double PI = 3.14159265358979323846;
using Buf = std::vector<float>;

inline std::size_t frames(double seconds) { return std::size_t(seconds * RATE + 0.5); }

class Noise {
 public:
  explicit Noise(std::uint64_t seed) : rng_(seed) {}
  float white() { return float(rng_.fraction() * 2.0 - 1.0); }
  double uniform(double lo, double hi) { return rng_.range_real(lo, hi); }
  // Brown noise: integrated white, leaking back to 0.
  float brown() {
    brown_ = 0.995f * brown_ + 0.06f * white();
    return brown_;
  }

 private:
  engine::Rng rng_;
  float brown_ = 0.0f;
};

// Biquad filters (RBJ cookbook forms).
class Biquad {
 public:
  static Biquad lowpass(double hz, double q = 0.707);
  static Biquad highpass(double hz, double q = 0.707);
  static Biquad bandpass(double hz, double q);
  float operator()(float x);
  void set_bandpass(double hz, double q);

 private:
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// One decaying partial of a struck body: frequency, time to fall 60 dB, and level.
struct Mode {
  double hz;
  double t60;
  double amp;
};

// A struck body: the modes rung by an impulse, plus a noise burst of `noise` level filtered
// around `noise_hz` and decaying over `noise_t` seconds.
Buf strike(Noise& n, std::initializer_list<Mode> modes, double length, double noise = 0.0,
           double noise_hz = 2000.0, double noise_t = 0.02);
// Band-passed noise with an attack and an exponential decay.
Buf burst(Noise& n, double length, double attack, double decay, double hz, double q);
// Band-passed noise whose centre sweeps from `hz0` to `hz1` under a smooth hump envelope.
Buf whoosh(Noise& n, double length, double hz0, double hz1, double q);
// A plucked string (Karplus-Strong) with `bright` 0..1 and a decay time to -60 dB.
Buf pluck(Noise& n, double hz, double length, double bright, double t60);
// A bowed string: harmonics with a slow bow attack, vibrato and release.
Buf bowed(double hz, double length, double attack, double release, double vibrato);
// A sung vowel (formants F1..F3) on a pitch gliding from hz0 to hz1.
Buf vowel(double hz0, double hz1, double length, double f1, double f2, double f3,
          double attack = 0.01, double release = 0.05);
// A sine whose pitch falls exponentially from hz0 to hz1 (drums, thuds).
Buf thump(double hz0, double hz1, double length, double t60);

void mix(Buf& into, const Buf& add, double at_seconds, double gain = 1.0);
void scale(Buf& b, double gain);
// Scales so the largest magnitude is `peak`.
void normalize(Buf& b, double peak);
// Short fades at both ends, so no clip starts or ends with a click.
void edges(Buf& b, double fade_in = 0.002, double fade_out = 0.01);
// Makes a loop of `length` seconds from a longer buffer by cross-fading its tail into its head.
Buf seamless(const Buf& longer, double length, double crossfade);
// A feedback delay and a small room (two combs and an all-pass).
void echo(Buf& b, double delay, double feedback, double wet);
void room(Buf& b, double size, double wet);
Buf filtered(Buf b, Biquad f);

}  // namespace synth
