// Stock grids of buildings: sizing, storing, fit tests, depots, counting and taking goods.
#include "game/vellmar/village/stock.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/vellmar/village/cancel_work.hpp"
#include "game/vellmar/village/field_lots.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar {
namespace {

using engine::Value;

std::string kind_of(const BuildingRecord& house) { return engine::get_text(house, "kind"); }
bool ruined(const BuildingRecord& house) { return engine::get_bool(house, "ruined"); }

// Cached fit answers depend on what the grids hold, so a change of stock must drop them together
// with raising the revision. Otherwise fits_at() could go on answering for a grid that has since
// filled up or been emptied.
void stock_changed(Village& village) {
  ++village.inventory_revision;
  village.fit_cache.clear();
}

bool is_granary(const BuildingRecord& house) {
  return kind_of(house) == "warehouse" && engine::get_bool(house, "granary");
}

bool is_pack(std::string_view item) { return Grid::PACK_SIZES.count(std::string(item)) != 0; }

// A copy of the building's stock grid at its current size; the record is left as it is.
ItemGridRecord sized_copy(const BuildingRecord& house) {
  // inventory_grid() writes to the record it is given, so it works on a small copy here. Kind,
  // level and grid are the fields it reads.
  BuildingRecord copy = Value::object();
  copy["kind"] = kind_of(house);
  copy["level"] = engine::get_int(house, "level", 1);
  if (const Value* grid = engine::find(house, "grid")) copy["grid"] = *grid;
  return inventory_grid(copy);
}

// Joins the site, the item and the source's harvest site, recovery mark and quality, so goods that
// differ in one of these get separate cached answers. A source without a harvest site gives
// "12/millet/-1/false/" followed by the quality.
std::string fit_key(int site, std::string_view item, const Value& source) {
  std::string key = std::to_string(site);
  key += '/';
  key += item;
  key += '/';
  key += std::to_string(engine::get_int(source, "harvest_site", -1));
  key += engine::get_bool(source, "recovery_harvest") ? "/true/" : "/false/";
  key += std::to_string(Grid::quality(source));
  return key;
}

// Whether the walk from `from` to the site exists on dry-foot routes, and its length in cells.
int route_cells(Village& village, int from, int site) {
  // The route's cells are counted as its length. An empty route means the site cannot be reached
  // and becomes -1, which callers must test before comparing lengths.
  const std::vector<Cell>& route = cached_route(village, from, site, true);
  return route.empty() ? -1 : static_cast<int>(route.size());
}

// The warehouse that should receive a parcel from `origin`: the nearest intact one by dry-foot
// route where it fits, a granary preferred for produce; -1 when none takes it.
int receiving_store(Village& village, int origin, std::string_view item, const Value& parcel) {
  const bool produce = Fields::is_produce(item);
  int best = -1;
  int best_length = 0;
  bool best_granary = false;
  for (int site : village.sites("warehouse")) {
    const bool granary = is_granary(*village.house(site));
    if (granary && !produce) continue;
    // Once a granary has been chosen, ordinary warehouses are out of the running, however near
    // they are.
    if (best_granary && !granary) continue;
    const int length = route_cells(village, origin, site);
    if (length < 0 || !fits_at(village, site, item, parcel)) continue;
    // The first granary replaces an ordinary store even when it is farther away; after that,
    // length decides. With an ordinary store at 5 cells and granaries at 12 and 9, the answer is
    // the granary at 9. Equal lengths keep the earlier site.
    if (best < 0 || length < best_length || (granary && !best_granary)) {
      best = site;
      best_length = length;
      best_granary = granary;
    }
  }
  return best;
}

// Takes up to n units of the item from the grid, last stacks first; appends a one-unit copy of
// the stack for each unit taken when `copies` is given. Answers the units taken.
int take_backward(ItemGridRecord& grid, std::string_view item, int n,
                  std::vector<Value>* copies = nullptr) {
  Value* pieces = engine::find(grid, "pieces");
  if (!pieces || !pieces->is_array() || n <= 0) return 0;
  int taken = 0;
  // Going backward keeps the indexes still to come valid when a stack is erased. Taking 5 from
  // stacks of 4 and 3 uses up the last stack and leaves 2 in the first. The revision is left to
  // the caller.
  for (std::size_t i = pieces->size(); i-- > 0 && taken < n;) {
    Value& piece = (*pieces)[i];
    if (engine::get_text(piece, "item") != item) continue;
    const int have = Grid::amount(piece);
    // A negative amount counts as nothing to take, and the stack is then erased below.
    const int take = std::min(std::max(have, 0), n - taken);
    if (copies) {
      // The copy is made before the stack is reduced or erased, so each unit keeps the quality and
      // provenance fields of the stack it came from.
      Value unit = piece;
      unit["amount"] = 1;
      for (int k = 0; k < take; ++k) copies->push_back(unit);
    }
    taken += take;
    if (have - take <= 0) {
      pieces->erase(i);
    } else {
      piece["amount"] = have - take;
    }
  }
  return taken;
}

// Marks a load on its way to a depot: the cargo is this item, a depot is set, and the person has
// no job. incoming_goods() and spend_construction_material() share this test so that they agree on
// which loads count.
bool carries_to_depot(const ResidentRecord& person, std::string_view item) {
  return engine::get_text(person, "cargo") == item && engine::has(person, "depot") &&
         engine::get_int(person, "job", -1) < 0;
}

}  // namespace

ItemGridRecord& inventory_grid(BuildingRecord& house) {
  const Extent size = Village::storage_size(kind_of(house), engine::get_int(house, "level", 1));
  if (size.w <= 0 || size.h <= 0) {
    // A building without storage gets an empty grid that is not part of its record. It is shared
    // within the thread and reset on each such call, so nothing written to it lasts and the
    // reference should not be kept.
    static thread_local ItemGridRecord none;
    none = Grid::create(0, 0);
    return none;
  }
  Value* existing = engine::find(house, "grid");
  if (!existing || !existing->is_object()) house["grid"] = Grid::create(size.w, size.h);
  ItemGridRecord& grid = house["grid"];
  // Levels only grow; a grid never shrinks under its pieces.
  grid["w"] = std::max<std::int64_t>(size.w, engine::get_int(grid, "w"));
  // The larger of the saved and configured sizes wins: a saved height of 6 stays 6 even if the
  // level's size says 4.
  grid["h"] = std::max<std::int64_t>(size.h, engine::get_int(grid, "h"));
  if (!engine::find(grid, "pieces") || !grid["pieces"].is_array()) grid["pieces"] = Value::array();
  return grid;
}

bool store_one(Village& village, BuildingRecord& house, std::string_view item,
               const Value& source) {
  return store_batch(village, house, item, source, 1);
}

bool store_batch(Village& village, BuildingRecord& house, std::string_view item,
                 const Value& source, int quantity) {
  // Ruined buildings and kinds without local stock are refused before inventory_grid() is called,
  // so a refusal here does not create or resize a grid.
  if (ruined(house) || !Village::uses_local_stock(kind_of(house))) return false;
  if (!Grid::store_piece(inventory_grid(house), item, source, quantity)) return false;
  stock_changed(village);
  return true;
}

// The rules about the building are tested before the cache is consulted, so a building that falls
// into ruin is refused at once even if an earlier answer was yes.
bool fits_at(Village& village, int site, std::string_view item, const Value& source) {
  const BuildingRecord* house = village.house(site);
  if (!house) return false;
  if (is_granary(*house) && !Fields::is_produce(item)) return false;
  if (ruined(*house) || !Village::uses_local_stock(kind_of(*house))) return false;
  if (is_pack(item) && kind_of(*house) != "warehouse") return false;
  const std::string key = fit_key(site, item, source);
  if (auto it = village.fit_cache.find(key); it != village.fit_cache.end()) return it->second;
  // The trial puts one unit into a copy of the grid, so asking changes no stock. A yes therefore
  // speaks for one unit, not for a whole load. The answer is kept until stock_changed() clears the
  // cache.
  ItemGridRecord trial = sized_copy(*house);
  const bool fits = Grid::store_piece(trial, item, source, 1);
  village.fit_cache[key] = fits;
  return fits;
}

int depot_for(Village& village, int site, std::string_view item, int from_cell,
              const Value& source) {
  // Produce for a lot of a managed block goes to the stores: the farmer carries it there.
  if (Fields::is_produce(item) && Fields::anchor(village, site) >= 0) {
    // There is no fallback to the lot itself or to a market on this path: when no warehouse takes
    // the produce, the answer is -1.
    return receiving_store(village, from_cell, item, source);
  }
  // The site itself is preferred when it has room and can be reached, however near a depot may be.
  if (fits_at(village, site, item, source) && route_cells(village, from_cell, site) >= 0) {
    return site;
  }
  // Warehouses are listed before markets, and the strict comparison below keeps the earlier one,
  // so a warehouse wins over a market at the same distance.
  std::vector<int> depots = village.sites("warehouse");
  for (int dock : village.sites("market")) depots.push_back(dock);
  int best = -1;
  int best_length = 0;
  for (int depot : depots) {
    if (!fits_at(village, depot, item, source)) continue;
    const int length = route_cells(village, from_cell, depot);
    if (length < 0) continue;
    if (best < 0 || length < best_length) {
      best = depot;
      best_length = length;
    }
  }
  return best;
}

int stored(const BuildingRecord& house, std::string_view item) {
  const Value* grid = engine::find(house, "grid");
  return grid ? Grid::count(*grid, item) : 0;
}

void unload_stock(Village& village, BuildingRecord& house, int cell) {
  Value* grid = engine::find(house, "grid");
  if (grid && grid->is_object()) {
    // Take the pieces out first: dropping must not see (or change) the grid being emptied.
    Value pieces = engine::find(*grid, "pieces") ? (*grid)["pieces"] : Value::array();
    (*grid)["pieces"] = Value::array();
    if (pieces.is_array()) {
      for (const Value& piece : pieces) {
        const Value* pocket = engine::find(piece, "pocket");
        // The piece itself is passed along as the source, together with its pocket, harvest site
        // and recovery mark, so these details reach drop_goods() and are not reduced to an item
        // and an amount.
        drop_goods(village, cell, engine::get_text(piece, "item"), Grid::amount(piece),
                   village.manor_site, engine::get_bool(piece, "recovery_harvest"),
                   static_cast<int>(engine::get_int(piece, "harvest_site", -1)),
                   pocket ? *pocket : Value::object(), piece);
      }
    }
  }
  stock_changed(village);
}

// Answers an array with one entry per unit taken, which may be shorter than asked when the stock
// runs out. pull() relies on this and uses the array's size as its count.
Value take_pieces(Village& village, BuildingRecord& house, std::string_view item, int amount) {
  std::vector<Value> copies;
  Value* grid = engine::find(house, "grid");
  if (grid && take_backward(*grid, item, amount, &copies) > 0) stock_changed(village);
  Value out = Value::array();
  for (Value& unit : copies) out.push_back(std::move(unit));
  return out;
}

int pull(Village& village, BuildingRecord& house, std::string_view item, int amount) {
  return static_cast<int>(take_pieces(village, house, item, amount).size());
}

bool take_local(Village& village, std::string_view item, int n) {
  // The total is checked before anything is taken, so a shortage changes nothing. Asking for 5
  // with 2 in the first building and 4 in the next takes 2 and then 3.
  if (count_item(village, item) < n) return false;
  int left = n;
  for (auto& [key, house] : village.houses.items()) {
    if (left <= 0) break;
    left -= pull(village, house, item, left);
  }
  return true;
}

// The sum covers each building in the record whatever its kind or state, ruined ones included.
// take_local() draws from the same set, so a sufficient count here can be met there.
int count_item(const Village& village, std::string_view item) {
  int total = 0;
  if (!village.houses.is_object()) return 0;
  for (const auto& [key, house] : village.houses.items()) total += stored(house, item);
  return total;
}

std::int64_t count_items(const Village& village, const std::set<std::string, std::less<>>& items) {
  std::int64_t total = 0;
  if (!village.houses.is_object()) return 0;
  for (const auto& [key, house] : village.houses.items()) {
    const Value* grid = engine::find(house, "grid");
    const Value* pieces = grid ? engine::find(*grid, "pieces") : nullptr;
    if (!pieces || !pieces->is_array()) continue;
    for (const Value& piece : *pieces) {
      const Value* item = engine::find(piece, "item");
      // Pieces whose item is missing or not a string are skipped, since get_ref() needs a string.
      if (item && item->is_string() && items.contains(item->get_ref<const std::string&>()))
        total += Grid::amount(piece);
    }
  }
  return total;
}

// Counts goods lying on the ground and loads being carried to a depot, neither of which is in a
// stock grid yet. A negative load counts as 0.
int incoming_goods(const Village& village, std::string_view item) {
  int total = 0;
  if (village.ground_piles.is_array()) {
    for (const GroundPileRecord& pile : village.ground_piles)
      if (engine::get_text(pile, "item") == item) total += Grid::amount(pile);
  }
  if (village.people.is_array()) {
    for (const ResidentRecord& person : village.people)
      if (carries_to_depot(person, item))
        total += static_cast<int>(std::max<std::int64_t>(0, engine::get_int(person, "load")));
  }
  return total;
}

// Adds up the same places that spend_construction_material() takes from: bag, hotbar, buildings,
// ground piles and depot loads. If one of the two gains or loses a place, the other must follow,
// or a price could look covered and not be met.
int construction_stock(const Village& village, std::string_view item) {
  int carried = 0;
  for (const char* key : {"bag", "hotbar"})
    if (const Value* grid = engine::find(village.player, key)) carried += Grid::count(*grid, item);
  return count_item(village, item) + carried + incoming_goods(village, item);
}

// Takes from the player first, then from buildings, piles and carriers. A shortage is not
// reported, so a caller that needs the full amount has to compare it with construction_stock()
// beforehand.
void spend_construction_material(Village& village, std::string_view item, int amount) {
  int left = amount;
  for (const char* key : {"bag", "hotbar"}) {
    if (Value* grid = engine::find(village.player, key)) left -= take_backward(*grid, item, left);
  }
  for (auto& [key, house] : village.houses.items()) {
    if (left <= 0) break;
    left -= pull(village, house, item, left);
  }
  Value& piles = village.ground_piles;
  for (std::size_t i = 0; piles.is_array() && i < piles.size() && left > 0;) {
    GroundPileRecord& pile = piles[i];
    if (engine::get_text(pile, "item") != item) {
      ++i;
      continue;
    }
    const int have = Grid::amount(pile);
    const int take = std::min(std::max(have, 0), left);
    left -= take;
    ++village.goods_revision;
    if (have - take <= 0) {
      // Erasing moves the next pile into this position, so the index stays where it is; it
      // advances when a pile is passed over or keeps some goods.
      piles.erase(i);
    } else {
      pile["amount"] = have - take;
      ++i;
    }
  }
  if (village.people.is_array()) {
    for (ResidentRecord& person : village.people) {
      if (left <= 0) break;
      if (!carries_to_depot(person, item)) continue;
      const int load = static_cast<int>(std::max<std::int64_t>(0, engine::get_int(person, "load")));
      const int take = std::min(load, left);
      left -= take;
      person["load"] = load - take;
      // A carrier whose whole load was taken has nothing left to deliver, so the errand is
      // cancelled. One with goods left keeps walking with the smaller load.
      if (load - take <= 0) cancel_work(village, person);
    }
  }
  // Goods taken from the bag and hotbar do not pass through stock_changed(), so the revision is
  // raised here for them.
  if (amount > 0) ++village.inventory_revision;
}

// Fills the warehouses first, then the bag, and drops what is left on the ground, so a refund is
// not lost for lack of room. Units go in one at a time, so a store with little space still takes
// what it can.
void return_refund_material(Village& village, std::string_view item, int amount, int drop_cell) {
  if (amount <= 0) return;
  for (const int site : village.sites("warehouse")) {
    BuildingRecord* store = village.house(site);
    while (amount > 0 && store != nullptr && store_one(village, *store, item)) --amount;
  }
  if (engine::Value* bag = engine::find(village.player, "bag");
      bag != nullptr && bag->is_object()) {
    bool stored = false;
    while (amount > 0 && Grid::store_piece(*bag, item, engine::Value::object(), 1)) {
      --amount;
      stored = true;
    }
    // The bag is filled directly and not through store_batch(), so the revision and the fit cache
    // are updated here, once for all units.
    if (stored) {
      ++village.inventory_revision;
      village.fit_cache.clear();
    }
  }
  if (amount <= 0) return;
  // A drop cell outside the land is replaced by the manor's site.
  const int cell = drop_cell >= 0 && drop_cell < Land::CELL_COUNT ? drop_cell : village.manor_site;
  drop_goods(village, cell, item, amount, village.manor_site);
}

}  // namespace vellmar
