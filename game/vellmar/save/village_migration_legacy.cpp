// Migration: conversions of saves of older versions that need a running village.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/vellmar/construction/construction_work.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Migration {
namespace {

using engine::Value;

// House keys are site numbers written as decimal text. std::stoi throws on text that does not
// start with a number, so callers pass only keys taken from the house map.
int site_of(const std::string& key) { return std::stoi(key); }

// A negative site means "no destination" and answers false before any lookup. A site without a
// house also answers false, so callers can pass a saved reference unchecked.
bool is_kind(const Village& sim, std::int64_t site, std::string_view kind) {
  if (site < 0) return false;
  const BuildingRecord* h = sim.house(static_cast<int>(site));
  return h != nullptr && engine::get_text(*h, "kind") == kind;
}

// A whole stack dropped at the door of the site, bound for it, keeping its marks and pocket.
void drop_piece(Village& sim, int site, const Value& piece) {
  // A piece without a pocket hands on an empty object, and one without a harvest site hands on -1.
  // The piece itself goes along as the last argument so its other marks can follow.
  const Value pocket = piece.contains("pocket") ? piece["pocket"] : Value::object();
  drop_goods(sim, store_door(sim, site), engine::get_text(piece, "item"), Grid::amount(piece), site,
             engine::get_bool(piece, "recovery_harvest"),
             static_cast<int>(engine::get_int(piece, "harvest_site", -1)), pocket, piece);
}

// The whole cell an actor stands on (x and y in cells), -1 off the map.
int actor_cell(const Value& actor) {
  // Adding 0.5 before the floor rounds to the nearest cell: 4.4 gives 4, 4.5 gives 5 and -0.6
  // gives -1. A plain cast would round towards zero and pull slightly negative positions onto the
  // map.
  return Land::index({static_cast<int>(std::floor(engine::get_real(actor, "x") + 0.5)),
                      static_cast<int>(std::floor(engine::get_real(actor, "y") + 0.5))});
}

// A whole stack dropped at the cell for the destination, keeping its marks and pocket.
void drop_piece_at(Village& sim, int cell, int destination, const Value& piece) {
  const Value pocket = piece.contains("pocket") ? piece["pocket"] : Value::object();
  drop_goods(sim, cell, engine::get_text(piece, "item"), Grid::amount(piece), destination,
             engine::get_bool(piece, "recovery_harvest"),
             static_cast<int>(engine::get_int(piece, "harvest_site", -1)), pocket, piece);
}

// The key is a parameter because grid pieces and piles name their goods under "item", while people
// name theirs under "cargo". A true answer also promises that "pocket" exists and is an object, so
// callers index it directly.
bool is_cloth(const Value& holder, const char* key) {
  return engine::get_text(holder, key) == Pack::STARTER_PACK && holder.contains("pocket") &&
         holder["pocket"].is_object();
}

// Every reference of a resident to the old site moves to the new one.
void follow_site(Value& person, int from, int to) {
  // A missing key is skipped rather than created. The -1 default cannot match, since `from` is the
  // site of an existing house.
  for (const char* key : {"depot", "goal", "job", "contract"}) {
    if (person.contains(key) && engine::get_int(person, key, -1) == from) person[key] = to;
  }
}

// Units stored one by one into the building; the rest dropped at its door.
void store_units(Village& sim, BuildingRecord& h, int site, const std::string& item, int n) {
  // Stops at the first refusal. With n = 10 and three units stored, i is 3 and the remaining 7 are
  // dropped in one call. A count of zero or less does nothing.
  for (int i = 0; i < n; ++i) {
    if (!store_one(sim, h, item)) {
      drop_goods(sim, store_door(sim, site), item, n - i, site);
      return;
    }
  }
}

}  // namespace

// Rebuilds the ground piles through drop_goods, then turns the plain item counts of each house
// into pieces in a grid. The old list is moved out first, so the drops fill a fresh array while
// the loop reads the old one.
void migrate_stores(Village& sim) {
  const Value piles = std::move(sim.ground_piles);
  sim.ground_piles = Value::array();
  for (const Value& p : piles) {
    // An old pile may make several stacks of today, or top up one laid just before: every
    // pile this drop makes or fills settles as the old pile did.
    std::vector<int> before;
    // The amounts are noted before the drop so that its effect can be told afterwards. With [5]
    // noted and 3 dropped, the list may become [8] or [5, 3]; the comparison below finds the
    // changed pile in both cases.
    for (const Value& pile : sim.ground_piles) before.push_back(Grid::amount(pile));
    drop_goods(sim, static_cast<int>(engine::get_int(p, "cell")), engine::get_text(p, "item"),
               static_cast<int>(engine::get_int(p, "amount", 1)),
               static_cast<int>(engine::get_int(p, "destination")),
               engine::get_bool(p, "recovery_harvest"));
    const Value* settle = engine::find(p, "settle");
    if (settle == nullptr) continue;
    for (std::size_t i = 0; i < sim.ground_piles.size(); ++i) {
      // An index past the noted ones is a new pile; a differing amount is a pile that was topped
      // up. Untouched piles keep their own "settle".
      if (i >= before.size() || Grid::amount(sim.ground_piles[i]) != before[i]) {
        sim.ground_piles[i]["settle"] = *settle;
      }
    }
  }
  for (auto& [key, h] : sim.houses.items()) {
    const std::string kind = engine::get_text(h, "kind");
    const int site = site_of(key);
    const Extent size = Village::storage_size(kind, engine::get_int(h, "level", 1));
    // The grid is laid before the counts are unpacked, so the units have somewhere to go. The
    // manor gets no grid here, nor does a kind whose storage size is zero.
    if (kind != "manor" && size.w > 0 && size.h > 0) h["grid"] = Grid::create(size.w, size.h);
    for (const char* counts : {"stock", "rack"}) {
      if (const Value* c = engine::find(h, counts); c && c->is_object()) {
        // Works on a copy, because storing units changes the same house record that holds the
        // counts.
        const Value items = *c;
        for (const auto& [item, n] : items.items()) {
          store_units(sim, h, site, item, static_cast<int>(engine::to_int(n)));
        }
      }
    }
    // The counts go only after both were unpacked. Left in place, they would describe the same
    // goods a second time beside the grid.
    h.erase("stock");
    h.erase("rack");
  }
}

// Rebuilds only grids that fail Grid::valid: an empty grid of the same width and height is made
// and the old pieces are stowed again in list order. Valid grids keep their layout.
void migrate_shapes(Village& sim) {
  for (auto& [key, h] : sim.houses.items()) {
    Value* grid = engine::find(h, "grid");
    if (grid == nullptr || Grid::valid(*grid)) continue;
    // The copy must come first, since `grid` points at the very value that is overwritten next.
    const Value old = *grid;
    *grid = Grid::create(static_cast<int>(engine::get_int(old, "w")),
                         static_cast<int>(engine::get_int(old, "h")));
    // Without a usable piece list the house simply keeps the new empty grid.
    if (!old.contains("pieces") || !old["pieces"].is_array()) continue;
    for (const Value& piece : old["pieces"]) {
      if (Grid::stow(*grid, piece)) continue;
      drop_goods(sim, store_door(sim, site_of(key)), engine::get_text(piece, "item"), 1,
                 site_of(key));
    }
  }
}

// Marks grain with the farm it came from. Piles and carriers are marked for every version passed
// in, judged by the farm they are bound for; grain lying in farm grids is marked only under the
// conditions checked further down.
void migrate_harvest(Village& sim, std::int64_t version) {
  for (Value& p : sim.ground_piles) {
    const std::int64_t dest = engine::get_int(p, "destination", -1);
    if (engine::get_text(p, "item") == "grain" && is_kind(sim, dest, "farm")) {
      p["harvest_site"] = dest;
    }
  }
  for (Value& r : sim.people) {
    const std::int64_t depot = engine::get_int(r, "depot", -1);
    if (engine::get_text(r, "cargo") == "grain" && is_kind(sim, depot, "farm")) {
      r["harvest_site"] = depot;
    }
  }
  // Stored grain is marked only for versions below 9, and only when the village has grown food.
  // The piles and carriers above are already done by this point.
  if (version >= 9 || !sim.food_grown) return;
  for (auto& [key, h] : sim.houses.items()) {
    if (engine::get_text(h, "kind") != "farm" || !h.contains("grid")) continue;
    for (Value& piece : h["grid"]["pieces"]) {
      if (engine::get_text(piece, "item") == "grain") piece["harvest_site"] = site_of(key);
    }
  }
}

// Does two separate jobs: it folds the parcels of each order into the order's own material counts,
// then empties the manor's grid into the warehouses. The early returns in the second half
// therefore never skip the first.
void migrate_construction(Village& sim) {
  for (Value& order : sim.orders) {
    const Value* parcels = engine::find(order, "parcels");
    if (parcels == nullptr) continue;
    if (parcels->is_array()) {
      for (const Value& parcel : *parcels) {
        const std::string item = engine::get_text(parcel, "item");
        // A parcel without an item, or with one the order does not count, changes nothing;
        // indexing it anyway would add a new material to the order.
        if (item.empty() || !order.contains(item)) continue;
        const std::int64_t left =
            engine::get_int(order, item.c_str()) - engine::get_int(parcel, "amount");
        // Parcels of one item subtract in turn: a count of 10 with parcels of 3 and 4 goes to 7,
        // then 3. The floor at 0 keeps larger parcels from making the count negative.
        order[item] = std::max<std::int64_t>(0, left);
      }
    }
    // Removing the parcels keeps a repeated run from subtracting them again.
    order.erase("parcels");
  }
  // The manor kept goods then: they go to the standing warehouses, unit by unit, each until it
  // takes no more; the rest waits at the manor's door.
  BuildingRecord* manor = sim.house(sim.manor_site);
  if (manor == nullptr || engine::get_text(*manor, "kind") != "manor") return;
  const Value* grid = engine::find(*manor, "grid");
  if (grid == nullptr || !grid->contains("pieces") || !(*grid)["pieces"].is_array() ||
      (*grid)["pieces"].empty()) {
    return;
  }
  // Copied before the erase, which leaves `grid` pointing at nothing. From here on `pieces` is the
  // only record of these goods, so each must end in a warehouse or on the ground.
  const Value pieces = (*grid)["pieces"];
  manor->erase("grid");
  std::vector<std::string> stores;
  for (const auto& [key, h] : sim.houses.items()) {
    // Ruined warehouses are left out, so goods never go into one. Keys are kept rather than
    // references, and each record is looked up when it is needed.
    if (engine::get_text(h, "kind") == "warehouse" && !engine::get_bool(h, "ruined")) {
      stores.push_back(key);
    }
  }
  for (const Value& piece : pieces) {
    const std::string item = engine::get_text(piece, "item");
    int left = Grid::amount(piece);
    // `left` carries over between warehouses. Of 10 units, the first may take 6 and the second 3,
    // which leaves 1 for the manor's door.
    for (const std::string& key : stores) {
      BuildingRecord& store = sim.houses[key];
      while (left > 0 && store_one(sim, store, item, piece)) --left;
      if (left == 0) break;
    }
    if (left == 0) continue;
    // The remainder is a copy of the piece with only its amount changed, so its marks and pocket
    // go with it.
    Value rest = piece;
    rest["amount"] = left;
    drop_piece(sim, sim.manor_site, rest);
  }
}

void migrate_homestead(Village& sim) {
  Value& p = sim.player;
  Homestead::initialize(p, true);
  p["intro_seen"] = true;
  const std::string training = engine::get_text(p, "training");
  // Both "skip" and "done" count as finished; any other text, also a missing one, becomes
  // "guided".
  p["training"] = training == "skip" || training == "done" ? "done" : "guided";
  p["guide_step"] = 5;
  p["tutorial_slept"] = true;
  // Fields now lie on quarter plots: a field on a whole cell takes the first free quarter.
  std::vector<std::pair<int, int>> moves;
  // The moves are only collected here and carried out afterwards, because erasing and adding keys
  // would disturb the walk over the houses. Sites from CELL_COUNT up already are quarter plots and
  // stay.
  for (const auto& [key, h] : sim.houses.items()) {
    const int site = site_of(key);
    if (site >= Land::CELL_COUNT || engine::get_text(h, "kind") != "farm" ||
        engine::get_bool(h, "ruined")) {
      continue;
    }
    for (int quarter = 1; quarter <= 4; ++quarter) {
      // Quarter q of cell s has the site s + q * CELL_COUNT, so cell 100 tries 100 + CELL_COUNT
      // first. Fields on different cells can never pick the same target. If all four quarters are
      // taken, the field stays on its whole cell.
      const int to = site + quarter * Land::CELL_COUNT;
      if (!sim.houses.contains(Village::site_key(to))) {
        moves.emplace_back(site, to);
        break;
      }
    }
  }
  for (const auto& [from, to] : moves) {
    // The record is moved out before its key is erased, then stored under the new key. Piles and
    // people must follow in the same step, or they would still point at the empty site.
    Value field = std::move(sim.houses[Village::site_key(from)]);
    sim.houses.erase(Village::site_key(from));
    sim.houses[Village::site_key(to)] = std::move(field);
    for (Value& pile : sim.ground_piles) {
      if (engine::get_int(pile, "destination", -1) == from) pile["destination"] = to;
    }
    for (Value& person : sim.people) follow_site(person, from, to);
  }
  // Field orders of that time become fields on the first quarter of their anchor.
  Value kept = Value::array();
  std::vector<std::pair<std::int64_t, int>> sown;
  for (Value& order : sim.orders) {
    if (engine::get_text(order, "kind") != "farm") {
      kept.push_back(std::move(order));
      continue;
    }
    std::vector<int> cells;
    if (const Value* c = engine::find(order, "cells"); c && c->is_array()) {
      for (const Value& cell : *c) cells.push_back(static_cast<int>(engine::to_int(cell)));
    }
    // Cells held by the field order are taken out of the blocked list, because the order that
    // blocked them ends here.
    auto& blocked = sim.land.blocked;
    blocked.erase(std::remove_if(blocked.begin(), blocked.end(),
                                 [&](int b) {
                                   return std::find(cells.begin(), cells.end(), b) != cells.end();
                                 }),
                  blocked.end());
    // The remainder folds a quarter site back to its whole cell: an anchor of CELL_COUNT + 100
    // gives 100, and the field then goes to 100 + CELL_COUNT.
    const int anchor = static_cast<int>(engine::get_int(order, "anchor")) % Land::CELL_COUNT;
    sown.emplace_back(engine::get_int(order, "id", -1), anchor + Land::CELL_COUNT);
  }
  sim.orders = std::move(kept);
  for (const auto& [order_id, quarter] : sown) {
    // Builders of the order stop: it is no longer in the list.
    for (Value& person : sim.people) {
      if (order_id >= 0 && engine::get_int(person, "job", -1) == order_id) {
        cancel_work(sim, person);
      }
    }
    // A negative anchor keeps its sign through the remainder: -1 gives CELL_COUNT - 1, which fails
    // the first test. A quarter that already has a house is not overwritten.
    if (quarter >= Land::CELL_COUNT && !sim.houses.contains(Village::site_key(quarter))) {
      sim.add_house(quarter, "farm");
    }
  }
  // Runs after all moves and new fields, so the lots are registered from the final set of sites.
  sim.land.register_lots(sim.houses);
  // A village already holding a starter chest keeps that one: a second would hand out the
  // starter tools again.
  bool starter = false;
  for (const auto& [key, h] : sim.houses.items())
    starter = starter || engine::get_bool(h, "starter");
  if (!starter) Homestead::supplies(sim);
}

void migrate_equipment(Village& sim) {
  Value& p = sim.player;
  const int cell = actor_cell(p);
  // Counts what did not fit anywhere across all steps, so that the player gets a single log line
  // at the end.
  int overflow = 0;
  // The hotbar must exist before the worn tool is placed, since the slot loop below adds to it.
  if (!p.contains("hotbar") || !p["hotbar"].is_object()) {
    p["hotbar"] = Grid::create(Homestead::HOTBAR_SIZE, 1);
  }
  Value& bar = p["hotbar"];
  bar["w"] = Homestead::HOTBAR_SIZE;
  bar["personal"] = true;
  if (engine::get_text(p, "pack_kind") == Pack::STARTER_PACK && p.contains("bag")) {
    // The bag takes its new size before the worn items are added, so they are fitted into the
    // final board.
    overflow += spill_resize(sim, p["bag"], cell, sim.manor_site);
  }
  // The worn tool and weapon slots are gone: a tool goes to the hotbar, else both to the bag.
  for (const char* slot : {"tool", "weapon"}) {
    const std::string item = engine::get_text(p, slot);
    // The slot is erased even when it is empty; the item name was copied just before.
    p.erase(slot);
    if (item.empty()) continue;
    const bool tool = std::string_view(slot) == "tool";
    if (tool &&
        Grid::add_units(p["hotbar"], item, Value::object(), 1, Grid::next_id(p["hotbar"]))) {
      continue;
    }
    if (Value* bag = engine::find(p, "bag");
        bag && bag->is_object() &&
        Grid::add_units(*bag, item, Value::object(), 1, Grid::next_id(*bag))) {
      continue;
    }
    // A player off the map has no cell, so the item falls at the manor, whose site is folded to a
    // whole cell first.
    drop_goods(sim, cell >= 0 ? cell : sim.manor_site % Land::CELL_COUNT, item, 1, sim.manor_site);
    ++overflow;
  }
  for (auto& [key, h] : sim.houses.items()) {
    Value* grid = engine::find(h, "grid");
    if (grid == nullptr || !grid->contains("pieces") || !(*grid)["pieces"].is_array()) continue;
    const int site = site_of(key);
    for (Value& piece : (*grid)["pieces"]) {
      if (is_cloth(piece, "item")) {
        overflow += spill_resize(sim, piece["pocket"], store_door(sim, site), site);
      }
    }
  }
  // Spilled goods join the pile list while it is walked: piles are visited by index, and
  // those added on the way hold no packs.
  const std::size_t piles = sim.ground_piles.is_array() ? sim.ground_piles.size() : 0;
  for (std::size_t i = 0; i < piles; ++i) {
    if (!is_cloth(sim.ground_piles[i], "item")) continue;
    // The pocket is resized as a copy and written back before anything is dropped. A drop can grow
    // the pile array and move its elements, so no reference into it may be held across the calls
    // below.
    Value pocket = sim.ground_piles[i]["pocket"];
    const std::vector<Value> spilled = Pack::resize_cloth(pocket);
    sim.ground_piles[i]["pocket"] = std::move(pocket);
    const int at = static_cast<int>(engine::get_int(sim.ground_piles[i], "cell"));
    const int destination = static_cast<int>(engine::get_int(sim.ground_piles[i], "destination"));
    for (const Value& piece : spilled) drop_piece_at(sim, at, destination, piece);
    overflow += static_cast<int>(spilled.size());
  }
  for (Value& person : sim.people) {
    if (is_cloth(person, "cargo")) {
      // People carry packs as cargo. Spilled goods land where the person stands and are bound for
      // the manor.
      overflow += spill_resize(sim, person["pocket"], actor_cell(person), sim.manor_site);
    }
  }
  if (overflow > 0) sim.log_key("SAVE_LEGACY_PACK_OVERFLOW");
}

void migrate_rest_state(Village& sim) {
  Value& p = sim.player;
  // The stamina of a passed-out player is set first, because the next line derives "exhausted"
  // from it. A missing stamina reads as 100, so not exhausted.
  if (engine::get_bool(p, "passed_out")) p["stamina"] = ConfigDB::cfg().pass_out_stamina;
  p["exhausted"] = engine::get_real(p, "stamina", 100.0) <= 0.0;
  const std::string second = engine::get_text(p, "accessory_2");
  p.erase("accessory_2");
  if (second.empty()) return;
  // The second accessory goes to the bag, else to the hotbar, and the first board that takes it
  // ends the function. Only when both refuse is it dropped and logged.
  for (const char* board : {"bag", "hotbar"}) {
    if (Value* b = engine::find(p, board); b && b->is_object()) {
      if (Grid::add_units(*b, second, Value::object(), 1, Grid::next_id(*b))) return;
    }
  }
  const int cell = actor_cell(p);
  // A cell of -1 becomes 0, so the item lands on the map even if the player stands off it.
  drop_goods(sim, std::max(cell, 0), second, 1, sim.manor_site);
  sim.log_key("SAVE_LEGACY_ACCESSORY_DROPPED");
}

void migrate_chests(Village& sim) {
  for (auto& [key, h] : sim.houses.items()) {
    const std::string kind = engine::get_text(h, "kind");
    // Lockers take their current size; so does every other stock grid, which was saved at the
    // smaller size of its time and would not load again once saved at the current version.
    if (kind != "manor" && h.contains("grid")) inventory_grid(h);
    if (kind != "manor" || !h.contains("grid")) continue;
    // Copied before the erase, as the loop below still reads the pieces. The manor loses its grid
    // even when the piece list is missing.
    const Value grid = h["grid"];
    h.erase("grid");
    if (!grid.contains("pieces") || !grid["pieces"].is_array()) continue;
    for (const Value& piece : grid["pieces"]) {
      // Three tries in order: stow the piece as it is, then store its amount through store_piece,
      // and last drop it at the manor's door.
      if (Grid::stow(sim.home_chest, piece)) continue;
      if (Grid::store_piece(sim.home_chest, engine::get_text(piece, "item"), piece,
                            Grid::amount(piece))) {
        continue;
      }
      drop_piece(sim, site_of(key), piece);
    }
  }
}

// Turns academies into warehouses together with everything that refers to them: open orders,
// contracts of people and the guide list.
void migrate_academies(Village& sim) {
  std::vector<int> former;
  for (auto& [key, h] : sim.houses.items()) {
    if (engine::get_text(h, "kind") != "academy") continue;
    // The kind changes before inventory_grid is called, so the record is already a warehouse when
    // its grid is brought up to date.
    h["kind"] = "warehouse";
    const Extent size = Village::storage_size("warehouse", engine::get_int(h, "level", 1));
    if (!h.contains("grid")) h["grid"] = Grid::create(size.w, size.h);
    inventory_grid(h);
    former.push_back(site_of(key));
  }
  for (Value& order : sim.orders) {
    if (engine::get_text(order, "kind") == "academy") order["kind"] = "warehouse";
  }
  for (Value& r : sim.people) {
    const std::int64_t contract = engine::get_int(r, "contract", -1);
    if (std::find(former.begin(), former.end(), contract) == former.end()) continue;
    // Pay is settled while the contract still names the building; clearing it first would lose
    // that link. People without a contract read as -1, which is never among the former sites.
    Economy::settle_pay(sim, r);
    r["contract"] = -1;
  }
  if (Value* guides = engine::find(sim.player, "industry_guides"); guides && guides->is_array()) {
    Value kept = Value::array();
    for (const Value& g : *guides) {
      // Only the exact text is filtered out; entries that are not strings are kept.
      if (!(g.is_string() && g.get<std::string>() == "academy")) kept.push_back(g);
    }
    *guides = std::move(kept);
  }
}

// Returns the number of spilled pieces, not units, which callers add to their overflow count. A
// negative cell falls back to the manor, and a quarter site is folded to its whole cell.
int spill_resize(Village& sim, engine::Value& board, int cell, int destination) {
  // The board is done with before anything is dropped: dropping may move the records it lives in.
  const std::vector<Value> spilled = Pack::resize_cloth(board);
  const int at = cell < 0 ? sim.manor_site % Land::CELL_COUNT : cell % Land::CELL_COUNT;
  for (const Value& piece : spilled) drop_piece_at(sim, at, destination, piece);
  return static_cast<int>(spilled.size());
}

}  // namespace vellmar::Migration
