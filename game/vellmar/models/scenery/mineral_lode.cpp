// Ore lodes: a host rock cluster coloured by grade, and the grade's crystals in a second,
// metallic surface drawn from both faces.
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/steady_math.hpp"
#include "game/vellmar/models/scenery/rock_models.hpp"
#include "game/vellmar/models/scenery/scenery_models.hpp"

namespace vellmar {
namespace {
// Rock shapes decide colours by thresholds, so their angles must round alike on every platform.
inline float steady_cosf(float a) { return static_cast<float>(engine::steady_cos(a)); }
inline float steady_sinf(float a) { return static_cast<float>(engine::steady_sin(a)); }
}  // namespace


namespace {
constexpr float TAU = 6.28318530717958647692f;

// Unit vector in the ground plane, turning from +x toward +z as the angle grows.
glm::vec3 _dir(float a) { return {steady_cosf(a), 0.0f, steady_sinf(a)}; }

// The crystal tint of side `side` of crystal j at a grade.
glm::vec4 _tint(int grade, int j, int side, glm::vec4 ink) {
  // Of the six crystals of grade 0, numbers 1, 3 and 5 turn rust; of the eight of grade 1 below,
  // numbers 2 and 5 turn green. Side 1 is the lit face throughout.
  if (grade == 0 && j % 2 == 1) {
    const glm::vec4 rust = color_hex("9b5c3e");
    return side == 1 ? lighten(rust, 0.18f) : rust;
  }
  if (grade == 1 && j % 3 == 2) {
    const glm::vec4 green = color_hex("5fa894");
    return side == 1 ? lighten(green, 0.22f) : green;
  }
  if (grade == 3 && side == 2) return color_hex("2d3c5c");
  return side == 1 ? lighten(ink, 0.34f) : darken(ink, 0.16f * float(side % 3));
}

// Each crystal is a prism that widens from 0.58 of its width at the foot to the full width at 64%
// of its height, then closes to a point. The grade indexes the tables unchecked, so it must be 0
// to 3, as mineral_grade ensures.
void _crystals(VillageMesh& kit, int grade, int variant) {
  static const char* INK[4] = {"c87c4b", "f0944d", "d5eaef", "7292bf"};
  static constexpr int COUNT[4] = {6, 8, 9, 11};
  static constexpr float HEIGHT[4] = {0.17f, 0.3f, 0.46f, 0.76f};
  static constexpr float WIDTH[4] = {0.115f, 0.11f, 0.102f, 0.155f};
  const glm::vec4 ink = color_hex(INK[grade]);
  const int count = COUNT[grade];
  const int sides = grade == 3 ? 4 : 5;
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  for (int j = 0; j < count; ++j) {
    const float f = float(j) / float(count);
    // Steps of about 137.5 degrees, the golden angle, keep neighbours from lining up; the variant
    // turns the whole spiral.
    const glm::vec3 out = _dir(2.39996f * float(j) + 0.52f * float(variant));
    // The square root spreads the feet evenly over the area rather than crowding the middle. Later
    // crystals stand farther out, lower and smaller: at grade 3 the heights fall from 0.76 to
    // about 0.44.
    const glm::vec3 foot = out * (0.1f + 0.24f * std::sqrt(float(j + 1) / float(count))) +
                           up * glm::mix(0.3f, 0.16f, f);
    const float h = HEIGHT[grade] * (1.0f - 0.46f * f);
    const float wd = WIDTH[grade] * (1.0f - 0.24f * f);
    const float splay = 0.08f + 0.07f * f;
    const glm::vec3 mid = foot + out * splay + up * (0.64f * h);
    const glm::vec3 tip = mid + out * (0.8f * splay) + up * (0.36f * h);
    auto corner = [&](int i) {
      // The minus sign makes the side faces wind outward. It also points the highlight's normal
      // outward, without which the lift below would sink it into the crystal.
      return _dir(-TAU * float(i) / float(sides) + 0.64f * float(j)) * wd;
    };
    for (int i = 0; i < sides; ++i) {
      const glm::vec3 c0 = corner(i), c1 = corner(i + 1);
      const glm::vec4 tint = _tint(grade, j, i, ink);
      kit.quad(foot + 0.58f * c0, foot + 0.58f * c1, mid + c1, mid + c0, tint);
      kit.triangle(mid + c0, mid + c1, tip, lighten(tint, 0.22f));
      if (i == 1 && grade >= 2) {
        // A thin highlight over the face, from its mid edge toward the tip.
        const glm::vec3 a = mid + c0, b = mid + glm::mix(c0, c1, 0.18f);
        const glm::vec3 n = glm::normalize(glm::cross(b - a, tip - a));
        // Raised by 0.002 so that the highlight does not flicker against the face it lies on.
        const glm::vec3 lift = n * 0.002f;
        kit.triangle(a + lift, b + lift, tip + lift, color_hex(grade == 2 ? "f4fbff" : "d8ebfa"));
      }
    }
  }
}
}  // namespace

int mineral_grade(std::string_view mineral) {
  static constexpr std::string_view GRADES[4] = {"ore", "copper_ore", "tin_ore", "magnetite"};
  for (int g = 0; g < 4; ++g) {
    if (mineral == GRADES[g]) return g;
  }
  // An unknown mineral falls back to grade 0, so the result is always a valid index.
  return 0;
}

Mesh mineral_lode(std::string_view mineral, int variant) {
  static const RockColors HOSTS[4] = {
      {color_hex("5b5046"), color_hex("847566"), color_hex("312a24"), color_hex("5b654d"), 0.12f},
      {color_hex("525148"), color_hex("7c7a69"), color_hex("2d2c27"), color_hex("4e6d61"), 0.18f},
      {color_hex("47545a"), color_hex("71838a"), color_hex("262f34"), color_hex("516667"), 0.12f},
      {color_hex("2e3342"), color_hex("4f586f"), color_hex("191d28"), color_hex("384359"), 0.04f}};
  const int grade = mineral_grade(mineral);
  VillageMesh kit;
  kit.start();
  // Adding the grade gives different minerals of the same variant different rocks.
  _sculpt_rock_cluster(kit, variant + grade, 0.92f + 0.05f * float(grade), HOSTS[grade], true);
  // The rock must be committed before the crystals are built, or they would join its surface and
  // take its material.
  Mesh mesh = kit.commit(architecture_material());
  _crystals(kit, grade, variant);
  MaterialDescription crystals;  // the renderer's standard lit material, vertex colour as albedo
  // Higher grades look more metallic and smoother: from 0.16 and 0.58 at grade 0 to 0.64 and 0.19
  // at grade 3.
  crystals.values["metallic"] = {0.16f + 0.16f * float(grade)};
  crystals.values["roughness"] = {0.58f - 0.13f * float(grade)};
  crystals.both_faces = true;
  kit.commit_into(mesh, crystals);
  return mesh;
}

}  // namespace vellmar
