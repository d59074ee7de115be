// The audience chamber's pieces: the drape with its arched opening, the hanging and floor
// lanterns, the bronze censers with their cranes, and the glowing hearts of lanterns and embers.
#include <algorithm>
#include <cmath>

#include "game/vellmar/models/story_sets/audience_palette.hpp"
#include "game/vellmar/models/story_sets/manor_sets.hpp"

namespace vellmar {

namespace {
using namespace audience_palette;

constexpr float DRAPE_Z = -0.92f;
// The opening between its two edges; its arch and the pull beside it are measured from its
// middle, reaching 0.38 either way.
constexpr float OPENING_LEFT = -0.3f, OPENING_RIGHT = 0.38f;
constexpr float OPENING_X = 0.04f, OPENING_HALF = 0.38f;

// Moves the kit origin by `at` for the life of the scope, then puts back the one before.
class Placed {
 public:
  Placed(VillageMesh& kit, glm::vec3 at) : kit_(kit), was_(kit.origin) { kit.origin += at; }
  ~Placed() { kit_.origin = was_; }
  Placed(const Placed&) = delete;
  Placed& operator=(const Placed&) = delete;

 private:
  VillageMesh& kit_;
  glm::vec3 was_;
};

glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }
}  // namespace

void ManorSets::audience_drape() {
  for (int i = 0; i < 41; ++i) {
    const float x = float(i - 20) * 0.082f;
    const float pleat = std::cos(0.96f * float(i));
    const glm::vec4 color = lighten(SILK, 0.1f * pleat);
    if (x > OPENING_LEFT && x < OPENING_RIGHT) {
      // Short strips over the opening, their lower edges tracing an arch.
      const float arch = std::pow((x - OPENING_X) / OPENING_HALF, 2.0f);
      const float bottom = 1.24f - 0.14f * arch;
      const float z = DRAPE_Z + 0.02f * pleat;
      box(x, bottom, z, 0.086f, 1.56f - bottom, 0.034f, color);
      box(x, bottom, z, 0.088f, 0.025f, 0.038f, CINNABAR);
    } else {
      // Full strips, the ones near the opening drawn aside, most at its edges.
      const float near =
          std::max(0.0f, 1.0f - std::fabs(std::fabs(x - OPENING_X) - OPENING_HALF) / OPENING_HALF);
      const float pull = (x > OPENING_X ? 1.0f : -1.0f) * 0.08f * near;
      const float at = x + 0.45f * pull;
      const float bottom = 0.07f + 0.016f * std::fabs(pleat);
      const float z = DRAPE_Z + 0.038f * pleat;
      box(at, bottom, z, 0.086f, 1.48f, 0.036f, color);
      box(at, bottom, z, 0.088f, 0.065f, 0.04f, CINNABAR);
      box(at, 0.135f + 0.016f * std::fabs(pleat), z, 0.088f, 0.018f, 0.04f, GILT);
    }
  }
  // The tie-backs holding the drawn strips: a knot with a gilt band, a bead and a tassel.
  for (float s : {-1.0f, 1.0f}) {
    const glm::vec3 at(OPENING_X + s * 0.4f, 0.0f, DRAPE_Z + 0.06f);
    round_form(at + glm::vec3(0, 0.72f, 0), 0.05f, 0.032f, 0.022f, CINNABAR, 7);
    round_form(at + glm::vec3(0, 0.735f, 0), 0.014f, 0.035f, 0.034f, GILT, 7);
    round_form(at + glm::vec3(0, 0.7f, 0), 0.02f, 0.016f, 0.014f, GILT, 7);
    round_form(at + glm::vec3(0, 0.56f, 0), 0.14f, 0.005f, 0.005f, CINNABAR, 5);
    round_form(at + glm::vec3(0, 0.4f, 0), 0.16f, 0.032f, 0.008f, CINNABAR, 7);
  }
}

void ManorSets::audience_hanging_lantern(glm::vec3 at) {
  Placed here(*this, at);
  box(0.0f, 0.2f, 0.0f, 0.016f, 0.26f, 0.016f, color_hex("3a322a"));
  round_form({0, 0.16f, 0}, 0.042f, 0.11f, 0.045f, LACQUER, 6);
  round_form({0, 0.03f, 0}, 0.13f, 0.092f, 0.102f, HANGING_PAPER, 6);
  for (int k = 0; k < 6; ++k) {
    const float a = 1.04719755f * float(k);
    box(0.096f * std::cos(a), 0.03f, 0.096f * std::sin(a), 0.016f, 0.135f, 0.016f, LACQUER);
  }
  round_form({0, 0.0f, 0}, 0.032f, 0.062f, 0.092f, GILT, 6);
  round_form({0, -0.095f, 0}, 0.095f, 0.016f, 0.024f, LACQUER, 6);
}

void ManorSets::audience_floor_lantern(glm::vec3 at) {
  Placed here(*this, at);
  round_form({0, 0.0f, 0}, 0.03f, 0.11f, 0.09f, LACQUER, 6);
  round_form({0, 0.03f, 0}, 0.22f, 0.032f, 0.026f, LACQUER, 6);
  round_form({0, 0.25f, 0}, 0.03f, 0.095f, 0.115f, GILT, 6);
  round_form({0, 0.28f, 0}, 0.2f, 0.105f, 0.115f, FLOOR_PAPER, 6);
  for (int k = 0; k < 6; ++k) {
    const float a = 1.04719755f * float(k);
    box(0.11f * std::cos(a), 0.28f, 0.11f * std::sin(a), 0.014f, 0.205f, 0.014f, LACQUER);
  }
  round_form({0, 0.48f, 0}, 0.055f, 0.13f, 0.045f, LACQUER, 6);
  round_form({0, 0.535f, 0}, 0.04f, 0.032f, 0.01f, GILT, 6);
}

void ManorSets::audience_bronze_censer(glm::vec3 at, float side) {
  Placed here(*this, at);
  round_form({0, 0.0f, 0}, 0.055f, 0.24f, 0.22f, CENSER_DARK_MARBLE, 8);
  round_form({0, 0.055f, 0}, 0.065f, 0.185f, 0.195f, CENSER_MARBLE, 8);
  round_form({0, 0.12f, 0}, 0.03f, 0.225f, 0.225f, lighten(CENSER_MARBLE, 0.05f), 8);
  for (int i = 0; i < 3; ++i) {
    const float a = 2.09439510f * float(i) + 0.45f;
    round_form({0.09f * std::cos(a), 0.145f, 0.09f * std::sin(a)}, 0.095f, 0.026f, 0.022f,
               darken(BRONZE, 0.12f), 6);
  }
  round_form({0, 0.22f, 0}, 0.14f, 0.145f, 0.172f, BRONZE, 12);
  round_form({0, 0.355f, 0}, 0.025f, 0.185f, 0.178f, GILT, 12);
  round_form({0, 0.375f, 0}, 0.012f, 0.14f, 0.14f, color_hex("46392c"), 10);
  for (float x : {-0.024f, 0.0f, 0.024f}) box(x, 0.38f, 0.0f, 0.008f, 0.12f, 0.008f, TIMBER);
  for (float s : {-1.0f, 1.0f}) {
    box(s * 0.175f, 0.33f, 0.0f, 0.022f, 0.1f, 0.05f, lighten(BRONZE, 0.08f));
    box(s * 0.175f, 0.42f, 0.0f, 0.03f, 0.02f, 0.06f, GILT);
  }
  // The crane's two-step base on the censer's inner side, toward the carpet.
  const glm::vec3 base(-0.25f * side, 0.0f, 0.15f);
  round_form(base, 0.03f, 0.092f, 0.08f, CENSER_DARK_MARBLE, 8);
  round_form(base + glm::vec3(0, 0.03f, 0), 0.022f, 0.076f, 0.064f, BRONZE, 8);
  crane(base + glm::vec3(0, 0.052f, 0), side);
}

void ManorSets::crane(glm::vec3 base, float side) {
  constexpr float S = 0.88f;  // the figure's scale: every length below is times it
  const float yaw = 1.05f * side;
  const glm::vec3 F(std::sin(yaw), 0.0f, std::cos(yaw)), R(std::cos(yaw), 0.0f, -std::sin(yaw)),
      U(0.0f, 1.0f, 0.0f);
  const glm::vec4 bronze = CRANE_BRONZE;
  // Legs: a shank up to the knee, a thigh up to the hip.
  for (float leg : {-1.0f, 1.0f}) {
    const glm::vec3 ankle = base + S * 0.022f * leg * R;
    const glm::vec3 knee = ankle + S * (-0.014f * F + 0.095f * U);
    round_form(ankle, S * 0.095f, S * 0.009f, S * 0.008f, bronze, 6, flat(S * -0.014f * F));
    round_form(knee, S * 0.088f, S * 0.009f, S * 0.012f, lighten(bronze, 0.04f), 8,
               flat(S * 0.02f * F));
  }
  // The body: a shell of triangles on each side between breast, back, belly and tail.
  const glm::vec3 hip = base + S * 0.188f * U;
  const glm::vec3 breast = hip + S * (0.062f * F + 0.042f * U);
  const glm::vec3 tail = hip + S * (-0.07f * F - 0.008f * U);
  const glm::vec3 back = hip + S * 0.052f * U;
  const glm::vec3 belly = hip - S * 0.028f * U;
  for (float w : {-1.0f, 1.0f}) {
    const glm::vec3 mid = hip + S * (0.046f * w * R + 0.015f * U);
    const glm::vec3 high = hip + S * (0.04f * w * R + 0.038f * U - 0.01f * F);
    const glm::vec3 tip = tail + S * (0.018f * w * R + 0.012f * U);
    // Each side faces out of its own flank, so the two sides wind opposite ways.
    const glm::vec3 out = w * R;
    facing_triangle(breast, mid, back, lighten(bronze, 0.12f), out);
    facing_triangle(breast, belly, mid, darken(bronze, 0.08f), out);
    facing_triangle(back, mid, tail, lighten(bronze, 0.06f), out);
    facing_triangle(belly, tail, mid, darken(bronze, 0.12f), out);
    facing_triangle(breast - S * 0.018f * F, tip, high, lighten(bronze, 0.18f), out);
  }
  // The neck in two lengths, leaning forward, then the head and the gilt beak.
  round_form(breast - S * 0.008f * U, S * 0.088f, S * 0.024f, S * 0.014f, lighten(bronze, 0.08f),
             7, flat(S * 0.008f * F));
  const glm::vec3 neck = breast + S * (0.008f * F + 0.082f * U);
  round_form(neck, S * 0.098f, S * 0.014f, S * 0.011f, lighten(bronze, 0.12f), 8,
             flat(S * 0.036f * F));
  const glm::vec3 head = neck + S * (0.036f * F + 0.096f * U);
  round_form(head, S * 0.032f, S * 0.021f, S * 0.016f, lighten(bronze, 0.14f), 7);
  round_form(head + S * (0.014f * F + 0.014f * U), S * 0.015f, S * 0.01f, S * 0.002f, GILT, 6,
             flat(S * 0.076f * F));
}

void ManorSets::audience_glow() {
  for (float s : {-1.0f, 1.0f}) {
    round_form({s * 1.16f, 1.215f, -0.76f}, 0.12f, 0.088f, 0.096f, color_hex("ffe294"), 6);
    round_form({s * 1.42f, 0.645f, -1.24f}, 0.19f, 0.1f, 0.108f, color_hex("ffe08e"), 6);
    round_form({s * 0.92f, 0.405f, -0.5f}, 0.01f, 0.068f, 0.052f, color_hex("ea7634"), 8);
  }
}

}  // namespace vellmar
