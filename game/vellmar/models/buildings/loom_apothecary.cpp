// The weaver's loom yard and the apothecary: a closed shed each, the loom with its cloths, dye
// vats and warp bench, and the counter of jars under a gourd sign.
#include "game/vellmar/models/buildings/occupational_models.hpp"
#include "game/vellmar/models/buildings/occupational_parts.hpp"

namespace vellmar::OccupationalModels {

using K = VillageMesh;

void loom(VillageMesh& kit, int level) {
  kit.stone_pad(1.94f, 0.94f, 0.065f);
  shelter(kit, -0.5f, -0.1f, 0.91f, 0.71f, 0.66f + 0.085f * float(level),
          level == 1 ? K::STRAW : K::TILE, true);
  // The loom: two uprights, a top beam and 2 + level cloths hanging from it.
  const float lx = 0.38f, lz = -0.18f, span = 0.7f;
  for (float s : {-1.0f, 1.0f}) {
    kit.box(lx + s * span / 2, 0.065f, lz, 0.04f, 0.7f, 0.05f, K::TIMBER);
  }
  kit.box(lx, 0.74f, lz, span + 0.08f, 0.04f, 0.05f, K::TIMBER);
  kit.box(lx, 0.14f, lz, span, 0.03f, 0.04f, K::WOOD);
  const glm::vec4 cloths[5] = {INDIGO, MADDER, JADE, GRAIN, INDIGO};
  const int count = 2 + level;
  const float cw = (span - 0.04f) / float(count);
  for (int i = 0; i < count; ++i) {
    const float x0 = lx - span / 2 + 0.02f + cw * float(i) + 0.01f, x1 = x0 + cw - 0.02f;
    const float bottom = 0.22f + 0.04f * float(i % 2);
    parts::card(kit, {x0, 0.73f, lz + 0.03f}, {x1, 0.73f, lz + 0.03f}, {x1, bottom, lz + 0.03f},
                {x0, bottom, lz + 0.03f}, cloths[i]);
  }
  // Two dye vats, a stack of bolts and a bench with eight warp threads.
  kit.round_form({0.08f, 0.065f, 0.28f}, 0.16f, 0.09f, 0.1f, darken(K::WOOD, 0.15f), 10);
  kit.round_form({0.08f, 0.2f, 0.28f}, 0.01f, 0.088f, 0.088f, INDIGO, 10);
  kit.round_form({0.3f, 0.065f, 0.3f}, 0.14f, 0.08f, 0.09f, darken(K::WOOD, 0.15f), 10);
  kit.round_form({0.3f, 0.18f, 0.3f}, 0.01f, 0.078f, 0.078f, MADDER, 10);
  for (int i = 0; i < 3; ++i) {
    _h_log(kit, {0.62f + 0.075f * float(i % 2), 0.1f + 0.065f * float(i / 2), 0.3f}, 0.22f, 0.033f,
           cloths[(i + 1) % 5], darken(cloths[(i + 1) % 5], 0.15f), true, 8);
  }
  kit.box(0.82f, 0.2f, 0.06f, 0.16f, 0.03f, 0.4f, K::WOOD);
  for (float sz : {-1.0f, 1.0f}) {
    kit.box(0.82f, 0.065f, 0.06f + sz * 0.16f, 0.12f, 0.135f, 0.03f, K::TIMBER);
  }
  for (int i = 0; i < 8; ++i) {
    kit.box(0.76f + 0.017f * float(i), 0.23f, 0.06f, 0.005f, 0.005f, 0.36f, lighten(GRAIN, 0.2f));
  }
  if (level == 3) shelter(kit, 0.4f, -0.2f, 0.99f, 0.5f, 0.95f, JADE, false);
}

void apothecary(VillageMesh& kit, int level) {
  kit.stone_pad(0.96f, 0.95f, 0.065f);
  shelter(kit, 0.0f, -0.11f, 0.92f, 0.69f, 0.66f + 0.12f * float(level - 1), JADE, true);
  // The counter before the shed with 3 + level jars of jade, grain and madder in turn.
  const float cz = 0.33f;
  kit.box(0.2f, 0.065f, cz, 0.48f, 0.2f, 0.14f, darken(K::WOOD, 0.08f));
  kit.box(0.2f, 0.265f, cz, 0.52f, 0.025f, 0.17f, K::WOOD);
  if (level == 3) kit.box(0.2f, 0.29f, cz, 0.46f, 0.012f, 0.12f, color_hex("705c46"));
  const glm::vec4 jars[3] = {JADE, GRAIN, MADDER};
  const int count = 3 + level;
  const float top = level == 3 ? 0.302f : 0.29f;
  for (int i = 0; i < count; ++i) {
    const float x = 0.2f - 0.22f + 0.44f * (float(i) + 0.5f) / float(count);
    parts::jar(kit, {x, top, cz}, 0.085f, 0.03f, jars[i % 3], darken(K::WOOD, 0.2f));
  }
  // The gourd sign on its pole.
  kit.box(-0.38f, 0.065f, 0.36f, 0.035f, 0.91f - 0.065f, 0.035f, K::TIMBER);
  kit.box(-0.32f, 0.86f, 0.36f, 0.14f, 0.025f, 0.025f, K::TIMBER);
  const glm::vec4 gourd = color_hex("c29a4f");
  kit.round_form({-0.27f, 0.66f, 0.36f}, 0.09f, 0.02f, 0.07f, gourd, 10);
  kit.round_form({-0.27f, 0.75f, 0.36f}, 0.03f, 0.07f, 0.035f, gourd, 10);
  kit.round_form({-0.27f, 0.78f, 0.36f}, 0.05f, 0.035f, 0.045f, gourd, 10);
  kit.round_form({-0.27f, 0.83f, 0.36f}, 0.03f, 0.045f, 0.008f, gourd, 10);
  kit.box(-0.27f, 0.7f, 0.36f, 0.09f, 0.012f, 0.075f, MADDER);
  if (level >= 2) {
    // A mortar table beside the counter.
    kit.box(0.38f, 0.065f, 0.1f, 0.2f, 0.16f, 0.16f, darken(K::WOOD, 0.12f));
    kit.round_form({0.38f, 0.225f, 0.1f}, 0.06f, 0.045f, 0.055f, K::STONE, 10);
    kit.round_form({0.38f, 0.283f, 0.1f}, 0.004f, 0.045f, 0.045f, color_hex("4a4540"), 10);
    parts::bar(kit, {0.38f, 0.25f, 0.1f}, {0.42f, 0.36f, 0.12f}, 0.016f, 0.016f, {1, 0, 0},
               K::WOOD);
  }
}

}  // namespace vellmar::OccupationalModels
