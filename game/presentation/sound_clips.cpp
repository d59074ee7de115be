// The rule table of loose clips, the synthesised mail chime and the voice-blip pitch.
#include <cmath>

#include "engine/core/hash.hpp"
#include "game/presentation/sounds.hpp"

namespace game {

namespace {
// Holds the playback limits of loose clips and computes the two sounds that depend on arithmetic:
// the chime's samples and a blip's pitch. Rows are keyed by exact clip id and give bus, limit,
// cooldown in milliseconds and priority, in that order; an id without a row gets LEGACY_DEFAULT.
const std::map<std::string_view, LegacyRule> legacy = {
    {"ui_wood_paper", {"Interface", 2, 65, 3}},
    {"run_step", {"Foley", 3, 65, 2}},
    {"dig_soil", {"Foley", 2, 65, 2}},
    {"sow_seeds", {"Foley", 2, 65, 2}},
    {"pour_water", {"Foley", 2, 65, 2}},
    {"impact-impactWood_light_002", {"Foley", 3, 65, 1}},
    {"impact-impactMining_001", {"Foley", 3, 65, 2}},
    {"impact-impactMetal_light_000", {"Foley", 3, 65, 2}},
    {"impact-impactPunch_medium_001", {"Combat", 4, 55, 3}},
    {"rpg-knifeSlice", {"Combat", 3, 50, 3}},
    {"rpg-cloth2", {"Foley", 3, 65, 1}},
    {"opening_cry", {"Voice", 1, 200, 4}},
    {"voice_a", {"Voice", 1, 65, 4}},
    {"voice_i", {"Voice", 1, 65, 4}},
    {"voice_o", {"Voice", 1, 65, 4}},
    {"fish_float", {"Foley", 1, 65, 3}},
    {"fish_tighten", {"Foley", 1, 65, 3}},
    {"fish_line_tick", {"Foley", 2, 55, 3}},
    {"fish_lift", {"Foley", 1, 65, 3}},
    {"fish_flourish", {"Interface", 1, 65, 4}},
    {"mail_chime", {"Interface", 1, 80, 3}},
};
constexpr double TWO_PI = 6.283185307179586;
}  // namespace

const std::map<std::string_view, LegacyRule>& SoundsModule::LEGACY = legacy;

const LegacyRule& SoundsModule::legacy_rule(std::string_view clip_id) {
  auto it = legacy.find(clip_id);
  return it == legacy.end() ? LEGACY_DEFAULT : it->second;
}

engine::ClipRef SoundsModule::make_mail_chime() {
  // 22050 * 0.42 gives 9261 samples. The first note fills 0 to 0.28 s and the second 0.1 s to the
  // end, so they overlap for 0.18 s.
  const int count = int(CHIME_RATE * 0.42);
  std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    double t = double(i) / CHIME_RATE;
    double v = 0.0;
    if (t < 0.28) {
      // An 8 ms linear rise avoids a click at the start; by 0.28 s the decay has fallen to about
      // 2%, so the cut is barely heard.
      double e1 = std::min(1.0, t / 0.008) * std::exp(-14.0 * t);
      v += e1 * (0.65 * std::sin(TWO_PI * 659.25 * t) + 0.25 * std::sin(TWO_PI * 1318.5 * t) +
                 0.1 * std::sin(TWO_PI * 1977.75 * t));
    }
    if (t >= 0.1) {
      // The second note runs on its own clock, so its sines and its rise both start from zero.
      double u = t - 0.1;
      double e2 = std::min(1.0, u / 0.008) * std::exp(-11.5 * u);
      v += e2 * (0.7 * std::sin(TWO_PI * 987.77 * u) + 0.22 * std::sin(TWO_PI * 1975.53 * u));
    }
    double s = std::trunc(v * 14000.0);
    // The partials sum to at most 1.92, or 26880 after scaling, so the clamp matters only if the
    // weights or the scale grow.
    samples[std::size_t(i)] = std::int16_t(std::clamp(s, -32767.0, 32767.0));
  }
  return engine::make_clip("mail_chime", std::move(samples), CHIME_RATE);
}

double SoundsModule::blip_pitch(std::string_view person, std::uint32_t letter) {
  std::uint32_t h = engine::stable_hash(person);
  // The speaker picks one of seven base pitches and the letter adds one of five steps, giving 0.85
  // to 1.35. With h % 7 = 3 and letter 97 (97 % 5 = 2) the result is 0.85 + 0.18 + 0.07 = 1.10.
  return 0.85 + 0.06 * double(h % 7) + 0.035 * double(letter % 5);
}

}  // namespace game
