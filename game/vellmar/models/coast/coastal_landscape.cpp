// The coast's ground, road, beach, grass chunks and woods.
#include "game/vellmar/models/coast/coastal_landscape.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/hash.hpp"
#include "engine/core/steady_math.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/land/land_math.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/terrain/terrain_stage.hpp"

namespace vellmar {

using land_math::smoothstep;

// The result stays between 2.51 and 4.49, since the two waves add at most 0.99 either way. The
// planter's cells, the road mask and the woods' clearing all read it, so a changed constant moves
// all three together.
double Coast::path_x(double z) {
  return 3.5 + 0.68 * engine::steady_sin(0.31 * z) + 0.31 * engine::steady_sin(0.76 * z);
}

int Coast::sample_cell(int x, int z) {
  if (z >= 8) return Land::EARTH;
  if (x >= 2 && x <= 5 && z >= -7 && z <= -2) return Land::EARTH;  // the fort yard
  // The cell's own x is compared, not its middle. At z 0 the centre line is at 3.5, so cells 3 and
  // 4 are earth and cells 2 and 5, 1.5 away, stay grass.
  if (std::fabs(double(x) - path_x(z)) < 1.05) return Land::EARTH;
  return Land::GRASS;
}

std::vector<Cell> Coast::grass_chunks() {
  std::vector<Cell> out;
  for (int z = FIRST_GRASS_CHUNK.y; z <= LAST_GRASS_CHUNK.y; ++z) {
    for (int x = FIRST_GRASS_CHUNK.x; x <= LAST_GRASS_CHUNK.x; ++x) out.push_back({x, z});
  }
  return out;
}

glm::vec3 Coast::beach_point(float x, float shore, float depth) {
  // The wobble depends on x alone and `depth` is added unscaled, so the beach rows keep their
  // spacing and cannot cross.
  const double z = double(shore) + 0.35 * engine::steady_sin(0.74 * x) +
                   0.22 * engine::steady_cos(1.32 * x) + double(depth);
  // The ground is level up to depth -1.65 and bottoms out at -0.23 from depth 1.8, so the first
  // two of BEACH_ROWS have no fall and the last has all of it.
  double h = -0.23 * smoothstep(-1.65, 1.8, depth);
  const double landing = (1.0 - smoothstep(0.66, 1.25, std::fabs(double(x) - 3.5))) *
                         smoothstep(7.95, 8.55, z) * (1.0 - smoothstep(9.45, 10.35, z));
  // `landing` blends the height toward a ramp, and the min lets that blend only lower the beach.
  // At z 9.18 with full weight the ramp is at -0.106: ground at -0.05 is cut down to it, ground at
  // -0.2 is left alone.
  h = std::min(h, h + (0.009 - 0.115 * (z - 8.18) - h) * landing);
  return {x, float(h), float(z)};
}

std::vector<std::uint8_t> Coast::road_mask(float shore) {
  std::vector<std::uint8_t> texels(std::size_t(SIZE.x * SIZE.y));
  for (int row = 0; row < SIZE.y; ++row) {
    for (int col = 0; col < SIZE.x; ++col) {
      const double x = ORIGIN.x + col, z = ORIGIN.y + row;
      // Full road reaches 0.79 from the centre line and fades out at 1.55.
      const double road = 1.0 - smoothstep(0.79, 1.55, std::fabs(x - path_x(z)));
      const double sand =
          smoothstep(shore - 3.2, shore - 1.75, z + 0.28 * engine::steady_sin(0.74 * x));
      // Taking the larger of the two keeps the mask from dipping or passing 255 where the road
      // runs out onto the sand.
      texels[std::size_t(row * SIZE.x + col)] =
          std::uint8_t(std::lround(std::max(road, sand) * 255.0));
    }
  }
  return texels;
}

Mesh Coast::ground_mesh(float shore) {
  VillageMesh kit;
  kit.start();
  const glm::vec3 up{0.0f, 1.0f, 0.0f};
  const glm::vec4 white{1.0f};
  const glm::vec2 uv{0.12f, 0.1f};
  for (int k = 0; k < STRIPS; ++k) {
    // 184 strips of half a unit cover 92 units, the width of SIZE.x. STRIPS and SIZE must change
    // together or the mesh and the mask stop matching.
    const float x0 = float(ORIGIN.x) + 0.5f * float(k), x1 = x0 + 0.5f;
    glm::vec3 a{x0, 0.0f, float(ORIGIN.y)}, b{x1, 0.0f, float(ORIGIN.y)};
    for (const float depth : BEACH_ROWS) {
      const glm::vec3 c = beach_point(x0, shore, depth), d = beach_point(x1, shore, depth);
      // Two triangles facing up (clockwise seen from above, as the kit winds them).
      for (const glm::vec3& p : {a, d, c, a, b, d}) kit.uv_vertex(p, up, white, uv);
      // Each row's far edge becomes the next row's near edge. The first quad therefore spans
      // everything from ORIGIN.y to the first beach row.
      a = c, b = d;
    }
  }
  return kit.commit(ground_material());
}

MaterialDescription Coast::ground_material() {
  MaterialDescription m;
  m.shader = "terrain";
  m.shared = false;
  m.textures["atlas"] = TILE_ATLAS;
  const auto rgb = [](const char* hex) {
    const glm::vec4 c = color_hex(hex);
    return std::vector<float>{c.r, c.g, c.b};
  };
  m.values["trail_soil"] = rgb("c4ac88");
  m.values["clay"] = rgb("bda582");
  m.values["silt"] = rgb("ac9d80");
  // This must be the same ORIGIN that road_mask() starts from, or the painted road slides off the
  // path.
  m.values["road_mask_origin"] = {float(ORIGIN.x), float(ORIGIN.y)};
  // The turf of a summer's day, as the village's ground shows it in summer.
  const glm::vec3 grass = Terrain::TURF_GRASS[1], meadow = Terrain::TURF_MEADOW[1];
  m.values["grass"] = {grass.x, grass.y, grass.z};
  m.values["meadow"] = {meadow.x, meadow.y, meadow.z};
  return m;
}

std::vector<Coast::Wood> Coast::plant_woods() {
  std::vector<Wood> out;
  // All draws come from one stream, and a rejected spot skips its later draws. Moving a draw or
  // changing a clearing therefore alters the trees planted after it as well.
  engine::Rng rng(WOODS_SEED);
  for (int z = -65; z <= 7; z += 2) {
    for (int x = -18; x <= 24; x += 2) {
      // Two jitters always, x first, each its own draw.
      const double jx = rng.range_real(-0.7, 0.7);
      const double jz = rng.range_real(-0.7, 0.7);
      const double px = x + jx, pz = z + jz;
      if (std::fabs(px - path_x(pz)) < 2.65) continue;    // the road
      if (std::fabs(pz + 5.0) < 2.0) continue;            // the wall line
      if (pz > -12.0 && px > -2.5 && px < 9.5) continue;  // the open ground before the fort
      const double keep = rng.fraction();
      // The threshold swings between 0.24 and 0.56 across the ground, which gives thickets and
      // thinner stretches instead of an even spread.
      if (keep > 0.4 + 0.16 * engine::steady_sin(0.48 * px + 0.32 * pz)) continue;
      Wood w;
      w.kind = int(rng.range_int(0, 3));
      w.yaw = float(rng.fraction() * 2.0 * std::numbers::pi);
      w.scale = float(rng.range_real(0.91, 1.51));
      w.at = {float(px), 0.0f, float(pz)};
      out.push_back(w);
    }
  }
  return out;
}

Mesh Coast::wood_model(int kind) {
  return kind == 3 ? VillageMesh::make("bamboo", 1, 3) : VillageMesh::make("tree", 1, kind);
}

}  // namespace vellmar
