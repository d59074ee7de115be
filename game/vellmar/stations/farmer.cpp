// The farmer's loop: choosing the next piece of field work, the walk to its stance, the beat and
// its effect, the seed fetch, carrying the harvest and the waiting statuses.
#include "game/vellmar/stations/farmer.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/vellmar/activities/field_harvest.hpp"
#include "game/vellmar/activities/fields.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/freight/ground_hauling.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_weather.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar::Fields {
namespace {

using engine::get_int;
using engine::get_real;
using engine::get_text;
using engine::Value;

// How far a stance may lie from its tile's centre toward the lot.
constexpr double STANCE_REACH = 0.34;
// Positions closer than this are the same place.
constexpr double SAME_PLACE = 1e-6;

MapPoint position(const ResidentRecord& person) {
  return {get_real(person, "x"), get_real(person, "y")};
}

MapPoint centre(int tile) {
  const Cell c = Land::cell(tile);
  return {static_cast<double>(c.x), static_cast<double>(c.y)};
}

// Stored as a plain two-element array, the only shape point_of accepts when the beat is read back.
Value point_value(MapPoint p) { return Value::array({p.x, p.y}); }

MapPoint point_of(const Value& v) {
  if (!v.is_array() || v.size() != 2) return {};
  return {engine::to_real(v[0]), engine::to_real(v[1])};
}

// A bare lot may already carry a seed_trip, because the seed is fetched before the crop is set.
bool bare(const BuildingRecord& field) { return get_text(field, "crop").empty(); }

// A lot without hand_day is never held back. One that has it is skipped for sowing only while the
// stored day equals village.day.
bool hand_harvested_today(const Village& village, const BuildingRecord& field) {
  return engine::has(field, "hand_day") && get_int(field, "hand_day") == village.day;
}

// Seconds of this step the walk left over.
double left_over(const Village& village, std::int64_t id, double seconds) {
  // Without a journey entry the whole step counts as left over. Otherwise the clamp keeps the beat
  // from getting more time than this step has: on_site_time 0.2 in a 0.5 second step gives 0.2.
  const auto journey = village.journeys.find(id);
  if (journey == village.journeys.end()) return seconds;
  return std::clamp(get_real(journey->second, "on_site_time"), 0.0, seconds);
}

// The beat may go on: the same plan, lot record, day and place, and (before its effect) still
// work to do of the kind it began for.
bool may_continue(Village& village, const ResidentRecord& farmer, int site,
                  const BuildingRecord& record, const FieldBeatRecord& beat) {
  if (get_text(farmer, "status") != "RESIDENT_TENDING_CROP") return false;
  if (get_int(beat, "day") != village.day) return false;
  // Testing for farm_plan first also protects the sow branch below, which indexes it in a const
  // record where a missing key cannot be added.
  if (!record.contains("farm_plan") || get_int(beat, "plan") != plan_generation(village, site)) {
    return false;
  }
  const int target = static_cast<int>(get_int(beat, "target", -1));
  const BuildingRecord* field = village.house(target);
  // A claim on the lot stops the beat even after its effect, and so does a changed lot generation,
  // which means the beat was begun for an earlier state of the lot.
  if (target == village.field_claim || field == nullptr ||
      get_int(beat, "field") != lot_generation(village, target)) {
    return false;
  }
  const MapPoint began = point_of(beat["position"]);
  const MapPoint now = position(farmer);
  if (std::abs(began.x - now.x) > SAME_PLACE || std::abs(began.y - now.y) > SAME_PLACE) {
    return false;
  }
  // Past the middle the effect has already changed the lot: a sown one, for example, is no longer
  // bare and has lost its seed_trip. Testing the work again would cut off the second half of the
  // gesture.
  if (get_real(beat, "progress") >= 0.5) return true;
  const std::string action = get_text(beat, "action");
  const std::string crop = get_text(beat, "crop");
  // Sowing needs the fetched seed, the beat and the plan to agree on one crop, so a plan changed
  // during the gesture stops it before the seed is used.
  if (action == "sow") {
    const Value* trip = engine::find(*field, "seed_trip");
    return bare(*field) && trip != nullptr && get_text(*trip, "crop") == crop &&
           get_text(record["farm_plan"], "crop") == crop && can_mature(village, target, crop);
  }
  if (get_text(*field, "crop") != crop) return false;
  return action == "harvest" ? Crops::ripe(*field) : Crops::needs_water(*field);
}

// The beat's effect, once, as its progress passes the middle.
void effect(Village& village, ResidentRecord& farmer, const FieldBeatRecord& beat) {
  const int target = static_cast<int>(get_int(beat, "target", -1));
  BuildingRecord* field = village.house(target);
  if (field == nullptr || get_text(*field, "kind") != "farm") return;
  const std::string action = get_text(beat, "action");
  const MapPoint at = point_of(beat["position"]);
  if (action == "harvest") {
    // personal is false, so the produce is left at the farmer's own tile, where a later step of
    // work can carry it off through pickup_goods.
    harvest_field(village, *field, target, current(village, farmer), false,
                  Crops::farmer_level(farmer));
  } else if (action == "water") {
    // The contact is signalled only if water_field returns something non-empty.
    if (!water_field(village, target).empty()) village.labor_contact.emit("water", target, at);
  } else if (action == "sow") {
    sow(village, target, *field, get_text(beat, "crop"), at);
  }
}

// Advances the farmer's stored beat by the seconds: the gesture, the effect at the middle, and
// the beat's end at its full length.
void advance(Village& village, ResidentRecord& farmer, double seconds) {
  const std::int64_t id = get_int(farmer, "id");
  FieldBeatRecord* stored_beat = beat(village, id);
  if (stored_beat == nullptr) return;
  const double before = get_real(*stored_beat, "progress");
  // Progress runs from 0 to 1 over ACTION_SECONDS: a step of 0.2 seconds adds 0.25. Negative
  // seconds add nothing, and time beyond the end of the beat is dropped.
  const double after = std::min(1.0, before + std::max(0.0, seconds) / ACTION_SECONDS);
  (*stored_beat)["progress"] = after;
  const FieldBeatRecord now = *stored_beat;  // the effect may change what the journeys hold
  const std::string action = get_text(now, "action");
  const std::string crop = get_text(now, "crop");
  farmer["moving"] = false;
  farmer["work_action"] = action;
  farmer["work_progress"] = after;
  farmer["work_tool"] = std::string(farm_tool(action));
  if (action == "sow") {
    farmer["work_item"] = "seed_" + crop;
  } else {
    // Without this the seed of an earlier sowing would stay in the record while he waters or
    // harvests.
    farmer.erase("work_item");
  }
  const int target = static_cast<int>(get_int(now, "target", -1));
  farmer["work_yaw"] = Work::look_yaw(Land::lot_point(target), point_of(now["position"]));
  Work::working(farmer, "farm", "RESIDENT_TENDING_CROP", crop);
  // Comparing the progress before and after makes the effect happen once: 0.4 to 0.65 triggers it,
  // 0.5 to 0.75 does not. A single long step from 0 to 1 both applies the effect and ends the
  // beat.
  if (before < 0.5 && after >= 0.5) effect(village, farmer, now);
  if (after >= 1.0) drop_beat(village, id);
}

// The tile the farmer works the lot from: the cell beside the lot's cell on the lot's side (the
// row above for the first two bands, below for the others), or the station when that one cannot
// be stood on or reached.
int stance_tile(Village& village, int origin, int lot, int station) {
  const Cell cell = Land::cell(lot);
  // A lot at cell (5, 8) is worked from (5, 7) in band 2 and from (5, 9) in band 3.
  const int tile = Land::index({cell.x, band(lot) <= 2 ? cell.y - 1 : cell.y + 1});
  // The sign test must come first so that the walkability and route checks never get a negative
  // tile.
  if (tile < 0 || !Economy::_dry_walkable(village, tile) ||
      cached_route(village, origin, tile, true).empty()) {
    return station;
  }
  return tile;
}

// Walks to the lot's stance, paid, and begins the beat there.
void approach(Village& village, ResidentRecord& farmer, double seconds, int site,
              const BuildingRecord& record, int lot, std::string_view action, int station) {
  // The shift is settled before any movement; when work_shift refuses, he neither walks nor begins
  // a beat in this step.
  if (!Economy::work_shift(village, farmer, "farm", seconds)) return;
  Work::set_status(farmer, "RESIDENT_TO_BUILDING", "farm");
  const int tile = stance_tile(village, current(village, farmer), lot, station);
  const MapPoint middle = centre(tile);
  const MapPoint toward = Land::lot_point(lot);
  // Each axis is limited separately. A lot point 1.0 straight below the tile's centre gives the
  // offset (0, 0.34), so he stands near the lot's edge but still on his own tile.
  const MapPoint preferred{std::clamp(toward.x - middle.x, -STANCE_REACH, STANCE_REACH),
                           std::clamp(toward.y - middle.y, -STANCE_REACH, STANCE_REACH)};
  const MapPoint offset = Work::dry_stance(village, middle, preferred);
  // Until step_to reports arrival the call ends here, and the next step chooses the lot and stance
  // afresh from where he then is.
  if (!step_to(village, farmer, tile, seconds, true, offset)) return;
  const std::int64_t id = get_int(farmer, "id");
  const BuildingRecord& field = *village.house(lot);
  const std::string crop =
      action == "sow" ? get_text(record["farm_plan"], "crop") : get_text(field, "crop");
  // Day, plan, field, crop and position are what may_continue compares later, so they are taken on
  // arrival. A new key here that should end a beat needs its own test there.
  village.journeys[id][std::string(BEAT)] = {{"day", village.day},
                                             {"plan", plan_generation(village, site)},
                                             {"field", lot_generation(village, lot)},
                                             {"target", lot},
                                             {"action", std::string(action)},
                                             {"crop", crop},
                                             {"position", point_value(position(farmer))},
                                             {"progress", 0.0}};
  // The rest of the step goes into the gesture at once, which also gives the farmer the status
  // that may_continue requires in the next step.
  advance(village, farmer, left_over(village, id, seconds));
}

// Walks, paid, to the first store holding the seed; there one unit becomes the bare lot's trip.
void fetch(Village& village, ResidentRecord& farmer, double seconds, int lot, int source,
           const std::string& crop) {
  if (!Economy::work_shift(village, farmer, "farm", seconds)) return;
  const std::string seed = "seed_" + crop;
  Work::set_status(farmer, "RESIDENT_FETCH_INPUT", seed);
  const int tile = Supply::work_tile(village, source, current(village, farmer));
  if (tile < 0 || !step_to(village, farmer, tile, seconds)) return;
  BuildingRecord* store = village.house(source);
  // The trip is written only after a unit has really left the store. It is kept on the lot and not
  // on the farmer, so work finds it again by scanning the group.
  if (store == nullptr || pull(village, *store, seed, 1) < 1) return;
  (*village.house(lot))["seed_trip"] = {{"crop", crop}, {"source", source}};
}

}  // namespace

// Sowing and an unknown action both give an empty view, so the result cannot tell them apart.
std::string_view farm_tool(std::string_view action) {
  for (const FarmTool& entry : FARM_TOOLS) {
    if (entry.action == action) return entry.tool;
  }
  return {};
}

void sow(Village& village, int lot, BuildingRecord& field, std::string_view crop, MapPoint at) {
  // The trip goes first so that the same seed cannot be sown again or returned. Clearing comes
  // before crop and moisture are set, so it cannot undo them.
  field.erase("seed_trip");
  Crops::clear(field, true);
  field["crop"] = std::string(crop);
  if (rain_strength(village) > 0.0 || (crop == "rice" && rice_by_water(village, lot))) {
    field["moisture"] = Crops::WATERED;
  }
  village.labor_contact.emit("sow", lot, at);
}

bool work(Village& village, ResidentRecord& farmer, double seconds, int site,
          BuildingRecord& record) {
  const std::int64_t id = get_int(farmer, "id");
  const int origin = current(village, farmer);
  const int station = Supply::work_tile(village, site, origin);
  if (station < 0) {
    Economy::settle_pay(village, farmer);
    Work::set_status(farmer, "RESIDENT_PATH_BLOCKED");
    return true;
  }
  // A beat that may go on takes precedence over choosing new work. If work_shift refuses, it stays
  // stored with its progress; if it may not go on, it is dropped and the same step looks for other
  // work.
  if (const FieldBeatRecord* running = beat(village, id)) {
    if (may_continue(village, farmer, site, record, *running)) {
      if (Economy::work_shift(village, farmer, "farm", seconds)) advance(village, farmer, seconds);
      return true;
    }
    drop_beat(village, id);
  }

  // Each kind of work keeps the last lot in band order that asks for it.
  const std::string crop = get_text(record["farm_plan"], "crop");
  const std::vector<int> group = plots(village, site);
  int ready = -1, dry = -1, trip = -1, sowable = -1;
  std::string waiting;
  for (const int lot : group) {
    const BuildingRecord& field = *village.house(lot);
    // This comes before the claim test, so a claimed lot with a fetched seed is still remembered
    // and its trip is dealt with below.
    if (field.contains("seed_trip")) {
      trip = lot;
      continue;
    }
    if (lot == village.field_claim) continue;
    if (Crops::ripe(field)) {
      ready = lot;
    } else if (Crops::needs_water(field)) {
      dry = lot;
    } else if (bare(field)) {
      if (!hand_harvested_today(village, field) && can_mature(village, lot, crop)) sowable = lot;
    } else {
      waiting = get_text(field, "crop");
    }
  }
  // Ripe lots go before dry ones, and both before a seed already fetched. With ready 4 and dry 7,
  // lot 4 is harvested now and lot 7 waits for a later step.
  if (ready >= 0 || dry >= 0) {
    approach(village, farmer, seconds, site, record, ready >= 0 ? ready : dry,
             ready >= 0 ? "harvest" : "water", station);
    return true;
  }
  if (trip >= 0) {
    BuildingRecord& field = *village.house(trip);
    const std::string seed_crop = get_text(field["seed_trip"], "crop");
    // The seed no longer fits the lot or the plan, for instance after the planned crop changed, so
    // it goes back and this step does nothing else.
    if (!bare(field) || seed_crop != crop || !can_mature(village, trip, seed_crop)) {
      return_seed(village, trip, field);
    } else if (trip == village.field_claim) {
      Work::set_status(farmer, "RESIDENT_IDLE");
    } else {
      approach(village, farmer, seconds, site, record, trip, "sow", station);
    }
    // Returning here for every open trip keeps him from fetching a second seed before the first is
    // sown or returned.
    return true;
  }
  if (sowable >= 0) {
    const std::vector<int> from = sources(village, group, origin, "seed_" + crop);
    if (!from.empty()) {
      fetch(village, farmer, seconds, sowable, from.front(), crop);
      return true;
    }
  }
  // Carrying comes last: it is reached when no lot needs work, or when a lot could be sown but no
  // source has the seed.
  for (const int lot : group) {
    if (pickup_goods(village, farmer, seconds, lot, true)) return true;
  }
  Economy::settle_pay(village, farmer);
  // A sowable lot at this point means that no source was found, so the missing seed is reported
  // ahead of any growing crop.
  if (sowable >= 0) {
    Work::set_status(farmer, "RESIDENT_WAIT_ITEM", "seed_" + crop);
  } else if (!waiting.empty()) {
    Work::set_status(farmer, "RESIDENT_WAIT_CROP", waiting);
  } else {
    Work::set_status(farmer, "RESIDENT_IDLE");
  }
  return true;
}

}  // namespace vellmar::Fields
