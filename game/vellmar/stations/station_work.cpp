// Station work: one step of a contracted worker, from the paid shift to the stored output.
#include "game/vellmar/stations/station_work.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/freight/freight_jobs.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/village/goods_handoff.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/activities/fields.hpp"
#include "game/vellmar/stations/farmer.hpp"
#include "game/vellmar/activities/field_harvest.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"
#include "game/vellmar/supply/village_supply.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar::Economy {
namespace {

using engine::get_bool;
using engine::get_int;
using engine::get_real;
using engine::get_text;

bool in_shift(double clock) {
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  return clock >= cfg.shift_start_hour / 24.0 && clock < cfg.shift_end_hour / 24.0;
}

MapPoint position(const ResidentRecord& person) {
  return {get_real(person, "x"), get_real(person, "y")};
}

// Seconds of this step left after the walk that just ended.
double on_site(const Village& village, const ResidentRecord& person, double seconds) {
  // Without a journey entry the resident did not spend this step walking, so the whole step
  // counts. Otherwise the recorded time is held between zero and the step: 0.3 of a 0.5 second
  // step gives 0.3, and 0.9 gives 0.5.
  const auto plan = village.journeys.find(get_int(person, "id"));
  return plan == village.journeys.end()
             ? seconds
             : std::clamp(get_real(plan->second, "on_site_time"), 0.0, seconds);
}

// Walks to the bench of the station at the tile; true once there, facing the bench.
bool at_bench(Village& village, ResidentRecord& person, int site, const std::string& kind, int tile,
              double seconds) {
  // The same tile can serve several stances, so the offset is worked out before the walk. While
  // this answers false, callers end the step without doing any bench work.
  const MapPoint offset = Work::station_offset_for_tile(village, site, kind, tile);
  if (!step_to(village, person, tile, seconds, false, offset)) return false;
  person["work_yaw"] = Work::station_yaw(village, site, position(person));
  return true;
}

// The station's own stock takes the whole output now.
bool room_for(BuildingRecord& house, std::string_view item, std::int64_t count) {
  // A ruined house, or a kind that keeps no stock of its own, answers false, and the worker in
  // work_batch then waits with his finished batch.
  if (get_bool(house, "ruined") || !Village::uses_local_stock(get_text(house, "kind"))) {
    return false;
  }
  // The piece is placed in a local grid only to learn whether the full count fits. The real
  // storing is left to output().
  ItemGridRecord trial = inventory_grid(house);
  return Grid::store_piece(trial, item, engine::Value::object(), static_cast<int>(count));
}

bool quiet_beat(std::string_view kind) {
  // These kinds announce their work beat by kind through work_beat. The other kinds go through
  // station_beat with the site.
  return kind == "smith" || kind == "armory" || kind == "workshop" || kind == "weaver" ||
         kind == "kiln";
}

// Rule 11: the armory worker on the defence platform.
bool platform(Village& village, ResidentRecord& person, int site, double seconds) {
  // Every path answers true, so an armory with a running project makes no batch in that step, even
  // when its worker is blocked or still walking.
  const int tile = Supply::work_tile(village, site, current(village, person));
  if (tile < 0) {
    Work::set_status(person, "RESIDENT_PATH_BLOCKED");
    return true;
  }
  Work::set_status(person, "RESIDENT_TO_BUILDING", "armory");
  if (!at_bench(village, person, site, "armory", tile, seconds)) return true;
  Work::working(person, "armory", "RESIDENT_PLATFORM_CONSTRUCTION", "");
  // Only the time left after the walk goes into the project, so the step in which the worker
  // arrives does not count in full.
  build_wall(village, on_site(village, person, seconds));
  return true;
}

// Rule 14: no batch yet; picks the queue entry and starts or collects its batch.
bool start_batch(Village& village, ResidentRecord& person, int site, BuildingRecord& house,
                 int tile, double seconds) {
  const std::string kind = get_text(house, "kind");
  const std::vector<std::string> queue = effective_queue(village, house);
  if (queue.empty()) {
    Work::set_status(person, "RESIDENT_NO_RECIPE", kind);
    return true;
  }
  // The cursor may run past the queue and wraps around: cursor 7 with 5 entries picks entry 2. A
  // negative value is raised to zero first, since the cast to an unsigned type would turn it into
  // a huge index.
  const auto at = static_cast<std::size_t>(std::max<std::int64_t>(0, get_int(house, "cursor")));
  const std::string item = queue[at % queue.size()];
  const Options options = recipes(village, kind);
  const auto option = options.find(item);
  if (option == options.end()) {
    Work::set_status(person, "RESIDENT_NO_RECIPE", kind);
    if (kind == "farm") finish_batch(house);
    return true;
  }
  Supply::Counts materials(option->second.begin(), option->second.end());
  // A farm with a crop already standing needs no seed, so its batch starts with nothing to fetch.
  if (kind == "farm" && !get_text(house, "crop").empty()) materials.clear();
  // Stations with materials hand over to Supply::gather here, and produce() returns to it while
  // the batch has "gathered". Only farms and recipes without materials go on to the plan below.
  if (kind != "farm" && !materials.empty()) {
    Supply::gather(village, person, seconds, site, tile, house, item, materials);
    return true;
  }
  const Supply::SupplyPlanRecord report =
      Supply::plan(village, materials, current(village, person), site);
  // Nothing is collected while anything is missing, so a waiting worker leaves the stores
  // untouched. The status names just the first missing item.
  if (!report["missing"].empty()) {
    if (kind == "farm") {
      Work::set_status(person, "RESIDENT_WAIT_CROP", item);
    } else {
      Work::set_status(person, "RESIDENT_WAIT_ITEM", report["missing"].items().begin().key());
    }
    return true;
  }
  // From the next step produce() sees this batch: it first walks off the parcels one by one, then
  // adds work to "time" from zero.
  house["batch"] = {{"item", item}, {"parcels", _collect(village, report, site)}, {"time", 0.0}};
  return true;
}

// Rule 18: a field is sown, watered and harvested by its worker.
bool tend_field(Village& village, ResidentRecord& person, int site, BuildingRecord& house,
                const std::string& crop) {
  // Sowing comes first so that the moisture and ripeness checks see the new crop. An unripe field
  // ends the step with the batch kept, and the worker returns to it next step.
  if (get_text(house, "crop").empty()) Fields::sow(village, site, house, crop, position(person));
  if (get_real(house, "moisture") <= 0.0) house["moisture"] = Crops::WATERED;
  if (!Crops::ripe(house)) return true;
  // The farming trait counts as one extra skill level: skill 3 with the trait harvests at level 4.
  // A missing skill reads as 1.
  const int level = static_cast<int>(get_int(person, "skill", 1)) +
                    (get_text(person, "trait") == "farming" ? 1 : 0);
  harvest_field(village, house, site, station(village, site), false, level);
  finish_batch(house);
  return true;
}

// Rule 19: work on the batch; stores the output once its time is reached.
bool work_batch(Village& village, ResidentRecord& person, int site, BuildingRecord& house, int tile,
                double seconds) {
  const std::string kind = get_text(house, "kind");
  engine::Value& batch = house["batch"];
  const std::string item = get_text(batch, "item");
  const double full = ConfigDB::cfg().worker_batch_seconds;
  const double before = get_real(batch, "time");
  const double after = before + seconds * batch_rate(village, person, kind, item);
  batch["time"] = after;
  // A beat sounds when the time passes a whole second: 2.9 to 3.1 gives one, 3.1 to 3.3 none. A
  // long step over several seconds still gives one, and reaching the full time gives none.
  if (std::floor(after) > std::floor(before) && std::floor(after) < full) {
    if (quiet_beat(kind)) {
      village.work_beat.emit(kind);
    } else {
      village.station_beat(site);
    }
  }
  // The time stays in the batch past this point, so a worker held up below tries again next step
  // without redoing the work.
  if (after < full) return true;
  const bool production = has_recipes(kind);
  if (production) {
    const VlRecipe* recipe = recipe_for(kind, item);
    // Room is checked before the drop gesture, so the worker does not begin to put down goods that
    // the station cannot take.
    if (recipe == nullptr || !room_for(house, item, recipe->output_count)) {
      Work::clear_gesture(person);
      Work::set_status(person, "RESIDENT_AWAIT_STORAGE");
      return true;
    }
    // Until the gesture reaches its contact the step ends here, with nothing stored and the batch
    // still open.
    if (!village.handoffs->contact(village, person, seconds, "drop", item, site, tile, true)) {
      return true;
    }
  }
  // The batch is finished only after the output is stored. On failure it stays complete, and
  // storing is tried again next step.
  if (!output(village, site, item, false)) {
    Work::clear_gesture(person);
    Work::set_status(person, "RESIDENT_AWAIT_STORAGE");
    return true;
  }
  if (production) {
    village.labor_contact.emit(item == "wood" ? "load_wood" : "load", current(village, person),
                               position(person));
  }
  finish_batch(house);
  return true;
}

// Rules 12 to 20: batch production at a station.
bool produce(Village& village, ResidentRecord& person, int site, BuildingRecord& house,
             double seconds) {
  const std::string kind = get_text(house, "kind");
  const int origin = current(village, person);
  const int tile = Supply::production_kind(kind) ? Supply::work_tile(village, site, origin)
                                                 : station(village, site);
  if (tile < 0) {
    Work::set_status(person, "RESIDENT_PATH_BLOCKED");
    return true;
  }
  engine::Value* batch = engine::find(house, "batch");
  // This test must come before the others: a batch still being gathered is already an object and
  // would otherwise be worked on without its materials.
  if (batch != nullptr && batch->contains("gathered")) {
    Supply::gather(village, person, seconds, site, tile, house, get_text(*batch, "item"),
                   Supply::next_materials(village, house));
    return true;
  }
  // A batch that is present but not an object, such as null, counts as none.
  if (batch == nullptr || !batch->is_object()) {
    return start_batch(village, person, site, house, tile, seconds);
  }
  const std::string item = get_text(*batch, "item");
  engine::Value& parcels = (*batch)["parcels"];
  if (parcels.is_array() && !parcels.empty()) {
    // Parcels are visited in list order, each dropped from the list on arrival. Arriving uses up
    // the step, so two parcels take at least two steps before bench work starts.
    const int from = static_cast<int>(get_int(parcels[0], "site", -1));
    const int stand = Supply::work_tile(village, from, origin);
    if (stand < 0) {
      Work::set_status(person, "RESIDENT_PATH_BLOCKED");
      return true;
    }
    Work::set_status(person, "RESIDENT_FETCH_INPUT", get_text(parcels[0], "item"));
    if (step_to(village, person, stand, seconds)) parcels.erase(parcels.begin());
    return true;
  }
  // A kind's basic output is first sought at a natural deposit, and only when a depot can take it.
  // A state other than WORKING or DONE falls through to ordinary work at the bench.
  if (basic_output(kind) == item && !item.empty()) {
    if (depot_for(village, site, item, origin) < 0) {
      Work::set_status(person, "RESIDENT_WAREHOUSE_FULL");
      return true;
    }
    const int state = vellmar::gather_deposit_for_station(village, person, seconds, kind, site,
                                                          knows(village, kind, item));
    if (state == Deposits::WORKING) return true;
    if (state == Deposits::DONE) {
      finish_batch(house);
      return true;
    }
  }
  Work::set_status(person, "RESIDENT_TO_BUILDING", kind);
  if (!at_bench(village, person, site, kind, tile, seconds)) return true;
  if (kind == "farm") {
    Work::working(person, kind, "RESIDENT_TENDING_CROP", item);
    return tend_field(village, person, site, house, item);
  }
  Work::working(person, kind, "RESIDENT_MAKING_ITEM", item);
  return work_batch(village, person, site, house, tile, seconds);
}

}  // namespace

bool worker(Village& village, ResidentRecord& person, double seconds) {
  // A hand-over that is still finishing takes the whole step, ahead of the shift, pay and contract
  // checks.
  if (village.handoffs->finishing(person, seconds)) return true;
  if (!village.handoffs->runs.empty()) village.handoffs->runs.erase(get_int(person, "id"));
  const int site = static_cast<int>(get_int(person, "contract", -1));
  BuildingRecord* house = village.house(site);
  if (!in_shift(village.clock) || site < 0 || house == nullptr) {
    // A driver's claim ends with the shift, whether or not the driver steps again that day.
    if (house != nullptr && get_text(*house, "kind") == "freight") {
      FreightDispatch::of(village).prune(village);
    }
    settle_pay(village, person);
    return false;
  }
  // Pay is settled before answering false, so a ruined, inactive or paused station leaves no open
  // pay behind.
  if (get_bool(*house, "ruined") || !get_bool(*house, "active", true) || Fields::paused(*house)) {
    settle_pay(village, person);
    return false;
  }
  // A lot under a farm plan branches off before work_shift, so the pay step and the single-field
  // rules below do not apply to it.
  if (engine::has(*house, "farm_plan")) return Fields::work(village, person, seconds, site, *house);
  const std::string kind = get_text(*house, "kind");
  const bool idle_cook =
      kind == "restaurant" && !engine::has(*house, "batch") && !Canteen::needs_batch(village, site);
  // A restaurant cook with no batch open and none needed is charged for 0.35 of the time: 10
  // seconds count as 3.5. When work_shift answers false the step ends with no work done.
  if (!work_shift(village, person, kind, idle_cook ? seconds * 0.35 : seconds)) return true;
  if (site == village.manor_site || kind == "manor") return builder(village, person, seconds);
  // The worker stands idle while the player claims this field, and for the rest of a day on which
  // a now bare field was marked in "hand_day". A field with a crop is tended even on that day.
  if (kind == "farm" && (village.field_claim == site ||
                         (get_text(*house, "crop").empty() && engine::has(*house, "hand_day") &&
                          get_int(*house, "hand_day") == village.day))) {
    Work::set_status(person, "RESIDENT_IDLE");
    return true;
  }
  if (kind == "freight") return Supply::freight(village, person, seconds);
  if (kind == "canteen" || kind == "restaurant") return Canteen::work(village, person, seconds);
  if (kind == "armory") {
    const engine::Value* project = engine::find(Defense::state(village), "expansion");
    // The platform takes only the armory named in the project. Other armories go on making
    // batches.
    if (project != nullptr && get_int(*project, "site", -1) == site) {
      return platform(village, person, site, seconds);
    }
  }
  return produce(village, person, site, *house, seconds);
}

}  // namespace vellmar::Economy
