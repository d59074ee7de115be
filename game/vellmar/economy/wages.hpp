// Contracts and wages: the daily wage of each building kind, signing on, and the pay of a shift.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Economy {

// A resident's running shift, "pay": {"rate": copper charged at shift start, "seconds": paid
// work accrued, 0 to the configured shift_pay_seconds}.
using PayRecord = engine::Value;
// "wage_credit": {"day", "fraction"}: copper paid ahead of the work on that day, in [0, 1).
using WageCreditRecord = engine::Value;

// The wage of a kind that has none in the building table.
inline constexpr std::int64_t DEFAULT_WAGE = 9;
// Snap distance of a due wage to a whole coin.
inline constexpr double DUE_SNAP = 1e-8;

// Building kind -> daily wage, for the kinds whose table wage is above 0.
const std::map<std::string, std::int64_t, std::less<>>& WAGES();
// Refills WAGES from the configuration (it fills itself on first use otherwise).
void init_wages();
// The daily wage of the kind.
std::int64_t operating(const Village& village, std::string_view kind);

// Signs the resident on at the building or, when it already works there, releases it. Answers
// the translated message; a refusal changes nothing. `places` overrides the building's job
// capacity (the manor has no wage of its own but takes its one road builder).
std::string sign(Village& village, ResidentRecord& person, int site, int places = -1);
// Makes sure the shift is paid at the wage of `kind` (charged whole at its start) and accrues
// `seconds` of paid work. False, with status "RESIDENT_NO_WAGE", when the cash cannot pay.
bool work_shift(Village& village, ResidentRecord& person, std::string_view kind, double seconds);
// Ends the paid shift, if any: the earned part goes to the worker's "earnings", the rest back
// to the cash; a part of a coin paid ahead is kept as the day's "wage_credit".
void settle_pay(Village& village, ResidentRecord& person);

}  // namespace vellmar::Economy
