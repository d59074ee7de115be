// Freight shelf jobs: demand of stations, receiving room, direct destinations and the job list.
#include "game/vellmar/freight/freight_jobs.hpp"

#include <algorithm>
#include <set>

#include "game/vellmar/village/goods_handoff.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/supply/village_supply.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar::Supply {
namespace {

using engine::get_int;
using engine::get_text;
using engine::Value;

// Works out which loads a freight driver could fetch next. A table of what contracted workers'
// stations still lack is built first, then racks, warehouses and ground piles are matched against
// it. For each match a destination is picked, and the quantity is cut to what other claims leave
// over and what the target has room for. Racks may also be cleared into a store when no station
// wants the goods. These functions place no claims themselves, and the job list comes back in scan
// order, with rank, distance and preference filled in for the dispatcher to compare.
std::string kind_at(const Village& village, int site) {
  const BuildingRecord* house = village.house(site);
  return house ? get_text(*house, "kind") : std::string();
}

// The building's stock board at its current size, as a copy.
ItemGridRecord board_copy(const BuildingRecord& house) {
  // The scratch record holds just what the board is built from, so trial loads stored in the
  // result do not touch the real building.
  BuildingRecord copy = Value::object();
  copy["kind"] = get_text(house, "kind");
  copy["level"] = get_int(house, "level", 1);
  if (const Value* grid = engine::find(house, "grid")) copy["grid"] = *grid;
  return inventory_grid(copy);
}

// A missing or malformed pocket counts as empty. Pieces with something inside get no job, since a
// job names a single item and quantity.
bool has_contents(const Value& piece) {
  const Value* pocket = engine::find(piece, "pocket");
  if (pocket == nullptr || !pocket->is_object()) return false;
  const Value* pieces = engine::find(*pocket, "pieces");
  return pieces != nullptr && pieces->is_array() && !pieces->empty();
}

bool harvest_marked(const Value& pile) {
  return engine::get_bool(pile, "recovery_harvest") || engine::has(pile, "harvest_site");
}

}  // namespace

DemandTable requests(Village& village) {
  DemandTable table;
  if (!village.people.is_array()) return table;
  const FreightDispatch& dispatch = FreightDispatch::of(village);
  for (const ResidentRecord& person : village.people) {
    const int site = static_cast<int>(get_int(person, "contract", -1));
    const BuildingRecord* house = site >= 0 ? village.house(site) : nullptr;
    // A worker with a handoff run under way or still recovering creates no demand. Someone whose
    // recover_day is today counts as back.
    if (house == nullptr || village.handoffs->runs.count(get_int(person, "id")) > 0 ||
        get_int(person, "recover_day", 0) > village.day) {
      continue;
    }
    for (const auto& [item, need] : next_materials(village, *house)) {
      // Claims are counted by destination here (the false argument). With a need of 6, 2 on the
      // rack, 1 on the way and 1 claimed, the shortage is 2.
      const std::int64_t shortage = need - stored(*house, item) - incoming(village, site, item) -
                                    dispatch.reserved(site, item, false);
      // Assigned, not added: the figure depends on the station alone, so two workers at one
      // station do not double it. Storing only positive shortages also means that an item found in
      // the table is wanted somewhere, which shelf_jobs relies on.
      if (shortage > 0) table[item][site] = static_cast<int>(shortage);
    }
  }
  return table;
}

int receiving_room(Village& village, int target, const Value& piece, int amount) {
  const std::string item = get_text(piece, "item");
  const BuildingRecord* house = village.house(target);
  if (house == nullptr || amount <= 0 || !fits_at(village, target, item, piece)) return 0;
  ItemGridRecord board = board_copy(*house);
  for (const ResidentRecord& person : village.people) {
    const std::string cargo = get_text(person, "cargo");
    if (cargo.empty() || get_int(person, "depot", -1) != target) continue;
    // Loads already heading here are placed on the copy first. If one of them no longer fits, the
    // target is overcommitted and offers no room at all.
    if (!Grid::store_piece(board, cargo, person, static_cast<int>(get_int(person, "load")))) {
      return 0;
    }
  }
  for (const auto& [id, claim] : FreightDispatch::of(village).claims) {
    if (get_int(claim, "dest", -2) != target) continue;
    // A claim knows only its item and quantity, so it is placed as a plain piece without marks.
    if (!Grid::store_piece(board, get_text(claim, "item"), Value::object(),
                           static_cast<int>(get_int(claim, "qty")))) {
      return 0;
    }
  }
  for (int n = amount; n > 0; --n) {
    // Each try starts from a fresh copy, so a larger amount that failed leaves nothing behind for
    // the next. If 4 and 3 fail and 2 fits, the answer is 2.
    ItemGridRecord trial = board;
    if (Grid::store_piece(trial, item, piece, n)) return n;
  }
  return 0;
}

Value direct_load(Village& village, const DemandTable& demand, const Value& piece, int origin,
                  int capacity, std::string_view preferred, bool ground) {
  const auto sites = demand.find(get_text(piece, "item"));
  if (sites == demand.end()) return Value::object();
  // For a pile the origin is already a cell; for a shelf it is a building, whose station cell has
  // to be looked up.
  const int start = ground ? origin : Economy::station(village, origin);
  int chosen = -1;
  int qty = 0;
  for (const auto& [site, shortage] : sites->second) {
    // A building never supplies itself. A pile's origin is a cell number, so a match with a site
    // means nothing there.
    if (site == origin && !ground) continue;
    // A later site must come strictly before the chosen one, and it replaces that one only after
    // the route and room checks below, so an unreachable or full station cannot push out a usable
    // one.
    if (chosen >= 0 && !FreightDispatch::of(village).target_before(village, site, chosen, preferred))
      continue;
    if (cached_route(village, start, site, true).empty()) continue;
    const int room = receiving_room(village, site, piece, std::min(capacity, shortage));
    if (room > 0) {
      chosen = site;
      qty = room;
    }
  }
  if (chosen < 0) return Value::object();
  return {{"dest", chosen}, {"qty", qty}};
}

std::vector<ShelfJobRecord> shelf_jobs(Village& village, int origin, const BuildingRecord& post) {
  std::vector<ShelfJobRecord> jobs;
  const DemandTable demand = requests(village);
  const int capacity = Residents::freight_load(get_int(post, "level", 1));
  const std::string first = FreightDispatch::priority(post);
  const FreightDispatch& dispatch = FreightDispatch::of(village);
  auto preferred = [&](int dest) { return !first.empty() && kind_at(village, dest) == first; };
  if (!village.houses.is_object()) return jobs;
  for (const auto& [key, house] : village.houses.items()) {
    const int site = std::stoi(key);
    const bool store = get_text(house, "kind") == "warehouse";
    // Warehouses are searched only to meet demand, while other buildings need an output rack.
    if (store ? demand.empty() || engine::get_bool(house, "ruined")
              : !output_rack(village, house)) {
      continue;
    }
    const Value* grid = engine::find(house, "grid");
    if (grid == nullptr || !grid->is_object() || Grid::used_cells(*grid) == 0) continue;
    const std::vector<Cell>& route = cached_route(village, origin, site, true);
    if (route.empty()) continue;
    // Full means that no cell is free: a 4 by 3 grid counts as full at 12 used cells, not at 11.
    const bool full = Grid::used_cells(*grid) >= get_int(*grid, "w") * get_int(*grid, "h");
    std::set<std::string> done;
    for (const ItemPieceRecord& piece : (*grid)["pieces"]) {
      const std::string item = get_text(piece, "item");
      // One job per item and building. The item is marked done only once a job is made, so if its
      // first piece is fully claimed a later piece still gets a chance.
      if (done.count(item) || (store && !demand.count(item)) || has_contents(piece)) continue;
      const int available = (store ? stored(house, item) : spare_output(village, house, item)) -
                            dispatch.reserved(site, item, true) -
                            village.handoffs->reserved(site, item);
      const int left = Grid::amount(piece) - dispatch.reserved_piece(site, get_int(piece, "id"));
      // The second limit covers the whole building, the third this one piece. With capacity 4, 5
      // available and 3 left in the piece, the job is for 3.
      const int qty = std::min({capacity, available, left});
      if (qty <= 0) continue;
      const Value direct = direct_load(village, demand, piece, site, qty, first);
      // Warehouse goods leave only for a station that wants them, so they are not carried from
      // store to store.
      if (store && direct.empty()) continue;
      ShelfJobRecord job = {{"source", site}, {"piece", get_int(piece, "id")}, {"item", item}};
      if (!direct.empty()) {
        job["rank"] = 0;
        job["dest"] = direct["dest"];
        job["qty"] = direct["qty"];
      } else {
        const int dest =
            Economy::receiving_store(village, Economy::station(village, site), item, piece);
        if (dest < 0) continue;
        // A lower rank goes first: 0 feeds a station, 1 relieves a full rack, 2 clears a rack that
        // still has space.
        job["rank"] = full ? 1 : 2;
        job["dest"] = dest;
        job["qty"] = qty;
      }
      // This is the driver's way to the goods; the delivery leg is not included.
      job["distance"] = static_cast<int>(route.size());
      job["preferred"] = preferred(static_cast<int>(get_int(job, "dest")));
      jobs.push_back(std::move(job));
      done.insert(item);
    }
  }
  // Ground piles become jobs here only when a station wants the item.
  if (demand.empty() || !village.ground_piles.is_array()) return jobs;
  for (const GroundPileRecord& pile : village.ground_piles) {
    const std::string item = get_text(pile, "item");
    const int cell = static_cast<int>(get_int(pile, "cell", -1));
    if (engine::get_real(pile, "settle") > 0 || !demand.count(item) ||
        dispatch.pile_busy(get_int(pile, "id")) || has_contents(pile) || harvest_marked(pile) ||
        cell < 0) {
      continue;
    }
    const int destination = static_cast<int>(get_int(pile, "destination", -1));
    const bool shore = village.land.dock_tiles.count(destination) > 0;
    const std::vector<Cell>& route = cached_route(village, origin, cell, shore);
    if (route.empty()) continue;
    const Value direct = direct_load(village, demand, pile, cell,
                                     std::min(capacity, Grid::amount(pile)), first, true);
    if (direct.empty()) continue;
    const int dest = static_cast<int>(get_int(direct, "dest"));
    // Source -1 marks a ground job, which names a pile and its cell in place of a shelf piece.
    jobs.push_back({{"source", -1},
                    {"dest", dest},
                    {"pile", get_int(pile, "id")},
                    {"cell", cell},
                    {"item", item},
                    {"qty", direct["qty"]},
                    {"rank", 0},
                    {"distance", static_cast<int>(route.size())},
                    {"preferred", preferred(dest)}});
  }
  return jobs;
}

}  // namespace vellmar::Supply
