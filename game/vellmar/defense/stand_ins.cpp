// Stand-ins for the defence and militia rules still to be written: each does the least that keeps
// the village sound until the defence issues replace it.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/cancel_work.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace Defense {
// Stand-in for the defence platform's work bar: no platform work runs yet.
engine::Value platform_progress(const Village&) { return engine::Value::object(); }
// Stand-in for the battle settlement's wounding of a resident.
void wound(Village& village, ResidentRecord& resident) {
  Economy::settle_pay(village, resident);
  Construction::cancel_work(village, resident);
  resident["hp"] = 1;
  const bool clinic = !village.sites("clinic").empty();
  resident["recover_day"] = village.day + (clinic ? 1 : 2);
  resident["mood"] = engine::get_real(resident, "mood") - 12.0;
}
// Stand-in for the raid board's deployment: the announced raid sets nothing up yet.
void prepare(Village&) {}
// Stand-in for the militia's release of a guard whose post goes.
void release_guard(Village&, ResidentRecord& resident) { resident.erase("guard_site"); }
}  // namespace Defense

namespace Militia {
// Stand-in for the militia's guard duty: nobody stands guard yet.
bool duty(Village&, ResidentRecord&, double) { return false; }
// Stand-in for the militia's naming of newcomers (no surname pairs yet).
std::string new_name(const Village& village, std::int64_t id) {
  std::set<std::string> used;
  if (village.people.is_array()) {
    for (const ResidentRecord& p : village.people) used.insert(engine::get_text(p, "name"));
  }
  const std::vector<std::string>& names = Catalog::LOCALS;
  const auto n = static_cast<std::int64_t>(names.size());
  for (std::int64_t i = 0; i < n; ++i) {
    const std::string& name = names[static_cast<std::size_t>((((id + i) % n) + n) % n)];
    if (used.count(name) == 0) return name;
  }
  for (std::int64_t k = std::max<std::int64_t>(id, 1);; ++k) {
    std::string name = "\xE9\x98\xBF" + std::to_string(k);  // 阿
    if (used.count(name) == 0) return name;
  }
}
// Stand-in for the militia roster's forgetting of a resident (positions are not kept yet).
void forget(Village& village, std::int64_t id) {
  engine::Value& roster = Defense::state(village)["roster"];
  if (!roster.is_array()) return;
  roster.erase(std::remove_if(roster.begin(), roster.end(),
                              [id](const engine::Value& r) { return engine::to_int(r) == id; }),
               roster.end());
}
}  // namespace Militia

}  // namespace vellmar
