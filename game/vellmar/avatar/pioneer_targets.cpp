// What the avatar can act on from where it stands: the offers around it and their scores, the
// clear line to a target, and which tool a resource spot asks for.
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/labour/player_manor.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/avatar/pioneer.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// Cells are centred on whole coordinates, so rounding gives the containing cell: 3.4 falls in cell
// 3, 3.5 in cell 4.
Cell cell_of(MapPoint p) { return {int(std::lround(p.x)), int(std::lround(p.y))}; }
double distance(MapPoint a, MapPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }
engine::Value point_value(MapPoint p) { return engine::Value::array({p.x, p.y}); }

// Kinds listed here get a "station" offer at their work spot; other standing buildings get a plain
// "site" offer.
bool station_kind(const std::string& kind) {
  static const char* const KINDS[] = {"timber",  "quarry",   "kiln",   "smith",  "weaver",
                                      "pasture", "workshop", "armory", "freight"};
  return std::find(std::begin(KINDS), std::end(KINDS), kind) != std::end(KINDS);
}

}  // namespace

// Tests from where the avatar stands now, so a contact that runs later measures from the position
// at that moment.
bool Pioneer::_clear_path(MapPoint to, int body_site, int work_cell) const {
  return _clear_path(to, body_site, work_cell, point());
}

// Walks the segment in samples at most 0.09 apart and stops at the first obstacle. A distance of
// 1.0 gives ceil(11.1) = 12 samples. At least one sample is taken, so a target at zero distance is
// still tested. The start point itself is not tested, but its cell seeds the diagonal check.
bool Pioneer::_clear_path(MapPoint to, int body_site, int work_cell, MapPoint from) const {
  const int n = std::max(1, int(std::ceil(distance(from, to) / 0.09)));
  Cell previous = cell_of(from);
  for (int i = 1; i <= n; ++i) {
    const double f = double(i) / n;
    const MapPoint s{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
    // Rails are tested before the exceptions for body_site and work_cell, so a rail in front of
    // the target still blocks it.
    if (sim->land.hits_rail(s, 0.015)) return false;
    const Cell c = cell_of(s);
    // A step that changes column and row together passes a corner. Both cells beside that corner
    // must be walkable, otherwise the line would slip between two blocked cells that touch
    // diagonally.
    if (c.x != previous.x && c.y != previous.y) {
      if (!_walkable({double(previous.x), double(c.y)}) ||
          !_walkable({double(c.x), double(previous.y)}))
        return false;
    }
    // The first unwalkable sample settles the answer. It counts as reached when it lies in the
    // cell to be worked on or inside the target building, because the end point of such a target
    // may itself be solid.
    if (!_walkable(s)) {
      const int tile = Land::index(c);
      // Tile and work_cell can both be -1, for "off the land" and "none", so the range test keeps
      // the two from matching.
      if (tile >= 0 && tile == work_cell) return true;
      return body_site >= 0 && tile >= 0 && sim->building_at(tile) == body_site;
    }
    previous = c;
  }
  return true;
}

// Adds an offer if the point is within RANGE and the line to it is clear, and otherwise drops it
// silently. Lower scores win in nearest_target: distance, less up to 0.12 for facing the target,
// plus the kind's priority. At distance 0.5 with priority 0.08, a target straight ahead scores
// 0.46 and one straight behind 0.70.
void Pioneer::offer(std::vector<InteractionOfferRecord>& out, MapPoint at, const std::string& kind,
                    std::int64_t id, int tile, const std::string& text, double priority,
                    int body_site, int work_cell) const {
  const MapPoint p = point();
  const double d = distance(p, at);
  if (d > RANGE || !_clear_path(at, body_site, work_cell)) return;
  double look = 0.0;
  // Standing exactly on the target has no direction, so look stays 0 and the division by zero is
  // avoided.
  if (d > 0) {
    const double facing = engine::get_real(sim->player, "facing");
    // Facing 0 points along +y, hence (sin, cos). The dot product divided by d is the cosine of
    // the angle to the target, from -1 to 1.
    look = (std::sin(facing) * (at.x - p.x) + std::cos(facing) * (at.y - p.y)) / d;
  }
  out.push_back({{"kind", kind},
                 {"id", id},
                 {"tile", tile},
                 {"point", point_value(at)},
                 {"text", text},
                 {"score", d - 0.12 * look + priority}});
}

// Gathers offers in scan order, not sorted by score. One building can appear several times, once
// for each footprint cell in reach. Without a sim or a placed player the list is empty.
std::vector<InteractionOfferRecord> Pioneer::targets(bool include_falling) const {
  std::vector<InteractionOfferRecord> out;
  if (!sim || !sim->player.is_object() || !engine::find(sim->player, "x")) return out;
  if (world) world->ensure_map_current();
  const MapPoint p = point();
  const Cell c = cell_of(p);
  std::map<int, int> footprint_cell;  // building site -> its footprint cell nearest p
  // A station can cover several scanned cells, and this keeps it to a single offer.
  std::map<int, bool> station_offered;
  for (int y = c.y - 2; y <= c.y + 2; ++y) {
    for (int x = c.x - 2; x <= c.x + 2; ++x) {
      const int tile = Land::index({x, y});
      if (tile < 0) continue;
      // Offered before the centre's range test, because the deposit point is what offer measures
      // and it need not be the cell's centre.
      if (remaining(tile) > 0 || is_stump(*sim, tile)) {
        offer(out, FieldNodes::deposit_point(tile), "resource", tile, tile, resource_action(tile),
              -0.12);
      }
      const MapPoint centre{double(x), double(y)};
      if (distance(centre, p) > RANGE) continue;
      for (int quarter = 1; quarter <= 4; ++quarter) {
        // Site ids from CELL_COUNT upwards are the four quarter lots of a cell: quarter 2 of tile
        // 7 is 2 * CELL_COUNT + 7, and the remainder by CELL_COUNT gives back 7. These offers
        // carry the full site id in "tile" too.
        const int site = quarter * Land::CELL_COUNT + tile;
        const engine::Value* house = engine::find(sim->houses, std::to_string(site));
        if (!house || engine::get_text(*house, "kind") == "farm") continue;
        offer(out, Land::lot_point(site), "site", site, site,
              engine::tr(engine::get_bool(*house, "ruined") ? "WORLD_SITE_REPAIR" : "ACTION_CHEST"),
              0.08);
      }
      const int site = sim->building_at(tile);
      // Quarter lots were handled above, so from here on just the buildings with a whole-cell id
      // matter.
      if (site < 0 || site >= Land::CELL_COUNT) continue;
      const engine::Value* house = engine::find(sim->houses, std::to_string(site));
      if (!house) continue;
      const std::string kind = engine::get_text(*house, "kind");
      if (kind == "farm") continue;
      const auto known = footprint_cell.find(site);
      // Keeps the footprint cell closest to the avatar. The ship loop below reads this map, so it
      // has to run after the scan.
      if (known == footprint_cell.end() ||
          distance(Land::lot_point(known->second), p) > distance(centre, p))
        footprint_cell[site] = tile;
      if (engine::get_bool(*house, "ruined")) {
        // Passing site as the body lets the line end on the building's own solid cells.
        offer(out, centre, "site", site, tile, engine::tr("WORLD_SITE_REPAIR"), 0.08, site);
      } else if (station_kind(kind)) {
        // The flag is set only after near succeeds, so a failed test is repeated at the next
        // footprint cell.
        if (station_offered[site] || !Economy::near(*sim, sim->player, site)) continue;
        station_offered[site] = true;
        const int work = Economy::station(*sim, site);
        const std::string text = Economy::effective_queue(*sim, *house).empty()
                                     ? "WORLD_WORK_DETAILS"
                                     : "WORLD_WORK_HOLD";
        // The point comes from the work spot's cell, while "tile" keeps the full station id. No
        // body site is passed, so the way to the work spot has to be walkable.
        offer(out, Land::lot_point(work % Land::CELL_COUNT), "station", site, work,
              engine::tr(text), -0.2);
      } else {
        offer(out, centre, "site", site, tile, Catalog::building_name(*house), 0.08, site);
      }
    }
  }
  // Skips anyone without a position or with no health left; a record without "hp" counts as alive.
  // The object test lets the official be passed in even when there is none.
  auto person = [&](const engine::Value& who, const char* kind) {
    if (!who.is_object() || !engine::find(who, "x")) return;
    if (engine::get_real(who, "hp", 1.0) <= 0) return;
    const MapPoint at{engine::get_real(who, "x"), engine::get_real(who, "y")};
    offer(out, at, kind, engine::get_int(who, "id"), Land::index(cell_of(at)),
          engine::format(engine::tr("ACTION_TALK_TO"), {engine::get_text(who, "name")}), 0.0);
  };
  if (sim->people.is_array())
    for (const engine::Value& r : sim->people) person(r, "person");
  person(sim->official, "official");
  if (Harbor::merchant_at_dock(*sim)) {
    const engine::Value& merchant = sim->wharf_merchant();
    if (merchant.is_object() && engine::find(merchant, "x")) {
      const MapPoint at{engine::get_real(merchant, "x"), engine::get_real(merchant, "y")};
      // The merchant is identified by the MARKET id, not by an id from its own record.
      offer(out, at, "merchant", sim->MARKET, Land::index(cell_of(at)),
            engine::format(engine::tr("ACTION_TALK_TO"), {engine::tr("MERCHANT_NAME")}), -0.2);
    }
  }
  std::map<int, int> piles;
  if (sim->ground_piles.is_array())
    for (const engine::Value& pile : sim->ground_piles) {
      const int cell = static_cast<int>(engine::get_int(pile, "cell", -1));
      if (cell < 0 || cell >= Land::CELL_COUNT) continue;
      if (distance(Land::lot_point(cell), p) > RANGE) continue;
      // A pile with "settle" still above 0 is left out unless the caller asks for it, as
      // nearest_target does for "pickup".
      if (!include_falling && engine::get_real(pile, "settle") > 0) continue;
      ++piles[cell];
    }
  // Piles are counted first so that a cell makes one offer naming the total. -0.42 is the
  // strongest priority here: with equal facing, a pile 0.4 farther off than a person still wins.
  for (const auto& [cell, count] : piles)
    offer(out, Land::lot_point(cell), "pile", cell, cell,
          engine::format(engine::tr("ACTION_PICK_PILES"), {count}), -0.42);
  if (sim->orders.is_array())
    for (const engine::Value& order : sim->orders) {
      const std::string kind = engine::get_text(order, "kind");
      const int anchor = static_cast<int>(engine::get_int(order, "anchor", -1));
      const auto build = Catalog::BUILD().find(kind);
      // A kind without a catalog row shows its raw name.
      const std::string title = build == Catalog::BUILD().end() ? kind : build->second.title;
      const std::string text = engine::format(engine::tr("ACTION_BUILD"), {title});
      const engine::Value* cells = engine::find(order, "cells");
      if (!cells || !cells->is_array()) continue;
      for (const engine::Value& cv : *cells) {
        const int cell = static_cast<int>(engine::to_int(cv));
        // The offer sits at the point of the work square nearest the avatar. For a cell centred on
        // (5, 5) and the avatar at (3.8, 5.2), that is (4.501, 5.2), about 0.70 away. The half
        // width stays just under 0.5 so the point still rounds to this cell and not to its
        // neighbour.
        const MapPoint centre = kind == "locker" ? Land::lot_point(anchor) : Land::lot_point(cell);
        const double half = kind == "locker" ? 0.2495 : 0.499;
        const MapPoint at{std::clamp(p.x, centre.x - half, centre.x + half),
                          std::clamp(p.y, centre.y - half, centre.y + half)};
        // Passing cell as work_cell lets the line end there even when the cell cannot be walked
        // on.
        offer(out, at, "order", anchor, cell, text, -0.16, -1, cell);
      }
    }
  if (sim->fleet.is_array())
    for (std::size_t i = 0; i < sim->fleet.size(); ++i) {
      const engine::Value& ship = sim->fleet[i];
      const int dock = static_cast<int>(engine::get_int(ship, "site", -1));
      const auto at = footprint_cell.find(dock);
      // A ship is offered only when its dock had a footprint cell in range during the scan. Its
      // offer id is the index in the fleet, so it holds only as long as the fleet's order does.
      if (at == footprint_cell.end() || !Harbor::moored(*sim, ship)) continue;
      offer(out, Land::lot_point(at->second), "ship", static_cast<std::int64_t>(i), dock,
            engine::tr("ACTION_TRADE_SHIP"), -0.22);
    }
  return out;
}

// Returns the lowest-scoring offer that suits the action, or an empty object when none does. On a
// tie the earlier offer stays.
InteractionOfferRecord Pioneer::nearest_target(int preferred, const std::string& action,
                                               bool needs_tool) const {
  // "interact" leaves resources out, the three named jobs keep a single kind, and other actions
  // accept every kind.
  auto kept = [&](const std::string& kind) {
    if (action == "interact") return kind != "resource";
    if (action == "build") return kind == "order";
    if (action == "pickup") return kind == "pile";
    if (action == "craft") return kind == "station";
    return true;
  };
  const std::string item = needs_tool ? engine::get_text(hotbar_item(*sim), "item") : std::string();
  const InteractionOfferRecord* best = nullptr;
  double best_score = 0.0;
  const std::vector<InteractionOfferRecord> all = targets(action == "pickup");
  for (const InteractionOfferRecord& o : all) {
    const std::string kind = engine::get_text(o, "kind");
    if (!kept(kind)) continue;
    // The manor is skipped here although targets still lists it, so in_reach can find it.
    if (kind == "site" && engine::get_int(o, "id", -1) == sim->manor_site) continue;
    if (needs_tool && kind == "resource" &&
        !can_use_resource(static_cast<int>(engine::get_int(o, "tile")), item))
      continue;
    double score = engine::get_real(o, "score");
    // The bonus of 3.0 outweighs ordinary differences in distance: a preferred offer at 1.2 drops
    // to -1.8. The match is on "tile", which is the full site id for quarter lots and the station
    // id for stations.
    if (preferred >= 0 && engine::get_int(o, "tile", -1) == preferred) score -= 3.0;
    if (!best || score < best_score) best = &o, best_score = score;
  }
  return best ? *best : engine::Value::object();
}

// Rebuilds the full offer list on each call, so a true answer covers both range and clear line.
// Kind and id must match together, since ids of different kinds can coincide.
bool Pioneer::in_reach(const std::string& kind, std::int64_t id) const {
  for (const InteractionOfferRecord& o : targets())
    if (engine::get_text(o, "kind") == kind && engine::get_int(o, "id", -1) == id) return true;
  return false;
}

// A stump is named before the deposit kind is looked at, and a giant before the ordinary verb. An
// unlisted kind gives an empty text.
std::string Pioneer::resource_action(int tile) const {
  if (is_stump(*sim, tile)) return engine::tr("ACTION_STUMP");
  const std::string& kind = FieldNodes::kind_at(tile);
  if (FieldNodes::giant(tile, kind))
    return engine::tr(kind == "tree" ? "ACTION_GIANT_TREE" : "ACTION_GIANT_STONE");
  static const std::map<std::string, std::string, std::less<>> VERBS = {
      {"weed", "ACTION_WEED"},
      {"bush", "ACTION_BUSH"},
      {"outcrop", "ACTION_QUARRY"},
      {"bamboo", "ACTION_BAMBOO"},
      {"tree", "ACTION_TREE"}};
  const auto at = VERBS.find(kind);
  return at == VERBS.end() ? std::string() : engine::tr(at->second);
}

// An empty result means no tool works here: the deposit is spent or its kind has no table row. The
// stump test comes first, so a stump with nothing remaining still asks for a pick.
std::string Pioneer::resource_tool(int tile) const {
  if (is_stump(*sim, tile)) return "pick";
  if (remaining(tile) == 0) return {};
  const VlResourceNode* row = ConfigDB::tables().tbResourceNode.get_item(FieldNodes::kind_at(tile));
  return row ? row->tool_kind : std::string();
}

// A "hoe" spot also accepts scythes. Other tools match by suffix with the underscore, so "pick"
// accepts an item ending in "_pick" but not one named just "pick". An empty item matches nothing.
bool Pioneer::matches_resource_tool(const std::string& item, const std::string& required) {
  if (required.empty()) return false;
  auto ends = [&](std::string_view tail) {
    return item.size() >= tail.size() &&
           item.compare(item.size() - tail.size(), tail.size(), tail) == 0;
  };
  if (required == "hoe") return Rural::is_hoe(item) || ends("scythe");
  return ends("_" + required);
}

// Checks the type of tool only; whether its tier is high enough is up to giant_barrier.
bool Pioneer::can_use_resource(int tile, const std::string& item) const {
  return matches_resource_tool(item, resource_tool(tile));
}

// Returns the text to show when the tier is too low, and empty when nothing stands in the way.
// Giant trees need tier 2 and other giants tier 4, so a tier 3 tool passes the first and not the
// second.
std::string Pioneer::giant_barrier(int tile, int tier) const {
  const std::string& kind = FieldNodes::kind_at(tile);
  if (remaining(tile) <= 0 || !FieldNodes::giant(tile, kind)) return {};
  if (kind == "tree") return tier >= 2 ? std::string() : engine::tr("ACTION_NEED_BRONZE_AXE");
  return tier >= 4 ? std::string() : engine::tr("ACTION_NEED_STEEL_PICK");
}

// Empty also for the wrong tool, so an empty warning does not mean the tool will work.
std::string Pioneer::resource_tool_warning(int tile, const std::string& item) const {
  if (!can_use_resource(tile, item)) return {};
  return giant_barrier(tile, Rural::tier(item));
}

// Answers whether using the selected piece on this site would do something, without starting a
// motion. Its branches mirror begin_tool, so a change to one usually needs the same change in the
// other. Valid ids run over five blocks of CELL_COUNT: the whole cells and their four quarters.
bool Pioneer::can_apply_tool(int site, const engine::Value& selected) const {
  if (!sim || site < 0 || site >= 5 * Land::CELL_COUNT) return false;
  const std::string item = selected.is_object() ? engine::get_text(selected, "item") : "";
  const int tile = site % Land::CELL_COUNT;
  const MapPoint target = Land::lot_point(site);
  const MapPoint deposit = FieldNodes::deposit_point(tile);
  const std::string needs = resource_tool(tile);
  // Kept as a lambda so the plan is prepared only in the branches that need it, and after the path
  // test where there is one.
  auto effect = [&] {
    const engine::Value plan = Homestead::prepare_use(*sim, site, selected);
    return plan.is_object() && engine::find(plan, "effect") ? engine::get_text(plan, "effect")
                                                            : std::string();
  };
  auto ends = [&](std::string_view tail) {
    return item.size() >= tail.size() &&
           item.compare(item.size() - tail.size(), tail.size(), tail) == 0;
  };
  if (ends("scythe")) {
    const int field = farm_at(*sim, site);
    // On a farm field the scythe's answer depends on the ripe crop alone; weeds are considered
    // only off the field.
    if (field >= 0) {
      const engine::Value* house = engine::find(sim->houses, std::to_string(field));
      return house && Crops::ripe(*house) && _clear_path(target);
    }
    return needs == "hoe" && _clear_path(deposit);
  }
  if (Rural::is_hoe(item)) {
    // With a workable deposit on the tile, a blocked line to it means no, without trying the
    // ground beneath.
    if (needs == "hoe" && remaining(tile) > 0 && giant_barrier(tile, Rural::tier(item)).empty())
      return _clear_path(deposit);
    return _clear_path(target) && !effect().empty();
  }
  if (Rural::is_axe(item) || Rural::is_pick(item)) {
    return matches_resource_tool(item, needs) && giant_barrier(tile, Rural::tier(item)).empty() &&
           _clear_path(deposit);
  }
  // The can has no path test, in line with begin_tool, which lets it water without a clear line.
  if (item == "watering_can") return !effect().empty();
  if (item.rfind("seed_", 0) == 0) return _clear_path(target) && !effect().empty();
  // An empty hand can do nothing but harvest.
  if (item.empty()) return _clear_path(target) && effect() == "harvest";
  return false;
}

}  // namespace vellmar
