// The quarry (a cutting yard with split rocks and a hoist) and the mine (an adit between slate
// boulders with a rail track and an ore cart).
#include "game/vellmar/models/buildings/occupational_models.hpp"
#include "game/vellmar/models/buildings/occupational_parts.hpp"

namespace vellmar::OccupationalModels {

using K = VillageMesh;

namespace {

const glm::vec4& _slate() {
  static const glm::vec4 c = color_hex("79898a");
  return c;
}
const glm::vec4& _pale() {
  static const glm::vec4 c = color_hex("b6b29e");
  return c;
}
const glm::vec4& _iron() {
  static const glm::vec4 c = color_hex("455358");
  return c;
}

void _quarry(VillageMesh& kit, int level) {
  shelter(kit, -0.19f, -0.18f, 0.56f, 0.43f, 0.43f, K::TILE, false);
  // The cutting bench under the shed with a pale block and four iron wedges in its cut.
  kit.box(-0.19f, 0.0f, -0.18f, 0.36f, 0.14f, 0.2f, K::TIMBER);
  kit.box(-0.19f, 0.14f, -0.18f, 0.26f, 0.11f, 0.16f, _pale());
  for (int i = 0; i < 4; ++i) {
    kit.round_form({-0.28f + 0.06f * float(i), 0.25f, -0.18f}, 0.04f, 0.012f, 0.004f, _iron(), 4);
  }
  // Three split rocks, each 0.052 smaller than the last.
  const glm::vec3 at[3] = {{0.26f, 0, -0.22f}, {0.3f, 0, 0.14f}, {-0.02f, 0, 0.3f}};
  for (int i = 0; i < 3; ++i) {
    const float s = 0.3f - 0.052f * float(i);
    split_rock(kit, at[i], {s, s * 0.8f, s}, _slate(), 0.9f * float(i));
  }
  // The hoist: a tripod of two legs and a beam, a small wheel and a straw rope to the ground.
  for (float sz : {-1.0f, 1.0f}) {
    parts::bar(kit, {0.22f, 0.0f, 0.02f + sz * 0.12f}, {0.3f, 0.62f, 0.02f}, 0.03f, 0.03f,
               {1, 0, 0}, K::TIMBER);
  }
  wheel(kit, {0.3f, 0.56f, 0.02f}, 0.06f);
  kit.box(0.36f, 0.2f, 0.02f, 0.012f, 0.36f, 0.012f, K::STRAW);
  // A pale slab on the ground, and one stacked slab per level beside the bench.
  kit.box(-0.3f, 0.0f, 0.28f, 0.3f, 0.035f, 0.18f, _pale());
  for (int i = 0; i < level; ++i) {
    kit.box(-0.38f, 0.0f + 0.045f * float(i), 0.05f, 0.22f, 0.04f, 0.14f,
            darken(_pale(), 0.04f * float(i % 2)));
  }
}

void _mine(VillageMesh& kit, int level) {
  const glm::vec4 adit = color_hex("303a3c");
  // The adit: a dark mouth between two pairs of boulders under a large one.
  kit.box(0.0f, 0.0f, -0.3f, 0.26f, 0.36f, 0.12f, adit);
  for (float s : {-1.0f, 1.0f}) {
    split_rock(kit, {s * 0.26f, 0, -0.32f}, {0.26f, 0.46f, 0.24f}, _slate(), s * 0.4f);
    split_rock(kit, {s * 0.4f, 0, -0.12f}, {0.2f, 0.3f, 0.2f}, darken(_slate(), 0.06f), 1.3f * s);
  }
  split_rock(kit, {0.0f, 0.34f, -0.38f}, {0.44f, 0.26f, 0.3f}, lighten(_slate(), 0.04f), 0.2f);
  // Timber props with iron bands and the lintel over the mouth.
  for (float s : {-1.0f, 1.0f}) {
    kit.box(s * 0.14f, 0.0f, -0.22f, 0.045f, 0.38f, 0.045f, K::TIMBER);
    for (float y : {0.1f, 0.27f}) {
      kit.box(s * 0.14f, y, -0.22f, 0.05f, 0.018f, 0.05f, _iron());
    }
  }
  kit.box(0.0f, 0.38f, -0.22f, 0.36f, 0.05f, 0.06f, K::TIMBER);
  // The track out of the adit: five sleepers and two iron rails.
  for (int i = 0; i < 5; ++i) {
    kit.box(0.0f, 0.0f, -0.2f + 0.12f * float(i), 0.24f, 0.02f, 0.04f, K::TIMBER);
  }
  for (float s : {-1.0f, 1.0f}) kit.box(s * 0.07f, 0.02f, 0.05f, 0.016f, 0.014f, 0.56f, _iron());
  // A mine cart on four iron wheels holding four dark ore rocks.
  const float cz = 0.18f;
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      kit.round_form({sx * 0.07f - sx * 0.012f, 0.034f, cz + sz * 0.07f}, 0.004f, 0.032f, 0.032f,
                     _iron(), 8);
      kit.box(sx * 0.075f, 0.005f, cz + sz * 0.07f, 0.012f, 0.06f, 0.06f, _iron());
    }
  }
  kit.box(0.0f, 0.05f, cz, 0.16f, 0.12f, 0.22f, darken(K::WOOD, 0.25f));
  for (int i = 0; i < 4; ++i) {
    split_rock(kit, {-0.035f + 0.07f * float(i % 2), 0.17f, cz - 0.05f + 0.1f * float(i / 2)},
               {0.06f, 0.05f, 0.06f}, color_hex("3e3b3a"), 0.7f * float(i));
  }
  // A lamp on a post by the mouth.
  kit.box(0.24f, 0.0f, -0.1f, 0.03f, 0.32f, 0.03f, K::TIMBER);
  kit.box(0.24f, 0.32f, -0.1f, 0.06f, 0.07f, 0.06f, color_hex("deaf67"));
  // One pale ore rock per level beside the track.
  for (int i = 0; i < level; ++i) {
    split_rock(kit, {-0.26f, 0, 0.1f + 0.12f * float(i)}, {0.08f, 0.07f, 0.08f}, _pale(),
               1.1f * float(i));
  }
}

}  // namespace

void stone_yard(VillageMesh& kit, std::string_view kind, int level) {
  if (kind == "quarry") {
    _quarry(kit, level);
  } else if (kind == "mine") {
    _mine(kit, level);
  }
}

}  // namespace vellmar::OccupationalModels
