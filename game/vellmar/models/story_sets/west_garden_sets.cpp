// The palace court's palette, the choice of set by kind, the palace gate and the mesh of lantern
// glows, with the small face helpers the pieces share.
#include "game/vellmar/models/story_sets/west_garden_sets.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace vellmar {

namespace {
// Turns a kind's name into a finished mesh: build clears the origin, starts the mesh, lets one set
// method add its geometry and commits it with a material. The glows go into a mesh of their own
// because they need a different material from the architecture. Their positions are written out by
// hand in set coordinates and have to follow the lanterns and openings they light. The face
// helpers choose the winding from a direction, so mirrored pieces can pass their corners in either
// order.
constexpr float TAU = 6.28318530717958647692f;
}  // namespace

const glm::vec4 WestGardenSets::PALACE_RED = color_hex("8f342b");
const glm::vec4 WestGardenSets::LACQUER_RED = color_hex("78251f");
const glm::vec4 WestGardenSets::IMPERIAL_GOLD = color_hex("c8963c");
const glm::vec4 WestGardenSets::JADE_TILE = color_hex("2f675d");
const glm::vec4 WestGardenSets::ARCH_BLUE = color_hex("2c4c5d");
const glm::vec4 WestGardenSets::ARCH_GREEN = color_hex("3d6d5a");
const glm::vec4 WestGardenSets::MARBLE = color_hex("ded8c8");
const glm::vec4 WestGardenSets::MARBLE_SHADE = color_hex("bcb5a3");
const glm::vec4 WestGardenSets::BRONZE = color_hex("554d39");
const glm::vec4 WestGardenSets::BRONZE_SOOT = color_hex("35322c");
const glm::vec4 WestGardenSets::GILT = color_hex("d8b25a");
const glm::vec4 WestGardenSets::TAIHU = color_hex("8c918b");
const glm::vec4 WestGardenSets::LOTUS_LEAF = color_hex("3e6e4d");
const glm::vec4 WestGardenSets::LOTUS_BUD = color_hex("d99299");
const glm::vec4 WestGardenSets::LANTERN_WARM = color_hex("f4c974");
// Must stay below LANTERN_WARM: statics within one source file are initialised in order of
// definition, and this one reads that colour.
const glm::vec4 WestGardenSets::LANTERN_LIT = glow_color(LANTERN_WARM, 0.85f);
const glm::vec4 WestGardenSets::EMBER = color_hex("df6d2d");
const glm::vec4 WestGardenSets::SLATE_TILE = color_hex("4c616a");

// Names are matched exactly and case matters. An unknown kind returns an empty mesh without a
// commit. A new kind needs a branch here as well as an entry in KINDS.
Mesh WestGardenSets::build(std::string_view kind) {
  origin = glm::vec3(0.0f);
  start();
  if (kind == "palace_gate") {
    palace_gate();
  } else if (kind == "palace_hall") {
    palace_hall();
  } else if (kind == "courtyard_wings") {
    courtyard_wings();
  } else if (kind == "fengshui_garden") {
    fengshui_garden();
  } else if (kind == "lantern_glows") {
    lantern_glows();
    return commit(glow_material());
  } else {
    return Mesh{};
  }
  return commit(architecture_material());
}

MaterialDescription WestGardenSets::glow_material() {
  MaterialDescription m;
  m.shader = "lantern_glow";
  m.both_faces = true;
  m.shared = false;
  return m;
}

float WestGardenSets::bridge_deck(float z) {
  // s falls from 1 at the centre to 0 at 0.95 away, which is half the span from BRIDGE_NORTH to
  // BRIDGE_SOUTH, so the number must follow those constants. At z = 2.625, s is 0.5 and the height
  // 0.038 + 0.049 = 0.087. Beyond the ends the clamp holds it at 0.038.
  const float s = std::clamp(1.0f - std::fabs(z - BRIDGE_CENTRE) / 0.95f, 0.0f, 1.0f);
  return 0.038f + 0.098f * s * s * (3.0f - 2.0f * s);
}

void WestGardenSets::facing_triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color,
                                     glm::vec3 toward) {
  // The cross product is the normal of a, b, c in the given order; if it points away from toward,
  // two corners are swapped. Just the sign counts, so toward need not have unit length. A face
  // edge-on to it gives 0 and keeps its order.
  if (glm::dot(glm::cross(b - a, c - a), toward) >= 0.0f) {
    triangle(a, b, c, color);
  } else {
    triangle(a, c, b, color);
  }
}

void WestGardenSets::facing_quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
                                 glm::vec4 color, glm::vec3 toward) {
  // Only a, b and c are tested, so d should lie in their plane. The reversed order a, d, c, b
  // keeps the same outline.
  if (glm::dot(glm::cross(b - a, c - a), toward) >= 0.0f) {
    quad(a, b, c, d, color);
  } else {
    quad(a, d, c, b, color);
  }
}

// Draws the front and the outer edge but no back and no inner edge for a ring, so the plate
// belongs close against a surface. With facing 1 and depth 0.01, the edge runs 0.01 toward -z from
// the face.
void WestGardenSets::upright_disc(glm::vec3 center, float r, float inner, float depth,
                                  glm::vec4 color, float facing, int sides) {
  const glm::vec3 face(0.0f, 0.0f, facing), back = -depth * face;
  auto rim = [&](int i, float radius) {
    const float a = TAU * float(i) / float(sides);
    return center + glm::vec3(radius * std::cos(a), radius * std::sin(a), 0.0f);
  };
  for (int i = 0; i < sides; ++i) {
    const glm::vec3 a = rim(i, r), b = rim(i + 1, r);
    if (inner > 0.0f) {
      facing_quad(a, b, rim(i + 1, inner), rim(i, inner), color, face);
    } else {
      facing_triangle(center, a, b, color, face);
    }
    facing_quad(a, b, b + back, a + back, color, (a + b) / 2.0f - center);
  }
}

void WestGardenSets::palace_gate() {
  const float g = GATE_LINE;
  for (float s : {-1.0f, 1.0f}) {
    palace_wall_segment(s * 2.68f, g, 3.82f, 0.26f, 1.02f, true);
    palace_column({s * 0.56f, 0.03f, g + 0.1f}, 1.32f, 0.068f);
    palace_column({s * 0.56f, 0.03f, g - 0.12f}, 1.32f, 0.068f);
    palace_column({s * 0.94f, 0.03f, g + 0.06f}, 1.24f, 0.058f);
    // Drum stones before the door.
    box(s * 0.56f, 0.03f, g + 0.34f, 0.18f, 0.12f, 0.26f, MARBLE_SHADE);
    round_form({s * 0.56f, 0.14f, g + 0.34f}, 0.24f, 0.1f, 0.09f, MARBLE, 10);
    // Fills x from 0.6 to 0.9, between the columns at 0.56 and 0.94.
    box(s * 0.75f, 0.08f, g, 0.3f, 0.92f, 0.14f, darken(PALACE_RED, 0.06f));
    // lantern_glows has no point here, so lighting these would also need two entries there.
    palace_lantern({s * 0.74f, 1.04f, g + 0.26f}, 0.92f, false);  // the gate's stay dark
    // The door leaves stand open inward along z, their studs on the faces toward the passage.
    box(s * 0.5f, 0.14f, g - 0.34f, 0.055f, 1.02f, 0.42f, LACQUER_RED);
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) {
        // Studs are thin along x, unlike those on the hall doors, because these leaves lie along
        // z. The leaf's inner face is at 0.4725 and the studs reach 0.46.
        box(s * 0.468f, 0.32f + 0.24f * float(r), g - 0.46f + 0.12f * float(c), 0.016f, 0.022f,
            0.022f, GILT);
      }
    }
  }
  hexi_eave(0.0f, 1.24f, g, 2.06f, 0.34f, 7);
  // The name plaque: board, gilt frame, dark field and three gilt characters, each proud of
  // the one behind.
  const float z = g + 0.2f;
  box(0.0f, 1.18f, z, 0.62f, 0.21f, 0.04f, darken(ARCH_BLUE, 0.22f));
  box(0.0f, 1.19f, z + 0.025f, 0.56f, 0.16f, 0.01f, GILT);
  box(0.0f, 1.205f, z + 0.03f, 0.48f, 0.12f, 0.01f, darken(ARCH_BLUE, 0.3f));
  for (float x : {-0.11f, 0.0f, 0.11f}) box(x, 1.235f, z + 0.035f, 0.048f, 0.062f, 0.01f, GILT);
  imperial_roof(2.48f, 1.08f, 1.44f, 0.36f, IMPERIAL_GOLD, g, JADE_TILE, true);
  imperial_gable_fill(2.48f, 1.08f, 1.44f, 0.36f, g, darken(PALACE_RED, 0.12f));
}

void WestGardenSets::lantern_glows() {
  const glm::vec4 window = color_hex("ffe39a"), lantern = color_hex("ffd87c");
  const glm::vec4 stone = color_hex("ffd67a"), doorway = color_hex("d4924b");
  const glm::vec4 fire = color_hex("ff8a3d"), embers = color_hex("ee7c34");
  for (float z : {-0.95f, 0.25f}) box(2.715f, 0.64f, z, 0.016f, 0.34f, 0.64f, window);
  // The first two belong to the lanterns hung in hall_front at x 0.92 on either side, z -5.34.
  const glm::vec3 lanterns[4] = {
      {-0.92f, 1.46f, -5.34f}, {0.92f, 1.46f, -5.34f}, {2.56f, 1.0f, -0.35f}, {-2.83f, 0.98f, 0.05f}};
  for (glm::vec3 p : lanterns) round_form(p, 0.09f, 0.072f, 0.078f, lantern, 6);
  for (float s : {-1.0f, 1.0f}) {
    // These two pairs stand 0.12 beyond the bridge's ends, at 3.1 + 0.12 and 1.2 - 0.12.
    round_form({s * 1.72f, 0.39f, 3.22f}, 0.11f, 0.078f, 0.078f, stone, 6);
    round_form({s * 1.72f, 0.39f, 1.08f}, 0.11f, 0.078f, 0.078f, stone, 6);
    round_form({s * 1.66f, 0.39f, -3.14f}, 0.11f, 0.078f, 0.078f, stone, 6);
  }
  // The back of this sheet is at z -5.89, the front of the brown panel in hall_front's doorway.
  // Setting it deeper would hide it inside that panel.
  box(0.0f, 0.58f, -5.88f, 0.72f, 0.92f, 0.02f, doorway);
  box(-1.72f, 0.29f, 1.275f, 0.09f, 0.068f, 0.012f, fire);
  for (float s : {-1.0f, 1.0f}) round_form({s * 1.76f, 0.555f, -2.0f}, 0.01f, 0.078f, 0.056f, embers);
}

}  // namespace vellmar
