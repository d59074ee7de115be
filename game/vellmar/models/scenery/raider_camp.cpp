// The raider camps of the trail by tier: a hearth of sculpted stones with crossed logs, then a
// ridge tent, crates, straw and an awning, then a table and a banner.
#include <cmath>

#include "game/vellmar/models/scenery/landscape_props.hpp"
#include "game/vellmar/models/scenery/rock_models.hpp"

namespace vellmar {

namespace {
using K = VillageMesh;
constexpr float TAU = 6.28318530717958647692f;
}  // namespace

// From tier 2 the tent's ridge runs over the origin, so a fire left there would burn inside the
// tent.
glm::vec3 camp_fire_site(int tier) {
  return tier >= 2 ? glm::vec3(-1.62f, 0.0f, 1.08f) : glm::vec3(0.0f);
}

// Sets the stones on an ellipse of 0.39 by 0.32. Placing, tilt and colour come from kit.rng, so
// they depend on the draws made before the call, and the call moves the generator on for whatever
// is built next.
void hearth_stones(VillageMesh& kit, glm::vec3 center, int variant) {
  static constexpr glm::vec3 HALF[8] = {{0.16f, 0.075f, 0.09f},  {0.09f, 0.12f, 0.085f},
                                        {0.075f, 0.055f, 0.06f}, {0.15f, 0.1f, 0.085f},
                                        {0.12f, 0.145f, 0.1f},   {0.08f, 0.065f, 0.065f},
                                        {0.17f, 0.085f, 0.1f},   {0.105f, 0.115f, 0.08f}};
  static constexpr float BASE[8] = {0.06f, 0.81f, 1.33f, 2.11f, 2.99f, 3.63f, 4.48f, 5.4f};
  // Each draw has a statement of its own, which fixes their order; two draws among one call's
  // arguments could be evaluated in either order and change the ring.
  auto u = [&kit](double lo, double hi) { return float(kit.rng.range_real(lo, hi)); };
  const float phase = u(0.0, TAU);
  for (int i = 0; i < 8; ++i) {
    // The closest base angles are 0.52 apart and the jitter takes away at most 0.14, so the stones
    // keep their order round the ring.
    const float angle = BASE[i] + phase + u(-0.07, 0.07);
    const float radial = u(0.94, 1.08);
    const glm::vec3 at =
        center + glm::vec3(0.39f * std::cos(angle), -0.008f, 0.32f * std::sin(angle)) * radial;
    const float tx = u(-0.18, 0.18);
    const float ty = TAU / 4.0f - angle + u(-0.55, 0.55);
    const float tz = u(-0.2, 0.2);
    const glm::vec4 stone = mix(color_hex("827b6c"), color_hex("848e8c"), u(0.0, 1.0));
    const float flat_top = u(0.33, 0.71);
    const RockColors colors{stone, lighten(stone, 0.18f), darken(stone, 0.4f), stone, 0.0f};
    // Steps of ten keep the last argument distinct: variant 0 uses 0 to 7, variant 1 uses 10 to
    // 17.
    _sculpt_rock_chunk(kit, at, HALF[i], {tx, ty, tz}, colors, 5 + i % 3, flat_top,
                       10 * variant + i);
  }
}

// Tiers add up: each early return ends the camp at its tier, and later parts stand on top of what
// came before. Tiers 0 and 1 get only the hearth and logs, and a tier above 4 builds the same
// parts as 4.
void raider_camp(VillageMesh& kit, int tier) {
  const glm::vec4 cloth = color_hex("938575");
  const glm::vec3 hearth = camp_fire_site(tier);
  hearth_stones(kit, hearth, tier);
  kit.fallen_limb(hearth + glm::vec3(-0.28f, 0.07f, -0.11f), hearth + glm::vec3(0.26f, 0.06f, 0.1f),
                  0.068f, 0.049f);
  kit.fallen_limb(hearth + glm::vec3(-0.25f, 0.08f, 0.11f),
                  hearth + glm::vec3(0.24f, 0.09f, -0.12f), 0.058f, 0.049f);
  if (tier < 2) return;
  const float w = tier == 2 ? 2.0f : 2.65f, h = tier == 2 ? 1.38f : 1.78f;
  const glm::vec3 back(0, h, -0.93f), front(0, h, 0.8f);
  for (float s : {-1.0f, 1.0f}) {
    const glm::vec3 foot_front(s * w / 2.0f, 0.13f, 1.0f), foot_back(s * w / 2.0f, 0.13f, -1.1f);
    // The corner order is mirrored between the two slopes so that both face outward.
    if (s > 0) {
      kit.quad(back, front, foot_front, foot_back, darken(cloth, 0.02f));
    } else {
      kit.quad(front, back, foot_back, foot_front, darken(cloth, 0.12f));
    }
    kit.box(s * w / 2.0f, 0, 1.0f, 0.04f, 0.17f, 0.04f, K::TIMBER);
  }
  kit.box(0, 0, 0.83f, 0.095f, h + 0.15f, 0.09f, K::TIMBER);
  if (tier < 3) return;
  for (int j = 0; j < 3; ++j) {
    const float x = 1.2f + 0.34f * float(j), z = -0.65f + 0.29f * float(j);
    kit.box(x, 0, z, 0.56f, 0.44f, 0.56f, darken(K::WOOD, 0.15f * float(j)));
    kit.box(x, 0.3f, z, 0.58f, 0.05f, 0.58f, K::TIMBER);
  }
  kit.round_form({-1.12f, 0, -1.0f}, 0.74f, 0.29f, 0.26f, K::STRAW, 9);
  for (float x : {-1.45f, -1.45f + 0.76f}) kit.box(x, 0, -1.32f, 0.08f, 1.3f, 0.08f, K::TIMBER);
  // At the posts' z of -1.32 the sheet has dropped from 1.35 to about 1.3, the height of the
  // posts. Moving either means working this out again.
  kit.quad({-1.9f, 1.35f, -1.42f}, {-1.9f, 0.94f, -0.63f}, {-0.42f, 0.94f, -0.63f},
           {-0.42f, 1.35f, -1.42f}, K::STRAW);
  if (tier < 4) return;
  kit.box(0.5f, 0.62f, 1.22f, 1.05f, 0.09f, 0.6f, K::WOOD);
  for (float x : {0.06f, 0.94f}) kit.box(x, 0, 1.22f, 0.08f, 0.62f, 0.5f, K::TIMBER);
  kit.box(0.5f, 0.71f, 1.22f, 0.72f, 0.008f, 0.62f, K::PLASTER);
  kit.box(-1.25f, 0, -0.74f, 0.095f, 2.85f, 0.095f, K::TIMBER);
  // The cloth is 0.62 wide and centred 0.31 from the pole, so its edge lies on the pole's axis;
  // its top at 2.76 stays below the pole's 2.85.
  kit.box(-0.94f, 2.31f, -0.74f, 0.62f, 0.45f, 0.04f, color_hex("815248"));
}

}  // namespace vellmar
