// The giant shrine trees and their stumps. Their layout comes from the variant alone (no random
// draws), so a stump of the same variant stands exactly on the tree's root base.
#include <cmath>
#include <glm/geometric.hpp>

#include "game/vellmar/models/foliage/foliage_mesh.hpp"

namespace vellmar::foliage_mesh {

namespace {
// Builds a rooted base, then either caps it with cut-wood discs or grows a pine or broadleaf tree
// from it. The base function returns the centre of its top, and that point is the only geometry
// handed on: the stump's discs and both trunks start there. A phase derived from the variant turns
// roots, boughs and foliage together, while the trunk's own bends keep fixed directions. The
// variant modulo 3 picks the species and, through it, the bark.
constexpr float TAU = 6.28318530717958647692f;
const glm::vec3 UP(0.0f, 1.0f, 0.0f);

glm::vec3 _dir(float a) { return {std::cos(a), 0.0f, std::sin(a)}; }
glm::vec3 _turned(glm::vec3 p, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {p.x * c - p.z * s, p.y, p.x * s + p.z * c};
}
// Keeps the remainder in 0..2 for negative variants: -1 gives 2, so it becomes a broadleaf like
// variant 2.
int _mod3(int v) { return ((v % 3) + 3) % 3; }
float _phase(int variant) { return 0.55f + 1.24f * float(variant); }
bool _pine(int variant) { return _mod3(variant) == 0; }
glm::vec4 _bark(int variant) { return color_hex(_pine(variant) ? "6b4a36" : "664e3d"); }
}  // namespace

// Roots are spread 72 degrees apart with a small sine wobble. Each is two tubes sharing point b,
// radius 0.068 and colour there, so the bend shows no step.
glm::vec3 giant_root_base(VillageMesh& kit, int variant) {
  const float phase = _phase(variant);
  const glm::vec4 bark = _bark(variant);
  kit.round_form({0, 0, 0}, 0.068f, 0.44f, 0.29f, color_hex("665640"), 11);
  for (int i = 0; i < 5; ++i) {
    const glm::vec3 d = _dir(phase + TAU * float(i) / 5.0f + 0.16f * std::sin(1.9f * float(i)));
    const glm::vec3 a = d * 0.13f + UP * (0.215f + (i % 2 ? 0.018f : 0.0f));
    const glm::vec3 b = d * 0.29f + UP * 0.095f, c = d * 0.41f + UP * 0.012f;
    tube(kit, a, b, 0.092f, 0.068f, bark, darken(bark, 0.04f), 7);
    tube(kit, b, c, 0.068f, 0.036f, darken(bark, 0.04f), darken(bark, 0.08f), 7);
    if (i % 2 == 0) {
      const glm::vec3 stone = _turned(d, 0.42f) * 0.31f;
      kit.round_form(stone, 0.06f, 0.062f, 0.045f, color_hex("7d877f"), 6);
      // The cap starts at 0.06, the height of the stone under it; the two values must change
      // together.
      kit.round_form(stone + UP * 0.06f, 0.014f, 0.045f, 0.026f, color_hex("56794d"), 6);
    }
  }
  // The 2D lean's second component is world z, hence lean.y in the z place of the returned point.
  // Its height, 0.26, has to equal that of the form above it, or trunk and discs would float or
  // sink.
  const glm::vec2 lean = glm::vec2(std::cos(phase), std::sin(phase)) * 0.045f;
  kit.round_form({0, 0, 0}, 0.26f, 0.225f, 0.195f, bark, 10, lean);
  return {lean.x, 0.26f, lean.y};
}

void giant_stump(VillageMesh& kit, int variant) {
  const glm::vec3 top = giant_root_base(kit, variant);
  // All three discs start at the same point, and each narrower one is 0.002 taller than the one
  // around it, so its top shows instead of being buried or sharing a plane.
  kit.round_form(top, 0.014f, 0.19f, 0.19f, color_hex("d4b278"), 10);
  kit.round_form(top, 0.016f, 0.125f, 0.125f, color_hex("b99259"), 10);
  kit.round_form(top, 0.018f, 0.052f, 0.052f, color_hex("8a6842"), 8);
}

namespace {
void _giant_pine(VillageMesh& kit, int variant, glm::vec3 p0) {
  static const glm::vec4 DEEP = color_hex("26564b"), MID = color_hex("356e5c"),
                         LIT = color_hex("4e8a6b");
  const float phase = _phase(variant);
  const glm::vec4 bark = _bark(variant);
  const glm::vec3 p1 = p0 + glm::vec3(0.08f, 0.68f, -0.05f);
  const glm::vec3 p2 = p1 + glm::vec3(-0.11f, 0.64f, 0.07f);
  const glm::vec3 p3 = p2 + glm::vec3(0.05f, 0.56f, -0.03f);
  // The first radius, 0.195, equals the top radius of the root base, and each later tube begins
  // with the radius and colour the previous one ended with.
  tube(kit, p0, p1, 0.195f, 0.145f, bark, bark, 9);
  tube(kit, p1, p2, 0.145f, 0.095f, bark, darken(bark, 0.03f), 8);
  tube(kit, p2, p3, 0.095f, 0.042f, darken(bark, 0.03f), darken(bark, 0.06f), 7);
  // Centre and radius use the same fraction, so the band fits the taper: 0.195 to 0.145 at 0.52
  // gives 0.169.
  prayer_sash(kit, glm::mix(p0, p1, 0.52f), glm::mix(0.195f, 0.145f, 0.52f), phase);
  struct Bough {
    glm::vec3 start;
    float angle, reach, rise, r, h;
  };
  // Reach and pad size shrink from the lowest bough to the highest, which gives the crown its
  // taper. The angles are relative to the phase and scattered so that neighbouring boughs point
  // different ways.
  const Bough boughs[5] = {{p1 - UP * 0.06f, 0.0f, 0.72f, 0.12f, 0.44f, 0.24f},
                           {p1 + UP * 0.18f, 2.15f, 0.68f, 0.16f, 0.42f, 0.23f},
                           {p2 - UP * 0.1f, 4.2f, 0.64f, 0.14f, 0.4f, 0.22f},
                           {p2 + UP * 0.18f, 1.05f, 0.56f, 0.15f, 0.37f, 0.21f},
                           {p2 + UP * 0.36f, 3.35f, 0.48f, 0.14f, 0.34f, 0.2f}};
  for (int j = 0; j < 5; ++j) {
    const Bough& b = boughs[j];
    const float a = phase + b.angle;
    const glm::vec3 d = _dir(a);
    // The midpoint has 52 % of the reach but only 35 % of the rise, so a bough leaves the trunk
    // flat and steepens outward. The first one passes 0.374 out and 0.042 up, then ends 0.72 out
    // and 0.12 up.
    const glm::vec3 mid = b.start + d * (0.52f * b.reach) + UP * (0.35f * b.rise);
    const glm::vec3 end = b.start + d * b.reach + UP * b.rise;
    tube(kit, b.start, mid, 0.05f, 0.033f, bark, bark, 6);
    tube(kit, mid, end, 0.033f, 0.016f, bark, darken(bark, 0.05f), 6);
    const glm::vec4 tint = j % 2 ? MID : DEEP;
    pine_pad(kit, end, b.r, b.h, a, tint, 12);
    // A smaller, lighter pad set off to one side of the midpoint covers the inner part of the
    // bough.
    pine_pad(kit, mid + _turned(d, 0.55f) * 0.22f + UP * 0.1f, 0.74f * b.r, 0.85f * b.h, a + 0.55f,
             lighten(tint, 0.04f), 12);
  }
  pine_pad(kit, p3 + UP * 0.04f, 0.48f, 0.28f, phase, LIT, 12);
  pine_pad(kit, p3 + _turned({0.24f, -0.05f, 0.16f}, phase), 0.34f, 0.21f, phase + 1.0f, MID, 12);
  pine_pad(kit, p3 + _turned({-0.22f, -0.04f, -0.18f}, phase), 0.33f, 0.2f, phase + 2.0f, MID, 12);
}

void _giant_broadleaf(VillageMesh& kit, int variant, glm::vec3 p0) {
  const float phase = _phase(variant);
  const glm::vec4 bark = _bark(variant);
  const glm::vec4 leaves = color_hex(_mod3(variant) == 1   ? "4d7c46"
                                     : _mod3(variant) == 2 ? "3e775e"
                                                           : "3e734d");
  const glm::vec3 crown = p0 + glm::vec3(0.04f, 0.74f, -0.03f);
  tube(kit, p0, crown, 0.195f, 0.145f, bark, darken(bark, 0.04f), 10);
  // 0.17 is the trunk's radius at the middle, between 0.195 and 0.145; it is a literal and must
  // follow any change to the tube above.
  prayer_sash(kit, glm::mix(p0, crown, 0.5f), 0.17f, phase);
  for (int j = 0; j < 5; ++j) {
    const float a = phase + TAU * float(j) / 5.0f + 0.14f * std::sin(2.0f * float(j));
    const glm::vec3 d = _dir(a);
    const float reach = 0.58f + 0.08f * float(j % 2), rise = 0.38f + 0.09f * float(j % 3);
    // Here the elbow has half the reach but 55 % of the rise, so branches climb first and flatten
    // towards the end, the reverse of the pine's boughs.
    const glm::vec3 elbow = crown + d * (0.5f * reach) + UP * (0.55f * rise);
    const glm::vec3 end = crown + d * reach + UP * rise;
    tube(kit, crown, elbow, 0.082f, 0.052f, bark, bark, 7);
    tube(kit, elbow, end, 0.052f, 0.026f, bark, darken(bark, 0.05f), 6);
    soft_puff(kit, end, 0.44f, 0.33f, a, lighten(leaves, 0.03f), 6, 12);
    leaf_sprig(kit, end + d * 0.34f, d, 1.35f, leaves, lighten(leaves, 0.08f));
    if (j % 2 == 0) {
      // Perpendicular to d in the ground plane; it puts the two hanging strands on opposite sides
      // of the branch.
      const glm::vec3 side(-d.z, 0.0f, d.x);
      const glm::vec3 v0 = elbow + d * 0.06f + side * 0.04f - UP * 0.02f;
      const glm::vec3 v1 = elbow + d * 0.1f - side * 0.05f - UP * 0.02f;
      tube(kit, v0, v0 - UP * 0.34f, 0.008f, 0.004f, color_hex("568952"), color_hex("72a660"), 4);
      tube(kit, v1, v1 - UP * 0.24f, 0.008f, 0.004f, color_hex("4c7e4c"), color_hex("689c5a"), 4);
    }
  }
  for (int k = 0; k < 5; ++k) {
    // 0.63 is about half of the 1.257 radians between branches, so these higher puffs fill the
    // gaps between the branch-end ones. The tint also lightens with height, from 0.03 at the
    // branches to 0.13 at the top.
    const glm::vec3 d = _dir(phase + TAU * float(k) / 5.0f + 0.63f);
    soft_puff(kit, crown + d * 0.42f + UP * (0.72f + (k % 2 ? 0.07f : 0.0f)), 0.42f, 0.34f,
              phase + float(k), lighten(leaves, 0.07f), 5, 12);
  }
  soft_puff(kit, crown + glm::vec3(-0.04f, 1.04f, 0.03f), 0.5f, 0.38f, phase,
            lighten(leaves, 0.13f), 5, 12);
  soft_puff(kit, crown + _turned({0.2f, 0.96f, -0.14f}, phase), 0.36f, 0.28f, phase + 1.7f,
            lighten(leaves, 0.1f), 5, 12);
}
}  // namespace

void giant_tree(VillageMesh& kit, int variant) {
  // The base must be built first because its return value is where either trunk starts.
  const glm::vec3 p0 = giant_root_base(kit, variant);
  if (_pine(variant)) {
    _giant_pine(kit, variant, p0);
  } else {
    _giant_broadleaf(kit, variant, p0);
  }
}

}  // namespace vellmar::foliage_mesh
