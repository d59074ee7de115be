// The trail's carts: the two-wheeled passenger rickshaw under its arched canopy and the ore
// wagon with its load of veined slate.
#include <cmath>

#include "game/vellmar/models/scenery/landscape_props.hpp"

namespace vellmar {

namespace {
using K = VillageMesh;
// Builds two carts from boxes, round forms and single faces, all added to the mesh the caller
// passes in. Each cart function places its body and calls its own wheel helper twice, mirrored in
// x by the sign s. Both wheel helpers take their points from _rim and send flat pieces through
// _flat. The wheel centres stand at y 0.3, equal to the outer radius, so the wheels just touch y
// 0.
constexpr float TAU = 6.28318530717958647692f;

// A point of a wheel standing in the yz plane at `c`.
glm::vec3 _rim(glm::vec3 c, float r, int i, int segments) {
  // Angle 0 points along +z and a quarter turn along +y, so with 12 segments i = 3 is the top.
  // Callers pass i + 1 up to 12, which lands back on the first point and closes the ring.
  const float a = TAU * float(i) / float(segments);
  return c + glm::vec3(0.0f, r * std::sin(a), r * std::cos(a));
}

// Both faces of a flat piece in the wheel's plane.
void _flat(VillageMesh& kit, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 col) {
  kit.quad(a, b, c, d, col);
  // The reversed corner order flips the winding, so this face looks the other way.
  kit.quad(d, c, b, a, col);
}

void _rickshaw_wheel(VillageMesh& kit, glm::vec3 c, float out, glm::vec4 iron) {
  const int n = 12;
  // out is 1 or -1, so the tread widens away from the cart on either side.
  const glm::vec3 tread(out * 0.032f, 0.0f, 0.0f);
  for (int i = 0; i < n; ++i) {
    _flat(kit, _rim(c, 0.3f, i, n), _rim(c, 0.3f, i + 1, n), _rim(c, 0.24f, i + 1, n),
          _rim(c, 0.24f, i, n), iron);
    kit.quad(_rim(c, 0.3f, i, n), _rim(c, 0.3f, i, n) + tread, _rim(c, 0.3f, i + 1, n) + tread,
             _rim(c, 0.3f, i + 1, n), darken(iron, 0.1f));
    const float a = TAU * float(i) / float(n);
    const glm::vec3 across = 0.019f * glm::vec3(0.0f, std::cos(a), -std::sin(a));
    // The spoke ends at 0.25, past the tyre's inner edge at 0.24, so the two overlap without a
    // gap.
    const glm::vec3 tip = _rim(c, 0.25f, i, n);
    _flat(kit, c - across, tip - across, tip + across, c + across, K::WOOD);
    kit.triangle(
        c + glm::vec3(out * 0.004f, 0, 0), _rim(c, 0.065f, i, n) + glm::vec3(out * 0.004f, 0, 0),
        _rim(c, 0.065f, i + 1, n) + glm::vec3(out * 0.004f, 0, 0), lighten(K::WOOD, 0.13f));
  }
}

void _wagon_wheel(VillageMesh& kit, glm::vec3 c, glm::vec4 iron) {
  const int n = 12;
  for (int i = 0; i < n; ++i) {
    _flat(kit, _rim(c, 0.3f, i, n), _rim(c, 0.3f, i + 1, n), _rim(c, 0.23f, i + 1, n),
          _rim(c, 0.23f, i, n), iron);
    // A sawtooth of spoke triangles from the centre out to the tyre and back to 0.1.
    kit.triangle(c, _rim(c, 0.23f, i, n), _rim(c, 0.1f, i + 1, n), K::WOOD);
    kit.triangle(c, _rim(c, 0.1f, i + 1, n), _rim(c, 0.23f, i, n), K::WOOD);
  }
}
}  // namespace

namespace props {

void rickshaw_cart(VillageMesh& kit) {
  const glm::vec4 iron = color_hex("475359"), canopy = color_hex("587464");
  for (float s : {-1.0f, 1.0f}) {
    kit.box(s * 0.72f * 0.46f, 0.28f, 0.68f, 0.055f, 0.055f, 0.86f, K::WOOD);
    _rickshaw_wheel(kit, {s * 1.12f * 0.46f, 0.3f, -0.04f}, s, iron);
  }
  // The width is the shaft spacing plus one shaft's thickness, 0.6624 + 0.055, so the bar ends
  // flush with their outer faces.
  kit.box(0, 0.28f, 1.08f, 2.0f * 0.72f * 0.46f + 0.055f, 0.05f, 0.05f, K::WOOD);
  kit.box(0, 0.29f, -0.06f, 0.86f, 0.09f, 0.82f, K::WOOD);
  kit.box(0, 0.38f, -0.45f, 0.86f, 0.5f, 0.04f, K::TIMBER);
  for (float s : {-1.0f, 1.0f}) {
    kit.box(s * 0.415f, 0.38f, -0.06f, 0.03f, 0.3f, 0.82f, K::WOOD);
    for (float z : {-0.34f, -0.06f, 0.22f}) {
      kit.box(s * 0.435f, 0.38f, z, 0.015f, 0.3f, 0.035f, K::TIMBER);
    }
    kit.box(s * 0.4f, 0.38f, -0.44f, 0.035f, 0.74f, 0.035f, K::TIMBER);
    kit.box(s * 0.4f, 0.68f, 0.23f, 0.035f, 0.4f + 0.13f * 0.0f, 0.035f, K::TIMBER);
  }
  kit.box(0, 0.5f, -0.24f, 0.76f, 0.08f, 0.34f, color_hex("9f5542"));
  // The arch stands at 1.21 over x 0 and falls to 1.08 at x -0.46 and 0.46, the span the eight
  // 0.115 panels cover.
  auto top = [](float x) { return 1.08f + 0.13f * std::cos(x / 0.46f * TAU / 4.0f); };
  for (int i = 0; i < 8; ++i) {
    const float x0 = -0.46f + 0.115f * float(i), x1 = x0 + 0.115f;
    const glm::vec4 panel = lighten(canopy, i % 2 ? 0.06f : 0.0f);
    const glm::vec3 a(x0, top(x0), 0.25f), b(x1, top(x1), 0.25f);
    const glm::vec3 c(x1, top(x1) + 0.045f, -0.48f), d(x0, top(x0) + 0.045f, -0.48f);
    kit.quad(a, b, c, d, panel);
    kit.quad(d, c, b, a, darken(panel, 0.1f));  // the underside
    const glm::vec3 drop(0.0f, -0.063f, 0.0f);
    kit.quad(a + drop, b + drop, b, a, darken(canopy, 0.18f));
  }
  box_lantern(kit, {0.44f, 0.86f, 0.21f}, {0.1f, 0.13f, 0.1f}, color_hex("f2c86e"), 0.88f);
  kit.box(0.44f, 0.99f, 0.21f, 0.12f, 0.016f, 0.12f, iron);
}

void supply_cart(VillageMesh& kit) {
  const glm::vec4 iron = color_hex("455358"), slate = color_hex("606a6d");
  static const char* VEINS[3] = {"c87547", "85aab2", "dfb958"};
  kit.box(0, 0.3f, 0, 1.0f, 0.06f, 1.02f, darken(K::WOOD, 0.06f));
  for (float s : {-1.0f, 1.0f}) {
    kit.box(s * 0.5f, 0.3f, 0, 0.05f, 0.36f, 1.02f, K::WOOD);
    for (float z : {-0.49f, 0.49f}) kit.box(s * 0.5f, 0.3f, z, 0.06f, 0.36f, 0.035f, iron);
    kit.box(s * 0.74f * 0.5f, 0.3f, 0.8f, 0.05f, 0.05f, 0.52f, K::WOOD);
    _wagon_wheel(kit, {s * 1.19f * 0.5f, 0.3f, 0.02f}, iron);
  }
  // 0.79 is twice the shaft offset 0.37 plus their thickness 0.05; it must follow when the shafts
  // move.
  kit.box(0, 0.3f, 1.06f, 0.79f, 0.05f, 0.05f, K::WOOD);
  for (float z : {-0.49f, 0.49f}) kit.box(0, 0.3f, z, 1.0f, 0.24f, 0.04f, K::WOOD);
  for (int j = 0; j < 7; ++j) {
    glm::vec3 at(0.26f * std::cos(2.1f * float(j)), 0.39f,
                 -0.2f + 0.18f * std::sin(2.1f * float(j)));
    // Steps of 2.1 radians are about a third of a turn, so stones 4, 5 and 6 come to rest almost
    // straight above 1, 2 and 3.
    if (j >= 4) at.y += 0.14f;
    kit.round_form(at, 0.2f, 0.19f, 0.11f, slate, 6);
    // The vein piece tops out at 0.12 + 0.09 = 0.21, just above the 0.2 high stone, so it shows.
    kit.round_form(at + glm::vec3(0.06f, 0.12f, 0.05f), 0.09f, 0.06f, 0.03f,
                   color_hex(VEINS[j % 3]), 5);
  }
  kit.box(0.26f, 0.36f, 0.3f, 0.3f, 0.26f, 0.3f, lighten(K::WOOD, 0.12f));
  for (float y : {0.42f, 0.54f}) kit.box(0.26f, y, 0.3f, 0.31f, 0.03f, 0.31f, iron);
  for (float y : {0.36f, 0.43f})
    kit.round_form({-0.26f, y, 0.32f}, 0.065f, 0.12f, 0.12f, K::STRAW, 10);
  for (float z : {-0.06f, 0.06f}) {
    kit.box(-0.05f, 0.68f, z, 0.92f, 0.025f, 0.025f, lighten(K::WOOD, 0.08f));
    kit.box(0.39f, 0.66f, z, 0.04f, 0.06f, 0.13f, iron);
  }
  kit.box(0.46f, 0.36f, 0.46f, 0.035f, 0.62f, 0.035f, K::TIMBER);
  box_lantern(kit, {0.46f, 0.8f, 0.52f}, {0.12f, 0.14f, 0.12f}, color_hex("f2c86e"), 0.92f);
  kit.box(0.46f, 0.94f, 0.52f, 0.14f, 0.016f, 0.14f, iron);
}

}  // namespace props
}  // namespace vellmar
