// The armory (a stone keep with a spear rack and a walled yard) and the warehouse (a long store
// whose thatch gives way to tile as it grows).
#include <cmath>

#include "game/vellmar/models/buildings/occupational_models.hpp"
#include "game/vellmar/models/buildings/occupational_parts.hpp"

namespace vellmar::OccupationalModels {

using K = VillageMesh;

void armory(VillageMesh& kit, int level) {
  const float l = float(level), h = 0.69f + 0.19f * l;
  kit.stone_pad(1.92f, 0.93f, 0.065f);
  // The keep: a stone block with a dark band under a tiled roof.
  kit.box(-0.51f, 0.065f, -0.07f, 0.68f, h - 0.065f, 0.62f, K::STONE);
  kit.box(-0.51f, h, -0.07f, 0.64f, 0.07f, 0.58f, darken(K::STONE, 0.18f));
  kit.origin.x -= 0.51f;
  kit.roof(0.85f, 0.83f, h + 0.07f, 0.27f, K::TILE, -0.07f);
  kit.origin.x += 0.51f;
  // The keep door with one iron-dark timber band per level, and two arrow slits.
  const float front = -0.07f + 0.31f;
  kit.box(-0.51f, 0.065f, front, 0.22f, 0.4f, 0.025f, K::TIMBER);
  for (int i = 0; i < level; ++i) {
    kit.box(-0.51f, 0.12f + 0.11f * float(i), front + 0.014f, 0.23f, 0.03f, 0.012f,
            darken(K::TIMBER, 0.35f));
  }
  for (float x : {-0.73f, -0.29f}) {
    kit.box(x, h - 0.3f, front, 0.035f, 0.16f, 0.012f, color_hex("2f2a27"));
  }
  // The yard: a stone wall with four merlons at the back.
  kit.box(0.42f, 0.065f, -0.38f, 0.9f, 0.34f, 0.1f, K::STONE);
  for (int i = 0; i < 4; ++i) {
    kit.box(0.05f + 0.245f * float(i), 0.405f, -0.38f, 0.11f, 0.09f, 0.1f, K::STONE);
  }
  if (level >= 2) kit.box(0.9f, 0.065f, -0.12f, 0.1f, 0.3f, 0.44f, K::STONE);
  // The spear rack: two posts, two rails and 4 + level spears with steel-green heads.
  const int spears = 4 + level;
  const float rack_x = 0.3f, rack_z = -0.22f, span = 0.5f;
  for (float s : {-1.0f, 1.0f}) {
    kit.box(rack_x + s * span / 2, 0.065f, rack_z, 0.04f, 0.5f, 0.04f, K::TIMBER);
  }
  for (float y : {0.2f, 0.46f}) {
    kit.box(rack_x, 0.065f + y, rack_z, span + 0.04f, 0.028f, 0.03f, K::WOOD);
  }
  for (int i = 0; i < spears; ++i) {
    const float x = rack_x - span / 2 + span * (float(i) + 0.5f) / float(spears);
    kit.box(x, 0.08f, rack_z + 0.03f, 0.014f, 0.62f, 0.014f, K::WOOD);
    kit.round_form({x, 0.7f, rack_z + 0.03f}, 0.085f, 0.016f, 0.001f, color_hex("a3b7b3"), 4);
  }
  // A bench with a whetstone, a madder drum with a grain head and the banner.
  kit.box(0.5f, 0.2f, 0.26f, 0.42f, 0.03f, 0.13f, K::TIMBER);
  for (float s : {-1.0f, 1.0f})
    kit.box(0.5f + s * 0.17f, 0.065f, 0.26f, 0.04f, 0.135f, 0.1f, K::TIMBER);
  kit.box(0.56f, 0.23f, 0.26f, 0.12f, 0.035f, 0.05f, color_hex("8d8a80"));
  kit.round_form({0.05f, 0.065f, 0.27f}, 0.17f, 0.09f, 0.09f, MADDER, 10);
  kit.round_form({0.05f, 0.235f, 0.27f}, 0.012f, 0.094f, 0.09f, GRAIN, 10);
  parts::banner(kit, 0.86f, 0.065f, 0.34f, h + 0.21f, 0.22f, 0.3f, MADDER);
  if (level == 3) shelter(kit, 0.42f, -0.13f, 0.82f, 0.46f, 0.78f, K::TILE, false);
}

namespace {

// Thatch courses: `rows` rows of `count` bundles per slope, lying on the roof like the kit's
// roof surface, each a little proud of it.
void _thatch(VillageMesh& kit, float w, float d, float eave, float rise, int rows, int count) {
  for (float side : {-1.0f, 1.0f}) {
    for (int r = 0; r < rows; ++r) {
      const float t0 = 0.18f + 0.4f * float(r), t1 = t0 + 0.32f;
      for (int i = 0; i < count; ++i) {
        const float x0 = w * (float(i) / float(count) - 0.5f), x1 = x0 + w / float(count);
        auto p = [&](float x, float t) {
          return K::roof_point(x, t, side, w, d, eave, rise, 0.0f) + glm::vec3(0, 0.014f, 0);
        };
        const glm::vec4 c = darken(K::STRAW, 0.04f + 0.03f * float((i + r) % 3));
        parts::facing_quad(kit, p(x0, t0), p(x1, t0), p(x1, t1), p(x0, t1), {0, 1, 0}, c);
      }
    }
  }
}

}  // namespace

void warehouse(VillageMesh& kit, int level) {
  const float e = 0.76f + 0.085f * float(level - 1);
  const glm::vec4 wall = level == 1 ? color_hex("d2b790") : color_hex("e1d5b8");
  // The stone plinth and the wooden floor.
  kit.box(0, 0, 0, 0.94f, 0.07f, 0.9f, darken(K::STONE, 0.1f));
  kit.box(0, 0.07f, 0, 0.88f, 0.02f, 0.84f, K::WOOD);
  // Walls between timber posts, with ventilation slats high on the front.
  kit.box(0, 0.09f, -0.03f, 0.84f, e - 0.09f, 0.68f, wall);
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      kit.box(sx * 0.42f, 0.07f, -0.03f + sz * 0.34f, 0.05f, e - 0.07f, 0.05f, K::TIMBER);
    }
  }
  const float front = -0.03f + 0.34f;
  for (float x : {-0.27f, 0.27f}) {
    for (int i = 0; i < 5; ++i) {
      kit.box(x, e - 0.2f + 0.032f * float(i), front + 0.005f, 0.2f, 0.014f, 0.016f, K::TIMBER);
    }
  }
  // Double doors standing open a little, and the jade plaque with a grain ear above them.
  kit.box(0, 0.09f, front, 0.36f, 0.46f, 0.02f, darken(K::TIMBER, 0.2f));
  for (float s : {-1.0f, 1.0f}) {
    kit.box(s * 0.095f, 0.09f, front + 0.012f, 0.17f, 0.44f, 0.02f, K::TIMBER);
    kit.box(s * 0.095f, 0.27f, front + 0.024f, 0.15f, 0.02f, 0.006f, darken(K::TIMBER, 0.3f));
  }
  kit.box(0, 0.57f, front + 0.005f, 0.2f, 0.1f, 0.02f, JADE);
  kit.box(0, 0.59f, front + 0.016f, 0.012f, 0.06f, 0.006f, GRAIN);
  for (int k = 0; k < 4; ++k) {
    kit.box((k % 2 == 0 ? -0.012f : 0.012f), 0.61f + 0.014f * float(k / 2), front + 0.017f, 0.014f,
            0.016f, 0.006f, GRAIN);
  }
  // Three grain sacks in the doorway and a crate with a sack on it by the door.
  for (int i = 0; i < 3; ++i) {
    parts::sack(kit, {-0.1f + 0.1f * float(i), 0.09f, front + 0.08f}, 0.045f, GRAIN);
  }
  parts::crate(kit, 0.3f, 0.07f, front + 0.12f, 0.16f, 0.14f, 0.14f, darken(K::WOOD, 0.12f));
  parts::sack(kit, {0.3f, 0.228f, front + 0.12f}, 0.04f, GRAIN);
  // Straw with thatch courses at level 1, grey tile above; a raised vent ridge at level 3.
  if (level == 1) {
    kit.roof(0.947f, 0.83f, e, 0.25f, K::STRAW, -0.03f);
    kit.origin.z -= 0.03f;
    _thatch(kit, 0.947f, 0.83f, e, 0.25f, 2, 12);
    kit.origin.z += 0.03f;
  } else {
    const glm::vec4 tile = color_hex("637573");
    kit.roof(0.947f, 0.83f, e, 0.25f, tile, -0.03f);
    if (level == 3) {
      const float ridge = e + 0.25f;
      kit.box(0, ridge - 0.01f, -0.03f, 0.5f, 0.08f, 0.14f, wall);
      for (int i = 0; i < 6; ++i) {
        kit.box(-0.2f + 0.08f * float(i), ridge + 0.01f, 0.045f, 0.03f, 0.05f, 0.006f, K::TIMBER);
      }
      kit.origin.y += ridge + 0.07f;
      kit.roof(0.58f, 0.26f, 0.0f, 0.07f, tile, -0.03f);
      kit.origin.y -= ridge + 0.07f;
    }
  }
}

}  // namespace vellmar::OccupationalModels
