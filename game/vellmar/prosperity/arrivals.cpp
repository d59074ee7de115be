// Arrivals of new residents and the evening's moods and departures.
#include <algorithm>
#include <charconv>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/hash.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/departures.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/prosperity/prosperity.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar::Economy {
namespace {

using Pantry = std::map<std::string, std::int64_t, std::less<>>;

std::int64_t people_count(const Village& village) {
  // Anything but an array counts as nobody.
  return village.people.is_array() ? static_cast<std::int64_t>(village.people.size()) : 0;
}

// Adds the pieces to what the pantry already holds, so one pantry can gather several boards. A
// null board or one without pieces adds nothing, and a piece without an amount counts as one.
void count_board(Pantry& pantry, const engine::Value* board) {
  const engine::Value* pieces = board != nullptr ? engine::find(*board, "pieces") : nullptr;
  if (pieces == nullptr || !pieces->is_array()) return;
  for (const engine::Value& piece : *pieces) {
    pantry[engine::get_text(piece, "item")] += engine::get_int(piece, "amount", 1);
  }
}

// The manor is the start of the route, so it is answered without asking for one; for other sites
// an empty route means unreachable.
bool reachable(Village& village, int site) {
  return site == village.manor_site ||
         !cached_route(village, village.manor_site, site, true).empty();
}


}  // namespace

// Levels are clamped to 1..3, giving 4, 8 or 12 beds: a level 2 home is listed with 7 residents
// and skipped with 8. The bed count comes first, so no route is looked up for a full home.
std::vector<int> vacant_homes(Village& village) {
  std::vector<int> out;
  for (const int site : village.sites("home")) {
    const BuildingRecord& home = *village.house(site);
    const std::int64_t beds =
        HOME_BEDS_PER_LEVEL * std::clamp<std::int64_t>(engine::get_int(home, "level", 1), 1, 3);
    if (static_cast<std::int64_t>(Residents::residents(village, site).size()) >= beds) continue;
    if (reachable(village, site)) out.push_back(site);
  }
  return out;
}

// Plans for the present residents plus the newcomer: with two residents and two food days, 3 * 2 =
// 6 meals. Finished dishes are subtracted first; with a reachable canteen, what could be cooked
// from the same stores is subtracted too. The cooking is only worked out on the local pantry, so
// no stock is used up. The first resident (population 1) and villages above the early limit need
// nothing.
std::int64_t missing_arrival_meals(Village& village) {
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  const std::int64_t population = people_count(village) + 1;
  if (population < 2 || population > cfg.early_settler_max_population) return 0;
  std::int64_t needed = population * cfg.early_settler_food_days;
  Pantry pantry;
  bool kitchen = false;
  for (const std::string_view kind : {"canteen", "warehouse", "locker"}) {
    for (const int site : village.sites(kind)) {
      if (!reachable(village, site)) continue;
      if (kind == "canteen") kitchen = true;
      count_board(pantry, engine::find(*village.house(site), "grid"));
    }
  }
  count_board(pantry, engine::find(village.player, "bag"));
  count_board(pantry, engine::find(village.player, "hotbar"));
  for (const auto& [item, units] : pantry) {
    if (Canteen::is_meal(item)) needed -= units;
  }
  if (!kitchen) return std::max<std::int64_t>(0, needed);
  // Only whole hulling runs count: at 2 paddy in and 1 grain out, 5 paddy add 2 grain. The test of
  // `per` also guards the division.
  if (const VlRecipe* hulling = ConfigDB::tables().tbRecipe.get_item("manor_grain")) {
    const std::int64_t per = hulling->materials.get("paddy");
    if (per > 0) pantry["grain"] += pantry["paddy"] / per * hulling->output_count;
  }
  // Dishes are tried in menu order and each takes its materials out of the shared pantry, so a
  // later dish sees only what is left.
  for (const Canteen::MenuEntry* dish : Canteen::unlocked_entries(village)) {
    if (needed <= 0) break;
    if (dish->materials.empty() || dish->servings <= 0) continue;
    // Rounds up, then the scarcest material sets the limit. For 5 missing meals at 2 servings, (5
    // + 1) / 2 = 3 batches; with materials for only 2, one meal stays missing.
    std::int64_t batches = (needed + dish->servings - 1) / dish->servings;
    for (const auto& [item, amount] : dish->materials) {
      if (amount > 0) batches = std::min(batches, pantry[item] / amount);
    }
    if (batches <= 0) continue;
    for (const auto& [item, amount] : dish->materials) pantry[item] -= batches * amount;
    needed -= batches * dish->servings;
  }
  // The last batch may serve more than was missing, which leaves `needed` below zero.
  return std::max<std::int64_t>(0, needed);
}

ArrivalRecord arrival(Village& village) {
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  ArrivalRecord a;
  // Once the first household has settled, an emptied village is judged by the ordinary threshold
  // again.
  a.first = people_count(village) == 0 && engine::get_bool(village.player, "settlement_open") &&
            !engine::get_bool(village.player, "first_household_settled");
  a.required = a.first ? cfg.first_settler_min : cfg.prosperity_arrive_min;
  a.homes = vacant_homes(village);
  for (const int site : a.homes) {
    // This must match the bed count in vacant_homes; each listed home then adds at least one bed,
    // and `ready` implies that `homes` is not empty.
    const std::int64_t level =
        std::clamp<std::int64_t>(engine::get_int(*village.house(site), "level", 1), 1, 3);
    a.beds += HOME_BEDS_PER_LEVEL * level -
              static_cast<std::int64_t>(Residents::residents(village, site).size());
  }
  a.score = prosperity(village);
  a.meals = missing_arrival_meals(village);
  a.ready = a.score >= a.required && a.beds > 0 && a.meals == 0;
  return a;
}

// Works the readiness out anew, so calling it too early changes nothing and uses up no serial.
void arrive_resident(Village& village) {
  const ArrivalRecord a = arrival(village);
  if (!a.ready) return;
  const std::int64_t id = village.take_serial();
  Residents::recruit_person(village, id, village.manor_site, a.homes.front());
  // Takes the last entry as the newcomer, so recruit_person has to append to `people`.
  ResidentRecord& person = village.people.back();
  // One more side per 30 points of prosperity, from 2 up to 5: a score of 45 gives 2 + 1 = 3 sides
  // and so a skill of 1 to 3.
  const auto sides = static_cast<std::uint32_t>(std::min<std::int64_t>(5, 2 + a.score / 30));
  // Hashing the id and the day instead of drawing a random number makes the skill repeatable.
  const std::uint32_t roll =
      engine::stable_hash_of({engine::Value(id), engine::Value(village.day)});
  person["skill"] = 1 + static_cast<std::int64_t>(roll % sides);
  person["contract"] = -1;
  village.log_key("NEWS_NEW_RESIDENT",
                  engine::Value::array({engine::get_text(person, "name"), person["skill"]}));
  if (!a.first) return;
  village.player["first_household_settled"] = true;
  const Canteen::MenuEntry* ration = Canteen::entry_for("ration");
  village.people.back()["travel_rations"] = ration != nullptr ? ration->servings : 0;
  village.log_key("HOUSEHOLD_MOVED_IN");
}


void evening(Village& village) {
  // The ids are collected first because dismiss takes people out of the array this would otherwise
  // be iterating; each person is then looked up afresh.
  std::vector<std::int64_t> ids;
  if (village.people.is_array()) {
    for (const ResidentRecord& person : village.people)
      ids.push_back(engine::get_int(person, "id"));
  }
  for (const std::int64_t id : ids) {
    ResidentRecord* person = nullptr;
    for (ResidentRecord& p : village.people) {
      if (engine::get_int(p, "id") == id) person = &p;
    }
    if (person == nullptr) continue;
    double mood = engine::get_real(*person, "mood");
    // The mood changes before the discontent test, so tonight's drop already counts. A displaced
    // resident at 42 falls to 36, 30 and 24, and the third evening is the first discontented one.
    if (engine::get_bool(*person, "displaced")) {
      const auto home = static_cast<int>(engine::get_int(*person, "home_site", -1));
      if (home >= 0 && village.house(home) != nullptr) {
        person->erase("displaced");
        mood = std::min(100.0, mood + 8.0);
      } else {
        mood = std::max(0.0, mood - 6.0);
      }
      (*person)["mood"] = mood;
    }
    // A mood of 25 or more resets the count, so only evenings in a row add up.
    const std::int64_t discontent = mood < 25.0 ? engine::get_int(*person, "discontent") + 1 : 0;
    (*person)["discontent"] = discontent;
    // Before `recover_day` the count goes on rising but nobody leaves; the departure follows on
    // the first evening from that day on, if the mood is still low. `person` must not be used
    // after dismiss.
    if (discontent >= 3 && engine::get_int(*person, "recover_day") <= village.day) {
      dismiss(village, id);
    }
  }
  engine::Value& sales = ledger(village)["sales"];
  for (auto it = sales.begin(); it != sales.end();) {
    const std::string& key = it.key();
    std::int64_t day = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), day);
    const bool dated = error == std::errc() && end == key.data() + key.size();
    // Keeps today and the two days before: on day 5, days 1 and 2 go and day 3 stays. Keys that
    // are not entirely a number are kept. Going on from the iterator erase returns keeps the loop
    // valid.
    it = dated && day < village.day - 2 ? sales.erase(it) : std::next(it);
  }
  check_alarm(village);
}

}  // namespace vellmar::Economy

namespace vellmar::Residents {

void on_player_home_built(Village& village, int site) {
  const BuildingRecord* home = village.house(site);
  if (home == nullptr || engine::get_text(*home, "kind") != "home") return;
  // Worked out before `settlement_open` is set, so it describes the village as it was before this
  // home.
  const bool invited = first_household_available(village) &&
                       engine::get_bool(village.player, "first_household_invited");
  // Has to precede arrive_resident, which treats a newcomer as the first household only in an open
  // settlement.
  village.player["settlement_open"] = true;
  village.log_key("NEWS_NEW_HOME");
  if (invited && village.day >= engine::get_int(village.player, "household_return_day")) {
    Economy::arrive_resident(village);
  }
}

}  // namespace vellmar::Residents
