// What fills a floor once its landscape stands: the rockfall row and its shoulder stones,
// decorations, lodes, boulders, forage, enemies, jars and crates, and the finds lying on the
// ground, with the one search for open ground they all share and what picking a find up writes
// to today's record.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/core/format.hpp"
#include "engine/core/hash.hpp"
#include "engine/core/log.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/math3d.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/anim/blend_graph.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/avatar_body.hpp"
#include "game/vellmar/characters/actor/combat_motions.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/characters/figure_names.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/goods.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/expedition/encounters.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/models/view/range/range_effects.hpp"
#include "game/vellmar/models/view/range/range_landscape_build.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

constexpr double TAU = 6.283185307179586;

double dist(MapPoint a, MapPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }
MapPoint add(MapPoint a, MapPoint b) { return {a.x + b.x, a.y + b.y}; }
MapPoint scaled(MapPoint a, double k) { return {a.x * k, a.y * k}; }
Cell cell_of(MapPoint p) { return {int(std::lround(p.x)), int(std::lround(p.y))}; }
// Vectors shorter than 0.1 give the fallback, which also keeps a zero length out of the division.
MapPoint normalised(MapPoint v, MapPoint otherwise) {
  const double l = std::hypot(v.x, v.y);
  return l < 0.1 ? otherwise : MapPoint{v.x / l, v.y / l};
}
std::string item_name(const std::string& item) {
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return it != names.end() ? it->second : item;
}
bool ruin(const FloorSiteRecord& s) { return s.kind == 's' || s.kind == 'H'; }

}  // namespace

// --- Placement -------------------------------------------------------------------------------

bool RangeExpedition::open_ground(MapPoint p) const {
  // A point must pass each test here. Lodes, enemies and wayside containers are not looked up
  // themselves; the reserved list stands for them.
  if (land.blocked(p, 0.85) || land.in_doorway(p)) return false;
  // Ruins are kept clear by a box and not a circle, a little wider along x than along y.
  for (const FloorSiteRecord& s : land.sites)
    if (ruin(s) && std::abs(p.x - s.p.x) < 3.4 && std::abs(p.y - s.p.y) < 3.0) return false;
  for (const FloorBoulderRecord& b : boulders)
    if (dist(p, b.p) < 1.05) return false;
  for (MapPoint r : reserved)
    if (dist(p, r) < 1.6) return false;
  return dist(p, retreat) > 1.8 && dist(p, gate) > 1.8;
}

// Looks for open ground in growing rings around origin and reserves what it finds. Since each
// result narrows the next search, the same calls in the same order give the same places; a call
// added or skipped shifts those that follow.
MapPoint RangeExpedition::free_site(MapPoint origin, bool in_cell) {
  const auto search = [&](MapPoint from, int rings, double step) -> std::optional<MapPoint> {
    for (int r = 0; r < rings; ++r) {
      // Ring r has 6r points at distance r times step, so neighbours stay about equally far apart:
      // ring 3 puts 18 points at 2.55, some 0.89 from each other.
      const int n = r == 0 ? 1 : 6 * r;
      for (int k = 0; k < n; ++k) {
        const double a = TAU * k / n;
        MapPoint p = r == 0 ? from : add(from, {std::cos(a) * step * r, std::sin(a) * step * r});
        // The point is snapped to its cell before it is tested, so the place checked is the place
        // returned.
        if (in_cell) p = FieldNodes::cell_point(cell_of(p), depth, 0.14);
        if (open_ground(p)) return p;
      }
    }
    return std::nullopt;
  };
  std::optional<MapPoint> found = search(origin, 22, 0.85);
  // 22 rings reach 17.85 from the origin. If that fails, the two middle points of the map and a
  // spot near the retreat are tried in turn, each out to 9.9.
  if (!found && land.map_data && !land.map_data->empty()) {
    for (MapPoint alt : {land.map_data->mid_b, land.map_data->mid_a,
                         MapPoint{retreat.x, retreat.y - 3.0}}) {
      if ((found = search(alt, 12, 0.9))) break;
    }
  }
  // With nothing found, the failure is logged and counted and the caller gets its origin back,
  // unreserved. Callers therefore always have a point, but not always an open one.
  if (!found) {
    char line[96];
    std::snprintf(line, sizeof line, "No reachable placement on mountain floor %d", depth);
    engine::log_error(line);
    ++placement_failures;
    return origin;
  }
  reserved.push_back(*found);
  return *found;
}

// Used for shoulder, neck, path and scattered stones; the rockfall row goes through
// _rockfall_anchor instead, with far smaller margins.
bool RangeExpedition::_boulder_clear(MapPoint p, int biome, bool station, double spacing) const {
  const MapGen::FloorMapRecord* map = land.map_data.get();
  if (map && MapGen::sample_dist(*map, p) < 0.92) return false;
  if (land.ground.relief.slope_at(p) > 0.32) return false;
  if (dist(p, retreat) < 3.6 || dist(p, gate) < 3.4) return false;
  // The cart and driver positions count only on a floor with a station.
  if (station && (dist(p, cart_pos) < 2.8 || dist(p, driver_pos) < 2.6)) return false;
  if (Encounters::camp(depth) > 0 && dist(p, land.camp_point) < 3.4) return false;
  if (land.in_doorway(p) || land.blocked(p, 0.55)) return false;
  for (const FloorSiteRecord& s : land.sites)
    if (ruin(s) && std::abs(p.x - s.p.x) < 3.2 && std::abs(p.y - s.p.y) < 2.8) return false;
  if (biome == 3)
    for (MapPoint pool : land.pools)
      if (dist(p, pool) < 2.5) return false;
  for (MapPoint r : reserved)
    if (dist(p, r) < 1.05) return false;
  // This measures against stones already spawned, so each new one must be added to boulders before
  // the next is tested. The shoulder stones pass a closer spacing of 0.8.
  for (const FloorBoulderRecord& b : boulders)
    if (dist(p, b.p) < spacing) return false;
  return true;
}

std::optional<MapPoint> RangeExpedition::_rockfall_anchor(Cell cell) const {
  const MapPoint p = FieldNodes::cell_point(cell, depth, 0.075);
  // A cell too near by the map's own measure is dropped outright; the search below only helps with
  // ground that is blocked.
  if (land.map_data && MapGen::sample_dist(*land.map_data, p) < 0.38) return std::nullopt;
  if (!land.blocked(p, 0.0)) return p;
  // Small steps around the cell's centre, 12 directions a ring, from 0.075 out to 0.3. The stone
  // thus stays within its cell, and _boulder_key gives the same key.
  for (int ring = 1; ring <= 4; ++ring)
    for (int i = 0; i < 12; ++i) {
      const double a = TAU * i / 12.0;
      const MapPoint q{cell.x + std::cos(a) * 0.075 * ring, cell.y + std::sin(a) * 0.075 * ring};
      if (!land.blocked(q, 0.025)) return q;
    }
  return std::nullopt;
}

// --- Boulders --------------------------------------------------------------------------------

void RangeExpedition::_spawn_boulder(MapPoint p, int biome, engine::Rng& generator, bool rockfall) {
  FloorBoulderRecord b;
  // The id is the list's length at this moment, so it is unique only as long as no stone is
  // removed between spawns. _restore_boulders removes some and must come after the placing.
  b.id = int(boulders.size());
  b.p = p;
  b.rockfall = rockfall;
  // Size and turn are drawn before the check for a view, so the generator advances the same with
  // or without one.
  const double size = generator.range_real(0.84, 1.06);
  const Cell c = cell_of(p);
  // The shape comes from the cell and not from the generator, so it costs no draw. Each biome has
  // six variants: biome 2 with shape 4 asks for variant 16.
  const int shape = int(engine::stable_hash_of({c.x, c.y}) % 6u);
  const double turn = generator.range_real(0.0, TAU);
  b.base_scale = size;
  b.max_hp = b.hp = Mining::boulder_max_hp(depth);
  if (build && world) {
    b.node = build->prop(world, "mine_boulder", p, size, biome * 6 + shape);
    _turn_and_fit(b.node, turn, 0.03);
  }
  boulders.push_back(b);
}

void RangeExpedition::_place_rockfall(int biome, bool station) {
  const MapGen::FloorMapRecord* map = land.map_data.get();
  if (!map || map->empty()) return;
  // A generator of its own, seeded by the floor's depth: the row has the same draws on each visit
  // and takes none from the other placements.
  engine::Rng fall(engine::stable_hash_of({depth, "rockfall"}));
  for (Cell c : map->rockfall_cells)
    if (std::optional<MapPoint> at = _rockfall_anchor(c)) _spawn_boulder(*at, biome, fall, true);
  // Shoulder stones beside the row, in up to four sections.
  const std::vector<FloorBoulderRecord> row = boulders;
  // The row was copied because spawning appends to boulders, which may move its storage and would
  // mix shoulder stones into the row. The copy takes whatever is in boulders, so the rockfall has
  // to be placed first.
  const int n = int(row.size());
  const int sections = std::min(4, n);
  for (int s = 0; s < sections; ++s) {
    // With 10 stones the sections are 0-1, 2-4, 5-6 and 7-9. The max keeps a section from ending
    // before it starts when the row is very short.
    const int first = s * n / 4;
    const int last = std::max(first, (s + 1) * n / 4 - 1);
    const int index = int(fall.range_int(first, last));
    MapPoint side = fall.fraction() < 0.5 ? MapPoint{0.0, 1.0} : MapPoint{0.0, -1.0};
    const int count = int(fall.range_int(2, 4));
    for (int k = 0; k < count; ++k) {
      // The run follows the row one stone at a time and stays on its section's last stone once it
      // gets there.
      const Cell base = cell_of(row[std::size_t(std::min(index + k, last))].p);
      const MapPoint p = FieldNodes::cell_point({base.x + int(side.x), base.y + int(side.y)}, depth, 0.14);
      if (_boulder_clear(p, biome, station, 0.8)) _spawn_boulder(p, biome, fall);
      // After the second stone the rest of the run may shift from one cell beside the row to two,
      // so the edge is less straight.
      if (k == 1 && fall.fraction() < 0.55) side = scaled(side, 2.0);
    }
  }
}

void RangeExpedition::_place_boulders(engine::Rng& g, int biome, bool station) {
  const MapGen::FloorMapRecord* map = land.map_data.get();
  if (!map || map->empty()) return;
  // Both limits count the rockfall and shoulder stones too. The scatter stops at 30, so it adds
  // nothing when the necks and paths have already brought that many.
  constexpr std::size_t CAP = 34, SCATTER_CAP = 30;
  const auto jitter = [this](MapPoint p) { return FieldNodes::cell_point(cell_of(p), depth, 0.12); };
  // 1. Across the two alcove necks.
  for (int n = 0; n < 2; ++n) {
    const MapPoint from = n == 0 ? map->mid_a : map->mid_b;
    const MapPoint to = n == 0 ? map->alcove_a : map->alcove_b;
    const MapPoint axis = normalised({to.x - from.x, to.y - from.y}, {1.0, 0.0});
    // The neck's direction turned by a quarter: stones are set across the passage, 1.05 apart,
    // with a small random slide along it.
    const MapPoint across{-axis.y, axis.x};
    for (int k = -1; k <= 1 && boulders.size() < CAP; ++k) {
      const double along = g.range_real(-0.25, 0.25);
      const MapPoint p = jitter(add(add(map->alcove_necks[std::size_t(n)], scaled(across, 1.05 * k)),
                                    scaled(axis, along)));
      if (_boulder_clear(p, biome, station)) _spawn_boulder(p, biome, g);
    }
  }
  // 2. Along the main and branch paths, alternating sides.
  const auto along_path = [&](const std::vector<MapPoint>& path, int count, int b, double lo,
                              double hi) {
    const int points = int(path.size());
    // Tangents need a neighbour on both sides, so very short paths get no stones.
    if (points < 4) return;
    for (int s = 0; s < count && boulders.size() < CAP; ++s) {
      // Stones are spread evenly and keep off both ends: with 50 points and a count of 10 the
      // first falls on index 4 and the last on 44. The clamp makes sure i - 1 and i + 1 exist.
      const int i = std::clamp(int(double(s + 1) / (count + 1) * (points - 1)), 1, points - 2);
      const MapPoint tangent = normalised(
          {path[std::size_t(i + 1)].x - path[std::size_t(i - 1)].x,
           path[std::size_t(i + 1)].y - path[std::size_t(i - 1)].y},
          {0.0, -1.0});
      MapPoint side{-tangent.y, tangent.x};
      // The side alternates with s, whether or not the stone before was placed. b makes the branch
      // path start on the opposite side from the main path.
      if ((s + b) % 2 == 1) side = scaled(side, -1.0);
      const MapPoint p = jitter(add(path[std::size_t(i)], scaled(side, g.range_real(lo, hi))));
      if (!_boulder_clear(p, biome, station)) continue;
      _spawn_boulder(p, biome, g);
      // About a third of the placed stones get a partner further out on the same side. The first
      // stone is already in boulders, so the partner is checked against it.
      if (boulders.size() < CAP && g.fraction() < 0.35) {
        const double out = g.range_real(0.95, 1.25);
        const double slide = g.range_real(-0.55, 0.55);
        const MapPoint twin = jitter(add(add(p, scaled(side, out)), scaled(tangent, slide)));
        if (_boulder_clear(twin, biome, station)) _spawn_boulder(twin, biome, g);
      }
    }
  };
  along_path(map->main_path, 10, 0, 1.15, 2.25);
  along_path(map->branch_path, 8, 1, 0.75, 1.95);
  // 3. A scatter over the whole floor.
  for (int attempt = 0; attempt < 120 && boulders.size() < SCATTER_CAP; ++attempt) {
    // Two declarations fix which draw is x and which is y; as arguments of one call their order
    // would be left open.
    const double x = g.range_real(-23.0, 23.0), y = g.range_real(-23.0, 23.0);
    const MapPoint p = jitter({x, y});
    if (MapGen::is_road(*map, p)) continue;
    if (_boulder_clear(p, biome, station)) _spawn_boulder(p, biome, g);
  }
}

// A stone at (3.2, -4.1) on floor 12 has the key "12/3/-4". The key rests on the cell alone, so a
// rebuilt floor must put the stone in the same cell for today's record to find it again.
std::string RangeExpedition::_boulder_key(MapPoint p) const {
  const Cell c = cell_of(p);
  return std::to_string(depth) + "/" + std::to_string(c.x) + "/" + std::to_string(c.y);
}

// Takes out stones broken earlier today, after the whole floor has been placed. They had to be
// there during placement, or the others would have landed elsewhere.
void RangeExpedition::_restore_boulders() {
  if (!sim) return;
  const engine::Value& data = Mining::survey(*sim);
  const auto broken = data.find("boulders");
  if (broken == data.end() || !broken->is_object()) return;
  std::vector<FloorBoulderRecord> kept;
  for (FloorBoulderRecord& b : boulders) {
    const std::string key = _boulder_key(b.p);
    const auto entry = broken->find(key);
    if (entry == broken->end()) {
      kept.push_back(b);
      continue;
    }
    if (b.node && viewport3) viewport3->world.remove(b.node);
    // An entry that names an item still has its find lying there; the empty object that
    // collect_finds writes means it has been picked up.
    const std::string item = entry->is_object() ? engine::get_text(*entry, "item") : "";
    if (!item.empty()) {
      drop_icon({engine::get_real(*entry, "x"), engine::get_real(*entry, "z")},
                std::to_string(100 + b.id), item, false, false, false, true);
      // drop_icon has just appended the find, so back() is the right one. The key sends its
      // pick-up to the boulder's entry.
      finds.back().boulder_key = key;
    }
  }
  boulders = std::move(kept);
}

// --- Decorations, lodes and forage -------------------------------------------------------------

void RangeExpedition::_place_decorations(engine::Rng& g, int biome, bool station) {
  const MapGen::FloorMapRecord* map = land.map_data.get();
  // These are 44 tries and not 44 pieces: a refused spot is not drawn again.
  for (int i = 0; i < 44; ++i) {
    const double x = g.range_real(-24.0, 24.0), y = g.range_real(-24.0, 24.0);
    const MapPoint p = FieldNodes::cell_point(cell_of({x, y}), depth, 0.15);
    if (map && (MapGen::sample_dist(*map, p) < 1.25 || MapGen::is_road(*map, p))) continue;
    if (land.ground.relief.slope_at(p) > 0.3) continue;
    if (Encounters::camp(depth) > 0 && dist(p, land.camp_point) < 3.6) continue;
    if (land.in_doorway(p)) continue;
    // Sites of every kind push decorations away here, by a round margin, where boulders and finds
    // heed only ruins.
    if (std::any_of(land.sites.begin(), land.sites.end(),
                    [&](const FloorSiteRecord& s) { return dist(p, s.p) < 3.8; }))
      continue;
    if (dist(p, gate) < 3.4 || dist(p, retreat) < 3.8) continue;
    if (station && (dist(p, cart_pos) < 3.2 || dist(p, driver_pos) < 2.8)) continue;
    if (biome == 3 && std::any_of(land.pools.begin(), land.pools.end(),
                                  [&](MapPoint pool) { return dist(p, pool) < 2.7; }))
      continue;
    std::string kind(RangeLandscape::FLORA[std::size_t(std::clamp(biome, 0, 5))]);
    // Tall plants are swapped for low ones: one try in three gives rubble, the others a bush.
    if (kind == "bamboo" || kind == "tree") kind = i % 3 == 0 ? "rubble" : "bush";
    const double size = g.range_real(0.65, 1.08);
    ++decorations;
    if (build && world) {
      const engine::NodeId node = build->prop(world, kind, p, size, i % 4);
      _turn_and_fit(node, 0.0, 0.03);
    }
  }
}

// The slot is the lode's id, its bit in today's record and, taken modulo 4, its model variant.
void RangeExpedition::_place_lode(int slot, MapPoint origin) {
  const MapGen::FloorMapRecord* map = land.map_data.get();
  // The place is taken even for a lode mined today, so that what follows stands where it stood.
  const MapPoint p = free_site(origin, map && !map->empty());
  if (!sim || Mining::cleared(*sim, depth, slot)) return;
  FloorLodeRecord r;
  r.id = slot;
  r.p = p;
  // The ore follows from the seed, the floor and the slot, so a lode that is still unmined comes
  // back as the same ore.
  r.mineral = Mining::ore_at(*sim, landscape_seed, depth, slot);
  r.max_hp = r.hp = Mining::lode_max_hp(r.mineral);
  r.base_scale = 0.82;
  if (build && world) {
    r.node = build->prop(world, "lode_" + r.mineral, p, 0.82, slot % 4);
    _turn_and_fit(r.node, 0.0, 0.0);
  }
  rocks.push_back(r);
}

// Slots 0 and 1 lie beside the main and branch paths and the rest are shared between the alcoves.
// Camp floors and floors without a map get none.
void RangeExpedition::_place_lodes(engine::Rng& g, int biome, bool camp) {
  const MapGen::FloorMapRecord* map = land.map_data.get();
  if (camp || !map || map->empty()) return;
  const int n = Mining::special_ore_count(depth);
  // With n = 7 this is 5: slots 2 to 4 go to alcove A, 5 and 6 to alcove B.
  const int group_a = 2 + (n - 1) / 2;  // first slot of alcove B
  const auto alcove = [&](MapPoint centre, int k) {
    // Directions a third of a turn apart with a slight swing, so lodes of one alcove do not start
    // from the same spot.
    const double a = TAU * k / 3.0 + g.range_real(-0.3, 0.3);
    const double r = g.range_real(1.1, 2.9);
    return add(centre, {std::cos(a) * r, std::sin(a) * r});
  };
  for (int i = 0; i < n; ++i) {
    MapPoint p;
    const std::vector<MapPoint>* path =
        i == 0 ? &map->main_path : i == 1 ? &map->branch_path : nullptr;
    if (path && !path->empty()) {
      // The factors are below 1, so the index stays inside a path that is not empty. An empty path
      // sends its slot to alcove A, where a negative k merely turns the angle.
      const MapPoint at = (*path)[std::size_t(double(i == 0 ? 0.45 : 0.52) * path->size())];
      const double a = g.range_real(0.0, TAU);
      const double r = i == 0 ? g.range_real(1.6, 2.8) : g.range_real(1.5, 2.6);
      p = add(at, {std::cos(a) * r, std::sin(a) * r});
    } else if (i < group_a) {
      p = alcove(map->alcove_a, i - 2);
    } else {
      p = alcove(map->alcove_b, i - group_a);
    }
    // Lodes that would fall near a pool all start from the same middle point; free_site then
    // spreads them out.
    if (biome == 3 && std::any_of(land.pools.begin(), land.pools.end(),
                                  [&](MapPoint pool) { return dist(p, pool) < 2.7; }))
      p = map->mid_a;
    _place_lode(i, p);
  }
}

void RangeExpedition::_place_forageables(engine::Rng& g, int biome) {
  (void)biome;
  const MapGen::FloorMapRecord* map = land.map_data.get();
  if (!map || map->empty() || !sim) return;
  const bool forest = trail_action && trail_action->route == "forest";
  // Even floors have one and odd floors two; the forest route has two on any floor.
  const int count = forest ? 2 : 1 + depth % 2;
  // Both anchors are always drawn, so the draws after them do not depend on the count.
  std::array<MapPoint, 2> anchors;
  for (int i = 0; i < 2; ++i) {
    const MapPoint centre = i == 0 ? map->alcove_a : map->alcove_b;
    const double dx = g.range_real(-2.0, 2.0), dy = g.range_real(-2.0, 2.0);
    anchors[std::size_t(i)] = add(centre, {dx, dy});
  }
  const auto lay = [&](int i, MapPoint p, const std::string& item) {
    // Checked only after the caller has reserved the place, so a find picked today still keeps its
    // spot from being used by something else. The id is 50 + i, and collect_finds takes the 50 off
    // again to reach the same bit.
    if (Mining::cleared(*sim, depth, Mining::FORAGE_BIT + i)) return;
    drop_icon(p, std::to_string(50 + i), item, false, false, false, true);
  };
  for (int i = 0; i < count; ++i) {
    const MapPoint p = free_site(anchors[std::size_t(i)], true);
    std::string item = "wild_fruit";
    if (!forest) {
      // The roll is a hash and not a draw, so the item stays the same for that day and floor. 0-34
      // is fruit, 35-64 rock, 65-81 wood and 82-99 ore; the ore goes up one step every 35 floors,
      // so floor 80 takes index 2.
      const int roll = int(engine::stable_hash_of({sim->weather_seed, day, depth, i, "forage"}) % 100u);
      item = roll < 35 ? "wild_fruit" : roll < 65 ? "rock" : roll < 82 ? "wood"
                                                    : Mining::ORES()[std::size_t(std::min(3, depth / 35))];
    }
    lay(i, p, item);
  }
  // One more fruit, a fifth of the way along the main path. It uses index 2 even when only one
  // find was laid above, so its bit does not depend on the count.
  if (!map->main_path.empty()) {
    const MapPoint p = free_site(map->main_path[map->main_path.size() / 5], true);
    lay(2, p, "wild_fruit");
  }
}

// --- Enemies ----------------------------------------------------------------------------------

void RangeExpedition::_place_enemies(engine::Rng& g, const std::vector<int>& roster) {
  const bool infested = Encounters::is_infested(depth);
  const bool hunt = trail_action && trail_action->route == "hunt";
  const std::vector<Cell> cells = land.trail_cells();
  std::vector<MapPoint> starts;
  for (std::size_t i = 0; i < roster.size(); ++i) {
    const int kind = roster[i];
    // On an infested floor the last one in the roster is the boss.
    const bool boss = infested && i + 1 == roster.size();
    // The boss has a slot of its own and the others step over it: the enemy whose index equals
    // BOSS_SLOT takes the next number, and those after it follow. Slots are what today's record
    // marks.
    const int slot = boss ? Mining::BOSS_SLOT : int(i) < Mining::BOSS_SLOT ? int(i) : int(i) + 1;
    MapPoint start;
    if (kind >= Encounters::SCOUT) {
      const MapPoint c = Encounters::camp(depth) > 0 ? land.camp_point : MapPoint{0.0, 0.0};
      // 2.4 radians is a little over a third of a turn, so raiders standing next to each other in
      // the roster are spread round the camp's ring.
      start = add(c, {std::cos(2.4 * i) * 2.8, std::sin(2.4 * i) * 2.8});
    } else {
      // Of 32 random trail cells the one furthest from its nearest neighbour wins, the retreat
      // counting as a neighbour. Squares are compared: a cell 10 from the retreat and 4 from
      // another enemy's start scores 16.
      double best = -1.0;
      std::optional<MapPoint> chosen;
      for (int k = 0; k < 32; ++k) {
        const Cell c = cells.empty() ? Cell{0, 0}
                                     : cells[std::size_t(g.range_int(0, std::int64_t(cells.size()) - 1))];
        const MapPoint p{double(c.x), double(c.y)};
        if (dist(p, retreat) < 6.5 || !open_ground(p)) continue;
        double spacing = std::pow(dist(p, retreat), 2.0);
        for (MapPoint s : starts) spacing = std::min(spacing, std::pow(dist(p, s), 2.0));
        if (spacing > best) {
          best = spacing;
          chosen = p;
        }
      }
      // If no cell passed, the map's middle point is used, and free_site searches outwards from
      // there.
      start = chosen ? *chosen : (land.map_data ? land.map_data->mid_b : MapPoint{});
    }
    const MapPoint p = free_site(start, false);
    starts.push_back(p);
    // An enemy beaten today has already taken its place and its draws, so the survivors stand
    // where they stood before.
    if (sim && Mining::cleared(*sim, depth, Mining::enemy_bit(slot))) continue;
    FloorEnemyRecord e;
    e.id = slot;
    e.boss = boss;
    e.kind = kind;
    e.p = p;
    int hp = Encounters::health(depth, kind);
    double grow = 1.0;
    if (boss) {
      grow = 1.38;
      // Rounded up: 21 health becomes 50.4 and so 51. On the hunt route the quarter below comes on
      // top, making it 64.
      hp = int(std::ceil(2.4 * hp));
    } else if (Encounters::charge_elite(depth, int(i))) {
      // Reached only by enemies that are not the boss, so the two kinds of growth are never
      // combined.
      grow = 1.4;
      hp += 8;
    }
    if (hunt) hp = int(std::ceil(1.25 * hp));
    e.hp = e.max_hp = hp;
    e.hp_trail = hp;
    if (world && effects) {
      e.node = kind >= Encounters::SCOUT ? raider_model(kind, boss)
                                          : effects->animal(world, kind, boss);
      // Raiders are posed through their Actor, whose scale already holds its stature and is
      // therefore multiplied. Other animals have just a node, and its transform is set outright.
      // Processing with zero time puts the figure in place at once.
      if (const auto fig = figures.find(e.node); fig != figures.end()) {
        fig->second->position = floor_point(p, 0.0);
        fig->second->scale *= float(grow);
        fig->second->process(0.0f);
      } else if (engine::Node3D* n = viewport3->world.node(e.node)) {
        n->transform = engine::compose(floor_point(p, 0.0), engine::Mat4{},
                                       {float(grow), float(grow), float(grow)});
      }
      // The warning mark is made now and stays hidden; kind 1 gets a trail in place of the usual
      // mark.
      e.warn = kind == 1 ? effects->fox_trail(world) : effects->warning(world, false);
      if (engine::Node3D* w = viewport3->world.node(e.warn)) w->visible = false;
    }
    if (boss) {
      const std::string name = engine::tr(Encounters::NAMES()[std::size_t(kind)]);
      boss_name->set_text(engine::format(engine::tr("RANGE_FLOOR_BOSS"), {name}));
      // Filled with the final health, after every factor, because strike writes plain hp into this
      // bar.
      boss_vitals->max_value = boss_vitals->value = hp;
      boss_hud->show();
    }
    e.hp_bar = make_enemy_hp_bar();
    tracks.push_back(e);
  }
}

namespace {

// What a raider stands in and strikes with, by kind, and how fast the strike runs.
struct RaiderClips {
  const char* idle;
  const char* attack;
  float tempo;
};
RaiderClips raider_clips(int kind) {
  if (kind == Encounters::ARCHER) return {"Idle", "combat/BowDraw", 1.25f};
  if (kind == Encounters::CHIEF) return {"combat/SwordIdle", "combat/DashStrike", 2.1f};
  return {"combat/SwordIdle", "combat/Slash1", 1.15f};
}

// The attack clip's bones above the hips: a strike moves the arms and body while the legs walk.
std::vector<std::string> upper_body(const engine::Clip& clip) {
  // Names are matched by substring, so "arm" also covers a bone called "LeftForeArm".
  static constexpr std::array<std::string_view, 10> PARTS = {
      "spine", "chest", "arm", "shoulder", "hand", "neck", "head", "clavicle", "wrist", "elbow"};
  std::vector<std::string> bones;
  for (const engine::Track& t : clip.tracks) {
    // Only the copy is lowered, for matching; the list returned keeps the names as the clip spells
    // them, which the graph's filter is given.
    std::string lower = t.bone;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (std::any_of(PARTS.begin(), PARTS.end(),
                    [&](std::string_view p) { return lower.find(p) != std::string::npos; }))
      bones.push_back(t.bone);
  }
  return bones;
}

}  // namespace

// Builds a raider under the floor's root, in three steps: a dressed Actor, a blend graph that lays
// its strike over its walk, and its gear. The Actor ends up in figures, and raiders keeps what
// animates it.
engine::NodeId RangeExpedition::raider_model(int kind, bool boss) {
  engine::World& w = viewport3->world;
  engine::Node3D holder;
  holder.name = "Raider";
  holder.parent = world;
  const engine::NodeId root = w.add(std::move(holder));
  // A boss is one palette on from an ordinary raider of its kind: kind 6 wears 2, or 3 as a boss,
  // and a boss of kind 7 wraps round to 0.
  const engine::Value look = {{"sex", "M"},
                              {"outfit", kind == Encounters::SCOUT ? "Outfit_M03" : "Outfit_M02"},
                              {"palette", boss ? (kind - 3) % 4 : kind - 4}};
  const char* head = kind == Encounters::ARCHER ? "straw" : kind == Encounters::CHIEF ? "cap" : "";
  auto figure = std::make_unique<Actor>();
  figure->village_lighting = true;
  figure->apply_appearance(Appearance::with_head(look, head));
  figure->enter(w, root);
  figure->scale = Stature::WORLD_SCALE * (kind == Encounters::CHIEF ? 1.12f : 1.0f);
  RaiderModel& model = raiders[root];
  // A plain pointer. It stays valid when the unique_ptr is moved into figures below, because the
  // Actor itself does not move.
  model.figure = figure.get();
  if (engine::Animator* animator = figure->animator()) {
    engine::ClipPlayer& player = animator->player();
    if (!player.has_library(figure::WORK_LIBRARY))
      player.add_library(std::string(figure::WORK_LIBRARY), shared_work_clips());
    CombatMotions::install(player);
    const RaiderClips clips = raider_clips(kind);
    auto graph = std::make_shared<engine::BlendGraph>(animator->skeleton(), player);
    const auto attack = player.find(clips.attack);
    // The chain stops at the first clip or node that cannot be added, and a half-built graph is
    // never handed to the animator. Testing attack first is also what allows it to be dereferenced
    // for the filter.
    const bool built = attack && graph->add_clip("idle", clips.idle) &&
                       graph->add_clip("walk", "Walk") && graph->add_blend2("gait", "idle", "walk") &&
                       graph->add_clip("attack", clips.attack) &&
                       graph->add_time_scale("tempo", "attack", clips.tempo) &&
                       graph->add_one_shot("strike", "gait", "tempo", 0.06f, 0.12f) &&
                       graph->set_filter("strike", upper_body(*attack)) &&
                       graph->set_output("strike");
    if (built) {
      animator->set_graph(graph);
      model.mixer = std::move(graph);
    } else {
      // Without the fighting clips the raider still stands in the gait library's idle.
      figure->play_motion("Idle");
    }
  }
  model.gear = std::make_unique<ActorGear>(*figure);
  model.gear->gear.display(*model.gear, kind == Encounters::CHIEF ? "armor" : "",
                           kind == Encounters::ARCHER ? "bow" : "sword");
  figures[root] = std::move(figure);
  return root;
}

// Advances each raider's pose, then its gear, which has to follow the pose just made.
void RangeExpedition::animate_raiders(double dt) {
  for (auto& [root, model] : raiders) {
    (void)root;
    if (!model.figure || !model.figure->entered()) continue;
    // A raider out of view does not pose its meshes, and draw_band_by_paint leaves it out by this
    // same flag.
    model.figure->pose_meshes = in_view(model.figure->position);
    model.figure->process(float(dt));
    if (model.gear) model.gear->follow();
  }
}

namespace {

// Exact comparison is wanted: paints that differ at all must not share one mesh.
bool same_colour(engine::Color a, engine::Color b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Whether two materials paint alike: one program with equal values, textures and render state.
bool same_paint(const engine::Material& a, const engine::Material& b) {
  if (&a == &b) return true;
  // Parameters are compared by name, then size, then values. The size check comes first, so that
  // the values are read only as far as both have them.
  const auto same_param = [](const auto& x, const auto& y) {
    return x.first == y.first && x.second.size == y.second.size &&
           std::equal(x.second.v, x.second.v + x.second.size, y.second.v);
  };
  return a.mode == b.mode && a.shader == b.shader && a.albedo_source == b.albedo_source &&
         same_colour(a.albedo, b.albedo) && a.albedo_texture == b.albedo_texture &&
         a.roughness == b.roughness && a.metallic == b.metallic &&
         same_colour(a.emission, b.emission) && a.emission_energy == b.emission_energy &&
         a.normal_map == b.normal_map && a.normal_scale == b.normal_scale && a.blend == b.blend &&
         a.depth_test == b.depth_test && a.depth_write == b.depth_write && a.cull == b.cull &&
         a.render_priority == b.render_priority && a.next_pass == b.next_pass &&
         a.textures == b.textures &&
         std::equal(a.params.begin(), a.params.end(), b.params.begin(), b.params.end(), same_param);
}

// One bit for each optional array: a mesh with normals and uvs gives 5. Parts are joined only when
// these match, since a part lacking an array would put the later parts' entries out of step with
// their points.
unsigned arrays_of(const engine::MeshData& d) {
  return (d.normals.empty() ? 0u : 1u) | (d.colors.empty() ? 0u : 2u) | (d.uvs.empty() ? 0u : 4u) |
         (d.uv2s.empty() ? 0u : 8u) | (d.custom.empty() ? 0u : 16u);
}

// Appends the part `d`, placed by `m`, to `to`: its points and normals moved as the figure's
// program moves them, its other arrays as they are, and its surfaces' triangles.
void append_part(engine::MeshData& to, const engine::MeshData& d, const engine::Mat4& m) {
  // Taken before the points are added: behind 100 earlier points, index 5 of this part becomes
  // 105.
  const auto base = static_cast<std::uint32_t>(to.positions.size());
  for (const engine::Vec3& p : d.positions) to.positions.push_back(engine::transform_point(m, p));
  for (const engine::Vec3& v : d.normals) to.normals.push_back(engine::transform_vector(m, v));
  to.colors.insert(to.colors.end(), d.colors.begin(), d.colors.end());
  to.uvs.insert(to.uvs.end(), d.uvs.begin(), d.uvs.end());
  to.uv2s.insert(to.uv2s.end(), d.uv2s.begin(), d.uv2s.end());
  to.custom.insert(to.custom.end(), d.custom.begin(), d.custom.end());
  // A mesh without indices uses its points in order, so the running number itself serves as index
  // and the joined mesh is always indexed.
  const auto run = [&](std::uint32_t first, std::uint32_t count) {
    for (std::uint32_t k = first; k < first + count; ++k)
      to.indices.push_back(base + (d.indices.empty() ? k : d.indices[k]));
  };
  // Without surfaces the whole mesh is one run, counted in indices if it has them and in points if
  // not.
  if (d.surfaces.empty())
    run(0, static_cast<std::uint32_t>(d.indices.empty() ? d.positions.size() : d.indices.size()));
  for (const engine::MeshSurface& s : d.surfaces) run(s.first, s.count);
}

// The points and normals alone of the part `d` placed by `m`, appended.
void append_points(std::vector<engine::Vec3>& points, std::vector<engine::Vec3>& normals,
                   const engine::MeshData& d, const engine::Mat4& m) {
  // Starts behind what earlier parts left, so calls in the same order as append_part produce
  // arrays that line up with the joined mesh.
  const std::size_t at = points.size(), normals_at = normals.size();
  points.resize(at + d.positions.size());
  normals.resize(normals_at + d.normals.size());
  // transform_point and transform_vector, written out so the loops stay tight.
  const float* a = m.m;
  for (std::size_t i = 0; i < d.positions.size(); ++i) {
    const engine::Vec3 v = d.positions[i];
    points[at + i] = {a[0] * v.x + a[4] * v.y + a[8] * v.z + a[12],
                      a[1] * v.x + a[5] * v.y + a[9] * v.z + a[13],
                      a[2] * v.x + a[6] * v.y + a[10] * v.z + a[14]};
  }
  // Normals take no translation, so elements 12 to 14 are left out.
  for (std::size_t i = 0; i < d.normals.size(); ++i) {
    const engine::Vec3 v = d.normals[i];
    normals[normals_at + i] = {a[0] * v.x + a[4] * v.y + a[8] * v.z,
                               a[1] * v.x + a[5] * v.y + a[9] * v.z,
                               a[2] * v.x + a[6] * v.y + a[10] * v.z};
  }
}

}  // namespace

// Removes the merged meshes' nodes and forgets the groups. The lists are emptied even without a
// viewport, as the ids in them have no meaning without its world.
void RangeExpedition::clear_band_paints() {
  if (viewport3)
    for (const BandPaint& p : band_paints)
      if (p.node != 0 && viewport3->world.alive(p.node)) viewport3->world.remove(p.node);
  band_paints.clear();
  band_parts.clear();
}

// Draws all visible raiders with one mesh for each distinct paint. Parts that look alike are
// gathered, their own drawing is switched off, and their points are joined in world space. Groups
// are kept between calls so that their nodes and meshes can be reused.
void RangeExpedition::draw_band_by_paint() {
  band_stale = false;
  if (!viewport3) return;
  engine::World& w = viewport3->world;
  // 1. Last frame's parts draw again unless gathered below (a node freed and its id given to
  // another since holds another mesh, and is left alone).
  for (const BandPart& b : band_parts)
    if (engine::Node3D* n = w.node(b.node); n != nullptr && n->mesh == b.mesh)
      n->layers = b.layers, n->shadow = b.shadow;
  band_parts.clear();
  // Only the parts are dropped; the paint keeps its node, its mesh and the serials of what it last
  // held.
  for (BandPaint& p : band_paints) p.parts.clear();
  // 2. The parts of every raider posed this frame, by paint.
  static constexpr std::string_view SURFACES[] = {figure::BODY, figure::EARS, figure::FACE,
                                                  figure::LIDS, figure::EYES};
  static constexpr std::string_view SLOTS[] = {"hair", "outfit", "brows", "headwear"};
  const auto gather = [&](engine::NodeId id) {
    engine::Node3D* n = w.node(id);
    // A part that is hidden, transparent or painted surface by surface is not merged and goes on
    // drawing itself. This must come after the layers were given back above, since a part still at
    // layer 0 would be refused here.
    if (n == nullptr || n->kind != engine::Node3D::Kind::MESH || n->mesh == nullptr ||
        n->material_override == nullptr || n->material_override->transparent() ||
        !n->surface_overrides.empty() || n->layers == 0 ||
        !w.visible_in_tree(id))
      return;
    const engine::MeshData& d = n->mesh->data();
    // append_part does not carry tangents over, so parts that have them stay on their own.
    if (d.positions.empty() || !d.tangents.empty()) return;
    const unsigned arrays = arrays_of(d);
    BandPaint* paint = nullptr;
    // The overlays are first compared for being null, which guards the dereference in the last
    // test. A flashing raider therefore lands in a different group from one that is not.
    for (BandPaint& p : band_paints)
      if (p.winding == d.winding && p.arrays == arrays && p.layers == n->layers &&
          p.shadow == n->shadow && p.priority == n->render_priority &&
          (p.overlay == nullptr) == (n->material_overlay == nullptr) &&
          same_paint(*p.material, *n->material_override) &&
          (p.overlay == nullptr || same_paint(*p.overlay, *n->material_overlay))) {
        paint = &p;
        break;
      }
    if (paint == nullptr) {
      BandPaint p;
      p.material = n->material_override;
      p.winding = d.winding;
      p.arrays = arrays;
      p.layers = n->layers;
      p.shadow = n->shadow;
      p.priority = n->render_priority;
      p.overlay = n->material_overlay;
      band_paints.push_back(std::move(p));
      // Taken after the push, which may move the other paints in memory.
      paint = &band_paints.back();
    }
    paint->parts.emplace_back(n->mesh.get(), w.global_transform(id));
    // The part's own layers and shadow are noted before they are switched off below; the next call
    // restores them from here.
    band_parts.push_back({id, n->mesh, n->layers, n->shadow});
    n->layers = 0;
    n->shadow = engine::ShadowCasting::OFF;
  };
  for (auto& [root, model] : raiders) {
    (void)root;
    const Actor* f = model.figure;
    if (f == nullptr || !f->entered() || !f->pose_meshes) continue;
    for (std::string_view name : SURFACES)
      if (const Actor::Surface* s = f->surface(name)) gather(s->node);
    // The slot counts only if its key is the one asked for and it has a mesh.
    for (std::string_view key : SLOTS)
      if (const Actor::Slot& s = f->slot(key); s.key == key && !s.mesh.empty()) gather(s.node);
  }
  // 3. One mesh a paint, under the scene's root (its points are in world space).
  thread_local std::vector<engine::Vec3> points, normals;
  for (BandPaint& p : band_paints) {
    const bool used = !p.parts.empty();
    engine::Node3D* n = p.node != 0 ? w.node(p.node) : nullptr;
    // The node is made the first time a paint has parts, so groups that stay empty cost none.
    if (n == nullptr) {
      if (!used) continue;
      engine::Node3D node;
      node.kind = engine::Node3D::Kind::MESH;
      node.name = "RaiderPaint";
      node.layers = p.layers;
      node.shadow = p.shadow;
      node.render_priority = p.priority;
      node.material_override = p.material;
      node.material_overlay = p.overlay;
      p.node = w.add(std::move(node));
      n = w.node(p.node);
    }
    // A paint with no parts this time is hidden and not removed, ready for when its look returns,
    // such as the next flash.
    n->visible = used;
    if (!used) continue;
    // The same meshes in the same order mean that indices, colours and uvs have not changed and
    // only the poses have.
    const bool same = n->mesh != nullptr && p.held.size() == p.parts.size() &&
                      std::equal(p.held.begin(), p.held.end(), p.parts.begin(),
                                 [](std::uint64_t serial, const auto& part) {
                                   return serial == part.first->serial();
                                 });
    if (same) {
      points.clear();
      normals.clear();
      for (const auto& [mesh, m] : p.parts) append_points(points, normals, mesh->data(), m);
      // If the mesh refuses the new points, control falls through to the full rebuild.
      if (n->mesh->update_geometry(points, normals)) continue;
    }
    engine::MeshData data;
    data.winding = p.winding;
    p.held.clear();
    for (const auto& [mesh, m] : p.parts) {
      append_part(data, mesh->data(), m);
      p.held.push_back(mesh->serial());
    }
    // One surface over all the triangles, because every part in the group is painted alike.
    data.surfaces = {engine::MeshSurface{0, static_cast<std::uint32_t>(data.indices.size()),
                                         p.material, {}}};
    // Where the mesh does not take the data, held is emptied; its size then differs from that of
    // parts, and the next call rebuilds instead of updating.
    if (n->mesh == nullptr) n->mesh = engine::Mesh::make(std::move(data));
    else if (!n->mesh->set(std::move(data))) p.held.clear();
    if (n->mesh == nullptr) p.held.clear();
  }
}

// --- Containers -------------------------------------------------------------------------------

void RangeExpedition::place_containers() {
  // Containers 0 to 2 stand at fixed offsets by the first site of kind 'H'. Containers 3 to 6
  // stand by the two alcoves, on ground found by free_site.
  const MapGen::FloorMapRecord* map = land.map_data.get();
  if (!map || map->empty() || !sim) return;
  for (const FloorSiteRecord& s : land.sites) {
    if (s.kind != 'H') continue;
    const double k = RangeLandscape::SHELTER_SCALE;
    add_container(add(s.p, scaled({-1.45, -0.75}, k)), 0, "trail_jar");
    add_container(add(s.p, scaled({1.5, -0.85}, k)), 1, "trail_crate");
    add_container(add(s.p, scaled({-1.7, 0.55}, k)), 2, "trail_jar");
    break;
  }
  // Seeded by the weather, day and floor, so the wayside containers are the same each time the
  // floor is entered that day.
  engine::Rng g(engine::stable_hash_of({sim->weather_seed, day, depth, "wayside"}));
  const bool supply = trail_action && trail_action->route == "supply";
  const engine::Value& data = Mining::survey(*sim);
  const bool legacy = supply && engine::get_bool(data, "legacy_map");
  std::array<std::optional<MapPoint>, 2> later;
  for (int group = 0; group < 2; ++group) {
    const MapPoint alcove = group == 0 ? map->alcove_a : map->alcove_b;
    const double dx = g.range_real(-1.8, 1.8), dy = g.range_real(-1.8, 1.8);
    const MapPoint origin = add(alcove, {dx, dy});
    // The supply route has two at each alcove without drawing. With "legacy_map" set the count is
    // drawn as on other routes, and the group's second container is put off until later.
    const int count = supply && !legacy ? 2 : int(g.range_int(1, 2));
    if (legacy && count == 1) later[std::size_t(group)] = add(origin, {1.55, 0.0});
    for (int j = 0; j < count; ++j) {
      const MapPoint p = free_site(add(origin, {1.55 * j, 0.0}), false);
      // Group 0 has ids 3 and 4, group 1 has 5 and 6. Crates and jars alternate the opposite way
      // round in the second group.
      add_container(p, 3 + 2 * group + j, (j + group) % 2 == 0 ? "trail_crate" : "trail_jar");
    }
  }
  // These come after both groups, so the places already reserved are not affected. Their ids 4 and
  // 6 and their kinds are those of j = 1 in the loop above.
  for (int group = 0; group < 2; ++group) {
    if (!later[std::size_t(group)]) continue;
    const MapPoint p = free_site(*later[std::size_t(group)], false);
    add_container(p, 4 + 2 * group, group == 0 ? "trail_jar" : "trail_crate");
  }
}

void RangeExpedition::add_container(MapPoint p, int id, const std::string& kind) {
  FloorContainerRecord c;
  c.p = p;
  c.id = id;
  c.kind = kind;
  // A container broken today is not built again; only its find is shown, lying still, if nobody
  // has taken it.
  if (sim && Mining::cleared(*sim, depth, Mining::CONTAINER_BIT + id)) {
    show_find(c, false);
    return;
  }
  if (build && world) {
    c.node = build->prop(world, kind, p, 0.55, id % 2);
    _turn_and_fit(c.node, 0.0, 0.0);
  }
  containers.push_back(c);
}

bool RangeExpedition::break_container(int id, MapPoint hit_dir) {
  const auto it = std::find_if(containers.begin(), containers.end(),
                               [id](const FloorContainerRecord& c) { return c.id == id; });
  if (it == containers.end() || !sim) return false;
  // Copied because the entry is erased halfway through, while its place, kind and node are still
  // needed.
  const FloorContainerRecord c = *it;
  Mining::mark(*sim, depth, Mining::CONTAINER_BIT + c.id);
  const bool crate = c.kind == "trail_crate";
  if (crate) Quests::record(*sim, "ridge_caches");
  combat_sound(crate ? "wood_break" : "pot_break", c.p, effect_draws.range_real(0.95, 1.08));
  const MapPoint push = normalised(hit_dir, face);
  debris.burst(crate ? "wood" : "soil", floor_point(c.p, 0.22),
               engine::normalize(engine::Vec3{float(push.x * 0.55), 1.0f, float(push.y * 0.55)}));
  freeze = std::max(freeze, 0.02);
  shake = std::max(shake, 0.032);
  shake_dir = push;
  // It leaves the list at once, so nav_clear stops treating it as an obstacle while its figure is
  // still tipping over.
  containers.erase(it);
  // Flashed white, it squashes and tips away from the blow within 0.085 s, then is gone.
  engine::World& w = viewport3->world;
  if (engine::Node3D* n = w.node(c.node)) {
    n->material_overlay = flash_white_mat;
    // Each frame is worked out from this first pose, so the squash does not build up on itself.
    // The callback holds copies, as it runs after this method has returned.
    const engine::Mat4 base = n->transform;
    const float tip = push.x >= 0.0 ? 0.22f : -0.22f;
    const engine::NodeId node = c.node;
    w.animate_and_free(node, 0.085f, [node, base, tip](engine::World& world, float t) {
      // Quick at first and then slowing: half the time gives 0.75 of the movement. It ends 1.18
      // wide and 0.58 high.
      const float e = 1.0f - (1.0f - t) * (1.0f - t);
      const float across = 1.0f + 0.18f * e, up = 1.0f - 0.42f * e;
      world.set_transform(node, engine::multiply(base, engine::multiply(
                                                           engine::rotation(tip * e, {0, 0, 1}),
                                                           engine::scaling({across, up, across}))));
    });
  }
  show_find(c, true);
  return true;
}

void RangeExpedition::show_find(const FloorContainerRecord& c, bool animate_drop) {
  // Broken and collected are separate marks, so a find left lying after the break is shown again.
  if (!sim || Mining::cleared(*sim, depth, Mining::COLLECTED_BIT + c.id)) return;
  const std::string item = Mining::cache_item(*sim, depth, c.id);
  if (item.empty()) return;
  // No flag is set for enemy, ore or forage, which leads collect_finds to its last branch, where
  // the container's id picks the bit.
  drop_icon(c.p, std::to_string(c.id), item, false, false, animate_drop, false);
}

// --- Finds ------------------------------------------------------------------------------------

void RangeExpedition::drop_icon(MapPoint p, const std::string& id, const std::string& item,
                                bool enemy, bool ore, bool animate_drop, bool ephemeral) {
  FloorFindRecord f;
  f.p = p;
  f.id = id;
  f.item = item;
  f.enemy = enemy;
  f.ore = ore;
  f.ephemeral = ephemeral;
  f.floor_y = land.elevation(p);
  // nearest_find ignores a find as long as this is above zero, so a drop cannot be picked up
  // before it has landed.
  f.settle = animate_drop ? DROP_SETTLE : 0.0;
  if (world && viewport3 && materials) {
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.name = "Find";
    n.parent = world;
    // A reference into the cache: filling it here lets all later finds of the same item share the
    // mesh.
    std::shared_ptr<engine::Mesh>& model = find_meshes[item];
    if (!model) model = materials->mesh(Goods::mesh(item, 1));
    n.mesh = model;
    // The turn comes from a hash and so needs no storing; tick_finds works out the same angle and
    // the item does not swing round as it lands.
    const double turn =
        std::fmod(double(engine::stable_hash_of({depth, id, item})), TAU);
    // The same height and size as tick_finds gives at the very start, so the first frame shows no
    // jump.
    const double lift = animate_drop ? 0.13 : 0.0;
    const float k = animate_drop ? 0.78f : 1.0f;
    n.transform = engine::compose(floor_point(p, lift), engine::rotation(float(turn), {0, 1, 0}),
                                  {k, k, k});
    f.node = viewport3->world.add(std::move(n));
  }
  // The find is recorded even when there is no view to draw it in.
  finds.push_back(f);
}

void RangeExpedition::tick_finds(double dt) {
  for (FloorFindRecord& f : finds) {
    if (f.settle <= 0.0) continue;
    f.settle = std::max(0.0, f.settle - dt);
    const double q = std::clamp(1.0 - f.settle / DROP_SETTLE, 0.0, 1.0);
    // The fall takes the first 62 per cent of the time and one small hop the rest.
    const double descent = std::min(q / 0.62, 1.0);
    const double rebound = std::clamp((q - 0.62) / 0.38, 0.0, 1.0);
    // The fall speeds up as it goes. The hop is a parabola that peaks at 0.032 halfway through its
    // part.
    const double lift = 0.13 * (1.0 - descent * descent) + 0.128 * rebound * (1.0 - rebound);
    const auto smooth = [](double a, double b, double x) {
      const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
      return t * t * (3.0 - 2.0 * t);
    };
    const double unfold = 0.78 + 0.22 * smooth(0.0, 0.42, q);
    // The squash is strongest at the moment of landing and is gone 0.13 before and after it. At
    // its height the item is 0.86 tall and 1.07 wide.
    const double squash = 0.14 * (1.0 - smooth(0.0, 0.13, std::abs(q - 0.62)));
    f.lift = lift;
    f.scale = {float((1.0 + squash / 2) * unfold), float((1.0 - squash) * unfold),
               float((1.0 + squash / 2) * unfold)};
    if (engine::Node3D* n = viewport3 ? viewport3->world.node(f.node) : nullptr) {
      const double turn = std::fmod(double(engine::stable_hash_of({depth, f.id, f.item})), TAU);
      n->transform =
          engine::compose(floor_point(f.p, lift), engine::rotation(float(turn), {0, 1, 0}), f.scale);
    }
  }
}

// The pointer leads into finds and holds only until that list changes.
const RangeExpedition::FloorFindRecord* RangeExpedition::nearest_find() const {
  const double reach = trail_action ? trail_action->reach() : TrailAction::BASE_REACH;
  const FloorFindRecord* best = nullptr;
  double best_d = reach;
  for (const FloorFindRecord& f : finds) {
    if (f.settle > 0.0 || land.occludes(pos, f.p)) continue;
    const double d = dist(pos, f.p);
    // A find exactly at the limit of reach still counts, and of two equally near the later one
    // wins.
    if (d <= best_d) {
      best = &f;
      best_d = d;
    }
  }
  return best;
}

// Returns true whenever a find was in reach, including when the bag is full and it stays on the
// ground. False means there was nothing to pick up.
bool RangeExpedition::collect_finds() {
  const FloorFindRecord* found = nearest_find();
  if (!found || !sim) return false;
  const FloorFindRecord f = *found;
  // The item goes in first: the record and the list are changed only once it has been accepted.
  if (!player_add_item(*sim, f.item)) {
    show_note(engine::tr("RANGE_PICKUP_FULL"));
    return true;
  }
  engine::Value& data = Mining::survey(*sim);
  const int id = std::atoi(f.id.c_str());
  // The order of these branches matters. A find restored from a broken boulder is ephemeral too,
  // so its key must be asked for before that flag, or it would mark a forage bit.
  if (!f.boulder_key.empty()) {
    // The empty object keeps the boulder broken for _restore_boulders, but with no item left to
    // lay out.
    data["boulders"][f.boulder_key] = engine::Value::object();
  } else if (!f.dig_key.empty()) {
    data["digs"][f.dig_key] = true;
    Quests::record(*sim, "ridge_forage");
  } else if (f.ephemeral) {
    // Undoes the 50 that _place_forageables added: id 52 marks the third forage bit.
    Mining::mark(*sim, depth, Mining::FORAGE_BIT + (id - 50));
    Quests::record(*sim, "ridge_forage");
  } else if (f.ore) {
    // Ore and enemy drops share "loot" and can have equal ids; the prefix keeps "12/ore_4" apart
    // from "12/4".
    if (data.contains("loot")) data["loot"].erase(std::to_string(depth) + "/ore_" + f.id);
  } else if (f.enemy) {
    if (data.contains("loot")) data["loot"].erase(std::to_string(depth) + "/" + f.id);
  } else {
    Mining::mark(*sim, depth, Mining::COLLECTED_BIT + id);
  }
  show_note(engine::format(engine::tr("RANGE_UI_COLLECTED"), {item_name(f.item)}));
  combat_sound("loot", f.p);
  if (f.node && viewport3) viewport3->world.remove(f.node);
  // The id alone is not enough, since an enemy's drop and a container's find may both be "3"; the
  // position tells them apart.
  finds.erase(std::find_if(finds.begin(), finds.end(), [&](const FloorFindRecord& r) {
    return r.id == f.id && r.p == f.p;
  }));
  return true;
}

// --- Walking ----------------------------------------------------------------------------------

bool RangeExpedition::nav_clear(MapPoint p) const {
  // Each margin is the obstacle's radius plus some room for the walker. Enemies are not looked at,
  // so a path may lead through one.
  if (land.blocked(p, 0.23)) return false;
  for (const FloorLodeRecord& r : rocks)
    if (dist(p, r.p) < LODE_RADIUS + 0.17) return false;
  for (const FloorBoulderRecord& b : boulders)
    if (dist(p, b.p) < BOULDER_RADIUS + 0.18) return false;
  for (const FloorContainerRecord& c : containers)
    if (dist(p, c.p) < CACHE_RADIUS + 0.17) return false;
  return true;
}

bool RangeExpedition::walk_to(MapPoint p) {
  // A walk elsewhere is no longer a walk to open the chest (a chest tap arms it again after).
  chest.approaching = false;
  _cancel_tapped_mining();
  // The test looks at the floor as it is when planning asks, so a stone broken earlier no longer
  // bars the way.
  return click_walk.plan(pos, p, [this](MapPoint q) { return nav_clear(q); });
}

}  // namespace vellmar
