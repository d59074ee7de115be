// The bag workshop, the woodyard and the cartwright's yard: a shed each, with the telling props of
// the trade and what each level adds.
#include "game/vellmar/models/buildings/occupational_models.hpp"
#include "game/vellmar/models/buildings/occupational_parts.hpp"

namespace vellmar::OccupationalModels {

using K = VillageMesh;

void bag_workshop(VillageMesh& kit, int level) {
  kit.stone_pad(1.92f, 0.95f, 0.065f);
  shelter(kit, -0.35f, -0.08f, 1.12f, 0.8f, 0.66f + 0.06f * float(level), K::TILE, true);
  // A drying frame with two cloths, a work table with a jade cloth, a box and a madder bundle.
  for (float x : {0.3f, 0.86f}) kit.box(x, 0.065f, -0.3f, 0.035f, 0.56f, 0.035f, K::TIMBER);
  kit.box(0.58f, 0.6f, -0.3f, 0.6f, 0.03f, 0.03f, K::WOOD);
  parts::card(kit, {0.36f, 0.6f, -0.29f}, {0.54f, 0.6f, -0.29f}, {0.54f, 0.3f, -0.29f},
              {0.36f, 0.3f, -0.29f}, GRAIN);
  parts::card(kit, {0.6f, 0.6f, -0.29f}, {0.8f, 0.6f, -0.29f}, {0.8f, 0.36f, -0.29f},
              {0.6f, 0.36f, -0.29f}, INDIGO);
  kit.box(0.45f, 0.25f, 0.18f, 0.5f, 0.03f, 0.26f, K::WOOD);
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      kit.box(0.45f + sx * 0.21f, 0.065f, 0.18f + sz * 0.1f, 0.03f, 0.185f, 0.03f, K::TIMBER);
    }
  }
  kit.box(0.4f, 0.28f, 0.18f, 0.3f, 0.006f, 0.2f, JADE);
  parts::crate(kit, 0.82f, 0.065f, 0.25f, 0.14f, 0.12f, 0.14f, darken(K::WOOD, 0.1f));
  _h_log(kit, {0.62f, 0.3f, 0.2f}, 0.14f, 0.028f, MADDER, darken(MADDER, 0.2f), false, 7);
  // Bolts of cloth by the door, one more per level, in a fixed order of dyes.
  const glm::vec4 dyes[4] = {GRAIN, MADDER, INDIGO, JADE};
  for (int i = 0; i < level + 1; ++i) {
    _h_log(kit, {-0.15f + 0.085f * float(i % 2), 0.1f + 0.07f * float(i / 2), 0.38f}, 0.2f, 0.035f,
           dyes[i], darken(dyes[i], 0.15f), false, 8);
  }
  parts::banner(kit, 0.9f, 0.065f, 0.4f, 0.86f, 0.16f, 0.26f, INDIGO);
}

void woodyard(VillageMesh& kit, int level) {
  kit.plank_pad(1.94f, 0.94f, 0.058f);
  // A fence along the front: five posts and two rails.
  for (int i = 0; i < 5; ++i) {
    kit.box(-0.9f + 0.45f * float(i), 0.058f, 0.44f, 0.04f, 0.26f, 0.04f, K::TIMBER);
  }
  for (float y : {0.13f, 0.25f}) kit.box(0, 0.058f + y, 0.44f, 1.84f, 0.026f, 0.022f, K::WOOD);
  // The shed with back and side boards.
  const float h = 0.62f + 0.08f * float(level - 1);
  shelter(kit, -0.46f, -0.09f, 0.98f, 0.72f, h, level == 1 ? K::STRAW : K::TILE, false);
  kit.box(-0.46f, 0.058f, -0.09f - 0.3f, 0.84f, h - 0.1f, 0.03f, darken(K::WOOD, 0.1f));
  kit.box(-0.46f - 0.42f, 0.058f, -0.09f, 0.03f, h - 0.1f, 0.56f, darken(K::WOOD, 0.1f));
  // A log pile of three and two, a plank stack of 2 + level tiers with two straps.
  const glm::vec4 bark = darken(K::TIMBER, 0.05f), end = color_hex("c59b6b");
  for (int i = 0; i < 3; ++i) {
    _h_log(kit, {-0.72f + 0.13f * float(i), 0.123f, -0.1f}, 0.52f, 0.065f, bark, end);
  }
  for (int i = 0; i < 2; ++i) {
    _h_log(kit, {-0.655f + 0.13f * float(i), 0.235f, -0.1f}, 0.52f, 0.065f, bark, end);
  }
  const int tiers = 2 + level;
  for (int t = 0; t < tiers; ++t) {
    kit.box(-0.22f, 0.058f + 0.032f * float(t), -0.08f, 0.3f, 0.03f, 0.5f,
            darken(K::WOOD, 0.03f * float(t % 2)));
  }
  for (float z : {-0.24f, 0.08f}) {
    kit.box(-0.22f, 0.056f, z, 0.31f, 0.032f * float(tiers) + 0.006f, 0.02f, K::STRAW);
  }
  // A chopping block with an axe, sawhorses with a log and a bow saw.
  kit.round_form({0.15f, 0.058f, 0.25f}, 0.13f, 0.07f, 0.065f, K::TIMBER, 9);
  kit.round_form({0.15f, 0.188f, 0.25f}, 0.004f, 0.065f, 0.065f, end, 9);
  parts::bar(kit, {0.12f, 0.19f, 0.24f}, {0.25f, 0.32f, 0.3f}, 0.018f, 0.016f, {0, 0, 1}, K::WOOD);
  kit.box(0.12f, 0.17f, 0.24f, 0.03f, 0.05f, 0.07f, color_hex("5d6a70"));
  for (float x : {0.45f, 0.75f}) {
    parts::bar(kit, {x - 0.07f, 0.058f, 0.05f}, {x, 0.26f, 0.05f}, 0.025f, 0.025f, {0, 0, 1},
               K::TIMBER);
    parts::bar(kit, {x + 0.07f, 0.058f, 0.05f}, {x, 0.26f, 0.05f}, 0.025f, 0.025f, {0, 0, 1},
               K::TIMBER);
  }
  _h_log(kit, {0.6f, 0.3f, 0.05f}, 0.6f, 0.05f, bark, end, false);
  kit.box(0.6f, 0.38f, 0.05f, 0.3f, 0.012f, 0.008f, color_hex("5d6a70"));
  parts::bar(kit, {0.45f, 0.36f, 0.05f}, {0.48f, 0.46f, 0.05f}, 0.015f, 0.015f, {0, 0, 1}, K::WOOD);
  parts::bar(kit, {0.75f, 0.36f, 0.05f}, {0.72f, 0.46f, 0.05f}, 0.015f, 0.015f, {0, 0, 1}, K::WOOD);
  kit.box(0.6f, 0.455f, 0.05f, 0.28f, 0.012f, 0.012f, K::WOOD);
  // Upright boards against the fence and a tool chest.
  for (int i = 0; i < 4; ++i) {
    parts::bar(kit, {-0.6f + 0.07f * float(i), 0.058f, 0.38f},
               {-0.6f + 0.07f * float(i), 0.44f - 0.03f * float(i % 2), 0.41f}, 0.06f, 0.016f,
               {1, 0, 0}, darken(K::WOOD, 0.04f * float(i % 3)));
  }
  parts::crate(kit, 0.82f, 0.058f, 0.3f, 0.2f, 0.12f, 0.13f, darken(K::WOOD, 0.18f));
  if (level >= 2) {
    // The crane: a post, a beam and a log hanging from a rope.
    kit.box(0.3f, 0.058f, -0.32f, 0.06f, 0.9f, 0.06f, K::TIMBER);
    kit.box(0.48f, 0.92f, -0.32f, 0.46f, 0.05f, 0.05f, K::TIMBER);
    parts::bar(kit, {0.3f, 0.7f, -0.32f}, {0.45f, 0.92f, -0.32f}, 0.03f, 0.03f, {0, 0, 1},
               K::TIMBER);
    kit.box(0.66f, 0.6f, -0.32f, 0.01f, 0.32f, 0.01f, K::STRAW);
    _h_log(kit, {0.66f, 0.56f, -0.32f}, 0.4f, 0.045f, bark, end, false);
  }
  if (level == 3) {
    wheel(kit, {0.86f, 0.288f, -0.38f}, 0.23f);
    shelter(kit, 0.45f, -0.06f, 0.7f, 0.58f, 0.68f, K::TILE, false);
  }
}

namespace {

// The four-wheeled cart along x with its canvas cover on ribs, centred at (x, z).
void _cart(VillageMesh& kit, float x, float z) {
  const float r = 0.175f, axle = 0.058f + r;
  for (float sx : {-0.2f, 0.2f}) {
    for (float sz : {-0.17f, 0.17f}) wheel(kit, {x + sx, axle, z + sz}, r);
    kit.box(x + sx, axle - 0.012f, z, 0.024f, 0.024f, 0.36f, K::TIMBER);
  }
  kit.box(x, axle + 0.03f, z, 0.64f, 0.04f, 0.3f, K::WOOD);
  for (float sz : {-1.0f, 1.0f}) {
    kit.box(x, axle + 0.07f, z + sz * 0.14f, 0.64f, 0.08f, 0.02f, darken(K::WOOD, 0.1f));
  }
  parts::bar(kit, {x + 0.32f, axle + 0.05f, z}, {x + 0.66f, 0.09f, z}, 0.03f, 0.03f, {0, 0, 1},
             K::TIMBER);
  // Ribs and the grain canvas over them: a low gable of two cloths.
  const float base = axle + 0.15f, top = base + 0.16f;
  for (int i = 0; i < 3; ++i) {
    const float rx = x - 0.2f + 0.2f * float(i);
    parts::bar(kit, {rx, base, z - 0.14f}, {rx, top, z}, 0.014f, 0.014f, {1, 0, 0}, K::TIMBER);
    parts::bar(kit, {rx, base, z + 0.14f}, {rx, top, z}, 0.014f, 0.014f, {1, 0, 0}, K::TIMBER);
  }
  for (float sz : {-1.0f, 1.0f}) {
    parts::facing_quad(kit, {x - 0.26f, base - 0.01f, z + sz * 0.155f},
                       {x + 0.26f, base - 0.01f, z + sz * 0.155f}, {x + 0.26f, top + 0.012f, z},
                       {x - 0.26f, top + 0.012f, z}, {0, 0.6f, sz}, GRAIN);
  }
}

}  // namespace

void cartwright(VillageMesh& kit, int level) {
  kit.plank_pad(1.94f, 0.92f, 0.058f);
  for (int i = 0; i < 4; ++i) {
    kit.box(-0.9f + 0.6f * float(i), 0.058f, 0.43f, 0.045f, 0.3f, 0.045f, K::TIMBER);
  }
  kit.box(0, 0.3f, 0.43f, 1.84f, 0.028f, 0.024f, K::WOOD);
  shelter(kit, -0.55f, -0.11f, 0.84f, 0.72f, 0.64f + 0.12f * float(level - 1),
          level == 1 ? K::STRAW : K::TILE, true);
  // Two loose wheels leaning on the shed, the cart and the crates.
  wheel(kit, {-0.05f, 0.058f + 0.2f, -0.36f}, 0.2f);
  wheel(kit, {-0.05f, 0.058f + 0.2f, -0.32f}, 0.2f);
  _cart(kit, 0.38f, 0.02f);
  for (int i = 0; i < level + 1; ++i) {
    parts::crate(kit, -0.08f + 0.17f * float(i % 2), 0.058f + 0.13f * float(i / 2), 0.3f, 0.14f,
                 0.12f, 0.14f, i % 2 == 0 ? GRAIN : INDIGO);
  }
  const float pole = level == 3 ? 1.2f : 0.92f;
  parts::banner(kit, 0.76f, 0.058f, 0.36f, pole, 0.18f, 0.26f, INDIGO);
  if (level == 3) {
    kit.box(0.79f, pole - 0.34f, 0.36f, 0.04f, 0.02f, 0.02f, K::TIMBER);
    parts::card(kit, {0.79f, pole - 0.34f, 0.36f}, {0.95f, pole - 0.35f, 0.36f},
                {0.93f, pole - 0.56f, 0.36f}, {0.79f, pole - 0.56f, 0.36f}, INDIGO);
  }
  if (level >= 2) shelter(kit, 0.38f, -0.02f, 0.96f, 0.74f, 0.7f, MADDER, false);
}

}  // namespace vellmar::OccupationalModels
