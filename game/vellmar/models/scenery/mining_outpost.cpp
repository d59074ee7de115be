// The mining outpost of the trail: a plastered hut on a stone pad with porch, lantern, ore
// table, picks, a well windlass and stacked firewood.
#include "game/vellmar/models/scenery/landscape_props.hpp"

namespace vellmar::props {

namespace {
using K = VillageMesh;
}  // namespace

void mining_outpost(VillageMesh& kit) {
  const glm::vec4 iron = color_hex("455358");
  const float pad = 0.075f;
  kit.stone_pad(1.16f, 1.02f, pad);
  kit.box(-0.08f, pad, -0.14f, 0.76f, 0.58f, 0.54f, K::PLASTER);
  for (float x : {-0.46f, 0.3f}) {
    for (float z : {-0.41f, 0.13f}) kit.box(x, pad, z, 0.05f, 0.58f, 0.05f, K::TIMBER);
  }
  kit.box(-0.08f, pad + 0.58f, -0.14f, 0.8f, 0.04f, 0.58f, K::TIMBER);
  kit.box(-0.25f, pad, 0.135f, 0.2f, 0.4f, 0.02f, K::TIMBER);
  kit.box(-0.25f, pad, 0.142f, 0.15f, 0.37f, 0.016f, darken(K::WOOD, 0.16f));
  kit.window({0.08f, 0.3f, 0.135f}, 0.21f, 0.19f, 0.7f);
  kit.box(-0.48f, pad, -0.2f, 0.17f, 0.86f, 0.18f, K::STONE);
  const glm::vec3 keep = kit.origin;
  kit.origin.x -= 0.08f;
  kit.roof(0.94f, 0.72f, 0.66f, 0.26f, K::TILE, -0.14f);
  kit.origin = keep;
  // The porch: two posts, a beam and a lean-to sloping from 0.59 over the wall to 0.53.
  for (float x : {-0.44f, 0.28f}) kit.box(x, pad, 0.41f, 0.04f, 0.45f, 0.04f, K::TIMBER);
  kit.box(-0.08f, 0.5f, 0.41f, 0.8f, 0.04f, 0.05f, K::TIMBER);
  const glm::vec3 a(-0.5f, 0.59f, 0.1f), b(0.34f, 0.59f, 0.1f), c(0.34f, 0.53f, 0.46f),
      d(-0.5f, 0.53f, 0.46f);
  kit.quad(a, d, c, b, darken(K::TILE, 0.06f));
  kit.quad(a, b, c, d, darken(K::WOOD, 0.12f));
  kit.box(0.2f, 0.44f, 0.14f, 0.2f, 0.09f, 0.015f, color_hex("5c3627"));
  kit.box(0.2f, 0.455f, 0.149f, 0.16f, 0.014f, 0.004f, color_hex("dfc178"));
  box_lantern(kit, {-0.33f, 0.36f, 0.39f}, {0.085f, 0.1f, 0.085f}, color_hex("f0c66c"), 0.92f);
  kit.box(-0.33f, 0.46f, 0.39f, 0.012f, 0.045f, 0.012f, iron);
  kit.box(-0.33f, 0.46f, 0.39f, 0.1f, 0.012f, 0.1f, iron);
  // The ore table with a lump of each ore, and two picks leaning on the ground before it.
  kit.box(0.4f, pad + 0.2f, 0.36f, 0.3f, 0.03f, 0.18f, K::WOOD);
  for (float x : {0.27f, 0.53f}) {
    for (float z : {0.29f, 0.43f}) kit.box(x, pad, z, 0.025f, 0.2f, 0.025f, K::TIMBER);
  }
  const char* ores[3] = {"c87547", "85aab2", "dfb958"};
  for (int i = 0; i < 3; ++i) {
    kit.round_form({0.31f + 0.09f * float(i), pad + 0.23f, 0.36f}, 0.04f, 0.035f, 0.02f,
                   color_hex(ores[i]), 5);
  }
  for (float z : {0.47f, 0.5f}) {
    kit.box(0.02f + 2.0f * (z - 0.47f), pad, z, 0.3f, 0.018f, 0.018f, lighten(K::WOOD, 0.08f));
    kit.box(0.16f + 2.0f * (z - 0.47f), pad, z, 0.025f, 0.025f, 0.12f, iron);
  }
  // The windlass over the well.
  for (float z : {-0.38f, -0.14f}) kit.box(0.46f, pad, z, 0.035f, 0.42f, 0.035f, K::TIMBER);
  kit.box(0.46f, pad + 0.4f, -0.26f, 0.04f, 0.035f, 0.3f, K::TIMBER);
  kit.box(0.46f, pad + 0.36f, -0.09f, 0.015f, 0.1f, 0.015f, iron);
  kit.box(0.46f, pad + 0.2f, -0.26f, 0.01f, 0.2f, 0.01f, K::STRAW);
  kit.round_form({0.46f, pad + 0.1f, -0.26f}, 0.09f, 0.05f, 0.045f, K::TIMBER, 8);
  kit.round_form({0.46f, pad + 0.19f, -0.26f}, 0.004f, 0.04f, 0.04f, color_hex("6f7b7e"), 8);
  // Firewood, two rows of three.
  for (int row = 0; row < 2; ++row) {
    for (int c = 0; c < 3; ++c) {
      const float y = pad + 0.035f + 0.065f * float(row), z = 0.0f + 0.07f * float(c);
      kit.fallen_limb({0.35f, y, z}, {0.56f, y, z}, 0.034f, 0.032f);
    }
  }
}

}  // namespace vellmar::props
