// The inn's traveller days, room fees and demand, what its guests buy and at what price, its
// status lines and the check of a saved inn.
#include "game/vellmar/activities/inn_visits.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/prosperity/prosperity.hpp"
#include "game/vellmar/village/subject_hooks.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar::Inn {

using engine::Value;

// Gives back `day` itself when that day is on the schedule, so comparing the result with the day
// passed in tells whether it is a visit day.
std::int64_t visit_day(std::int64_t day) {
  return Harbor::next_visit(day, Harbor::LAND_FIRST, Harbor::LAND_INTERVAL);
}

// Writes the flag either way, true or false, but only for the first inn; a later inn leaves the
// running day's visitor state alone.
void house_added(Village& village, const HouseAdded& added) {
  if (added.kind == "inn" && added.first) village.visitor = visit_day(village.day) == village.day;
}

int rate(const BuildingRecord& inn) {
  // Held to the range while still 64 bits wide, so a huge stored number cannot wrap when narrowed
  // to int. demand relies on the range to index its table.
  return static_cast<int>(std::clamp<std::int64_t>(engine::get_int(inn, "rate"), 0, 2));
}

std::int64_t room_fee(const BuildingRecord& inn) {
  const std::int64_t level = std::clamp<std::int64_t>(engine::get_int(inn, "level", 1), 1, 3);
  // In quarters of a copper: (6 + 2 level)(4 + rate) / 4, halves up.
  const std::int64_t quarters = (6 + 2 * level) * (4 + rate(inn));
  // Adding 2 before the whole division rounds halves up: level 2 at rate 1 gives 10 x 5 = 50
  // quarters, and 52 / 4 = 13 for 12.5.
  return (quarters + 2) / 4;
}

int demand(const BuildingRecord& inn) { return DEMAND[static_cast<std::size_t>(rate(inn))]; }

int capacity(const Village& village, const BuildingRecord& inn) {
  // Prosperity is asked for only when the inn's level is below 2.
  return engine::get_int(inn, "level", 1) >= 2 ||
                 Economy::prosperity(village) >= SECOND_GUEST_SCORE
             ? 2
             : 1;
}

bool eligible(const Village&, const ItemPieceRecord& piece) {
  if (!piece.is_object() || !Grid::can_relinquish(piece)) return false;
  const std::string item = engine::get_text(piece, "item");
  return item == "cloth" || Canteen::is_meal(item) ||
         ConfigDB::tables().tbFish.get_item(item) != nullptr;
}

std::int64_t price(const Village& village, const ItemPieceRecord& piece) {
  // Adding 3 before dividing rounds the quarter up: a sale price of 10 gives 10 + 13 / 4 = 13, one
  // of 8 gives exactly 10, and one of 1 gives 2.
  const std::int64_t sale = Economy::sale_price(village, engine::get_text(piece, "item"),
                                                village.day, Grid::quality(piece));
  // Whole copper: 1.25 x sale is sale + sale / 4, rounded up.
  return sale + (sale + 3) / 4;
}

std::string summary(Village& village, int site, const BuildingRecord& inn) {
  const Value* stay = engine::find(inn, "stay");
  // A stay that is not an object counts as no stay at all, so the receipt line is left out too.
  if (stay != nullptr && !stay->is_object()) stay = nullptr;
  const Value* rooms = stay != nullptr ? engine::find(*stay, "rooms") : nullptr;
  const bool today = stay != nullptr && engine::get_int(*stay, "day", -1) == village.day;
  std::int64_t booked = 0, lodging = 0, goods = 0;
  if (rooms != nullptr && rooms->is_array()) {
    for (const Value& room : *rooms) {
      const std::int64_t paid = engine::get_int(room, "lodging");
      // A room counts as booked only once its fee is paid, and only while today's visit lasts. The
      // two sums below take every room whatever the day, since the receipt also shows an older
      // stay.
      if (paid > 0 && today && village.visitor) ++booked;
      lodging += paid;
      goods += engine::get_int(room, "goods");
    }
  }
  std::vector<std::string> lines;
  lines.push_back(engine::format(engine::tr("INN_BOOKED_TODAY"),
                                 {booked, static_cast<std::int64_t>(capacity(village, inn))}));
  // The first case that holds gives the line: a missing way from the manor hides every other
  // state, and a stay rolled today without rooms comes before the visiting hours.
  if (cached_route(village, village.manor_site, site, true).empty()) {
    lines.push_back(engine::tr("INN_NO_PATH"));
  } else if (today && (rooms == nullptr || !rooms->is_array() || rooms->empty())) {
    lines.push_back(engine::tr("INN_EMPTY_TODAY"));
  } else if (village.visitor) {
    lines.push_back(engine::format(engine::tr("INN_VISIT_HOURS"), {FIRST_ARRIVAL, SHOP_CLOSE}));
  } else {
    std::int64_t next = visit_day(village.day);
    // Today can be on the schedule while no visitor is here; the search then starts from tomorrow,
    // so the line never names today as the next day.
    if (next <= village.day) next = visit_day(village.day + 1);
    lines.push_back(engine::format(engine::tr("INN_NEXT"), {Calendar::date_text(next)}));
  }
  if (stay != nullptr) {
    lines.push_back(engine::format(
        engine::tr("INN_RECEIPT"),
        {Calendar::date_text(engine::get_int(*stay, "day", 1)), lodging, goods}));
  }
  lines.push_back(engine::format(
      engine::tr("BUILD_INN_ROLE"),
      {SECOND_GUEST_SCORE, static_cast<std::int64_t>(ConfigDB::cfg().prosperity_service_weight)}));
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

namespace {

// A missing value fails here, so callers test optional fields for null first. The type is checked
// before the number is read.
bool whole(const Value* v, std::int64_t lo, std::int64_t hi) {
  return v != nullptr && engine::is_whole(*v) && engine::to_int(*v) >= lo &&
         engine::to_int(*v) <= hi;
}

// 2^53 - 1: up to here a double holds every whole number exactly.
constexpr std::int64_t MOST = 9007199254740991LL;

}  // namespace

// Stricter than the readers above: a rate of 3 is refused here, while rate() would hold it to 2.
// Missing "rate", "shop_open" or "stay" pass.
bool valid(const Value& inn, std::int64_t today) {
  if (!inn.is_object()) return false;
  if (const Value* r = engine::find(inn, "rate"); r != nullptr && !whole(r, 0, 2)) return false;
  if (const Value* s = engine::find(inn, "shop_open"); s != nullptr && !s->is_boolean()) {
    return false;
  }
  const Value* stay = engine::find(inn, "stay");
  if (stay == nullptr) return true;
  // The day is required and may not lie ahead: with today at 5, a stay of day 6 is refused.
  if (!stay->is_object() || !whole(engine::find(*stay, "day"), 1, today)) return false;
  const Value* rooms = engine::find(*stay, "rooms");
  // An empty list passes, as a day may end with no room taken; two is the most capacity ever
  // gives.
  if (rooms == nullptr || !rooms->is_array() || rooms->size() > 2) return false;
  for (const Value& room : *rooms) {
    if (!room.is_object() || !whole(engine::find(room, "lodging"), 0, MOST) ||
        !whole(engine::find(room, "goods"), 0, MOST)) {
      return false;
    }
    // These two may be missing, but a stored 0 is refused, unlike lodging and goods, which must be
    // present and may be 0.
    for (const char* key : {"fee", "meal"}) {
      if (const Value* v = engine::find(room, key); v != nullptr && !whole(v, 1, MOST)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace vellmar::Inn
