// The change of day, the cash day and the clock's weather queries.
#include "game/vellmar/clock/day.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/activities/inn_visits.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/prosperity/prosperity.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/stations/station_work.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/activities/visits.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/activities/fields.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/data/weather.hpp"

namespace vellmar {

// Closes one village day and opens the next. Pay, visits, the inn, seed trips, field growth and
// the cash record are settled while village.day is still the old day; the number then goes up by
// one, and season change, regrowth, arrivals and the new visits follow. That split must hold,
// because steps on both sides read village.day. The evening settlement stands apart from this and
// runs when a stretch of clock time crosses the evening mark.
void close_cash_day(Village& village) {
  PlayerRecord& player = village.player;
  const engine::Value* today = engine::find(player, "cash_today");
  // A copy is taken because cash_today is erased below; a day without entries still gets a record,
  // with totals of zero.
  engine::Value rows = today && today->is_object() ? *today : engine::Value::object();
  std::int64_t income = 0;
  std::int64_t expense = 0;
  for (const auto& [category, amount] : rows.items()) {
    // Expenses are summed as positive numbers: 120, -45 and 30 give income 150 and expense 45.
    const std::int64_t copper = engine::to_int(amount);
    (copper > 0 ? income : expense) += copper > 0 ? copper : -copper;
  }
  engine::Value record = {{"day", village.day},
                          {"rows", rows},
                          {"income", income},
                          {"expense", expense},
                          {"pending", engine::get_int(village.consignment, "balance")},
                          {"sold", engine::get_int(player, "dock_sold")}};
  const engine::Value* booking = engine::find(player, "last_table_result");
  // Only a table result from the day being closed is added, so an older one still kept on the
  // player is not reported again.
  if (booking && booking->is_object() && engine::get_int(*booking, "day") == village.day) {
    record["booking"] = *booking;
  }
  player["cash_yesterday"] = std::move(record);
  // Both daily entries go only after the record has taken them, so the next day starts from
  // nothing.
  player.erase("dock_sold");
  player.erase("cash_today");
}

namespace {

// Ends out-of-season sowing batches and clears out-of-season crops; answers how many withered.
int wither_fields(Village& village) {
  int withered = 0;
  for (const int site : village.sites("farm")) {
    BuildingRecord& field = *village.house(site);
    if (const engine::Value* batch = engine::find(field, "batch"); batch && batch->is_object()) {
      const std::string crop = engine::get_text(*batch, "item");
      if (!crop.empty() && !Crops::in_season(crop, village.day)) {
        // With no crop on the lot, one seed is dropped at the site before the batch ends; with a
        // crop standing, the batch ends without giving a seed back.
        if (engine::get_text(field, "crop").empty()) {
          drop_goods(village, Land::index(Land::cell(site)), "seed_" + crop, 1, site);
        }
        Economy::finish_batch(village, site);
      }
    }
    // This is checked apart from the batch, since a field can have either or both. Only cleared
    // crops are counted, not ended batches.
    const std::string planted = engine::get_text(field, "crop");
    if (!planted.empty() && !Crops::in_season(planted, village.day)) {
      Crops::clear(field);
      ++withered;
    }
  }
  return withered;
}

}  // namespace

void next_day(Village& village) {
  for (ResidentRecord& person : village.people) {
    // Pay is settled while wage_credit is still on the record; erasing it first would take it away
    // from the settlement.
    Economy::settle_pay(village, person);
    person.erase("wage_credit");
  }
  Visits::close_day(village);
  Inn::clear(village);
  // The season is kept from before the day moves on, to compare with the new one below.
  const std::int64_t season = Calendar::season(village.day);
  // A seed fetched for a lot but not sown today goes back to its store.
  if (village.houses.is_object()) {
    for (auto& [key, field] : village.houses.items()) {
      // The keys of houses are site numbers as text, hence the conversion for the call.
      if (engine::get_text(field, "kind") == "farm" && field.contains("seed_trip")) {
        Fields::return_seed(village, std::stoi(key), field);
      }
    }
  }
  for (const int site : village.sites("farm")) {
    BuildingRecord& field = *village.house(site);
    field.erase("hand_day");
    // The water check runs only for rice; for other crops the first test already decides.
    const bool by_water = engine::get_text(field, "crop") == "rice" && rice_by_water(village, site);
    Crops::finish_day(field, by_water);
  }
  // This must come before the day goes up, so that the record carries the closing day and finds
  // that day's table result.
  close_cash_day(village);
  village.day += 1;
  Quests::dawn(village);
  const std::int64_t now = Calendar::season(village.day);
  // Fields are searched for withered crops only when the season changes, and exactly one line of
  // news follows: the withered count if there is one, otherwise the plain season notice.
  if (now != season) {
    const int withered = wither_fields(village);
    if (withered > 0) {
      village.log_key("NEWS_FIELDS_WITHERED", engine::Value::array({now, withered}));
    } else {
      village.log_key("NEWS_SEASON", engine::Value::array({now}));
    }
  }
  FieldNodes::regrow(village);
  Economy::arrive_resident(village);
  Mining::dawn(village);
  // The flag is set afresh each dawn, so yesterday's visitor does not linger. A negative INN rules
  // a visit out before the day is looked up.
  village.visitor = village.INN >= 0 && Inn::visit_day(village.day) == village.day;
  if (village.visitor) village.log_key("INN_VISIT_TODAY");
  Visits::plan(village);
}

void settle_evening_between(Village& village, double start, double finish) {
  // The start must lie before the mark and the finish may lie on it, so with steps that follow on
  // from each other a step ending exactly at EVENING triggers this and the next one does not. The
  // economy settles before the signal, so listeners see the evening's results.
  if (start < Calendar::EVENING && finish >= Calendar::EVENING) {
    Economy::evening(village);
    village.evening_passed.emit();
  }
}

}  // namespace vellmar
