// Demolition: targets, the checks with the bridge detour test, field warnings, pulling down.
#include "game/vellmar/construction/construction_demolish.hpp"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/translation.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/construction/construction_detail.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/activities/visits.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/activities/fields.hpp"
#include "game/vellmar/village/cancel_work.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/construction/construction_sites.hpp"
#include "game/vellmar/construction/construction_work.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/activities/inn_visits.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/construction/upgrades.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {

using construction_detail::int_list;
using construction_detail::listed;
using construction_detail::unlist;

namespace {

// The key must be present: the default of -1 would otherwise make a record without it match a site
// of -1.
bool names(const engine::Value& record, const char* key, int site) {
  return record.is_object() && record.contains(key) && engine::get_int(record, key, -1) == site;
}

std::string title_of(std::string_view kind) {
  const auto& build = Catalog::BUILD();
  const auto row = build.find(kind);
  return row != build.end() ? row->second.title : std::string(kind);
}

// Whether every tile reached from the manor now is still reached with the span closed.
bool span_keeps_ways(Village& village, const std::vector<int>& span) {
  Land& land = village.land;
  // The tiles to keep connected are those of the player, the residents and the buildings.
  std::vector<int> access{current(village, village.player)};
  if (village.people.is_array()) {
    for (const ResidentRecord& person : village.people) access.push_back(current(village, person));
  }
  for (const auto& [key, house] : village.houses.items()) {
    (void)house;
    char* end = nullptr;
    const long site = std::strtol(key.c_str(), &end, 10);
    // The whole key has to be a number: "12" is used, while "12a" and an empty key are skipped.
    if (end != key.c_str() && *end == '\0' && site >= 0) {
      access.push_back(static_cast<int>(site % Land::CELL_COUNT));
    }
  }
  std::vector<int> reached;
  for (const int tile : access) {
    // Tiles that are cut off already are left out, so they cannot forbid a demolition that changes
    // nothing for them.
    if (tile >= 0 && !land.route(village.manor_site, tile, true).empty()) reached.push_back(tile);
  }
  std::vector<std::pair<Cell, bool>> saved;
  for (const int cell : span) {
    if (cell < 0) continue;
    const Cell c = Land::cell(cell);
    // The earlier state is remembered for each cell, since one may have been solid before the
    // trial.
    saved.emplace_back(c, land.footpaths.is_solid(c));
    land.footpaths.set_solid(c, true);
  }
  const bool kept = std::all_of(reached.begin(), reached.end(), [&](int tile) {
    return !land.route(village.manor_site, tile, true).empty();
  });
  // The trial runs on the village's own path grid, so it has to be undone before returning,
  // whatever the outcome. An early return above this line would leave the bridge closed.
  for (const auto& [c, solid] : saved) land.footpaths.set_solid(c, solid);
  return kept;
}

// The bank before the span's first cell along its axis, else the one on that cell's other side.
int span_drop_cell(const Village& village, const std::vector<int>& span) {
  // The span must not be empty. For an x-axis span starting at (5, 3) the bank is (4, 3); if that
  // cell is off the map or part of the span, the answer is (6, 3).
  const int first = span.front();
  const bool along_y = engine::get_text(village.bridge_axis, std::to_string(first), "x") == "y";
  const Cell c = Land::cell(first);
  const Cell step = along_y ? Cell{0, 1} : Cell{1, 0};
  const int before = Land::index({c.x - step.x, c.y - step.y});
  if (before >= 0 && !listed(span, before)) return before;
  return Land::index({c.x + step.x, c.y + step.y});
}

// Erases the axis entries that span_drop_cell reads, so the drop cell has to be chosen before this
// is called.
void remove_span(Village& village, const std::vector<int>& span) {
  Land& land = village.land;
  for (const int cell : span) {
    unlist(land.bridges, cell);
    village.bridge_axis.erase(std::to_string(cell));
  }
  engine::Value arches = engine::Value::array();
  for (const engine::Value& cell : village.arches) {
    if (!listed(span, static_cast<int>(engine::to_int(cell, -1)))) arches.push_back(cell);
  }
  village.arches = std::move(arches);
  engine::Value spans = engine::Value::array();
  for (const engine::Value& s : village.bridge_spans) {
    // Spans are compared as whole lists, cell by cell and in order. The target's list was copied
    // from this same record, so it matches.
    if (int_list(&s) != span) spans.push_back(s);
  }
  village.bridge_spans = std::move(spans);
  // Registers what is left only after both the span list and the axes have been cut down.
  construction_detail::register_spans(land, village.bridge_spans, village.bridge_axis);
  land.refresh();
}

// Wood and rock paid for a building: its record, else the price an older save implies; then
// the materials of every upgrade that raised it to its level.
std::pair<std::int64_t, std::int64_t> paid_for(const BuildingRecord& building) {
  const std::string kind = engine::get_text(building, "kind");
  std::pair<std::int64_t, std::int64_t> paid{0, 0};
  if (const engine::Value* record = engine::find(building, "paid_materials"); record != nullptr) {
    paid = {std::max<std::int64_t>(0, engine::get_int(*record, "wood")),
            std::max<std::int64_t>(0, engine::get_int(*record, "rock"))};
  } else if (const VlBuilding* row = ConfigDB::tables().tbBuilding.get_item(kind)) {
    // A first price below zero means there is none and the base price applies; otherwise the lower
    // one counts. With a base of 10, a first price of 4 gives 4 and one of -1 gives 10.
    auto price = [](std::int64_t first, std::int64_t base) {
      return first >= 0 ? std::min(first, base) : base;
    };
    paid = {price(row->first_wood, row->wood), price(row->first_rock, row->rock)};
  }
  // A level 3 building adds the upgrades from 1 to 2 and from 2 to 3; level 1 adds nothing.
  const std::int64_t level = std::min(engine::get_int(building, "level", 1), TOP_LEVEL);
  for (std::int64_t from = 1; from < level; ++from) {
    const UpgradeQuoteRecord quote = upgrade_quote(kind, from);
    paid.first += engine::get_int(quote, "wood");
    paid.second += engine::get_int(quote, "rock");
  }
  return paid;
}

// Piles are addressed to the manor because the building they come from is about to disappear. Zero
// and negative amounts leave no pile.
void drop_for_manor(Village& village, int cell, std::string_view item, std::int64_t amount) {
  if (amount > 0) drop_goods(village, cell, item, static_cast<int>(amount), village.manor_site);
}

// The materials of a running batch, laid on the ground.
void return_batch(Village& village, const BuildingRecord& building, int cell) {
  const engine::Value* batch = engine::find(building, "batch");
  if (batch == nullptr || !batch->is_object()) return;
  // A batch that keeps a "gathered" list gives back exactly those counts and stops here; going on
  // to the recipe would return goods twice.
  if (const engine::Value* gathered = engine::find(*batch, "gathered");
      gathered != nullptr && gathered->is_object()) {
    for (const auto& [item, count] : gathered->items()) {
      drop_for_manor(village, cell, item, engine::to_int(count));
    }
    return;
  }
  const std::string item = engine::get_text(*batch, "item");
  if (Canteen::is_kitchen(building)) {
    // The cook took every ingredient out of the stores when the batch started.
    if (const Canteen::MenuEntry* dish = Canteen::entry_for(item); dish != nullptr) {
      for (const auto& [material, count] : dish->materials) {
        drop_for_manor(village, cell, material, count);
      }
    }
    return;
  }
  // Other stations get back the full material list of the recipe. A kind or item without a recipe
  // returns nothing.
  const auto& recipes = Economy::RECIPES();
  const auto station = recipes.find(engine::get_text(building, "kind"));
  if (station == recipes.end()) return;
  const auto recipe = station->second.find(item);
  if (recipe == station->second.end()) return;
  for (const auto& [material, count] : recipe->second) {
    drop_for_manor(village, cell, material, count);
  }
}

// Runs while the building still stands, and cuts a resident's ties one by one: guard post, meal,
// contract, work and home. Losing the home is handled apart from work, so a resident who only
// lives here keeps its job.
void release_residents(Village& village, int site) {
  if (!village.people.is_array()) return;
  for (ResidentRecord& person : village.people) {
    if (names(person, "guard_site", site)) Militia::release(village, person);
    construction_detail::stop_dining_at(village, person, site);
    const bool contracted = names(person, "contract", site);
    if (contracted) {
      // Pay is settled while the contract still names this site.
      Economy::settle_pay(village, person);
      person["contract"] = -1;
    }
    // The contract has just been overwritten with -1, so the earlier answer in "contracted" is
    // used; asking again would miss these residents.
    if (contracted || names(person, "work_site", site) || names(person, "depot", site)) {
      cancel_work(village, person);
      Work::release(person);
      person.erase("resource_site");
      person["goal"] = current(village, person);
      person["moving"] = false;
      Work::set_status(person, "RESIDENT_IDLE");
    }
    if (names(person, "home_site", site)) {
      person.erase("home_site");
      person["displaced"] = true;
      // A resident on its way elsewhere keeps walking; one heading for the lost home stops where
      // it is.
      if (names(person, "goal", site)) {
        person["goal"] = current(village, person);
        person["moving"] = false;
      }
    }
  }
}

// Must run after the site has left village.houses, or first_of could pick the building that is
// being removed. With no other of its kind, the primary becomes -1.
void repoint_primaries(Village& village, int site, const BuildingRecord& gone) {
  auto first_of = [&](std::string_view kind) {
    const std::vector<int> left = village.sites(kind);
    return left.empty() ? -1 : left.front();
  };
  if (village.HOME == site) village.HOME = first_of("home");
  if (village.ARMORY == site) village.ARMORY = first_of("armory");
  if (village.INN == site) {
    village.INN = first_of("inn");
    // The visitor stays only if another inn takes over and today is a visit day.
    village.visitor = village.INN >= 0 && Inn::visit_day(village.day) == village.day;
  }
  if (village.MARKET == site) {
    village.MARKET = first_of("market");
    // The story state lived on the dock itself, so it is saved before the record is lost;
    // complete() looks it up for the next dock.
    if (engine::get_text(gone, "arrival_story") == "seen" ||
        engine::get_bool(gone, "merchant_met")) {
      Quests::mark_story_seen(village, "dock_arrival");
    }
    village.fleet = engine::Value::array();
    village.dock_merchant = engine::Value::object();
    village.harbor_revision = -1;
    village.harbor_attempt_day = 0;
  }
}

Result demolish_span(Village& village, const DemolitionTargetRecord& target) {
  // A span has no payment record of its own, so the refund is today's quote for its number of
  // cells.
  const ConstructionQuoteRecord bill =
      construction_quote(village, target.kind, static_cast<int>(target.span.size()));
  // Chosen before remove_span, which erases the axis this depends on.
  const int drop = span_drop_cell(village, target.span);
  remove_span(village, target.span);
  ++village.inventory_revision;
  ++village.appearance_revision;
  village.fit_cache.clear();
  drop_for_manor(village, drop, "wood", bill.wood);
  drop_for_manor(village, drop, "rock", bill.rock);
  return Result(true, "DEMOLISH_DONE", {title_of(target.kind), bill.wood, bill.rock});
}

Result demolish_building(Village& village, const DemolitionTargetRecord& target) {
  const int site = target.site;
  const int drop = site % Land::CELL_COUNT;
  const std::string kind = target.kind;
  // The title, the kind and the amount paid are read now, because the record is erased below.
  const std::string title = Catalog::building_name(*village.house(site));
  const auto [wood, rock] = paid_for(*village.house(site));
  if (kind == "farm") Fields::before_remove(village, site, *village.house(site));
  // The miners go home and their picks back to the player: the mine's record holds them.
  if (kind == "mine") Mining::release_all(village, site);
  // The booking at a restaurant that goes is missed, its dish given back before the stock is.
  if (Visits::booked_site(village) == site) Visits::settle(village, false);
  if (BuildingRecord* building = village.house(site); building != nullptr) {
    // The contents go to the ground while the building is still there to be emptied. A farm's
    // batch is left out here; Fields::before_remove has already had its turn.
    unload_stock(village, *building, drop);
    if (kind != "farm") return_batch(village, *building, drop);
  }
  release_residents(village, site);
  // repoint_primaries needs the dock's story fields after the erase, hence the copy.
  const BuildingRecord gone = *village.house(site);
  village.houses.erase(Village::site_key(site));
  unlink_removed_site(village, site);
  repoint_primaries(village, site, gone);
  Economy::award(village, "built_" + kind);
  village.land.register_lots(village.houses);
  Work::homes(village);
  if (village.people.is_array()) {
    // The homes call may have found a new place for those just displaced; the mark stays on
    // residents still without one.
    for (ResidentRecord& person : village.people) {
      if (engine::get_int(person, "home_site", -1) >= 0) person.erase("displaced");
    }
  }
  ++village.inventory_revision;
  ++village.appearance_revision;
  village.fit_cache.clear();
  drop_for_manor(village, drop, "wood", wood);
  drop_for_manor(village, drop, "rock", rock);
  return Result(true, "DEMOLISH_DONE", {title, wood, rock});
}

}  // namespace

// A building on the tile wins over a span. The result is empty for negative tiles and where there
// is nothing to pull down.
DemolitionTargetRecord demolition_target(const Village& village, int tile) {
  if (tile < 0) return {};
  if (const int site = village.building_at(tile); site >= 0) {
    return {site, engine::get_text(*village.house(site), "kind"), {}};
  }
  if (tile >= 5 * Land::CELL_COUNT || !village.bridge_spans.is_array()) return {};
  const int cell = tile % Land::CELL_COUNT;
  for (const engine::Value& s : village.bridge_spans) {
    const std::vector<int> span = int_list(&s);
    if (span.empty() || !listed(span, cell)) continue;
    const bool arch = std::any_of(village.arches.begin(), village.arches.end(),
                                  [&](auto& c) { return engine::to_int(c, -1) == span.front(); });
    // The first cell stands for the whole span as its site, so pointing at another of its cells
    // gives the same target.
    return {span.front(), arch ? "arch" : "bridge", span};
  }
  return {};
}

Result demolition_check(Village& village, const DemolitionTargetRecord& target) {
  if (target.empty()) return Result(false, "DEMOLISH_SELECT");
  if (!target.span.empty()) {
    // One person on the span is enough to refuse, and this is tested before the longer search for
    // other ways.
    bool crossing = listed(target.span, current(village, village.player));
    if (village.people.is_array()) {
      for (const ResidentRecord& person : village.people) {
        crossing = crossing || listed(target.span, current(village, person));
      }
    }
    if (crossing) return Result(false, "DEMOLISH_CROSSING");
    if (!span_keeps_ways(village, target.span)) return Result(false, "DEMOLISH_DETOUR");
    return Result(true);
  }
  const std::string& kind = target.kind;
  // Kinds missing from the building catalogue are treated as fixed, like the manor, the academy
  // and walls.
  if (!Catalog::BUILD().count(kind) || kind == "manor" || kind == "academy" || kind == "wall") {
    return Result(false, "DEMOLISH_FIXED");
  }
  const BuildingRecord* building = village.house(target.site);
  // The starter building cannot go until the player has harvested something.
  if (building != nullptr && engine::get_bool(*building, "starter") &&
      engine::get_int(village.player, "harvested") == 0) {
    return Result(false, "DEMOLISH_FIRST_HARVEST");
  }
  if (site_busy(village, target.site)) return Result(false, "DEMOLISH_BUSY");
  return Result(true);
}

// Builds the text to show before a field is removed; an empty string means there is nothing to
// warn about. One line on the crop comes first, then optional lines for stored goods and for use
// by others.
std::string field_removal_warning(Village& village, int site) {
  const BuildingRecord* field = village.house(site);
  if (field == nullptr || engine::get_text(*field, "kind") != "farm") {
    return engine::tr("FIELD_SELECT");
  }
  const bool planted = !engine::get_text(*field, "crop").empty() || field->contains("batch");
  const bool trip = field->contains("seed_trip");
  const bool managed = Fields::anchor(village, site) >= 0;
  const std::size_t plots = managed ? Fields::plots(village, site).size() : 0;
  const engine::Value* queue = engine::find(*field, "queue");
  // A queue, a level above 1, managed plots or a seed trip each count as use, even with no
  // resident assigned.
  bool in_use = (queue != nullptr && queue->is_array() && !queue->empty()) ||
                engine::get_int(*field, "level", 1) > 1 || managed || trip;
  if (village.people.is_array()) {
    for (const ResidentRecord& p : village.people) {
      in_use = in_use || names(p, "contract", site) || names(p, "work_site", site) ||
               names(p, "depot", site);
    }
  }
  const engine::Value* grid = engine::find(*field, "grid");
  const engine::Value* pieces = grid != nullptr ? engine::find(*grid, "pieces") : nullptr;
  bool stocked = pieces != nullptr && pieces->is_array() && !pieces->empty();
  if (village.ground_piles.is_array()) {
    // Goods still lying on the ground but addressed to this field count as its stock.
    for (const GroundPileRecord& pile : village.ground_piles) {
      stocked = stocked || names(pile, "destination", site);
    }
  }
  if (!planted && !stocked && !in_use && !engine::get_bool(*field, "ruined") &&
      !engine::get_bool(*field, "starter")) {
    return "";
  }
  std::string text;
  // The order matters: a ripe crop also counts as planted, and would get the general text if that
  // were tested first.
  if (Crops::ripe(*field)) {
    text = engine::tr("FARMS_REAP");
  } else if (engine::get_bool(*field, "regrowing")) {
    text = engine::tr("FARMS_ROOT");
  } else if (planted || trip) {
    text = engine::tr("FARMS_RETURN");
  } else {
    text = engine::tr("FILL_FIELD_EMPTY");
  }
  if (stocked) text += "\n" + engine::tr("FIELD_FILL_STOCK");
  if (in_use)
    text += "\n" + engine::tr(managed && plots > 1 ? "FARMS_KEEP_OTHER" : "FIELD_FILL_ASSIGNED");
  return text;
}

// The tile is looked up again and compared with what the caller expected. If the building there
// has changed since it was chosen, nothing is pulled down; for a span, expected_site is its first
// cell.
Result demolish(Village& village, int tile, int expected_site, const std::string& expected_kind) {
  const DemolitionTargetRecord target = demolition_target(village, tile);
  if (target.empty() || target.site != expected_site || target.kind != expected_kind) {
    return Result(false, "DEMOLISH_SELECT");
  }
  Result check = demolition_check(village, target);
  if (!check.ok) return check;
  return target.span.empty() ? demolish_building(village, target) : demolish_span(village, target);
}

}  // namespace vellmar
