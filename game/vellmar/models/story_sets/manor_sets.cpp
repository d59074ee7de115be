// The manor sets' builds and their shared pieces, and the player's room.
#include "game/vellmar/models/story_sets/manor_sets.hpp"

#include <cmath>
#include <glm/geometric.hpp>

namespace vellmar {

const glm::vec3 ManorSets::LAMP_POSITION{-0.31f, 0.36f, -1.045f};
const glm::vec3 ManorSets::WICK{0.044f, 0.115f, 0.028f};
const glm::vec3 ManorSets::CRADLE_HEAD{-0.73f, 0.371f, -0.982f};
const glm::vec4 ManorSets::JADE = color_hex("6d9990");
const glm::vec4 ManorSets::SILK = color_hex("c6ad73");
const glm::vec4 ManorSets::PAPER = color_hex("f3dfb6");
const glm::vec4 ManorSets::RED = color_hex("983e32");

namespace {

// The architecture program in a material of the build's own: the room lighting swaps the room's
// materials for its indoor and window shaders, which must not touch any other model.
MaterialDescription own_architecture() {
  MaterialDescription m = architecture_material();
  m.shared = false;
  return m;
}

// Glowing hearts: their own colour whatever the light, seen from either side.
MaterialDescription glow_paint() {
  MaterialDescription m;
  m.shader = "lantern_glow";
  m.both_faces = true;
  m.shared = false;
  return m;
}

}  // namespace

Mesh ManorSets::build(std::string_view kind) {
  start();
  origin = glm::vec3(0.0f);
  if (kind == "audience_glow") {
    audience_glow();
    return commit(glow_paint());
  }
  if (kind == "room") {
    room();
  } else if (kind == "apothecary") {
    birth_dressing();
  } else if (kind == "oil_lamp") {
    oil_lamp();
  } else if (kind == "litter") {
    litter();
  } else if (kind == "woods") {
    woods();
  } else if (kind == "river") {
    river();
  } else if (kind == "audience") {
    audience();
  } else {
    return Mesh{};
  }
  const MaterialDescription material = own_architecture();
  Mesh mesh = commit(material);
  if (kind == "room") {
    // The window's paper pane alone, so the room lighting can give it the window shader.
    box(0.0f, 0.44f, -1.285f, 1.2f, 0.6f, 0.035f, PAPER);
    commit_into(mesh, material);
  }
  return mesh;
}

void ManorSets::table(float x, float z, float w, float d, float h) {
  box(x, h - 0.038f, z, w, 0.038f, d, WOOD);
  for (float s : {-1.0f, 1.0f}) {
    box(x, h - 0.078f, z + s * (d / 2 - 0.03f), w - 0.04f, 0.043f, 0.024f, TIMBER);
    box(x + s * (w / 2 - 0.03f), h - 0.078f, z, 0.024f, 0.043f, d - 0.04f, TIMBER);
    box(x + s * (w / 2 - 0.035f), 0.29f * h, z, 0.024f, 0.024f, d - 0.065f, WOOD);
  }
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      box(x + sx * (w / 2 - 0.035f), 0.0f, z + sz * (d / 2 - 0.035f), 0.046f, h - 0.032f, 0.046f,
          TIMBER);
    }
  }
}

void ManorSets::pole_section(float x, float z, float length, float radius, glm::vec4 color) {
  glm::vec3 ring[8];
  for (int k = 0; k < 8; ++k) {
    const float angle = 0.78539816f * float(k);
    ring[k] = glm::vec3(x + radius * std::cos(angle), radius * std::sin(angle), z);
  }
  const glm::vec3 along(0.0f, 0.0f, length);
  const glm::vec3 start_centre(x, 0.0f, z), end_centre = start_centre + along;
  const glm::vec4 start_cap = darken(color, 0.18f);
  for (int k = 0; k < 8; ++k) {
    const glm::vec3 a = ring[k], b = ring[(k + 1) % 8];
    facing_quad(a, b, b + along, a + along, color, 0.5f * (a + b) - start_centre);
    facing_triangle(start_centre, a, b, start_cap, glm::vec3(0, 0, -1));
    facing_triangle(end_centre, a + along, b + along, color, glm::vec3(0, 0, 1));
  }
}

void ManorSets::facing_triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color,
                                glm::vec3 outward) {
  if (glm::dot(glm::cross(b - a, c - a), outward) >= 0.0f) {
    triangle(a, b, c, color);
  } else {
    triangle(a, c, b, color);
  }
}

void ManorSets::facing_quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color,
                            glm::vec3 outward) {
  if (glm::dot(glm::cross(b - a, c - a), outward) >= 0.0f) {
    quad(a, b, c, d, color);
  } else {
    quad(a, d, c, b, color);
  }
}

// A cut-away room of two walls, open to the front (+z) and the right (+x).
void ManorSets::room() {
  // Floor: a slab and sixteen planks in three shades.
  box(0.0f, -0.13f, 0.0f, 3.85f, 0.12f, 2.9f, TIMBER);
  for (int i = 0; i < 16; ++i) {
    box((float(i) - 7.5f) * 0.234f, -0.013f, 0.0f, 0.23f, 0.018f, 2.8f,
        lighten(WOOD, 0.1f + 0.035f * float(i % 3)));
  }
  // The back wall and the left wall, each with posts and three rails.
  constexpr float RAILS[3] = {0.02f, 0.8f, 1.12f};
  box(0.0f, 0.0f, -1.4f, 3.82f, 1.18f, 0.09f, PLASTER);
  for (float x : {-1.84f, -0.65f, 0.65f, 1.84f}) box(x, 0.0f, -1.33f, 0.065f, 1.2f, 0.08f, TIMBER);
  for (float y : RAILS) box(0.0f, y, -1.34f, 3.8f, 0.055f, 0.09f, TIMBER);
  box(-1.88f, 0.0f, 0.0f, 0.09f, 1.18f, 2.85f, PLASTER);
  for (float z : {-1.35f, 0.0f, 1.35f}) box(-1.82f, 0.0f, z, 0.085f, 1.2f, 0.085f, TIMBER);
  for (float y : RAILS) box(-1.83f, y, 0.0f, 0.08f, 0.055f, 2.8f, TIMBER);
  // The window's lattice in the back wall; its pane is the mesh's second surface.
  for (int i = 0; i < 9; ++i) {
    box(float(i - 4) * 0.142f, 0.43f, -1.26f, 0.018f, 0.62f, 0.02f, TIMBER);
  }
  for (int i = 0; i < 4; ++i) box(0.0f, 0.43f + 0.202f * float(i), -1.25f, 1.18f, 0.018f, 0.024f, TIMBER);

  // The bed: mattress, quilt over the foot half with four stripes, pillow and headboard.
  table(-1.3f, -0.78f, 0.75f, 1.02f, 0.235f);
  box(-1.3f, 0.235f, -0.78f, 0.71f, 0.057f, 0.98f, PAPER);
  box(-1.3f, 0.293f, -0.61f, 0.72f, 0.042f, 0.61f, JADE);
  for (int i = 0; i < 4; ++i) {
    box(-1.3f, 0.335f, -0.81f + 0.113f * float(i), 0.7f, 0.003f, 0.012f, SILK);
  }
  box(-1.3f, 0.288f, -1.12f, 0.47f, 0.074f, 0.15f, SILK);
  box(-1.3f, 0.27f, -1.29f, 0.78f, 0.24f, 0.05f, TIMBER);

  // The writing desk and what lies on it (the oil lamp is the lighting's own model).
  table(0.04f, -0.96f, 0.93f, 0.44f, 0.36f);
  box(0.06f, 0.361f, -0.93f, 0.37f, 0.006f, 0.23f, PAPER);
  for (int k = 0; k < 3; ++k) {
    box(-0.19f, 0.362f + 0.009f * float(k), -1.08f, 0.17f, 0.008f, 0.085f,
        darken(PAPER, 0.025f * float(k)));
  }
  box(-0.19f, 0.389f, -1.08f, 0.174f, 0.004f, 0.087f, JADE);
  for (int j = 0; j < 4; ++j) {
    box(-0.253f + 0.003f * float(j), 0.393f, -1.105f + 0.016f * float(j), 0.018f, 0.002f, 0.004f,
        SILK);
  }
  round_form({0.36f, 0.361f, -1.02f}, 0.016f, 0.064f, 0.058f, TILE, 16);
  round_form({0.36f, 0.377f, -1.02f}, 0.003f, 0.044f, 0.044f, color_hex("343734"), 16);
  box(-0.19f, 0.362f, -0.9f, 0.011f, 0.011f, 0.16f, WOOD);
  box(-0.19f, 0.362f, -0.806f, 0.008f, 0.009f, 0.032f, TILE);
  box(-0.19f, 0.361f, -0.935f, 0.072f, 0.014f, 0.015f, JADE);
  round_form({0.32f, 0.362f, -0.82f}, 0.023f, 0.034f, 0.035f, darken(RED, 0.18f), 16);
  round_form({0.32f, 0.385f, -0.82f}, 0.007f, 0.037f, 0.032f, RED, 16);

  // The chair, its back on the side away from the desk.
  table(0.04f, -0.49f, 0.28f, 0.25f, 0.18f);
  for (float s : {-1.0f, 1.0f}) box(0.04f + s * 0.108f, 0.16f, -0.365f, 0.025f, 0.22f, 0.026f, TIMBER);
  box(0.04f, 0.34f, -0.365f, 0.29f, 0.043f, 0.033f, WOOD);
  box(0.04f, 0.21f, -0.365f, 0.055f, 0.14f, 0.02f, WOOD);

  // The workbench: a shelf of boards, a mallet, spools and a plan.
  table(1.32f, -1.08f, 0.75f, 0.34f, 0.38f);
  box(1.32f, 0.09f, -1.08f, 0.65f, 0.03f, 0.28f, TIMBER);
  for (int k = 0; k < 3; ++k) box(1.29f, 0.12f + 0.027f * float(k), -1.08f, 0.45f, 0.025f, 0.11f, WOOD);
  box(1.24f, 0.38f, -1.09f, 0.028f, 0.02f, 0.16f, TIMBER);
  box(1.24f, 0.38f, -1.15f, 0.108f, 0.052f, 0.05f, WOOD);
  for (int i = 0; i < 4; ++i) {
    round_form({1.43f + 0.04f * float(i), 0.38f, -1.17f}, 0.035f, 0.014f, 0.014f, SILK, 7);
  }
  box(1.45f, 0.38f, -0.99f, 0.19f, 0.012f, 0.09f, PAPER);

  // The doorway: a woven mat and the threshold.
  box(0.65f, 0.009f, 1.23f, 0.91f, 0.012f, 0.29f, SILK);
  for (int i = 0; i < 9; ++i) box(0.65f, 0.021f, 1.11f + 0.029f * float(i), 0.88f, 0.002f, 0.008f, WOOD);
  box(0.65f, 0.005f, 1.4f, 1.03f, 0.042f, 0.09f, TIMBER);
}

}  // namespace vellmar
