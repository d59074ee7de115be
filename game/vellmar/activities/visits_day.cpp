// The town diners' day: the morning draw of a visitor or a booking, the visitor's evening walk,
// meal and way home, and the booking settled at the day's end.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/hash.hpp"
#include "game/vellmar/activities/visits.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/prosperity/prosperity.hpp"
#include "game/vellmar/town/town_attire.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar::Visits {

namespace {

using engine::Value;

Value* record_of(Village& village, const char* key) {
  Value* record = engine::find(village.player, key);
  return record != nullptr && record->is_object() ? record : nullptr;
}

// Today's trip, or nullptr.
Value* trip_of(Village& village) {
  Value* trip = record_of(village, "day_trip");
  return trip != nullptr && engine::get_int(*trip, "day", -1) == village.day ? trip : nullptr;
}

int guest_index(std::string_view npc) {
  for (std::size_t i = 0; i < GUESTS.size(); ++i) {
    if (GUESTS[i] == npc) return static_cast<int>(i);
  }
  return -1;
}

// The dishes a restaurant can promise for a booking, in menu order: those on its shelf, and those
// it cooks to order (by dish targets, the dish wanted, its wage affordable, a cook signed on and
// the ingredients within reach).
std::vector<std::string> dish_options(Village& village, int site, const BuildingRecord& house) {
  const bool cooks = Canteen::by_dish(house) &&
                     village.copper >= Economy::operating(village, "restaurant") &&
                     !Residents::assigned_workers(village, site).empty();
  std::vector<std::string> options;
  for (const Canteen::MenuEntry* dish : Canteen::unlocked_entries(village)) {
    if (stored(house, dish->id) > 0 ||
        (cooks && Canteen::target(house, dish->id) > 0 &&
         Canteen::can_supply(village, site, house, dish->id))) {
      options.push_back(dish->id);
    }
  }
  return options;
}

ResidentRecord make_diner(const Village& village, std::string_view npc, int at) {
  const std::int64_t id = Village::town_visitor_id(guest_index(npc));
  ResidentRecord diner = village.actor(id, customer(npc), at);
  const VlTownResident* row = ConfigDB::tables().tbTownResident.get_item(std::string(npc));
  diner["appearance"] =
      TownAttire::look(Value{{"id", std::string(npc)}, {"sex", row != nullptr ? row->sex : ""}});
  diner["role"] = "inn_guest";
  diner["town_id"] = std::string(npc);
  diner["greeting"] = "DINING_WALK";
  return diner;
}

}  // namespace

void clear(Village& village) {
  for (const auto& [id, guest] : village.town_guests) village.journeys.erase(id);
  village.town_guests.clear();
}

void plan(Village& village) {
  // 1. Once a day.
  if (const Value* planned = engine::find(village.player, "visit_planned");
      planned != nullptr && engine::is_whole(*planned) && engine::to_int(*planned) == village.day) {
    return;
  }
  village.player["visit_planned"] = village.day;
  // 2. The booked diner comes today, and nobody else.
  const Value* order = record_of(village, "table_order");
  if (order != nullptr && engine::get_int(*order, "day", -1) == village.day) {
    village.player["day_trip"] = Value{{"day", village.day},
                                       {"npc", engine::get_text(*order, "npc")},
                                       {"site", engine::get_int(*order, "site", -1)},
                                       {"booked", true}};
    return;
  }
  // 3.
  const int from = gate(village);
  if (from < 0) return;
  // 4. One generator for the morning, its draws in a fixed order.
  engine::Rng rng(engine::stable_hash_of(
      {Value(village.weather_seed), Value(village.day), Value("town_visit")}));
  // 5.
  if (rng.range_int(0, 99) >= chance(Economy::prosperity(village))) return;
  // 6. The booked diner is never a casual visitor meanwhile.
  std::size_t visitor = static_cast<std::size_t>(rng.range_int(0, static_cast<std::int64_t>(GUESTS.size()) - 1));
  if (order != nullptr && engine::get_text(*order, "npc") == GUESTS[visitor]) {
    visitor = (visitor + 1) % GUESTS.size();
  }
  const std::string npc(GUESTS[visitor]);
  // 7. The restaurants from a drawn start: the first open one is the evening's destination, and
  // any open one with dishes to promise takes a booking instead when none is pending.
  int destination = -1;
  const std::vector<int> restaurants = village.sites("restaurant");
  if (!restaurants.empty()) {
    const std::size_t start =
        static_cast<std::size_t>(rng.range_int(0, static_cast<std::int64_t>(restaurants.size()) - 1));
    for (std::size_t k = 0; k < restaurants.size(); ++k) {
      const int site = restaurants[(start + k) % restaurants.size()];
      if (!open_route(village, site)) continue;
      if (destination < 0) destination = site;
      if (order != nullptr) break;
      const std::vector<std::string> options = dish_options(village, site, *village.house(site));
      if (options.empty()) continue;
      const std::string& dish = options[static_cast<std::size_t>(
          rng.range_int(0, static_cast<std::int64_t>(options.size()) - 1))];
      village.player["table_order"] = Value{{"npc", npc},
                                            {"day", village.day + BOOKING_LEAD},
                                            {"dish", dish},
                                            {"site", site},
                                            {"held", false}};
      village.log_key("DINING_BOOKED",
                      Value::array({customer(npc), Calendar::date_text(village.day + BOOKING_LEAD),
                                    dish}));
      return;
    }
  }
  // 8. Without a restaurant the visitor walks to the manor, when the way is open.
  if (destination < 0 && !cached_route(village, from, village.manor_site, true).empty()) {
    destination = village.manor_site;
  }
  // 9.
  if (destination >= 0) {
    village.player["day_trip"] =
        Value{{"day", village.day}, {"npc", npc}, {"site", destination}, {"booked", false}};
  }
}

void advance(Village& village, double seconds) {
  // 1.
  Value* trip = trip_of(village);
  const double now = minute(village);
  if (trip == nullptr || now < ARRIVE) return;
  const bool booked = engine::get_bool(*trip, "booked");
  auto pending = [&village] {
    const Value* order = record_of(village, "table_order");
    return order != nullptr && engine::get_int(*order, "day", -1) == village.day ? order : nullptr;
  };
  // 2. A booking not served by the time to leave is missed.
  if (now >= LEAVE && booked && pending() != nullptr) settle(village, false);
  // 3.
  if (now >= LAST_MOMENT || engine::get_bool(*trip, "returned")) {
    clear(village);
    return;
  }
  // 4.
  const int from = gate(village);
  if (from < 0) return;
  // 5.
  const std::string npc = engine::get_text(*trip, "npc");
  const int index = guest_index(npc);
  if (index < 0) return;
  const std::int64_t id = Village::town_visitor_id(index);
  auto found = village.town_guests.find(id);
  if (found == village.town_guests.end()) {
    if (now >= LEAVE) return;
    found = village.town_guests.emplace(id, make_diner(village, npc, from)).first;
  }
  ResidentRecord& diner = found->second;
  // 6.
  if (engine::find(diner, "dining") != nullptr) {
    Canteen::dine(village, diner, seconds);
    return;
  }
  // 7. Home through the gate.
  if (now >= LEAVE) {
    diner["greeting"] = "DINING_RETURN";
    if (step_to(village, diner, from, seconds, true)) {
      (*trip)["returned"] = true;
      clear(village);
    }
    return;
  }
  // 8. The booked diner waits at its restaurant until the dish can be served.
  const int site = static_cast<int>(engine::get_int(*trip, "site", -1));
  if (booked) {
    if (const Value* order = pending(); order != nullptr) {
      diner["greeting"] = "DINING_WAIT";
      diner["booking_site"] = site;
      diner["booking_dish"] = engine::get_text(*order, "dish");
      if (!open_route(village, site)) {
        diner["moving"] = false;
        return;
      }
      if (!Canteen::dine(village, diner, seconds)) {
        step_to(village, diner, Canteen::_dining_door(village, site), seconds, true);
      }
      if (engine::get_int(diner, "meal_bill") > 0) {
        settle(village, true);
        diner.erase("booking_site");
        diner.erase("booking_dish");
        diner["greeting"] = "DINING_THANKS";
      }
      return;
    }
  }
  // 9. A casual visitor eats once, where the kitchen rules find a seat and a dish.
  if (!booked && !engine::get_bool(*trip, "ate")) {
    if (Canteen::dine(village, diner, seconds)) {
      if (engine::get_int(diner, "meal_bill") > 0) (*trip)["ate"] = true;
      return;
    }
  }
  // 10. A stroll: the dock market early in the evening, later the manor; the gate when neither
  // can be reached.
  diner["greeting"] = "DINING_WALK";
  int goal = now < MARKET_UNTIL && village.MARKET >= 0 && village.house(village.MARKET) != nullptr
                 ? village.MARKET
                 : village.manor_site;
  if (cached_route(village, current(village, diner), goal, true).empty()) goal = from;
  step_to(village, diner, goal, seconds, true, MapPoint{0.16, 0.1});
}

void close_day(Village& village) {
  // 1. A booking due today or before: served when the restaurant can still serve the dish.
  if (const Value* found = record_of(village, "table_order");
      found != nullptr && engine::get_int(*found, "day", -1) <= village.day) {
    const Value order = *found;
    const int site = static_cast<int>(engine::get_int(order, "site", -1));
    const std::string dish = engine::get_text(order, "dish");
    bool served = false;
    if (open_route(village, site)) {
      BuildingRecord& house = *village.house(site);
      served = engine::get_bool(order, "held") || !take_pieces(village, house, dish, 1).empty();
      if (served) Canteen::bill_meal(village, house, dish, true);
    }
    settle(village, served);
  }
  // 2.
  clear(village);
  village.player.erase("day_trip");
}

}  // namespace vellmar::Visits
