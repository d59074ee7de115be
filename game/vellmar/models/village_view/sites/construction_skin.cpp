// The skin a ground work lays while it is built: flagstones for a paved road, otherwise a fine
// grid of bare earth over each cell, following the ground and never under the water surface.
#include <algorithm>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "game/vellmar/models/village_view/sites/construction_view.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

// Adds one vertex to all three arrays; they must stay equally long, as a vertex is found by the
// same index in each.
void push(engine::MeshData& d, const TerrainVertex& v) {
  d.positions.push_back({v.position.x, v.position.y, v.position.z});
  d.normals.push_back({v.normal.x, v.normal.y, v.normal.z});
  d.colors.push_back({v.color.r, v.color.g, v.color.b, v.color.a});
}

}  // namespace

// Returns plain triangles without indices, in map coordinates. The mesh is empty when there is no
// view or terrain, or the project names no usable cell.
engine::MeshData ConstructionView::terrain_skin(const engine::Value& project) const {
  engine::MeshData out;
  if (!view_ || !view_->terrain) return out;
  const Terrain& terrain = *view_->terrain;
  const std::string kind = engine::get_text(project, "kind");
  const int anchor = int(engine::get_int(project, "anchor", -1));
  std::vector<int> cells;
  if (const engine::Value* list = engine::find(project, "cells"); list && list->is_array())
    for (const engine::Value& c : *list)
      if (c.is_number()) cells.push_back(int(engine::to_int(c)));
  // A project without a usable cell list is laid on its anchor alone.
  if (cells.empty() && anchor >= 0) cells.push_back(anchor);
  const glm::vec4 tint = color_hex(kind == "ditch" || kind == "farm" ? "#938467" : "#c0a379");
  for (int cell : cells) {
    if (cell < 0) continue;
    // Flagstones bring their own shape and colours from the terrain, so neither the tint nor the
    // grid below applies.
    if (kind == "stone") {
      TriangleList stones;
      terrain.pave_cell(stones, Land::cell(cell));
      for (const TerrainVertex& v : stones) push(out, v);
      continue;
    }
    // A field covers its anchor's lot, whichever of its cells this is.
    const int lot = kind == "farm" && anchor >= 0 ? anchor : cell;
    const MapPoint centre = Land::lot_point(lot);
    // Lot indices from CELL_COUNT up stand for fields half a cell wide, so their grid steps are
    // 1/12 instead of 1/6.
    const double size = kind == "farm" && lot >= Land::CELL_COUNT ? 0.5 : 1.0;
    constexpr int N = 6;
    auto corner = [&](int i, int j) {
      const MapPoint p{centre.x - size / 2.0 + size * i / N, centre.y - size / 2.0 + size * j / N};
      double h = terrain.ground_height(p);
      // Only points whose bed lies below the waterline are raised to it; low ground elsewhere
      // keeps its height.
      if (terrain.bed_height(p, true) < IsometricView::WATERLINE)
        h = std::max(h, IsometricView::WATERLINE);
      TerrainVertex v;
      v.position = {float(p.x), float(h), float(p.y)};
      v.color = tint;
      return v;
    };
    for (int i = 0; i < N; ++i) {
      for (int j = 0; j < N; ++j) {
        const TerrainVertex a = corner(i, j), b = corner(i + 1, j), c = corner(i + 1, j + 1),
                            d = corner(i, j + 1);
        // Two triangles share the diagonal from a to c. A cell's grid of 36 squares gives 216
        // vertices.
        for (const TerrainVertex* v : {&a, &b, &c, &a, &c, &d}) push(out, *v);
      }
    }
  }
  // One surface spans all the cells, so two earth cells make a single surface of 432 vertices; an
  // empty mesh gets none.
  if (!out.positions.empty()) {
    engine::MeshSurface all;
    all.count = std::uint32_t(out.positions.size());
    out.surfaces.push_back(all);
  }
  return out;
}

}  // namespace vellmar
