// The inn's guests on a traveller day: the rooms rolled once a day, each guest's walk from the
// manor, its lodging, its purchase from the shelf, its midday meal and stroll.
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/hash.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/activities/inn_visits.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar::Inn {

namespace {

using engine::Value;

// Today's rooms of the inn: each room index below its capacity is taken when the day's roll for
// it falls below the demand; a room not taken leaves no gap.
Value roll_rooms(const Village& village, int site, const BuildingRecord& inn) {
  Value rooms = Value::array();
  const int rooms_let = capacity(village, inn);
  for (int i = 0; i < rooms_let; ++i) {
    // The roll depends only on the day, the site and the room index, so repeating it on the same
    // day gives the same result. It lies in 0..99: a demand of 35 takes the room on rolls 0 to 34,
    // a demand of 0 takes none and 100 takes every one.
    const std::uint32_t r = engine::stable_hash_of({Value(village.day), Value(site), Value(i)}) % 100U;
    if (static_cast<int>(r) < demand(inn)) {
      // A lodging or goods of 0 means not paid yet, and advance reads both that way. The fee is
      // fixed at the roll, so a later change of the inn's rate does not reach today's guests.
      rooms.push_back(Value{{"lodging", 0}, {"goods", 0}, {"fee", room_fee(inn)}});
    }
  }
  return rooms;
}

ResidentRecord make_guest(const Village& village, std::int64_t id, int position, int at) {
  ResidentRecord guest = village.actor(id, engine::tr("INN_TRAVELER"), at);
  guest["head"] = position == 0 ? "cap" : "straw";
  guest["role"] = "inn_guest";
  guest["greeting"] = "INN_ARRIVING";
  return guest;
}

// The guest at `position` buys one unit from the inn's stock: position 0 prefers a dish, 1
// anything else, each falling back on the first eligible piece.
void buy(Village& village, BuildingRecord& inn, Value& room, int position) {
  ItemGridRecord& grid = inventory_grid(inn);
  const Value* pieces = engine::find(grid, "pieces");
  if (pieces == nullptr || !pieces->is_array()) return;
  const Value* choice = nullptr;
  for (const Value& piece : *pieces) {
    if (!eligible(village, piece)) continue;
    // The first eligible piece is kept as the fallback, and the search stops at the first one of
    // the preferred sort. With a tool before a dish on the shelf, position 0 passes over the tool
    // and buys the dish, while position 1 takes the tool at once.
    if (choice == nullptr) choice = &piece;
    if (Canteen::is_meal(engine::get_text(piece, "item")) == (position == 0)) {
      choice = &piece;
      break;
    }
  }
  if (choice == nullptr) return;
  // The name and the price are read before the unit is taken, because choice points into the grid
  // and taking the last unit may remove that piece.
  const std::string item = engine::get_text(*choice, "item");
  const std::int64_t paid = price(village, *choice);
  if (Grid::take_units(grid, static_cast<int>(engine::get_int(*choice, "id", -1)), 1) != 1) return;
  // The sum paid also marks the purchase: advance sends a guest here only while goods is not above
  // 0.
  room["goods"] = paid;
  ++village.inventory_revision;
  village.fit_cache.clear();
  cash_change(village, "business", paid);
  Economy::record_sale(village, paid);
  Quests::record(village, "guest_sale");
  village.log_key("NEWS_INN_SALE", Value::array({item, paid}));
}

}  // namespace

void clear(Village& village) {
  // The journeys go first, as the ids to erase are read from the guests.
  for (const auto& [id, guest] : village.inn_guests) village.journeys.erase(id);
  village.inn_guests.clear();
}

void advance(Village& village, double seconds) {
  if (!village.visitor) {
    // On a day without a visitor, guests left over are removed at once, and no inn is looked at.
    if (!village.inn_guests.empty()) clear(village);
    return;
  }
  const double hour = Calendar::timeline(village.clock) * 24.0;
  std::set<std::int64_t> present;
  for (const auto& [site, record] : village.site_records("inn")) {
    BuildingRecord& inn = *record;
    // An inn passed over here adds nobody to the present set, so its guests are removed by the
    // loop at the end. That happens as soon as it is closed or cut off from the manor.
    if (!engine::get_bool(inn, "active", true) || hour < FIRST_ARRIVAL ||
        cached_route(village, village.manor_site, site, true).empty()) {
      continue;
    }
    Value* stay = engine::find(inn, "stay");
    // A stay from another day or without a rooms array is replaced. Today's stay is kept, and with
    // it what each room has already paid.
    if (stay == nullptr || !stay->is_object() || engine::get_int(*stay, "day", -1) != village.day ||
        !engine::find(*stay, "rooms") || !(*stay)["rooms"].is_array()) {
      inn["stay"] = Value{{"day", village.day}, {"rooms", roll_rooms(village, site, inn)}};
      stay = &inn["stay"];
    }
    Value& rooms = (*stay)["rooms"];
    for (std::size_t index = 0; index < rooms.size(); ++index) {
      const int i = static_cast<int>(index);
      // Guests arrive an hour apart, the first at FIRST_ARRIVAL. If this one is not due, those
      // after it are not either, so the loop can stop.
      if (hour < FIRST_ARRIVAL + i) break;
      Value& room = rooms[index];
      const std::int64_t id = Village::inn_guest_id(site, i);
      present.insert(id);
      const bool lodged = engine::get_int(room, "lodging") > 0;
      auto found = village.inn_guests.find(id);
      if (found == village.inn_guests.end()) {
        // A guest whose room is already paid but who has no actor appears at the inn, not at the
        // manor, and does not walk in again.
        found = village.inn_guests
                    .emplace(id, make_guest(village, id, i, lodged ? site : village.manor_site))
                    .first;
      }
      ResidentRecord& guest = found->second;
      // A meal under way comes before everything else: until it ends the guest neither walks, pays
      // nor shops.
      if (engine::find(guest, "dining") != nullptr) {
        Canteen::dine(village, guest, seconds);
        continue;
      }
      const bool midday = hour >= MIDDAY_START + i && hour < MIDDAY_END + i;
      if (lodged && midday && engine::find(room, "meal") == nullptr) {
        if (Canteen::dine(village, guest, seconds)) {
          // The bill noted on the room keeps the guest from starting a second meal that day. When
          // no meal can be had, the code falls through to the stroll.
          if (const std::int64_t bill = engine::get_int(guest, "meal_bill"); bill > 0) {
            room["meal"] = bill;
          }
          continue;
        }
      }
      int goal = site;
      if (lodged && midday) {
        // The stroll goes to the market if there is one with a route from this inn, else back to
        // the manor.
        goal = village.MARKET >= 0 && village.house(village.MARKET) != nullptr &&
                       !cached_route(village, site, village.MARKET, true).empty()
                   ? village.MARKET
                   : village.manor_site;
      }
      if (goal != site) {
        guest["greeting"] = "INN_STROLL";
      } else if (!lodged) {
        guest["greeting"] = "INN_ARRIVING";
      } else {
        guest["greeting"] = engine::get_int(room, "goods") > 0 ? "INN_PURCHASED" : "INN_RESTING";
      }
      // The two guests stand side by side: the first a little left, the second right.
      const MapPoint aim{i == 0 ? -0.22 : 0.22, 0.08};
      // Lodging and shopping wait until the guest has reached the inn. One who arrives at the end
      // of a stroll has nothing to pay there.
      if (!step_to(village, guest, goal, seconds, true, aim) || goal != site) continue;
      if (!lodged) {
        // A room without a positive fee of its own is charged the inn's present rate.
        const std::int64_t fee =
            engine::get_int(room, "fee") > 0 ? engine::get_int(room, "fee") : room_fee(inn);
        room["lodging"] = fee;
        cash_change(village, "business", fee);
        Economy::record_sale(village, fee);
        village.log_key("NEWS_INN_LODGING", Value::array({fee}));
      }
      // Lodging and purchase can both happen in the step in which the guest arrives. If nothing
      // was bought, he tries again on later steps until SHOP_CLOSE.
      if (engine::get_int(room, "goods") <= 0 && engine::get_bool(inn, "shop_open") &&
          hour < SHOP_CLOSE) {
        buy(village, inn, room, i);
      }
    }
  }
  for (auto it = village.inn_guests.begin(); it != village.inn_guests.end();) {
    if (present.contains(it->first)) {
      ++it;
    } else {
      // The journey is erased while the iterator still holds the id. The guest's own erase then
      // returns the next iterator, since the old one is no longer valid.
      village.journeys.erase(it->first);
      it = village.inn_guests.erase(it);
    }
  }
}

}  // namespace vellmar::Inn
