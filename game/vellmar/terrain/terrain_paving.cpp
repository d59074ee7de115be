// Flagstones of a paved cell in running bond with kerbs, clipped to dry ground, and the
// boundary fence along the village map's edge.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/hash.hpp"
#include "game/vellmar/models/coast/coastal_beacon.hpp"
#include "game/vellmar/terrain/terrain.hpp"

namespace vellmar {

namespace {

// Turns a paved cell into separate flagstones and kerbs, and the map edge of a village chunk into
// a fence of posts and rails. Paving lays out rectangles inside the cell; each is clipped to dry
// ground, lifted above the terrain and emitted as flat-shaded triangles. Fence and stones both
// take heights and cell kinds from the terrain's own queries, so land and caches must be current
// when they are built. CURB is the strip, in cell widths, kept for kerbs along an unpaved side.
constexpr double CURB = 0.105;
// Slightly below zero, so level ground counts as dry and the cut of the river does not.
constexpr double DRY_LIMIT = -0.002;
const std::array<const char*, 5> SLATE_PALETTE{"#708080", "#7e8c88", "#697b7d", "#778788",
                                               "#85918b"};

// Normal-map tangent of a flat face whose map coordinate grows with x: +x along the plane.
glm::vec4 face_tangent(glm::vec3 normal) {
  glm::vec3 t = glm::vec3(1.0f, 0.0f, 0.0f) - normal * normal.x;
  // A normal along x leaves nothing of the x axis in the plane, so z is used instead of
  // normalising a zero vector.
  if (glm::length(t) < 1e-6f) t = {0.0f, 0.0f, 1.0f};
  return {glm::normalize(t), 1.0f};
}

// Gives each triangle its own three vertices, so edges stay sharp. Corners that run from +x
// towards +z, as on a flag's top, yield an upward normal because the cross product takes c before
// b.
void slate_face(TriangleList& stones, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color) {
  glm::vec3 n = glm::cross(c - a, b - a);
  // A triangle with no area gets an upward normal, since normalising zero would give NaN.
  n = glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec3(0.0f, 1.0f, 0.0f);
  const glm::vec4 tangent = face_tangent(n);
  for (const glm::vec3& p : {a, b, c}) {
    TerrainVertex v;
    v.position = p;
    v.normal = n;
    v.color = color;
    // Texture coordinates come from world x and z, so the pattern doesn't depend on a stone's size
    // or on where its corners start.
    v.uv = glm::vec2(p.x, p.z) * 1.36f;
    v.tangent = tangent;
    stones.push_back(v);
  }
}

}  // namespace

// Builds one stone over the rectangle from a, its low corner, to b, its high corner. The outline
// is cut back to dry ground, then the top is drawn as a fan around the centre, with bevels down to
// the ground.
void Terrain::add_flag(TriangleList& stones, MapPoint a, MapPoint b, double chip, double lift,
                       glm::vec4 color) const {
  const Terrain& terrain = *this;
  // Light paving: square flags, their tops alone.
  if (light_paving) chip = 0.0;
  const std::array<MapPoint, 8> octagon{{{a.x + chip, a.y},
                                         {b.x - chip, a.y},
                                         {b.x, a.y + chip},
                                         {b.x, b.y - chip},
                                         {b.x - chip, b.y},
                                         {a.x + chip, b.y},
                                         {a.x, b.y - chip},
                                         {a.x, a.y + chip}}};
  auto dry = [&](MapPoint p) { return terrain.bed_height(p) >= DRY_LIMIT; };
  std::vector<MapPoint> points;
  const int corners = light_paving ? 4 : 8;
  for (int k = 0; k < corners; ++k) {
    // With chip at 0 the octagon's points coincide in pairs, so every second one gives the four
    // true corners.
    const MapPoint p = octagon[light_paving ? 2 * k : k];
    const MapPoint q = octagon[light_paving ? (2 * k + 2) % 8 : (k + 1) % 8];
    const bool p_dry = dry(p);
    if (p_dry) points.push_back(p);
    if (p_dry != dry(q)) {
      MapPoint in = p_dry ? p : q, out = p_dry ? q : p;
      // Six halvings narrow the crossing to 1/64 of the edge. The dry end is the one kept, so the
      // stone never reaches past the limit at that point.
      for (int h = 0; h < 6; ++h) {
        const MapPoint mid{(in.x + out.x) / 2.0, (in.y + out.y) / 2.0};
        (dry(mid) ? in : out) = mid;
      }
      points.push_back(in);
    }
  }
  // Less than a triangle is left, as when all corners are under water, so there is no stone.
  if (points.size() < 3) return;
  MapPoint c{0.0, 0.0};
  for (const MapPoint& p : points) c = {c.x + p.x, c.y + p.y};
  c = {c.x / points.size(), c.y / points.size()};
  auto raised = [&](MapPoint p) {
    glm::vec3 v = terrain.vertex_at(p);
    v.y += static_cast<float>(lift);
    return v;
  };
  auto inward = [&](MapPoint p) {
    const double dx = c.x - p.x, dz = c.y - p.y, length = std::hypot(dx, dz);
    // A point closer to the centre than the bevel is wide moves onto the centre rather than past
    // it.
    if (length <= 0.014) return c;
    return MapPoint{p.x + dx / length * 0.014, p.y + dz / length * 0.014};
  };
  const glm::vec3 top = raised(c);
  // A light square flag is two triangles, corner to corner.
  if (light_paving && points.size() == 4) {
    const glm::vec3 t0 = raised(inward(points[0]));
    for (std::size_t k = 1; k + 1 < points.size(); ++k)
      slate_face(stones, t0, raised(inward(points[k])), raised(inward(points[k + 1])), color);
    return;
  }
  const glm::vec4 bevel = darken(color, 0.09f);
  for (std::size_t k = 0; k < points.size(); ++k) {
    const MapPoint p = points[k], q = points[(k + 1) % points.size()];
    const glm::vec3 p_top = raised(inward(p)), q_top = raised(inward(q));
    glm::vec3 p_low = terrain.vertex_at(p), q_low = terrain.vertex_at(q);
    // The lower rim sits just above the terrain, so it doesn't coincide with the ground surface.
    p_low.y += 0.003f;
    q_low.y += 0.003f;
    slate_face(stones, top, p_top, q_top, color);
    if (light_paving) continue;
    if (fixed_view) {
      // The bevel's normal turned out of the stone (away from its raised middle).
      glm::vec3 out = glm::cross(q_low - p_top, p_low - p_top);
      if (glm::dot(out, (p_low + q_low) * 0.5f - top) < 0.0f) out = -out;
      // With a fixed view, bevels facing away from that direction are dropped, as they would not
      // be seen. Tops are drawn regardless.
      if (glm::dot(out, *fixed_view) < 0.0f) continue;
    }
    slate_face(stones, p_top, p_low, q_low, bevel);
    slate_face(stones, p_top, q_low, q_top, bevel);
  }
}

void Terrain::pave_cell(TriangleList& stones, Cell cell) const {
  // Seeding from the cell alone gives the same stones on every rebuild. The draws per flag run
  // colour, chip, lift; adding or reordering one changes the stones that follow in the cell.
  engine::Rng rng(engine::stable_hash_of(
      {engine::Value("pave"), engine::Value(cell.x), engine::Value(cell.y)}));
  auto paved = [&](int dx, int dz) {
    return sample_cell({cell.x + dx, cell.y + dz}) == Land::STONE;
  };
  // Towards a paved neighbour the flags run to the cell's edge and the paving continues; elsewhere
  // they stop at the kerb strip.
  const double left = paved(-1, 0) ? 0.0 : CURB, right = paved(1, 0) ? 1.0 : 1.0 - CURB;
  const double back = paved(0, -1) ? 0.0 : CURB, front = paved(0, 1) ? 1.0 : 1.0 - CURB;
  const MapPoint corner{cell.x - 0.5, cell.y - 0.5};
  auto world = [&](double lx, double lz) { return MapPoint{corner.x + lx, corner.y + lz}; };
  static const std::array<double, 3> EVEN{0.0, 0.49, 1.0};
  static const std::array<double, 4> ODD{0.0, 0.24, 0.76, 1.0};
  constexpr double GAP = 0.0055;
  for (int r = 0; r < 3; ++r) {
    // Three equal rows between the kerbs. With kerbs at back and front the rows cover 0.105 to
    // 0.895, about 0.263 each.
    const double z0 = back + (front - back) * r / 3.0, z1 = back + (front - back) * (r + 1) / 3.0;
    // Rows are numbered through from cell to cell, so the bond keeps alternating over the border:
    // row 2 of cell 0 is even and row 0 of cell 1, number 3, is odd. Comparing with 0 also works
    // for negative rows.
    const bool even = (3 * cell.y + r) % 2 == 0;
    const double* joints = even ? EVEN.data() : ODD.data();
    const int flags = even ? 2 : 3;
    for (int f = 0; f < flags; ++f) {
      const double x0 = left + (right - left) * joints[f],
                   x1 = left + (right - left) * joints[f + 1];
      const glm::vec4 color =
          color_hex(SLATE_PALETTE[static_cast<std::size_t>(rng.range_int(0, 4))]);
      const double chip = rng.range_real(0.011, 0.031);
      const double lift = rng.range_real(0.016, 0.022);
      add_flag(stones, world(x0 + GAP, z0 + GAP), world(x1 - GAP, z1 - GAP), chip, lift, color);
    }
  }
  // Kerbs: two stones along each side that has a curb.
  const glm::vec4 kerb = color_hex("#677979");
  // A kerb covers 0.006 to 0.098 of the 0.105 strip, which leaves a joint before the flags. Along
  // the side the two stones cover 0.006 to 0.494 and 0.506 to 0.994.
  constexpr double INSET = 0.006, WIDE = CURB - 0.013, LONG = 0.5 - 0.012;
  for (int k = 0; k < 2; ++k) {
    const double s0 = k * 0.5 + 0.006, s1 = s0 + LONG;
    if (left > 0.0) add_flag(stones, world(INSET, s0), world(INSET + WIDE, s1), 0.008, 0.023, kerb);
    if (right < 1.0) {
      add_flag(stones, world(1.0 - INSET - WIDE, s0), world(1.0 - INSET, s1), 0.008, 0.023, kerb);
    }
    if (back > 0.0) add_flag(stones, world(s0, INSET), world(s1, INSET + WIDE), 0.008, 0.023, kerb);
    if (front < 1.0) {
      add_flag(stones, world(s0, 1.0 - INSET - WIDE), world(s1, 1.0 - INSET), 0.008, 0.023, kerb);
    }
  }
}

// Fences those sides of map cells that face off the map, leaving gaps at the town path and the
// coast mouth. The result is an empty mesh when no side qualifies, which build_chunk takes as a
// sign to remove an old fence.
Mesh Terrain::build_boundary(Cell chunk) const {
  VillageMesh kit;
  const int x0 = chunk.x * chunk_size, z0 = chunk.y * chunk_size;
  // West, north, east, south.
  static constexpr std::array<Cell, 4> ORDER{{{-1, 0}, {0, -1}, {1, 0}, {0, 1}}};
  constexpr coastal_beacon::Footprint shelter = coastal_beacon::shelter_footprint();
  for (int z = z0; z < z0 + chunk_size; ++z) {
    for (int x = x0; x < x0 + chunk_size; ++x) {
      const Cell cell{x, z};
      const int i = map_index(cell);
      if (i < 0) continue;
      const int kind = sample_cell(cell);
      const bool bridged = land && land->is_bridge(i);
      // No fence stands in river cells, except where a bridge gives it something to stand on.
      if ((kind == Land::WATER || kind == Land::DRY) && !bridged) continue;
      for (const Cell d : ORDER) {
        const Cell n{x + d.x, z + d.y};
        if (map_index(n) >= 0 || Land::TOWN_PATH.contains(n) || Land::COAST_MOUTH.contains(n))
          continue;
        const MapPoint m{x + d.x * 0.5, z + d.y * 0.5};
        // The beacon's shelter stands over the edge beside the coast mouth: no span through it.
        const bool along = d.x == 0;
        const glm::vec2 half{along ? 0.5f : 0.05f, along ? 0.05f : 0.5f};
        const glm::vec2 mid{static_cast<float>(m.x), static_cast<float>(m.y)};
        if (shelter.overlaps(mid - half, mid + half)) continue;
        // One height, taken at the middle of the side, serves both posts and rails of the span, so
        // the rails stay level.
        const float bed = static_cast<float>(bed_height(m));
        const bool along_x = d.x == 0;
        for (double s : {-0.48, 0.48}) {
          // Posts start 0.045 below the ground, which hides their feet where it slopes a little.
          const glm::vec3 base{static_cast<float>(m.x + (along_x ? s : 0.0)), bed - 0.045f,
                               static_cast<float>(m.y + (along_x ? 0.0 : s))};
          kit.round_form(base, 0.48f, 0.05f, 0.038f, VillageMesh::TIMBER, 6);
        }
        for (float lift : {0.16f, 0.34f}) {
          // Rails are a full cell long, so those of neighbouring spans meet, while the posts stand
          // 0.02 in from each end.
          kit.box(static_cast<float>(m.x), bed + lift, static_cast<float>(m.y),
                  along_x ? 1.0f : 0.048f, 0.045f, along_x ? 0.048f : 1.0f, VillageMesh::WOOD);
        }
      }
    }
  }
  if (kit.surface.empty()) return {};
  return kit.commit(architecture_material());
}

}  // namespace vellmar
