// Migration: the 35 ordered steps that install a decoded section into a fresh village.
#include "game/vellmar/save/village_migration.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/hash.hpp"
#include "game/vellmar/activities/inn_visits.hpp"
#include "game/vellmar/activities/visits.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/residence.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_news.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/supply/village_supply.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar::Migration {
namespace {

using engine::Value;

// Reads a number through engine::to_int and narrows it to int; cell numbers and sites in this file
// go through here.
int whole(const Value& v, int fallback = 0) {
  return static_cast<int>(engine::to_int(v, fallback));
}

// Moves the value out instead of copying it. The key itself stays in data with a moved-from value,
// so each field should be taken once and not read from data afterwards.
Value take(Value& data, const char* key, Value fallback) {
  Value* v = engine::find(data, key);
  return v != nullptr ? std::move(*v) : std::move(fallback);
}

// Anything but an array gives an empty list, so a missing land array or footprint reads as having
// no cells.
std::vector<int> whole_list(const Value& v) {
  std::vector<int> out;
  if (v.is_array()) {
    for (const Value& e : v) out.push_back(whole(e));
  }
  return out;
}

// Step 3: the saved fields as they are.
void copy_fields(Village& sim, Value& data) {
  // Containers are moved, plain values are read. A missing container becomes empty, replacing
  // whatever the fresh village held, and a missing day becomes 1.
  sim.houses = take(data, "houses", Value::object());
  sim.people = take(data, "people", Value::array());
  sim.enemies = take(data, "enemies", Value::array());
  sim.orders = take(data, "orders", Value::array());
  sim.reports = take(data, "reports", Value::array());
  sim.shots = take(data, "shots", Value::array());
  sim.copper = engine::get_int(data, "copper");
  sim.day = engine::get_int(data, "day", 1);
  sim.clock = engine::get_real(data, "clock");
  sim.campaign_start = engine::get_int(data, "campaign_start");
  sim.wave = engine::get_int(data, "wave");
  sim.battle = engine::get_real(data, "battle");
  sim.victory = engine::get_text(data, "victory");
  sim.workers = engine::get_int(data, "workers");
  sim.muster = engine::get_int(data, "muster");
  sim.food_grown = engine::get_bool(data, "food_grown");
  sim.serial = engine::get_int(data, "serial");
  sim.report_line = take(data, "report_line", Value(""));
  sim.visitor = engine::get_bool(data, "visitor");
  sim.official = take(data, "official", Value::object());
  sim.work_round = engine::get_int(data, "work_round");
  sim.arches = take(data, "arches", Value::array());
  sim.bridge_axis = take(data, "bridge_axis", Value::object());
  sim.bridge_spans = take(data, "bridge_spans", Value::array());
}

// Step 5: achievements leave the log; a news line that was one shows the last entry left.
void drop_achievements(Village& sim) {
  Value kept = Value::array();
  for (Value& entry : sim.reports) {
    if (!News::is_achievement(entry)) kept.push_back(std::move(entry));
  }
  sim.reports = std::move(kept);
  // Checked after the log is filtered, so back() is already an entry that may stay. With the log
  // [news A, achievement B] and B on the line, the line becomes A.
  if (News::is_achievement(sim.report_line)) {
    sim.report_line = sim.reports.empty() ? Value("") : sim.reports.back();
  }
}

// Step 12: orders in whole numbers; retired durations and warehouse footprints converted.
void convert_orders(Village& sim) {
  // No version is asked here: the old duration or the old footprint itself marks an order for
  // conversion, and a converted order no longer matches.
  for (Value& order : sim.orders) {
    Value cells = Value::array();
    for (const int c : whole_list(order["cells"])) cells.push_back(c);
    order["cells"] = std::move(cells);
    const std::string kind = engine::get_text(order, "kind");
    if (kind == "market" && order.contains("duration") &&
        std::abs(engine::get_real(order, "duration") - 25.0) < 1e-6) {
      // Work shrinks in the same ratio as the duration, so the share done is kept: 10 of 25
      // becomes 8 of 20, both 40 percent.
      order["work"] = engine::get_real(order, "work") * 20.0 / 25.0;
      order["duration"] = 20.0;
    }
    if (kind == "warehouse" && order["cells"].size() > 1) {
      const int anchor = whole(order["anchor"]);
      // All cells but the anchor are given back. They must leave land.blocked too, which is why
      // this step runs after the land arrays are loaded in step 11; otherwise they would stay
      // blocked with no order covering them.
      std::set<int> freed;
      for (const Value& c : order["cells"]) {
        if (whole(c) != anchor) freed.insert(whole(c));
      }
      auto& blocked = sim.land.blocked;
      blocked.erase(
          std::remove_if(blocked.begin(), blocked.end(), [&](int c) { return freed.contains(c); }),
          blocked.end());
      // The footprint ends as one cell, the anchor reduced to its cell number within CELL_COUNT.
      order["cells"] = Value::array({anchor % Land::CELL_COUNT});
    }
  }
}

// Step 13: rails, water and lots from the saved buildings and bridges.
void rebuild_land(Village& sim) {
  // The land wants typed lists, so the saved spans and axes are converted first. An axis that is
  // not text is skipped.
  std::vector<std::vector<int>> spans;
  for (const Value& span : sim.bridge_spans) spans.push_back(whole_list(span));
  std::map<std::string, std::string> axes;
  for (const auto& [cell, axis] : sim.bridge_axis.items()) {
    if (axis.is_string()) axes[cell] = axis.get<std::string>();
  }
  sim.land.register_rails(spans, axes);
  sim.land.reconnect();
  sim.land.register_lots(sim.houses);
}

// Step 19 (version 9 on): the saved player over a fresh one.
void merge_player(Village& sim, Value& saved, std::int64_t version) {
  // The merge below only overwrites keys the save has. Fresh quests are removed first, so a save
  // without quests does not pick them up.
  sim.player.erase("quests");
  const bool had_cash_today = saved.contains("cash_today");
  for (auto& [key, value] : saved.items()) sim.player[key] = std::move(value);
  if (!had_cash_today) {
    // A save without today's cash gets the sum of its residents' pay rates booked as wages: rates
    // of 3 and 4.5 give -7.5. With no rates, cash_today is left alone. The people must be loaded
    // by then, as step 3 does.
    double rates = 0.0;
    for (const Value& r : sim.people) {
      if (const Value* pay = engine::find(r, "pay")) rates += engine::get_real(*pay, "rate");
    }
    if (rates > 0) sim.player["cash_today"] = {{"wages", -rates}};
  }
  sim.player["appearance"] = Appearance::with_head(sim.player["appearance"]);
  if (version < 11) {
    // Before version 11 the head may be an id that HEAD_MODELS does not list; such an id is
    // cleared, a listed one stays.
    const std::string head = engine::get_text(sim.player, "head");
    bool known = false;
    for (const auto& [id, model] : Appearance::HEAD_MODELS) known = known || id == head;
    if (!known) sim.player["head"] = "";
  }
}

// Step 34: the dock's arrival story, and a story skiff of today moored again as a ship.
void settle_dock_story(Village& sim) {
  // A negative MARKET means there is no dock site, and the site may also have no building; either
  // way there is no story to settle.
  if (sim.MARKET < 0) return;
  BuildingRecord* dock = sim.house(sim.MARKET);
  if (dock == nullptr) return;
  // A story state already in the save is kept. Only a dock without one derives it from
  // merchant_met, and this happens before the mooring is restored from the same record.
  if (!dock->contains("arrival_story")) {
    (*dock)["arrival_story"] = engine::get_bool(*dock, "merchant_met") ? "seen" : "pending";
  }
  Harbor::restore_story_mooring(sim, *dock);
}

}  // namespace

// Doors are looked up by the site reduced modulo CELL_COUNT, and negative or solid cells are
// passed over. The fallback returns the site exactly as it was given.
int store_door(const Village& sim, int site) {
  const auto doors = sim.land.entrances.find(site % Land::CELL_COUNT);
  if (doors != sim.land.entrances.end() && doors->second) {
    for (const int cell : *doors->second) {
      if (cell >= 0 && !sim.land.footpaths.is_solid(Land::cell(cell))) return cell;
    }
  }
  return site;
}

// Blocked cells that belong to no started order are dropped. For example, with 10, 11 and 12
// blocked, a started order on 10 and 11 keeps them; one on 12 and 13 is set back to not started
// because 13 is free, and 12 is released as well.
void restore_order_footprints(Village& sim) {
  const std::set<int> blocked(sim.land.blocked.begin(), sim.land.blocked.end());
  std::vector<int> fresh;
  std::set<int> seen;
  for (Value& order : sim.orders) {
    if (!engine::get_bool(order, "started")) continue;
    // Walkable projects keep their started flag but add no blocked cells.
    const std::string kind = engine::get_text(order, "kind");
    if (std::find(Village::WALKABLE_PROJECTS.begin(), Village::WALKABLE_PROJECTS.end(), kind) !=
        Village::WALKABLE_PROJECTS.end()) {
      continue;
    }
    const std::vector<int> cells = whole_list(order["cells"]);
    // Tested against the blocked cells as saved, not the list being rebuilt, so the order of the
    // orders does not matter. An order without cells passes and stays started.
    const bool whole_footprint =
        std::all_of(cells.begin(), cells.end(), [&](int c) { return blocked.contains(c); });
    if (!whole_footprint) {
      order["started"] = false;
      continue;
    }
    for (const int c : cells) {
      // A cell shared by two orders is listed once, at its first appearance.
      if (seen.insert(c).second) fresh.push_back(c);
    }
  }
  // The comparison includes the order of the cells, so a mere reordering also replaces the list
  // and refreshes the land.
  if (fresh != sim.land.blocked) {
    sim.land.blocked = std::move(fresh);
    sim.land.refresh();
  }
}

bool restore_sim(Village& sim, Snapshot::DecodedSectionRecord& result, std::string_view slot) {
  Value& data = result.data();
  // The version the save was written with; it stays the same throughout, so every test below asks
  // about the original format and not about the steps already done.
  const std::int64_t version = result.version;
  // 1. Today's guests leave with their journeys.
  Inn::clear(sim);
  Visits::clear(sim);
  // 2. Weather seed; saves without one take a stable hash of the slot.
  if (data.contains("weather_seed")) {
    sim.weather_seed = engine::get_int(data, "weather_seed");
  } else {
    // The mask keeps the low 31 bits, so the seed is never negative, and the same slot name gives
    // the same seed on every load.
    sim.weather_seed = static_cast<std::int64_t>(engine::stable_hash(slot) & 0x7fffffffU);
  }
  // 3. The saved fields.
  copy_fields(sim, data);
  // 4. Mirroring left the format at 57.
  if (version < 57) {
    // Buildings and open construction orders both carried the key, so both are cleaned.
    for (auto& [key, h] : sim.houses.items()) h.erase("mirrored");
    for (Value& o : sim.orders) o.erase("mirrored");
  }
  // 5. Achievements.
  drop_achievements(sim);
  // 6. Statuses before 48 meant something else.
  if (version < 48) {
    for (Value& r : sim.people) Work::set_status(r, "RESIDENT_IDLE");
    for (Value& r : sim.enemies) Work::set_status(r, "RESIDENT_IDLE");
    // An empty object stands for no official, and it must not gain a status.
    if (sim.official.is_object() && !sim.official.empty()) {
      Work::set_status(sim.official, "RESIDENT_IDLE");
    }
  }
  // 7. No clock before dawn below 25.
  if (version < 25 && sim.clock < Calendar::DAWN) sim.clock = Calendar::DAWN;
  // 8. Primary sites, piles, and by version the home chest and consignment.
  const Value legacy = {{"inn", Snapshot::LEGACY_SITES.inn},
                        {"home", Snapshot::LEGACY_SITES.home},
                        {"armory", Snapshot::LEGACY_SITES.armory}};
  // The fixed legacy sites serve only saves without primary_sites. Where that key exists but lacks
  // a site, the site becomes -1 and not the legacy one.
  const Value sites = data.contains("primary_sites") ? data["primary_sites"] : legacy;
  sim.INN = static_cast<int>(engine::get_int(sites, "inn", -1));
  sim.HOME = static_cast<int>(engine::get_int(sites, "home", -1));
  sim.ARMORY = static_cast<int>(engine::get_int(sites, "armory", -1));
  sim.ground_piles = take(data, "ground_piles", Value::array());
  // Below these versions the saved key is not read here, and the fresh village's chest and
  // consignment remain.
  if (version >= 25) sim.home_chest = take(data, "home_chest", sim.home_chest);
  if (version >= 26) sim.consignment = take(data, "consignment", sim.consignment);
  // 9. Flags and collections before 45.
  if (version < 45) {
    // Has to follow step 8, which may replace the whole consignment; done earlier, the reset would
    // be overwritten for versions 26 to 44.
    sim.consignment["collection_day"] = 0;
    for (auto& [key, h] : sim.houses.items()) h.erase("flag");
  }
  // 10.
  ++sim.goods_revision;
  // 11. Land arrays.
  const std::vector<int> ground = whole_list(data["ground"]);
  // Copies up to the shorter of the two lengths. The fresh land keeps its size: surplus saved
  // cells are ignored, and cells the save lacks keep their fresh ground.
  for (std::size_t i = 0; i < sim.land.ground.size() && i < ground.size(); ++i) {
    sim.land.ground[i] = ground[i];
  }
  sim.land.bridges = whole_list(data["bridges"]);
  sim.land.walls = whole_list(data["walls"]);
  sim.land.blocked = whole_list(data["blocked"]);
  // 12. Orders.
  convert_orders(sim);
  // 13. Derived land.
  rebuild_land(sim);
  // 14. Harbour.
  Harbor::restore(sim, data);
  // 15. Store conversions.
  if (version < 5) {
    // The two conversions exclude each other: a save below 5 runs only migrate_stores, one from 5
    // to 7 only migrate_shapes.
    migrate_stores(sim);
  } else if (version < 8) {
    migrate_shapes(sim);
  }
  // 16.
  sim.fit_cache.clear();
  // 17. The manor.
  Residence::restore(sim);
  // 18.
  sim.player.erase("range_survey");
  // 19. The player.
  if (version >= 9) {
    // The merge keeps fresh keys that the save lacks. That is why range_survey was erased just
    // before: a save without a survey ends up without one.
    Value saved = take(data, "player", Value::object());
    merge_player(sim, saved, version);
  } else {
    sim.player["name"] = std::string(Pack::DEFAULT_NAME);
    // Saves below 9 have their player built from the village instead. One home proves nothing
    // about the settlement, so it counts as open only with residents, a started campaign or a
    // second home.
    int homes = 0;
    for (const auto& [key, h] : sim.houses.items()) homes += engine::get_text(h, "kind") == "home";
    sim.player["settlement_open"] = !sim.people.empty() || sim.campaign_start > 0 || homes > 1;
    // A pending choice wins over a started campaign: campaign_start 3 gives done, but choice while
    // the flag is set.
    sim.player["training"] = engine::get_bool(data, "training_choice_pending") ? "choice"
                             : sim.campaign_start > 0                          ? "done"
                                                                               : "guided";
    // Uses HOME from step 8 to get a starting position; only x and y of the actor are kept.
    const Value spot = sim.actor(0, "", sim.HOME);
    sim.player["x"] = spot["x"];
    sim.player["y"] = spot["y"];
  }
  // 20.
  ++sim.player_resource_revision;
  // 21. Research of the old economy.
  if (version < 32) {
    // Must follow the player merge, which would bring the old values back. Other keys of the
    // economy are left as they are.
    if (Value* economy = engine::find(sim.player, "economy"); economy && economy->is_object()) {
      economy->erase("points");
      economy->erase("research");
      (*economy)["recipes"] = Value::array();
    }
  }
  // 22. Conversions that need the running village.
  if (version < 10) migrate_harvest(sim, version);
  // These are separate tests, not a chain of alternatives, and they run from the oldest format up.
  // A save of version 20 skips harvest and construction, then runs homestead, equipment, rest
  // state and chests in turn.
  if (version < 18) migrate_construction(sim);
  if (version < 22) migrate_homestead(sim);
  if (version < 23) migrate_equipment(sim);
  if (version < 24) migrate_rest_state(sim);
  if (version < 25) migrate_chests(sim);
  // 23. Chests below 27: the home chest takes the first chest height, lockers their size.
  if (version < 27) {
    // Comes after migrate_chests, so a save below 25 has its chests converted before the heights
    // are set.
    sim.home_chest["h"] = Village::LOCKER_SIZES[0].h;
    for (auto& [key, h] : sim.houses.items()) {
      if (engine::get_text(h, "kind") == "locker") inventory_grid(h);
    }
  }
  // 24.
  if (version < 42) migrate_academies(sim);
  // 25. Town visits, and the metadata of letters, which older saves did not keep.
  if (version < 47) {
    // A saved answer is respected; otherwise having any town bond counts as having visited.
    if (!sim.player.contains("visited_town")) {
      const Value* bonds = engine::find(sim.player, "town_bonds");
      sim.player["visited_town"] = bonds != nullptr && bonds->is_object() && !bonds->empty();
    }
    Quests::migrate_mail_meta(sim);
  }
  // 26. Collecting batches must be sound; kitchens get their settings.
  for (auto& [key, h] : sim.houses.items()) {
    // The only failing exit. By now most of the data has been moved out of result, so neither the
    // village nor the decoded section can be used for a second try.
    if (!Supply::valid_collection(sim, h)) return false;
    Canteen::ensure_config(h);
  }
  // 27. Hunger of villages without a canteen before 56.
  if (version < 56 && !sim.people.empty()) {
    // A ruined canteen does not count, so a village with only a ruin is treated as having none.
    bool canteen = false;
    for (const auto& [key, h] : sim.houses.items()) {
      canteen =
          canteen || (engine::get_text(h, "kind") == "canteen" && !engine::get_bool(h, "ruined"));
    }
    if (!canteen) {
      // Raises hunger to at least 85 and never lowers it: 40 becomes 85, 90 stays, and a resident
      // without a value gets 88.
      for (Value& r : sim.people) r["hunger"] = std::max(engine::get_real(r, "hunger", 88.0), 85.0);
    }
  }
  // 28.
  if (!sim.people.empty() || Quests::has_mail(sim, "canteen_plan")) {
    // Only ever set to true here; when neither condition holds, the value from the player merge
    // stands.
    sim.player["first_household_settled"] = true;
  }
  // 29.
  if (version >= 56) restore_order_footprints(sim);
  // 30. Gestures, policies, waiting statuses.
  for (Value& r : sim.people) {
    // The wait status is refreshed last, once the gesture is cleared and the policy normalized,
    // and after step 26 has checked the collecting batches.
    Work::clear_gesture(r);
    Work::normalize_policy(r);
    Supply::refresh_wait(sim, r);
  }
  // 31. Militia ids as whole numbers; guards released whose post no longer holds.
  Militia::restore(sim);
  // 32.
  Work::homes(sim);
  // 33.
  sim.station_land = -1;
  // 34.
  settle_dock_story(sim);
  // 35.
  return true;
}

}  // namespace vellmar::Migration
