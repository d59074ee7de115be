// The gate complex's assembly by fort level, its palette, the paved approach and the barracks
// houses.
#include "game/vellmar/models/coast/fort_gate.hpp"

#include <algorithm>

namespace vellmar {

const glm::vec4 Gate::WALL = color_hex("959482");
const glm::vec4 Gate::COPING = color_hex("c6bd9e");
const glm::vec4 Gate::MORTAR = color_hex("797c71");
// Slabs and stones pick from these by an index mod 6, here and in the parts, so the count of six
// is fixed in those expressions too.
const glm::vec4 Gate::GRANITE[6] = {color_hex("a6a793"), color_hex("bbb6a0"),
                                    color_hex("919b91"), color_hex("adb1a4"),
                                    color_hex("c2b9a0"), color_hex("a7a899")};
const glm::vec4 Gate::SILL = color_hex("776951");
const glm::vec4 Gate::PLASTER = color_hex("eee5cc");
const glm::vec4 Gate::TIMBER = color_hex("69483b");
const glm::vec4 Gate::RED = color_hex("995942");
const glm::vec4 Gate::SLATE = color_hex("526467");
const glm::vec4 Gate::RIDGE = color_hex("83908b");
const glm::vec4 Gate::IRON = color_hex("4b5050");

namespace {

const glm::vec4 LANTERN_RED = color_hex("b74e38");
const glm::vec4 PAVING_EDGE = color_hex("9b9c89");
const glm::vec4 GLASS = color_hex("57686a");

// A lantern hung under the tower hall's eaves: body, cap, foot and hanger.
void lantern(VillageMesh& kit, glm::vec3 at) {
  kit.box(at.x, at.y + 0.16f + 0.035f + 0.15f, at.z, 0.018f, 0.19f, 0.018f, Gate::IRON);
  // `at` is the underside of the body: the cap starts at its top, 0.16 up, and the foot fills the
  // 0.035 below.
  kit.round_form(at, 0.16f, 0.087f, 0.095f, LANTERN_RED);
  kit.round_form(at + glm::vec3(0, 0.16f, 0), 0.035f, 0.095f, 0.065f, Gate::COPING);
  kit.round_form(at - glm::vec3(0, 0.035f, 0), 0.035f, 0.063f, 0.088f, Gate::COPING);
}

// A passage gallery beside the gate passage; `side` +1 or -1 is the outer side.
void gallery(VillageMesh& kit, float side) {
  kit.box(0, 0.02f, 0, 0.59f, 0.1f, 2.1f, Gate::SILL);
  // The plaster wall takes the outer side and the posts the opposite one, so the gallery is open
  // toward the passage.
  kit.box(side * 0.23f, 0.12f, 0, 0.11f, 0.71f, 2.1f, Gate::PLASTER);
  for (int bay = 0; bay < 4; ++bay)
    kit.box(-side * 0.2f, 0.12f, -0.91f + 0.6f * float(bay), 0.075f, 0.74f, 0.075f, Gate::TIMBER);
  // Crosswise turns the ridge along z, so 2.28 is the length along the passage and 0.83 the span
  // across it.
  Gate::roof(kit, 2.28f, 0.83f, 0.85f, 0.24f, Gate::SLATE, true);
}

// A device platform on the wall line.
void platform(VillageMesh& kit) {
  const float w = 1.39f, d = 1.58f, h = 1.21f;
  kit.box(0, 0, 0, w, h, d, Gate::MORTAR);
  // Each run starts at the left end of its face as seen from outside, because outward is direction
  // x up. The front and both sides are faced; the landward side stays plain mortar.
  Gate::stonework(kit, {-w / 2, 0, d / 2}, {1, 0, 0}, w, h, 0.6f, 5);
  Gate::stonework(kit, {w / 2, 0, d / 2}, {0, 0, -1}, d, h, 0.6f, 5);
  Gate::stonework(kit, {-w / 2, 0, -d / 2}, {0, 0, 1}, d, h, 0.6f, 5);
  kit.box(0, h, 0, 1.48f, 0.11f, 1.66f, Gate::COPING);
  for (float x : {-0.47f, 0.0f, 0.47f}) kit.box(x, 1.32f, 0.72f, 0.28f, 0.21f, 0.16f, Gate::WALL);
}

// The barbican in front of the gate (level 3).
void barbican(VillageMesh& kit) {
  // The parts draw at the kit's origin, so it is moved for each side wall and for the arch. It is
  // put back before the merlons, whose offsets are measured from the gate.
  const glm::vec3 at = kit.origin;
  for (float side : {-1.0f, 1.0f}) {
    kit.origin = at + glm::vec3(side * 1.82f, 0, 1.06f);
    kit.box(0, 0, 0, 0.39f, 0.79f, 1.2f, darken(Gate::WALL, 0.01f));
    kit.box(0, 0.79f, 0, 0.45f, 0.075f, 1.26f, Gate::COPING);
    for (float z : {-0.42f, 0.0f, 0.42f}) kit.box(side * 0.1f, 0.865f, z, 0.15f, 0.16f, 0.23f, Gate::WALL);
  }
  kit.origin = at + glm::vec3(0, 0, 1.56f);
  Gate::arch(kit, 2.02f, 0.34f, 1.04f, 0.86f);
  kit.origin = at;
  for (float side : {-1.0f, 1.0f}) {
    for (int j = 0; j < 3; ++j)
      kit.box(side * (1.1f + 0.39f * float(j)), 1.115f, 1.66f, 0.23f, 0.17f, 0.15f, Gate::WALL);
  }
}

}  // namespace

void Gate::approach(VillageMesh& kit) {
  constexpr int COUNTS[9] = {5, 5, 5, 5, 5, 5, 4, 3, 3};
  constexpr float LONG = 0.305f, Y = 0.014f;
  for (int row = 0; row < 9; ++row) {
    const float z = 0.56f + 0.32f * float(row);
    // Two pitches alternate so that the joints of neighbouring rows do not line up.
    const float pitch = row % 2 == 0 ? 0.43f : 0.46f;
    for (int col = 0; col < COUNTS[row]; ++col) {
      if (row == 8 && col != 1) continue;  // only the middle of the last row is laid
      // The row is centred first and then shifted by 0.13 of its distance, which makes the bend:
      // 0.07 toward -x in the first row, 0.41 in the last.
      const float x = (float(col) - float(COUNTS[row] - 1) / 2.0f) * pitch - 0.13f * z;
      const float near = 0.98f * pitch / 2.0f, far = 0.96f * pitch / 2.0f;
      const float z0 = z - LONG / 2.0f, z1 = z + LONG / 2.0f;
      const glm::vec4 color = lighten(GRANITE[(row + 3 * col) % 6], 0.12f);
      const glm::vec3 a{x - near, Y, z0}, b{x + near, Y, z0}, c{x + far, Y, z1}, d{x - far, Y, z1};
      kit.quad(a, d, c, b, color);  // faces up
      // Only the +x edge gets a side face, dropping from the slab's top to the ground.
      kit.quad(b, c, c - glm::vec3(0, Y, 0), b - glm::vec3(0, Y, 0), PAVING_EDGE);
    }
  }
}

void Gate::house(VillageMesh& kit, float w, float d, float h, bool annex) {
  kit.box(0, 0, 0, w + 0.04f, 0.12f, d + 0.04f, SILL);
  kit.box(0, 0.12f, 0, w, h - 0.12f, d, PLASTER);
  for (float face : {-1.0f, 1.0f}) {
    // Trim 0.03 deep centred here has its back exactly on the wall's face.
    const float z = face * (d / 2.0f + 0.015f);
    kit.box(0, h - 0.11f, z, w + 0.12f, 0.11f, 0.03f, TIMBER);
    kit.box(0, 0.12f, z, w, 0.05f, 0.03f, SILL);
    kit.box(0, 0.12f, z + face * 0.005f, 0.18f * w, 0.74f * h - 0.12f, 0.03f, TIMBER);
    kit.box(0, 0.83f * h - 0.05f, z + face * 0.005f, 0.26f * w, 0.05f, 0.035f, RED);
    for (float side : {-1.0f, 1.0f}) {
      const float x = side * 0.31f * w;
      kit.box(x, 0.4f * h, z, 0.21f * w, 0.39f * h, 0.03f, SILL);
      // The window is layered by small steps so that no two faces share a plane: the frame ends
      // 0.030 out from the wall, the glass 0.035 and the bars 0.037.
      kit.box(x, 0.44f * h, z + face * 0.005f, 0.17f * w, 0.3f * h, 0.03f, GLASS);
      for (float bar : {-1.0f / 3.0f, 1.0f / 3.0f})
        kit.box(x + bar * 0.17f * w / 2.0f, 0.44f * h, z + face * 0.012f, 0.012f, 0.3f * h, 0.02f,
                VillageMesh::WOOD);
      kit.box(x, 0.59f * h - 0.006f, z + face * 0.012f, 0.17f * w, 0.012f, 0.02f,
              VillageMesh::WOOD);
    }
  }
  for (float end : {-1.0f, 1.0f}) {
    for (int j = 0; j < 3; ++j) {
      // The gable climbs in three steps of 0.19, each 0.27 of the depth shorter than the one
      // below: full depth, then 0.73, then 0.46.
      const float y = h - 0.03f + 0.19f * float(j), len = d * (1.0f - 0.27f * float(j));
      kit.box(end * (w / 2.0f - 0.05f), y, 0, 0.1f, 0.19f, len, PLASTER);
      kit.box(end * (w / 2.0f - 0.05f), y + 0.19f, 0, 0.14f, 0.025f, len + 0.04f, SLATE);
    }
  }
  kit.roof(w + 0.32f, d + 0.36f, h, 0.42f, SLATE);
  if (!annex) return;
  const glm::vec3 keep = kit.origin;
  // The annex reaches from 0.405 to 1.055 of the depth behind the centre, so its front is sunk
  // into the house and leaves no gap at the back wall at 0.5.
  kit.origin += glm::vec3(0.32f * w, 0, -0.73f * d);
  kit.box(0, 0, 0, 0.67f * w, 0.76f * h, 0.65f * d, darken(PLASTER, 0.05f));
  kit.roof(0.78f * w, 0.84f * d, 0.76f * h, 0.27f, SLATE);
  kit.origin = keep;
}

void Gate::build(VillageMesh& kit, int level, std::span<const double> decks) {
  level = std::clamp(level, 1, 3);
  const glm::vec3 base = kit.origin;
  const glm::vec3 gate = base + GATE;
  // Offsets count from the gate's centre and replace the origin outright, so a part's placement
  // does not depend on where the one before it left the kit.
  const auto at = [&](float x, float y, float z) { kit.origin = gate + glm::vec3(x, y, z); };
  const float thickness = level == 1 ? 1.16f : 1.6f;
  for (float side : {-1.0f, 1.0f}) {
    // The curtain's inner end falls 0.93 from the gate's centre (5.67 less half of 9.48). That is
    // inside the arch's pier, which runs from 0.76 to 1.13, so the joint is buried and the opening
    // stays free.
    at(side * 5.67f, 0, 0);
    curtain(kit, 9.48f, thickness, level);
  }
  for (float side : {-1.0f, 1.0f}) {
    at(side * 2.62f, 0, -2.65f);
    house(kit, 2.12f, 1.37f, 1.03f, side < 0.0f);
    at(side * 4.55f, 0, -4.72f);
    house(kit, 2.42f, 1.53f, 1.2f, side > 0.0f);
  }
  for (double x : decks) {
    // The decks' x values are absolute, so they are added to the starting origin and not to the
    // gate's.
    kit.origin = base + glm::vec3(float(x), 0.0f, -4.25f);
    platform(kit);
  }
  at(0, 0, 0);
  arch(kit, 1.13f, 1.3f, 1.38f, 0.76f);
  approach(kit);
  for (int row = 0; row < 9; ++row) {
    for (int slab = 0; slab < 3; ++slab) {
      // Three slabs span 0.717 to each side, just inside the main arch's radius of 0.76.
      kit.box(float(slab - 1) * 0.48f, 0.006f, -2.63f + 0.36f * float(row), 0.474f, 0.014f, 0.354f,
              darken(COPING, 0.035f * float((row + slab) % 3)));
    }
  }
  for (float side : {-1.0f, 1.0f}) {
    at(side * 1.32f, 0, -1.54f);
    gallery(kit, side);
  }
  at(0, 0, -2.56f);
  arch(kit, 1.24f, 0.67f, 1.0f, 0.65f);
  // At level 3 the watchtower's halls stand on this arch instead, so the roof is left out.
  if (level < 3) roof(kit, 2.69f, 1.1f, 1.22f, 0.38f, SLATE);
  at(0, 0, 0);
  for (float side : {-1.0f, 1.0f}) kit.box(side * 0.67f, 0.02f, -3.01f, 0.07f, 0.76f, 0.65f, TIMBER);
  pavilion(kit, 1.38f, 2.48f, 1.48f, 0.75f, 0.54f);
  kit.box(0, 1.21f, 0.677f, 0.86f, 0.2f, 0.048f, TIMBER);
  for (float side : {-1.0f, 1.0f}) lantern(kit, {side * 0.99f, 1.87f, 0.82f});
  if (level >= 2) {
    for (float side : {-1.0f, 1.0f}) {
      at(side * 6.34f, 0, 0.26f);
      bastion(kit, 2.52f, 1.88f, 1.55f);
      if (level == 3) {
        // The hall's floor at 1.63 is the bastion's 1.55 plus its 0.08 coping; a change to the
        // bastion's height must be carried over here.
        at(side * 6.34f, 0, 0.49f);
        pavilion(kit, 1.63f, 1.95f, 1.48f, 0.57f, 0.48f);
      }
    }
  }
  if (level == 3) {
    at(0, 0, -2.56f);
    pavilion(kit, 1.02f, 2.79f, 1.7f, 1.06f, 0.48f);
    // The lower hall's ridge reaches 2.67 (1.02 + 1.06 + 0.11 + 0.48), so the upper hall's floor
    // at 2.48 is sunk into that roof and does not float over it.
    pavilion(kit, 2.48f, 2.14f, 1.28f, 0.79f, 0.67f);
    // The board below and the barbican are both measured from the gate's centre, so the origin has
    // to return there first.
    at(0, 0, 0);
    kit.box(0, 3.075f, -2.031f, 0.66f, 0.17f, 0.044f, TIMBER);
    barbican(kit);
  }
}

}  // namespace vellmar
