// The manor room's light by the day fraction, the lamp's flicker and its flame meshes.
#include "game/vellmar/models/story_sets/manor_lighting.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/steady_math.hpp"

namespace vellmar {

// Turns a day fraction into light levels and colours, and a running clock into lamp flicker. The
// sun's altitude drives daylight, twilight and lamplight, which then weight every colour blend.
// The flicker is separate: advance moves its clock, flutter reads it, and the result feeds the
// lamp's energy and the flame's height and lean. Nothing is kept between calls.
const glm::vec4 ManorLight::LAMP_COLOR = color_hex("ffc584");
const glm::vec3 ManorLight::CORE_OFFSET{0.008f, 0.002f, 0.009f};

namespace {

constexpr double TAU = 2.0 * 3.14159265358979323846;

double smoothstep(double edge0, double edge1, double x) {
  // The clamp holds the result in 0..1 outside the edges, which must differ or this divides by
  // zero.
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

glm::vec4 mix(glm::vec4 a, glm::vec4 b, double t) { return a + (b - a) * float(t); }
glm::vec3 mix(glm::vec3 a, glm::vec3 b, double t) { return a + (b - a) * float(t); }
double mix(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

ManorLight ManorLight::at(double clock) {
  ManorLight l;
  l.clock = clock;
  l.altitude = engine::steady_sin((clock - 0.25) * TAU);
  // Unlike the sine, this does not repeat: a clock of 1.2 has the altitude of 0.2 but counts as
  // afternoon.
  l.morning = clock < 0.5;
  const double a = l.altitude;
  l.daylight = smoothstep(-0.23, 0.54, a);
  // The rise ends at 0.07 before the fall starts at 0.1, so twilight does reach 1. At altitude 0
  // daylight is about 0.21, twilight 0.92 and lamplight 0.65.
  l.twilight = smoothstep(-0.33, 0.07, a) * (1.0 - smoothstep(0.1, 0.56, a));
  l.lamplight = 1.0 - smoothstep(-0.18, 0.27, a);
  const double day = l.daylight, dusk = l.twilight;
  const bool m = l.morning;
  l.sky_top = mix(mix(color_hex("3c506b"), color_hex("e1ece4"), day),
                  color_hex(m ? "c7b3a9" : "a69ab2"), dusk);
  l.horizon = mix(mix(color_hex("65768c"), color_hex("fff0cf"), day),
                  color_hex(m ? "ffd69d" : "e8b58d"), dusk);
  l.room_fill =
      mix(mix(glm::vec3(0.16f, 0.205f, 0.305f), glm::vec3(0.52f, 0.58f, 0.62f), day),
          m ? glm::vec3(0.4f, 0.32f, 0.32f) : glm::vec3(0.34f, 0.29f, 0.34f), 0.82 * dusk);
  l.ambient =
      mix(mix(color_hex("91a9d0"), color_hex("e4e7e9"), day), color_hex("e4c1ad"), 0.65 * dusk);
  l.ambient_energy = mix(0.38, 0.57, day);
  l.key = mix(mix(color_hex("a4bfeb"), color_hex("fff0d6"), day),
              color_hex(m ? "ffd3a3" : "ffbd91"), dusk);
  l.key_energy = mix(0.2, 0.64, day);
  return l;
}

double ManorLight::flutter(double e) {
  return 0.6 * engine::steady_sin(4.7 * e) + 0.26 * engine::steady_sin(7.3 * e) +
         0.14 * engine::steady_sin(2.1 * e);
}

double ManorLight::advance(double elapsed, double dt) {
  // The wrap is seamless because each sine in flutter completes whole turns in it, 470 for the 4.7
  // term. A new frequency must stay a multiple of 0.01.
  const double e = std::fmod(elapsed + dt, FLICKER_WRAP);
  // fmod keeps the sign of its input, so a negative clock is lifted back into range.
  return e < 0.0 ? e + FLICKER_WRAP : e;
}

double ManorLight::lamp_energy(double lamplight, double flutter) {
  return lamplight * (0.39 + 0.008 * flutter) * std::pow(double(ManorSets::ROOM_SCALE), 1.1);
}

double ManorLight::flame_width(double lamplight) {
  // The inner floor keeps the root from giving NaN, the outer one keeps the width above zero.
  return std::max(0.001, std::sqrt(std::max(0.0, lamplight)));
}

double ManorLight::flame_height(double lamplight, double flutter) {
  return (1.0 + 0.08 * flutter) * flame_width(lamplight);
}

double ManorLight::flame_lean(double flutter) { return 0.07 * flutter; }

Mesh ManorLight::flame_mesh(bool core) {
  const float s = core ? 0.54f : 1.0f;
  const glm::vec4 colour = color_hex(core ? "fff2b8" : "ffbb69");
  VillageMesh kit;
  kit.start();
  // A flared cup, the body leaning a little along x, and the tip drawn to a point.
  kit.round_form({0.0f, 0.0f, 0.0f}, 0.015f * s, 0.004f * s, 0.016f * s, colour, 12);
  // Each form starts at the height, radius and sideways shift where the one below ends, so change
  // them together.
  kit.round_form({0.0f, 0.015f * s, 0.0f}, 0.024f * s, 0.016f * s, 0.01f * s, colour, 12,
                 {0.003f * s, 0.0f});
  kit.round_form(glm::vec3(0.003f, 0.039f, 0.0f) * s, 0.027f * s, 0.01f * s, 0.0f, colour, 12,
                 {-0.006f * s, 0.002f * s});
  MaterialDescription glow;
  glow.shader = "lantern_glow";
  glow.both_faces = true;
  glow.shared = false;
  return kit.commit(glow);
}

}  // namespace vellmar
