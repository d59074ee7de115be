// The village's small props: hand cart, rowing boat, stump, field inlet, reeds, wall segment,
// the stone well, and the box lantern the larger props hang up.
#include <cmath>
#include <cstdlib>

#include "game/vellmar/models/scenery/landscape_props.hpp"

namespace vellmar {

namespace {
using K = VillageMesh;
}  // namespace

void box_lantern(VillageMesh& kit, glm::vec3 at, glm::vec3 size, glm::vec4 light, float strength) {
  kit.box(at.x, at.y, at.z, size.x, size.y, size.z, glow_color(light, strength));
}

namespace props {

void hand_cart(VillageMesh& kit) {
  kit.box(0, 0.1f, 0, 0.29f, 0.1f, 0.19f, K::WOOD);
  for (float z : {-0.1f, 0.1f})
    kit.round_form({0.03f, 0.01f, z}, 0.1f, 0.056f, 0.056f, K::TIMBER, 7);
  for (float z : {-0.07f, 0.07f}) kit.box(-0.235f, 0.16f, z, 0.18f, 0.02f, 0.02f, K::WOOD);
}

void rowing_boat(VillageMesh& kit) {
  const glm::vec4 hull = color_hex("8e7256");
  for (int j = 0; j < 7; ++j) {
    const float x = 0.123f * float(j - 3);
    const float width = 0.33f - 0.019f * float((j - 3) * (j - 3));
    kit.box(x, 0.012f, 0, 0.133f, 0.063f, width, hull);
    for (float s : {-1.0f, 1.0f}) {
      kit.box(x, 0.073f, s * 0.46f * width, 0.133f, 0.045f + 0.01f * float(std::abs(j - 3)), 0.02f,
              K::TIMBER);
    }
  }
  for (float x : {-0.13f, 0.16f}) kit.box(x, 0.075f, 0, 0.035f, 0.018f, 0.28f, K::WOOD);
}

void stump(VillageMesh& kit) {
  kit.round_form({0, 0, 0}, 0.11f, 0.092f, 0.079f, color_hex("825b42"), 9);
  kit.round_form({0, 0.11f, 0}, 0.004f, 0.07f, 0.07f, color_hex("d4ad71"), 9);
}

void inlet(VillageMesh& kit) {
  kit.box(0, -0.04f, 0, 0.046f, 0.54f, 0.046f, K::TIMBER);
  kit.box(0, 0.34f, 0, 0.34f, 0.14f, 0.044f, K::WOOD);  // the view prints the label on it
}

void reeds(VillageMesh& kit) {
  for (int i = 0; i < 8; ++i) {
    const float x = float(kit.rng.range_real(-0.17, 0.17));
    const float z = float(kit.rng.range_real(-0.11, 0.11));
    const float h = float(kit.rng.range_real(0.14, 0.3));
    kit.round_form({x, 0, z}, h, 0.035f, 0.001f, color_hex("9aab7e"), 4, {0.06f, 0.01f});
  }
}

void wall(VillageMesh& kit) {
  kit.box(0, 0, 0, 0.98f, 0.66f, 0.38f, K::STONE);
  for (float x : {-0.32f, 0.0f, 0.32f}) kit.box(x, 0.66f, 0, 0.2f, 0.12f, 0.37f, K::STONE);
}

void well(VillageMesh& kit) {
  // A stone drum holding a disc of dark water.
  kit.round_form({0, 0, 0}, 0.16f, 0.21f, 0.23f, K::STONE, 10);
  kit.round_form({0, 0.16f, 0}, 0.005f, 0.16f, 0.16f, color_hex("586c68"), 10);
}

}  // namespace props
}  // namespace vellmar
