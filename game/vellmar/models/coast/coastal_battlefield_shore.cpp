// The battle board's shore (landing steps, ferry pier, reefs, pebbles, fences), its tiles and
// grid lines, and the gate's two door leaves.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/hash.hpp"
#include "engine/core/steady_math.hpp"
#include "game/vellmar/defense/board.hpp"
#include "game/vellmar/models/coast/coastal_battlefield.hpp"
#include "game/vellmar/models/coast/fort_gate.hpp"

namespace vellmar::BattleShapes {

// Builds the fixed scenery and the board surface, and holds the palette, kit helpers and easing
// functions that the boat and device code also use. A mesh function takes a kit from kit_start,
// adds shapes and ends with surface_mesh, which commits them with the one shared material. Tiles
// are one unit wide and centred on whole numbers, so the board's edges lie at -0.5; the lines and
// fences rely on that.
const glm::vec4 STONE = color_hex("878b79");
const glm::vec4 IRON = color_hex("444f55");
const glm::vec4 BRASS = color_hex("bf9661");
const glm::vec4 BOAT_WOOD = color_hex("996e48");

namespace {

constexpr float PI = std::numbers::pi_v<float>;

float sinf_(double x) { return float(engine::steady_sin(x)); }
float cosf_(double x) { return float(engine::steady_cos(x)); }

void landing_steps(VillageMesh& kit) {
  for (int k = 0; k < 5; ++k) {
    // Each step is 0.032 lower than the last, from 0.035 down to -0.093. The box height is top +
    // 0.24, so all of them reach the same bottom.
    const float top = 0.035f - 0.032f * float(k);
    for (int s = 0; s < 4; ++s)
      kit.box(2.96f + 0.36f * float(s), -0.24f, 8.18f + 0.28f * float(k), 0.354f, top + 0.24f,
              0.282f, lighten(STONE, 0.035f * float((s + k) % 3)));
  }
}

void ferry_pier(VillageMesh& kit) {
  for (const float x : {3.5f - 0.43f, 3.5f + 0.43f}) {
    kit.box(x, -0.11f, 10.3f, 0.1f, 0.1f, 3.3f, VillageMesh::TIMBER);
    for (const float z : {8.85f, 10.2f, 11.7f})
      kit.box(x, -0.48f, z, 0.13f, 0.41f, 0.13f, VillageMesh::TIMBER);
  }
  // Fifteen planks at 0.22 cover 3.3, the length of the beams. They are laid back from PIER_END
  // while the beams and piles have fixed z values, so moving PIER_END means moving those too.
  for (int i = 0; i < 15; ++i)
    kit.box(3.5f, -0.02f, PIER_END.z - 0.11f - 0.22f * float(i), 1.06f, 0.055f, 0.214f,
            lighten(VillageMesh::WOOD, 0.03f * float(i % 3)));
}

void reef(VillageMesh& kit, const Reef& reef) {
  const float r = reef.r;
  const glm::vec3 c{reef.x, -0.18f, reef.z};
  shelf(kit, c, 1.44f * r, 0.89f * r, 0.29f, color_hex("c0b699"));
  shelf(kit, c + glm::vec3(-0.11f, 0.13f, 0.07f), 1.18f * r, 0.74f * r, 0.24f, color_hex("86a471"));
  shelf(kit, c + glm::vec3(0.19f, 0.21f, -0.08f), 0.66f * r, 0.49f * r, 0.6f * r,
        color_hex("8d9c95"));
  shelf(kit, c + glm::vec3(-0.58f * r, 0.17f, -0.22f), 0.4f * r, 0.36f * r, 0.31f * r,
        color_hex("adb5a2"));
  // Reefs of radius 1 or less stay bare rock; larger ones get leaves and grass.
  if (r <= 1.0f) return;
  const glm::vec3 p = c + glm::vec3(-0.62f * r, 0.34f, 0.26f * r);
  kit.leaf_crown(p, 0.28f * r, color_hex("659575"), float(int(std::fabs(reef.x) * 9.0f)));
  kit.leaf_crown(p + glm::vec3(0.23f, 0.05f, 0.08f), 0.2f * r, color_hex("89a978"),
                 float(int(reef.z)));
  for (int i = 0; i < 4; ++i)
    kit.grass_tuft(c + glm::vec3(0.83f * r * cosf_(2.0 * i), 0.35f, 0.48f * r * sinf_(2.0 * i)),
                   0.14f * r, color_hex("719868"));
}

void fences(VillageMesh& kit) {
  // Rounding up and then dividing makes the sections fit the board's length exactly, none longer
  // than 0.58. Seven rows, for instance, would give 13 sections of about 0.538.
  const int sections = int(std::ceil(double(Defense::ROWS) / 0.58));
  const float span = float(Defense::ROWS) / float(sections);
  for (int n = 0; n < sections; ++n) {
    const float z = -0.5f + span * float(n);
    for (const float x : {-0.94f, 8.0f}) {
      kit.box(x, 0.0f, z, 0.09f, 0.44f, 0.09f, VillageMesh::TIMBER);
      kit.box(x, 0.18f, z + span / 2.0f, 0.058f, 0.055f, span, VillageMesh::WOOD);
    }
  }
}

}  // namespace

float shore() { return float(Defense::ROWS) + 1.2f; }

// Built on first use and kept for the whole run, so the returned reference stays valid. Drawing
// both faces lets single-sheet shapes such as streamers be seen from either side.
const MaterialDescription& board_material() {
  static const MaterialDescription paint = [] {
    MaterialDescription m;
    m.shader = "";
    m.both_faces = true;
    return m;
  }();
  return paint;
}

VillageMesh kit_start() {
  VillageMesh kit;
  kit.start();
  return kit;
}

Mesh surface_mesh(VillageMesh& kit) { return kit.commit(board_material()); }

void shelf(VillageMesh& kit, glm::vec3 c, float rx, float rz, float h, glm::vec4 color) {
  constexpr float RING[3] = {1.0f, 0.93f, 0.66f};
  constexpr float RISE[3] = {0.0f, 0.55f, 1.0f};
  glm::vec3 ring[3][9];
  for (int l = 0; l < 3; ++l) {
    for (int i = 0; i < 9; ++i) {
      const double a = 2.0 * std::numbers::pi * i / 9.0;
      // The outline bulges three times per turn, and a whole number is needed for it to close.
      // Adding c.x shifts the bulges, so rocks at different x differ in shape.
      const float r = RING[l] * (1.0f + 0.13f * sinf_(3.0 * a + c.x));
      ring[l][i] =
          c + glm::vec3(rx * (r * cosf_(a) - 0.05f * float(l)), h * RISE[l], rz * r * sinf_(a));
    }
  }
  for (int l = 0; l < 2; ++l) {
    const glm::vec4 band = l == 0 ? darken(color, 0.06f) : color;
    for (int i = 0; i < 9; ++i) {
      const int j = (i + 1) % 9;
      kit.quad(ring[l][i], ring[l + 1][i], ring[l + 1][j], ring[l][j], band);
    }
  }
  // Ring l is shifted by -0.05 * l of rx, so the top ring's centre is at -0.1 * rx and the apex
  // sits over it.
  const glm::vec3 apex = c + glm::vec3(-0.1f * rx, h, 0.0f);
  for (int i = 0; i < 9; ++i) kit.triangle(ring[2][i], apex, ring[2][(i + 1) % 9], color);
}

std::vector<Pebble> pebbles() {
  engine::Rng rng(35771);
  std::vector<Pebble> kept;
  for (int n = 0; n < 24; ++n) {
    const double x = rng.range_real(-5.0, 11.0);
    const double z = rng.range_real(-2.0, 7.3);
    // The size is drawn only for pebbles that are kept, so changing these limits shifts the random
    // sequence and alters the later pebbles as well. The fixed seed makes each call return the
    // same list.
    if (x > -0.6 && x < 7.6) continue;  // the board and its fences stay clear
    const double s = rng.range_real(0.15, 0.49);
    kept.push_back({float(x), float(z), float(s)});
  }
  return kept;
}

Mesh shore_mesh(bool ferry_pier_shown) {
  VillageMesh kit = kit_start();
  landing_steps(kit);
  if (ferry_pier_shown) ferry_pier(kit);
  for (const Reef& r : REEFS) reef(kit, r);
  for (const Pebble& p : pebbles())
    kit.round_form({p.x, -0.045f, p.z}, p.size, 1.2f * p.size, 0.87f * p.size, STONE, 7);
  fences(kit);
  return surface_mesh(kit);
}

Mesh tiles_mesh() {
  VillageMesh kit = kit_start();
  const glm::vec4 deploy = color_hex("67b6a3"), field = color_hex("e9e2c5");
  // A half width of 0.48 leaves a 0.04 gap between tiles, and the 0.018 wide grid lines run down
  // the middle of it.
  constexpr float H = 0.48f, Y = 0.012f;
  for (int row = 0; row < Defense::ROWS; ++row) {
    for (int col = 0; col < Defense::WIDTH; ++col) {
      const float x = float(col), z = float(row);
      kit.quad({x - H, Y, z - H}, {x - H, Y, z + H}, {x + H, Y, z + H}, {x + H, Y, z - H},
               row < Defense::DEPLOY_ROWS ? deploy : field);
    }
  }
  return surface_mesh(kit);
}

Mesh lines_mesh() {
  VillageMesh kit = kit_start();
  const glm::vec4 ink = color_hex("d7dbbc");
  const float across = float(Defense::WIDTH), along = float(Defense::ROWS);
  // The <= gives one line more than there are rows, which closes the far edge.
  for (int row = 0; row <= Defense::ROWS; ++row)
    kit.box(across / 2.0f - 0.5f, 0.018f, float(row) - 0.5f, across, 0.003f, 0.018f, ink);
  for (int col = 0; col <= Defense::WIDTH; ++col)
    kit.box(float(col) - 0.5f, 0.018f, along / 2.0f - 0.5f, 0.018f, 0.003f, along, ink);
  return surface_mesh(kit);
}

// Stretches x and z only and leaves height alone. The ratio 2.05 to 1.28 is close to that of the
// reef's lowest shelf, 1.44 to 0.89.
glm::mat4 collar_transform(const Reef& reef) {
  glm::mat4 m(1.0f);
  m[0][0] = 2.05f * reef.r;
  m[2][2] = 1.28f * reef.r;
  m[3] = glm::vec4(reef.x, -0.013f, reef.z, 1.0f);
  return m;
}

// The tops follow a quarter ellipse: about 0.63 for board 0 at the hinge and 1.01 for board 5 at
// the free edge, so two closed leaves form an arch. The max keeps sqrt from a negative value when
// j is out of range.
float leaf_board_height(int j) {
  const float q = 1.0f - (float(j) + 0.5f) / 6.0f;
  return 0.38f + 0.63f * std::sqrt(std::max(0.0f, 1.0f - q * q));
}

// The hinge is at local x = 0 and the boards extend 0.75 away from it, towards -x for side 0 or
// above and +x for a negative side, so turning the mesh about its origin swings the door.
Mesh door_leaf(int side) {
  const float s = side < 0 ? -1.0f : 1.0f;
  VillageMesh kit = kit_start();
  for (int j = 0; j < 6; ++j)
    kit.box(-s * (float(j) + 0.5f) * 0.125f, 0.015f, 0.0f, 0.122f, leaf_board_height(j), 0.088f,
            lighten(Gate::TIMBER, 0.026f * float(j % 3)));
  for (const float y : {0.18f, 0.52f}) {
    kit.box(-0.375f * s, y, 0.0f, 0.73f, 0.045f, 0.112f, Gate::IRON);
    for (int j = 0; j < 4; ++j)
      kit.box(-s * (0.1f + 0.17f * float(j)), y + 0.009f, 0.057f, 0.03f, 0.028f, 0.018f,
              Gate::COPING);
  }
  kit.box(-0.63f * s, 0.37f, 0.052f, 0.078f, 0.1f, 0.032f, Gate::IRON);
  return surface_mesh(kit);
}

float turn_toward(float from, float to, float f) {
  // remainder brings the difference into -pi to pi, so the turn takes the shorter way: from 3.0 to
  // -3.0 it is +0.283, not -6. The result may lie outside that range.
  float d = std::remainder(to - from, 2.0f * PI);
  return from + d * f;
}

// Eases in and out with zero speed at both ends, and holds 0 before a and 1 after b. A quarter of
// the way gives 0.156. a and b must differ, or the division is by zero.
float ramp(float a, float b, float t) {
  const float s = std::clamp((t - a) / (b - a), 0.0f, 1.0f);
  return s * s * (3.0f - 2.0f * s);
}

}  // namespace vellmar::BattleShapes
