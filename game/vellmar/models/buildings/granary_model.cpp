// The granary: a plastered drum on stilts under four courses of thatch, with a red door,
// seals and level bands.
#include "game/vellmar/models/buildings/granary_model.hpp"

#include <algorithm>
#include <cmath>

namespace vellmar::granary_model {

namespace {
using K = VillageMesh;
constexpr float TAU = 6.28318530717958647692f;
const glm::vec3 CENTRE(0.0f, 0.0f, -0.031f);

// Radius of the plaster drum at height y (it widens from 0.357 at 0.219 to 0.373 at the eave).
float _drum(float y, float e) { return 0.357f + 0.016f * (y - 0.219f) / (e - 0.219f); }

// Outer radius of the thatch at height y above the eave.
float _thatch(float y, float e) {
  float r = 0.0f;
  for (int c = 0; c < 4; ++c) {
    const float base = e + 0.02f + 0.073f * float(c), t = (y - base) / 0.094f;
    if (t >= 0.0f && t <= 1.0f) r = std::max(r, 0.453f - 0.097f * float(c) - 0.126f * t);
  }
  return r;
}

void _seal(VillageMesh& kit, glm::vec3 face, glm::vec3 out, glm::vec4 red, glm::vec4 gold) {
  // A red square plaque facing `out` with a gold ear of six grains on a stem.
  const bool front = out.z > 0.5f;
  auto block = [&](float across, float y, float ahead, float w, float h, float t, glm::vec4 c) {
    const glm::vec3 p = face + out * ahead;
    if (front) {
      kit.box(p.x + across, y, p.z, w, h, t, c);
    } else {
      kit.box(p.x, y, p.z + across, t, h, w, c);
    }
  };
  block(0, face.y, 0.006f, 0.13f, 0.13f, 0.012f, red);
  block(0, face.y + 0.02f, 0.015f, 0.008f, 0.09f, 0.006f, gold);
  for (int k = 0; k < 6; ++k) {
    const float side = k % 2 == 0 ? -0.014f : 0.014f;
    block(side, face.y + 0.05f + 0.018f * float(k / 2), 0.016f, 0.014f, 0.02f, 0.006f, gold);
  }
}
}  // namespace

float eave(int level) { return 0.775f + 0.082f * float(std::clamp(level, 1, 3) - 1); }

void build(VillageMesh& kit, int level) {
  level = std::clamp(level, 1, 3);
  const float e = eave(level);
  const glm::vec4 gold = color_hex("edc568"), red = color_hex("993b2e");
  const glm::vec4 straw = level == 1 ? color_hex("c79950") : color_hex("d8a95d");
  const glm::vec3 c = CENTRE;
  // Stone base, stilts and the floor.
  kit.round_form(c, 0.075f, 0.404f, 0.383f, K::STONE, 12);
  for (int i = 0; i < 8; ++i) {
    const float a = TAU * (float(i) + 0.5f) / 8.0f;
    kit.round_form(c + glm::vec3(0.31f * std::cos(a), 0.075f, 0.31f * std::sin(a)), 0.093f,
                   0.032f, 0.028f, K::TIMBER, 6);
  }
  kit.round_form(c + glm::vec3(0, 0.168f, 0), 0.051f, 0.385f, 0.385f, K::WOOD, 12);
  // The plaster drum with studs, hoops and the eave ring.
  kit.round_form(c + glm::vec3(0, 0.219f, 0), e - 0.219f, 0.357f, 0.373f, K::PLASTER, 12);
  for (int i = 0; i < 12; ++i) {
    const float a = TAU * float(i) / 12.0f;
    const glm::vec3 at(0.363f * std::cos(a), 0.219f, 0.363f * std::sin(a));
    kit.round_form(c + at, e - 0.219f, 0.017f, 0.017f, K::TIMBER, 4);
  }
  for (float y : {0.225f, e - 0.155f, e - 0.048f}) {
    kit.round_form(c + glm::vec3(0, y, 0), 0.024f, _drum(y, e) + 0.024f,
                   _drum(y + 0.024f, e) + 0.024f, K::WOOD, 12);
  }
  kit.round_form(c + glm::vec3(0, e - 0.02f, 0), 0.04f, 0.457f, 0.466f, K::TIMBER, 16);
  // Four courses of thatch, a red knob and a gold finial.
  for (int k = 0; k < 4; ++k) {
    const float r = 0.453f - 0.097f * float(k);
    kit.round_form(c + glm::vec3(0, e + 0.02f + 0.073f * float(k), 0), 0.094f, r, r - 0.126f,
                   lighten(straw, 0.04f * float(k)), 16);
  }
  kit.round_form(c + glm::vec3(0, e + 0.332f, 0), 0.062f, 0.05f, 0.03f, red, 12);
  kit.round_form(c + glm::vec3(0, e + 0.394f, 0), 0.07f, 0.02f, 0.001f, gold, 8);
  // The front: door, jambs, red posts, steps and two grain jars.
  kit.box(0, 0.22f, 0.318f, 0.252f, 0.33f, 0.05f, darken(K::TIMBER, 0.42f));
  for (float s : {-1.0f, 1.0f}) {
    kit.box(s * 0.146f, 0.22f, 0.318f, 0.04f, 0.35f, 0.056f, K::WOOD);
    kit.box(s * 0.19f, 0.075f, 0.322f, 0.045f, e - 0.105f, 0.045f, red);
  }
  for (int k = 0; k < 3; ++k) {
    kit.box(0, 0, 0.349f + 0.04f * float(k), 0.3f, 0.2f - 0.065f * float(k), 0.04f, K::STONE);
  }
  for (float s : {-1.0f, 1.0f}) {
    kit.round_form({s * 0.272f, 0, 0.33f}, 0.11f, 0.05f, 0.06f, K::WOOD, 10);
    kit.round_form({s * 0.272f, 0.11f, 0.33f}, 0.02f, 0.055f, 0.02f, gold, 10);
  }
  // Seals on the front and on the +x side.
  const float ys = e - 0.226f, rs = _drum(ys, e);
  _seal(kit, c + glm::vec3(0, ys, rs), {0, 0, 1}, red, gold);
  _seal(kit, c + glm::vec3(rs, ys, 0), {1, 0, 0}, red, gold);
  // Level bands on the drum and, at level 3, a green band on the roof.
  for (int i = 0; i < level - 1; ++i) {
    const float y = 0.307f + 0.082f * float(i);
    kit.round_form(c + glm::vec3(0, y, 0), 0.03f, _drum(y, e) + 0.008f,
                   _drum(y + 0.03f, e) + 0.008f, red, 12);
  }
  if (level == 3) {
    const float y = e + 0.085f;
    kit.round_form(c + glm::vec3(0, y, 0), 0.03f, _thatch(y, e) + 0.008f,
                   _thatch(y + 0.03f, e) + 0.008f, color_hex("507368"), 16);
  }
}

}  // namespace vellmar::granary_model
