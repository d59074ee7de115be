// The village's fixed-step update: the halt rules, the clock, the player, the world and, in
// order, every resident.
#include "game/vellmar/clock/update.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "game/vellmar/activities/inn_visits.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/activities/visits.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"
#include "game/vellmar/data/weather.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/prosperity/prosperity.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/labour/station_hand.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/life/village_life.hpp"
#include "game/vellmar/player/craft.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/goods_handoff.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar {
namespace {

bool halted(const Village& village) {
  if (engine::get_bool(village.player, "passed_out")) return true;
  if (const engine::Value* defense = engine::find(village.player, "defense")) {
    const engine::Value* match = engine::find(*defense, "match");
    if (match && !match->is_null() && !match->empty()) return true;
  }
  return can_answer_alarm(village);
}

void player_vitals(Village& village, double dt) {
  PlayerRecord& player = village.player;
  player["grace"] = std::max(0.0, engine::get_real(player, "grace") - dt);
  if (!(village.battle > 0.0)) {
    player["hp"] = std::min(100.0, engine::get_real(player, "hp") + 0.25 * dt);
  }
}

// A handle on one resident of the step's roll: the id, and where it stood when the roll was
// taken. Looking it up again each time keeps it valid whatever the residents before it did.
struct RollEntry {
  std::int64_t id = 0;
  std::size_t index = 0;
};

ResidentRecord* find_resident(Village& village, const RollEntry& entry) {
  engine::Value& people = village.people;
  if (!people.is_array()) return nullptr;
  if (entry.index < people.size() && engine::get_int(people[entry.index], "id") == entry.id) {
    return &people[entry.index];
  }
  for (ResidentRecord& person : people) {
    if (engine::get_int(person, "id") == entry.id) return &person;
  }
  return nullptr;
}

void step_residents(Village& village, double dt) {
  std::vector<RollEntry> roll;
  if (village.people.is_array()) {
    roll.reserve(village.people.size());
    for (std::size_t i = 0; i < village.people.size(); ++i) {
      roll.push_back({engine::get_int(village.people[i], "id"), i});
    }
  }
  // A resident who left during the loop is not stepped: its record went with it, and stepping
  // what the roll knew of it would take servings, goods or work for someone no longer here.
  for (const RollEntry& entry : roll) {
    if (ResidentRecord* person = find_resident(village, entry)) step_resident(village, *person, dt);
  }
}

}  // namespace

void update(Village& village, double dt) {
  if (halted(village)) return;
  // Every resident's step asks who works which mine: the index is held to the records first.
  Mining::recheck_index(village);
  const double until_rest =
      std::max(0.0, (1.0 + Calendar::CUTOFF - Calendar::timeline(village.clock)) * Calendar::DAY);
  const bool forced = dt >= until_rest - 0.00001;
  dt = std::min(dt, until_rest);

  if (!engine::get_bool(village.player, "inside_manor")) {
    Economy::update_hand(village, dt);
    Craft::advance(village, dt);
  }
  player_vitals(village, dt);
  settle_ground(village, dt);
  water_fields(village, dt);
  Homestead::advance_waterworks(village, dt, true);

  const double old_clock = village.clock;
  const double old_time = Calendar::timeline(old_clock);
  village.clock += dt / Calendar::DAY;
  settle_evening_between(village, old_time, old_time + dt / Calendar::DAY);
  if (village.clock >= 1.0) {
    village.clock -= 1.0;
    village.notice.emit("已过午夜，记得回家宅休息。");
  }
  if (forced) {
    village.clock = Calendar::CUTOFF;
    village.player["passed_out"] = true;
    village.log_key("NEWS_PASSED_OUT");
  }
  if (std::floor(old_clock * 24.0) != std::floor(village.clock * 24.0)) {
    Economy::check_alarm(village);
  }

  Harbor::advance(village, dt);
  Inn::advance(village, dt);
  Visits::advance(village, dt);
  if (village.official.is_object() && !village.official.empty()) {
    step_to(village, village.official, village.manor_site, dt, true);
  }
  advance_shots(village, dt);
  step_residents(village, dt);
  village.handoffs->end_tick();
  VillageLife::of(village).update(village);
}

void water_fields(Village& village, double seconds) {
  // The weather is asked once, and only when some field is dry: it hashes the calendar.
  std::optional<bool> rain;
  auto raining = [&] {
    if (!rain) {
      rain = Weather::precipitates_during(village.weather_seed, calendar_seconds(village), seconds);
    }
    return *rain;
  };
  const std::vector<std::pair<int, BuildingRecord*>> farms = village.site_records("farm");
  const std::vector<int> pumps = village.sites("irrigator");
  for (const auto& [site, record] : farms) {
    BuildingRecord& field = *record;
    if (engine::get_real(field, "moisture") > 0.0) continue;
    const bool rice_water =
        engine::get_text(field, "crop") == "rice" && rice_by_water(village, site);
    if (raining() || rice_water || Homestead::irrigated(village, site, pumps)) {
      field["moisture"] = Crops::WATERED;
    }
  }
  if (engine::get_int(village.player, "guide_step") != 3) return;
  for (const auto& [site, record] : farms) {
    const BuildingRecord& field = *record;
    if (!engine::get_text(field, "crop").empty() && engine::get_real(field, "moisture") > 0.0) {
      village.player["guide_step"] = 4;
      return;
    }
  }
}

bool meal(Village& village, ResidentRecord& resident, double seconds) {
  return Canteen::dine(village, resident, seconds);
}

}  // namespace vellmar
