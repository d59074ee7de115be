// Quests: commissions of the town's notice board: stamps, the offers of a stamp, accepting,
// delivering and expiring.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/hash.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/town/town_social.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Quests {
namespace {

using engine::Value;

// offers() turns other names away with this, because catalog() would answer them with the weekly
// rows.
bool known_lane(std::string_view lane) { return lane == "daily" || lane == "weekly"; }

// Only the presence of the bond counts here, so one with 0 points is enough.
bool has_bond(const Village& v, std::string_view npc) {
  const Value* bonds = engine::find(v.player, "town_bonds");
  const Value* bond = bonds != nullptr ? engine::find(*bonds, npc) : nullptr;
  return bond != nullptr && bond->is_object();
}

// The saved offers of the lane for the stamp, or null.
Value* saved_offers(Village& v, std::string_view lane, std::int64_t stamp) {
  // The pointer leads into the village's own record, so edits through it are kept, and it is dead
  // once the lane is erased. An entry without a stamp reads as -1, which period() does not give
  // for any day from 1 on.
  Value& table = state(v)["offers"];
  Value* entry = engine::find(table, lane);
  if (entry == nullptr || !entry->is_object() || engine::get_int(*entry, "stamp", -1) != stamp) {
    return nullptr;
  }
  return entry;
}

// A stamp read back from a save may be a whole real (3.0), which counts as the stamp 3.
bool lane_used(Village& v, std::string_view lane, std::int64_t stamp) {
  const Value* period = engine::find(state(v)["period"], lane);
  return period != nullptr && engine::is_whole(*period) && engine::to_int(*period) == stamp;
}

// The days left in the lane's stamp after today: 1 for "daily", the rest of the week else.
std::int64_t days_left(std::int64_t day, std::string_view lane) {
  // Agrees with due_day(): on day 3 the weekly lane has 4 days left and is due on day 7; on day 7
  // it has 0.
  if (lane == "daily") return 1;
  return 6 - (day - 1) % 7;
}

// The row passes the rules of its kind today.
bool eligible(const Village& v, std::string_view lane, const CommissionRow& row) {
  // A crop is offered only in season, after a first harvest, and if enough can be had in time.
  // Goods in hand count for the daily lane only; the weekly lane looks at growing fields alone.
  if (Crops::variety(row.item) != nullptr) {
    if (!Crops::in_season(row.item, v.day) || progress(v, "harvest") <= 0) return false;
    if (!crop_available(v, row.item, row.quantity, days_left(v.day, lane), lane == "daily")) {
      return false;
    }
  }
  if (row.id == "timber" && (!claimed(v, "ferry") || progress(v, "fresh_wood") <= 0)) return false;
  if (row.id == "survey_catch" &&
      (!has_mail(v, "bait") || progress(v, "sea") <= 0 || !survey_in_season(v, row))) {
    return false;
  }
  // The board is no resident, so its rows need no bond.
  if (row.recipient != "board" && !has_bond(v, row.recipient)) return false;
  if ((row.item == "carp" || row.item == "crucian") && progress(v, "rod") <= 0) return false;
  return true;
}

}  // namespace

// Weekly stamps start at 0: days 1 to 7 give 0, day 8 gives 1, day 0 gives -1. The daily stamp is
// the day itself.
std::int64_t period(std::int64_t day, std::string_view lane) {
  if (lane == "daily") return day;
  // Floor division, so days before day 1 fall in earlier weeks.
  const std::int64_t n = day - 1;
  return n >= 0 ? n / 7 : -((-n + 6) / 7);
}

// The last day on which delivery is accepted. A daily commission taken on day 5 is due on day 6; a
// weekly one taken on day 8 is due on day 14, however late in that week it was taken.
std::int64_t due_day(std::int64_t day, std::string_view lane) {
  return lane == "daily" ? day + 1 : (period(day, lane) + 1) * 7;
}

bool survey_in_season(const Village& village, const CommissionRow& row) {
  const VlFish* fish = ConfigDB::tables().tbFish.get_item(row.item);
  if (fish == nullptr) return false;
  const std::int64_t season = Calendar::season(village.day);
  return std::find(fish->waters.begin(), fish->waters.end(), "sea") != fish->waters.end() &&
         std::find(fish->seasons.begin(), fish->seasons.end(), season) != fish->seasons.end();
}

// Adds up what is carried and stored, if stock is asked for, and the yield of each active field of
// this crop that ripens in time, then compares the sum with n.
bool crop_available(const Village& village, std::string_view item, std::int64_t n,
                    std::int64_t days_left, bool stock) {
  std::int64_t total = 0;
  if (stock) total += Pack::carried(village.player, item) + count_item(village, item);
  const Crops::Variety* variety = Crops::variety(item);
  if (variety != nullptr) {
    for (const int site : village.sites("farm")) {
      const BuildingRecord* field = village.house(site);
      if (field == nullptr || engine::get_text(*field, "crop") != item ||
          !engine::get_bool(*field, "active")) {
        continue;
      }
      // Growth is a share of the current span: the regrowing time after a first harvest, at least
      // 1 day, or else the full growing time.
      const double span = engine::get_bool(*field, "regrowing")
                              ? double(variety->regrow > 0 ? variety->regrow : 1)
                              : double(variety->days);
      const double growth = engine::get_real(*field, "growth");
      // The small subtraction keeps rounding noise from adding a day: a crop of 5 days at growth
      // 0.4 needs 3 days, even if the product comes out slightly above 3. At growth 1 the result
      // is 0.
      const auto remaining = std::int64_t(std::ceil((1.0 - growth) * span - 0.00001));
      // The crop must also still be in season on the day it ripens, not just today.
      if (remaining <= days_left && Crops::in_season(item, village.day + remaining)) {
        total += variety->yield;
      }
    }
  }
  return total >= n;
}

// Returns the offers saved for this stamp, or draws and saves new ones, so repeated calls don't
// reshuffle the board. A lane with an active commission, or one already taken in this stamp,
// offers nothing.
std::vector<std::string> offers(Village& village, std::string_view lane) {
  if (!known_lane(lane)) return {};
  const std::int64_t stamp = period(village.day, lane);
  if (!active_commission(village, lane).is_null() || lane_used(village, lane, stamp)) return {};
  if (lane == "weekly" && !weekly_open(village)) return {};
  const Catalogue<CommissionRow>& rows = catalog(lane);
  if (Value* saved = saved_offers(village, lane, stamp)) {
    Value& ids = (*saved)["ids"];
    if (!ids.is_array()) ids = Value::array();
    const CommissionRow* survey = rows.find("survey_catch");
    // The season may have turned since the offers were saved, so the survey is tested again and
    // removed from the saved list itself.
    if (survey != nullptr && !survey_in_season(village, *survey)) {
      Value kept = Value::array();
      for (const Value& id : ids) {
        if (!(id.is_string() && id.get<std::string>() == "survey_catch")) kept.push_back(id);
      }
      ids = std::move(kept);
    }
    if (!ids.empty()) {
      std::vector<std::string> out;
      for (const Value& id : ids) {
        if (id.is_string()) out.push_back(id.get<std::string>());
      }
      return out;
    }
    // Nothing usable was left, so the entry goes and a new draw for the same stamp follows below.
    state(village)["offers"].erase(std::string(lane));
  }
  std::vector<std::string> pool, relief;
  const bool defended = progress(village, "defense") > 0;
  for (const CommissionRow& row : rows) {
    if (row.id.starts_with("relief_")) {
      if (defended) relief.push_back(row.id);
      continue;
    }
    if (eligible(village, lane, row)) pool.push_back(row.id);
  }
  // The weekly lane draws two rows, or one when a relief row will be added after the draw.
  const std::size_t limit = lane == "daily" ? 1 : relief.empty() ? 2 : 1;
  std::vector<std::string> chosen;
  while (!pool.empty() && chosen.size() < limit) {
    // The draw depends on seed, lane, stamp and the number of rows already chosen, so the same
    // pool gives the same offers after a reload. With a hash of 7 and 3 rows left, index 1 is
    // taken and then erased, so no row is drawn twice.
    const std::uint32_t h = engine::stable_hash_of(
        {Value(village.weather_seed), Value(std::string(lane)), Value(stamp),
         Value(std::int64_t(chosen.size()))});
    const std::size_t at = std::size_t(h % pool.size());
    chosen.push_back(pool[at]);
    pool.erase(pool.begin() + std::ptrdiff_t(at));
  }
  if (!relief.empty()) {
    // Relief rows take turns by stamp: with 3 of them, stamp 4 picks index 1.
    chosen.push_back(relief[std::size_t(stamp % std::int64_t(relief.size()))]);
  }
  // An empty draw is not saved, so a later call in the same stamp tries again with whatever has
  // become eligible.
  if (!chosen.empty()) {
    Value ids = Value::array();
    for (const std::string& id : chosen) ids.push_back(id);
    state(village)["offers"][std::string(lane)] = Value{{"stamp", stamp}, {"ids", std::move(ids)}};
  }
  return chosen;
}

// offers() does the gating: an unknown lane, an active commission or a used stamp yields an empty
// list, and the id is refused.
bool take(Village& village, std::string_view lane, std::string_view id) {
  const std::vector<std::string> offered = offers(village, lane);
  if (std::find(offered.begin(), offered.end(), id) == offered.end()) return false;
  const CommissionRow* row = catalog(lane).find(id);
  if (row == nullptr) return false;
  Value& book = state(village);
  // Marks the stamp as used, which keeps the lane empty until the next stamp even after an early
  // delivery.
  book["period"][std::string(lane)] = period(village.day, lane);
  // "start" keeps the counter's value at acceptance. The array handed to fresh_key must match the
  // one in deliver(), or the two would read different counters.
  const Value row_value = Value::array({row->title, row->recipient, row->item});
  book["active"][std::string(lane)] =
      Value{{"id", std::string(id)},
            {"due", due_day(village.day, lane)},
            {"start", progress(village, fresh_key(id, row_value))}};
  return true;
}

// Every refusal returns before the first change, so a failed delivery costs nothing. The text is
// shown for success and refusal alike.
std::string deliver(Village& village, std::string_view lane, std::string_view npc) {
  const Value entry = active_commission(village, lane);
  const CommissionRow* row =
      entry.is_null() ? nullptr : catalog(lane).find(engine::get_text(entry, "id"));
  if (row == nullptr || village.day > engine::get_int(entry, "due")) return "这张单已结束。";
  if (row->recipient != npc) return "请交给" + recipient(*row) + "。";
  // Only goods obtained since acceptance count: with "start" at 12 and a quantity of 5, the
  // counter must reach 17.
  if (row->fresh) {
    const Value row_value = Value::array({row->title, row->recipient, row->item});
    const std::int64_t grown =
        progress(village, fresh_key(row->id, row_value)) - engine::get_int(entry, "start");
    if (grown < row->quantity) return "亲手新取的数量还不足。";
  }
  // Goods in the village's stores don't count here, though crop_available() includes them for the
  // daily lane.
  if (Pack::carried(village.player, row->item) < row->quantity) {
    return "请把足量货物带在行囊或快捷栏。";
  }
  Pack::take_carried(village.player, row->item, int(row->quantity));
  Value& book = state(village);
  book["active"].erase(std::string(lane));
  // The book can track a lane by its name, so the mark is cleared along with the commission.
  if (engine::get_text(book, "tracked") == lane) book.erase("tracked");
  village.inventory_revision += 1;
  cash_change(village, "other", row->reward);
  record(village, lane == "daily" ? "daily" : "weekly");
  if (row->id.starts_with("relief_")) record(village, "relief");
  if (row->recipient != "board") {
    // A missing bond is created by the lookup. Points stop at the cap: with a cap of 100, 98 plus
    // 5 would store 100.
    Value& bond = village.player["town_bonds"][row->recipient];
    const std::int64_t points = engine::get_int(bond, "points") + ConfigDB::cfg().commission_bond;
    bond["points"] = std::min(points, TownSocial::MAX_POINTS());
    // One counter per resident; the "survey" letter at dawn asks for "help_home02_0".
    record(village, "help_" + row->recipient);
  }
  return engine::format("交清%s，领到%d文。", {row->title, row->reward});
}

// The due day itself still belongs to the player: a commission due on day 6 is removed on day 7.
// The entry is held as a value, so its id can be logged independently of the book.
void expire(Village& village) {
  for (const std::string_view lane : {"daily", "weekly"}) {
    const Value entry = active_commission(village, lane);
    if (entry.is_null() || engine::get_int(entry, "due") >= village.day) continue;
    village.log_key("NEWS_ORDER_EXPIRED", Value::array({engine::get_text(entry, "id")}));
    Value& book = state(village);
    book["active"].erase(std::string(lane));
    if (engine::get_text(book, "tracked") == lane) book.erase("tracked");
  }
}

std::string recipient(const CommissionRow& row) {
  if (row.recipient == "board") return engine::tr("COMMISSION_BOARD");
  return TownSocial::name_text(Value{{"id", row.recipient}});
}

}  // namespace vellmar::Quests
