// Building summaries: the rule per kind, the staff badges, kitchen figures, the platform's
// progress and the goods on their way.
#include "game/vellmar/ui/buildings/building_summary.hpp"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/control.hpp"
#include "game/vellmar/activities/inn_visits.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/harbor/dock_consignment.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_weather.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar::BuildingSummary {
namespace {

using engine::get_bool;
using engine::get_int;
using engine::get_text;
using engine::Value;

// The key is translated before the arguments are filled in, so the placeholders sit in the
// translated text and the order of the arguments has to suit it.
std::string line(std::string_view key, std::initializer_list<engine::FormatArg> args = {}) {
  return engine::format(engine::tr(key), args);
}

// Counts the residents assigned to the site. The cast gives the signed 64-bit number that the
// format arguments take.
std::int64_t workers(const Village& village, int site) {
  return static_cast<std::int64_t>(Residents::assigned_workers(village, site).size());
}

// A record without "active" counts as working. staff_badges and platform_status read the flag with
// the same default, so the three have to change together.
std::string activity(const BuildingRecord& record) {
  return engine::tr(get_bool(record, "active", true) ? "BUILD_ENABLED" : "BUILD_INACTIVE");
}

// A mine's staff are its miners, one post for each level (the register counts them so); every
// other workplace's are the residents under contract there, to its job capacity.
std::string staffed(const Village& village, int site, const std::string& doing) {
  // A site without a house skips the mine rule and gets the general line below.
  const BuildingRecord* house = village.house(site);
  if (house && get_text(*house, "kind") == "mine") {
    // The miners are an object with one member each, so its size is the head count. A missing or
    // non-object value counts as 0.
    const Value* miners = engine::find(*house, "miners");
    const std::int64_t n = miners && miners->is_object() ? std::int64_t(miners->size()) : 0;
    // A level 3 mine with two miners passes 2 and 3, followed by the activity text.
    return line("BUILD_STAFFED", {n, get_int(*house, "level", 1), doing});
  }
  return line("BUILD_STAFFED", {workers(village, site),
                                std::int64_t{Residents::job_capacity(village, site)}, doing});
}

// A kind that is not in the build table, or whose product is empty, has none and falls through to
// the later rules of summary_for.
bool has_product(std::string_view kind) {
  const auto& build = Catalog::BUILD();
  const auto row = build.find(kind);
  return row != build.end() && !row->second.product.empty();
}

// The ships bound for, lying at or leaving the dock, and those held wherever they are.
std::string harbor_lines(Village& village, int site) {
  std::int64_t inbound = 0, moored = 0, outbound = 0, held = 0;
  if (village.fleet.is_array()) {
    for (const Value& ship : village.fleet) {
      // A ship without a site reads as -1, so it is not counted for a real dock.
      if (get_int(ship, "site", -1) != site) continue;
      const std::string phase = get_text(ship, "phase");
      // Held is tested before the phase, so a held ship is counted once, as held, and is left out
      // of its phase's number. A ship that is not held and has some other phase is not counted.
      if (get_bool(ship, "held")) {
        ++held;
      } else if (phase == "inbound") {
        ++inbound;
      } else if (phase == "moored") {
        ++moored;
      } else if (phase == "outbound") {
        ++outbound;
      }
    }
  }
  // With two ships inbound, one moored and one held while inbound, the line gets 2, 1, 0 and the
  // held text gets 1. That text joins the first line without a break and is absent at zero, while
  // the estimate and the balance each start a new line.
  std::string text = line("BUILD_HARBOR_SHIPS", {inbound, moored, outbound});
  if (held > 0) text += line("BUILD_SHIPS_HELD", {held});
  // The estimate and the balance are taken from the village as a whole and not from this site, so
  // every dock shows the same two figures.
  text += "\n" + line("DOCK_ESTIMATE", {Consignment::estimate(village)});
  text += "\n" + line("DOCK_BALANCE", {get_int(village.consignment, "balance")});
  return text;
}

// Pieces on the stock board and its cells, read from a copy so the record keeps its own grid.
std::string storage_line(const BuildingRecord& record) {
  // Only the kind, the level and any existing grid are carried over, as these are all that
  // inventory_grid gets to work from here. The copy is a named local so that it outlives the board
  // reference read below.
  BuildingRecord copy = Value::object();
  copy["kind"] = get_text(record, "kind");
  copy["level"] = get_int(record, "level", 1);
  if (const Value* grid = engine::find(record, "grid")) copy["grid"] = *grid;
  const ItemGridRecord& board = inventory_grid(copy);
  // Capacity is width times height: a board 6 wide and 4 high gives 24 cells.
  return line("BUILD_STORAGE_USED", {static_cast<std::int64_t>(Grid::used_cells(board)),
                                     get_int(board, "w") * get_int(board, "h")});
}

// A job counts as running only when it is an object with members. An absent key, another type or
// an empty object all mean idle.
bool running(const Value& player, const char* key) {
  const Value* job = engine::find(player, key);
  return job != nullptr && job->is_object() && !job->empty();
}

}  // namespace

// The first rule that matches returns, so the order matters: kinds with a text of their own come
// before the general workplace rule, and the storage line is the last resort. A kind that fits no
// rule and keeps no local stock gives an empty string.
std::string summary_for(Village& village, int site, BuildingRecord& record) {
  const std::string kind = get_text(record, "kind");
  const std::int64_t level = get_int(record, "level", 1);
  if (kind == "home") {
    // A home has four beds for each level, so level 3 with five residents passes 5 and 12.
    return line("BUILD_BEDS_USED",
                {static_cast<std::int64_t>(Residents::residents(village, site).size()), 4 * level});
  }
  if (kind == "inn") return Inn::summary(village, site, record);
  if (kind == "warehouse") return engine::tr("BUILD_WAREHOUSE_ROLE");
  if (kind == "freight") {
    return line("BUILD_FREIGHT_ROLE", {std::int64_t{Residents::freight_load(level)}});
  }
  if (kind == "clinic") return engine::tr("BUILD_CLINIC_ROLE");
  if (kind == "irrigator" || kind == "water_pestle") {
    return engine::tr(vellmar::waterworks_status(village, site));
  }
  if (kind == "canteen" || kind == "restaurant") {
    // This call also fills in the kitchen's missing settings, which is why the record is not
    // const. It runs before the staff line reads the same record.
    const Value stats = canteen_stats(village, site, record);
    return staffed(village, site, activity(record)) + "\n" +
           line("CANTEEN_SUMMARY_LINE",
                {get_int(stats, "diners"), get_int(stats, "seats"), get_int(stats, "count"),
                 get_text(stats, "limit"), get_text(stats, "mode")});
  }
  // A field's product is its crop: it reads as a workplace with the crop's state for activity.
  if (has_product(kind) || kind == "farm") {
    // Only an active farm goes on to the crop text. A paused farm reads like any other workplace,
    // with the paused word in place of its crop's state.
    if (kind != "farm" || !get_bool(record, "active", true)) {
      return staffed(village, site, activity(record));
    }
    std::string text = staffed(village, site, Crops::status(record));
    const std::string crop = get_text(record, "crop");
    // The rice hint is for a field with no crop chosen as well as for one set to rice. Other crops
    // get the staff line alone.
    if (crop.empty() || crop == "rice") text += "\n" + rice_plot_hint(village, site);
    return text;
  }
  if (kind == "market") return harbor_lines(village, site);
  if (!Village::uses_local_stock(kind)) return {};
  return storage_line(record);
}

void staff_badges(engine::ui::Control* parent, Village& village, int site,
                  const BuildingRecord& record) {
  // One worker is enough to change the pill's colour: 1 of 3 is already "night", and only 0 is
  // "amber".
  const std::int64_t filled = workers(village, site);
  SheetKit::pill(
      parent,
      line("ROSTER_POST_COUNT", {filled, std::int64_t{Residents::job_capacity(village, site)}}),
      filled > 0 ? "night" : "amber");
  // The default has to match the one in activity(), or the pill's colour and its word could
  // disagree.
  const bool active = get_bool(record, "active", true);
  SheetKit::pill(parent, activity(record), active ? "jade" : "muted");
}

// The settings are filled in first because every figure below is read from the same record.
Value canteen_stats(Village& village, int site, BuildingRecord& record) {
  Canteen::ensure_config(record);
  // A negative cap means no limit. Zero is not negative, so it goes to effective_cap like any
  // other number. The result is a text because it may be a word instead of a figure.
  const std::string limit = get_int(record, "stock_cap") < 0
                                ? engine::tr("CANTEEN_CAP_UNLIMITED")
                                : std::to_string(Canteen::effective_cap(village, record));
  return {{"seats", Canteen::seat_count(record)},
          {"diners", static_cast<std::int64_t>(Canteen::active_diners(village, site).size())},
          {"count", Canteen::ready_meals(record)},
          {"limit", limit},
          {"mode", engine::tr(get_bool(record, "auto_cook", true) ? "CANTEEN_MODE_AUTO"
                                                                  : "CANTEEN_MODE_MANUAL")}};
}

// The first reason that applies is returned. The player's own work and presence are tested before
// the staff, so the shift, wage and route checks matter only when the player is not there to
// build.
std::string platform_status(Village& village, int site) {
  const BuildingRecord* armory = village.house(site);
  if (armory == nullptr || get_bool(*armory, "ruined")) return engine::tr("REBUILD_FIRST");
  if (running(village.player, "craft_job") || running(village.player, "hand_batch")) {
    return engine::tr("BUDGET_PLATFORM_BUSY");
  }
  // Being near the armory does not count while the player is inside the manor.
  if (!get_bool(village.player, "inside_manor") && Economy::near(village, village.player, site)) {
    return engine::tr("BUDGET_PLATFORM_HERE");
  }
  const std::vector<const ResidentRecord*> staff = Residents::assigned_workers(village, site);
  if (staff.empty()) return engine::tr("BUDGET_PLATFORM_ALONE");
  if (!get_bool(*armory, "active", true)) return engine::tr("BUDGET_PLATFORM_PAUSED");
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  // The clock is a fraction of the day, so hours are divided by 24. With a shift from 8 to 18, a
  // clock of 0.30 is too early (8/24 is about 0.333) and 0.75 is already too late, since the end
  // hour is outside the shift.
  if (village.clock < cfg.shift_start_hour / 24.0 || village.clock >= cfg.shift_end_hour / 24.0) {
    return line("BUDGET_PLATFORM_SHIFT", {static_cast<std::int64_t>(cfg.shift_start_hour),
                                          static_cast<std::int64_t>(cfg.shift_end_hour)});
  }
  const std::int64_t wage = Economy::operating(village, "armory");
  // The presence of "pay" on a single worker is enough to pass the wage test, whatever its value.
  // Otherwise the village needs at least the wage in copper; exactly the wage will do.
  const bool paid = std::any_of(staff.begin(), staff.end(),
                                [](const ResidentRecord* w) { return engine::has(*w, "pay"); });
  if (village.copper < wage && !paid) return line("BUDGET_PLATFORM_WAGE", {wage});
  const int station = Economy::station(village, site);
  // One worker with a route is enough. A negative starting tile is rejected before a route is
  // asked for, and an empty route means there is no way through.
  const bool reachable = std::any_of(staff.begin(), staff.end(), [&](const ResidentRecord* w) {
    const int from = current(village, *w);
    return from >= 0 && !cached_route(village, from, station, true).empty();
  });
  if (!reachable) return engine::tr("BUDGET_PLATFORM_BLOCKED");
  return engine::tr("BUDGET_PLATFORM_WORKER");
}

std::string pending_stock(const Village& village, int site) {
  // A vector with a linear search, because a map would sort the items and lose the order in which
  // they first occur.
  std::vector<std::pair<std::string, std::int64_t>> totals;
  if (village.ground_piles.is_array()) {
    for (const GroundPileRecord& pile : village.ground_piles) {
      if (get_int(pile, "destination", -1) != site) continue;
      const std::string item = get_text(pile, "item");
      auto it = std::find_if(totals.begin(), totals.end(),
                             [&](const auto& entry) { return entry.first == item; });
      // The iterator is taken from insert because the vector may move its entries when it grows.
      // Piles of wood 3, cloth 2 and wood 4 end as wood 7, then cloth 2.
      if (it == totals.end()) it = totals.insert(totals.end(), {item, 0});
      it->second += Grid::amount(pile);
    }
  }
  const auto& names = Catalog::NAMES();
  std::string text;
  for (const auto& [item, total] : totals) {
    // An item without a catalog name is shown under its own key.
    const auto name = names.find(item);
    if (!text.empty()) text += "\u3000";
    text += engine::format("%s ×%d", {name != names.end() ? name->second : item, total});
  }
  return text;
}

}  // namespace vellmar::BuildingSummary
