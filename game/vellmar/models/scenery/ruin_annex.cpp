// The annex beside a ruined shelter, by biome: drying frame, kiln tower, stone pile, lumber yard,
// beam stack or stone drum tower.
#include <cmath>

#include "game/vellmar/models/scenery/ruin_models.hpp"

namespace vellmar {

namespace {
using K = VillageMesh;

// Two straw poles at the ends carry eight slats, whose z runs from -0.7 to 0.7.
void _drying_frame(VillageMesh& kit) {
  for (float z : {-0.78f, 0.78f}) {
    kit.round_form({-0.1f, 0, z}, 1.62f, 0.05f, 0.04f, K::STRAW, 6, {0.12f, 0.0f});
  }
  for (int k = 0; k < 8; ++k) {
    kit.box(0.02f, 1.56f, -0.7f + 0.2f * float(k), 1.02f, 0.03f, 0.12f,
            darken(K::WOOD, 0.05f * float(k % 3)));
  }
}

void _kiln(VillageMesh& kit, bool large, glm::vec4 dark) {
  kit.round_form({0, 0, 0}, 0.9f, 0.94f, 0.71f, color_hex("a07555"), 10);
  kit.round_form({0, 0.9f, 0}, 0.42f, 0.71f, 0.31f, color_hex("885c46"), 10);
  // The stack starts at 1.32, the top of the two round tiers (0.9 + 0.42), and ends at 2.52 when
  // large or 1.92 when small.
  for (int k = 0; k < (large ? 6 : 3); ++k) {
    kit.box(0, 1.32f + 0.2f * float(k), 0, 0.51f, 0.2f, 0.54f, color_hex("89614f"));
  }
  kit.box(0, 0, 0.86f, 0.36f, 0.54f, 0.08f, dark);
}

void _stone_pile(VillageMesh& kit) {
  for (int j = 0; j < 6; ++j) {
    // j % 3 picks the column and the whole-number quotient j / 3 the row, so j = 4 lands at x = 0,
    // z = 0.25. Columns are 2, 3 and 4 blocks high.
    const float x = -0.5f + 0.5f * float(j % 3), z = -0.25f + 0.5f * float(j / 3);
    for (int k = 0; k < 2 + j % 3; ++k) {
      kit.box(x, 0.25f * float(k), z, 0.43f, 0.25f, 0.3f, darken(K::STONE, 0.05f * float(k % 2)));
    }
  }
  kit.box(0, 0, 0.75f, 1.3f, 0.56f, 0.38f, K::STONE);
}

void _lumber_yard(VillageMesh& kit, glm::vec4 dark) {
  for (int k = 0; k < 8; ++k) {
    kit.box(0, 0.21f, -0.56f + 0.16f * float(k), 1.42f, 0.05f, 0.14f,
            darken(K::WOOD, 0.04f * float(k % 3)));
  }
  kit.box(-0.6f, 0, 0.75f, 0.12f, 1.9f, 0.12f, dark);
  kit.box(0.6f, 0, 0.75f, 0.12f, 0.7f, 0.12f, dark);
  // The sloping timber ends at the heights of the two posts, 1.9 and 0.7, so these values have to
  // change together.
  kit.bridge_prism(-0.6f, 0.6f, 1.9f, 0.7f, 0.09f, 0.75f, 0.09f, K::WOOD);
  kit.round_form({0.55f, 0, -0.9f}, 0.48f, 0.28f, 0.25f, K::STRAW, 9);
}

void _beam_stack(VillageMesh& kit, bool large, glm::vec4 dark, int biome) {
  for (int k = 0; k < 4; ++k) {
    const float y = 0.3f + 0.22f * float(k);
    kit.bridge_prism(-0.81f, 0.81f, y + 0.08f, y, 0.14f, -0.3f + 0.2f * float(k), 0.16f, dark);
  }
  // broken_roof draws from kit.rng, so a large stack moves the generator on and a small one does
  // not.
  if (large) broken_roof(kit, 1.96f, 1.67f, K::WOOD, 0.0f, biome);
}

void _drum_tower(VillageMesh& kit, bool large) {
  for (int k = 0; k < (large ? 5 : 3); ++k) {
    const float r = 0.88f - 0.04f * float(k);
    kit.round_form({0, 0.33f * float(k), 0}, 0.33f, r, r - 0.02f,
                   darken(K::STONE, 0.05f * float(k % 2)), 7);
  }
  for (int k = 0; k < 4; ++k) {
    // Four steps descend away from the tower, from 0.82 high to 0.205.
    kit.box(0, 0, 0.98f + 0.2f * float(k), 0.82f, 0.82f - 0.205f * float(k), 0.2f,
            darken(K::STONE, 0.08f));
  }
}
}  // namespace

// Expects a biome already reduced to 0 to 5; other values build the drum tower. Even biomes stand
// on the -x side, odd ones on +x.
void ruin_annex(VillageMesh& kit, float w, float d, int biome, bool large) {
  const float side = biome % 2 == 0 ? -1.0f : 1.0f;
  const glm::vec4 dark = darken(K::TIMBER, 0.12f);
  const glm::vec3 keep = kit.origin;
  // The builders work around their own zero, so the kit's origin is moved 0.57 past the side wall
  // and put back at the end.
  kit.origin += glm::vec3(side * (w / 2.0f + 0.57f), 0.0f, -0.22f * d);
  switch (biome) {
    case 0:
      _drying_frame(kit);
      break;
    case 1:
      _kiln(kit, large, dark);
      break;
    case 2:
      _stone_pile(kit);
      break;
    case 3:
      _lumber_yard(kit, dark);
      break;
    case 4:
      _beam_stack(kit, large, dark, biome);
      break;
    default:
      _drum_tower(kit, large);
      break;
  }
  kit.origin = keep;
}

}  // namespace vellmar
