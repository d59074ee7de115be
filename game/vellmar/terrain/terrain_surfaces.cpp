// Chunk sampling: ground triangles with atlas coordinates, crack-free stitching toward finer
// neighbours, water clipped at the waterline, and indexing into vertex arrays.
#include <algorithm>
#include <cstring>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/hash.hpp"
#include "game/vellmar/terrain/terrain.hpp"

namespace vellmar {

namespace {

// Sides in the stitching order: north, east, south, west.
constexpr std::array<Cell, 4> SIDES{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};

// Position and map coordinate tell vertices apart well enough; equality checks the rest.
std::uint64_t vertex_hash(const TerrainVertex& v) {
  std::uint32_t words[5];
  std::memcpy(words, &v.position, 12);
  std::memcpy(words + 3, &v.uv, 8);
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint32_t w : words) h = (h ^ w) * 1099511628211ull;
  return h ^ (h >> 31);
}

// Each distinct vertex once (open addressing over the kept vertices), three indices a triangle.
// A vertex is shared by about six triangles, so the table starts at half the emitted count
// (rarely more than a third full) and doubles whenever it is half full; each kept vertex's hash is
// kept beside it, so most probes never touch the vertices themselves.
IndexedSurface index_triangles(const TriangleList& triangles, bool with_colors) {
  IndexedSurface out;
  std::size_t slots = 64;
  while (slots * 2 < triangles.size()) slots *= 2;
  // The table and the kept lists are reused from chunk to chunk on each thread.
  thread_local std::vector<std::uint32_t> table;
  thread_local std::vector<const TerrainVertex*> kept;
  thread_local std::vector<std::uint64_t> hashes;
  table.assign(slots, UINT32_MAX);
  kept.clear();
  hashes.clear();
  out.indices.reserve(triangles.size());
  for (const TerrainVertex& v : triangles) {
    const std::uint64_t h = vertex_hash(v);
    std::size_t i = static_cast<std::size_t>(h) & (slots - 1);
    while (table[i] != UINT32_MAX && !(hashes[table[i]] == h && *kept[table[i]] == v))
      i = (i + 1) & (slots - 1);
    if (table[i] == UINT32_MAX) {
      table[i] = static_cast<std::uint32_t>(kept.size());
      kept.push_back(&v);
      hashes.push_back(h);
      if (kept.size() * 2 > slots) {
        slots *= 2;
        table.assign(slots, UINT32_MAX);
        for (std::size_t k = 0; k < kept.size(); ++k) {
          std::size_t j = static_cast<std::size_t>(hashes[k]) & (slots - 1);
          while (table[j] != UINT32_MAX) j = (j + 1) & (slots - 1);
          table[j] = static_cast<std::uint32_t>(k);
        }
        out.indices.push_back(static_cast<std::uint32_t>(kept.size() - 1));
        continue;
      }
    }
    out.indices.push_back(table[i]);
  }
  out.positions.reserve(kept.size());
  out.normals.reserve(kept.size());
  out.uvs.reserve(kept.size());
  for (const TerrainVertex* v : kept) {
    out.positions.push_back(v->position);
    out.normals.push_back(v->normal);
    out.uvs.push_back(v->uv);
    if (with_colors) {
      out.colors.push_back(v->color);
      out.tangents.push_back(v->tangent);
    }
  }
  return out;
}

}  // namespace

glm::vec2 IndexedSurface::height_range() const {
  if (positions.empty()) return {0.0f, 0.0f};
  glm::vec2 r{positions[0].y, positions[0].y};
  for (const glm::vec3& p : positions) r = {std::min(r.x, p.y), std::max(r.y, p.y)};
  return r;
}

glm::vec2 Terrain::tile_uv(glm::vec3 v, Cell cell, AtlasTile tile) {
  const float dx = v.x - static_cast<float>(cell.x), dz = v.z - static_cast<float>(cell.y);
  return {(tile.column + 0.5f + 0.49f * (dx - dz)) / 10.0f,
          (tile.row + 0.5f + 0.49f * (dx + dz)) / 25.0f};
}

AtlasTile Terrain::ground_tile(Cell cell, int kind) const {
  if (kind == Land::WATER || kind == Land::DRY) return {6, 4};  // banks are coloured by height
  const int i = map_index(cell);
  if (village_edges && land && i >= 0) return land->atlas_cell(i);
  const std::uint32_t roll = whole_numbers_hash({cell.x, cell.y}) % 4u;
  return {6 + static_cast<int>(roll), 5 * kind + 4};
}

SurfaceBatch Terrain::begin_surface_sample() {
  wet_vertices = 0;
  SurfaceBatch batch = std::move(spare_);
  spare_ = {};
  batch.earth.clear();
  batch.liquid.clear();
  batch.stones.clear();
  batch.stone_count = 0;
  return batch;
}

void Terrain::add_ground_triangle(SurfaceBatch& batch, glm::vec3 a, glm::vec3 b, glm::vec3 c,
                                  Cell cell, AtlasTile tile) {
  for (const glm::vec3& v : {a, b, c}) {
    TerrainVertex out;
    out.position = v;
    out.normal = ground_normal(v, cell);
    out.uv = tile_uv(v, cell, tile);
    batch.earth.push_back(out);
  }
}

void Terrain::water_face(TriangleList& water, glm::vec3 a, glm::vec3 b, glm::vec3 c, bool mixed) {
  const std::array<glm::vec3, 3> corners{a, b, c};
  std::array<double, 3> test{};
  for (int k = 0; k < 3; ++k) {
    test[k] = mixed ? wet_bed({corners[k].x, corners[k].z}) : corners[k].y;
  }
  // The polygon below the waterline, walking c -> a, a -> b, b -> c. Each point keeps the
  // height of the ground under it, for the depth.
  glm::vec3 polygon[6];
  int count = 0;
  for (int k = 0; k < 3; ++k) {
    const int s = (k + 2) % 3, e = k;
    const bool s_in = test[s] < WATERLINE, e_in = test[e] < WATERLINE;
    if (s_in != e_in) {
      const double t = (WATERLINE - test[s]) / (test[e] - test[s]);
      polygon[count++] = corners[s] + (corners[e] - corners[s]) * static_cast<float>(t);
    }
    if (e_in) polygon[count++] = corners[e];
  }
  if (count < 3) return;
  auto emit = [&](glm::vec3 p) {
    TerrainVertex v;
    v.position = {p.x, static_cast<float>(WATERLINE), p.z};
    v.uv = {static_cast<float>(WATERLINE) - p.y, 0.0f};
    water.push_back(v);
    ++wet_vertices;
  };
  for (int k = 1; k + 1 < count; ++k) {
    emit(polygon[0]);
    emit(polygon[k]);
    emit(polygon[k + 1]);
  }
}

void Terrain::stitch_quad(SurfaceBatch& batch, MapPoint nw, double size,
                          const std::array<int, 4>& parts, Cell cell, AtlasTile tile, bool wet,
                          bool mixed) {
  const glm::vec3 centre = vertex_at({nw.x + size / 2.0, nw.y + size / 2.0});
  const std::array<MapPoint, 4> corners{
      {{nw.x, nw.y}, {nw.x + size, nw.y}, {nw.x + size, nw.y + size}, {nw.x, nw.y + size}}};
  for (int side = 0; side < 4; ++side) {
    const MapPoint start = corners[side], finish = corners[(side + 1) % 4];
    const int n = parts[side];
    glm::vec3 from = vertex_at(start);
    for (int j = 1; j <= n; ++j) {
      const MapPoint p{start.x + (finish.x - start.x) * j / n,
                       start.y + (finish.y - start.y) * j / n};
      const glm::vec3 to = vertex_at(p);
      add_ground_triangle(batch, centre, from, to, cell, tile);
      if (wet) water_face(batch.liquid, centre, from, to, mixed);
      from = to;
    }
  }
}

void Terrain::sample_surface_rows(Cell chunk, SurfaceBatch& batch, int first_row, int row_count) {
  const int x0 = chunk.x * chunk_size, z0 = chunk.y * chunk_size;
  const int last = std::min(chunk_size, first_row + row_count);
  for (int row = first_row; row < last; ++row) {
    for (int col = 0; col < chunk_size; ++col) {
      const Cell cell{x0 + col, z0 + row};
      const int kind = sample_cell(cell);
      if (kind == Land::STONE) {
        pave_cell(batch.stones, cell);
        ++batch.stone_count;
      }
      bool has_water = false, has_dry = false;
      for (int j = -1; j < 8; ++j) {
        const Cell n =
            j < 0 ? cell : Cell{cell.x + NEIGHBOR_STEPS[j].x, cell.y + NEIGHBOR_STEPS[j].y};
        const int k = j < 0 ? kind : sample_cell(n);
        has_water = has_water || k == Land::WATER;
        has_dry = has_dry || k == Land::DRY;
      }
      const AtlasTile tile = ground_tile(cell, kind);
      const int n = tile_divisions(cell);
      std::array<int, 4> parts{};
      for (int s = 0; s < 4; ++s) {
        parts[s] = std::max(1, tile_divisions({cell.x + SIDES[s].x, cell.y + SIDES[s].y}) / n);
      }
      const bool wet = has_water && kind != Land::DRY;
      const double size = 1.0 / n;
      // A corner's vertex and normal. Heights and normals are pure functions of the point (the
      // normal also of the cell, the same for all quads here), so a quad takes its west corners
      // from the quad before it whenever they are the very same points.
      struct Corner {
        glm::vec3 at, normal;
      };
      auto corner = [&](MapPoint p) {
        const glm::vec3 v = vertex_at(p);
        return Corner{v, ground_normal(v, cell)};
      };
      auto emit = [&](const Corner& k) {
        TerrainVertex out;
        out.position = k.at;
        out.normal = k.normal;
        out.uv = tile_uv(k.at, cell, tile);
        batch.earth.push_back(out);
      };
      for (int qz = 0; qz < n; ++qz) {
        bool chained = false;
        MapPoint east{};
        Corner ne{}, se{};
        for (int qx = 0; qx < n; ++qx) {
          const MapPoint nw{cell.x - 0.5 + static_cast<double>(qx) / n,
                            cell.y - 0.5 + static_cast<double>(qz) / n};
          const std::array<int, 4> edge{qz == 0 ? parts[0] : 1, qx == n - 1 ? parts[1] : 1,
                                        qz == n - 1 ? parts[2] : 1, qx == 0 ? parts[3] : 1};
          if (edge[0] > 1 || edge[1] > 1 || edge[2] > 1 || edge[3] > 1) {
            stitch_quad(batch, nw, size, edge, cell, tile, wet, has_dry);
            chained = false;
            continue;
          }
          const bool same = chained && nw.x == east.x && nw.y == east.y;
          const Corner a = same ? ne : corner(nw);
          const Corner b = corner({nw.x + size, nw.y});
          const Corner c = corner({nw.x + size, nw.y + size});
          const Corner d = same ? se : corner({nw.x, nw.y + size});
          emit(a), emit(b), emit(c);
          emit(a), emit(c), emit(d);
          if (wet) {
            water_face(batch.liquid, a.at, b.at, c.at, has_dry);
            water_face(batch.liquid, a.at, c.at, d.at, has_dry);
          }
          chained = true;
          east = {nw.x + size, nw.y};
          ne = b;
          se = c;
        }
      }
    }
  }
}

ChunkSurfaces Terrain::finish_surface_sample(SurfaceBatch& batch) const {
  ChunkSurfaces out;
  out.earth = index_triangles(batch.earth, false);
  if (!batch.liquid.empty()) {
    out.has_water = true;
    out.water = index_triangles(batch.liquid, false);
  }
  if (batch.stone_count > 0) {
    out.has_stones = true;
    out.stones = index_triangles(batch.stones, true);
  }
  spare_ = std::move(batch);
  return out;
}

ChunkSurfaces Terrain::sample_surfaces(Cell chunk) {
  SurfaceBatch batch = begin_surface_sample();
  sample_surface_rows(chunk, batch, 0, chunk_size);
  return finish_surface_sample(batch);
}

}  // namespace vellmar
