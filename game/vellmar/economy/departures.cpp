// Residents: beds, hiring, and leaving the village with everything that pointed at them.
#include "game/vellmar/economy/departures.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/translation.hpp"
#include "game/vellmar/village/cancel_work.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/village/subject_hooks.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_news.hpp"
#include "game/vellmar/village/cancel_work.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {

// Counts beds and takes a resident out of the village together with what refers to it. dismiss
// turns away a raid in progress or an unknown id before it changes anything. Then pay, hooks and
// running work are closed while the record still exists, friendships are cut and the record is
// erased, and only after that come the second hooks, the journeys and the news.
int capacity(const Village& village) {
  int beds = 0;
  for (const int site : village.sites("home")) {
    const std::int64_t level = engine::get_int(*village.house(site), "level", 1);
    // A level below 1 still counts as one, so homes of level 0 and 3 give 4 + 12 = 16 beds.
    beds += Work::BEDS_PER_LEVEL * static_cast<int>(std::max<std::int64_t>(1, level));
  }
  return beds;
}

std::string hire() { return "乡亲按村庄繁荣与空余民居自行迁入。"; }

std::string dismiss(Village& village, std::int64_t id) {
  if (village.battle > 0.0) return engine::tr("PEOPLE_WARTIME");
  if (!village.people.is_array()) return engine::tr("PEOPLE_ALREADY_LEFT");
  auto it = std::find_if(village.people.begin(), village.people.end(),
                         [id](const ResidentRecord& p) { return engine::get_int(p, "id") == id; });
  if (it == village.people.end()) return engine::tr("PEOPLE_ALREADY_LEFT");
  if (village.orders.is_array()) {
    for (OrderRecord& order : village.orders) {
      if (engine::get_int(order, "road_builder", -1) == id) order.erase("road_builder");
    }
  }
  ResidentRecord& person = *it;
  Economy::settle_pay(village, person);
  // These hooks still see the full record. They have to leave the resident in the list, as the
  // record is used further on.
  for (const auto leaving : subject_hooks().resident_leaving) leaving(village, person);
  cancel_work(village, person);
  // The name is copied now because the news is logged after the record is gone.
  const std::string name = engine::get_text(person, "name");
  for (ResidentRecord& other : village.people) {
    engine::Value* friends = engine::find(other, "friends");
    if (friends == nullptr || !friends->is_array()) continue;
    const auto before = friends->size();
    friends->erase(std::remove_if(friends->begin(), friends->end(),
                                  [id](const engine::Value& f) { return engine::to_int(f) == id; }),
                   friends->end());
    // The mood drops once per friend, even if the id was listed twice, and stops at 0: 60 becomes
    // 44, 10 becomes 0.
    if (friends->size() != before) {
      other["mood"] = std::max(0.0, engine::get_real(other, "mood") - 16.0);
    }
  }
  it = std::find_if(village.people.begin(), village.people.end(),
                    [id](const ResidentRecord& p) { return engine::get_int(p, "id") == id; });
  village.people.erase(it);
  // By now the record is erased, so these hooks get the bare id.
  for (const auto left : subject_hooks().resident_left) left(village, id);
  village.journeys.erase(id);
  village.log_key("NEWS_LEFT", engine::Value::array({name}));
  return News::body(village.report_line);
}

}  // namespace vellmar
