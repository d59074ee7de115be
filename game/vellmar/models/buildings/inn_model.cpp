// The inn: a tall closed hall with a gallery across its front, jars on brackets, a sign post
// with a grain banner, barrels along the front and the sheds each level adds.
#include "game/vellmar/models/buildings/occupational_models.hpp"
#include "game/vellmar/models/buildings/occupational_parts.hpp"

namespace vellmar::OccupationalModels {

using K = VillageMesh;

void inn(VillageMesh& kit, int level) {
  const float l = float(level);
  kit.stone_pad(1.94f, 1.94f, 0.068f);
  shelter(kit, -0.16f, -0.3f, 1.43f, 1.02f, 0.82f + 0.17f * l, K::TILE, true);
  // The gallery: a timber floor on four railing posts, and the rail.
  kit.box(-0.16f, 0.59f, 0.09f, 1.44f, 0.055f, 0.42f, K::TIMBER);
  for (float x : {-0.8f, -0.36f, 0.06f, 0.48f}) {
    kit.box(x, 0.068f, 0.285f, 0.045f, 0.86f - 0.068f + 0.03f, 0.045f, K::TIMBER);
  }
  kit.box(-0.16f, 0.86f, 0.285f, 1.36f, 0.03f, 0.035f, K::TIMBER);
  kit.box(-0.16f, 0.7f, 0.285f, 1.36f, 0.02f, 0.025f, K::WOOD);
  // Two madder jars with grain lids, on brackets at the corner posts.
  for (float x : {-0.74f, 0.52f}) {
    kit.box(x, 0.52f, 0.32f, 0.15f, 0.02f, 0.13f, K::WOOD);
    parts::jar(kit, {x, 0.54f, 0.32f}, 0.18f, 0.06f, MADDER, GRAIN);
  }
  // The sign post with its arm and a grain banner.
  kit.box(0.75f, 0.068f, 0.46f, 0.05f, 1.06f - 0.068f, 0.05f, K::TIMBER);
  kit.box(0.62f, 1.03f, 0.46f, 0.3f, 0.035f, 0.04f, K::TIMBER);
  parts::card(kit, {0.52f, 1.07f - 0.045f, 0.46f}, {0.7f, 1.07f - 0.045f, 0.46f},
              {0.7f, 0.7f, 0.46f}, {0.52f, 0.72f, 0.46f}, GRAIN);
  if (level >= 2) shelter(kit, 0.63f, -0.25f, 0.6f, 1.0f, 0.66f, K::STRAW, false);
  if (level == 3) shelter(kit, -0.4f, 0.59f, 1.04f, 0.48f, 0.54f, MADDER, false);
  // One barrel more than the level along the front.
  for (int j = 0; j < level + 1; ++j) {
    parts::barrel(kit, {-0.65f + 0.31f * float(j), 0.068f, 0.61f}, 0.2f, 0.075f,
                  darken(K::WOOD, 0.1f));
  }
}

}  // namespace vellmar::OccupationalModels
