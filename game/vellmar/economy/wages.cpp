// Contracts, the wage table and the shift pay cycle.
#include "game/vellmar/economy/wages.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/village/goods_handoff.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/village/subject_hooks.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar::Economy {
namespace {

std::map<std::string, std::int64_t, std::less<>> g_wages;
// Kept apart from the map being empty, so a table with no wage above 0 is not read again on each
// call.
bool g_ready = false;

// Both day limits are inclusive: with "young_until" 5 the resident may sign on from day 5, not on
// day 4.
bool eligible(const Village& village, const ResidentRecord& person) {
  return engine::get_int(person, "young_until") <= village.day &&
         engine::get_int(person, "recover_day") <= village.day &&
         engine::get_real(person, "hp") > 0.0;
}

// The person must hold the contract at `site`. It is cleared last, so the hooks and the pay
// settlement run while the record still names the site.
void release(Village& village, ResidentRecord& person, int site) {
  for (const auto ended : subject_hooks().contract_ended) ended(village, site);
  settle_pay(village, person);
  const std::int64_t id = engine::get_int(person, "id");
  for (const auto dropped : subject_hooks().work_dropped) dropped(village, id);
  if (village.handoffs) village.handoffs->cancel(id);
  Work::clear_gesture(person);
  person["contract"] = -1;
}

}  // namespace

void init_wages() {
  g_wages.clear();
  for (const VlBuilding& row : ConfigDB::tables().tbBuilding.get_data_list()) {
    // A kind left out here is not unpaid: operating gives it DEFAULT_WAGE, 9 copper.
    if (row.wage > 0) g_wages[row.id] = row.wage;
  }
  g_ready = true;
}

const std::map<std::string, std::int64_t, std::less<>>& WAGES() {
  if (!g_ready) init_wages();
  return g_wages;
}

std::int64_t operating(const Village&, std::string_view kind) {
  const auto it = WAGES().find(kind);
  return it != WAGES().end() ? it->second : DEFAULT_WAGE;
}

std::string sign(Village& village, ResidentRecord& person, int site, int places) {
  const BuildingRecord* house = village.house(site);
  if (house == nullptr) return "";
  const std::string kind = engine::get_text(*house, "kind");
  if (engine::has(person, "guard_site")) return engine::tr("POST_LEAVE_JOB");
  const std::int64_t contract = engine::get_int(person, "contract", -1);
  // Tested before eligibility, so a hurt or still young resident can be released. Signing twice at
  // one site therefore toggles the contract.
  if (contract == site) {
    release(village, person, site);
    return engine::tr("POST_RELEASED");
  }
  if (!eligible(village, person)) return engine::tr("POST_INELIGIBLE");
  for (const auto taken : subject_hooks().post_taken) {
    if (taken(village, site)) return engine::tr("POST_OCCUPIED");
  }
  if (contract >= 0) return engine::tr("POST_LEAVE_JOB");
  if (const PostHolder* holder = post_holder(village, person, nullptr)) {
    return engine::tr(holder->leave_key);
  }
  const auto staff = static_cast<int>(Residents::assigned_workers(village, site).size());
  // Only a negative count falls back to the building's capacity; 0 is taken as given and refuses
  // everyone.
  if (places < 0) places = Residents::job_capacity(village, site);
  if (staff >= places) return engine::tr("POST_OCCUPIED");
  person["contract"] = site;
  return engine::format(engine::tr("POST_ASSIGNED"), {operating(village, kind)});
}

bool work_shift(Village& village, ResidentRecord& person, std::string_view kind, double seconds) {
  // The "pay" entry marks a shift already charged, so the wage is taken once, and a later change
  // of the table or of `kind` does not touch a running shift.
  if (!engine::has(person, "pay")) {
    const std::int64_t wage = operating(village, kind);
    if (village.copper < wage) {
      Work::set_status(person, "RESIDENT_NO_WAGE");
      return false;
    }
    cash_change(village, "wages", -wage);
    person["pay"] = {{"rate", wage}, {"seconds", 0.0}};
  }
  PayRecord& pay = person["pay"];
  const double limit = ConfigDB::cfg().shift_pay_seconds;
  // Work past the limit adds nothing, yet the call still answers true.
  pay["seconds"] = std::min(limit, engine::get_real(pay, "seconds") + seconds);
  return true;
}

void settle_pay(Village& village, ResidentRecord& person) {
  const engine::Value* found = engine::find(person, "pay");
  if (found == nullptr) return;
  // Copied because `found` points into the person and the erase below would leave it dangling.
  const PayRecord pay = *found;
  person.erase("pay");
  const std::int64_t rate = std::max<std::int64_t>(0, engine::get_int(pay, "rate"));
  const double limit = ConfigDB::cfg().shift_pay_seconds;
  const double seconds = std::clamp(engine::get_real(pay, "seconds"), 0.0, limit);
  double due = limit > 0.0 ? seconds * static_cast<double>(rate) / limit : 0.0;
  const engine::Value* credit = engine::find(person, "wage_credit");
  // Credit from another day is not deducted; the end of the method replaces or erases it.
  if (credit != nullptr && engine::get_int(*credit, "day") == village.day) {
    due -= engine::get_real(*credit, "fraction");
  }
  // Without the snap, a rounding error such as 3.0000000001 would be rounded up to 4 coins.
  if (std::abs(due - std::round(due)) <= DUE_SNAP) due = std::round(due);
  // Part coins are rounded up and the excess becomes credit. For example, with rate 9 and a limit
  // of 600, 100 seconds are due 1.5: 2 are earned, 7 refunded and 0.5 kept. Another 100 seconds
  // that day are due 1.5 - 0.5 = 1, so both shifts pay 3, as one of 200 seconds would. When the
  // credit exceeds the due, 0 is earned and the rest of the credit carries on.
  const auto earned = std::clamp(static_cast<std::int64_t>(std::ceil(due)), std::int64_t{0}, rate);
  const double remainder = static_cast<double>(earned) - due;
  if (remainder > 0.0 && remainder < 1.0) {
    person["wage_credit"] = {{"day", village.day}, {"fraction", remainder}};
  } else {
    person.erase("wage_credit");
  }
  if (rate - earned != 0) cash_change(village, "wages", rate - earned);
  person["earnings"] = engine::get_int(person, "earnings") + earned;
}

}  // namespace vellmar::Economy
