// Work stances: the geometry of standing at a workplace, and the village's station slots.
#include "game/vellmar/village/work_stances.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/village/subject_hooks.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Work {
namespace {

// Works out where people stand around a workplace, as offsets from the centre of a tile. One path
// tries rows of candidate footholds, turned to face away from the building, and hands out the
// slot-th that fits; the other places a worker at the building's own stance or along its edge and
// shifts wet positions to higher ground. The refresh stores the second kind as station slots in
// the village, and claims are checked by looking a person's saved slot number up in that table.
MapPoint add(MapPoint a, MapPoint b) { return {a.x + b.x, a.y + b.y}; }
MapPoint sub(MapPoint a, MapPoint b) { return {a.x - b.x, a.y - b.y}; }
MapPoint mul(MapPoint a, double k) { return {a.x * k, a.y * k}; }
double dist(MapPoint a, MapPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }
double sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

// Bank heights below these stand in the river's edge.
constexpr double WET_FOOT = -0.055;
// Higher than WET_FOOT on purpose: a search for a dry place begins below the one and ends early
// only at the other.
constexpr double DRY_ENOUGH = -0.03;
// Two standing places closer than this would make people overlap.
constexpr double SPACING = 0.3;

MapPoint centre(int tile) {
  const Cell c = Land::cell(tile);
  return {static_cast<double>(c.x), static_cast<double>(c.y)};
}

std::string kind_at_site(const Village& village, int site) {
  const BuildingRecord* house = village.house(site);
  return house ? engine::get_text(*house, "kind") : std::string();
}

bool rotated_at(const Village& village, int site) {
  const BuildingRecord* house = village.house(site);
  return house != nullptr && engine::get_bool(*house, "rotated");
}

MapPoint turned(MapPoint p, bool rotated) {
  const Catalog::Offset o = Catalog::lot_offset({p.x, p.y}, rotated);
  return {o.x, o.y};
}

// The result points into the table itself and is null when no row has the kind.
const MapPoint* find_local(std::span<const LocalPoint> table, std::string_view kind) {
  for (const LocalPoint& row : table) {
    if (row.kind == kind) return &row.point;
  }
  return nullptr;
}

// The slot-th acceptable foothold of the row (then the extra footholds) at the tile.
MapPoint foothold(Village& village, int site, int tile, int slot, std::span<const MapPoint> row,
                  const std::vector<MapPoint>& reserved) {
  const MapPoint cell = centre(tile);
  MapPoint outward{0, 1};
  if (site >= 0) {
    const MapPoint delta = sub(cell, lot_center(village, site, kind_at_site(village, site)));
    // The longer axis of the way from lot centre to tile decides which side of the building this
    // is, with ties going to y: (-1.5, 0.5) gives outward (-1, 0). Without a site, or on the lot's
    // centre, outward stays +y.
    if (std::abs(delta.x) > std::abs(delta.y)) {
      outward = {sign(delta.x), 0};
    } else if (delta.y != 0) {
      outward = {0, sign(delta.y)};
    }
  }
  // Row points are written with x along the building's side and y away from it. For outward (1, 0)
  // across is (0, -1), so a row point (0.2, 0.1) becomes the offset (0.1, -0.2).
  const MapPoint across{outward.y, -outward.x};
  std::optional<MapPoint> obstacle;
  double radius = 0.0;
  if (const auto spot_at = subject_hooks().spot; spot_at != nullptr) {
    if (const std::optional<SpotObstacle> spot = spot_at(village, tile)) {
      obstacle = spot->point;
      radius = spot->radius;
    }
  }
  // On bridges and docks the bank height below doesn't count, so the wet test is skipped there.
  const bool deck = village.land.is_bridge(tile) || village.land.dock_tiles.count(tile) > 0;
  std::vector<MapPoint> accepted;
  // Returns true only once the slot-th foothold is accepted. Rejected points use up no slot
  // number, so a new obstacle or reservation can move later slots along the row. Reserved and
  // accepted points are compared as offsets, in the same frame as the result.
  auto consider = [&](MapPoint local) {
    const MapPoint offset = add(mul(across, local.x), mul(outward, local.y));
    const MapPoint point = add(cell, offset);
    if (!deck && village.land.bank_height(point) < WET_FOOT) return false;
    if (obstacle && dist(point, *obstacle) < radius) return false;
    if (village.land.hits_rail(point, Land::PEDESTRIAN_RADIUS)) return false;
    for (MapPoint r : reserved) {
      if (dist(offset, r) < SPACING) return false;
    }
    for (MapPoint a : accepted) {
      if (dist(offset, a) < SPACING) return false;
    }
    accepted.push_back(offset);
    return static_cast<int>(accepted.size()) == slot + 1;
  };
  for (MapPoint p : row) {
    if (consider(p)) return accepted.back();
  }
  for (MapPoint p : EXTRA_FOOTHOLDS) {
    if (consider(p)) return accepted.back();
  }
  if (accepted.empty()) return {0, 0};
  const int n = static_cast<int>(accepted.size());
  // With fewer footholds than asked for, slots wrap and people share: slot 5 of 3 footholds takes
  // index 2. The second remainder brings a negative slot into range, so -1 also gives 2.
  return accepted[static_cast<std::size_t>(((slot % n) + n) % n)];
}

}  // namespace

// Keeps the preferred offset unless it is wet, and otherwise looks for the highest of a few nearby
// ones. If all are wet the highest is still returned, so the result isn't certain to be dry.
MapPoint dry_stance(const Village& village, MapPoint cell, MapPoint preferred) {
  double best_height = village.land.bank_height(add(cell, preferred));
  if (best_height >= WET_FOOT) return preferred;
  MapPoint best = preferred;
  const MapPoint tries[] = {mul(preferred, 0.5), {0, preferred.y}, {preferred.x, 0}, {0, 0},
                            {0, -0.22},          {-0.22, 0},       {0.22, 0},        {0, 0.22}};
  for (MapPoint t : tries) {
    const double h = village.land.bank_height(add(cell, t));
    // Only a strictly higher place replaces the best, so equal heights keep the earlier try. From
    // -0.07, a try at -0.05 is taken but the search goes on; one at -0.02 ends it.
    if (h > best_height) {
      best_height = h;
      best = t;
    }
    if (best_height >= DRY_ENOUGH) break;
  }
  return best;
}

const MapPoint* bench_local(std::string_view kind) { return find_local(BENCH_LOCAL, kind); }
const MapPoint* stance_local(std::string_view kind) { return find_local(STANCE_LOCAL, kind); }

MapPoint lot_center(const Village& village, int site, std::string_view kind) {
  const Extent size = village.lot_size(site, kind);
  // The site is the lot's cell with the lowest x and y, so a 2 by 2 lot at (4, 7) has its centre
  // at (4.5, 7.5).
  return add(centre(site), {(size.w - 1) * 0.5, (size.h - 1) * 0.5});
}

MapPoint bench_world(const Village& village, int site) {
  const std::string kind = kind_at_site(village, site);
  if (kind == "farm") return Land::lot_point(site);
  const MapPoint* bench = bench_local(kind);
  // A kind without a bench row uses the local origin.
  const MapPoint local = bench ? *bench : MapPoint{};
  return add(lot_center(village, site, kind), turned(local, rotated_at(village, site)));
}

double look_yaw(MapPoint target, MapPoint from) {
  const double dx = target.x - from.x;
  const double dy = target.y - from.y;
  // Points within 0.01 of each other give no usable direction, so a fixed yaw of pi is returned.
  if (dx * dx + dy * dy < 0.0001) return std::numbers::pi;
  // dx comes first, so yaw 0 looks along +y and pi/2 along +x.
  return std::atan2(dx, dy);
}

double station_yaw(const Village& village, int site, MapPoint from) {
  return look_yaw(bench_world(village, site), from);
}

MapPoint shared_stance(Village& village, int site, int tile, int slot, int count) {
  const int n = std::max(1, count);
  // Wraps any slot into 0 to n - 1, after a count of zero or less has become 1: slot 5 of 4 turns
  // into 1.
  slot = ((slot % n) + n) % n;
  std::vector<MapPoint> reserved;
  if (site < 0) {
    // Without a site the tile's centre is kept free, so everyone stands at least SPACING away from
    // it unless no foothold fits at all.
    reserved.push_back({0, 0});
    return foothold(village, site, tile, slot, PILE_RING, reserved);
  }
  const std::string kind = kind_at_site(village, site);
  if (kind == "mine") {
    // Keeps the first three mining places clear of people sharing the tile. mine_stance reserves
    // nothing itself, so both calls walk the same tile without depending on each other.
    for (int k = 0; k < 3; ++k) reserved.push_back(mine_stance(village, site, tile, k));
  } else if (stance_local(kind) != nullptr) {
    reserved.push_back(station_offset_for_tile(village, site, kind, tile));
  }
  return foothold(village, site, tile, slot, DELIVERY_ROW, reserved);
}

MapPoint mine_stance(Village& village, int site, int tile, int slot) {
  return foothold(village, site, tile, slot, MINE_ROW, {});
}

MapPoint guard_stance(Village& village, int site, int tile, int slot) {
  return foothold(village, site, tile, slot, GUARD_ROW, {});
}

MapPoint station_offset_for_tile(const Village& village, int site, std::string_view kind,
                                 int tile) {
  const MapPoint plot = lot_center(village, site, kind);
  const MapPoint cell = centre(tile);
  const MapPoint delta = sub(cell, plot);
  if (kind == "farm" && site >= Land::CELL_COUNT) {
    // Starts from the plot's own point relative to the lot centre and draws it 0.11 of the way
    // back from the tile: for a tile one cell away in +y that adds -0.11 to y. The clamp keeps the
    // result inside the tile.
    MapPoint preferred = sub(sub(Land::lot_point(site), plot), mul(delta, 0.11));
    preferred = {std::clamp(preferred.x, -0.38, 0.38), std::clamp(preferred.y, -0.38, 0.38)};
    return dry_stance(village, cell, preferred);
  }
  const bool rotated = rotated_at(village, site);
  // The front of a lot is its +y side, or +x when the building is rotated.
  const double front = rotated ? delta.x : delta.y;
  if (const MapPoint* stance = stance_local(kind); front > 0.45 && stance != nullptr) {
    const MapPoint off = sub(add(plot, turned(*stance, rotated)), cell);
    // The stance is one fixed place, so it serves only the tile it falls in. With a stance at (5,
    // 5.9), tile (5, 6) gets the offset (0, -0.1), while tile (4, 6) would need x 1.0 and goes on
    // to the edge rule.
    if (std::abs(off.x) <= 0.46 && std::abs(off.y) <= 0.46) {
      return dry_stance(village, cell, off);
    }
  }
  const Extent size = village.lot_size(site, kind);
  const MapPoint half{size.w * 0.5, size.h * 0.5};
  MapPoint edge;
  if (std::abs(delta.x) > std::abs(delta.y)) {
    // Aims 0.22 outside the lot's edge on the side facing the tile. For a one-cell lot at x 5 and
    // a tile at x 6 that is 5.72, an offset of -0.28.
    edge = {std::clamp(plot.x + sign(delta.x) * (half.x + 0.22) - cell.x, -0.4, 0.4), 0};
  } else {
    edge = {0, std::clamp(plot.y + sign(delta.y) * (half.y + 0.22) - cell.y, -0.4, 0.4)};
  }
  return dry_stance(village, cell, edge);
}

// Rebuilds the whole station table when the land's or the appearance revision has moved, and does
// nothing otherwise. A change that moves neither leaves the table as it stands until the next
// rebuild. Kinds without a product, and the water pestle, get no entry.
void refresh(Village& village) {
  if (village.station_land == village.land.revision &&
      village.station_art == village.appearance_revision) {
    return;
  }
  village.station_land = village.land.revision;
  village.station_art = village.appearance_revision;
  village.stations = engine::Value::object();
  if (!village.houses.is_object()) return;
  const auto& build = Catalog::BUILD();
  for (const auto& [key, house] : village.houses.items()) {
    const std::string kind = engine::get_text(house, "kind");
    const auto row = build.find(kind);
    if (row == build.end() || row->second.product.empty() || kind == "water_pestle") continue;
    const int site = std::stoi(key);
    // The level sets how many stations a building has, held between 1 and 3.
    const auto limit = static_cast<std::size_t>(
        std::clamp<std::int64_t>(engine::get_int(house, "level", 1), 1, 3));
    const Cell at = Land::cell(site);
    const Cell sides[] = {{0, 1}, {-1, 0}, {1, 0}, {0, -1}};
    engine::Value slots = engine::Value::array();
    auto open = [&](Cell c) { return !village.land.footpaths.is_solid(c); };
    if (kind == "farm") {
      for (Cell d : sides) {
        const Cell c{at.x + d.x, at.y + d.y};
        if (Land::index(c) < 0 || !open(c) || slots.size() >= limit) continue;
        // The offset points back toward the farm: the tile on the +y side gets (0, -0.34).
        slots.push_back({{"tile", Land::index(c)}, {"offset", {-d.x * 0.34, -d.y * 0.34}}});
      }
    } else {
      std::vector<int> tiles;
      if (auto door = village.land.entrances.find(Land::index(at));
          door != village.land.entrances.end() && door->second) {
        // Copied, because the filter and the sort below change the list.
        tiles = *door->second;
      } else {
        for (Cell d : sides) {
          if (const int i = Land::index({at.x + d.x, at.y + d.y}); i >= 0) tiles.push_back(i);
        }
      }
      std::erase_if(tiles, [&](int t) { return !open(Land::cell(t)); });
      const MapPoint bench = bench_world(village, site);
      auto score = [&](int t) {
        const MapPoint c = centre(t);
        // The lowest score wins. A tile that isn't further along +y than the bench pays 2.5 and a
        // low bank 3, so a front tile 2.0 away beats one 1.2 away behind the bench, which scores
        // 3.7.
        double s = c.y > bench.y ? 0.0 : 2.5;
        if (village.land.bank_height(c) < -0.06) s += 3.0;
        return s + dist(c, bench);
      };
      // Stable, so tiles with equal scores keep their listed order and the same input gives the
      // same slot numbers, which people's records refer to.
      std::stable_sort(tiles.begin(), tiles.end(),
                       [&](int a, int b) { return score(a) < score(b); });
      for (int t : tiles) {
        if (slots.size() >= limit) break;
        const MapPoint off = station_offset_for_tile(village, site, kind, t);
        slots.push_back({{"tile", t}, {"offset", {off.x, off.y}}});
      }
    }
    village.stations[key] = std::move(slots);
  }
}

bool claimed(const Village& village, const ResidentRecord& actor, int tile, MapPoint offset) {
  if (!village.people.is_array()) return false;
  const std::int64_t id = engine::get_int(actor, "id");
  for (const ResidentRecord& other : village.people) {
    if (engine::get_int(other, "id") == id) continue;
    // Someone with a job whose stage is this tile claims all of it, whatever the offset; a station
    // worker claims only the space within 0.36 of their slot.
    if (engine::get_int(other, "job", -1) >= 0 && engine::get_int(other, "stage", -1) == tile) {
      return true;
    }
    if (!engine::has(other, "work_site") || !engine::has(other, "work_slot")) continue;
    const engine::Value* slots = engine::find(
        village.stations, Village::site_key(static_cast<int>(engine::get_int(other, "work_site"))));
    const std::int64_t k = engine::get_int(other, "work_slot", -1);
    // A saved slot number can outlast a rebuild that left fewer slots, so one out of range claims
    // nothing.
    if (slots == nullptr || !slots->is_array() || k < 0 ||
        k >= static_cast<std::int64_t>(slots->size())) {
      continue;
    }
    const engine::Value& slot = (*slots)[static_cast<std::size_t>(k)];
    if (engine::get_int(slot, "tile", -1) != tile) continue;
    // Read without a check, relying on refresh to write the offset beside the tile.
    const engine::Value& off = slot["offset"];
    const MapPoint at{off[0].get<double>(), off[1].get<double>()};
    if (dist(at, offset) <= 0.36) return true;
  }
  return false;
}

void release(ResidentRecord& actor) {
  // Noted before the erase, because only an actor that really held a workplace has its act reset;
  // for others act stays as it is.
  const bool had = engine::has(actor, "work_site");
  actor.erase("work_site");
  actor.erase("work_slot");
  if (had) actor["act"] = 0.0;
}

}  // namespace vellmar::Work
