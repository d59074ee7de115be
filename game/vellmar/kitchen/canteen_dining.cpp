// Dining: seats of a kitchen, the diner's walk, seat and meal, the night's meal and leaving early.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/kitchen/canteen_memo.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/kitchen/canteen_layout.hpp"
#include "game/vellmar/economy/practice.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/subject_hooks.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar::Canteen {

// The memo is kept with the village, so each village has its own. A const village is enough to
// reach it, which lets searches that otherwise only read remember their results.
Memo& Memo::of(const Village& village) { return village.attached.get<Memo>(); }

namespace {

using engine::Value;

// Any other role, or none, counts as a resident. The text is compared in place without copying it,
// since this is asked for many people.
bool is_guest(const ResidentRecord& diner) {
  const Value* role = engine::find(diner, "role");
  return role != nullptr && role->is_string() && role->get_ref<const std::string&>() == "inn_guest";
}

// Guests eat in restaurants and residents in canteens. dine also uses this to notice that the
// building has become another kind.
std::string_view kitchen_kind(const ResidentRecord& diner) {
  return is_guest(diner) ? "restaurant" : "canteen";
}

void clear_eating(ResidentRecord& diner) {
  diner.erase("eating");
  diner.erase("eat_yaw");
  diner.erase("eat_dish");
}

// "hunger" works as a measure of fullness: higher is better, with 100 the limit. From 80, a dish
// of 65 gives 100 and the rest is lost. A dish no longer on the menu still gives 65 hunger and 1
// mood.
void eat(ResidentRecord& diner, std::string_view dish) {
  const MenuEntry* entry = entry_for(dish);
  diner["hunger"] =
      std::min(100.0, engine::get_real(diner, "hunger") + (entry ? entry->hunger : 65.0));
  diner["mood"] = std::min<double>(
      100.0, engine::get_real(diner, "mood") + static_cast<double>(entry ? entry->mood : 1));
  if (entry != nullptr && entry->hp > 0.0)
    diner["hp"] = std::min(100.0, engine::get_real(diner, "hp") + entry->hp);
}

// One travel ration, with the canteen reminder when exactly one is left.
void eat_ration(Village& village, ResidentRecord& diner) {
  // Callers check that at least one ration is left; the count is not tested here.
  diner["travel_rations"] = engine::get_int(diner, "travel_rations") - 1;
  const MenuEntry* ration = entry_for("ration");
  diner["hunger"] =
      std::min(100.0, engine::get_real(diner, "hunger") + (ration ? ration->hunger : 0.0));
  if (engine::get_int(diner, "travel_rations") == 1) Economy::remind_canteen(village);
}

MapPoint cell_point(int cell) {
  const Cell c = Land::cell(cell);
  return {static_cast<double>(c.x), static_cast<double>(c.y)};
}

// The number of cells from where the diner is now to the door; 0 means there is no way.
std::size_t route_length(Village& village, const ResidentRecord& diner, int door) {
  return cached_route(village, current(village, diner), door, true).size();
}

// Visits residents, then inn guests, then town guests. When two records claim one seat, this order
// decides whom occupied_seats reports.
template <class F>
void each_diner(const Village& village, F&& f) {
  if (village.people.is_array()) {
    for (const ResidentRecord& p : village.people) f(p);
  }
  for (const auto& [id, g] : village.inn_guests) f(g);
  for (const auto& [id, g] : village.town_guests) f(g);
}

}  // namespace

int seat_count(const BuildingRecord& house) {
  // Levels outside 1 to 3 are brought into that range. world_seats does the same, so both use one
  // seat list and an index below this count is valid there.
  const int level =
      static_cast<int>(std::clamp<std::int64_t>(engine::get_int(house, "level", 1), 1, 3));
  return static_cast<int>(OccupationalModels::canteen_seats(level).size());
}

std::vector<SeatRecord> world_seats(const Village& village, int site) {
  const BuildingRecord* house = village.house(site);
  if (house == nullptr || !is_kitchen(*house)) return {};
  const Cell anchor = Land::cell(site);
  // Restaurants share the layout and therefore the lot size of a canteen, whatever their own kind
  // is.
  const Extent size = village.lot_size(site, "canteen");
  // The middle of the lot in cell coordinates: an anchor at 10 with a width of 4 covers cells 10
  // to 13, and its centre is 11.5.
  const MapPoint centre{anchor.x + (size.w - 1) / 2.0, anchor.y + (size.h - 1) / 2.0};
  const bool rotated = engine::get_bool(*house, "rotated");
  const double a = rotated ? std::numbers::pi / 2.0 : 0.0;
  const int level =
      static_cast<int>(std::clamp<std::int64_t>(engine::get_int(*house, "level", 1), 1, 3));
  std::vector<SeatRecord> out;
  for (const OccupationalModels::CanteenSeatRecord& s : OccupationalModels::canteen_seats(level)) {
    // The quarter turn sends an offset (1, 0) to (0, -1). The dish position below makes the same
    // turn through sine and cosine, so the bowl stays in front of its seat.
    const MapPoint off = rotated ? MapPoint{s.pos.y, -s.pos.x} : s.pos;
    SeatRecord seat{{centre.x + off.x, centre.y + off.y}, s.yaw + a, {}};
    const double ca = std::cos(a), sa = std::sin(a);
    seat.dish[0] = centre.x + s.dish[0] * ca + s.dish[2] * sa;
    seat.dish[1] = s.dish[1];
    seat.dish[2] = centre.y - s.dish[0] * sa + s.dish[2] * ca;
    out.push_back(seat);
  }
  return out;
}

std::vector<const ResidentRecord*> active_diners(const Village& village, int site) {
  // The pointers lead into the village's own records and hold only as long as those are not moved
  // or removed.
  std::vector<const ResidentRecord*> out;
  each_diner(village, [&](const ResidentRecord& d) {
    const Value* r = engine::find(d, "dining");
    // "seated" leaves out diners who have a seat but are still walking to it.
    if (r != nullptr && r->is_object() && engine::get_int(*r, "site", -1) == site &&
        engine::get_text(*r, "stage") == "sit" && engine::get_bool(*r, "seated"))
      out.push_back(&d);
  });
  return out;
}

std::map<int, const ResidentRecord*> occupied_seats(const Village& village, int site) {
  std::map<int, const ResidentRecord*> out;
  each_diner(village, [&](const ResidentRecord& d) {
    const Value* r = engine::find(d, "dining");
    if (r == nullptr || !r->is_object() || engine::get_int(*r, "site", -1) != site) return;
    const std::string stage = engine::get_text(*r, "stage");
    // A seat counts as taken from the moment the dining record is made, even before the diner
    // reaches it, and until the diner is back at the door. Otherwise a second person could be sent
    // to it.
    if (stage == "sit" || stage == "leave")
      out.emplace(static_cast<int>(engine::get_int(*r, "seat", -1)), &d);
  });
  return out;
}

int _dining_door(const Village& village, int site) {
  const Cell anchor = Land::cell(site);
  // Preferred door cells as offsets from the anchor, in order of choice; the first one on the map
  // that is not solid wins.
  for (const Cell d : {Cell{2, 2}, Cell{1, 2}, Cell{3, 1}, Cell{0, 2}}) {
    const Cell c{anchor.x + d.x, anchor.y + d.y};
    if (Land::index(c) >= 0 && !village.land.footpaths.is_solid(c)) return Land::index(c);
  }
  // If those four are blocked, the known entrances of the lot are tried in their stored order. An
  // entry may hold a null pointer, hence the second test.
  if (auto it = village.land.entrances.find(Land::index(anchor));
      it != village.land.entrances.end() && it->second) {
    for (const int door : *it->second) {
      if (!village.land.footpaths.is_solid(Land::cell(door))) return door;
    }
  }
  return -1;
}

namespace {
// The diner's booked dish was put aside for it at this kitchen.
bool held_here(const Village& village, const ResidentRecord& diner, int site) {
  const std::string dish = engine::get_text(diner, "booking_dish");
  const auto held = subject_hooks().dish_held;
  // A site of -1, no booking or no hook installed all mean that nothing is held.
  return site >= 0 && !dish.empty() && held != nullptr &&
         held(village, engine::get_text(diner, "town_id"), site, dish);
}
}  // namespace

namespace {

// A member of a small record such as a stock grid or a piece. Their keys are few and sorted, so
// walking them in order up to the key's first letter is cheaper than a search of the tree;
// larger records are searched.
template <std::size_t N>
const Value* small_member(const Value& record, const char (&key)[N]) {
  // The array size of a text literal includes its closing zero, which is not part of the key.
  constexpr std::size_t length = N - 1;
  if (!record.is_object()) return nullptr;
  const auto& members = record.get_ref<const Value::object_t&>();
  if (members.size() > 8) return engine::find(record, std::string_view(key, length));
  for (const auto& [name, value] : members) {
    // Compared as unsigned bytes because the map orders its names that way; with signed characters
    // the early stop could come too soon.
    if (static_cast<unsigned char>(name[0]) > static_cast<unsigned char>(key[0])) break;
    if (name.size() == length && std::memcmp(name.data(), key, length) == 0) return &value;
  }
  return nullptr;
}

// The shelf's best dish: the first stocked meal of the highest score, in grid order; nullptr
// when it has none.
const MenuEntry* read_shelf(const Value::array_t& pieces) {
  const MenuEntry* best = nullptr;
  // Starts below 0, so that even a dish with neither mood nor hunger can be chosen.
  double score = -1.0;
  for (const Value& piece : pieces) {
    const Value* item = small_member(piece, "item");
    if (item == nullptr || !item->is_string()) continue;
    const MenuEntry* e = entry_for(item->get_ref<const std::string&>());
    // A piece without an amount counts as one unit.
    if (e == nullptr || engine::get_int(piece, "amount", 1) <= 0) continue;
    // Mood decides first, and hunger breaks ties as long as it stays below 100: mood 2 with hunger
    // 30.5 scores 230 and beats mood 1 with hunger 65 at 165.
    const double s = static_cast<double>(e->mood) * 100.0 + std::floor(e->hunger);
    if (s > score) {
      score = s;
      best = e;
    }
  }
  return best;
}

// The kitchen's best dish, remembered per site until a board or the stored goods change:
// every hungry resident asks every kitchen in every step.
const MenuEntry* best_on_shelf(const Village& village, int site, const BuildingRecord& house) {
  const Value* stock = engine::find(house, "grid");
  const Value* pieces = stock != nullptr ? small_member(*stock, "pieces") : nullptr;
  if (pieces == nullptr || !pieces->is_array()) return nullptr;
  const Value::array_t& list = pieces->get_ref<const Value::array_t&>();
  // Without a site there is no key for the memo, so the shelf is read directly.
  if (site < 0) return read_shelf(list);
  Memo::Shelf& memo = Memo::of(village).shelves[site];
  const std::uint64_t menu = menu_revision();
  // The memo holds only if the list is the same one in the same place and no revision has moved.
  // The menu revision matters twice: scores may change, and the remembered entry points into MENU,
  // whose entries move on a rebuild.
  if (memo.pieces == pieces && memo.first == list.data() && memo.size == list.size() &&
      memo.stock_revision == village.inventory_revision && memo.grid_revision == Grid::revision() &&
      memo.menu_revision == menu) {
    return memo.best;
  }
  // An empty shelf is remembered too, as a null entry, so it is not read again in each step.
  memo = {pieces,           list.data(), list.size(),     village.inventory_revision,
          Grid::revision(), menu,        read_shelf(list)};
  return memo.best;
}

// The dish the diner has booked, or nullptr when it has none.
const std::string* booked_dish(const ResidentRecord& diner) {
  // The pointer leads into the diner's record, so it must not be used after that field changes. An
  // empty text counts as no booking.
  const Value* booked = engine::find(diner, "booking_dish");
  if (booked == nullptr || !booked->is_string() || booked->get_ref<const std::string&>().empty())
    return nullptr;
  return &booked->get_ref<const std::string&>();
}

}  // namespace

std::string _pick_best_meal(const Village& village, const BuildingRecord& house,
                            const ResidentRecord& diner, int site) {
  if (const std::string* dish = booked_dish(diner)) {
    // A booking gets no substitute: if the dish is neither held nor on the shelf, the answer is ""
    // even when other meals are there.
    return held_here(village, diner, site) || stored(house, *dish) > 0 ? *dish : "";
  }
  const MenuEntry* best = best_on_shelf(village, site, house);
  return best != nullptr ? best->id : "";
}

bool _move_direct(ResidentRecord& diner, MapPoint target, double seconds) {
  const MapPoint at{engine::get_real(diner, "x"), engine::get_real(diner, "y")};
  const double dx = target.x - at.x, dy = target.y - at.y;
  const double distance = std::hypot(dx, dy);
  const double reach = 1.15 * Village::WALK_CELLS_PER_SECOND * std::max(0.0, seconds);
  // Arrival sets the exact target, so steps do not overshoot. It also guarantees a distance above
  // 0 for the divisions below.
  if (distance <= 0.015 || reach >= distance) {
    diner["x"] = target.x;
    diner["y"] = target.y;
    diner["moving"] = false;
    return true;
  }
  diner["face"] = (dx - dy) * Land::HALF_X <= 0.0 ? 1 : -1;
  diner["rear"] = (dx + dy) * Land::HALF_Y < 0.0;
  diner["moving"] = true;
  diner["x"] = at.x + dx / distance * reach;
  diner["y"] = at.y + dy / distance * reach;
  return false;
}

void abort_dining(Village& village, ResidentRecord& diner) {
  const Value* record = engine::find(diner, "dining");
  if (record != nullptr) {
    const std::int64_t door = engine::get_int(*record, "door", -1);
    // The seat was reached by a straight walk that ignores the footpaths, so the diner is put back
    // on the door cell, where normal routes can start. If that cell is now solid or off the map,
    // the position stays as it is.
    if (door >= 0 && door < Land::CELL_COUNT &&
        !village.land.footpaths.is_solid(Land::cell(static_cast<int>(door)))) {
      const MapPoint p = cell_point(static_cast<int>(door));
      diner["x"] = p.x;
      diner["y"] = p.y;
    }
    // The door was read first, as erasing ends the life of the record it came from.
    diner.erase("dining");
    village.journeys.erase(engine::get_int(diner, "id"));
  }
  // Done even without a dining record, so the call also clears eating marks left on their own.
  clear_eating(diner);
}

namespace {

// The nearest kitchen (at night the first active one) with a meal for the diner and a reachable
// door; -1 when none.
int choose_kitchen(Village& village, const ResidentRecord& diner, bool night, bool guest) {
  // A diner with a booking may use just that site; if the stored value is not usable it becomes
  // -1.
  const Value* booking_site = engine::find(diner, "booking_site");
  const bool booking = booking_site != nullptr;
  const std::int64_t booked = booking ? engine::to_int(*booking_site, -1) : -1;
  // Only a booked dish depends on the diner; without one, the shelf alone decides.
  const bool booked_meal = booked_dish(diner) != nullptr;
  // A search that depends on the shelves alone may be answered from the last one that failed.
  const bool plain = !booking && !booked_meal && !night && !guest;
  Memo::StockStamp stamp;
  if (plain) {
    const Value& houses = village.houses;
    // Gathers what the answer "no canteen has a meal" rests on: the land, the set of houses, the
    // stored goods, the boards and the menu. A change in any of them makes the remembered answer
    // void.
    stamp = {village.land.revision,
             houses.is_object() ? &houses.get_ref<const Value::object_t&>() : nullptr,
             houses.size(),
             village.inventory_revision,
             Grid::revision(),
             menu_revision()};
    if (Memo::of(village).canteens_without_meals == stamp) return -1;
  }
  bool meals = false;
  int best = -1;
  std::size_t best_length = 0;
  for (const auto& [site, record] : village.site_records(guest ? "restaurant" : "canteen")) {
    if (booking && site != booked) continue;
    const BuildingRecord& house = *record;
    // Closed kitchens turn guests away, and everybody at night. By day a resident may still eat
    // there what is on the shelf.
    if ((guest || night) && !engine::get_bool(house, "active", true)) continue;
    // Guests pass over a full restaurant. Residents may choose a full canteen and then wait at its
    // door for a seat.
    if (guest && static_cast<int>(occupied_seats(village, site).size()) >= seat_count(house))
      continue;
    // Without a booked dish the remembered shelf answers directly, which spares a copy of the
    // dish's name.
    if (booked_meal ? _pick_best_meal(village, house, diner, site).empty()
                    : best_on_shelf(village, site, house) == nullptr)
      continue;
    meals = true;
    const int door = _dining_door(village, site);
    if (door < 0) continue;
    const std::size_t length = route_length(village, diner, door);
    // A route of length 0 means the door cannot be reached by this diner.
    if (length == 0) continue;
    if (night) return site;  // at night the first canteen in building order serves
    // On equal length the earlier building stays chosen.
    if (best < 0 || length < best_length) {
      best = site;
      best_length = length;
    }
  }
  // Remembered only if no canteen had a meal at all. A failure caused by a blocked door or a
  // missing route depends on the diner's place and must not answer for others.
  if (plain && !meals) Memo::of(village).canteens_without_meals = stamp;
  return best;
}

}  // namespace

// The "dining" record carries a meal from step to step. Without one, the diner looks for a
// kitchen, walks to its door, claims a seat and a serving, and the record is made. With one, the
// stage decides: "sit" covers the walk to the seat and the eating, "leave" the walk back to the
// door, after which the record is erased.
bool dine(Village& village, ResidentRecord& diner, double seconds) {
  if (Value* record = engine::find(diner, "dining"); record != nullptr) {
    const int site = static_cast<int>(engine::get_int(*record, "site", -1));
    const BuildingRecord* house = village.house(site);
    // Checked in every step, because the building may be removed, ruined or turned into another
    // kind during the meal.
    if (house == nullptr || engine::get_text(*house, "kind") != kitchen_kind(diner) ||
        engine::get_bool(*house, "ruined")) {
      abort_dining(village, diner);
      return false;
    }
    const std::string stage = engine::get_text(*record, "stage");
    if (stage == "sit") {
      const std::vector<SeatRecord> seats = world_seats(village, site);
      const std::int64_t index = engine::get_int(*record, "seat", -1);
      // The seats come from the current level of the building, so an index stored earlier may no
      // longer exist.
      if (index < 0 || index >= static_cast<std::int64_t>(seats.size())) {
        abort_dining(village, diner);
        return false;
      }
      const SeatRecord& seat = seats[static_cast<std::size_t>(index)];
      if (!engine::get_bool(*record, "seated")) {
        Work::set_status(diner, "RESIDENT_TO_CANTEEN");
        if (_move_direct(diner, seat.pos, seconds)) (*record)["seated"] = true;
        return true;
      }
      const std::string dish = engine::get_text(*record, "dish");
      diner["x"] = seat.pos.x;
      diner["y"] = seat.pos.y;
      diner["moving"] = false;
      diner["eating"] = true;
      diner["eat_yaw"] = seat.yaw;
      diner["eat_dish"] = dish;
      Work::set_status(diner, "RESIDENT_EATING", dish);
      const double time = engine::get_real(*record, "time") + seconds;
      (*record)["time"] = time;
      // The meal takes effect at the end, not bit by bit; a diner interrupted before this has
      // gained nothing unless rest_meal credits it.
      if (time >= EAT_SECONDS()) {
        eat(diner, dish);
        clear_eating(diner);
        (*record)["stage"] = "leave";
      }
      return true;
    }
    if (stage == "leave") {
      const std::int64_t door = engine::get_int(*record, "door", -1);
      // A record without a door leads the diner to the building's own site cell.
      const MapPoint out = cell_point(door >= 0 ? static_cast<int>(door) : site);
      if (_move_direct(diner, out, seconds)) {
        diner.erase("dining");
        village.journeys.erase(engine::get_int(diner, "id"));
      }
      return true;
    }
    // An unknown stage cannot be continued, so the record is dropped and the diner is free for
    // other things.
    abort_dining(village, diner);
    return false;
  }
  // Every resident passes here in every step: the hunger is read once.
  const double trigger = HUNGER_TRIGGER();
  const double hunger = engine::get_real(diner, "hunger");
  // Rations come before any kitchen. One is eaten per step until the hunger is above the trigger
  // or none are left.
  if (hunger <= trigger && engine::get_int(diner, "travel_rations") > 0) {
    eat_ration(village, diner);
    return true;
  }
  const bool guest = is_guest(diner);
  // Guests look for a meal whatever their hunger; residents wait until theirs has fallen to the
  // trigger.
  if (hunger > trigger && !guest) return false;
  // Chosen anew in each step of the walk, so the diner turns to another kitchen if this one runs
  // out of meals.
  const int site = choose_kitchen(village, diner, false, guest);
  if (site < 0) return false;
  BuildingRecord& house = *village.house(site);
  const int door = _dining_door(village, site);
  Work::set_status(diner, "RESIDENT_TO_CANTEEN");
  if (!step_to(village, diner, door, seconds, true)) return true;
  // Seats are looked at only on arrival, so whoever comes to the door first gets the lowest free
  // one.
  const std::map<int, const ResidentRecord*> taken = occupied_seats(village, site);
  int seat = -1;
  for (int i = 0; i < seat_count(house); ++i) {
    if (!taken.contains(i)) {
      seat = i;
      break;
    }
  }
  if (seat < 0) {
    diner["moving"] = false;
    Work::set_status(diner, "RESIDENT_WAIT_SEAT");
    return true;
  }
  // The dish is picked after a seat is found, so a diner waiting at the door keeps no serving from
  // others.
  const std::string dish = _pick_best_meal(village, house, diner, site);
  if (dish.empty()) return false;
  // A dish held for the booking has already left the shelf; taking one here as well would use two
  // servings. If nothing could be taken, no bill and no record are made.
  if (!held_here(village, diner, site) && take_pieces(village, house, dish, 1).empty()) {
    return false;
  }
  if (is_guest(diner)) {
    // Billed after the serving is secured, at the order price if the meal was booked.
    diner["meal_bill"] =
        bill_meal(village, house, dish, !engine::get_text(diner, "booking_dish").empty());
  }
  // From here on occupied_seats reports the seat as taken.
  diner["dining"] = Value{{"site", site},    {"seat", seat}, {"dish", dish}, {"stage", "sit"},
                          {"seated", false}, {"time", 0.0},  {"door", door}};
  village.journeys.erase(engine::get_int(diner, "id"));
  return true;
}

void rest_meal(Village& village, ResidentRecord& resident, double loss) {
  if (const Value* record = engine::find(resident, "dining");
      record != nullptr && engine::get_text(*record, "stage") == "sit") {
    // A diner still in the "sit" stage has taken a serving but not yet profited from it, so the
    // meal is credited before the dining ends. In the "leave" stage it has been eaten already.
    eat(resident, engine::get_text(*record, "dish"));
  }
  abort_dining(village, resident);
  const double trigger = HUNGER_TRIGGER();
  double hunger = engine::get_real(resident, "hunger");
  // A meal is needed only if the night's loss would bring the hunger down to the trigger.
  // Residents without health or with a "recover_day" get none and just lose the points.
  if (hunger - loss <= trigger && engine::get_real(resident, "hp") > 0.0 &&
      engine::find(resident, "recover_day") == nullptr) {
    if (hunger > trigger) {
      // The loss is split around the meal so that less of it is cut off at 100. If the trigger
      // were 30, with hunger 50 and a loss of 40, the hunger falls to 30, a dish of 65 lifts it to
      // 95 and the remaining 20 leave 75. Eating first would reach 100 and end at 60.
      loss -= hunger - trigger;
      resident["hunger"] = trigger;
    }
    if (engine::get_int(resident, "travel_rations") > 0) {
      eat_ration(village, resident);
    } else if (const int site = choose_kitchen(village, resident, true, is_guest(resident));
               site >= 0) {
      BuildingRecord& house = *village.house(site);
      const std::string dish = _pick_best_meal(village, house, resident);
      // The night's meal is taken and eaten at once, without a seat, a walk or a bill.
      if (!take_pieces(village, house, dish, 1).empty()) eat(resident, dish);
    }
    // Read again because a ration or a meal may have raised it. If nothing was found, the rest of
    // the loss still applies below, down to 0 at the lowest.
    hunger = engine::get_real(resident, "hunger");
  }
  resident["hunger"] = std::max(0.0, hunger - loss);
}

}  // namespace vellmar::Canteen
