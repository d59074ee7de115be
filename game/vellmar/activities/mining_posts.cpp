// The mine's posts: hiring a miner with a pick from the player's goods, exchanging his pick,
// releasing him, and what a leaving miner leaves behind. Picks are never lost: one that finds no
// room in the bag lies at the mine for the haulers.
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/core/value.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/village/cancel_work.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar::Mining {
namespace {

std::string item_name(std::string_view item) {
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return it != names.end() ? it->second : std::string(item);
}

// A mine standing at the site (not in ruins), or nullptr.
BuildingRecord* working_mine(Village& village, int site) {
  BuildingRecord* mine = village.house(site);
  if (mine == nullptr || engine::get_text(*mine, "kind") != "mine" ||
      engine::get_bool(*mine, "ruined")) {
    return nullptr;
  }
  return mine;
}

// The grid a pick is handed over from, as the options list them: the bag, the hotbar, or the
// stock of a warehouse that stands and can be reached from the mine on dry land.
engine::Value* source_grid(Village& village, int site, int source) {
  engine::Value* grid = nullptr;
  if (source == PACK) {
    grid = engine::find(village.player, "bag");
  } else if (source == BELT) {
    grid = engine::find(village.player, "hotbar");
  } else {
    BuildingRecord* store = village.house(source);
    if (store == nullptr || engine::get_text(*store, "kind") != "warehouse" ||
        engine::get_bool(*store, "ruined")) {
      return nullptr;
    }
    if (source != site && cached_route(village, site, source, true).empty()) return nullptr;
    grid = engine::find(*store, "grid");
  }
  return grid != nullptr && grid->is_object() ? grid : nullptr;
}

// The pick piece offered, or nullptr when it is not in the grid, is no pick, or is not the
// expected item.
engine::Value* offered_pick(engine::Value* grid, int piece, std::string_view expected) {
  if (grid == nullptr) return nullptr;
  engine::Value* found = Grid::find_piece(*grid, piece);
  if (found == nullptr) return nullptr;
  const std::string item = engine::get_text(*found, "item");
  if (!Rural::is_pick(item) || (!expected.empty() && item != expected)) return nullptr;
  return found;
}

ResidentRecord* listed(Village& village, std::int64_t id) {
  if (!village.people.is_array()) return nullptr;
  for (ResidentRecord& person : village.people) {
    if (engine::get_int(person, "id") == id) return &person;
  }
  return nullptr;
}

// Where goods left at the mine lie: its work tile, else its own cell.
int mine_cell(const Village& village, int site) {
  const int tile = Economy::station(village, site);
  return tile >= 0 ? tile : Land::index(Land::cell(site));
}

std::string hire(Village& village, BuildingRecord& mine, int site, std::int64_t id, int piece,
                 int source, std::string_view expected) {
  const engine::Value* miners = engine::find(mine, "miners");
  const std::int64_t hired =
      miners != nullptr && miners->is_object() ? static_cast<std::int64_t>(miners->size()) : 0;
  if (hired >= engine::get_int(mine, "level", 1)) return engine::tr("POST_MINE_FULL");
  bool free = false;
  for (const std::int64_t candidate : candidates(village, site)) free = free || candidate == id;
  ResidentRecord* person = listed(village, id);
  if (!free || person == nullptr) return engine::tr("POST_MINE_UNAVAILABLE");
  engine::Value* grid = source_grid(village, site, source);
  const engine::Value* offered = offered_pick(grid, piece, expected);
  if (offered == nullptr) return engine::tr("POST_MINE_PICK");
  const std::string pick = engine::get_text(*offered, "item");
  Grid::take_units(*grid, piece, 1);
  if (miners == nullptr || !miners->is_object()) mine["miners"] = engine::Value::object();
  mine["miners"][std::to_string(id)] = pick;
  ++village.posts_revision;
  village.fit_cache.clear();
  cancel_work(village, *person);
  Work::release(*person);
  ++village.inventory_revision;
  return engine::format(engine::tr("POST_MINE_HIRED"),
                        {engine::get_text(*person, "name"), item_name(pick)});
}

std::string exchange(Village& village, BuildingRecord& mine, int site, std::int64_t id, int piece,
                     int source, std::string_view expected, std::string_view replaced) {
  const std::string key = std::to_string(id);
  engine::Value* miners = engine::find(mine, "miners");
  ResidentRecord* person = Residents::find_resident(village, id);
  if (person == nullptr || miners == nullptr || !miners->is_object() ||
      engine::get_text(*miners, key) != replaced) {
    return engine::tr("POST_MINE_ABSENT");
  }
  engine::Value* offered = offered_pick(source_grid(village, site, source), piece, expected);
  if (offered == nullptr) return engine::tr("POST_MINE_PICK");
  const std::string pick = engine::get_text(*offered, "item");
  if (pick == replaced) return engine::tr("MINE_SAME_PICK");
  if (Grid::amount(*offered) > 1) return engine::tr("POST_MINE_PICK");
  // The two picks change hands: the piece keeps its place and becomes the old pick.
  (*miners)[key] = pick;
  (*offered)["item"] = std::string(replaced);
  if (engine::get_text(*person, "status") == "RESIDENT_MINING" &&
      engine::has(*person, "work_tool")) {
    (*person)["work_tool"] = pick;
  }
  ++village.inventory_revision;
  village.fit_cache.clear();
  return engine::format(engine::tr("MINE_PICK_RETURNED"), {item_name(pick), item_name(replaced)});
}

// The pick goes back to the player's bag, or lies at the mine bound for it.
void give_back(Village& village, int site, const std::string& pick, bool to_bag) {
  if (to_bag && player_add_item(village, pick)) return;
  drop_goods(village, mine_cell(village, site), pick, 1, site);
}

}  // namespace

std::string assign(Village& village, int site, std::int64_t id, int piece, int source,
                   std::string_view expected, std::string_view replaced) {
  BuildingRecord* mine = working_mine(village, site);
  if (mine == nullptr) return engine::tr("POST_SELECT_MINE");
  if (replaced.empty()) return hire(village, *mine, site, id, piece, source, expected);
  return exchange(village, *mine, site, id, piece, source, expected, replaced);
}

std::string release(Village& village, int site, std::int64_t id) {
  BuildingRecord* mine = village.house(site);
  engine::Value* miners = mine != nullptr ? engine::find(*mine, "miners") : nullptr;
  const std::string key = std::to_string(id);
  if (miners == nullptr || !miners->is_object() || !miners->contains(key)) {
    return engine::tr("POST_MINE_ABSENT");
  }
  const std::string pick = engine::get_text(*miners, key);
  miners->erase(key);
  ++village.posts_revision;
  if (ResidentRecord* person = listed(village, id)) {
    const std::string status = engine::get_text(*person, "status");
    if (status == "RESIDENT_MINING" || status == "RESIDENT_TO_MINE") {
      Work::clear_gesture(*person);
      Work::set_status(*person, "RESIDENT_IDLE");
      (*person)["moving"] = false;
      village.journeys.erase(id);
    }
  }
  give_back(village, site, pick, true);
  return engine::tr("POST_MINE_RELEASED");
}

void release_all(Village& village, int site) {
  const BuildingRecord* mine = village.house(site);
  const engine::Value* miners = mine != nullptr ? engine::find(*mine, "miners") : nullptr;
  if (miners == nullptr || !miners->is_object()) return;
  std::vector<std::int64_t> ids;
  for (const auto& [id, pick] : miners->items()) ids.push_back(std::stoll(id));
  for (const std::int64_t id : ids) release(village, site, id);
}

void resident_left(Village& village, std::int64_t id) {
  if (!village.houses.is_object()) return;
  const std::string key = std::to_string(id);
  for (auto& [site, house] : village.houses.items()) {
    if (engine::get_text(house, "kind") != "mine") continue;
    engine::Value* miners = engine::find(house, "miners");
    if (miners == nullptr || !miners->is_object() || !miners->contains(key)) continue;
    const std::string pick = engine::get_text(*miners, key);
    miners->erase(key);
    ++village.posts_revision;
    give_back(village, static_cast<int>(std::stoll(site)), pick, false);
  }
}

}  // namespace vellmar::Mining
