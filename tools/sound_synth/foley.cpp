// Recipes of the clips: struck wood, stone and metal, swishes, water, cloth, paper, bells, voices
// and the six ambience loops.
#include "foley.hpp"

#include <algorithm>

namespace synth {

namespace {
// --- Bodies -----------------------------------------------------------------------------------
Buf wood(Noise& n, double hz, double length = 0.25, double hard = 1.0) {
  // `hard` scales the two highest partials and the contact noise together, leaving the lower two
  // alone. At 1.5, as in the chop recipe, the top partials go from 0.3 and 0.15 to 0.45 and 0.225,
  // and the noise from 0.5 to 0.75, so the blow sounds sharper at the same pitch.
  return strike(n,
                {{hz, 0.08, 1.0},
                 {hz * 2.41, 0.05, 0.5},
                 {hz * 3.93, 0.03, 0.3 * hard},
                 {hz * 5.3, 0.02, 0.15 * hard}},
                length, 0.5 * hard, 2500, 0.012);
}
Buf stone(Noise& n, double hz, double length = 0.3) {
  // The partials die within hundredths of a second and the noise level, 1.2, is above the
  // strongest of them, so the result reads as a click with a hint of pitch, not as a note.
  return strike(
      n, {{hz, 0.05, 1.0}, {hz * 1.73, 0.04, 0.7}, {hz * 2.87, 0.03, 0.5}, {hz * 4.1, 0.02, 0.4}},
      length, 1.2, 3500, 0.01);
}
Buf metal(Noise& n, double hz, double ring, double length) {
  // Higher partials get a smaller share of `ring`, so the tone darkens as it fades: with a ring of
  // 0.9 the lowest partial has 0.9 and the highest 0.27. `length` is separate and should leave
  // room for the ring, as in 0.9 within 1.2 s.
  return strike(n,
                {{hz, ring, 1.0},
                 {hz * 2.76, ring * 0.7, 0.6},
                 {hz * 5.4, ring * 0.5, 0.4},
                 {hz * 8.93, ring * 0.3, 0.25}},
                length, 0.4, 5000, 0.005);
}
Buf bell(Noise& n, double hz, double ring, double length) {
  // Unlike metal, the second and third partials sit near whole multiples of `hz` and there is
  // hardly any strike noise, so the pitch is clear enough to carry a tune. The quiet partial at
  // half of `hz` rings longest, 1.2 times `ring`.
  return strike(n,
                {{hz, ring, 1.0},
                 {hz * 2.0, ring * 0.6, 0.5},
                 {hz * 2.99, ring * 0.4, 0.25},
                 {hz * 4.16, ring * 0.3, 0.15},
                 {hz * 0.5, ring * 1.2, 0.2}},
                length, 0.05, 4000, 0.004);
}
Buf thud(Noise& n, double hz, double length = 0.3) {
  // The pitch drops from 1.8 times `hz` to `hz`, so a thud of 60 starts at 108 Hz. The short noise
  // burst on top gives the contact.
  Buf b = thump(hz * 1.8, hz, length, length * 0.7);
  mix(b, burst(n, length, 0.002, 0.04, 400, 0.7), 0, 0.6);
  return b;
}
Buf soil(Noise& n, double length = 0.35) {
  // Three layers: a dull noise body, a low thud at half level, and crumbs scattered above them.
  Buf b = burst(n, length, 0.004, length * 0.4, 700, 0.6);
  mix(b, thud(n, 70, length), 0, 0.5);
  // Crumbs start within the first 60% of the clip, so a 0.3 s clip has its last one done by 0.2 s
  // and the tail stays smooth.
  for (int i = 0; i < 12; ++i)
    mix(b, burst(n, 0.02, 0.001, 0.006, 2500, 1.5), n.uniform(0, length * 0.6), 0.3);
  return b;
}
Buf rustle(Noise& n, double length, double hz = 3000) {
  Buf b(frames(length), 0.0f);
  // The grain count follows the length, so the density stays the same: 0.25 s gives 15 grains.
  // Each grain is 0.05 s long and starts no later than `length - 0.05`, so `length` must be more
  // than 0.05.
  int grains = int(length * 60);
  for (int i = 0; i < grains; ++i)
    mix(b, burst(n, 0.05, 0.005, 0.02, hz * n.uniform(0.6, 1.4), 1.2), n.uniform(0, length - 0.05),
        n.uniform(0.3, 1.0));
  Buf shape(b.size());
  // Half a sine over the whole clip: it starts from zero, peaks in the middle and sinks back,
  // which hides the edges of the separate grains.
  for (std::size_t i = 0; i < b.size(); ++i) b[i] *= float(std::sin(PI * double(i) / b.size()));
  return b;
}
Buf splash(Noise& n, double length, double hz = 1200) {
  Buf b = burst(n, length, 0.005, length * 0.5, hz, 0.5);
  // With the start capped at 70% of the length and each bubble 0.04 s long, even the shortest
  // splash here, 0.3 s, has its last bubble over by 0.25 s.
  for (int i = 0; i < 10; ++i) {  // bubbles: short rising sines
    double f = n.uniform(500, 1500), at = n.uniform(0.02, length * 0.7);
    Buf bub(frames(0.04));
    for (std::size_t k = 0; k < bub.size(); ++k) {
      double t = double(k) / RATE;
      // The squared time term makes the pitch climb: the momentary frequency is f * (1 + 16t), so
      // a 1000 Hz bubble ends near 1640 Hz. By then the decay has brought it down to about 4% of
      // its level, so it stops without a click.
      bub[k] = float(std::sin(2 * PI * f * t * (1 + 8 * t)) * std::exp(-t * 80));
    }
    mix(b, bub, at, 0.25);
  }
  return b;
}
Buf creak(Noise& n, double length, double hz0, double hz1) {
  Buf b(frames(length));
  double phase = 0;
  // The filter stands for the creaking body: it keeps its centre at 900 while the pulse rate
  // glides, so only the rate of the creak changes and not its colour.
  Biquad body = Biquad::bandpass(900, 2);
  for (std::size_t i = 0; i < b.size(); ++i) {
    double x = double(i) / b.size();
    // A straight glide with a wobble of 8 Hz either way, three times per clip whatever its length.
    // From 60 to 140, a twelfth of the way in gives 60 + 6.7 + 8 = 74.7 Hz. Keep both ends well
    // above 8 so the rate stays positive.
    double hz = hz0 + (hz1 - hz0) * x + 8 * std::sin(2 * PI * 3 * x);
    // The phase is summed in whole cycles instead of computed as rate times time, because the rate
    // changes at each sample and a product would make the pulses jump.
    phase += hz / RATE;
    // Full on for the first 15% of each cycle and silent for the rest.
    double pulse = (phase - std::floor(phase)) < 0.15 ? 1.0 : 0.0;  // stick-slip
    b[i] = float(body(float(pulse + 0.2 * n.white())) * std::sin(PI * x));
  }
  return b;
}
Buf notes(Noise& n, std::initializer_list<double> hz, double spacing, double ring) {
  // Starts empty and relies on mix to lengthen it for each bell. Note k starts at k * spacing and
  // lasts 1.2 times `ring`, so notes overlap when the spacing is shorter than that: five notes at
  // 0.09 start at 0, 0.09, 0.18, 0.27 and 0.36 s.
  Buf b;
  int k = 0;
  for (double f : hz) mix(b, bell(n, f, ring, ring * 1.2), spacing * k++, 1.0);
  return b;
}
Buf froggy(Noise& n) {
  Buf b;
  // Two croaks of 0.22 s start 0.3 s apart, which leaves a gap of 0.08 s. The filter is made anew
  // for each, so the second does not begin with the ringing of the first.
  for (int c = 0; c < 2; ++c) {
    Buf croak(frames(0.22));
    Biquad f = Biquad::bandpass(420, 3);
    for (std::size_t i = 0; i < croak.size(); ++i) {
      double t = double(i) / RATE;
      // 28 pulses a second, each on for a fifth of its period: slow enough to be heard as separate
      // clicks in the croak.
      double pulse = std::fmod(t * 28, 1.0) < 0.2 ? 1.0 : 0.0;
      croak[i] = float(f(float(pulse + 0.1 * n.white())) * std::sin(PI * t / 0.22));
    }
    mix(b, croak, c * 0.3);
  }
  return b;
}
// Takes a noise source because ClipRecipe::make passes one, though the chirps are pure tone and
// come out the same for any seed.
Buf chirps(Noise& n) {
  // Fixed at 1.2 s because the loop below writes by index and does not go through mix. The last
  // chirp runs from 0.7 to 0.82 s; more or longer chirps need a longer buffer, or the writes leave
  // it. The rest is silence after the call.
  Buf b(frames(1.2), 0.0f);
  for (int c = 0; c < 3; ++c) {
    for (std::size_t i = 0; i < frames(0.12); ++i) {
      double t = double(i) / RATE;
      // Switches the 4400 Hz tone on and off 60 times a second, about seven ticks in each chirp,
      // under a half sine that opens and closes it.
      double am = std::fmod(t * 60, 1.0) < 0.5 ? 1.0 : 0.0;
      b[frames(c * 0.35) + i] += float(std::sin(2 * PI * 4400 * t) * am * std::sin(PI * t / 0.12));
    }
  }
  (void)n;
  return b;
}
Buf rooster(Noise&) {
  Buf b;
  // Pitch at start and end, and length, of each part of the call: two rises, a long held note and
  // a fall.
  struct Seg {
    double hz0, hz1, len;
  } segs[] = {{520, 620, 0.18}, {620, 760, 0.2}, {780, 820, 0.5}, {760, 480, 0.45}};
  double at = 0;
  for (auto& s : segs) {
    mix(b, vowel(s.hz0, s.hz1, s.len, 900, 1600, 3000, 0.02, 0.06), at);
    // Each part begins 0.03 s before the previous one ends, so the fade of one covers the entry of
    // the next. The starts are 0, 0.15, 0.32 and 0.79 s, and the call ends at 1.24 s.
    at += s.len - 0.03;
  }
  return b;
}
Buf growl(Noise& n) {
  Buf b(frames(1.1));
  Biquad f = Biquad::bandpass(260, 2.5), g = Biquad::lowpass(900);
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / RATE;
    // The level swings between 0.2 and 1.0, 31 times a second, which gives the rattle; it never
    // reaches zero, so the growl stays one sound.
    double am = 0.6 + 0.4 * std::sin(2 * PI * 31 * t);
    b[i] = float(g(f(n.white())) * am * std::sin(PI * t / 1.1));
  }
  // A quiet voice under the noise adds a pitch. At 1.0 s long and 0.05 s in, it ends inside the
  // 1.1 s clip.
  mix(b, vowel(110, 90, 1.0, 500, 900, 2400, 0.15, 0.3), 0.05, 0.3);
  return b;
}
// One syllable. Pitch, length and envelope are fixed, so the voice clips differ only in the three
// vowel frequencies and sound like one speaker.
Buf blip(double f1, double f2, double f3) { return vowel(220, 215, 0.09, f1, f2, f3, 0.006, 0.03); }
// A fighter's effort: a short voiced push with breath over it, its pitch falling. `hard` makes
// the louder, longer second one.
Buf effort(Noise& n, double hz, double f1, double f2, bool hard) {
  const double length = hard ? 0.2 : 0.13;
  // The pitch falls from 12% above `hz` to 14% below: 118 goes from about 132 to 101 Hz.
  Buf b = vowel(hz * 1.12, hz * 0.86, length, f1, f2, 2700, 0.006, length * 0.55);
  // The breath lasts 90% of the voice and sits above its second vowel frequency, so it colours the
  // push without trailing after it.
  mix(b, burst(n, length * 0.9, 0.004, length * 0.45, f2 * 1.3, 0.8), 0.0, hard ? 0.35 : 0.25);
  return b;
}
Buf cry(double hz, double f1, double f2) {
  // A longer fall than in effort and with no breath: 330 slides from about 380 to 264 Hz over 0.55
  // s.
  return vowel(hz * 1.15, hz * 0.8, 0.55, f1, f2, 2800, 0.03, 0.2);
}

Buf gong(Noise& n) {
  // The two lowest partials are 2.5 Hz apart and nearly equal in level, so they beat against each
  // other two to three times a second; that is the slow shimmer of the gong.
  Buf b = strike(n,
                 {{110, 3.5, 1.0},
                  {112.5, 3.5, 0.8},
                  {187, 2.8, 0.6},
                  {263, 2.2, 0.5},
                  {341, 1.6, 0.35},
                  {452, 1.2, 0.25}},
                 3.2, 0.3, 800, 0.02);
  return b;
}

// --- Ambience beds (made long, then folded into seamless loops) ---------------------------------
Buf rain_bed(Noise& n) {
  // The loop's length. The bed is made one second longer so that seamless has sound past the end
  // to blend over its 0.8 s fade; the fade must stay shorter than that extra second. The other
  // beds follow the same rule.
  const double len = 8.0;
  Buf b(frames(len + 1));
  Biquad lp = Biquad::lowpass(3500), hp = Biquad::highpass(300);
  // Both filters keep state from sample to sample, so the noise has to pass through them in order,
  // once per sample. Together they leave roughly 300 to 3500 Hz.
  for (auto& s : b) s = hp(lp(n.white())) * 0.35f;
  // About 100 drops a second. They are spread over the extra second too, so the blended part is as
  // dense as the rest, and the latest start plus 0.015 s still ends inside the 9 s buffer.
  for (int i = 0; i < 900; ++i)
    mix(b, burst(n, 0.015, 0.0005, 0.004, n.uniform(2000, 6000), 2), n.uniform(0, len + 0.98),
        n.uniform(0.1, 0.5));
  return seamless(b, len, 0.8);
}
Buf river_bed(Noise& n) {
  const double len = 8.0;
  Buf b(frames(len + 1));
  Biquad gurgle;
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / RATE;
    // The filter is retuned every 64 samples, which is fine enough for such slow movement and
    // spares the work on the others. Index 0 qualifies, so it is tuned before its first use. The
    // two swings add up to at most 400, which keeps the centre between 100 and 900.
    if (i % 64 == 0)
      gurgle.set_bandpass(500 + 250 * std::sin(2 * PI * 0.7 * t) + 150 * std::sin(2 * PI * 1.9 * t),
                          3);
    b[i] = float(n.brown() * 2.0 + gurgle(n.white()) * 0.5);
  }
  return seamless(b, len, 0.8);
}
Buf sea_bed(Noise& n) {
  const double len = 8.0;  // two swells, each 4 s, so the loop keeps their rhythm
  Buf b(frames(len + 1));
  Biquad lp = Biquad::lowpass(1400);
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / RATE;
    // Starting at minus a quarter turn puts the trough, 0.35, at 0, 4 and 8 s and the crest, 1.0,
    // at 2 and 6 s, so the loop closes at its quietest. Squaring narrows the crests: at 1 s the
    // level is 0.51, not 0.675.
    double swell = 0.35 + 0.65 * std::pow(0.5 + 0.5 * std::sin(2 * PI * t / 4.0 - PI / 2), 2.0);
    b[i] = float((lp(n.white()) * 0.6 + n.brown() * 1.5) * swell);
  }
  return seamless(b, len, 0.8);
}
Buf wind_bed(Noise& n) {
  const double len = 8.0;
  Buf b(frames(len + 1));
  Biquad f;
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / RATE;
    // The periods here, 8 and 2 s, and the 4 s one of the level below all divide the 8 s loop, so
    // pitch and loudness are at the same point on both sides of the join. A new period should
    // divide it as well.
    if (i % 64 == 0)
      f.set_bandpass(350 + 200 * std::sin(2 * PI * t / 8.0) + 80 * std::sin(2 * PI * t / 2.0), 1.5);
    b[i] = float(f(n.white()) * (0.7 + 0.3 * std::sin(2 * PI * t / 4.0)));
  }
  return seamless(b, len, 0.8);
}
Buf fire_bed(Noise& n) {
  const double len = 6.0;
  Buf b(frames(len + 1));
  Biquad lp = Biquad::lowpass(500);
  // A low rumble from two kinds of noise; the crackle comes from the bursts below.
  for (auto& s : b) s = lp(n.white()) * 0.5f + n.brown() * 0.6f;
  // Crackles at random strengths, so a few stand out. The latest ends at 6.97 s, inside the 7 s
  // buffer.
  for (int i = 0; i < 160; ++i)
    mix(b, burst(n, 0.02, 0.0003, 0.003, n.uniform(1500, 5000), 1), n.uniform(0, len + 0.95),
        n.uniform(0.2, 1.0));
  return seamless(b, len, 0.6);
}
Buf wheel_bed(Noise& n) {
  const double len = 6.0;  // three turns of a 2 s wheel
  // Uses the finished river loop as its water and sets it to 7 s: the 6 s of this loop and the
  // second to blend.
  Buf b = river_bed(n);
  b.resize(frames(len + 1), 0.0f);
  // The fourth turn starts where the loop ends. Its splash at 6.3 s falls on the same point of the
  // turn as the first one at 0.3 s, so the blend joins two matching moments.
  for (int turn = 0; turn < 4; ++turn) {
    mix(b, splash(n, 0.5, 900), turn * 2.0 + 0.3, 0.6);
    mix(b, creak(n, 0.5, 90, 120), turn * 2.0 + 1.2, 0.35);
  }
  return seamless(b, len, 0.5);
}

using R = ClipRecipe;
// The path does three jobs in main: it names the output, its ending picks the encoder and its text
// seeds the noise. Loops need a WAV path, since the Ogg writer takes no loop flag. Levels within a
// recipe are relative, because main normalizes each clip afterwards.
std::vector<ClipRecipe> build() {
  const std::string F = "assets/vellmar/audio/foley/", A = "assets/vellmar/audio/";
  std::vector<ClipRecipe> r = {
      // Ambience loops.
      {F + "amb_rain.wav", true, rain_bed},
      {F + "amb_river.wav", true, river_bed},
      {F + "amb_sea.wav", true, sea_bed},
      {F + "amb_wind.wav", true, wind_bed},
      {F + "camp_fire.wav", true, fire_bed},
      {F + "wheel_water.wav", true, wheel_bed},
      // Combat.
      {F + "armor_hit.wav", false, [](Noise& n) { return metal(n, 620, 0.25, 0.4); }},
      {F + "blade_swing.wav", false, [](Noise& n) { return whoosh(n, 0.28, 1500, 5000, 2); }},
      {F + "body_hit.wav", false, [](Noise& n) { return thud(n, 60, 0.25); }},
      {F + "bow_draw.wav", false, [](Noise& n) { return creak(n, 0.6, 60, 140); }},
      {F + "bow_release.wav", false,
       [](Noise& n) {
         // The string sounds first and the arrow's swish follows 10 ms later at a lower level.
         Buf b = pluck(n, 110, 0.5, 0.7, 0.3);
         mix(b, whoosh(n, 0.2, 2000, 4000, 3), 0.01, 0.4);
         return b;
       }},
      {F + "bow_release_alt.wav", false,
       [](Noise& n) {
         // The same build as the first release with a higher string and a shorter, brighter swish,
         // so the two can alternate.
         Buf b = pluck(n, 131, 0.45, 0.8, 0.25);
         mix(b, whoosh(n, 0.18, 2500, 5000, 3), 0.01, 0.4);
         return b;
       }},
      {F + "effort_m_1.wav", false, [](Noise& n) { return effort(n, 118, 560, 1100, false); }},
      {F + "effort_m_2.wav", false, [](Noise& n) { return effort(n, 108, 620, 1050, true); }},
      {F + "effort_f_1.wav", false, [](Noise& n) { return effort(n, 228, 680, 1500, false); }},
      {F + "effort_f_2.wav", false, [](Noise& n) { return effort(n, 212, 760, 1400, true); }},
      {F + "brush_dash.wav", false, [](Noise& n) { return whoosh(n, 0.22, 800, 2500, 1.5); }},
      {F + "cannon_fire.wav", false,
       [](Noise& n) {
         // The noise is mixed at 1.5, above the falling boom, so the blast leads and the 90 to 35
         // Hz drop is felt beneath it.
         Buf b = thump(90, 35, 1.6, 1.2);
         mix(b, burst(n, 1.6, 0.003, 0.5, 300, 0.5), 0, 1.5);
         return b;
       }},
      {F + "cannon_hit.wav", false,
       [](Noise& n) {
         Buf b = burst(n, 1.2, 0.002, 0.35, 900, 0.4);
         mix(b, thud(n, 50, 0.8), 0, 0.8);
         // Debris: eight stones of random pitch, the last over by 0.75 s, well inside the 1.2 s
         // blast.
         for (int i = 0; i < 8; ++i)
           mix(b, stone(n, n.uniform(500, 1500), 0.15), n.uniform(0.05, 0.6), 0.3);
         return b;
       }},
      {F + "crossbow.wav", false,
       [](Noise& n) {
         // The wooden catch lasts 0.1 s and the string 0.4 s, so mix must lengthen the buffer for
         // the string to ring out.
         Buf b = wood(n, 900, 0.1);
         mix(b, pluck(n, 165, 0.4, 0.9, 0.2), 0.005, 0.8);
         return b;
       }},
      {F + "rally_gong.wav", false, gong},
      {F + "wolf_warn.wav", false, growl},
      {F + "wounded_f.wav", false, [](Noise&) { return cry(330, 850, 1250); }},
      {F + "wounded_m.wav", false, [](Noise&) { return cry(150, 700, 1100); }},
      // Work and building.
      {F + "build_done.wav", false,
       [](Noise& n) {
         // D, E, G, A and the D above: a rising pentatonic run whose last bell starts at 0.36 s.
         return notes(n, {587.33, 659.25, 783.99, 880.0, 1174.66}, 0.09, 0.6);
       }},
      {F + "build_hammer.wav", false,
       [](Noise& n) {
         Buf b = wood(n, 330, 0.3);
         mix(b, metal(n, 1800, 0.05, 0.1), 0, 0.3);
         return b;
       }},
      {F + "chop_wood.wav", false,
       [](Noise& n) {
         // The hardest wood of the set, with the noise of the bite 5 ms after the blow.
         Buf b = wood(n, 180, 0.35, 1.5);
         mix(b, burst(n, 0.2, 0.001, 0.05, 3000, 0.8), 0.005, 0.5);
         return b;
       }},
      {F + "forge_hit.wav", false, [](Noise& n) { return metal(n, 880, 0.9, 1.2); }},
      {F + "kiln_work.wav", false,
       [](Noise& n) {
         // A slow 0.1 s rise makes this a breath of fire, not a hit; one stone clinks into it at
         // 0.3 s.
         Buf b = burst(n, 0.9, 0.1, 0.5, 250, 0.5);
         mix(b, stone(n, 1300, 0.2), 0.3, 0.5);
         return b;
       }},
      {F + "loom_beat.wav", false,
       [](Noise& n) {
         // Two knocks 0.12 s apart, the second higher, softer and quieter.
         Buf b = wood(n, 240, 0.2);
         mix(b, wood(n, 420, 0.15, 0.6), 0.12, 0.6);
         return b;
       }},
      {F + "metal_tap.wav", false, [](Noise& n) { return metal(n, 1500, 0.15, 0.3); }},
      {F + "pestle_hit.wav", false,
       [](Noise& n) {
         Buf b = stone(n, 300, 0.25);
         mix(b, thud(n, 90, 0.2), 0, 0.6);
         return b;
       }},
      {F + "pick_rock.wav", false,
       [](Noise& n) {
         Buf b = stone(n, 1100, 0.3);
         mix(b, metal(n, 2600, 0.08, 0.15), 0, 0.5);
         return b;
       }},
      {F + "stone_hit.wav", false, [](Noise& n) { return stone(n, 700, 0.3); }},
      {F + "tree_fall.wav", false,
       [](Noise& n) {
         // The creak slows from 50 to 30 as the trunk gives way. The crash enters at 0.8 s, before
         // the creak ends at 0.9, so there is no gap; the ground thud follows at 0.85 and the
         // snapping branches are spread from 0.8 to 1.6 s.
         Buf b = creak(n, 0.9, 50, 30);
         mix(b, burst(n, 1.6, 0.02, 0.6, 500, 0.4), 0.8, 1.2);
         mix(b, thud(n, 45, 1.2), 0.85, 1.0);
         for (int i = 0; i < 14; ++i)
           mix(b, wood(n, n.uniform(300, 900), 0.1), n.uniform(0.8, 1.6), 0.2);
         return b;
       }},
      {F + "wood_break.wav", false,
       [](Noise& n) {
         Buf b = burst(n, 0.4, 0.001, 0.12, 2200, 0.6);
         // Splinters crowd into the first quarter second and are over by 0.33 s, within the 0.4 s
         // crack.
         for (int i = 0; i < 10; ++i)
           mix(b, wood(n, n.uniform(400, 1200), 0.08), n.uniform(0, 0.25), 0.4);
         return b;
       }},
      {F + "wood_hit.wav", false, [](Noise& n) { return wood(n, 260, 0.3); }},
      {F + "wood_tap.wav", false, [](Noise& n) { return wood(n, 520, 0.15, 0.6); }},
      {F + "workshop_tool.wav", false,
       [](Noise& n) {
         Buf b = burst(n, 0.7, 0.02, 0.7, 2800, 1.2);
         // Five strokes a second between silence and full level, so the 0.7 s clip holds three and
         // a half.
         for (std::size_t i = 0; i < b.size(); ++i)
           b[i] *= float(0.5 + 0.5 * std::sin(2 * PI * 5 * double(i) / RATE));
         return b;
       }},
      // Fields and land.
      {F + "field_water.wav", false, [](Noise& n) { return splash(n, 0.8, 1000); }},
      {F + "grass_cut.wav", false,
       [](Noise& n) {
         Buf b = whoosh(n, 0.25, 1500, 3500, 1.5);
         mix(b, rustle(n, 0.2, 4000), 0.08, 0.5);
         return b;
       }},
      {F + "hoe_weed.wav", false, [](Noise& n) { return soil(n, 0.3); }},
      {F + "land_thud.wav", false, [](Noise& n) { return thud(n, 55, 0.4); }},
      {F + "root_crack.wav", false,
       [](Noise& n) {
         Buf b = burst(n, 0.25, 0.0005, 0.05, 1800, 0.7);
         mix(b, thud(n, 80, 0.2), 0, 0.5);
         return b;
       }},
      {F + "scythe_swing.wav", false, [](Noise& n) { return whoosh(n, 0.45, 900, 3500, 1.8); }},
      {F + "seed_sow.wav", false,
       [](Noise& n) {
         Buf b(frames(0.5), 0.0f);
         // Forty tiny grains with random pitch and level; the last ends at 0.462 s, so the 0.5 s
         // buffer holds them all.
         for (int i = 0; i < 40; ++i)
           mix(b, burst(n, 0.012, 0.0005, 0.003, n.uniform(3000, 7000), 2), n.uniform(0, 0.45),
               n.uniform(0.2, 0.6));
         return b;
       }},
      {F + "soil_hit.wav", false, [](Noise& n) { return soil(n, 0.35); }},
      {F + "soil_till.wav", false,
       [](Noise& n) {
         Buf b = soil(n, 0.45);
         mix(b, rustle(n, 0.3, 1500), 0.1, 0.4);
         return b;
       }},
      // Village life.
      {F + "cloth.wav", false, [](Noise& n) { return rustle(n, 0.4); }},
      {F + "cloth_handle.wav", false, [](Noise& n) { return rustle(n, 0.25, 2500); }},
      {F + "coin.wav", false,
       [](Noise& n) {
         // Two close but unrelated pitches 0.07 s apart, as of two coins touching.
         Buf b = metal(n, 2400, 0.3, 0.5);
         mix(b, metal(n, 2750, 0.25, 0.4), 0.07, 0.6);
         return b;
       }},
      {F + "cricket.wav", false, chirps},
      {F + "door_close.wav", false,
       [](Noise& n) {
         // Door and frame hit together and the latch clicks 0.12 s later. The opening clip below
         // has the latch first and then the hinge.
         Buf b = thud(n, 85, 0.35);
         mix(b, wood(n, 300, 0.25), 0, 0.8);
         mix(b, metal(n, 1900, 0.05, 0.1), 0.12, 0.3);
         return b;
       }},
      {F + "door_open.wav", false,
       [](Noise& n) {
         Buf b = metal(n, 1700, 0.05, 0.1);
         mix(b, creak(n, 0.7, 110, 70), 0.05, 0.8);
         return b;
       }},
      {F + "frog.wav", false, froggy},
      {F + "hoof.wav", false,
       [](Noise& n) {
         Buf b;
         // Two pairs of steps: the extra 0.1 s from the third on gives starts at 0, 0.11, 0.32 and
         // 0.43 s. Odd steps are 40 Hz higher, so the feet differ.
         for (int i = 0; i < 4; ++i)
           mix(b, wood(n, 380 + 40 * (i % 2), 0.12, 0.8), i * 0.11 + (i > 1 ? 0.1 : 0));
         return b;
       }},
      {F + "loot.wav", false,
       [](Noise& n) {
         return notes(n, {1046.5, 1318.5, 1568.0}, 0.06, 0.35);
       }},
      {F + "milestone.wav", false,
       [](Noise& n) {
         // C, E and G at 0.12 s steps; the high C at 0.36 s keeps the same step and rings longest,
         // as the close of the chord.
         Buf b = notes(n, {523.25, 659.25, 783.99}, 0.12, 1.2);
         mix(b, bell(n, 1046.5, 1.4, 1.6), 0.36, 0.8);
         return b;
       }},
      {F + "oar.wav", false,
       [](Noise& n) {
         Buf b = splash(n, 0.6, 800);
         mix(b, creak(n, 0.3, 140, 100), 0.2, 0.3);
         return b;
       }},
      {F + "page.wav", false,
       [](Noise& n) {
         Buf b = whoosh(n, 0.2, 3000, 6000, 1);
         mix(b, rustle(n, 0.12, 5000), 0.1, 0.6);
         return b;
       }},
      {F + "place.wav", false,
       [](Noise& n) {
         Buf b = wood(n, 200, 0.2, 0.5);
         mix(b, thud(n, 90, 0.15), 0, 0.5);
         return b;
       }},
      {F + "pot_break.wav", false,
       [](Noise& n) {
         Buf b = burst(n, 0.5, 0.001, 0.1, 3500, 0.7);
         // Shards are metal with a very short ring, which makes them clink without singing. The
         // last is over by 0.47 s of 0.5.
         for (int i = 0; i < 12; ++i)
           mix(b, metal(n, n.uniform(1800, 4500), 0.06, 0.12), n.uniform(0, 0.35), 0.35);
         return b;
       }},
      {F + "rooster_dawn.wav", false, rooster},
      {F + "wheel_creak.wav", false, [](Noise& n) { return creak(n, 0.9, 85, 110); }},
      {F + "wheel_splash.wav", false, [](Noise& n) { return splash(n, 0.7, 900); }},
      // Loose clips of the sounds module.
      {A + "ui_wood_paper.wav", false,
       [](Noise& n) {
         // A short, soft knock with a faint paper tick 4 ms behind it, close enough to be heard as
         // one touch.
         Buf b = wood(n, 900, 0.08, 0.4);
         mix(b, burst(n, 0.05, 0.001, 0.012, 4500, 1), 0.004, 0.4);
         return b;
       }},
      {A + "run_step.wav", false,
       [](Noise& n) {
         Buf b = thud(n, 95, 0.12);
         mix(b, burst(n, 0.1, 0.002, 0.03, 1800, 0.8), 0.003, 0.7);
         return b;
       }},
      {A + "rpg-cloth2.ogg", false, [](Noise& n) { return rustle(n, 0.35, 2800); }},
      {A + "rpg-knifeSlice.ogg", false,
       [](Noise& n) {
         Buf b = whoosh(n, 0.25, 2500, 6000, 2.5);
         mix(b, metal(n, 3100, 0.1, 0.2), 0.12, 0.2);
         return b;
       }},
      {A + "voice_a.wav", false, [](Noise&) { return blip(800, 1200, 2800); }},
      {A + "voice_i.wav", false, [](Noise&) { return blip(300, 2300, 3000); }},
      {A + "voice_o.wav", false, [](Noise&) { return blip(480, 820, 2700); }},
      {A + "dig_soil.wav", false, [](Noise& n) { return soil(n, 0.4); }},
      {A + "sow_seeds.wav", false,
       [](Noise& n) {
         Buf b(frames(0.4), 0.0f);
         // Fewer and slightly lower grains than the field's sowing clip, ending by 0.362 s of 0.4.
         for (int i = 0; i < 30; ++i)
           mix(b, burst(n, 0.012, 0.0005, 0.003, n.uniform(2500, 6000), 2), n.uniform(0, 0.35),
               n.uniform(0.2, 0.6));
         return b;
       }},
      {A + "pour_water.wav", false, [](Noise& n) { return splash(n, 1.0, 1400); }},
      {A + "impact-impactWood_light_002.ogg", false,
       [](Noise& n) { return wood(n, 450, 0.2, 0.7); }},
      {A + "impact-impactMining_001.ogg", false,
       [](Noise& n) {
         Buf b = stone(n, 900, 0.3);
         mix(b, metal(n, 2300, 0.1, 0.2), 0, 0.4);
         return b;
       }},
      {A + "impact-impactMetal_light_000.ogg", false,
       [](Noise& n) { return metal(n, 1300, 0.2, 0.35); }},
      {A + "impact-impactPunch_medium_001.ogg", false, [](Noise& n) { return thud(n, 70, 0.22); }},
      {A + "fish_float.wav", false, [](Noise& n) { return splash(n, 0.3, 700); }},
      {A + "fish_tighten.wav", false, [](Noise& n) { return creak(n, 0.5, 200, 320); }},
      {A + "fish_line_tick.wav", false, [](Noise& n) { return wood(n, 1400, 0.05, 0.3); }},
      {A + "fish_lift.wav", false,
       [](Noise& n) {
         Buf b = splash(n, 0.6, 1100);
         mix(b, whoosh(n, 0.3, 800, 2000, 1.5), 0.1, 0.5);
         return b;
       }},
      {A + "fish_flourish.wav", false,
       [](Noise& n) {
         // G, A, C, D and G again, a quick rising run with each bell still ringing when the next
         // starts.
         return notes(n, {783.99, 880.0, 1046.5, 1174.66, 1568.0}, 0.07, 0.5);
       }},
  };
  return r;
}
}  // namespace

const std::vector<ClipRecipe>& clip_recipes() {
  // Built on the first call and kept until the program ends, so callers may hold the reference and
  // the recipes are not built twice.
  static const std::vector<ClipRecipe> recipes = build();
  return recipes;
}

}  // namespace synth
