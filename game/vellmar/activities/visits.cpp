// The town diners' booking: the west gate and the open way to a restaurant, setting the dish
// aside, settling the booking, a moved restaurant, the town's absent resident and the saved
// records' check.
#include "game/vellmar/activities/visits.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/town/town_social.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar::Visits {

using engine::Value;

// Scores 19, 20 and 300 give 0, 20 and 85. plan goes on when a draw from 0 to 99 is below this
// number, so even the richest village has 15 draws in 100 that bring nobody.
int chance(std::int64_t score) {
  if (score < MIN_SCORE) return 0;
  return static_cast<int>(std::min<std::int64_t>(85, score));
}

// The order of the cells is the preference: (0, 8) serves only while (0, 7) is solid. Callers must
// test for -1 before using the result as a cell.
int gate(const Village& village) {
  for (const Cell c : {Cell{0, 7}, Cell{0, 8}}) {
    if (!village.land.footpaths.is_solid(c)) return Land::index(c);
  }
  return -1;
}

// Keeps the fraction: a timeline of 0.73 gives 1051.2, just past ARRIVE.
double minute(const Village& village) { return Calendar::timeline(village.clock) * 1440.0; }

bool open_route(Village& village, int site) {
  // The null test must come first, since the tests after it read the record. A record without
  // "active" counts as active.
  const BuildingRecord* house = village.house(site);
  if (house == nullptr || engine::get_text(*house, "kind") != "restaurant" ||
      engine::get_bool(*house, "ruined") || !engine::get_bool(*house, "active", true)) {
    return false;
  }
  const int from = gate(village);
  const int door = Canteen::_dining_door(village, site);
  // Both ends are checked before the route is asked for, because -1 stands for no cell.
  return from >= 0 && door >= 0 && !cached_route(village, from, door, true).empty();
}

std::string customer(std::string_view id) {
  return TownSocial::name_text(Value{{"id", std::string(id)}});
}

namespace {

// Points into the player record, so the result must not be used once "table_order" is erased. A
// value that is not an object reads as no booking.
const Value* order_of(const Village& village) {
  const Value* order = engine::find(village.player, "table_order");
  return order != nullptr && order->is_object() ? order : nullptr;
}

}  // namespace

int booked_site(const Village& village) {
  const Value* order = order_of(village);
  return order != nullptr ? static_cast<int>(engine::get_int(*order, "site", -1)) : -1;
}

// An empty guest is refused outright, so a diner without a town id cannot match a record whose npc
// reads as empty.
bool held_for(const Village& village, std::string_view guest, int site, std::string_view dish) {
  const Value* order = order_of(village);
  return order != nullptr && engine::get_bool(*order, "held") && !guest.empty() &&
         engine::get_text(*order, "npc") == guest && engine::get_text(*order, "dish") == dish &&
         engine::get_int(*order, "day", -1) == village.day &&
         engine::get_int(*order, "site", -1) == site;
}

// The held test comes before any stock is touched, so a second call returns false and takes no
// second dish.
bool reserve(Village& village, int site) {
  const Value* order = order_of(village);
  if (order == nullptr || engine::get_int(*order, "site", -1) != site ||
      engine::get_bool(*order, "held")) {
    return false;
  }
  BuildingRecord* house = village.house(site);
  if (house == nullptr || engine::get_text(*house, "kind") != "restaurant") return false;
  if (take_pieces(village, *house, engine::get_text(*order, "dish"), 1).empty()) return false;
  // Set only after a piece has really been taken, because settle gives one back for a held booking
  // that is missed.
  village.player["table_order"]["held"] = true;
  return true;
}

// Does nothing without a booking, so a repeated call cannot change the friendship twice.
void settle(Village& village, bool success) {
  const Value* found = order_of(village);
  if (found == nullptr) return;
  // A copy, because the erase below destroys the record that found points to, while its fields are
  // still needed.
  const Value order = *found;
  const std::string npc = engine::get_text(order, "npc");
  const std::string dish = engine::get_text(order, "dish");
  const int site = static_cast<int>(engine::get_int(order, "site", -1));
  // 1. A dish set aside for a missed booking goes back to the restaurant, else where refunds go.
  if (!success && engine::get_bool(order, "held") && !dish.empty()) {
    BuildingRecord* house = village.house(site);
    const bool restocked = house != nullptr && engine::get_text(*house, "kind") == "restaurant" &&
                           store_one(village, *house, dish);
    if (!restocked) {
      // The remainder brings a site number of CELL_COUNT or more back to a plain cell index; a
      // booking without a site refunds at the manor.
      return_refund_material(village, dish, 1,
                             site >= 0 ? site % Land::CELL_COUNT : village.manor_site);
    }
  }
  // 2. The booking is closed.
  village.player.erase("table_order");
  // 3. The diner's friendship, held to its range.
  Quests::register_town_bond(village, npc);
  Value& bond = village.player["town_bonds"][npc];
  const std::int64_t before = engine::get_int(bond, "points");
  // At 0 points a missed booking gives -1, held to 0, and the news then reports a change of 0, not
  // -1. One point below the ceiling, a served one adds 1.
  const std::int64_t after = std::clamp<std::int64_t>(
      before + (success ? SERVED_POINTS : MISSED_POINTS), 0, TownSocial::MAX_POINTS());
  bond["points"] = after;
  // 4. The result, for the morning accounts and the news.
  const Value result = {{"day", village.day},
                        {"key", success ? "DINING_FILLED" : "DINING_MISSED"},
                        {"args", Value::array({customer(npc), dish, after - before})}};
  village.player["last_table_result"] = result;
  village.log_record(result);
}

// Only records naming the old site change. The diner's own "booking_site" is left alone, as
// advance writes it again from the trip at each waiting step.
void moved(Village& village, int from, int to) {
  for (const char* key : {"table_order", "day_trip"}) {
    Value* record = engine::find(village.player, key);
    if (record != nullptr && record->is_object() && engine::get_int(*record, "site", -1) == from) {
      (*record)["site"] = to;
    }
  }
}

bool away(const Village& village, std::string_view id) {
  const Value* trip = engine::find(village.player, "day_trip");
  if (trip == nullptr || !trip->is_object() || engine::get_int(*trip, "day", -1) != village.day ||
      engine::get_text(*trip, "npc") != id) {
    return false;
  }
  const double now = minute(village);
  // From 930 up to but not including 1260. "returned" is not consulted, so a resident back at the
  // gate early still counts as away until HOME.
  return now >= DEPART && now < HOME;
}

namespace {

// Takes the result of find directly, so a missing field fails just like one of the wrong type.
bool whole(const Value* v) { return v != nullptr && engine::is_whole(*v); }

bool is_guest(const Value* v) {
  // The string test guards get_ref, which throws on a value of another type.
  return v != nullptr && v->is_string() &&
         std::find(GUESTS.begin(), GUESTS.end(), v->get_ref<const std::string&>()) != GUESTS.end();
}

}  // namespace

bool valid(const Value& player) {
  for (const char* key : {"table_order", "day_trip"}) {
    const Value* record = engine::find(player, key);
    // Both records are optional; one that is present must pass in full.
    if (record == nullptr) continue;
    if (!record->is_object() || !is_guest(engine::find(*record, "npc")) ||
        !whole(engine::find(*record, "day")) || !whole(engine::find(*record, "site"))) {
      return false;
    }
    if (std::string_view(key) == "day_trip") {
      const Value* booked = engine::find(*record, "booked");
      if (booked == nullptr || !booked->is_boolean()) return false;
      continue;
    }
    // "held" may be missing, which reads as false, but must be a boolean when present.
    if (const Value* held = engine::find(*record, "held"); held != nullptr && !held->is_boolean()) {
      return false;
    }
    const Value* dish = engine::find(*record, "dish");
    if (dish == nullptr || !dish->is_string() ||
        !Canteen::is_meal(dish->get_ref<const std::string&>())) {
      return false;
    }
  }
  return true;
}

}  // namespace vellmar::Visits
