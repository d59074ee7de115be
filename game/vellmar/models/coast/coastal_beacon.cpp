// The beacon tower's mesh and its smoke column's placement data.
#include "game/vellmar/models/coast/coastal_beacon.hpp"

#include <algorithm>

#include "engine/core/hash.hpp"

namespace vellmar::coastal_beacon {

namespace {

constexpr int COURSES = 7;
constexpr float COURSE = 0.18f;

// A face of bricks around course c of radius r: even courses four whole bricks, odd ones three
// between two halves.
void brick_course(VillageMesh& kit, int c, float r) {
  static const glm::vec4 SHADES[4] = {color_hex("888d82"), color_hex("999a8a"),
                                      color_hex("a5a593"), color_hex("929989")};
  const float offset = 0.5f * float(c % 2);
  for (int side = 0; side < 4; ++side) {
    for (int b = 0; b < 5; ++b) {
      const float s = std::clamp(-1.0f + 0.5f * (float(b) - offset), -1.0f, 1.0f);
      const float e = std::clamp(-1.0f + 0.5f * (float(b + 1) - offset), -1.0f, 1.0f);
      if (e - s <= 1e-6f) continue;
      const float along = (s + e) * r / 2.0f, length = (e - s) * r - 0.014f;
      const float out = r + 0.006f, y = COURSE * float(c) + 0.009f;
      const glm::vec4 color = SHADES[(3 * b + c + side) % 4];
      // Side 0 faces +z, 1 +x, 2 -z, 3 -x; each brick is set `out` from the axis.
      switch (side) {
        case 0: kit.box(along, y, out, length, 0.16f, 0.045f, color); break;
        case 1: kit.box(out, y, -along, 0.045f, 0.16f, length, color); break;
        case 2: kit.box(-along, y, -out, length, 0.16f, 0.045f, color); break;
        default: kit.box(-out, y, along, 0.045f, 0.16f, length, color); break;
      }
    }
  }
}

}  // namespace

Mesh tower() {
  VillageMesh kit;
  kit.start();
  for (int c = 0; c < COURSES; ++c) {
    const float r = 0.88f - 0.034f * float(c);
    kit.box(0, COURSE * float(c), 0, 2.0f * r, 0.181f, 2.0f * r, color_hex("696e65"));
    brick_course(kit, c, r);
  }
  // The fire platform and its parapet.
  kit.box(0, 1.26f, 0, 1.55f, 0.09f, 1.55f, VillageMesh::STONE);
  for (float s : {-1.0f, 1.0f}) {
    kit.box(s * 0.72f, 1.35f, 0, 0.11f, 0.19f, 1.52f, VillageMesh::STONE);
    kit.box(0, 1.35f, s * 0.71f, 1.35f, 0.19f, 0.11f, VillageMesh::STONE);
  }
  // The fire: a ten-sided bowl holding five logs.
  kit.round_form({0, 1.35f, 0}, 0.17f, 0.34f, 0.4f, color_hex("414641"), 10);
  for (int i = 0; i < 5; ++i)
    kit.box(float(i - 2) * 0.105f, 1.52f, 0, 0.085f, 0.075f, 0.47f, color_hex("594535"));
  // The stair up the +z side, from 0.18 at z 1.71 to 1.26 at z 0.81.
  for (int k = 0; k < 7; ++k)
    kit.box(-0.33f, 0, 0.81f + 0.15f * float(k), 0.47f, float(7 - k) * 0.18f, 0.17f, VillageMesh::STONE);
  // The shelter behind the tower.
  kit.origin = {SHELTER_CENTER.x, 0.0f, SHELTER_CENTER.y};
  for (float x : {-0.42f, 0.42f})
    for (float z : {-0.26f, 0.26f}) kit.box(x, 0, z, 0.075f, 0.86f, 0.075f, VillageMesh::TIMBER);
  kit.roof(SHELTER_ROOF.x, SHELTER_ROOF.y, 0.83f, 0.24f, VillageMesh::TILE, 0.0f);
  kit.origin = glm::vec3(0.0f);
  return kit.commit();
}

std::array<glm::vec4, PARCELS * LOBES> smoke_instances() {
  std::array<glm::vec4, PARCELS * LOBES> out{};
  engine::Rng rng(SMOKE_SEED);
  for (int i = 0; i < PARCELS; ++i) {
    // One draw per statement: the order is the column's look.
    const double jitter = rng.range_real(-0.19, 0.19);
    const double angle = rng.fraction();
    const double size = rng.fraction();
    const float phase = float((double(i) + jitter) / PARCELS);
    for (int lobe = 0; lobe < LOBES; ++lobe)
      out[std::size_t(LOBES * i + lobe)] = {phase, float(angle), float(size), 0.5f * float(lobe)};
  }
  return out;
}

}  // namespace vellmar::coastal_beacon
