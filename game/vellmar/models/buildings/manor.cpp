// The manor: a hall at the back of a walled court, entered through a roofed gate.
#include "game/vellmar/models/buildings/building_models.hpp"

namespace vellmar {

namespace {
using K = VillageMesh;

struct ManorColors {
  glm::vec4 vermilion = color_hex("9a5142");
  glm::vec4 roof_tile = color_hex("687f88");
  glm::vec4 fired_tile = color_hex("b5654e");
  glm::vec4 ivory = color_hex("eadbbd");
  glm::vec4 gold = color_hex("dbb771");
};

void _hall(VillageMesh& kit, const ManorColors& c) {
  kit.box(0, 0.09f, -0.37f, 1.53f, 0.14f, 0.77f, lighten(K::STONE, 0.12f));
  kit.box(0, 0.23f, -0.45f, 1.37f, 0.6f, 0.55f, c.ivory);
  for (float x : {-0.6f, -0.22f, 0.22f, 0.6f}) {
    kit.box(x, 0.23f, -0.03f, 0.063f, 0.64f, 0.061f, c.vermilion);
  }
  kit.box(0, 0.78f, -0.2f, 1.49f, 0.095f, 0.47f, c.vermilion);
  kit.box(0, 0.23f, -0.165f, 0.39f, 0.49f, 0.02f, K::TIMBER);
  for (float x : {-0.46f, 0.46f}) kit.window({x, 0.4f, -0.16f}, 0.21f, 0.23f);
  kit.roof(1.76f, 1.08f, 0.88f, 0.34f, c.fired_tile, -0.35f);
  kit.box(0, 1.213f, -0.35f, 1.78f, 0.032f, 0.066f, color_hex("885448"));
  // The name plaque on the beam's front, with three gold marks.
  kit.box(0, 0.776f, 0.041f, 0.36f, 0.104f, 0.012f, color_hex("314d4b"));
  for (int k = 0; k < 3; ++k) {
    kit.box(-0.1f + 0.1f * float(k), 0.805f, 0.049f, 0.05f, 0.045f, 0.005f, c.gold);
  }
  // Three steps from the platform down to the court.
  for (int k = 0; k < 3; ++k) {
    kit.box(0, 0.09f, 0.04f + 0.05f * float(k), 0.46f, 0.105f - 0.035f * float(k), 0.05f,
            K::STONE);
  }
}

void _court(VillageMesh& kit, const ManorColors& c) {
  for (float s : {-1.0f, 1.0f}) {
    kit.box(s * 0.87f, 0.065f, 0, 0.085f, 0.35f, 1.72f, c.ivory);
    kit.box(s * 0.87f, 0.415f, 0, 0.115f, 0.045f, 1.75f, c.roof_tile);
    kit.box(s * 0.62f, 0.065f, 0.83f, 0.52f, 0.35f, 0.08f, c.ivory);
    kit.box(s * 0.62f, 0.415f, 0.83f, 0.55f, 0.045f, 0.11f, c.roof_tile);
    kit.box(s * 0.3f, 0.065f, 0.83f, 0.07f, 0.59f, 0.07f, c.vermilion);  // gate post
    // A stone lantern in the court.
    kit.round_form({s * 0.48f, 0.09f, 0.63f}, 0.15f, 0.083f, 0.087f, K::STONE);
    kit.round_form({s * 0.48f, 0.24f, 0.63f}, 0.13f, 0.066f, 0.036f, K::STONE);
    // A hanging lantern under the gate lintel (coloured, not glowing).
    const float x = s * 0.245f;
    kit.round_form({x, 0.47f, 0.87f}, 0.014f, 0.03f, 0.042f, color_hex("ba6845"));
    kit.round_form({x, 0.484f, 0.87f}, 0.07f, 0.046f, 0.046f, color_hex("dc9860"));
    kit.round_form({x, 0.554f, 0.87f}, 0.016f, 0.042f, 0.02f, color_hex("d7ad64"));
  }
  kit.box(0, 0.58f, 0.82f, 0.7f, 0.11f, 0.13f, c.vermilion);
  kit.box(0, 0.6f, 0.889f, 0.24f, 0.07f, 0.008f, color_hex("d8af66"));
  kit.roof(0.93f, 0.44f, 0.72f, 0.13f, c.roof_tile, 0.78f);
}
}  // namespace

void magistrates_house(VillageMesh& kit) {
  const ManorColors colors;
  kit.box(0, 0, 0, 1.96f, 0.07f, 1.94f, K::STONE);
  kit.box(0, 0.065f, 0, 1.79f, 0.025f, 1.77f, color_hex("c9bda6"));
  _hall(kit, colors);
  _court(kit, colors);
}

}  // namespace vellmar
