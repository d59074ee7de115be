// The one-line working state of a station, with its tone, for the management pages.
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/freight/freight_dispatch.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/stations/station_status.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/supply/village_supply.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar::Economy {
namespace {

using engine::get_int;
using engine::get_text;

// Kinds whose pages show no working line: homes, stores, the seat, water machines, the mine
// and the kitchens, which have lines of their own.
constexpr std::string_view SILENT[] = {"home",      "inn",   "warehouse", "locker",
                                       "market",    "manor", "clinic",    "water_pestle",
                                       "irrigator", "mine",  "canteen",   "restaurant"};

bool silent(std::string_view kind) {
  for (std::string_view k : SILENT) {
    if (k == kind) return true;
  }
  return false;
}

// The text is shown as given, so callers translate it first; the overload below takes a key and
// translates it itself.
StationStatusRecord line(std::string_view tone, std::string text) {
  return {{"tone", std::string(tone)}, {"text", std::move(text)}};
}

StationStatusRecord line(std::string_view tone, std::string_view key,
                         std::initializer_list<engine::FormatArg> args) {
  return line(tone, engine::format(engine::tr(key), args));
}

// A missing, non-object or empty pay entry counts as unpaid.
bool paid(const ResidentRecord& person) {
  const engine::Value* pay = engine::find(person, "pay");
  return pay != nullptr && pay->is_object() && !pay->empty();
}

}  // namespace

// The first case that matches decides the line, so the order of the tests is the order of
// importance. An empty object means that there is no line to show.
StationStatusRecord station_status(Village& village, int site, const engine::Value* freight_rows) {
  const BuildingRecord* house = village.house(site);
  if (house == nullptr) return engine::Value::object();
  const std::string kind = get_text(*house, "kind");
  if (silent(kind)) return engine::Value::object();
  if (engine::get_bool(*house, "ruined")) return line("warn", engine::tr("STATION_STATUS_RUINED"));
  if (!engine::get_bool(*house, "active", true)) {
    return line("muted", engine::tr("STATION_STATUS_PAUSED"));
  }
  // The shift as the pages show it: whole hours.
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  // The casts drop fractions, so 7.5 becomes 7. The clock is a fraction of the day: a shift from 8
  // to 18 covers 0.333 up to, but not including, 0.75.
  const auto h1 = static_cast<std::int64_t>(cfg.shift_start_hour);
  const auto h2 = static_cast<std::int64_t>(cfg.shift_end_hour);
  const bool in_shift = village.clock >= static_cast<double>(h1) / 24.0 &&
                        village.clock < static_cast<double>(h2) / 24.0;
  std::vector<const ResidentRecord*> workers;
  if (village.people.is_array()) {
    for (const ResidentRecord& p : village.people) {
      // The default of -1 keeps residents without a contract from matching a real site. The
      // pointers refer into village.people, which must not change while they are in use.
      if (get_int(p, "contract", -1) == site) workers.push_back(&p);
    }
  }
  // Returning here is what makes workers.front() valid further down.
  if (workers.empty()) return line("muted", "STATION_STATUS_NO_WORKER", {h1, h2});
  const bool freight_yard = kind == "freight";
  // Freight yards are exempt, as they would otherwise be reported for lacking recipes or a queue.
  if (!freight_yard) {
    if (recipes(village, kind).empty()) return line("warn", engine::tr("STATION_STATUS_NO_RECIPE"));
    if (effective_queue(village, *house).empty()) {
      return line("warn", engine::tr("STATION_STATUS_NO_PLAN"));
    }
  }
  const std::string_view basic = basic_output(kind);
  if (!basic.empty() && depot_for(village, site, basic, station(village, site)) < 0) {
    return line("warn", engine::tr("STATION_STATUS_STORAGE_FULL"));
  }
  const std::int64_t wage = operating(village, kind);
  // With several drivers the purse must cover everyone still unpaid: at a wage of 10 with three
  // unpaid and 25 copper, the line reports 5 missing. A lone driver is left to the general wage
  // test below.
  if (freight_yard && in_shift && workers.size() > 1) {
    std::int64_t unpaid = 0;
    for (const ResidentRecord* w : workers) unpaid += paid(*w) ? 0 : 1;
    if (village.copper < wage * unpaid) {
      return line("warn", "FREIGHT_WAGE_SHORT", {wage * unpaid - village.copper});
    }
  }
  const ResidentRecord& first = *workers.front();
  // Only the first worker is tested here, so other kinds of station can have later workers unpaid
  // without this warning.
  if (in_shift && !paid(first) && village.copper < wage) {
    return line("warn", "STATION_STATUS_NO_WAGE", {wage});
  }
  // The faults tested above without in_shift, such as full storage or no plan, therefore show at
  // night too, while the wage warnings appear only during the shift.
  if (!in_shift) return line("muted", "STATION_STATUS_OFF_HOURS", {h1, h2});
  if (get_text(first, "status") == "RESIDENT_AWAIT_STORAGE") {
    return line("warn", engine::tr(kind == "armory" ? "ARMORY_RACK_FULL" : "SUPPLY_RACK_FULL"));
  }
  if (freight_yard) {
    // Rows passed by the caller spare a new snapshot; a null pointer means they are taken here.
    const engine::Value rows =
        freight_rows != nullptr ? *freight_rows : FreightDispatch::of(village).snapshot(village, site);
    if (!rows.is_array() || rows.empty()) return line("muted", engine::tr("SUPPLY_STANDBY"));
    std::int64_t busy = 0;
    for (const engine::Value& row : rows) busy += engine::has(row, "driver") ? 1 : 0;
    if (busy == 0) return line("ok", engine::tr("FREIGHT_READY"));
    const std::string cargo = get_text(first, "cargo");
    const BuildingRecord* to = village.house(static_cast<int>(get_int(first, "depot", -1)));
    // Naming the cargo and its destination makes sense only for a single driver. With more
    // drivers, no cargo or no existing depot, the line falls back to the count of rows in service.
    if (workers.size() == 1 && !cargo.empty() && to != nullptr) {
      return line("ok", "SUPPLY_DELIVER",
                  {result_name(cargo), get_int(first, "load"), Catalog::building_name(*to)});
    }
    return line("ok", "FREIGHT_IN_SERVICE", {busy, static_cast<std::int64_t>(workers.size())});
  }
  if (has_recipes(kind)) {
    StationStatusRecord supply = Supply::status(village, site, *house);
    // A non-empty supply state takes precedence over the plain working lines below.
    if (supply.is_object() && !supply.empty()) return supply;
  }
  // Stations with a basic output name it, worded by whether its recipe is known; the rest get the
  // general line with the shift hours.
  if (!basic.empty()) {
    return line("ok",
                knows(village, kind, basic) ? "STATION_STATUS_GATHER_MASTERED"
                                            : "STATION_STATUS_GATHER_READY",
                {result_name(basic)});
  }
  return line("ok", "STATION_STATUS_WORKING", {h1, h2});
}

}  // namespace vellmar::Economy
