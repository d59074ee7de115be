// Bamboo clumps and their stumps, laid out from the variant alone so the stump of a variant
// stands on its clump's feet and cut heights.
#include <cmath>
#include <glm/geometric.hpp>

#include "game/vellmar/models/foliage/foliage_mesh.hpp"

namespace vellmar::foliage_mesh {

namespace {
// Turns an integer variant into geometry for either a living clump or its cut remains. One layout
// function fixes each culm's foot, lean, height and cut height; both builders read it and sample
// the centre line through the same curve, so their lower sections coincide. Each builder first
// lays the mound with its two shoots, then walks the five culms. A change to the layout or the
// curve therefore moves both models together.
const glm::vec3 UP(0.0f, 1.0f, 0.0f);
glm::vec3 _dir(float a) { return {std::cos(a), 0.0f, std::sin(a)}; }
glm::vec3 _turned(glm::vec3 p, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {p.x * c - p.z * s, p.y, p.x * s + p.z * c};
}
// Wraps into 0..n-1 for negative v too: -1 with n = 5 gives 4, where a plain % would give -1 and
// index before the array.
int _mod(int v, int n) { return ((v % n) + n) % n; }
constexpr int CULM_SIDES = 7;

void _mound(VillageMesh& kit, float phase) {
  kit.round_form({0, 0, 0}, 0.038f, 0.175f, 0.115f, color_hex("7a684e"));
  const glm::vec3 shoots[2] = {{-0.095f, 0.015f, 0.075f}, {0.088f, 0.012f, -0.062f}};
  const char* tips[2] = {"8fb05b", "9bb866"};
  for (int i = 0; i < 2; ++i) {
    // The 0.42 cancels the constant in bamboo_phase, so variant 0 keeps the shoots as written and
    // each further variant turns them by 1.18 radians along with the culms.
    const glm::vec3 at = _turned(shoots[i], phase - 0.42f);
    const glm::vec3 out = glm::normalize(glm::vec3(at.x, 0.0f, at.z));
    kit.round_form(at, 0.05f, 0.016f, 0.01f, color_hex("8b7d53"), 5,
                   {0.012f * out.x, 0.012f * out.z});
    kit.round_form(at + out * 0.012f + UP * 0.05f, 0.045f, 0.01f, 0.0f, color_hex(tips[i]), 5,
                   {0.014f * out.x, 0.014f * out.z});
  }
}
}  // namespace

// The lean grows linearly up to the cut, then along a curve whose weights 0.35 and 0.65 add up to
// 1, so it meets base_lean at the cut and crown_lean at the tip without a jump. Halfway above the
// cut, 0.3375 of the difference is applied. Needs stump above 0 and height above stump.
glm::vec3 Culm::point(float y) const {
  glm::vec3 lean;
  if (y <= stump) {
    lean = base_lean * (y / stump);
  } else {
    const float u = (y - stump) / (height - stump);
    lean = base_lean + (crown_lean - base_lean) * (0.35f * u + 0.65f * u * u);
  }
  return foot + lean + UP * y;
}

float bamboo_phase(int variant) { return 0.42f + 1.18f * float(variant); }

std::array<Culm, 5> bamboo_layout(int variant) {
  static constexpr float HEIGHTS[5] = {1.26f, 1.02f, 1.4f, 0.86f, 1.14f};
  static constexpr float STUMPS[5] = {0.155f, 0.112f, 0.185f, 0.092f, 0.135f};
  const float phase = bamboo_phase(variant);
  std::array<Culm, 5> out;
  for (int j = 0; j < 5; ++j) {
    Culm& c = out[j];
    // Steps of 2.4 radians, about 137.5 degrees, keep the five culms from lining up while their
    // feet move outward from 0.048 to 0.144.
    c.angle = phase + 2.4f * float(j);
    c.axis = _dir(c.angle);
    c.foot = c.axis * (0.048f + 0.024f * float(j));
    c.r0 = 0.0265f - 0.0012f * float(j);
    // Only the heights rotate with the variant; the cut heights stay with j. Any pairing works
    // because the lowest height, 0.86, exceeds the highest cut, 0.185.
    c.height = HEIGHTS[_mod(j + variant, 5)];
    c.stump = STUMPS[j];
    c.base_lean = c.axis * (0.014f + 0.004f * float(j));
    c.crown_lean = c.axis * (0.115f + 0.026f * float(j));
  }
  return out;
}

void bamboo(VillageMesh& kit, int variant) {
  static const glm::vec4 NODE = color_hex("b7b685");
  const float phase = bamboo_phase(variant);
  _mound(kit, phase);
  const std::array<Culm, 5> culms = bamboo_layout(variant);
  for (int j = 0; j < 5; ++j) {
    const Culm& c = culms[j];
    const glm::vec4 low = lighten(color_hex("4e7343"), 0.035f * float(j % 3));
    const glm::vec4 high = lighten(color_hex("6b9451"), 0.035f * float(j % 3));
    const glm::vec3 cut = c.point(c.stump);
    tube(kit, c.foot, cut, c.r0, 0.88f * c.r0, low, low, CULM_SIDES);
    node_ring(kit, c.point(0.5f * c.stump), 0.94f * c.r0, NODE, CULM_SIDES);
    glm::vec3 from = cut;
    float r_from = 0.88f * c.r0;
    glm::vec4 col_from = low;
    for (int s = 1; s <= 4; ++s) {
      const float u = float(s) / 4.0f;
      // Splits the part above the cut into four equal steps. With height 1.26 and cut 0.155, the
      // joints lie at 0.431, 0.708, 0.984 and 1.26.
      const float fraction = glm::mix(c.stump / c.height, 1.0f, u);
      const glm::vec3 to = c.point(fraction * c.height);
      const float r_to = glm::mix(0.88f * c.r0, 0.0085f, u);
      const glm::vec4 col_to = mix(low, high, 0.9f * u);
      tube(kit, from, to, r_from, r_to, col_from, col_to, CULM_SIDES);
      // The ring goes on the segment's lower end, so the cut and three joints get one and the tip
      // stays bare.
      node_ring(kit, from, r_from, NODE, CULM_SIDES);
      if (s >= 2) {
        const float scale = glm::mix(0.86f, 1.08f, u) * (0.92f + 0.08f * float(j % 3));
        const float face = c.angle + 1.65f * float(s) + 0.55f * float(j);
        bamboo_spray(kit, from, _dir(face), scale, 0.25f + 0.55f * u);
        if (s >= 3) {
          // The second spray swings to alternate sides as j + s changes parity.
          const float turn = (j + s) % 2 ? 2.25f : -2.25f;
          bamboo_spray(kit, from - UP * 0.025f, _dir(face + turn), 0.88f * scale, 0.4f + 0.45f * u);
        }
      }
      from = to;
      r_from = r_to;
      col_from = col_to;
    }
    // The added direction is only 0.35 long against a unit axis, so the sum cannot vanish before
    // it is normalized.
    const glm::vec3 lean = c.axis + 0.35f * _dir(phase + float(j));
    const glm::vec3 crown = glm::normalize(glm::vec3(lean.x, 0.0f, lean.z));
    for (float turn : {-2.05f, 0.0f, 2.05f}) {
      bamboo_spray(kit, from - UP * 0.015f, _turned(crown, turn), 0.84f, 0.88f);
    }
  }
}

void bamboo_stump(VillageMesh& kit, int variant) {
  static const glm::vec4 NODE = color_hex("b7b685");
  _mound(kit, bamboo_phase(variant));
  const std::array<Culm, 5> culms = bamboo_layout(variant);
  for (int j = 0; j < 5; ++j) {
    const Culm& c = culms[j];
    const glm::vec4 bark = lighten(color_hex("507544"), 0.035f * float(j % 3));
    const glm::vec3 cut = c.point(c.stump);
    tube(kit, c.foot, cut, c.r0, 0.88f * c.r0, bark, bark, CULM_SIDES);
    // The ring's 0.94 is the tube's radius halfway between 1 and 0.88, matching its place at half
    // the cut height.
    node_ring(kit, c.point(0.5f * c.stump), 0.94f * c.r0, NODE, CULM_SIDES);
    kit.round_form(cut, 0.004f, 0.88f * c.r0, 0.88f * c.r0, color_hex("dfd6a8"), CULM_SIDES);
    kit.round_form(cut + UP * 0.004f, 0.002f, 0.6f * c.r0, 0.6f * c.r0, color_hex("453e2c"),
                   CULM_SIDES);
  }
}

}  // namespace vellmar::foliage_mesh
