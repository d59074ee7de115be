// The raid boat (hull, deckhouse, masts, gangway, splash ring) and its landing: the course in,
// the gangway laid down, and each raider out of the door, down the gangway and across the beach.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "engine/core/steady_math.hpp"
#include "game/vellmar/models/coast/coastal_battlefield.hpp"

namespace vellmar::BattleShapes {

namespace {

// Shapes are gathered in a VillageMesh kit and committed as one mesh, while pure functions of time
// give the placements. boat_pose turns the landing clock into a position, a yaw and a gangway
// tilt. boat_transform and gangway_transform turn those into matrices, and disembark uses both to
// place a raider. The bow is +x, and the door and gangway face -z. Several literals here are
// shared by hand between a mesh and the motion that walks on it, so change them together.
constexpr float PI = std::numbers::pi_v<float>;

glm::vec3 bezier(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, float u) {
  const float v = 1.0f - u;
  return a * (v * v * v) + b * (3.0f * v * v * u) + c * (3.0f * v * u * u) + d * (u * u * u);
}

// The result is not normalised; boat_pose needs only its direction.
glm::vec3 bezier_tangent(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, float u) {
  const float v = 1.0f - u;
  return (b - a) * (3.0f * v * v) + (c - b) * (6.0f * v * u) + (d - c) * (3.0f * u * u);
}

glm::vec3 apply(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

// Each side is 18 lengths by 4 height bands, darkest at the bottom (0.3 at k = 0, none at k = 3).
// The deck joins the two sides at q = 1.
void hull(VillageMesh& kit) {
  for (int i = 0; i < 18; ++i) {
    const float u = float(i) / 9.0f - 1.0f, v = float(i + 1) / 9.0f - 1.0f;
    for (const float s : {-1.0f, 1.0f}) {
      for (int k = 0; k < 4; ++k) {
        const float q0 = 0.25f * float(k), q1 = q0 + 0.25f;
        const glm::vec4 wood = darken(BOAT_WOOD, 0.1f * float(3 - k));
        kit.quad(hull_point(u, s, q0), hull_point(u, s, q1), hull_point(v, s, q1),
                 hull_point(v, s, q0), wood);
      }
    }
    kit.quad(hull_point(u, -1.0f, 1.0f), hull_point(u, 1.0f, 1.0f), hull_point(v, 1.0f, 1.0f),
             hull_point(v, -1.0f, 1.0f), lighten(BOAT_WOOD, 0.05f * float(i % 2)));
  }
  // These quads close the two ends and repeat hull_point at u = ±1: half beam 0.84 * 0.09 = 0.076
  // at the top, 0.54 of that = 0.041 at the bottom, heights 0.63 to 1.31. A change to the beam or
  // sheer curve has to be carried over here.
  for (const float x : {-3.05f, 3.05f})
    kit.quad({x, 0.63f, -0.041f}, {x, 0.63f, 0.041f}, {x, 1.31f, 0.076f}, {x, 1.31f, -0.076f},
             darken(BOAT_WOOD, 0.16f));
}

void deckhouse(VillageMesh& kit) {
  kit.box(-0.27f, 0.72f, 0.5f, 3.2f, 1.17f, 0.08f, darken(BOAT_WOOD, 0.22f));
  for (const float dx : {-1.56f, 1.56f})
    kit.box(-0.27f + dx, 0.72f, 0.0f, 0.09f, 1.17f, 1.0f, darken(BOAT_WOOD, 0.14f));
  // Planks 14 to 21 (x from -0.382 to 0.332) are left out. The house is centred on x = -0.27 but
  // the opening lies around x = 0, where disembark starts its raiders.
  for (int j = 0; j <= 30; ++j) {
    const float x = -1.81f + 0.102f * float(j);
    if (std::fabs(x) < 0.42f) continue;  // the doorway
    kit.box(x, 0.72f, -0.5f, 0.102f, 1.16f, 0.08f, lighten(BOAT_WOOD, 0.045f * float(j % 3)));
  }
  for (const float x : {-0.44f, 0.44f})
    kit.box(x, 0.72f, -0.56f, 0.078f, 1.17f, 0.09f, VillageMesh::TIMBER);
  kit.box(0.0f, 1.8f, -0.55f, 0.99f, 0.1f, 0.12f, VillageMesh::TIMBER);
  kit.box(-0.27f, 1.89f, 0.0f, 3.48f, 0.11f, 1.27f, BOAT_WOOD);
  for (int i = 0; i < 12; ++i)
    kit.box(-1.87f + 0.29f * float(i), 2.0f, 0.0f, 0.025f, 0.025f, 1.26f, darken(BOAT_WOOD, 0.22f));
}

void masts(VillageMesh& kit) {
  const glm::vec4 streamer[3] = {color_hex("375969"), color_hex("bc684d"), color_hex("d4b375")};
  for (const float x : {-1.42f, 0.91f}) {
    kit.box(x, 2.0f, 0.0f, 0.056f, 1.03f, 0.056f, VillageMesh::TIMBER);
    for (int k = 0; k < 3; ++k) {
      const float y = 2.8f + 0.065f * float(k);
      // Each streamer runs from the mast towards -x, the stern, so it trails behind the moving
      // boat.
      kit.quad({x, y, 0.0f}, {x - 0.61f, y - 0.14f, 0.07f}, {x - 0.58f, y - 0.075f, 0.07f},
               {x, y + 0.065f, 0.0f}, streamer[k]);
    }
  }
}

}  // namespace

// The beam shrinks from 0.84 amidships to 0.076 at either end. fabs is required, because pow of a
// negative base with exponent 2.8 is NaN.
float hull_half_beam(float u) { return 0.84f * (1.0f - 0.91f * std::pow(std::fabs(u), 2.8f)); }

float hull_sheer(float u) { return 0.63f * std::pow(std::fabs(u), 3.0f); }

// Here u runs stern to bow (-1 to 1), s picks the side and q goes from bottom (0) to deck edge
// (1). The bottom is 54% as wide as the deck.
glm::vec3 hull_point(float u, float s, float q) {
  return {3.05f * u, hull_sheer(u) + 0.68f * q, s * hull_half_beam(u) * (0.54f + 0.46f * q)};
}

Mesh boat_body() {
  VillageMesh kit = kit_start();
  hull(kit);
  deckhouse(kit);
  masts(kit);
  return surface_mesh(kit);
}

Mesh gangway_mesh() {
  VillageMesh kit = kit_start();
  // The hinge edge is at local z = 0, so gangway_transform can swing the planks about it. The far
  // end, z = -1.62 with its top at -0.05 + 0.065 = 0.015, is the point disembark uses as the foot.
  for (int i = 0; i < 5; ++i)
    kit.box(float(i - 2) * 0.14f, -0.05f, -0.81f, 0.135f, 0.065f, 1.62f, BOAT_WOOD);
  return surface_mesh(kit);
}

Mesh spray_mesh() {
  VillageMesh kit = kit_start();
  for (int i = 0; i < 15; ++i) {
    const double a = 2.0 * std::numbers::pi * i / 15.0;
    const float c = float(engine::steady_cos(a)), s = float(engine::steady_sin(a));
    const glm::vec3 tip =
        glm::vec3(c, 0.0f, s) * (0.32f + 0.09f * float(engine::steady_sin(1.7 * i)));
    const glm::vec3 crosswise = glm::vec3(-s, 0.0f, c) * 0.038f;
    kit.triangle(tip - crosswise,
                 tip + glm::vec3(0.0f, 0.07f + 0.04f * float(engine::steady_cos(i)), 0.0f),
                 tip + crosswise, color_hex("d4e8dc"));
  }
  return surface_mesh(kit);
}

BoatPose boat_pose(float t) {
  // Fast at first and slowing to rest: at half of DOCK_TIME the boat has u = 1 - 0.5^1.35, about
  // 0.61. The clamp holds it at MOORED afterwards and keeps the base of pow from going negative.
  const float u = 1.0f - std::pow(1.0f - std::clamp(t / DOCK_TIME, 0.0f, 1.0f), 1.35f);
  const glm::vec3 start = MOORED + glm::vec3(-2.8f, 0.0f, 6.5f);
  const glm::vec3 b = start + glm::vec3(0.0f, 0.0f, -3.8f);
  const glm::vec3 c = MOORED + glm::vec3(-1.35f, 0.0f, 1.05f);
  BoatPose pose;
  pose.at = bezier(start, b, c, MOORED, u);
  const glm::vec3 d = bezier_tangent(start, b, c, MOORED, u);
  // The minus on z matches a turn about +y, which carries the bow from +x towards -z. At the start
  // the course is straight along -z, giving a yaw of half pi.
  const float course = float(engine::steady_atan2(-d.z, d.x));
  // The boat follows its course until u = 0.46, then swings to yaw 0 and lies along x by u = 0.84,
  // before it has stopped.
  pose.yaw = turn_toward(course, 0.0f, ramp(0.46f, 0.84f, u));
  // This uses t, not u, because u stands still at DOCK_TIME while the gangway is still falling. A
  // tilt of 1.35 radians holds it nearly upright.
  pose.gangway_tilt =
      1.35f + (GANGWAY_DOWN - 1.35f) * ramp(DOCK_TIME - 0.12f, DOCK_TIME + 0.43f, t);
  return pose;
}

glm::mat4 boat_transform(const BoatPose& pose) {
  return glm::rotate(glm::translate(glm::mat4(1.0f), pose.at), pose.yaw, {0.0f, 1.0f, 0.0f});
}

// The matrix is in the boat's own frame, so boat_transform has to be multiplied on its left.
glm::mat4 gangway_transform(float tilt) {
  return glm::rotate(glm::translate(glm::mat4(1.0f), GANGWAY_HINGE), tilt, {1.0f, 0.0f, 0.0f});
}

Disembark disembark(const BoatPose& boat, float age, glm::vec3 dest) {
  Disembark out;
  // Written as a negation so that a NaN age, like a negative one, returns the default result.
  if (!(age >= 0.0f)) return out;
  out.shown = true;
  const glm::mat4 placed = boat_transform(boat);
  const glm::vec3 threshold = apply(placed, {0.0f, 0.71f, 0.19f});
  const glm::vec3 lip = apply(placed, GANGWAY_HINGE);
  const glm::vec3 beach =
      apply(placed * gangway_transform(boat.gangway_tilt), {0.0f, 0.015f, -1.62f});
  // The three mixes chain into one path: door to hinge until 0.53, down the gangway until 1.22,
  // then over the beach. Each weight stays 0 until the one before reaches 1. At age 0.875 the
  // raider is halfway down the gangway.
  glm::vec3 p = glm::mix(threshold, lip, std::clamp(age / 0.53f, 0.0f, 1.0f));
  p = glm::mix(p, beach, std::clamp((age - 0.53f) / 0.69f, 0.0f, 1.0f));
  out.at = glm::mix(p, dest, ramp(1.22f, WALK_TIME, age));
  const float walk_yaw = float(engine::steady_atan2(dest.x - beach.x, dest.z - beach.z));
  out.yaw = turn_toward(PI, walk_yaw, ramp(1.22f, 1.48f, age));
  // The splash lasts 0.41 from the first step off the gangway. It widens throughout while its
  // height rises and falls: at age 1.425, s is 0.5 and the scale is 0.75, 1, 0.75.
  const float s = (age - 1.22f) / 0.41f;
  if (s >= 0.0f && s < 1.0f) {
    out.splash = true;
    out.splash_at = beach + glm::vec3(0.0f, 0.035f, 0.0f);
    const float rise = float(engine::steady_sin(double(PI) * s));
    out.splash_scale = {0.25f + s, rise, 0.25f + s};
  }
  if (age < WALK_TIME) {
    out.walking = true;
  } else {
    // The ramp is 0 at WALK_TIME, so the turn back to face -z starts from the walking yaw without
    // a jump.
    out.yaw = turn_toward(out.yaw, PI, ramp(WALK_TIME, WALK_TIME + 0.38f, age));
    out.waiting = age - WALK_TIME;
  }
  return out;
}

float exit_delay(int order) {
  return DOCK_TIME + FIRST_EXIT + float(std::max(0, order)) * EXIT_INTERVAL;
}

// This is the last raider's exit_delay plus the walk. The test for zero matters because foes is
// unsigned and foes - 1 would wrap; no foes gives the same time as one.
float landing_end(std::size_t foes) {
  return DOCK_TIME + FIRST_EXIT + float(foes > 0 ? foes - 1 : 0) * EXIT_INTERVAL + WALK_TIME;
}

}  // namespace vellmar::BattleShapes
