// The market quay on its piles, the farm plot and the pasture with its sheep.
#include <algorithm>

#include "game/vellmar/models/buildings/building_models.hpp"

namespace vellmar {

namespace {
using K = VillageMesh;

// Builds the pen in layers upward, with each height picking up where the one below ends: the pad
// tops out at 0.042, the ground slab on it at 0.056. The caller has already clamped the level,
// which here sets only the number of sheep.
void _pasture(VillageMesh& kit, int level) {
  kit.stone_pad(0.96f, 0.96f, 0.042f);
  kit.box(0, 0.042f, 0, 0.84f, 0.014f, 0.84f, color_hex("9b8869"));
  for (float y : {0.11f, 0.2f}) {
    for (float s : {-1.0f, 1.0f}) {
      kit.box(0, y, s * 0.43f, 0.88f, 0.028f, 0.026f, K::WOOD);
      kit.box(s * 0.43f, y, 0, 0.026f, 0.028f, 0.88f, K::WOOD);
    }
  }
  for (float s : {-1.0f, 1.0f}) {
    // Posts run along the two x sides only, at z -0.42, -0.14, 0.14 and 0.42; the end ones also
    // meet the rails of the z sides at the corners.
    for (int j = 0; j < 4; ++j) {
      kit.box(s * 0.43f, 0.042f, -0.42f + 0.28f * float(j), 0.046f, 0.24f, 0.046f, K::TIMBER);
    }
  }
  // The straw-roofed shelter at the back.
  kit.plank_pad(0.56f, 0.3f, 0.032f, -0.08f, -0.24f);
  for (float x : {-0.32f, 0.16f}) {
    kit.box(x, 0, -0.35f, 0.04f, 0.38f, 0.04f, K::TIMBER);
    kit.box(x, 0, -0.13f, 0.04f, 0.32f, 0.04f, K::TIMBER);
  }
  // The roof call takes a z offset but no x, so the origin is moved to the middle of the posts
  // (-0.32 and 0.16 give -0.08) and then put back from the copy, which restores it without
  // rounding error.
  const glm::vec3 saved = kit.origin;
  kit.origin.x += -0.08f;
  kit.roof(0.62f, 0.36f, 0.37f, 0.13f, K::STRAW, -0.24f);
  kit.origin = saved;
  // Trough and haystack.
  kit.box(0.22f, 0.055f, 0.24f, 0.28f, 0.09f, 0.15f, darken(K::WOOD, 0.12f));
  kit.box(0.22f, 0.145f, 0.24f, 0.24f, 0.004f, 0.11f, color_hex("6ca3a8"));
  kit.round_form({-0.24f, 0.056f, 0.25f}, 0.14f, 0.11f, 0.085f, K::STRAW, 9);
  kit.round_form({-0.24f, 0.196f, 0.25f}, 0.06f, 0.075f, 0.045f, lighten(K::STRAW, 0.08f), 9);
  const glm::vec4 fleece = color_hex("f2ead8"), dark = color_hex("4d433b");
  // Each sheep stands 0.2 further along x and 0.06 further back than the last. The legs are 0.05
  // tall and the body starts 0.03 up, so they end inside the fleece with no gap.
  for (int i = 0; i < std::max(1, level); ++i) {
    const glm::vec3 sp(-0.16f + 0.2f * float(i), 0.055f, 0.06f - 0.06f * float(i));
    kit.round_form(sp + glm::vec3(0, 0.03f, 0), 0.12f, 0.092f, 0.082f, fleece, 9);
    kit.round_form(sp + glm::vec3(0.085f, 0.07f, 0.02f), 0.065f, 0.048f, 0.044f, dark);
    for (float lx : {-0.045f, 0.045f}) {
      for (float lz : {-0.03f, 0.03f}) kit.box(sp.x + lx, sp.y, sp.z + lz, 0.022f, 0.05f, 0.022f, dark);
    }
  }
}
}  // namespace

void dock(VillageMesh& kit, int level) {
  level = std::clamp(level, 1, 3);
  // Planks are 0.113 wide on a 0.119 pitch, leaving gaps of 0.006; the 7.5 centres the sixteen on
  // x = 0, from -0.8925 to 0.8925.
  for (int j = 0; j < 16; ++j) {
    kit.box(0.119f * (float(j) - 7.5f), 0.043f, 0, 0.113f, 0.066f, 0.9f,
            darken(K::WOOD, 0.028f * float(j % 4)));
  }
  for (float x : {-0.86f, 0.86f}) {
    for (float z : {-0.37f, 0.37f}) {
      kit.round_form({x, -0.18f, z}, 0.5f, 0.065f, 0.059f, K::TIMBER, 9);
      kit.round_form({x, 0.232f, z}, 0.03f, 0.066f, 0.066f, K::STRAW, 9);
    }
  }
  for (float x : {-0.51f, 0.14f}) {
    for (float z : {-0.31f, 0.22f}) kit.box(x, 0.1f, z, 0.046f, 0.51f, 0.046f, K::TIMBER);
  }
  const glm::vec3 saved = kit.origin;
  kit.origin.x += -0.18f;
  kit.roof(0.91f, 0.7f, 0.61f, 0.15f, level == 1 ? K::STRAW : K::TILE, -0.05f);
  kit.origin = saved;
  // The bound is inclusive, so there is one crate more than the level: level 3 puts four at x
  // -0.6, -0.38, -0.16 and 0.06. Odd ones are taller, and the lid starts at 0.112 + h to follow.
  for (int n = 0; n <= level; ++n) {
    const float x = -0.6f + 0.22f * float(n), h = n % 2 == 1 ? 0.205f : 0.16f;
    kit.box(x, 0.112f, -0.27f, 0.19f, h, 0.21f, darken(K::WOOD, 0.12f));
    kit.box(x, 0.112f + h, -0.27f, 0.2f, 0.014f, 0.22f, K::TIMBER);
  }
  if (level >= 2) {  // the shop sign
    kit.box(0.62f, 0.1f, -0.29f, 0.07f, 0.85f, 0.07f, K::TIMBER);
    kit.box(0.47f, 0.88f, -0.29f, 0.39f, 0.045f, 0.056f, K::TIMBER);
    kit.quad({0.3f, 0.56f, -0.29f}, {0.55f, 0.52f, -0.29f}, {0.55f, 0.86f, -0.29f},
             {0.3f, 0.86f, -0.29f}, color_hex("af644a"));
  }
  if (level == 3) {  // a barrel on a stone block
    kit.box(0.49f, 0.12f, 0.24f, 0.42f, 0.11f, 0.25f, K::STONE);
    kit.round_form({0.5f, 0.23f, 0.24f}, 0.25f, 0.113f, 0.1f, K::TIMBER, 12);
    // The hoops' radius of 0.117 exceeds the barrel's widest 0.113, so they stand out from its
    // side.
    for (int k = 0; k < 4; ++k) {
      kit.round_form({0.5f, 0.26f + 0.04f * float(k), 0.24f}, 0.026f, 0.117f, 0.117f, K::STRAW,
                     12);
    }
  }
}

void field(VillageMesh& kit, std::string_view kind, int level) {
  if (kind == "pasture") {
    _pasture(kit, std::clamp(level, 1, 3));
    return;
  }
  // Any kind other than "pasture" ends here, and the level has no effect. The corner order makes
  // the face look up.
  kit.quad({-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f},
           color_hex("b69972"));
}

}  // namespace vellmar
