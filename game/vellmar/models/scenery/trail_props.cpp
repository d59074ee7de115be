// The trail's props: gateway, weapon rack, ore heap, burnt sill and seized beams, jar, crate,
// dry-stone wall, fence and fallen tree.
#include <cmath>

#include "game/vellmar/models/scenery/landscape_props.hpp"

namespace vellmar {

namespace {
using K = VillageMesh;
// Builds the trail's props, each function adding its own pieces to the mesh the caller passes in,
// with no order between them. A box or round form is placed by the middle of its underside, so
// stacked pieces start at the height where the one below ends. Repeated pieces take position, size
// or shade from the loop index, so every build gives the same shape. The helper here wraps a
// variant into 0 to n - 1 for a positive n, negative values too: -1 with n = 3 gives 2, where a
// plain % would give -1.
int _mod(int v, int n) { return ((v % n) + n) % n; }
}  // namespace

namespace props {

void trail_gate(VillageMesh& kit) {
  const glm::vec4 iron = color_hex("475359");
  for (float s : {-1.0f, 1.0f}) {
    const float x = s * 0.68f;
    kit.box(x, 0, 0, 0.28f, 0.19f, 0.28f, K::STONE);
    kit.box(x, 0.19f, 0, 0.3f, 0.025f, 0.3f, lighten(K::STONE, 0.12f));
    kit.box(x, 0, 0, 0.16f, 1.42f, 0.17f, K::TIMBER);
    const float lx = s * 0.82f * 0.68f;
    kit.box(lx, 1.0f, 0.1f, 0.025f, 0.025f, 0.17f, iron);  // bracket from the post
    kit.box(lx, 0.99f, 0.18f, 0.13f, 0.016f, 0.13f, iron);
    box_lantern(kit, {lx, 0.84f, 0.18f}, {0.11f, 0.15f, 0.11f}, color_hex("e8bd6a"), 0.85f);
    // This plate's top, 0.825 + 0.016, meets the lantern's underside at 0.84, and the plate above
    // starts at its top, 0.99.
    kit.box(lx, 0.825f, 0.18f, 0.13f, 0.016f, 0.13f, iron);
  }
  kit.box(0, 1.22f, 0, 1.66f, 0.15f, 0.22f, K::WOOD);
  kit.box(0, 0.95f, 0.09f, 0.76f, 0.24f, 0.035f, color_hex("7a3e31"));
  kit.box(0, 0.975f, 0.109f, 0.68f, 0.022f, 0.006f, color_hex("d8b66c"));
  kit.roof(1.98f, 0.68f, 1.57f, 0.25f, K::TILE);
}

void weapon_rack(VillageMesh& kit) {
  for (float s : {-1.0f, 1.0f}) {
    kit.box(s * 0.55f, 0, 0, 0.07f, 0.86f, 0.07f, K::TIMBER);
    kit.box(s * 0.55f, 0, 0, 0.08f, 0.05f, 0.48f, K::WOOD);
  }
  for (float y : {0.23f, 0.71f}) kit.box(0, y, 0, 1.25f, 0.045f, 0.05f, K::WOOD);
  for (int j = 0; j < 4; ++j) {
    // Each shaft is 0.08 taller than the last, from 0.91 to 1.15, and its head starts at that
    // height.
    const float x = -0.44f + 0.28f * float(j), top = 0.91f + 0.08f * float(j);
    kit.round_form({x, 0, 0.05f}, top, 0.032f, 0.029f, K::WOOD, 6);
    if (j == 0) {
      kit.box(x, top, 0.05f, 0.1f, 0.36f, 0.025f, K::TILE);
    } else if (j == 1) {
      kit.box(x, top, 0.05f, 0.22f, 0.26f, 0.07f, K::STONE);
    } else {
      // A top radius of 0 closes the four-sided form to a point.
      kit.round_form({x, top, 0.05f}, 0.36f, 0.085f, 0.0f, color_hex("c3d3cf"), 4);
    }
  }
}

void ore_heap(VillageMesh& kit, int variant) {
  static const char* NUGGETS[3] = {"bc7956", "8eabb1", "d0b46d"};
  const glm::vec4 nugget = color_hex(NUGGETS[_mod(variant, 3)]);
  for (int j = 0; j < 8; ++j) {
    glm::vec3 at(0.3f * std::cos(2.4f * float(j)), 0.0f, 0.27f * std::sin(2.4f * float(j)));
    // The last three stones form the upper layer, drawn in to half the radius so that they rest on
    // the five below.
    if (j >= 5) at = glm::vec3(0.5f * at.x, 0.18f, 0.5f * at.z);
    kit.round_form(at, 0.23f, 0.21f, 0.13f, darken(K::STONE, 0.19f), 6);
    kit.round_form(at + glm::vec3(0.06f, 0.16f, 0.05f), 0.14f, 0.11f, 0.064f, nugget, 5);
  }
}

void scorched_sill(VillageMesh& kit) {
  for (int j = 0; j < 5; ++j) {
    kit.bridge_prism(-0.72f + 0.18f * float(j), -0.24f + 0.23f * float(j), 0.11f, 0.08f, 0.085f,
                     0.13f * float(j), 0.1f, color_hex("49433b"));
  }
  for (float x : {-0.43f, 0.18f}) kit.box(x, 0, 0.26f, 0.19f, 0.16f, 0.29f, color_hex("853e30"));
}

void seized_beams(VillageMesh& kit) {
  for (int j = 0; j < 3; ++j) {
    const float a = 0.15f + 0.07f * float(j), b = 0.17f + 0.05f * float(j);
    kit.bridge_prism(-0.68f, 0.82f, a, b, 0.14f, 0.18f * float(j), 0.16f, color_hex("655045"));
    // The beam's height at x 0.14, between a at x -0.68 and b at x 0.82. The 1.5 is that span and
    // must change with the beam's ends; for j = 0 this gives about 0.161.
    const float top = a + (b - a) * (0.14f + 0.68f) / 1.5f;
    kit.box(0.14f, top, 0.18f * float(j), 0.13f, 0.15f, 0.18f, color_hex("853e30"));
  }
}

void trail_jar(VillageMesh& kit, int variant) {
  const glm::vec4 glaze = color_hex(_mod(variant, 2) == 1 ? "64837d" : "a06143");
  kit.round_form({0, 0, 0}, 0.14f, 0.2f, 0.32f, glaze, 10);
  // Each tier starts with the radius the one below ended on, 0.32 here, so the jar's outline has
  // no step.
  kit.round_form({0, 0.14f, 0}, 0.34f, 0.32f, 0.25f, lighten(glaze, 0.07f), 10);
  kit.round_form({0, 0.48f, 0}, 0.15f, 0.25f, 0.15f, glaze, 10);
  kit.round_form({0, 0.63f, 0}, 0.06f, 0.19f, 0.19f, K::TIMBER, 10);
}

void trail_crate(VillageMesh& kit) {
  kit.box(0, 0, 0, 0.78f, 0.66f, 0.71f, K::WOOD);
  for (float x : {-0.33f, 0.33f}) kit.box(x, 0, 0, 0.06f, 0.67f, 0.73f, K::TIMBER);
  for (float y : {0.06f, 0.55f}) kit.box(0, y, 0, 0.8f, 0.04f, 0.73f, K::STRAW);
  kit.bridge_prism(-0.32f, 0.32f, 0.12f, 0.55f, 0.07f, 0.37f, 0.055f, lighten(K::WOOD, 0.2f));
}

void trail_wall(VillageMesh& kit) {
  for (int j = 0; j < 7; ++j) {
    // Columns 0, 3 and 6 get a third tier, which raises both ends and the middle.
    const int tiers = j % 3 == 0 ? 3 : 2;
    for (int tier = 0; tier < tiers; ++tier) {
      kit.box(0.53f * float(j - 3), 0.34f * float(tier), 0, 0.51f, 0.33f, 0.51f,
              darken(K::STONE, 0.08f * float((j + tier) % 3)));
    }
  }
}

void trail_fence(VillageMesh& kit) {
  for (int j = 0; j < 9; ++j) {
    kit.round_form({0.4f * float(j - 4), 0, 0}, 1.1f + 0.15f * float(j % 3), 0.07f, 0.055f,
                   K::STRAW, 7);
  }
  // The rails reach 1.8 each way, 0.2 past the outermost canes at 1.6.
  for (float y : {0.32f, 0.78f}) kit.box(0, y, 0.07f, 3.6f, 0.06f, 0.05f, K::WOOD);
}

void fallen_tree(VillageMesh& kit) {
  kit.fallen_limb({-1.71f, 0.22f, -0.04f}, {0.12f, 0.2f, 0.04f}, 0.24f, 0.2f);
  // Starts 0.001 before the first length ends, with the same 0.2 radius, so the trunk shows no
  // crack at the joint.
  kit.fallen_limb({0.119f, 0.2f, 0.04f}, {1.7f, 0.15f, -0.03f}, 0.2f, 0.14f);
  kit.fallen_limb({-1.14f, 0.23f, -0.01f}, {-1.44f, 0.49f, -0.26f}, 0.115f, 0.058f);
  kit.fallen_limb({0.48f, 0.22f, 0.03f}, {0.81f, 0.53f, 0.17f}, 0.095f, 0.044f);
}

}  // namespace props
}  // namespace vellmar
