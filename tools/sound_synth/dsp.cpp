// The synthesis kit's filters, exciters, strings and voices.
#include "dsp.hpp"

#include <algorithm>

namespace synth {

Biquad Biquad::lowpass(double hz, double q) {
  Biquad f;
  double w = 2 * PI * hz / RATE, alpha = std::sin(w) / (2 * q), c = std::cos(w);
  double a0 = 1 + alpha;
  f.b0 = (1 - c) / 2 / a0;
  f.b1 = (1 - c) / a0;
  f.b2 = (1 - c) / 2 / a0;
  f.a1 = -2 * c / a0;
  f.a2 = (1 - alpha) / a0;
  return f;
}

Biquad Biquad::highpass(double hz, double q) {
  Biquad f;
  double w = 2 * PI * hz / RATE, alpha = std::sin(w) / (2 * q), c = std::cos(w);
  double a0 = 1 + alpha;
  f.b0 = (1 + c) / 2 / a0;
  f.b1 = -(1 + c) / a0;
  f.b2 = (1 + c) / 2 / a0;
  f.a1 = -2 * c / a0;
  f.a2 = (1 - alpha) / a0;
  return f;
}

Biquad Biquad::bandpass(double hz, double q) {
  Biquad f;
  f.set_bandpass(hz, q);
  return f;
}

void Biquad::set_bandpass(double hz, double q) {
  hz = std::clamp(hz, 20.0, RATE * 0.45);
  double w = 2 * PI * hz / RATE, alpha = std::sin(w) / (2 * q), c = std::cos(w);
  double a0 = 1 + alpha;
  b0 = alpha / a0;
  b1 = 0;
  b2 = -alpha / a0;
  a1 = -2 * c / a0;
  a2 = (1 - alpha) / a0;
}

float Biquad::operator()(float x) {
  double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return float(y);
}

static double decay_rate(double t60) { return std::log(1000.0) / std::max(t60, 1e-4); }

Buf strike(Noise& n, std::initializer_list<Mode> modes, double length, double noise,
           double noise_hz, double noise_t) {
  Buf b(frames(length), 0.0f);
  for (const Mode& m : modes) {
    if (m.hz >= RATE * 0.48) continue;
    double k = decay_rate(m.t60), w = 2 * PI * m.hz / RATE, phase = n.uniform(0, 2 * PI);
    for (std::size_t i = 0; i < b.size(); ++i) {
      double t = double(i) / RATE;
      b[i] += float(m.amp * std::exp(-k * t) * std::sin(w * double(i) + phase) *
                    std::min(1.0, t / 0.0008));
    }
  }
  if (noise > 0)
    mix(b, burst(n, std::min(length, noise_t * 8), 0.0005, noise_t, noise_hz, 0.8), 0, noise);
  return b;
}

Buf burst(Noise& n, double length, double attack, double decay, double hz, double q) {
  Buf b(frames(length));
  Biquad f = Biquad::bandpass(hz, q);
  double k = decay_rate(decay);
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / RATE;
    double env =
        std::min(1.0, t / std::max(attack, 1e-4)) * std::exp(-k * std::max(0.0, t - attack));
    b[i] = float(f(n.white()) * env);
  }
  return b;
}

Buf whoosh(Noise& n, double length, double hz0, double hz1, double q) {
  Buf b(frames(length));
  Biquad f;
  for (std::size_t i = 0; i < b.size(); ++i) {
    double x = double(i) / double(b.size());
    if (i % 32 == 0) f.set_bandpass(hz0 * std::pow(hz1 / hz0, x), q);
    double env = std::sin(PI * x);
    b[i] = float(f(n.white()) * env * env);
  }
  return b;
}

Buf pluck(Noise& n, double hz, double length, double bright, double t60) {
  Buf b(frames(length));
  double period = double(RATE) / hz;
  std::size_t len = std::max<std::size_t>(2, std::size_t(period));
  double frac = period - double(len);
  std::vector<float> line(len);
  Biquad soft = Biquad::lowpass(600 + 7000 * bright);
  for (auto& s : line) s = soft(n.white());
  // Loss per period so the string rings for about t60.
  double loss = std::pow(0.001, period / (t60 * RATE));
  // The string's damping: a blend of the sample and its two-sample average.
  double keep = 0.3 + 0.6 * bright;
  std::size_t at = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float cur = line[at];
    float next = line[(at + 1) % len];
    b[i] = float((1 - frac) * cur + frac * next);
    line[at] = float(loss * (keep * cur + (1 - keep) * 0.5 * (cur + next)));
    at = (at + 1) % len;
  }
  return b;
}

Buf bowed(double hz, double length, double attack, double release, double vibrato) {
  Buf b(frames(length));
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / RATE;
    double env = std::min(1.0, t / attack) * std::min(1.0, std::max(0.0, (length - t) / release));
    double vib = 1 + vibrato * std::sin(2 * PI * 5.2 * t) * std::min(1.0, t / 0.4);
    phase += 2 * PI * hz * vib / RATE;
    double v = 0;
    for (int h = 1; h <= 8; ++h) {
      if (hz * h > RATE * 0.45) break;
      v += std::sin(phase * h) / (h * (h > 2 ? 1.5 : 1.0)) * (h % 2 ? 1.0 : 0.7);
    }
    b[i] = float(v * env * 0.5);
  }
  return b;
}

Buf vowel(double hz0, double hz1, double length, double f1, double f2, double f3, double attack,
          double release) {
  Buf b(frames(length));
  Biquad a = Biquad::bandpass(f1, 6), c = Biquad::bandpass(f2, 9), d = Biquad::bandpass(f3, 12);
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / RATE, x = t / length;
    double hz = hz0 * std::pow(hz1 / hz0, x) * (1 + 0.01 * std::sin(2 * PI * 6 * t));
    phase += hz / RATE;
    phase -= std::floor(phase);
    float pulse = float(2 * phase - 1) * float(1 - phase);  // a soft glottal saw
    double env = std::min(1.0, t / attack) * std::min(1.0, std::max(0.0, (length - t) / release));
    b[i] = float((a(pulse) + 0.6 * c(pulse) + 0.3 * d(pulse)) * env);
  }
  return b;
}

Buf thump(double hz0, double hz1, double length, double t60) {
  Buf b(frames(length));
  double k = decay_rate(t60), phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / RATE;
    double hz = hz1 + (hz0 - hz1) * std::exp(-t * 30);
    phase += 2 * PI * hz / RATE;
    b[i] = float(std::sin(phase) * std::exp(-k * t) * std::min(1.0, t / 0.001));
  }
  return b;
}

void mix(Buf& into, const Buf& add, double at_seconds, double gain) {
  std::size_t at = frames(at_seconds);
  if (into.size() < at + add.size()) into.resize(at + add.size(), 0.0f);
  for (std::size_t i = 0; i < add.size(); ++i) into[at + i] += float(add[i] * gain);
}

void scale(Buf& b, double gain) {
  for (auto& s : b) s = float(s * gain);
}

void normalize(Buf& b, double peak) {
  float m = 0;
  for (float s : b) m = std::max(m, std::fabs(s));
  if (m > 0) scale(b, peak / m);
}

void edges(Buf& b, double fade_in, double fade_out) {
  std::size_t in = std::min(b.size(), frames(fade_in)), out = std::min(b.size(), frames(fade_out));
  for (std::size_t i = 0; i < in; ++i) b[i] *= float(i) / float(in);
  for (std::size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= float(i) / float(out);
}

Buf seamless(const Buf& longer, double length, double crossfade) {
  std::size_t n = frames(length), x = frames(crossfade);
  Buf out(longer.begin(), longer.begin() + std::ptrdiff_t(n));
  for (std::size_t i = 0; i < x; ++i) {
    double f = double(i) / double(x);
    out[i] = float(longer[i] * std::sin(0.5 * PI * f) + longer[n + i] * std::cos(0.5 * PI * f));
  }
  return out;
}

void echo(Buf& b, double delay, double feedback, double wet) {
  std::size_t d = frames(delay);
  Buf tail(b.size(), 0.0f);
  for (std::size_t i = d; i < b.size(); ++i) tail[i] = float(b[i - d] + feedback * tail[i - d]);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] += float(wet * tail[i]);
}

void room(Buf& b, double size, double wet) {
  const double lengths[2] = {0.0297 * size, 0.0371 * size};
  Buf out(b.size(), 0.0f);
  for (double l : lengths) {
    std::size_t d = std::max<std::size_t>(1, frames(l));
    Buf c(b.size(), 0.0f);
    for (std::size_t i = 0; i < b.size(); ++i) c[i] = b[i] + (i >= d ? 0.78f * c[i - d] : 0.0f);
    for (std::size_t i = 0; i < b.size(); ++i) out[i] += c[i] * 0.5f;
  }
  std::size_t ad = frames(0.005 * size);
  Buf ap(b.size(), 0.0f);
  for (std::size_t i = 0; i < b.size(); ++i) {
    float delayed = i >= ad ? ap[i - ad] : 0.0f;
    ap[i] = out[i] + 0.5f * delayed;
    out[i] = delayed - 0.5f * ap[i];
  }
  for (std::size_t i = 0; i < b.size(); ++i)
    b[i] = float(b[i] * (1 - wet * 0.5) + out[i] * wet * 0.25);
}

Buf filtered(Buf b, Biquad f) {
  for (auto& s : b) s = f(s);
  return b;
}

}  // namespace synth
