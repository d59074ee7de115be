// The restaurant: the canteen under a red roof with the banner sign on its pole, the glyph on
// both faces, a brass name board and two red lanterns.
#include <algorithm>

#include "game/vellmar/models/buildings/occupational_models.hpp"
#include "game/vellmar/models/buildings/occupational_parts.hpp"

namespace vellmar::OccupationalModels {

using K = VillageMesh;

void restaurant(VillageMesh& kit, int level) {
  const int lv = std::clamp(level, 1, 3);
  canteen(kit, lv, true);
  restaurant_sign(kit, lv);
  const glm::vec4 red = color_hex("b94327"), gold = color_hex("efb652");
  const float keave = lv == 1 ? 0.82f : lv == 2 ? 0.94f : 1.06f;
  for (float x : {-1.32f, -0.43f}) {
    kit.box(x, 0.615f, 0.68f, 0.16f, 0.025f, 0.16f, gold);
    kit.box(x, 0.64f, 0.68f, 0.14f, 0.19f, 0.14f, red);
    kit.box(x, 0.83f, 0.68f, 0.1f, 0.02f, 0.1f, gold);
    kit.box(x, 0.85f, 0.68f, 0.008f, std::max(0.0f, keave - 0.85f), 0.008f, K::TIMBER);
  }
}

void restaurant_sign(VillageMesh& kit, int level) {
  const int lv = std::clamp(level, 1, 3);
  const glm::vec4 oak = color_hex("553423"), brass = color_hex("eab662");
  const glm::vec4 cloth = color_hex("ffdf99"), trim = color_hex("a32d22");
  const float y = 1.58f + 0.08f * float(lv - 1), x = 1.34f, cz = 0.405f;
  // The pole on its stone foot, with a brass finial; the arm and two trim hangers.
  kit.box(x, 0.0f, 0.84f, 0.12f, 0.12f, 0.12f, K::STONE);
  kit.box(x, 0.12f, 0.84f, 0.045f, y, 0.045f, oak);
  kit.round_form({x, 0.12f + y, 0.84f}, 0.05f, 0.03f, 0.001f, brass, 8);
  kit.box(x, y, 0.52f, 0.04f, 0.04f, 0.98f, oak);
  for (float z : {0.16f, 0.65f}) kit.box(x, y - 0.06f, z, 0.014f, 0.06f, 0.014f, trim);
  // The banner: a trim frame, the cloth on both faces and two swallowtail points below it.
  const float bottom = y - 0.87f, mid = y - 0.465f;
  kit.box(x, bottom, cz, 0.024f, 0.81f, 0.58f, trim);
  for (float s : {-1.0f, 1.0f}) {
    const float fx = x + s * 0.0125f;
    parts::facing_quad(kit, {fx, mid - 0.36f, cz - 0.25f}, {fx, mid - 0.36f, cz + 0.25f},
                       {fx, mid + 0.36f, cz + 0.25f}, {fx, mid + 0.36f, cz - 0.25f}, {s, 0, 0},
                       cloth);
  }
  for (float s : {-1.0f, 1.0f}) {
    const float z0 = cz + (s < 0 ? -0.29f : 0.0f), z1 = z0 + 0.29f;
    parts::card(kit, {x, bottom, z0}, {x, bottom, z1}, {x, bottom - 0.15f, 0.5f * (z0 + z1)},
                {x, bottom - 0.15f, 0.5f * (z0 + z1)}, trim);
  }
  // The glyph on each face, its horizontal axis mirrored so that it reads from that side: seen
  // from +x the reader's right is -z, seen from -x it is +z.
  const std::vector<glm::vec2>& ink = sign_ink();
  for (float s : {-1.0f, 1.0f}) {
    const float fx = x + s * 0.018f;
    for (std::size_t i = 0; i + 2 < ink.size(); i += 3) {
      auto at = [&](glm::vec2 g) { return glm::vec3(fx, mid + g.y, cz - s * g.x); };
      parts::facing_triangle(kit, at(ink[i]), at(ink[i + 1]), at(ink[i + 2]), {s, 0, 0}, oak);
    }
  }
  // The brass name board over the kitchen front with an oak face, a crest and three studs.
  const float top = lv == 1 ? 0.82f : lv == 2 ? 0.94f : 1.06f, by = top - 0.25f;
  kit.box(-0.86f, by, 0.675f, 0.68f, 0.24f, 0.03f, brass);
  kit.box(-0.86f, by + 0.035f, 0.692f, 0.6f, 0.17f, 0.006f, oak);
  kit.box(-0.86f, by + 0.24f, 0.675f, 0.16f, 0.05f, 0.03f, brass);
  for (int i = 0; i < 3; ++i) {
    kit.box(-1.06f + 0.2f * float(i), by + 0.105f, 0.697f, 0.03f, 0.03f, 0.008f, brass);
  }
}

}  // namespace vellmar::OccupationalModels
