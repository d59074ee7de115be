// Composition: phrases of a seeded melody over a drone and arpeggios, rendered with strings.
#include "music.hpp"

#include <algorithm>
#include <array>
#include <map>

namespace synth {

namespace {
// Builds each track from a fixed plan: two seeded phrases are drawn first, then repeated with
// changes over optional arpeggios, drums, drone and gong, and the whole is given echo, room, level
// and a final fade. Pitches travel as scale degrees and become frequencies only when a note is
// rendered. Melody and rendering draw from one noise source, so an added or removed draw changes
// what follows it in that track.
enum class Lead { PLUCK, BOWED };

// The rows in plans() fill these fields by position, so a new or moved field means changing each
// row.
struct Plan {
  std::uint64_t seed;
  double tonic_hz;
  std::array<int, 5> mode;  // semitones of the five degrees
  double tempo;
  Lead lead;
  bool arpeggio;   // plucked broken chords under the melody
  bool drone;      // a bowed drone on the tonic
  bool drums;      // battle drums
  bool gong;       // a gong at each phrase
  double echo;     // feedback delay wet level (0: none)
  double sparse;   // chance a melody note rests
  double trim_db;  // the player's trim: the render leans the other way so tracks sit together
};

constexpr std::array<int, 5> GONG = {0, 2, 4, 7, 9}, SHANG = {0, 2, 5, 7, 10},
                             JUE = {0, 3, 5, 8, 10}, ZHI = {0, 2, 5, 7, 9}, YU = {0, 3, 5, 7, 10};

const std::map<std::string, Plan>& plans() {
  // The keys must match the ids in track_ids(), which is a separate list.
  static const std::map<std::string, Plan> p = {
      {"ferry_dawn", {11, 293.66, YU, 66, Lead::BOWED, true, true, false, false, 0.2, 0.1, -10.5}},
      {"willow_bank",
       {12, 392.00, GONG, 84, Lead::PLUCK, true, false, false, false, 0.0, 0.1, -8.3}},
      {"paddy_song", {13, 261.63, ZHI, 96, Lead::PLUCK, true, true, false, false, 0.0, 0.05, -2.2}},
      {"market_road",
       {14, 349.23, SHANG, 104, Lead::PLUCK, true, false, true, false, 0.0, 0.1, 5.1}},
      {"rain_eaves",
       {15, 329.63, JUE, 60, Lead::BOWED, true, false, false, false, 0.25, 0.2, -12.0}},
      {"lantern_court",
       {16, 293.66, GONG, 72, Lead::PLUCK, false, true, false, true, 0.15, 0.1, -12.4}},
      {"mountain_mist",
       {17, 220.00, YU, 63, Lead::BOWED, true, true, false, false, 0.3, 0.15, -12.3}},
      {"stone_echo",
       {18, 146.83, SHANG, 56, Lead::PLUCK, false, true, false, false, 0.4, 0.4, -10.5}},
      {"deep_lantern",
       {19, 164.81, YU, 52, Lead::BOWED, false, true, false, true, 0.35, 0.35, -10.6}},
      {"tide_drums",
       {20, 293.66, SHANG, 112, Lead::BOWED, false, true, true, true, 0.0, 0.05, -14.1}},
      {"beacon_gong",
       {21, 196.00, ZHI, 120, Lead::PLUCK, true, false, true, true, 0.0, 0.05, -5.4}},
  };
  return p;
}

double degree_hz(const Plan& p, int degree) {
  // Division rounding down, which plain integer division does not do below zero: degree -1 gives
  // octave -1 and step 4, and -5 gives octave -1 and step 0. The step thus stays from 0 to 4, a
  // valid index into the mode.
  int octave = degree >= 0 ? degree / 5 : -((-degree + 4) / 5);
  int step = degree - octave * 5;
  return p.tonic_hz * std::pow(2.0, octave + p.mode[std::size_t(step)] / 12.0);
}

struct Note {
  double beat, beats;
  int degree;
};

// One phrase of four bars: rhythm cells and a walk on the scale that comes home at its end.
std::vector<Note> phrase(Noise& n, const Plan& p, int home) {
  // Note lengths in beats. Each cell must add up to 4, because a bar starts at a multiple of 4
  // whatever came before.
  static const std::vector<std::vector<double>> cells = {
      {1, 1, 2}, {2, 2}, {1, 0.5, 0.5, 2}, {3, 1}, {1, 1, 1, 1}, {0.5, 0.5, 1, 2}, {2, 1, 1}};
  std::vector<Note> out;
  int degree = home + int(n.uniform(0, 3));
  for (int bar = 0; bar < 4; ++bar) {
    // The last bar always takes {3, 1}, so the phrase ends on a one-beat note at beat 15.
    const auto& cell = bar == 3 ? cells[3] : cells[std::size_t(n.uniform(0, double(cells.size())))];
    double beat = bar * 4.0;
    for (std::size_t k = 0; k < cell.size(); ++k) {
      bool last = bar == 3 && k + 1 == cell.size();
      if (last) {
        degree = home;
      } else {
        // Single steps fill four of the nine places, so the tune moves mostly by small steps with
        // a rare leap.
        static const int steps[] = {-2, -1, -1, 1, 1, 2, 0, 3, -3};
        degree += steps[std::size_t(n.uniform(0, 9))];
        degree = std::clamp(degree, home - 3, home + 7);
      }
      // A rest still moves the walk on. The closing note is never dropped, so a phrase is never
      // empty and compose_track may use back() on it.
      if (last || n.uniform(0, 1) >= p.sparse) out.push_back({beat, cell[k], degree});
      beat += cell[k];
    }
  }
  return out;
}

Buf gong_hit(Noise& n, double hz) {
  // The first two partials are 2% apart and beat slowly: at 146.83 Hz about three times a second.
  return strike(n,
                {{hz, 3.0, 1.0},
                 {hz * 1.02, 3.0, 0.7},
                 {hz * 1.7, 2.4, 0.5},
                 {hz * 2.4, 1.8, 0.35},
                 {hz * 3.1, 1.2, 0.2}},
                3.5, 0.2, 600, 0.02);
}
}  // namespace

const std::vector<std::string>& track_ids() {
  static const std::vector<std::string> ids = {
      "ferry_dawn",    "willow_bank", "paddy_song",   "market_road", "rain_eaves", "lantern_court",
      "mountain_mist", "stone_echo",  "deep_lantern", "tide_drums",  "beacon_gong"};
  return ids;
}

Buf compose_track(const std::string& id) {
  auto found = plans().find(id);
  if (found == plans().end()) return {};
  const Plan& p = found->second;
  Noise n(p.seed * 7919);
  const double beat = 60.0 / p.tempo;
  const double phrase_s = 16 * beat;
  // Whole phrases that reach at least 62 s: at tempo 120 a phrase is 8 s and 8 of them give 64 s.
  // The buffer gets 5 s more for the last notes to ring.
  const int phrases = int(std::ceil(62.0 / phrase_s));
  const double music_s = phrases * phrase_s;
  Buf out(frames(music_s + 5.0), 0.0f);

  // A-A'-B-A form, repeated: phrases reuse their material with small changes.
  std::vector<Note> a = phrase(n, p, 5), b = phrase(n, p, 7);
  static const int chord_roots[] = {0, 3, 4, 0, 2, 3, 1, 0};
  for (int ph = 0; ph < phrases; ++ph) {
    double at = ph * phrase_s;
    bool final_phrase = ph == phrases - 1;
    // A copy, so the changes made to one phrase do not pile up in the later ones.
    std::vector<Note> mel = (ph % 4 == 2) ? b : a;
    if (ph % 4 == 1)
      for (auto& note : mel)
        if (n.uniform(0, 1) < 0.3) note.degree += n.uniform(0, 1) < 0.5 ? 1 : -1;
    // Ends the piece on the tonic whichever phrase came last.
    if (final_phrase) mel.back().degree = 5;
    for (auto& note : mel) {
      double hz = degree_hz(p, note.degree);
      double len = note.beats * beat;
      if (p.lead == Lead::PLUCK) {
        mix(out, pluck(n, hz, std::max(1.2, len + 0.8), 0.55, 1.4), at + note.beat * beat, 0.5);
      } else {
        double hold = len * 0.95 + (final_phrase && &note == &mel.back() ? 2.0 : 0.0);
        mix(out, bowed(hz, hold, 0.08, std::min(0.25, hold * 0.4), 0.006), at + note.beat * beat,
            0.35);
      }
    }
    for (int bar = 0; bar < 4; ++bar) {
      double bar_at = at + bar * 4 * beat;
      // The roots run over eight bars, so two phrases make one round; the very last bar returns to
      // the tonic.
      int root = final_phrase && bar == 3 ? 0 : chord_roots[(ph * 4 + bar) % 8];
      if (p.arpeggio) {
        for (int k = 0; k < 4; ++k) {
          // Up and back: root 0 gives degrees -5, -3, -1, -3, below the melody.
          int deg = root + (k == 3 ? 2 : k * 2) - 5;
          mix(out, pluck(n, degree_hz(p, deg), 1.2, 0.35, 0.9), bar_at + k * beat, 0.22);
        }
      }
      if (p.drums) {
        for (int k = 0; k < 4; ++k) {
          mix(out, thump(120, 62, 0.5, 0.35), bar_at + k * beat, k % 2 ? 0.35 : 0.6);
          mix(out, burst(n, 0.08, 0.001, 0.03, 2500, 1.0), bar_at + (k + 0.5) * beat, 0.15);
        }
      }
    }
    if (p.drone) {
      // Each drone runs 0.3 s into the next phrase to soften the change. Degree -2 lies a fifth
      // above -5 in the modes that use a drone.
      double len = phrase_s + (final_phrase ? 3.0 : 0.3);
      mix(out, bowed(degree_hz(p, -5), len, 1.2, 1.5, 0.002), at, 0.18);
      mix(out, bowed(degree_hz(p, -2), len, 1.5, 1.5, 0.002), at, 0.1);
    }
    // Sounds on every second phrase. Degree -10 doubled lands one octave below the tonic.
    if (p.gong && ph % 2 == 0) mix(out, gong_hit(n, degree_hz(p, -10) * 2), at, 0.35);
  }
  if (p.echo > 0) echo(out, beat * 0.75, 0.35, p.echo);
  room(out, 1.6, 0.35);

  // Level: the track's loudness leans against its trim, with a soft ceiling.
  double sum = 0;
  for (float s : out) sum += double(s) * s;
  double rms = std::sqrt(sum / double(out.size()));
  // A trim of -10.5 gives a target of -15.5 dB, or an RMS of about 0.168; a positive trim makes
  // the render quieter.
  double want = std::pow(10.0, (-26.0 - p.trim_db) / 20.0);
  scale(out, rms > 0 ? want / rms : 1.0);
  // Leaves quiet samples nearly unchanged and holds peaks under 1/1.1, about 0.91. It must follow
  // the scaling, which can push peaks past 1.
  for (auto& s : out) s = float(std::tanh(s * 1.1) / 1.1);
  // The end: everything rings out and reaches silence, never a cut.
  std::size_t fade = frames(2.5);
  // Counts back from the end, so the last sample is multiplied by exactly 0; halfway through the
  // fade the gain is 0.25.
  for (std::size_t i = 0; i < fade; ++i) {
    double g = double(i) / double(fade);
    out[out.size() - 1 - i] *= float(g * g);
  }
  edges(out, 0.05, 0.0);
  return out;
}

}  // namespace synth
