// The mesh kit's organic and small pieces: leaf crowns, grass tufts, sloped beams, windows and
// fallen logs.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/log.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {

namespace {
constexpr float TAU = 6.28318530717958647692f;
}  // namespace

// Each PROFILE row is a radius and a height in units of `r`, from the lower rim to the closed top;
// the underside stays open. Five bands of ten sectors give 100 triangles. `phase` turns the crown
// and also changes its outline.
void VillageMesh::leaf_crown(glm::vec3 center, float r, glm::vec4 color, float phase) {
  static constexpr float PROFILE[6][2] = {{0.5f, -0.28f}, {0.94f, -0.1f}, {1.0f, 0.14f},
                                          {0.78f, 0.35f}, {0.28f, 0.48f}, {0.0f, 0.5f}};
  const glm::vec4 light = lighten(color, 0.095f);
  auto corner = [&](int sector, int k) {
    const float rho = PROFILE[k][0], y = PROFILE[k][1];
    const float angle = TAU * float(sector) / 10.0f + phase;
    // The waves run 3 and 5 whole times round, so sector 10 meets sector 0 and the crown closes.
    const float wobble = 1.0f + 0.07f * std::sin(3.0f * angle + phase) + 0.043f * std::cos(5.0f * angle);
    const float radius = rho * wobble * r;
    // The origin is added here because these vertices go straight into `surface`, not through
    // `triangle`.
    const glm::vec3 p = center + origin +
                        glm::vec3(std::cos(angle) * radius, y * r, std::sin(angle) * radius);
    // The normal comes from the profile, not from the face, which gives soft shading. At the top
    // rho is 0, but y = 0.5 still leaves (0, 1.6, 0), so there is always a length to divide by.
    const glm::vec3 n =
        glm::normalize(glm::vec3(std::cos(angle) * rho, 3.0f * y + 0.1f, std::sin(angle) * rho));
    return MeshVertex{p, n, mix(color, light, std::clamp(y + 0.25f, 0.0f, 1.0f))};
  };
  for (int k = 0; k < 5; ++k) {
    for (int s = 0; s < 10; ++s) {
      const MeshVertex c[4] = {corner(s, k), corner(s + 1, k), corner(s + 1, k + 1),
                               corner(s, k + 1)};
      // In the last band c[2] and c[3] fall on the same top point, so the second triangle there
      // has no area.
      surface.insert(surface.end(), {c[0], c[1], c[2], c[0], c[2], c[3]});
    }
  }
}

// Each blade takes three numbers from `rng` in a fixed order: angle, root offset, height. Adding,
// dropping or reordering a draw changes everything drawn afterwards from the same seed.
void VillageMesh::grass_tuft(glm::vec3 p, float h, glm::vec4 tint) {
  for (int j = 0; j < 5; ++j) {
    const float angle = 2.39f * float(j) + float(rng.range_real(-0.3, 0.3));
    const glm::vec3 out(std::cos(angle), 0.0f, std::sin(angle));
    const glm::vec3 tangent(-out.z, 0.0f, out.x);
    const glm::vec3 root = p + out * float(rng.range_real(0.0, 0.028));
    const float height = h * float(rng.range_real(0.58, 1.0));
    const glm::vec3 tip = root + out * (0.42f * height) + glm::vec3(0.0f, height, 0.0f);
    triangle(root - 0.015f * tangent, root + 0.015f * tangent, tip,
             lighten(tint, 0.022f * float(j)));
  }
}

// The beam runs along x from `a` to `b`, which must be the greater, or all faces turn inward.
// `deep` is measured straight down, so both ends are upright however steep the slope.
void VillageMesh::bridge_prism(float a, float b, float top_a, float top_b, float deep, float z,
                               float width, glm::vec4 tint) {
  const glm::vec3 p(a, top_a, z + width / 2), q(b, top_b, z + width / 2);
  const glm::vec3 across(0, 0, -width), down(0, -deep, 0);
  const glm::vec4 side = darken(tint, 0.12f);
  quad(p, q, q + across, p + across, tint);
  quad(p + down, q + down, q, p, side);
  quad(q + across + down, p + across + down, p + across, q + across, side);
  quad(p + across + down, p + down, p, p + across, tint);
  quad(q + down, q + across + down, q + across, q, tint);
  quad(p + across + down, q + across + down, q + down, p + down, darken(tint, 0.19f));
}

void VillageMesh::window(glm::vec3 pos, float w, float h, float emissive) {
  static const glm::vec4 PANE = color_hex("786e58");
  // `pos` is the middle of the pane's lower edge. The bars and the transom sit further along +z,
  // so that is the side to look at.
  box(pos.x, pos.y, pos.z, w, h, 0.032f, emissive > 0.0f ? glow_color(PANE, emissive) : PANE);
  for (int n = 0; n < 3; ++n) {
    box(pos.x + float(n - 1) * 0.33f * w, pos.y, pos.z + 0.021f, 0.015f, h, 0.013f, TIMBER);
  }
  box(pos.x, pos.y + 0.54f * h, pos.z + 0.024f, w, 0.016f, 0.014f, WOOD);
}

void VillageMesh::fallen_limb(glm::vec3 a, glm::vec3 b, float r0, float r1) {
  const glm::vec3 along = b - a;
  const float length = glm::length(along);
  const glm::vec3 axis = length > 0.0f ? along / length : glm::vec3(0.0f);
  // The cross product vanishes when the limb runs along z, and also for the zero axis that stands
  // in for a limb of no length.
  const glm::vec3 cross_z = glm::cross(axis, glm::vec3(0, 0, -1));
  // A log along z (or of no length) has no frame to ring it with: refuse rather than emit NaN.
  if (glm::length(cross_z) < 1e-5f) {
    engine::log_error("MESH_LIMB: a fallen limb must not run along z; nothing was added.");
    return;
  }
  const glm::vec3 side = glm::normalize(cross_z);
  // `side` and `up` span the plane across the limb. For a limb along +x, `side` is +y and `up` is
  // +z.
  const glm::vec3 up = glm::normalize(glm::cross(axis, side));
  auto ring = [&](float t) {
    return (side * std::cos(t) + up * std::sin(t)) * (1.0f + 0.06f * std::sin(3.0f * t));
  };
  // One triangle of an end face, wound so that it faces `away`.
  auto cut = [&](glm::vec3 p, glm::vec3 q, glm::vec3 s, glm::vec4 color, glm::vec3 away) {
    // The ring turns opposite ways when seen from the two ends, so the order of the points is
    // chosen by testing the normal instead of being fixed.
    if (glm::dot(glm::cross(q - p, s - p), away) >= 0.0f) {
      triangle(p, q, s, color);
    } else {
      triangle(p, s, q, color);
    }
  };
  static const glm::vec4 PALE = color_hex("bf9769");
  static const glm::vec4 HEART = color_hex("96724f");
  for (int i = 0; i < 10; ++i) {
    const float t0 = TAU * float(i) / 10.0f, t1 = TAU * float(i + 1) / 10.0f;
    const glm::vec3 u = ring(t0), v = ring(t1);
    // 2.5 * t0 grows by a quarter turn per step, so the share of WOOD alternates between 0.08 and
    // 0.28 from one side to the next.
    const glm::vec4 bark = mix(TIMBER, WOOD, 0.08f + 0.2f * std::fabs(std::sin(2.5f * t0)));
    quad(a + u * r0, a + v * r0, b + v * r1, b + u * r1, bark);
    for (int end = 0; end < 2; ++end) {
      const glm::vec3 c = end == 0 ? a : b;
      const float r = end == 0 ? r0 : r1;
      const glm::vec3 away = end == 0 ? -axis : axis;
      // Seen from the end: bark from the rim to 0.77 of the radius, pale wood to 0.52, then the
      // heart. Each of the ten steps adds 2 bark triangles and 5 per end, 120 in all.
      const float rings[3] = {1.0f, 0.77f, 0.52f};
      const glm::vec4 colors[2] = {bark, PALE};
      for (int k = 0; k < 2; ++k) {
        const float ro = rings[k] * r, ri = rings[k + 1] * r;
        cut(c + u * ro, c + v * ro, c + v * ri, colors[k], away);
        cut(c + u * ro, c + v * ri, c + u * ri, colors[k], away);
      }
      cut(c, c + u * (0.52f * r), c + v * (0.52f * r), HEART, away);
    }
  }
}

}  // namespace vellmar
