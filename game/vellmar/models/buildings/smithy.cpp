// The smithy in three levels: a straw-roofed open hall at level 1; from level 2 a two-storey
// tiled hall moved aside for a forge shed and a chimney.
#include <algorithm>

#include "game/vellmar/models/buildings/building_models.hpp"

namespace vellmar {

namespace {
using K = VillageMesh;

// Builds the hall around x = 0 and leaves its placing to the caller's origin. Wall, posts and
// front beam are all measured back from `eave`, so their tops meet the roof at whatever height the
// level gives.
void _hall(VillageMesh& kit, int level, float width, float eave) {
  kit.box(0, 0.065f, -0.28f, width, eave - 0.065f, 0.12f,
          level == 1 ? color_hex("ba9e77") : K::PLASTER);
  // Posts sit at fractions of the width: 0.46 of 1.64 puts the outer pair at x -0.754 and 0.754.
  // Each starts at 0.085, inside its stone foot, which reaches 0.11.
  for (float f : {-0.46f, 0.0f, 0.46f}) {
    const float x = f * width;
    kit.box(x, 0.065f, 0.27f, 0.075f, 0.045f, 0.075f, K::STONE);
    kit.box(x, 0.085f, 0.27f, 0.053f, eave - 0.085f, 0.059f, K::TIMBER);
  }
  kit.box(0, eave - 0.075f, 0.27f, width, 0.075f, 0.06f, K::WOOD);
  if (level >= 2) {
    kit.box(0, 0.535f, 0.02f, width + 0.05f, 0.055f, 0.7f, K::TIMBER);
    // The upper storey starts at 0.55, within the floor slab (0.535 to 0.59), so no seam shows
    // between them.
    kit.box(0, 0.55f, -0.01f, width, eave - 0.55f, 0.62f, K::PLASTER);
    for (float x : {-0.32f, 0.0f, 0.32f}) {
      kit.window({x, 0.64f, 0.315f}, 0.21f, level == 2 ? 0.17f : 0.29f);
    }
  }
  if (level == 3) {
    kit.box(0, 0.55f, 0.37f, width + 0.08f, 0.045f, 0.16f, K::WOOD);
    kit.box(0, 0.73f, 0.432f, width + 0.08f, 0.03f, 0.025f, K::TIMBER);
    // Balusters run from 0.58, just inside the balcony deck, to 0.73, where the rail begins;
    // subtracting 2.5 centres the six.
    for (int j = 0; j < 6; ++j) {
      kit.box(0.19f * (float(j) - 2.5f), 0.58f, 0.432f, 0.022f, 0.15f, 0.022f, K::WOOD);
    }
  }
  kit.roof(width + 0.13f, 0.88f, eave, level == 1 ? 0.23f : 0.31f,
           level == 1 ? K::STRAW : K::TILE, -0.025f);
  if (level == 1) {  // the straw fringe hanging over the front eave
    // Nineteen triangles on a 0.092 pitch, each 0.101 wide at the top, overlap slightly. The
    // remainder of i by 3 gives three lengths and shades: tips hang 0.018, 0.035 or 0.052 below
    // the eave, the longest being the darkest.
    for (int i = 0; i < 19; ++i) {
      const float x = 0.092f * float(i - 9);
      const float shade = float(i % 3);
      kit.triangle({x - 0.051f, eave + 0.038f, 0.36f}, {x + 0.05f, eave + 0.038f, 0.36f},
                   {x + 0.025f, eave - 0.018f - 0.017f * shade, 0.435f},
                   darken(K::STRAW, 0.05f * shade));
    }
  }
}

// Called from level 2 up. The roof and its two posts are placed around a shifted origin; the
// chimney comes after the origin is restored, so its x of 0.73 is in the smithy's own coordinates.
void _forge_shed(VillageMesh& kit, int level) {
  const glm::vec3 saved = kit.origin;
  kit.origin.x += 0.54f;
  for (float s : {-1.0f, 1.0f}) kit.box(s * 0.29f, 0.065f, 0.27f, 0.045f, 0.49f, 0.05f, K::WOOD);
  kit.roof(0.74f, 0.82f, 0.57f, 0.14f, darken(K::TILE, 0.09f), -0.015f);
  kit.origin = saved;
  const float c = level == 2 ? 1.14f : 1.41f;
  kit.box(0.73f, 0.065f, -0.2f, 0.21f, c, 0.22f, color_hex("93786b"));
  // The cap starts at c + 0.045, which is 0.02 below the top of the stack at c + 0.065, so the two
  // overlap.
  kit.box(0.73f, c + 0.045f, -0.2f, 0.25f, 0.07f, 0.26f, darken(K::STONE, 0.17f));
  kit.box(0.73f, c + 0.118f, -0.2f, 0.14f, 0.01f, 0.15f, color_hex("48444a"));
}

// Uses the smithy's own coordinates, so the tools keep their places when the hall moves aside;
// from level 2 the forge at x 0.55 comes under the shed roof centred on 0.54.
void _yard(VillageMesh& kit, int level) {
  // Forge with its fire mouth and embers (drawn, not glowing).
  kit.box(0.55f, 0.065f, 0.12f, 0.42f, 0.34f, 0.36f, color_hex("867367"));
  kit.box(0.55f, 0.405f, 0.12f, 0.34f, 0.08f, 0.3f, darken(K::STONE, 0.14f));
  // The forge front lies at z 0.3. The mouth reaches 0.306 and the embers 0.31, so each layer
  // shows in front of the one behind it.
  kit.box(0.55f, 0.13f, 0.3f, 0.2f, 0.15f, 0.012f, color_hex("3e3531"));
  kit.box(0.55f, 0.14f, 0.307f, 0.14f, 0.05f, 0.006f, color_hex("e58a42"));
  // Bellows with a handle.
  kit.box(0.15f, 0.065f, 0.02f, 0.24f, 0.15f, 0.16f, darken(K::WOOD, 0.1f));
  kit.box(0.15f, 0.215f, 0.02f, 0.03f, 0.07f, 0.03f, K::TIMBER);
  kit.box(0.15f, 0.285f, 0.02f, 0.2f, 0.02f, 0.02f, K::TIMBER);
  // Anvil on a stump.
  kit.round_form({0.22f, 0.065f, 0.32f}, 0.14f, 0.095f, 0.095f, K::TIMBER, 10);
  kit.box(0.22f, 0.205f, 0.32f, 0.28f, 0.065f, 0.11f, color_hex("43525b"));
  kit.box(0.385f, 0.225f, 0.32f, 0.05f, 0.035f, 0.05f, color_hex("556670"));
  // Quench tub.
  kit.round_form({-0.05f, 0.065f, 0.3f}, 0.16f, 0.092f, 0.085f, darken(K::WOOD, 0.16f), 10);
  kit.round_form({-0.05f, 0.219f, 0.3f}, 0.004f, 0.078f, 0.078f, color_hex("5e9aa6"), 10);
  // Stock bin with iron bars.
  kit.box(-0.56f, 0.065f, 0.05f, 0.36f, 0.24f, 0.36f, darken(K::WOOD, 0.13f));
  for (int k = 0; k < 3; ++k) {
    kit.box(-0.56f + 0.08f * float(k - 1), 0.305f, 0.05f, 0.035f, 0.03f, 0.3f,
            color_hex("62737c"));
  }
  if (level == 3) {
    for (int i = 0; i < 3; ++i) {
      kit.round_form({-0.78f + 0.09f * float(i), 0.067f, 0.34f}, 0.2f, 0.035f, 0.032f, K::TIMBER,
                     7);
    }
  }
}
}  // namespace

void smithy(VillageMesh& kit, int level) {
  level = std::clamp(level, 1, 3);
  // From level 2 the hall is narrower and shifted left, spanning x -0.865 to 0.185, which frees
  // the right side of the pad for the shed. The level is clamped first because these choices treat
  // anything above 2 as level 3.
  const float width = level == 1 ? 1.64f : 1.05f;
  const float hall_x = level == 1 ? 0.0f : -0.34f;
  const float eave = level == 1 ? 0.59f : level == 2 ? 0.91f : 1.14f;
  kit.stone_pad(1.92f, 0.95f, 0.065f);
  const glm::vec3 saved = kit.origin;
  kit.origin.x += hall_x;
  _hall(kit, level, width, eave);
  kit.origin = saved;
  if (level >= 2) _forge_shed(kit, level);
  _yard(kit, level);
}

}  // namespace vellmar
