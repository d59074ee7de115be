// The edges of a game day: the cash day, the change of day, the evening, sleep and rescue, the
// raid alarm, hurting actors and the clock's weather queries.
#pragma once

#include "game/vellmar/village/village_weather.hpp"
#include <cstdint>
#include <string>

#include "game/vellmar/data/records.hpp"
#include "game/vellmar/defense/defense.hpp"  // can_answer_alarm

namespace vellmar {
class Village;

// Moves today's account ("cash_today") into "cash_yesterday" (CashDayRecord: "day", "rows",
// "income", "expense", "pending", "sold" and, when from that day, "booking").
void close_cash_day(Village& village);
// The change of day; only sleep_until_dawn calls it.
void next_day(Village& village);
// No in-village raid, no answerable alarm and no raid board.
bool can_sleep(const Village& village);
// Runs the evening rules when the span of timeline values [start, finish) crosses 18:00.
void settle_evening_between(Village& village, double start, double finish);
// The night's jump to dawn, from the manor bed (rescue false) or after the player passed out.
// False, and nothing changed, when the player may not sleep or has not passed out.
bool sleep_until_dawn(Village& village, bool rescue = false);
// "城外守军集结" once the raid board is prepared; "尚未到集结日" before the due moment.
std::string answer_alarm(Village& village);

}  // namespace vellmar
