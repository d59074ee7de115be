// One resident's part of the fixed step: health, meals, hand-offs, carrying goods home and work.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/value_slot.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/village/goods_handoff.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/labour/player_fields.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/stations/station_work.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/life/village_life.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/village/cancel_work.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"
#include "game/vellmar/supply/village_supply.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {
namespace {

using engine::get_int;
using engine::get_real;
using engine::get_text;

// Puts a resident that stands just outside the map back on its edge, and leaves one alone while
// current() finds a cell for it. A position at x = -0.55 moves to -0.499, a shift of 0.051; one at
// x = -0.7 would need 0.201, which is over the 0.1 limit, and stays as it is.
void keep_on_map(Village& village, ResidentRecord& person) {
  if (current(village, person) >= 0) return;
  const double x = get_real(person, "x");
  const double y = get_real(person, "y");
  const double cx = std::clamp(x, -0.499, Land::W - 0.501);
  const double cy = std::clamp(y, -0.499, Land::H - 0.501);
  if (std::hypot(cx - x, cy - y) >= 0.1) return;
  person["x"] = cx;
  person["y"] = cy;
  village.journeys.erase(get_int(person, "id"));
}

// Adds time to a shift that is already open; a resident without a "pay" object gains nothing. The
// sum stops at shift_pay_seconds: with a limit of 100, 99.98 plus a step of 0.05 is stored as 100.
void accrue_pay(ResidentRecord& person, double dt) {
  engine::Value* pay = engine::find(person, "pay");
  if (!pay || !pay->is_object()) return;
  const double limit = ConfigDB::cfg().shift_pay_seconds;
  (*pay)["seconds"] = std::min(limit, get_real(*pay, "seconds") + dt);
}

// The home counts only while a house still stands on home_site. With no home, or one that is gone,
// the manor site is returned.
int home_or_manor(const Village& village, const ResidentRecord& person) {
  const auto home = static_cast<int>(get_int(person, "home_site", -1));
  return home >= 0 && village.house(home) ? home : village.manor_site;
}

bool on_arch(const Village& village, const ResidentRecord& person) {
  // Most villages have no arch: the resident's cell is only worked out when there is one.
  if (!village.arches.is_array() || village.arches.empty()) return false;
  const int cell = current(village, person);
  if (cell < 0) return false;
  return std::any_of(village.arches.begin(), village.arches.end(),
                     [cell](const engine::Value& c) { return engine::to_int(c) == cell; });
}

// Below 30 hp the resident seeks care; true when it is still too weak to do anything else.
bool heal(Village& village, ResidentRecord& person, double dt) {
  if (get_real(person, "hp") >= 100.0) return false;
  const std::vector<int> clinics = village.sites("clinic");
  if (get_real(person, "hp") < 30.0) {
    Canteen::abort_dining(village, person);
    Work::set_status(person, "RESIDENT_RECOVERING");
    const int goal = clinics.empty() ? home_or_manor(village, person) : clinics.front();
    step_to(village, person, goal, dt, false);
  }
  // Healing needs food but not arrival: the rate depends on whether the village has a clinic, not
  // on where the resident stands. From 20 hp to 30 takes 10 s with a clinic and about 42 s without
  // one.
  if (get_real(person, "hunger") > 0.0) {
    const double rate = clinics.empty() ? 0.24 : 1.0;
    person["hp"] = std::min(100.0, get_real(person, "hp") + dt * rate);
  }
  // Read again after the healing above, so a resident lifted to 30 in this step can use the rest
  // of it.
  return get_real(person, "hp") < 30.0;
}

// Stores a carrier's load at its depot; done for this step either way.
void carry_to_depot(Village& village, ResidentRecord& person, double dt) {
  accrue_pay(person, dt);
  const std::string cargo = get_text(person, "cargo");
  const int cell = current(village, person);
  const auto preferred = static_cast<int>(get_int(person, "depot", village.MARKET));
  const int depot = depot_for(village, preferred, cargo, cell, person);
  if (depot < 0) {
    Construction::cancel_work(village, person);
    return;
  }
  person["depot"] = depot;
  Work::set_status(person, "RESIDENT_STORING", cargo);
  const BuildingRecord* target = village.house(depot);
  // The contract's house is tested for null before its kind is read. A freight driver hands over
  // through handoffs->contact at a work tile; other carriers simply walk to the depot.
  const bool driver =
      target && get_int(person, "contract", -1) >= 0 &&
      village.house(static_cast<int>(get_int(person, "contract"))) &&
      get_text(*village.house(static_cast<int>(get_int(person, "contract"))), "kind") == "freight";
  bool arrived = false;
  if (driver) {
    const int tile = Supply::work_tile(village, depot, cell);
    arrived =
        tile >= 0 && village.handoffs->contact(village, person, dt, "drop", cargo, depot, tile);
  } else {
    arrived = step_to(village, person, depot, dt, true);
  }
  if (!arrived) return;
  BuildingRecord& house = *village.house(depot);
  int load = static_cast<int>(get_int(person, "load"));
  int stored = 0;
  // Units go in one at a time until the depot refuses one. A load of 5 with room for 3 ends with
  // stored at 3 and load at 2, and those 2 are laid on the ground below.
  while (load > 0 && store_one(village, house, cargo, person)) {
    --load;
    ++stored;
  }
  if (stored > 0 && engine::get_bool(person, "direct_supply") &&
      Economy::has_recipes(get_text(house, "kind"))) {
    Quests::record(village, "cross_supply");
  }
  if (stored > 0 && engine::has(person, "short_gather")) {
    person.erase("short_gather");
    village.player["short_gather_receipt"] = {{"site", depot}, {"item", cargo}, {"amount", stored}};
    village.log_key("SHORT_GATHER_DONE",
                    engine::Value::array({cargo, stored, get_text(house, "kind")}));
  }
  if (stored > 0) {
    const MapPoint at{get_real(person, "x"), get_real(person, "y")};
    village.labor_contact.emit(cargo == "wood" ? "load_wood" : "load", cell, at);
  }
  if (load > 0 && cell >= 0) {
    drop_goods(village, cell, cargo, load, depot, engine::get_bool(person, "recovery_harvest"),
               static_cast<int>(get_int(person, "harvest_site", -1)),
               engine::find(person, "pocket") ? person["pocket"] : engine::Value::object(), person);
  }
  // Wiped after drop_goods, which still needs pocket, recovery_harvest and harvest_site. A key
  // left behind would be taken for a property of the next load.
  person["cargo"] = "";
  person["load"] = 0;
  for (const char* key : {"cargo_quality", "cargo_meta", "pocket", "recovery_harvest",
                          "harvest_site", "direct_supply", "depot"}) {
    person.erase(key);
  }
}

// A resident's errand for wood or rock; true while it keeps the resident busy.
bool errand(Village& village, ResidentRecord& person, double dt) {
  const std::string item = get_text(person, "short_gather");
  const std::string task = item == "wood" ? "timber" : "quarry";
  const int depot = Residents::short_gather_depot(village, person, item);
  if (depot >= 0 && get_int(person, "contract", -1) < 0 && Mining::site_for(village, person) < 0 &&
      Work::allowed(person, task) &&
      Deposits::gather_deposit_for_station(village, person, depot, dt) > 0) {
    return true;
  }
  // A blocked errand is dropped instead of being tried again, so the message is logged once for it
  // and the resident goes on to other work in the same step.
  person.erase("short_gather");
  person.erase("resource_site");
  village.log_key("SHORT_GATHER_BLOCKED");
  return false;
}

// The clock is a fraction of a day. A shift from 6 to 18 runs from 0.25 up to but not including
// 0.75, and its start must come before its end within one day.
bool off_shift(double clock) {
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  return clock < cfg.shift_start_hour / 24.0 || clock >= cfg.shift_end_hour / 24.0;
}

}  // namespace

// The checks below form a ladder: recovery, childhood, weakness, battle, meal, starvation,
// hand-off, carrying, errand, militia duty, then work or rest. The first one that claims the
// resident ends the step, so moving a check changes what takes precedence.
void step_resident(Village& village, ResidentRecord& person, double dt) {
  keep_on_map(village, person);
  engine::slot(person, "moving") = false;
  Work::clear_gesture(person);
  engine::Value& cool = engine::slot(person, "cool");
  cool = std::max(0.0, engine::to_real(cool) - dt);
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  const double decay =
      static_cast<double>(Economy::learned(village, "granary") ? cfg.canteen_hunger_decay_granary
                                                               : cfg.canteen_hunger_decay_base);
  engine::Value& hunger = engine::slot(person, "hunger");
  // The decay is the hunger lost in one day: at 40, steps that add up to Calendar::DAY take 40
  // off. Zero means starving.
  hunger = std::max(0.0, engine::to_real(hunger) - dt * decay / Calendar::DAY);
  if (get_real(person, "hp") <= 0.0) {
    Canteen::abort_dining(village, person);
    Defense::wound(village, person);
  }
  // With recover_day at 5 the resident does nothing but recover through day 4. On day 5 it gets
  // full hp and carries on with this same step.
  if (engine::has(person, "recover_day")) {
    Canteen::abort_dining(village, person);
    if (get_int(person, "recover_day") > village.day) {
      Work::set_status(person, "RESIDENT_RECOVERING");
      Economy::settle_pay(village, person);
      return;
    }
    person.erase("recover_day");
    person["hp"] = 100;
  }
  if (get_int(person, "young_until") > village.day) {
    Work::set_status(person, "RESIDENT_CHILD");
    meal(village, person, dt);
    return;
  }
  if (on_arch(village, person)) person["mood"] = std::max(80.0, get_real(person, "mood"));
  if (heal(village, person, dt)) return;
  if (village.battle > 0.0 && Residents::can_defend(village, person)) {
    Canteen::abort_dining(village, person);
    fight_raiders(village, person, dt);
    return;
  }
  // Comes before the meal, because a resident that is dining leaves the step there and its pay
  // would stay open.
  if (engine::has(person, "pay") && off_shift(village.clock)) Economy::settle_pay(village, person);
  if (meal(village, person, dt)) return;
  const engine::Value* cargo = engine::find(person, "cargo");
  const bool carrying = cargo != nullptr && cargo->is_string() &&
                        !cargo->get_ref<const std::string&>().empty() &&
                        get_int(person, "load") > 0;
  // A starving resident with empty hands goes home to wait; one with a load still gets the chance
  // to deliver it.
  if (get_real(person, "hunger") <= 0.0 && !carrying) {
    Work::set_status(person, "RESIDENT_WAIT_MEAL");
    step_to(village, person, home_or_manor(village, person), dt, true);
    return;
  }
  if (village.handoffs->finishing(person, dt)) {
    accrue_pay(person, dt);
    return;
  }
  // A carrier that holds a job is not sent to a depot here; it falls through to the checks below.
  if (carrying && get_int(person, "job", -1) < 0) {
    carry_to_depot(village, person, dt);
    return;
  }
  if (engine::has(person, "short_gather") && errand(village, person, dt)) return;
  if (Militia::duty(village, person, dt)) return;
  if (!Mining::shift(village, person, dt) && !Economy::worker(village, person, dt)) {
    rest(village, person, dt);
  }
}

}  // namespace vellmar
