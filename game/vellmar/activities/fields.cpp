// Managed field groups: ripening, seed sources, the group's summary, planning a group, the beat
// generations, and the hooks through which the village asks about posts and departures.
#include "game/vellmar/activities/fields.hpp"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/subject_hooks.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_weather.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar::Fields {
namespace {

using engine::get_bool;
using engine::get_int;
using engine::get_text;
using engine::Value;

// The generations of the plans (by block) and of the lot records (by lot).
struct Generations {
  std::map<int, std::int64_t> plans;
  std::map<int, std::int64_t> lots;
  // One counter feeds both maps and is raised before its value is stored, so plans and lots do not
  // share a number and a stored generation is at least 1. That leaves 0 to mean "not raised yet"
  // in the lookups.
  std::int64_t last = 0;
};

// Hands out a mutable reference even from a const village, so the const queries below and the code
// that raises a generation work on the same attached record.
Generations& generations(const Village& village) { return village.attached.get<Generations>(); }

// Uses find instead of the map's index operator, so asking about an unknown key adds no entry and
// answers 0.
std::int64_t lookup(const std::map<int, std::int64_t>& table, int key) {
  const auto it = table.find(key);
  return it == table.end() ? 0 : it->second;
}

// Accepts a null record, so the result of village.house(site) can be passed straight in.
bool is_farm(const BuildingRecord* record) {
  return record != nullptr && get_text(*record, "kind") == "farm";
}

// Takes the site as 64 bits so that a contract read from a resident's record is compared without
// being cut down to int first. A contract of -1 matches no lot.
bool listed(const std::vector<int>& sites, std::int64_t site) {
  return std::find(sites.begin(), sites.end(), site) != sites.end();
}

// A production queue or batch that still says something.
bool holds_order(const BuildingRecord& record) {
  // An empty queue or batch counts as no order, so a lot with "queue": [] does not make its group
  // a legacy one.
  const Value* queue = engine::find(record, "queue");
  const Value* batch = engine::find(record, "batch");
  return (queue != nullptr && queue->is_array() && !queue->empty()) ||
         (batch != nullptr && batch->is_object() && !batch->empty());
}

std::string crop_name(std::string_view crop) {
  const Crops::Variety* variety = Crops::variety(crop);
  return variety != nullptr ? variety->name : std::string(crop);
}

// The resident is held elsewhere: a guard post, a short errand, a building job or goods in hand.
bool busy(const ResidentRecord& person) {
  // The job defaults to -1, so a resident without the key is free, while job 0 already counts as
  // held.
  return engine::has(person, "guard_site") || engine::has(person, "short_gather") ||
         get_int(person, "job", -1) >= 0 || !get_text(person, "cargo").empty();
}

Value sites_value(const std::vector<int>& sites) {
  Value out = Value::array();
  for (const int site : sites) out.push_back(site);
  return out;
}

}  // namespace

bool can_mature(const Village& village, int lot, std::string_view crop) {
  if (crop.empty() || !Crops::in_season(crop, village.day)) return false;
  // Only rice has a second growing time. For it the lot matters as well as the crop, so two lots
  // of one group can get different answers on the same day.
  const bool by_water = crop == "rice" && rice_by_water(village, lot);
  const std::int64_t days = Crops::days(crop, by_water);
  const std::int64_t left = Calendar::SEASON_DAYS - Calendar::season_day(village.day);
  // With 12 days left, a crop of 10 days passes at once. One of 15 days passes only if it is in
  // season on day + 15. Only that ripening day is looked at, not the days between.
  return days <= left || Crops::in_season(crop, village.day + days);
}

std::vector<int> sources(Village& village, const std::vector<int>& group, int origin,
                         std::string_view seed) {
  // The group's lots go in ahead of the warehouses and the filter below keeps that order, so the
  // first entry of the result is a lot whenever one of them qualifies.
  std::vector<int> candidates = group;
  for (const int store : village.sites("warehouse")) candidates.push_back(store);
  std::vector<int> out;
  for (const int site : candidates) {
    const BuildingRecord* record = village.house(site);
    if (record == nullptr || get_bool(*record, "ruined") || stored(*record, seed) < 1) continue;
    // A negative work tile means the walker has no place to work at this site from the origin, so
    // its stock is left out even though the seed is there.
    if (Supply::work_tile(village, site, origin) < 0) continue;
    out.push_back(site);
  }
  return out;
}

FarmGroupInfoRecord info(Village& village, int site) {
  const std::vector<int> block = lots(site);
  const std::vector<int> group = plots(village, site);
  std::vector<int> tillable;
  // Tillable lots are looked for in the whole block, not just among the group's plots, because a
  // lot need not be a farm already to be tilled.
  for (const int lot : block) {
    if (till_error(village, lot).empty()) tillable.push_back(lot);
  }
  Value workers = Value::array();
  const ResidentRecord* first = nullptr;
  if (village.people.is_array()) {
    for (const ResidentRecord& person : village.people) {
      if (!listed(group, get_int(person, "contract", -1))) continue;
      // The first match in the order of village.people stands for the group: his id becomes
      // "worker", his cell the origin for seeds, and his status the fallback text.
      if (first == nullptr) first = &person;
      workers.push_back(get_int(person, "id"));
    }
  }
  const int lead = anchor(village, site);
  // Picks the one record the crop is read from: the anchor if there is one, else the lot the first
  // worker is contracted to, else the first lot with an older order. It stays null when none of
  // these exists, and the crop is then empty.
  const BuildingRecord* read = nullptr;
  if (lead >= 0) {
    read = village.house(lead);
  } else if (first != nullptr) {
    read = village.house(static_cast<int>(get_int(*first, "contract", -1)));
  }
  bool legacy = false;
  // Older orders are only looked for without an anchor, so "managed" and "legacy" cannot both be
  // true in the answer.
  if (lead < 0) {
    for (const int lot : group) {
      const BuildingRecord* record = village.house(lot);
      if (!holds_order(*record)) continue;
      legacy = true;
      if (read == nullptr) read = record;
    }
  }
  const Value* plan = read != nullptr ? engine::find(*read, "farm_plan") : nullptr;
  std::string crop;
  if (plan != nullptr) {
    crop = get_text(*plan, "crop");
  } else if (const Value* queue = read != nullptr ? engine::find(*read, "queue") : nullptr;
             queue != nullptr && queue->is_array() && !queue->empty()) {
    const auto n = static_cast<std::int64_t>(queue->size());
    // The cursor is brought into 0..n-1 even when it is negative, since % keeps the sign in C++.
    // With n = 3, a cursor of 7 gives 1, and -1 gives (-1 + 3) % 3 = 2, the last entry.
    const std::int64_t at = ((get_int(*read, "cursor") % n) + n) % n;
    crop = (*queue)[static_cast<std::size_t>(at)].is_string()
               ? (*queue)[static_cast<std::size_t>(at)].get<std::string>()
               : std::string();
  }
  std::int64_t seeds = 0;
  std::string status;
  if (!crop.empty()) {
    // Seeds are counted from where the farmer stands, or from the player when the group has no
    // worker, so the number can change as that person moves to where other stores are reachable.
    const int origin = first != nullptr ? current(village, *first) : current(village, village.player);
    const std::string seed = "seed_" + crop;
    for (const int source : sources(village, group, origin, seed)) {
      seeds += stored(*village.house(source), seed);
    }
    // The warning appears only when no lot of the group can ripen the crop. A single lot that can,
    // such as one with rice by the water, is enough to hold it back.
    const bool any = std::any_of(group.begin(), group.end(),
                                 [&](int lot) { return can_mature(village, lot, crop); });
    if (!any) status = engine::format(engine::tr("FARMS_LATE"), {crop_name(crop)});
  }
  for (const int lot : group) {
    const BuildingRecord& record = *village.house(lot);
    // A seed on its way has left its store, so it is added back here: 4 in the stores and one on
    // the way for the planned crop show as 5. The loop ends at the first trip, so the sowing text
    // is not replaced by the resting one.
    if (const Value* trip = engine::find(record, "seed_trip")) {
      status = engine::tr("FARMS_SOWING");
      if (get_text(*trip, "crop") == crop && !crop.empty()) ++seeds;
      break;
    }
    // Applies only to a bare lot harvested by hand today. The test for the key keeps a lot that
    // lacks it from being matched against the day's number. This text replaces the lateness
    // warning set above.
    if (get_text(record, "crop").empty() && engine::has(record, "hand_day") &&
        get_int(record, "hand_day") == village.day) {
      status = engine::tr("FARMS_REST");
    }
  }
  const bool stopped = plan != nullptr && get_bool(*plan, "paused");
  // A pause outranks every text set above, while the farmer's own status is used only when nothing
  // else had anything to say.
  if (stopped) {
    status = engine::tr("FARMS_PAUSED");
  } else if (status.empty() && first != nullptr) {
    status = Work::status_text(*first);
  }
  const std::string tool = get_text(hotbar_item(village), "item");
  const double base = Rural::field_cost(3.0, Rural::tier(tool));
  // The effort for one lot times the number of tillable lots: with three tillable lots the cost is
  // three times that of one, and with none it is 0. The item in the player's hotbar slot sets the
  // tier, so changing tools changes the figure.
  const double cost = static_cast<double>(tillable.size()) *
                      Skills::effort(village.player, "farm", base);
  return {{"lots", sites_value(block)},
          {"fields", sites_value(group)},
          {"worker", first != nullptr ? get_int(*first, "id") : -1},
          {"workers", std::move(workers)},
          {"crop", crop},
          {"paused", stopped},
          {"seeds", seeds},
          {"tillable", sites_value(tillable)},
          {"cost", cost},
          {"status", status},
          {"managed", lead >= 0},
          {"legacy", legacy}};
}

Result configure(Village& village, int site, std::string_view crop, std::int64_t worker,
                 bool paused) {
  // All refusals come before the loop that returns seeds. Any new check belongs up here too,
  // because from that loop on records are changed and a refusal would leave the group half
  // planned.
  const std::vector<int> group = plots(village, site);
  if (group.empty()) return Result(false, "FIELD_SELECT");
  int lead = anchor(village, site);
  if (!crop.empty()) {
    const Crops::Variety* variety = Crops::variety(crop);
    if (variety == nullptr) return Result(false, "FIELD_SELECT");
    const Value* current_plan = lead >= 0 ? engine::find(*village.house(lead), "farm_plan") : nullptr;
    // A crop that has gone out of season is still accepted when the plan already holds it, so the
    // farmer or the pause can be changed without giving up the crop.
    const bool kept = current_plan != nullptr && get_text(*current_plan, "crop") == crop;
    if (!Crops::in_season(crop, village.day) && !kept) {
      return Result(false, "CROP_NOT_IN_SEASON", {variety->name});
    }
  }
  ResidentRecord* chosen = nullptr;
  if (worker >= 0) {
    chosen = Residents::find_resident(village, worker);
    if (chosen == nullptr || !Defense::eligible(village, *chosen)) {
      return Result(false, "POST_INELIGIBLE");
    }
    if (Mining::site_for(village, *chosen) >= 0) return Result(false, "POST_LEAVE_MINE");
    const std::int64_t contract = get_int(*chosen, "contract", -1);
    const bool here = listed(group, contract);
    // Being busy or under contract bars only an outsider. A worker of this very group may be
    // chosen again while he carries goods or runs an errand, since the steps below release him
    // first.
    if (!here && (contract >= 0 || busy(*chosen))) return Result(false, "POST_LEAVE_JOB");
    // An existing anchor keeps the plan. Without one it goes to the lot the chosen worker already
    // holds, and failing that to the group's first lot.
    if (here && lead < 0) lead = static_cast<int>(contract);
  }
  if (lead < 0) lead = group.front();

  for (const int lot : group) {
    BuildingRecord& record = *village.house(lot);
    // Must come before the keys are erased: a bare lot's batch is what tells which seed was
    // fetched and from where, and once it is gone that seed could not be given back.
    return_seed(village, lot, record);
    // The plan is erased from every lot, the anchor included, and written again once at the end,
    // so the group cannot end up with two plans.
    for (const char* key : {"batch", "queue", "cursor", "farm_plan"}) record.erase(key);
    record["active"] = true;
  }
  const std::int64_t chosen_id = chosen != nullptr ? get_int(*chosen, "id") : -1;
  for (ResidentRecord& person : village.people) {
    if (!listed(group, get_int(person, "contract", -1))) continue;
    // Pay is settled while the contract still names the lot. The chosen farmer is passed over
    // unless the plan is paused, so planning another crop does not cut his running pay short.
    if (get_int(person, "id") != chosen_id || paused) Economy::settle_pay(village, person);
    // This also clears the chosen farmer's contract if he already worked here. He gets it back
    // after the loop, now pointing at the anchor.
    person["contract"] = -1;
    Work::release(person);
    cancel_action(village, person);
    Work::set_status(person, "RESIDENT_IDLE");
  }
  if (chosen != nullptr) {
    // Needed for a farmer from outside the group, whom the loop above did not touch. For one
    // already released there it is a second call.
    Work::release(*chosen);
    (*chosen)["contract"] = lead;
  }
  (*village.house(lead))["farm_plan"] = {{"crop", std::string(crop)}, {"paused", paused}};
  Generations& memo = generations(village);
  // Keyed by the remainder, as in plan_generation, so any lot of the block finds the same entry. A
  // beat begun under the former plan holds a lower number and no longer matches.
  memo.plans[lead % Land::CELL_COUNT] = ++memo.last;
  ++village.inventory_revision;
  return Result(true, "FARMS_DONE");
}

void cancel_action(Village& village, ResidentRecord& person) {
  // The beat is dropped whatever the resident is doing. The gesture and status are reset only for
  // farm work, so someone busy with another kind of work keeps his.
  drop_beat(village, get_int(person, "id"));
  if (get_text(person, "work_kind") != "farm") return;
  Work::clear_gesture(person);
  Work::set_status(person, "RESIDENT_IDLE");
}

bool paused(const BuildingRecord& record) {
  const Value* plan = engine::find(record, "farm_plan");
  return plan != nullptr && plan->is_object() && get_bool(*plan, "paused");
}

std::int64_t plan_generation(const Village& village, int site) {
  // Without this test a site that is not on the lots could have the same remainder as a block and
  // be given that block's generation.
  if (!on_lots(site)) return 0;
  return lookup(generations(village).plans, site % Land::CELL_COUNT);
}

std::int64_t lot_generation(const Village& village, int lot) {
  return lookup(generations(village).lots, lot);
}

// The pointer leads into the resident's walking record, so it must not be kept past drop_beat or
// the removal of that journey.
FieldBeatRecord* beat(Village& village, std::int64_t id) {
  const auto journey = village.journeys.find(id);
  if (journey == village.journeys.end() || !journey->second.is_object()) return nullptr;
  Value* found = engine::find(journey->second, BEAT);
  return found != nullptr && found->is_object() ? found : nullptr;
}

void drop_beat(Village& village, std::int64_t id) {
  const auto journey = village.journeys.find(id);
  if (journey != village.journeys.end() && journey->second.is_object()) {
    // Only the beat's key goes and the rest of the walking record stays. With no journey or no
    // beat nothing happens, so callers need not check first.
    journey->second.erase(std::string(BEAT));
  }
}

void raise_lot_generation(Village& village, int lot) {
  Generations& memo = generations(village);
  // A farm removed and built again on the same lot gets a new number each time, so a beat from the
  // earlier farm cannot be taken for one on the new record.
  memo.lots[lot] = ++memo.last;
}

bool post_taken(const Village& village, int site) {
  if (!is_farm(village.house(site))) return false;
  const int lead = anchor(village, site);
  // The anchor itself is not taken, as its contract is the group's one post, and in a block
  // without an anchor each lot may still have its own.
  return lead >= 0 && lead != site;
}

void resident_leaving(Village& village, ResidentRecord& person) {
  // A resident without a contract passes -1, which is no farm, so release_seeds has nothing to do.
  release_seeds(village, static_cast<int>(get_int(person, "contract", -1)));
}

void house_added(Village& village, const HouseAdded& added) {
  if (added.kind == "farm") raise_lot_generation(village, added.site);
}

}  // namespace vellmar::Fields
