// Natural deposits: open spots, stumps and the strokes that work them.
#include "game/vellmar/player/deposits.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

bool listed(const std::vector<int>& cells, int cell) {
  return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// The strokes left on the spot: its "nodes" entry, else `fallback`.
int strokes_left(const Village& village, int tile, int fallback) {
  // Callers pick the fallback for an untouched spot: 1 when they only ask whether it is open, the
  // kind's full yield when they need the count.
  const engine::Value* nodes = engine::find(village.player, "nodes");
  if (!nodes || !nodes->is_object()) return fallback;
  return static_cast<int>(engine::get_int(*nodes, std::to_string(tile), fallback));
}

void set_strokes(Village& village, int tile, int left) {
  engine::Value& nodes = village.player["nodes"];
  if (!nodes.is_object()) nodes = engine::Value::object();
  nodes[std::to_string(tile)] = left;
  // The obstacle memo in FieldNodes compares this revision, so without the increase walkers would
  // keep going around a felled tree.
  ++village.player_resource_revision;
}

bool timber(std::string_view kind) { return kind == "tree" || kind == "bamboo"; }

}  // namespace

const std::map<std::string, std::vector<int>, std::less<>>& deposits(Village& village) {
  // Indexing creates both keys even if a list stays empty, so the map is never empty after the
  // first call and the grid is scanned once.
  if (village.deposits.empty()) {
    std::vector<int>& wood = village.deposits["timber"];
    std::vector<int>& rock = village.deposits["quarry"];
    for (int tile = 0; tile < Land::CELL_COUNT; ++tile) {
      const std::string kind = FieldNodes::kind_at(tile);
      if (kind.empty() || FieldNodes::giant(tile, kind)) continue;
      if (timber(kind)) wood.push_back(tile);
      if (kind == "outcrop") rock.push_back(tile);
    }
  }
  return village.deposits;
}

bool deposit_ground(const Village& village, int tile) {
  // This range check must come first, because the tile indexes the ground array directly below.
  if (tile < 0 || tile >= Land::CELL_COUNT) return false;
  if (village.land.ground[tile] != Land::GRASS) return false;
  if (listed(village.land.walls, tile) || listed(village.land.bridges, tile) ||
      listed(village.land.blocked, tile)) {
    return false;
  }
  return village.building_at(tile) < 0;
}

bool deposit_open(const Village& village, int tile) {
  // Walks ask this for every cell they pass: the node table is read before the buildings.
  return !FieldNodes::kind_at(tile).empty() && deposit_ground(village, tile) &&
         strokes_left(village, tile, 1) > 0;
}

bool is_stump(const Village& village, int tile) {
  // Only an exact 0 is a stump: an untouched tree reads as 1 through the fallback, and a dug-out
  // one holds -1.
  return strokes_left(village, tile, 1) == 0 && timber(FieldNodes::kind_at(tile)) &&
         deposit_ground(village, tile);
}

void clear_stump(Village& village, int tile) {
  if (!is_stump(village, tile)) return;
  // Storing -1 ends the stump state, so a second call drops no more wood, and it lets the daily
  // regrowth consider the tile, which passes over stumps.
  set_strokes(village, tile, -1);
  drop_goods(village, tile, "wood", 1, village.MARKET);
}

int work_deposit(Village& village, int tile, int drop_cell, bool personal, int power,
                 ResidentRecord* carrier, int station, int bonus) {
  const std::string kind = FieldNodes::kind_at(tile);
  if (kind.empty() || !deposit_open(village, tile)) return -1;
  const int full = FieldNodes::full_yield(kind);
  // Clamped at 0, since a strong stroke must not reach -1, the mark of a dug-out stump: 2 left
  // with power 5 gives 0.
  const int left = std::max(0, strokes_left(village, tile, full) - power);
  set_strokes(village, tile, left);
  if (left > 0) return left;
  const std::string key = std::to_string(tile);
  engine::Value& legacy = village.player["legacy_yields"];
  if (!legacy.is_object()) legacy = engine::Value::object();
  std::string item;
  if (kind == "weed") {
    // The seed depends on the tile and the day and may be empty, in which case the weed is used up
    // and yields nothing.
    item = FieldNodes::seed_at(tile, village.day);
  } else if (const VlResourceNode* row = ConfigDB::tables().tbResourceNode.get_item(kind)) {
    item = row->drop_item;
  }
  // A "legacy_yields" entry for the tile replaces the full yield: with a full yield of 4, an entry
  // of 2 and a bonus of 1, the amount is 3.
  int amount = static_cast<int>(engine::get_int(legacy, key, full)) + bonus;
  if (personal && item == "wood") amount += Skills::wood_bonus(village.player);
  if (!item.empty() && amount > 0) {
    // Cargo already carried is never overwritten; the goods go to the ground at drop_cell instead.
    if (carrier && station >= 0 && engine::get_text(*carrier, "cargo").empty()) {
      (*carrier)["cargo"] = item;
      (*carrier)["load"] = amount;
      (*carrier)["depot"] = station;
      Grid::clear_cargo_metadata(*carrier);
    } else {
      drop_goods(village, drop_cell, item, amount, station >= 0 ? station : village.MARKET);
    }
    if (personal) Quests::record(village, "fresh_" + item, amount);
  }
  // The entry applies to one harvest only, so a spot that regrows gives its kind's full yield
  // again.
  legacy.erase(key);
  return 0;
}

}  // namespace vellmar
