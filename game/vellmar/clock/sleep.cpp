// The night's jump to dawn, the rescue bill, the raid alarm and hurting actors.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"

namespace vellmar {
namespace {

// A missing "defense", a missing or null "match" and an empty one all mean that no board is open,
// so only a "match" with content, such as {"wave": 1}, keeps the player from sleeping.
bool raid_board_open(const Village& village) {
  const engine::Value* defense = engine::find(village.player, "defense");
  if (!defense) return false;
  const engine::Value* match = engine::find(*defense, "match");
  return match && !match->is_null() && !match->empty();
}

// Share of the stamina a night restores, by the clock at bedtime.
double rest_factor(double clock) {
  // The clock is a fraction of the day, so values below DAWN are the small hours and everything
  // from dawn to midnight earns a full rest.
  if (clock >= Calendar::DAWN) return 1.0;
  // The CUTOFF <= 0 test also keeps the division below from dividing by zero.
  if (clock >= Calendar::CUTOFF || Calendar::CUTOFF <= 0.0) return 0.5;
  // Falls evenly from 1.0 at midnight to 0.5 at CUTOFF: with CUTOFF at 2:00, bed at 1:00 gives 1 -
  // 0.5 * 0.5 = 0.75.
  return 1.0 - 0.5 * clock / Calendar::CUTOFF;
}

// Night meals for the hunger the residents lose between bedtime and dawn.
void night_meals(Village& village, double night_seconds) {
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  const double decay =
      static_cast<double>(Economy::learned(village, "granary") ? cfg.canteen_hunger_decay_granary
                                                               : cfg.canteen_hunger_decay_base);
  // The decay is a rate per whole day, so a night of a third of a day costs a third of it.
  const double hunger = night_seconds / Calendar::DAY * decay;
  for (ResidentRecord& person : village.people) Canteen::rest_meal(village, person, hunger);
}

// Harbour time through the night while ships are under way or moored.
void harbour_night(Village& village, double time, double morning) {
  Harbor::advance(village, 0.0);
  while (time < morning && Harbor::ships_active(village)) {
    // Time is counted in days but Harbor::advance takes seconds. Steps last two seconds at most,
    // and the final one is shortened to end at morning.
    const double step = std::min(2.0, (morning - time) * Calendar::DAY);
    // Stops when rounding leaves only a sliver of time.
    if (step <= 1e-9) break;
    time = std::min(morning, time + step / Calendar::DAY);
    // Past midnight time exceeds 1.0 while the clock keeps only the fraction: 1.25 becomes 0.25.
    // The day number stays as it is until next_day.
    village.clock = time - std::floor(time);
    Harbor::advance(village, step);
  }
}

void send_rescue_bill(Village& village, std::int64_t day, bool combat, std::int64_t fee,
                      bool makeup) {
  const std::string reason = engine::tr(combat ? "RESCUE_REASON_COMBAT" : "RESCUE_REASON_FATIGUE");
  std::string body = engine::format(engine::tr("RESCUE_BILL_BODY"), {day, reason, fee});
  if (makeup) body.append(1, ' ').append(engine::tr("RESCUE_FAIR_MAKEUP"));
  Quests::letter(village, "rescue_bill_" + std::to_string(day), engine::tr("RESCUE_BILL_TITLE"),
                 engine::tr("RESCUE_BILL_SENDER"), body, "permanent");
}

}  // namespace

bool can_sleep(const Village& village) {
  return !(village.battle > 0.0) && !can_answer_alarm(village) && !raid_board_open(village);
}

bool sleep_until_dawn(Village& village, bool rescue) {
  PlayerRecord& player = village.player;
  // A rescue depends on "passed_out" alone and does not ask can_sleep. This check stays ahead of
  // every change, so a refusal leaves the village untouched.
  if (rescue ? !engine::get_bool(player, "passed_out") : !can_sleep(village)) return false;
  // Kept because next_day moves village.day, while the bill names the day the player passed out.
  const std::int64_t rescue_day = village.day;
  const bool combat = rescue && engine::get_real(player, "hp") <= 0.0;
  std::int64_t fee = 0;
  bool makeup = false;
  if (rescue) {
    const VlGlobalConfig& cfg = ConfigDB::cfg();
    // With 300 copper, a ratio of 0.1 and a cap of 20, raw is 30 and the fee 20. A negative purse
    // or cap gives a fee of 0.
    const double raw = std::floor(static_cast<double>(village.copper) * cfg.rescue_fee_ratio);
    fee = std::clamp(static_cast<std::int64_t>(std::max(raw, 0.0)), std::int64_t{0},
                     std::max<std::int64_t>(cfg.rescue_fee_cap, 0));
    // Booked before next_day, so the fee falls into the account of the day that is ending.
    cash_change(village, "cost", -fee);
    // A rescue on season day 14 without a fair visit recorded for that day grants the next day
    // instead: day 14 sets "fair_makeup_day" to 15.
    if (Calendar::season_day(village.day) == 14 &&
        Quests::count(std::as_const(village), "fair_last") != village.day) {
      Quests::set_count(village, "fair_makeup_day", village.day + 1);
      makeup = true;
    }
  }
  // Must be read before harbour_night and the jump to dawn overwrite the clock.
  const double factor = rest_factor(village.clock);
  const double time = Calendar::timeline(village.clock);
  const double morning = 1.0 + Calendar::DAWN;
  // Bed before 18:00 still owes the village its evening, which has to run while village.day is the
  // old day. From 23:00 the span misses 18:00 and nothing runs twice.
  settle_evening_between(village, time, morning);
  const double night_seconds = std::max(0.0, (morning - time) * Calendar::DAY);
  night_meals(village, night_seconds);
  water_fields(village, night_seconds);
  Homestead::advance_waterworks(village, night_seconds, false);
  harbour_night(village, time, morning);
  next_day(village);
  village.clock = Calendar::DAWN;
  water_fields(village, 0.0);
  // Read before the flags are cleared. Weariness replaces the bedtime factor instead of
  // multiplying it, so an exhausted player in bed at 1:00 gets 0.5, not 0.375.
  const bool weary = rescue || engine::get_bool(player, "exhausted");
  player["stamina"] = Homestead::max_stamina() * (weary ? 0.5 : factor);
  player["exhausted"] = false;
  player["passed_out"] = false;
  player["tutorial_slept"] = true;
  if (rescue) {
    if (combat) player["hp"] = 50;
    send_rescue_bill(village, rescue_day, combat, fee, makeup);
  }
  village.log_key("NEWS_RESTED");
  return true;
}

std::string answer_alarm(Village& village) {
  // Refusal changes nothing. After a successful answer the open board makes can_sleep false.
  if (!can_answer_alarm(village)) return "尚未到集结日";
  Defense::prepare(village);
  return "城外守军集结";
}

}  // namespace vellmar
