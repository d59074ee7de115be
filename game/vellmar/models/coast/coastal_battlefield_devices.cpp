// The board's device models (a rack of bows, a large crossbow, a wheeled cannon) as a base and a
// turret, the turned tubes they are made of, the crossbow bolt, a missile's flight arc and the
// banner bearer's pennant.
#include <cmath>
#include <numbers>

#include "engine/core/steady_math.hpp"
#include "game/vellmar/models/coast/coastal_battlefield.hpp"

namespace vellmar::BattleShapes {

namespace {

// Builds the board's devices from boxes, rounded forms and tapered tubes, and computes where a
// missile is drawn between two steps. device picks the base, the turret or both, and the shapes
// share one coordinate frame, so the parts fit without an offset. Turrets and the bolt point along
// +z, which is why flight measures its yaw from +z. tube_frame supplies the cross-section axes
// that turned needs, and turned draws the barrels, limbs and strings.
void base(VillageMesh& kit) {
  for (int i = 0; i < 6; ++i)
    kit.box((float(i) - 2.5f) * 0.175f, 0.0f, 0.0f, 0.168f, 0.09f, 0.94f,
            darken(VillageMesh::WOOD, 0.045f * float(i % 2)));
  for (const float x : {-0.35f, 0.35f}) {
    kit.box(x, 0.09f, 0.0f, 0.14f, 0.18f, 0.88f, VillageMesh::TIMBER);
    kit.box(x, 0.21f, -0.03f, 0.13f, 0.33f, 0.18f, VillageMesh::WOOD);
    kit.round_form({x, 0.53f, -0.03f}, 0.035f, 0.073f, 0.073f, BRASS, 8);
  }
}

void cannon(VillageMesh& kit) {
  const glm::vec3 breech{0.0f, 0.43f, -0.46f}, muzzle{0.0f, 0.64f, 0.65f};
  turned(kit, breech, muzzle, 0.2f, 0.15f, IRON);
  for (const float f : {0.12f, 0.42f, 0.89f}) {
    const glm::vec3 p = breech + (muzzle - breech) * f;
    // The barrel's radius at fraction f is 0.2 - 0.05f, so each band stands 0.007 proud of it. A
    // new barrel taper needs the same slope here.
    const float r = 0.207f - 0.05f * f;
    turned(kit, p, p + glm::vec3(0.0f, 0.014f, 0.07f), r, r, BRASS);
  }
  // A narrow dark tube just ahead of the muzzle passes for the bore; its end disc is what shows.
  turned(kit, muzzle, muzzle + glm::vec3(0.0f, 0.003f, 0.012f), 0.105f, 0.106f,
         color_hex("282c31"));
  // Each wheel is a short tube running outwards. turned closes only its second end, so the outer
  // face has to be given last.
  for (const float x : {-0.41f, 0.41f})
    turned(kit, {0.8f * x, 0.24f, -0.16f}, {x, 0.24f, -0.16f}, 0.2f, 0.2f, IRON);
}

void crossbow(VillageMesh& kit) {
  kit.box(0.0f, 0.49f, 0.04f, 0.21f, 0.12f, 1.07f, VillageMesh::TIMBER);
  for (const float d : {-1.0f, 1.0f}) {
    const glm::vec3 elbow{0.38f * d, 0.59f, 0.25f}, tip{0.62f * d, 0.56f, 0.07f};
    turned(kit, {0.0f, 0.61f, 0.35f}, elbow, 0.074f, 0.047f, VillageMesh::WOOD);
    turned(kit, elbow, tip, 0.047f, 0.028f, BRASS);
    // Both halves of the string end at the same point behind the stock, which draws the crossbow
    // as bent.
    turned(kit, tip, {0.0f, 0.58f, -0.26f}, 0.014f, 0.014f, IRON);
  }
  turned(kit, {0.0f, 0.64f, -0.29f}, {0.0f, 0.64f, 0.57f}, 0.024f, 0.018f, BRASS);
  turned(kit, {0.0f, 0.64f, 0.54f}, {0.0f, 0.64f, 0.71f}, 0.056f, 0.002f, IRON);
}

void bow_rack(VillageMesh& kit) {
  // The posts stand on the deck's cheeks (up to 0.16) and carry the beam at 0.65.
  for (const float x : {-0.42f, 0.42f})
    kit.box(x, 0.16f, 0.0f, 0.08f, 0.49f, 0.08f, VillageMesh::TIMBER);
  kit.box(0.0f, 0.65f, 0.0f, 0.91f, 0.085f, 0.1f, VillageMesh::WOOD);
  for (int i = 0; i < 3; ++i) {
    const float x = float(i - 1) * 0.25f;
    const glm::vec3 grip{x, 0.54f, 0.18f};
    const glm::vec3 low{x - 0.09f, 0.22f, -0.04f}, high{x + 0.09f, 0.86f, -0.04f};
    turned(kit, grip, low, 0.042f, 0.019f, VillageMesh::WOOD);
    turned(kit, grip, high, 0.042f, 0.019f, VillageMesh::WOOD);
    // The string runs from each tip to a point behind the grip, so the bows stand drawn.
    for (const glm::vec3& tip : {low, high})
      turned(kit, tip, {x, 0.54f, -0.085f}, 0.011f, 0.011f, BRASS);
  }
  kit.round_form({0.32f, 0.1f, 0.31f}, 0.25f, 0.13f, 0.15f, IRON, 8);
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 a{0.27f + 0.047f * float(i), 0.32f, 0.31f};
    turned(kit, a, a + glm::vec3(0.025f, 0.27f, 0.05f * float(i)), 0.014f, 0.023f, BRASS);
  }
}

}  // namespace

// The axis must be a unit vector; side and top are then unit length and square to it. The helper
// vector switches to y when the axis lies near x, since a cross product of parallel vectors is
// zero and normalising it gives NaN.
void tube_frame(glm::vec3 axis, glm::vec3& side, glm::vec3& top) {
  const glm::vec3 across =
      std::fabs(axis.x) >= 0.8f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
  side = glm::normalize(glm::cross(axis, across));
  top = glm::cross(axis, side);
}

void turned(VillageMesh& kit, glm::vec3 a, glm::vec3 b, float r, float tip, glm::vec4 color) {
  const float length = glm::length(b - a);
  // Also true for a NaN length, so the division below is reached only with a usable axis.
  if (!(length > 1e-6f)) return;  // no axis to turn about
  const glm::vec3 axis = (b - a) / length;
  glm::vec3 side, top;
  tube_frame(axis, side, top);
  // Leans the normals towards the thin end so a taper is lit as a cone: the cannon's 0.2 to 0.15
  // over about 1.13 gives 0.044. Equal radii give 0.
  const float slope = (r - tip) / length;
  constexpr int SIDES = 10;
  const auto ring = [&](int i) {
    // The modulo brings the last corner back to exactly angle 0, so the tube closes without a
    // rounding gap.
    const double angle = 2.0 * std::numbers::pi * (i % SIDES) / SIDES;
    return side * float(engine::steady_cos(angle)) + top * float(engine::steady_sin(angle));
  };
  // The side vertices are written straight into kit.surface, so the kit's origin has to be added
  // by hand.
  const glm::vec3 o = kit.origin;
  for (int i = 0; i < SIDES; ++i) {
    const glm::vec3 da = ring(i), db = ring(i + 1);
    const glm::vec3 na = glm::normalize(da + axis * slope), nb = glm::normalize(db + axis * slope);
    const MeshVertex lower_a{a + da * r + o, na, color}, lower_b{a + db * r + o, nb, color};
    const MeshVertex upper_a{b + da * tip + o, na, color}, upper_b{b + db * tip + o, nb, color};
    kit.surface.insert(kit.surface.end(), {lower_a, upper_a, lower_b, upper_a, upper_b, lower_b});
  }
  // Only the b end gets a cap; the a end stays open.
  for (int i = 0; i < SIDES; ++i) kit.triangle(b, b + ring(i) * tip, b + ring(i + 1) * tip, color);
}

Mesh device(int kind, const std::string& part) {
  VillageMesh kit = kit_start();
  // Any text other than the two part names builds the whole device. Likewise, any kind other than
  // 1 or 2 gets the bow rack.
  const bool whole = part != "base" && part != "turret";
  if (whole || part == "base") base(kit);
  if (whole || part == "turret") {
    if (kind == 2)
      cannon(kit);
    else if (kind == 1)
      crossbow(kit);
    else
      bow_rack(kit);
  }
  return surface_mesh(kit);
}

Mesh bolt() {
  VillageMesh kit = kit_start();
  kit.box(0.0f, 0.0f, 0.0f, 0.038f, 0.038f, 0.39f, color_hex("765435"));
  kit.round_form({0.0f, 0.0f, 0.16f}, 0.08f, 0.047f, 0.01f, STONE, 4);
  return surface_mesh(kit);
}

Flight flight(const engine::Value& missile, float alpha) {
  const double x = engine::get_real(missile, "x"), z = engine::get_real(missile, "z");
  // A missing target falls back to the missile's own position, so it stays over one spot.
  const double tx = engine::get_real(missile, "tx", x), tz = engine::get_real(missile, "tz", z);
  const double age = engine::get_real(missile, "age");
  const double duration = engine::get_real(missile, "duration");
  // Drawing runs one step behind: alpha blends from age - 1 to age. With duration 10, age 4 and
  // alpha 0.5, f is 0.35. The max holds a new missile at its start, and a duration of zero or less
  // puts it at the target.
  const double f = duration > 0.0 ? std::max(0.0, age - 1.0 + double(alpha)) / duration : 1.0;
  // Shots from behind row 0 (negative z) start high, at 1.92; others start at 0.48, the height
  // where both kinds end. The sine adds 0.36 at mid-flight, so a high shot passes 1.56 there.
  const double h0 = z < 0.0 ? 1.92 : 0.48;
  Flight out;
  out.fraction = float(f);
  out.at = {float(x + (tx - x) * f),
            float(h0 + (0.48 - h0) * f + 0.36 * engine::steady_sin(std::numbers::pi * f)),
            float(z + (tz - z) * f)};
  out.yaw = float(engine::steady_atan2(tx - x, tz - z));
  return out;
}

Mesh pennant() {
  VillageMesh kit = kit_start();
  kit.round_form({0.28f, 0.0f, 0.0f}, 1.75f, 0.026f, 0.018f, VillageMesh::TIMBER, 8);
  kit.quad({0.28f, 1.74f, 0.0f}, {0.86f, 1.69f, 0.0f}, {0.81f, 1.23f, 0.04f}, {0.28f, 1.27f, 0.0f},
           color_hex("ae5847"));
  // The five fringe pieces start just under the cloth's lower edge and end at x = 0.808, close to
  // its outer corner at 0.81.
  for (int j = 0; j < 5; ++j) {
    const float x = 0.32f + 0.102f * float(j);
    kit.triangle({x, 1.28f, 0.04f}, {x + 0.08f, 1.26f, 0.04f}, {x + 0.06f, 1.06f, 0.07f},
                 color_hex("cb9561"));
  }
  return surface_mesh(kit);
}

}  // namespace vellmar::BattleShapes
