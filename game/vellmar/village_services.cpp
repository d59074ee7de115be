// Answers of the village rules whose modules are still to come: each does the least that keeps
// the village sound (nothing, no work, no ship) until its module replaces it.
#include "game/vellmar/village_services.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>

#include "game/vellmar/calendar.hpp"
#include "game/vellmar/ground.hpp"
#include "game/vellmar/rural.hpp"
#include "game/vellmar/village.hpp"
#include "game/vellmar/village_life.hpp"
#include "game/vellmar/walking.hpp"
#include "game/vellmar/workplaces.hpp"

namespace vellmar {

void VillageLife::stroll(Village&, ResidentRecord&, double) {}
void VillageLife::update(Village&) {}

namespace Economy {
void update_hand(Village&, double) {}
void evening(Village&) {}
void check_alarm(Village&) {}
void arrive_resident(Village&) {}
bool learned(const Village&, std::string_view) { return false; }
bool has_recipes(std::string_view) { return false; }
void settle_pay(Village&, ResidentRecord&) {}
bool worker(Village&, ResidentRecord&, double) { return false; }
void finish_batch(Village& village, int site) {
  if (BuildingRecord* house = village.house(site)) house->erase("batch");
}
}  // namespace Economy

namespace Canteen {
bool dine(Village&, ResidentRecord&, double) { return false; }
void abort_dining(Village&, ResidentRecord&) {}
void rest_meal(Village&, ResidentRecord& resident, double night_hunger) {
  resident["hunger"] = std::max(0.0, engine::get_real(resident, "hunger") - night_hunger);
}
}  // namespace Canteen

namespace Defense {
void wound(Village& village, ResidentRecord& resident) {
  Economy::settle_pay(village, resident);
  Construction::cancel_work(village, resident);
  resident["hp"] = 1;
  const bool clinic = !village.sites("clinic").empty();
  resident["recover_day"] = village.day + (clinic ? 1 : 2);
  resident["mood"] = engine::get_real(resident, "mood") - 12.0;
}
void prepare(Village&) {}
}  // namespace Defense

namespace Militia {
bool duty(Village&, ResidentRecord&, double) { return false; }
}  // namespace Militia

namespace Mining {
bool shift(Village&, ResidentRecord&, double) { return false; }
int site_for(const Village&, const ResidentRecord&) { return -1; }
void dawn(Village&) {}
}  // namespace Mining

namespace Homestead {
void advance_waterworks(Village&, double, bool) {}
bool irrigated(const Village&, int) { return false; }
}  // namespace Homestead

namespace Crafting {
void advance(Village&, double) {}
}  // namespace Crafting

namespace Harbor {
void advance(Village&, double) {}
bool ships_active(const Village&) { return false; }
}  // namespace Harbor

namespace Inn {
void advance(Village&, double) {}
void clear(Village& village) { village.inn_guests.clear(); }
}  // namespace Inn

namespace TownVisits {
void advance(Village&, double) {}
void close_day(Village& village) { village.town_guests.clear(); }
void plan(Village&) {}
}  // namespace TownVisits

namespace Quests {
void dawn(Village&) {}
void letter(Village& village, std::string_view, std::string_view, std::string_view,
            std::string_view body, std::string_view) {
  village.log_event(body);
}
}  // namespace Quests

namespace Fields {
void return_seed(Village&, int) {}
}  // namespace Fields

namespace Resources {
void regrow(Village&) {}
}  // namespace Resources

namespace Residents {
bool can_defend(const Village& village, const ResidentRecord& resident) {
  return engine::get_real(resident, "hp") >= 30.0 &&
         engine::get_int(resident, "young_until") <= village.day &&
         Rural::is_weapon(engine::get_text(resident, "weapon")) && Work::allowed(resident, "guard");
}
int short_gather_depot(Village&, const ResidentRecord&) { return -1; }
}  // namespace Residents

namespace Deposits {
int gather_deposit_for_station(Village&, ResidentRecord&, int, double) { return 0; }
}  // namespace Deposits

namespace Construction {
void cancel_work(Village& village, ResidentRecord& resident) {
  const std::string cargo = engine::get_text(resident, "cargo");
  const auto load = static_cast<int>(engine::get_int(resident, "load"));
  const int cell = current(village, resident);
  if (!cargo.empty() && load > 0 && cell >= 0) {
    drop_goods(village, cell, cargo, load, village.manor_site);
  }
  resident["cargo"] = "";
  resident["load"] = 0;
  resident["job"] = -1;
}
}  // namespace Construction

namespace Supply {
int work_tile(Village&, int site, int) { return site; }
}  // namespace Supply

namespace Work {
MapPoint shared_stance(Village&, int, int, int slot, int count) {
  // A row of places across the tile, one per sharer.
  const int n = std::max(count, slot + 1);
  const double step = 0.8 / n;
  return {-0.4 + step * (0.5 + (slot % n)), 0.3};
}
MapPoint station_offset_for_tile(Village&, int, std::string_view, int) { return {0.0, 0.3}; }
double station_yaw(const Village&, int site, MapPoint from) {
  return look_yaw(Land::lot_point(site), from);
}
double look_yaw(MapPoint target, MapPoint from) {
  const double dx = target.x - from.x;
  const double dy = target.y - from.y;
  if (std::hypot(dx, dy) < 0.01) return std::numbers::pi;
  return std::atan2(dx, dy);
}
}  // namespace Work

}  // namespace vellmar
