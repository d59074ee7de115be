// The fort's upgrades, the device platforms of an armory and their devices, and the roster.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/village/construction_budget.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// Looks the record up with find rather than Defense::state, so asking about the alarm works on a
// const village and creates no defence record. Without a record there is no alarm.
bool can_answer_alarm(const Village& village) {
  const engine::Value* defense = engine::find(village.player, "defense");
  if (defense == nullptr) return false;
  const std::int64_t due = engine::get_int(*defense, "due");
  if (due <= 0 || Defense::match_running(village)) return false;
  // Once the due day has passed the hour no longer matters. With due 12 and due_clock 0.5, day 12
  // answers from a timeline value of 0.5 on, and day 13 at any hour.
  if (village.day > due) return true;
  return village.day == due &&
         Calendar::timeline(village.clock) >= engine::get_real(*defense, "due_clock");
}

}  // namespace vellmar

namespace vellmar::Defense {
namespace {

engine::Value quote(std::int64_t copper, std::int64_t wood, std::int64_t rock) {
  return {{"copper", copper}, {"wood", wood}, {"rock", rock}};
}

// The armory at the site, standing and not ruined.
BuildingRecord* sound_armory(Village& village, int site) {
  // Null stands for a missing building, another kind and a ruin alike, so callers need a single
  // test. Otherwise the result points at the village's own record, and fit_armory_device writes
  // the armory's stock back through it.
  BuildingRecord* house = village.house(site);
  if (house == nullptr || engine::get_text(*house, "kind") != "armory" ||
      engine::get_bool(*house, "ruined")) {
    return nullptr;
  }
  return house;
}

// No device changes hands while a raid is pending or running.
bool raid_pending(const Village& village) {
  return village.battle > 0.0 || can_answer_alarm(village) || match_running(village);
}

}  // namespace

engine::Value fort_upgrade_quote(std::int64_t level) {
  // Level 1 reads entry 0 of the cost lists and level 2 entry 1; level 3 has no next step. The
  // lower bound also keeps level - 1 from going negative before the cast to an unsigned index.
  if (level < 1 || level >= MAX_FORT_LEVEL) return engine::Value::object();
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  const auto at = static_cast<std::size_t>(level - 1);
  // A cost list that stops short gives no quote rather than a read past its end.
  if (at >= cfg.fort_upgrade_copper.size() || at >= cfg.fort_upgrade_wood.size() ||
      at >= cfg.fort_upgrade_rock.size()) {
    return engine::Value::object();
  }
  return quote(cfg.fort_upgrade_copper[at], cfg.fort_upgrade_wood[at], cfg.fort_upgrade_rock[at]);
}

int fort_origin(const Village&) { return Land::index({4, Land::H - 1}); }

// Every refusal before Budget::pay leaves the fort and the goods as they were. The order picks the
// message: a fort at the top level reports FORT_UPGRADE_MAX even while a raid is on.
Result upgrade_fort(Village& village, std::int64_t expected_level) {
  DefenseRecord& defense = state(village);
  const std::int64_t level = engine::get_int(defense, "fort_level", 1);
  // A second click on a panel still showing level 1, after the fort has reached level 2, stops
  // here instead of buying level 3 as well.
  if (level != expected_level) return {false, "FORT_UPGRADE_STALE"};
  const engine::Value price = fort_upgrade_quote(level);
  if (price.empty()) return {false, "FORT_UPGRADE_MAX"};
  if (village.battle > 0.0 || can_answer_alarm(village) || match_running(village) ||
      defense.contains("pending_report")) {
    return {false, "FORT_UPGRADE_BUSY"};
  }
  Result paid = Budget::pay(village, price, fort_origin(village));
  if (!paid.ok) return paid;
  const std::int64_t next = level + 1;
  // The record is fetched again because Budget::pay had the whole village to change in between.
  // The level rises only once the payment has succeeded.
  state(village)["fort_level"] = next;
  village.log_key("FORT_UPGRADE_DONE", engine::Value::array({next, gate_capacity(next)}));
  return {true, "FORT_UPGRADE_DONE", {next, gate_capacity(next)}};
}

engine::Value platform_quote(std::int64_t tier) {
  if (tier < 2 || tier > static_cast<std::int64_t>(MAX_PLATFORMS)) return engine::Value::object();
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  // The price grows in step with the tier: at 50 copper per tier, platform 2 costs 100 and
  // platform 3 costs 150.
  return quote(tier * cfg.expansion_copper_per_tier, tier * cfg.expansion_wood_per_tier,
               tier * cfg.expansion_rock_per_tier);
}

Result start_platform(Village& village, int site, std::int64_t tier) {
  DefenseRecord& defense = state(village);
  const engine::Value price = platform_quote(tier);
  const engine::Value& slots = defense["slots"];
  // Each slot is a finished platform, so platforms are built strictly in order: with one slot only
  // tier 2 passes the test below, with two slots only tier 3.
  const auto built = static_cast<std::int64_t>(slots.is_array() ? slots.size() : 0);
  if (sound_armory(village, site) == nullptr || price.empty() || tier != built + 1 ||
      defense.contains("expansion")) {
    return {false, "REGISTER_PLATFORM_UNAVAILABLE"};
  }
  Result paid = Budget::pay(village, price, site);
  if (!paid.ok) return paid;
  // The presence of this key marks a project under way and refuses a second one. At 60 seconds per
  // tier, platform 2 starts with 120 seconds remaining.
  state(village)["expansion"] = {
      {"site", site},
      {"remaining", static_cast<double>(tier) * ConfigDB::cfg().expansion_seconds_per_tier}};
  return {true, "BUILD_EXPANSION_STARTED"};
}

engine::Value platform_progress(Village& village) {
  const engine::Value* defense = engine::find(village.player, "defense");
  const engine::Value* project = defense != nullptr ? engine::find(*defense, "expansion") : nullptr;
  if (project == nullptr || !project->is_object() ||
      engine::get_bool(village.player, "inside_manor") ||
      engine::get_bool(village.player, "passed_out")) {
    return engine::Value::object();
  }
  const int site = static_cast<int>(engine::get_int(*project, "site", -1));
  if (sound_armory(village, site) == nullptr || !Economy::near(village, village.player, site)) {
    return engine::Value::object();
  }
  const engine::Value* slots = engine::find(*defense, "slots");
  // The project doesn't store its tier, so it is derived again as the slot count plus one, the
  // same rule start_platform applied.
  const auto next =
      static_cast<std::int64_t>(slots != nullptr && slots->is_array() ? slots->size() : 0) + 1;
  // The small floor keeps the division below defined when the configured seconds are 0.
  const double full =
      std::max(0.001, static_cast<double>(next) * ConfigDB::cfg().expansion_seconds_per_tier);
  // With one slot and 60 seconds per tier the full time is 120; 30 seconds remaining give 1 - 30 /
  // 120 = 0.75.
  const double ratio = std::clamp(1.0 - engine::get_real(*project, "remaining") / full, 0.0, 1.0);
  return {{"cell", Economy::station(village, site)},
          {"ratio", ratio},
          {"kind", engine::format(engine::tr("REGISTER_PLATFORM_TITLE"), {next})}};
}

bool fit_armory_device(Village& village, int site, int index, std::string_view device) {
  BuildingRecord* armory = sound_armory(village, site);
  if (armory == nullptr || raid_pending(village)) return false;
  engine::Value& slots = state(village)["slots"];
  if (!slots.is_array() || index < 0 || index >= static_cast<int>(slots.size())) return false;
  if (!device.empty() && !is_device(device)) return false;
  const std::string fitted = slots[static_cast<std::size_t>(index)].is_string()
                                 ? slots[static_cast<std::size_t>(index)].get<std::string>()
                                 : std::string();
  // Fitting the device already there, or emptying an empty platform, counts as refused and moves
  // nothing.
  if (fitted == device) return false;
  engine::Value* bag = engine::find(village.player, "bag");
  // All taking and storing happens on these copies, so a refusal further down leaves the real
  // stocks untouched. The armory comes first and the bag second; a missing bag is replaced by a
  // grid without cells, so the searches need no special case.
  std::array<engine::Value, 2> stores = {
      inventory_grid(*armory), bag != nullptr && bag->is_object() ? *bag : Grid::create(0, 0)};
  if (!device.empty()) {
    // The test itself takes the unit, and the search stops at the first store that had one. Taking
    // the new device before storing the old one can free the room the old one needs.
    const auto from = std::find_if(stores.begin(), stores.end(), [&](engine::Value& store) {
      return Pack::take(store, device, 1) == 1;
    });
    if (from == stores.end()) return false;
  }
  if (!fitted.empty()) {
    const auto into = std::find_if(stores.begin(), stores.end(), [&](engine::Value& store) {
      return Grid::store_piece(store, fitted, engine::Value::object(), 1);
    });
    if (into == stores.end()) return false;
  }
  // From here on nothing can refuse: the copies replace the real stocks, and the slot changes with
  // them.
  inventory_grid(*armory) = std::move(stores[0]);
  if (bag != nullptr && bag->is_object()) *bag = std::move(stores[1]);
  ++village.inventory_revision;
  village.fit_cache.clear();
  slots[static_cast<std::size_t>(index)] = std::string(device);
  return true;
}

bool eligible(const Village& village, const ResidentRecord& person) {
  // Both days are inclusive: a resident with recover_day 8 may serve on day 8.
  return engine::get_int(person, "young_until") <= village.day &&
         engine::get_int(person, "recover_day") <= village.day &&
         engine::get_real(person, "hp") > 0.0;
}

void toggle(Village& village, ResidentRecord& person) {
  if (match_running(village) || !person.is_object() || person.empty()) return;
  const std::int64_t id = engine::get_int(person, "id");
  engine::Value& roster = state(village)["roster"];
  if (!roster.is_array()) roster = engine::Value::array();
  const auto listed = std::find_if(roster.begin(), roster.end(), [id](const engine::Value& r) {
    return engine::to_int(r) == id;
  });
  if (listed != roster.end()) {
    // The guard duty ends while the resident is still listed. The roster is then fetched again,
    // since release had the village to change.
    Militia::release(village, person);
    engine::Value& still = state(village)["roster"];
    still.erase(std::remove_if(still.begin(), still.end(),
                               [id](const engine::Value& r) { return engine::to_int(r) == id; }),
                still.end());
    return;
  }
  // Only enlisting asks for eligibility and a free place; a wounded resident can still be
  // discharged above. With ten listed, an eleventh is ignored without a message.
  if (eligible(village, person) && roster.size() < ROSTER_LIMIT) roster.push_back(id);
}

}  // namespace vellmar::Defense
