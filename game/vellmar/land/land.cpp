// The land grid: cells and sites, projection, river banks, the dock deck and building doors.
#include "game/vellmar/land/land.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "game/vellmar/land/land_math.hpp"
#include "game/vellmar/land/river_cut.hpp"

namespace vellmar {

using land_math::floor_div;
using land_math::floor_mod;
using land_math::lerp;
using land_math::rounded;
using land_math::smoothstep;

namespace {

// Converts between map points, cells and site numbers, answers height questions at a point, and
// turns building records into lookups of doors and dock decks. The constructor sets up in a fixed
// order: ground and bridges, then reconnect, then refresh, because the walking graphs are built
// from the ground kinds that reconnect leaves behind. register_lots ends in the same refresh,
// which makes the buildings it lists with doors solid in the graphs.
Cell default_lot_size(std::string_view, bool) { return {1, 1}; }

// The generated ground of the map's own cells, computed once.
const std::array<int, Land::CELL_COUNT>& base_map() {
  static const std::array<int, Land::CELL_COUNT> map = [] {
    std::array<int, Land::CELL_COUNT> out{};
    for (int i = 0; i < Land::CELL_COUNT; ++i) out[i] = Land::base_ground(Land::cell(i));
    return out;
  }();
  return map;
}

}  // namespace

Land::Land(LandCatalog catalog_in) : catalog(std::move(catalog_in)) {
  // Calling an empty std::function throws, so register_lots relies on one being set here.
  if (!catalog.lot_size) catalog.lot_size = default_lot_size;
  masks = normalised_masks();
  ground = base_map();
  bridges = {index({6, 7}), index({7, 7})};
  reconnect();
  refresh();
}

int Land::index(Cell c) {
  if (c.x < 0 || c.y < 0 || c.x >= W || c.y >= H) return -1;
  // Sites run row by row inside a band of 16 columns, one band after the other: (20, 3) gives 1 *
  // 768 + 3 * 16 + 4 = 820.
  return (c.x / BAND_WIDTH) * (BAND_WIDTH * H) + c.y * BAND_WIDTH + c.x % BAND_WIDTH;
}

Cell Land::cell(int site) {
  if (site >= CELL_COUNT) site %= CELL_COUNT;
  // Undoes index: 820 lies in band 1, so x = 16 + 4 and y = 51 mod 48 = 3. Floor division keeps a
  // negative site off the map: -1 becomes (-1, 47).
  const int band = floor_div(site, BAND_WIDTH * H);
  return {band * BAND_WIDTH + floor_mod(site, BAND_WIDTH),
          floor_mod(floor_div(site, BAND_WIDTH), H)};
}

int Land::quarter_at(MapPoint p) {
  const Cell base{static_cast<int>(std::floor(p.x + 0.5)), static_cast<int>(std::floor(p.y + 0.5))};
  const int i = index(base);
  if (i < 0) return -1;
  // Quarter lots are numbered above the cells, offset by whole CELL_COUNTs. (3.2, 7.0) lies in the
  // south-east quarter of cell 115, giving 115 + 4 * 1536 = 6259, which lot_point turns into
  // (3.25, 7.25).
  return i + CELL_COUNT * (1 + (p.x >= base.x ? 1 : 0) + 2 * (p.y >= base.y ? 1 : 0));
}

MapPoint Land::lot_point(int site) {
  const Cell c = cell(site);
  const MapPoint p{static_cast<double>(c.x), static_cast<double>(c.y)};
  if (site < CELL_COUNT) return p;
  const int quadrant = site / CELL_COUNT - 1;
  return {p.x + ((quadrant % 2) * 0.5 - 0.25), p.y + ((quadrant / 2) * 0.5 - 0.25)};
}

MapPoint Land::iso(MapPoint p) {
  return {ORIGIN.x + (p.x - p.y) * HALF_X, ORIGIN.y + (p.x + p.y) * HALF_Y};
}

int Land::kind_at(Cell c) const {
  const int i = index(c);
  // The bank blend near the map's edge also reads cells beyond it; generated ground there lets the
  // river carry on across the edge.
  return i >= 0 ? ground[i] : base_ground(c);
}

double Land::bank_height(MapPoint p, bool wet_only) const {
  return BED_DEPTH * river_cut(river_blend(p, wet_only, [this](Cell c) { return kind_at(c); }));
}

bool Land::lot_bank_clear(MapPoint centre, double half_extent, double centre_limit,
                          double corner_limit, int wet_corners_allowed) const {
  if (bank_height(centre) < centre_limit) return false;
  int wet = 0;
  for (double sx : {-1.0, 1.0}) {
    for (double sy : {-1.0, 1.0}) {
      const MapPoint corner{centre.x + sx * half_extent, centre.y + sy * half_extent};
      // Heights under the bank are negative, so lower means deeper; a corner exactly at the limit
      // is not wet.
      if (bank_height(corner) < corner_limit) ++wet;
    }
  }
  return wet <= wet_corners_allowed;
}

double Land::dock_height(MapPoint p, double ground_height) const {
  const int tile = index({rounded(p.x), rounded(p.y)});
  const auto at = dock_tiles.find(tile);
  if (tile < 0 || at == dock_tiles.end()) return ground_height;
  const auto size = dock_sizes.find(at->second);
  if (size == dock_sizes.end()) return ground_height;
  const MapPoint dims = size->second;
  const Cell base = cell(at->second);
  // Cells are centred on whole numbers, so a 3 by 2 deck based at (10, 20) spans x 9.5 to 12.5 and
  // has its centre at (11, 20.5). At (9.58, 20.5) rim is 0.08, half of 0.16, and the deck is
  // halfway up.
  const MapPoint centre{base.x + (dims.x - 1.0) / 2.0, base.y + (dims.y - 1.0) / 2.0};
  const MapPoint o{std::abs(p.x - centre.x), std::abs(p.y - centre.y)};
  const double rim = std::min(dims.x / 2.0 - o.x, dims.y / 2.0 - o.y);
  return lerp(ground_height, DOCK_DECK_HEIGHT, smoothstep(0.0, 0.16, rim));
}

namespace {

// Door cells around a lot at `base` of size w × h, the front side first.
std::vector<int> door_list(Cell base, int w, int h, bool rotated) {
  std::vector<Cell> rel;
  // The order matters because route_on takes the first door that works: the south side leads for
  // an unrotated lot, the east side for a rotated one. Corner cells are left out.
  if (!rotated) {
    for (int x = 0; x < w; ++x) rel.push_back({x, h});
    for (int y = 0; y < h; ++y) {
      rel.push_back({w, y});
      rel.push_back({-1, y});
    }
    for (int x = 0; x < w; ++x) rel.push_back({x, -1});
  } else {
    for (int y = 0; y < h; ++y) rel.push_back({w, y});
    for (int y = 0; y < h; ++y) rel.push_back({-1, y});
    for (int x = 0; x < w; ++x) {
      rel.push_back({x, -1});
      rel.push_back({x, h});
    }
  }
  std::vector<int> doors;
  for (Cell r : rel) {
    const int i = Land::index({base.x + r.x, base.y + r.y});
    if (i >= 0) doors.push_back(i);
  }
  return doors;
}

}  // namespace

void Land::register_lots(const engine::Value& houses) {
  entrances.clear();
  dock_tiles.clear();
  dock_sizes.clear();
  if (houses.is_object()) {
    for (const auto& [key, record] : houses.items()) {
      char* end = nullptr;
      const long site = std::strtol(key.c_str(), &end, 10);
      // Sites 0 to 1535 are whole cells and 1536 to 7679 their quarters; a key that is not
      // entirely a number in that range is skipped.
      if (end == key.c_str() || *end != '\0' || site < 0 || site >= 5L * CELL_COUNT) continue;
      const std::string kind = engine::get_text(record, "kind");
      if (kind == "farm" || kind == "locker") continue;
      const Cell base = cell(static_cast<int>(site));
      const bool rotated = engine::get_bool(record, "rotated");
      std::vector<int> footprint;
      auto cover = [&](Cell dims) {
        for (int dy = 0; dy < dims.y; ++dy) {
          for (int dx = 0; dx < dims.x; ++dx) {
            const int i = index({base.x + dx, base.y + dy});
            if (i >= 0) footprint.push_back(i);
          }
        }
      };
      if (kind == "market") {
        const bool turned = engine::get_int(record, "dock_turn") % 2 != 0;
        const Cell dims = catalog.lot_size(kind, turned);
        dock_sizes[static_cast<int>(site)] = {static_cast<double>(dims.x),
                                              static_cast<double>(dims.y)};
        cover(dims);
        // A dock gets no entrances, so rebuild_graphs does not make its deck solid as it does
        // other buildings.
        for (int i : footprint) dock_tiles[i] = static_cast<int>(site);
        continue;
      }
      const Cell dims = catalog.lot_size(kind, rotated);
      cover(dims);
      const auto doors =
          std::make_shared<const std::vector<int>>(door_list(base, dims.x, dims.y, rotated));
      for (int i : footprint) entrances[i] = doors;
    }
  }
  refresh();
}

void Land::refresh() {
  ++revision;
  const auto& generated = base_map();
  paved_tiles = 0;
  for (int i = 0; i < CELL_COUNT; ++i) {
    // Earth counts only where the generated ground was grass, which keeps the generated paths out
    // of the total.
    if (ground[i] == STONE || (ground[i] == EARTH && generated[i] == GRASS)) ++paved_tiles;
  }
  rebuild_graphs();
}

}  // namespace vellmar
