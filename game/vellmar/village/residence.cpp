// The seat of the village: choosing or placing the manor, its integrity and its repair.
#include "game/vellmar/village/residence.hpp"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/village/construction_budget.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Residence {
namespace {

bool listed(const std::vector<int>& cells, int cell) {
  return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// Cells of construction orders, folded to whole cells (a chest order names a quarter lot).
bool ordered(const Village& village, int cell) {
  if (!village.orders.is_array()) return false;
  for (const OrderRecord& order : village.orders) {
    const engine::Value* cells = engine::find(order, "cells");
    if (cells == nullptr || !cells->is_array()) continue;
    for (const engine::Value& c : *cells) {
      // Negative and non-numeric entries are passed over before the remainder is taken. A chest
      // cell such as CELL_COUNT + 7 folds to 7, so it blocks the whole cell 7.
      if (engine::is_number(c) && engine::to_int(c, -1) >= 0 &&
          engine::to_int(c) % Land::CELL_COUNT == cell) {
        return true;
      }
    }
  }
  return false;
}

bool piled(const Village& village, int cell) {
  if (!village.ground_piles.is_array()) return false;
  for (const GroundPileRecord& pile : village.ground_piles) {
    // A pile without a cell reads as -1. available() rejects negative cells before it asks, so
    // such a pile blocks nothing.
    if (engine::get_int(pile, "cell", -1) == cell) return true;
  }
  return false;
}

// The seat: the first standing manor, else the primary inn serving as the manor office.
int seat(Village& village) {
  // A manor wins over the inn even when the inn is still marked as the office. The inn counts if
  // it has the office mark or a "tax" entry, which is why restore() must call this before it
  // erases those entries.
  const std::vector<int> manors = village.sites("manor");
  if (!manors.empty()) return manors.front();
  if (const BuildingRecord* inn = village.house(village.INN);
      inn != nullptr && engine::get_text(*inn, "kind") == "inn" &&
      (engine::get_bool(*inn, "manor_office") || inn->contains("tax"))) {
    return village.INN;
  }
  return -1;
}

// Answers -1 when no lot fits. Distances are compared as squares, which keeps them whole: from (0,
// 5) to (3, 9) is 9 + 16 = 25.
int place_manor(Village& village) {
  const int preferred = Land::index(DEFAULT_LOT);
  if (available(village, preferred)) return preferred;
  int best = -1;
  std::int64_t best_distance = std::numeric_limits<std::int64_t>::max();
  for (int i = 0; i < Land::CELL_COUNT; ++i) {
    const Cell c = Land::cell(i);
    const std::int64_t dx = c.x - DEFAULT_LOT.x;
    const std::int64_t dy = c.y - DEFAULT_LOT.y;
    const std::int64_t d = dx * dx + dy * dy;
    // The distance is tested first, so the footprint is examined for closer lots alone. The strict
    // comparison leaves a tie with the lower cell index.
    if (d < best_distance && available(village, i)) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

}  // namespace

std::int64_t max_hp() { return ConfigDB::cfg().manor_max_hp; }

void restore(Village& village) {
  int site = seat(village);
  if (site < 0) {
    site = place_manor(village);
    if (site >= 0) {
      village.add_house(site, "manor");
    } else {
      // With no room for a manor the inn becomes the seat, and the mark set below lets seat() find
      // it again next time.
      site = village.INN;
    }
  }
  village.manor_site = site;
  if (BuildingRecord* record = village.house(site)) {
    if (engine::get_text(*record, "kind") == "inn") (*record)["manor_office"] = true;
    // Full integrity is given just where none is recorded, so calling this again does not repair a
    // damaged seat.
    if (!record->contains("integrity")) (*record)["integrity"] = max_hp();
  }
  for (auto& [key, building] : village.houses.items()) {
    (void)key;
    // This comes last: seat() has already used the entry to recognise the inn, and the office mark
    // now carries that fact.
    building.erase("tax");
  }
}

bool available(const Village& village, int site) {
  if (site < 0 || site >= Land::CELL_COUNT) return false;
  for (const int cell : village.footprint(site, "manor", false)) {
    // A footprint cell off the land is negative and must be refused here, before it is used as an
    // index into the ground.
    if (cell < 0) return false;
    const int ground = village.land.ground[cell];
    if (ground == Land::WATER || ground == Land::DRY) return false;
    if (village.building_at(cell) >= 0) return false;
    if (listed(village.land.walls, cell) || listed(village.land.bridges, cell)) return false;
    if (ordered(village, cell) || piled(village, cell)) return false;
  }
  return true;
}

engine::Value repair_quote() {
  return {{"copper", ConfigDB::cfg().manor_repair_copper},
          {"wood", ConfigDB::cfg().manor_repair_wood}};
}

// The refusals come before the payment, so an attack, a missing seat or a seat at full integrity
// costs nothing. A failed payment returns its own message and leaves the integrity unchanged.
std::string repair(Village& village) {
  if (village.battle > 0.0) return "来袭期间无法修缮家宅";
  BuildingRecord* record = village.house(village.manor_site);
  if (record == nullptr) return "家宅完好";
  const std::int64_t full = max_hp();
  // A record without an integrity entry counts as undamaged.
  const std::int64_t integrity = engine::get_int(*record, "integrity", full);
  if (integrity >= full) return "家宅完好";
  const Result paid = Budget::pay(village, repair_quote());
  if (!paid.ok) return paid.message();
  // The last repair may give less than the configured step: with a full value of 100, a step of 25
  // raises 90 to 100, at the full price.
  const std::int64_t raised = std::min(full, integrity + ConfigDB::cfg().manor_repair_hp);
  (*record)["integrity"] = raised;
  ++village.appearance_revision;
  return engine::format("家宅已修缮，耐久 %d/%d", {raised, full});
}

}  // namespace vellmar::Residence
