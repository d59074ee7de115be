// Kitchen cooking: ingredient sources, choosing the next dish, the manual menu, the player's hand
// cooking and the contracted cook's step.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/economy/practice.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar::Canteen {
namespace {

using engine::Value;

// Where the kitchen is worked from: its site, which walking and routes take as its door.
int station_tile(int site) { return site; }

int cell_of(const Village& village, const Value& actor) { return current(village, actor); }

// The player stands within 0.92 cells of the kitchen's lot.
bool player_near(const Village& village, int site, const BuildingRecord& house) {
  const Cell anchor = Land::cell(site);
  const Extent size = village.lot_size(site, engine::get_text(house, "kind"));
  const double px = engine::get_real(village.player, "x");
  const double py = engine::get_real(village.player, "y");
  // Distance to the lot's rectangle along one axis, 0 inside it. Cells are centred on whole
  // coordinates, so an anchor at 10 with a width of 4 covers 9.5 to 13.5, and a player at 14 is
  // 0.5 away.
  const double dx = std::max({anchor.x - 0.5 - px, 0.0, px - (anchor.x + size.w - 0.5)});
  const double dy = std::max({anchor.y - 0.5 - py, 0.0, py - (anchor.y + size.h - 0.5)});
  return std::hypot(dx, dy) <= 0.92;
}

// Both of the player's grids are added up; a missing one counts as empty.
int carried(const Village& village, std::string_view item) {
  int units = 0;
  for (const char* key : {"bag", "hotbar"}) {
    if (const Value* grid = engine::find(village.player, key)) units += Grid::count(*grid, item);
  }
  return units;
}

// Sites without a building are skipped. A site listed twice would be counted twice, so sources()
// must leave the kitchen out of its list of stores.
int count_over(const Village& village, const std::vector<int>& from, std::string_view item) {
  int units = 0;
  for (const int s : from) {
    if (const BuildingRecord* h = village.house(s)) units += stored(*h, item);
  }
  return units;
}

// Takes up to n units from one board, `lowest` first by quality, else from the last stack back.
int take_from_board(Value& board, std::string_view item, int n, bool lowest) {
  // The matching stacks are noted by id first, so the loop that takes units does not walk the
  // pieces while they are being changed.
  std::vector<std::pair<int, int>> stacks;  // (stars, id) in board order
  if (Value* pieces = engine::find(board, "pieces"); pieces != nullptr && pieces->is_array()) {
    for (const Value& p : *pieces) {
      if (engine::get_text(p, "item") == item)
        stacks.emplace_back(Grid::quality(p), static_cast<int>(engine::get_int(p, "id")));
    }
  }
  if (lowest) {
    // The stable sort keeps board order among stacks of equal quality.
    std::stable_sort(stacks.begin(), stacks.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  } else {
    std::reverse(stacks.begin(), stacks.end());
  }
  int taken = 0;
  for (const auto& [stars, id] : stacks) {
    if (taken >= n) break;
    // Each stack is asked for just what is still missing: for 5 units and stacks of 3 and 4, the
    // calls ask for 5 and then 2. The result stays below n when the board runs out.
    taken += Grid::take_units(board, id, n - taken);
  }
  return taken;
}

// Must follow every direct change to a grid in this code: the dining memos compare
// inventory_revision to decide whether a remembered shelf still holds.
void stock_changed(Village& village) {
  ++village.inventory_revision;
  village.fit_cache.clear();
}

// Takes the units from the stores in order, lowest quality first; answers (site, units) taken.
std::vector<std::pair<int, int>> take_over(Village& village, const std::vector<int>& from,
                                           std::string_view item, int n) {
  // The entries follow the order of the stores. Their units add up to less than n when the stores
  // hold too little, so callers check with supplied or count_over beforehand.
  std::vector<std::pair<int, int>> out;
  for (const int s : from) {
    if (n <= 0) break;
    BuildingRecord* h = village.house(s);
    if (h == nullptr) continue;
    const int got = take_from_board(inventory_grid(*h), item, n, true);
    if (got > 0) {
      out.emplace_back(s, got);
      n -= got;
      stock_changed(village);
    }
  }
  return out;
}

// Counts the materials without reserving them; a dish with no materials passes. The goods must
// therefore be taken in the same step in which they were checked.
bool supplied(const Village& village, const MenuEntry& dish, const std::vector<int>& from,
              bool include_player) {
  for (const auto& [item, amount] : dish.materials) {
    const int have =
        count_over(village, from, item) + (include_player ? carried(village, item) : 0);
    if (have < amount) return false;
  }
  return true;
}

// Moves the manual menu on by one dish after a batch, wrapping at the end: with 3 dishes, cursor 2
// goes to 0. Automatic cooking and an empty queue leave the cursor alone.
void advance_cursor(BuildingRecord& house) {
  const Value* queue = engine::find(house, "queue");
  if (engine::get_bool(house, "auto_cook", true) || queue == nullptr || !queue->is_array() ||
      queue->empty())
    return;
  house["cursor"] =
      (engine::get_int(house, "cursor") + 1) % static_cast<std::int64_t>(queue->size());
}

}  // namespace

std::vector<int> sources(Village& village, int site, const BuildingRecord& house, int origin) {
  // The kitchen comes first in every mode, so its own shelf is used up before goods are fetched
  // from elsewhere.
  std::vector<int> out{site};
  if (engine::get_text(house, "source_mode") == "local") return out;
  std::vector<std::pair<std::size_t, int>> stores;
  for (const std::string_view kind : {"warehouse", "locker"}) {
    for (const int s : village.sites(kind)) {
      // The kitchen is in the list already; a second entry would double its stock in count_over.
      if (s == site) continue;
      const std::vector<Cell>& route = cached_route(village, origin, s, true);
      // An empty route means the store cannot be reached from the origin, so its goods do not
      // count.
      if (!route.empty()) stores.emplace_back(route.size(), s);
    }
  }
  // Pairs sort by route length and then by site number, which gives equally distant stores a fixed
  // order. take_over empties the stores in this order.
  std::sort(stores.begin(), stores.end());
  for (const auto& [length, s] : stores) out.push_back(s);
  return out;
}

int available_count(Village& village, int site, const BuildingRecord& house, std::string_view item,
                    bool include_player) {
  // The origin decides which stores count as reachable, so the answer for the player can differ
  // from the one for the station even before the carried goods are added.
  const int origin = include_player ? cell_of(village, village.player) : station_tile(site);
  const int units = count_over(village, sources(village, site, house, origin), item);
  return units + (include_player ? carried(village, item) : 0);
}

bool can_supply(Village& village, int site, const BuildingRecord& house, std::string_view dish) {
  const MenuEntry* entry = entry_for(dish);
  // A dish that is not on the menu cannot be supplied.
  return entry != nullptr &&
         supplied(village, *entry, sources(village, site, house, station_tile(site)), false);
}

std::string pick_next_dish(Village& village, int site, BuildingRecord& house, bool include_player,
                           const std::vector<int>* from) {
  // Callers that go on to take the materials pass their own list, so the check and the taking use
  // the same stores and the routes are looked up once. Without a list, one is built here and lives
  // until the return.
  std::vector<int> own;
  if (from == nullptr) {
    const int origin = include_player ? cell_of(village, village.player) : station_tile(site);
    own = sources(village, site, house, origin);
    from = &own;
  }
  if (engine::get_bool(house, "auto_cook", true)) {
    std::vector<const MenuEntry*> dishes = unlocked_entries(village);
    // Dishes of equal rank keep the order in which unlocked_entries gave them.
    std::stable_sort(dishes.begin(), dishes.end(), [](const MenuEntry* a, const MenuEntry* b) {
      return a->cost_rank < b->cost_rank;
    });
    const bool per_dish = by_dish(house);
    for (const MenuEntry* dish : dishes) {
      // A restaurant skips dishes that have reached their target; a canteen skips the disabled
      // ones and leaves the amount to needs_batch. Disabled dishes still matter to a restaurant
      // through target(), where they lose the default of 2.
      if (per_dish ? stored(house, dish->id) >= target(house, dish->id)
                   : !auto_enabled(house, dish->id))
        continue;
      if (supplied(village, *dish, *from, include_player)) return dish->id;
    }
    return "";
  }
  const Value* queue = engine::find(house, "queue");
  if (queue == nullptr || !queue->is_array() || queue->empty()) return "";
  const auto n = static_cast<std::int64_t>(queue->size());
  // Brings any stored cursor into 0 to n-1, as the remainder of a negative number is negative in
  // C++: with 3 dishes, -1 gives 2 and 7 gives 1.
  const std::int64_t start = ((engine::get_int(house, "cursor") % n) + n) % n;
  // One full round from the cursor. Dishes that are unknown, locked or short of materials are
  // passed over but stay in the queue for a later round.
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t index = (start + i) % n;
    const std::string id = (*queue)[static_cast<std::size_t>(index)].is_string()
                               ? (*queue)[static_cast<std::size_t>(index)].get<std::string>()
                               : std::string();
    const MenuEntry* dish = entry_for(id);
    if (dish == nullptr || !unlocked(village, id)) continue;
    if (!supplied(village, *dish, *from, include_player)) continue;
    // The cursor rests on the chosen dish, not behind it; advance_cursor moves it on when the
    // batch has been stored.
    house["cursor"] = index;
    return id;
  }
  return "";
}

// The same dish may be queued more than once. A full menu of MAX_QUEUE dishes refuses another.
std::string append_order(Village& village, int site, std::string_view dish) {
  BuildingRecord* house = village.house(site);
  if (house == nullptr || !is_kitchen(*house)) return "";
  if (!unlocked(village, dish)) return "ORDERS_RECIPE_LOCKED";
  // Makes sure "queue" is an array before its size is read and a dish is appended.
  ensure_config(*house);
  Value& queue = (*house)["queue"];
  if (queue.size() >= MAX_QUEUE) return "ORDERS_LIMIT";
  queue.push_back(std::string(dish));
  return "ORDERS_ADDED";
}

Result cook_manual(Village& village, int site, std::string_view dish) {
  BuildingRecord* house = village.house(site);
  if (house == nullptr || !is_kitchen(*house)) return {false, "WORK_WRONG_STATION"};
  if (!player_near(village, site, *house)) return {false, "WORK_NEAR_STATION"};
  if (engine::get_bool(*house, "ruined")) return {false, "WORK_REPAIR"};
  // Reachability is judged from where the player stands. This one list serves the choice, the
  // check and the taking below.
  const std::vector<int> from = sources(village, site, *house, cell_of(village, village.player));
  std::string id(dish);
  // Copied before pick_next_dish, which may move the cursor in the record.
  const Value cursor = engine::find(*house, "cursor") ? (*house)["cursor"] : Value(0);
  if (id.empty()) {
    id = pick_next_dish(village, site, *house, true, &from);
    (*house)["cursor"] = cursor;  // a refusal below leaves the queue where it was
    if (id.empty()) return {false, "CANTEEN_NO_INGREDIENTS"};
  }
  const MenuEntry* entry = entry_for(id);
  if (entry == nullptr) return {false, "WORK_WRONG_STATION"};
  if (!unlocked(village, id)) return {false, "WORK_RECIPE_LOCKED"};
  // A dish named by the caller has not passed through pick_next_dish, so its materials are checked
  // here. Carried goods and stores count together.
  for (const auto& [item, amount] : entry->materials) {
    if (count_over(village, from, item) + carried(village, item) < amount)
      return {false, "WORK_LACKS_ITEM", {Economy::result_name(item)}};
  }
  // The servings are placed in a copy of the shelf first, so a full shelf is noticed before effort
  // or materials are spent. Materials lying on the shelf still take up room in this trial.
  ItemGridRecord trial = inventory_grid(*house);
  if (!Grid::store_piece(trial, id, Value::object(), static_cast<int>(entry->servings)))
    return {false, "CANTEEN_SHELF_FULL"};
  // The effort, lighter with each level of the dish's skill; passing out spends it for nothing.
  PlayerRecord& player = village.player;
  // Stands after all the other refusals because a failed exertion has a cost of its own, and
  // before the materials are touched so that they survive it.
  if (!Homestead::exert(player, Skills::effort(player, entry->skill, entry->stamina_cost))) {
    return {false, "MANOR_EXHAUSTED"};
  }
  // Carried goods go first, the bag before the hotbar, and the stores cover the rest: of 5 units
  // with 2 in the bag and 1 in the hotbar, 2 come from the stores.
  for (const auto& [item, amount] : entry->materials) {
    int left = static_cast<int>(amount);
    for (const char* key : {"bag", "hotbar"}) {
      if (Value* grid = engine::find(player, key); grid != nullptr && left > 0) {
        const int got = take_from_board(*grid, item, left, false);
        if (got > 0) stock_changed(village);
        left -= got;
      }
    }
    take_over(village, from, item, left);
  }
  store_batch(village, *house, id, Value::object(), static_cast<int>(entry->servings));
  Quests::record(village, "cooked_once");
  Quests::record(village, "made_" + id);
  Skills::gain(village, entry->skill, entry->skill_xp);
  Economy::practice(village, site);
  village.station_beat(site);
  advance_cursor(*house);
  return {true, "CANTEEN_COOKED", {Economy::result_name(id), entry->servings}};
}

// The progress lives in the building's "batch" record (dish, parcels still to fetch, time cooked),
// not in the cook, so it outlasts a single step and a change of cook. Each call does one thing:
// wait at the station, fetch a parcel, walk to the stove or cook. Starting a batch runs straight
// on into the fetching or cooking below.
bool work(Village& village, ResidentRecord& person, int site, BuildingRecord& house,
          double seconds) {
  const int tile = Supply::work_tile(village, site, cell_of(village, person));
  if (tile < 0) {
    Work::set_status(person, "RESIDENT_PATH_BLOCKED");
    return true;
  }
  Value* batch = engine::find(house, "batch");
  // The stock is checked only while there is no batch; one that has begun is finished even if the
  // shelf reaches its cap meanwhile.
  if (batch == nullptr && !needs_batch(village, house)) {
    // With nothing to cook, the cook still goes to the station and faces it, ready for the next
    // batch.
    if (step_to(village, person, tile, seconds, true)) {
      person["work_yaw"] = Work::station_yaw(
          village, site, {engine::get_real(person, "x"), engine::get_real(person, "y")});
      Work::set_status(person, "RESIDENT_CANTEEN_READY");
    } else {
      Work::set_status(person, "RESIDENT_TO_BUILDING", "canteen");
    }
    return true;
  }
  if (batch == nullptr) {
    // Routes start at the cook's own cell, which decides the stores that count and their order.
    const std::vector<int> from = sources(village, site, house, cell_of(village, person));
    const std::string id = pick_next_dish(village, site, house, false, &from);
    const MenuEntry* entry = entry_for(id);
    // Without a dish that can be supplied, the step ends before anything is taken, and the next
    // step tries again.
    if (entry == nullptr || !supplied(village, *entry, from, false)) {
      Work::set_status(person, "RESIDENT_SHORT_MATERIALS");
      return true;
    }
    // All materials leave their stores now, so nobody else can use them while the cook is walking.
    // A parcel records a trip still to be made; goods from the kitchen's own shelf need none. If 3
    // units are needed and the kitchen holds 1, the warehouse gives 2 and there is one parcel.
    Value parcels = Value::array();
    for (const auto& [item, amount] : entry->materials) {
      for (const auto& [store, units] : take_over(village, from, item, static_cast<int>(amount))) {
        if (store != site) parcels.push_back(Value::array({store, item, units}));
      }
    }
    house["batch"] = Value{{"item", id}, {"parcels", parcels}, {"time", 0.0}};
    // Looked up again because the pointer was null before the record was created.
    batch = engine::find(house, "batch");
  }
  const std::string id = engine::get_text(*batch, "item");
  Value& parcels = (*batch)["parcels"];
  // A parcel is an array of store, item and units. The cook walks to the store of the first one,
  // and arriving removes it. The goods were deducted earlier, so the stock does not change here.
  // Cooking waits until the list is empty.
  if (parcels.is_array() && !parcels.empty()) {
    const int store = static_cast<int>(parcels[0][0].get<std::int64_t>());
    const int at = Supply::work_tile(village, store, cell_of(village, person));
    // A blocked way keeps the parcel and the batch, so fetching resumes once the store can be
    // reached.
    if (at < 0) {
      Work::set_status(person, "RESIDENT_PATH_BLOCKED");
      return true;
    }
    Work::set_status(person, "RESIDENT_FETCH_INPUT", parcels[0][1].get<std::string>());
    if (step_to(village, person, at, seconds, true)) parcels.erase(0);
    return true;
  }
  const MapPoint stance = Work::station_offset_for_tile(village, site, "canteen", tile);
  if (!step_to(village, person, tile, seconds, true, stance)) {
    Work::set_status(person, "RESIDENT_TO_BUILDING", "canteen");
    return true;
  }
  person["work_yaw"] = Work::station_yaw(
      village, site, {engine::get_real(person, "x"), engine::get_real(person, "y")});
  Work::working(person, "canteen", "RESIDENT_MAKING_ITEM", id);
  const double before = engine::get_real(*batch, "time");
  // Skill speeds up the cooking: skill 1, also used when the field is missing, counts each second
  // as 1.12, and skill 5 as 1.6, so 10 seconds then add 16.
  const double after = before + seconds * (1.0 + 0.12 * engine::get_real(person, "skill", 1.0));
  (*batch)["time"] = after;
  const double cook = COOK_SECONDS();
  // One beat for each whole unit of time passed in this step: from 2.4 to 4.1 these are 3 and 4. A
  // long step thus loses none, and a step that starts exactly on a unit does not repeat it.
  for (double beat = std::floor(before) + 1.0; beat <= after && beat < cook; beat += 1.0)
    village.station_beat(site);
  if (after < cook) return true;
  const MenuEntry* entry = entry_for(id);
  // A dish that has left the menu since the batch began still yields 2 servings.
  const int servings = entry != nullptr ? static_cast<int>(entry->servings) : 2;
  // With a full shelf the batch remains, its time past the end, so each later step tries to store
  // it again and the materials are not lost.
  if (!store_batch(village, house, id, Value::object(), servings)) {
    Work::clear_gesture(person);
    Work::set_status(person, "RESIDENT_AWAIT_STORAGE");
    return true;
  }
  Economy::award(village, "worker");
  // The batch is erased only after it has been stored, and the pointers into it are not used
  // beyond this point. The next step then starts afresh from needs_batch.
  house.erase("batch");
  advance_cursor(house);
  return true;
}

bool needs_batch(const Village& village, int site) {
  const BuildingRecord* house = village.house(site);
  return house != nullptr && is_kitchen(*house) && needs_batch(village, *house);
}

bool work(Village& village, ResidentRecord& cook, double seconds) {
  const int site = static_cast<int>(engine::get_int(cook, "contract", -1));
  BuildingRecord* house = village.house(site);
  // A cook whose contract names no standing kitchen does nothing, yet the step counts as used.
  if (house == nullptr || !is_kitchen(*house)) return true;
  return work(village, cook, site, *house, seconds);
}

}  // namespace vellmar::Canteen
