// Answers of the village rules whose modules are still to come: each does the least that keeps
// the village sound (nothing, no work, no ship) until its module replaces it.
#include "game/vellmar/village_services.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <set>
#include <string>

#include "game/vellmar/calendar.hpp"
#include "game/vellmar/catalog.hpp"
#include "game/vellmar/config_db.hpp"
#include "game/vellmar/construction_work.hpp"
#include "game/vellmar/crops.hpp"
#include "game/vellmar/defense.hpp"
#include "game/vellmar/deposits.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/ground.hpp"
#include "game/vellmar/quests.hpp"
#include "game/vellmar/rural.hpp"
#include "game/vellmar/village.hpp"
#include "game/vellmar/wages.hpp"
#include "game/vellmar/walking.hpp"
#include "game/vellmar/workplaces.hpp"

namespace vellmar {

namespace Defense {
engine::Value platform_progress(const Village&) { return engine::Value::object(); }
void wound(Village& village, ResidentRecord& resident) {
  // Pay is settled before cancel_work runs, while the work state is still as the shift left it.
  Economy::settle_pay(village, resident);
  Construction::cancel_work(village, resident);
  resident["hp"] = 1;
  const bool clinic = !village.sites("clinic").empty();
  // Wounded on day 10, a resident recovers on day 11 if the village has a clinic and on day 12
  // otherwise.
  resident["recover_day"] = village.day + (clinic ? 1 : 2);
  resident["mood"] = engine::get_real(resident, "mood") - 12.0;
}
void prepare(Village&) {}
}  // namespace Defense

namespace Militia {
bool duty(Village&, ResidentRecord&, double) { return false; }
std::string new_name(const Village& village, std::int64_t id) {
  std::set<std::string> used;
  if (village.people.is_array()) {
    for (const ResidentRecord& p : village.people) used.insert(engine::get_text(p, "name"));
  }
  const std::vector<std::string>& names = Catalog::LOCALS;
  // With no configured names n is 0, so the loop below is skipped and the modulo never divides by
  // zero.
  const auto n = static_cast<std::int64_t>(names.size());
  for (std::int64_t i = 0; i < n; ++i) {
    // Adding n and reducing again keeps the index in range for a negative id: with 5 names, id -7
    // and i 0, -7 % 5 is -2, plus 5 is 3, so the search starts at index 3.
    const std::string& name = names[static_cast<std::size_t>((((id + i) % n) + n) % n)];
    if (used.count(name) == 0) return name;
  }
  // Reached only when every configured name is in use. Numbers start at the id, or at 1 for a
  // smaller id, and the loop ends because the used names are finite: id 12 gives number 13 if
  // number 12 is taken.
  for (std::int64_t k = std::max<std::int64_t>(id, 1);; ++k) {
    std::string name = "\xE9\x98\xBF" + std::to_string(k);  // 阿
    if (used.count(name) == 0) return name;
  }
}
void forget(Village& village, std::int64_t id) {
  // Bound by reference so that the erase below changes the stored roster and not a copy; a roster
  // that is not a list is left alone.
  engine::Value& roster = Defense::state(village)["roster"];
  if (!roster.is_array()) return;
  // Removes every entry equal to the id, duplicates included, and keeps the order of the others.
  roster.erase(std::remove_if(roster.begin(), roster.end(),
                              [id](const engine::Value& r) { return engine::to_int(r) == id; }),
               roster.end());
}
}  // namespace Militia

namespace Skills {
double bonus(const PlayerRecord&, std::string_view, int) { return 0.0; }
// The first match wins, so the order of the tests sets the priority: a crop product that is also a
// recipe's output sells as "farm", not "craft".
std::string sale_skill(const Village&, std::string_view item) {
  if (std::find(Crops::PRODUCTS().begin(), Crops::PRODUCTS().end(), item) !=
      Crops::PRODUCTS().end()) {
    return "farm";
  }
  if (ConfigDB::tables().tbFish.get_item(item) != nullptr) return "fish";
  if (item == "wood") return "wood";
  const std::vector<std::string>& ores = ConfigDB::cfg().mine_ores;
  if (item == "rock" || item == "ore" || std::find(ores.begin(), ores.end(), item) != ores.end()) {
    return "stone";
  }
  // Recipes come last because they are the broadest group: "wood" stays "wood" even if some recipe
  // produces it. The list is scanned by output, so an item that no recipe makes costs a full pass.
  for (const VlRecipe& row : ConfigDB::tables().tbRecipe.get_data_list()) {
    if (row.output == item) return "craft";
  }
  return "";
}
}  // namespace Skills

namespace Mining {
bool shift(Village&, ResidentRecord&, double) { return false; }
int site_for(const Village&, const ResidentRecord&) { return -1; }
void dawn(Village&) {}
void return_pick(Village&, ResidentRecord&) {}
}  // namespace Mining

namespace Homestead {
void advance_waterworks(Village&, double, bool) {}
bool irrigated(const Village&, int) { return false; }
}  // namespace Homestead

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
}  // namespace Quests

namespace Fields {
void return_seed(Village&, int) {}
void release_seeds(Village&, int) {}
// -1 for every site means that no field counts as part of a managed group.
int managed_anchor(const Village&, int) { return -1; }
// Pay is settled although no field work is done, because this call, and not its caller, is
// responsible for the shift's pay.
bool managed_work(Village& village, ResidentRecord& resident, double) {
  Economy::settle_pay(village, resident);
  return false;
}
// Until the field rules come, a worker's field takes the crop.
void sow(Village& village, int site, std::string_view crop) {
  BuildingRecord* field = village.house(site);
  // A site without a building is left untouched. Otherwise the crop replaces whatever the record
  // held and growth restarts at 0, so callers decide beforehand whether the field may be sown.
  if (field == nullptr) return;
  (*field)["crop"] = std::string(crop);
  (*field)["growth"] = 0.0;
}
}  // namespace Fields

namespace Deposits {
int gather_deposit_for_station(Village& village, ResidentRecord& resident, int station,
                               double seconds) {
  // Only "rock" leads to quarry work; any other value, or a missing one, means timber.
  const std::string task =
      engine::get_text(resident, "short_gather") == "rock" ? "quarry" : "timber";
  // The outer function takes seconds and task before the station, unlike this wrapper, so the
  // arguments are reordered here.
  return vellmar::gather_deposit_for_station(village, resident, seconds, task, station);
}
}  // namespace Deposits

namespace Construction {
// The construction rules' own: goods go toward the carrier's depot, claims and gestures end.
void cancel_work(Village& village, ResidentRecord& resident) {
  // The qualifier picks the function of the enclosing namespace; this wrapper has the same name
  // and parameters, so an unqualified call would not single that one out.
  vellmar::cancel_work(village, resident);
}
}  // namespace Construction

}  // namespace vellmar
