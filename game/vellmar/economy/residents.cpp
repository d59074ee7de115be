// Residents: recruitment, lookups, staff capacity, errands, the first household and talking.
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/resident_names.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/subject_hooks.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar::Residents {
namespace {

using engine::get_int;

// A record without the key reads as -1, so it cannot match a site or id of 0 or more. The pointers
// lead into the village's people array, so don't keep them across a change to that list, such as
// recruit_person.
std::vector<const ResidentRecord*> people_where(const Village& village, std::string_view key,
                                                std::int64_t value) {
  std::vector<const ResidentRecord*> out;
  if (!village.people.is_array()) return out;
  for (const ResidentRecord& person : village.people) {
    if (get_int(person, key, -1) == value) out.push_back(&person);
  }
  return out;
}

// Positions are real numbers and go to the nearest cell, so x 3.6 and y 2.2 mean cell (4, 2).
// Missing, non-numeric or non-finite coordinates give -1, and the finite check must come before
// lround, whose result is unspecified for such values.
int cell_of(const engine::Value& actor) {
  const engine::Value* x = engine::find(actor, "x");
  const engine::Value* y = engine::find(actor, "y");
  if (x == nullptr || y == nullptr || !engine::is_number(*x) || !engine::is_number(*y)) return -1;
  const double px = engine::to_real(*x);
  const double py = engine::to_real(*y);
  if (!std::isfinite(px) || !std::isfinite(py)) return -1;
  return Land::index({static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))});
}

// The resident leaves its station slot.
void leave_station(ResidentRecord& person) {
  // This is noted before the erase, since "act" is reset only for someone who really held a
  // station; others keep theirs.
  const bool seated = engine::has(person, "work_site");
  person.erase("work_site");
  person.erase("work_slot");
  if (seated) person["act"] = 0.0;
}

}  // namespace

void recruit_person(Village& village, std::int64_t id, int site, int home) {
  // The name is chosen before the newcomer joins the list, so the search compares it with the
  // existing residents only.
  ResidentRecord person = village.actor(id, Residents::new_name(village, id), site);
  const std::vector<std::string>& traits = Catalog::TRAITS;
  person["trait"] =
      traits.empty()
          ? std::string()
          : traits[static_cast<std::size_t>(((id % static_cast<std::int64_t>(traits.size())) +
                                             static_cast<std::int64_t>(traits.size())) %
                                            static_cast<std::int64_t>(traits.size()))];
  person["friends"] = engine::Value::array();
  person["contract"] = -1;
  if (!village.people.is_array()) village.people = engine::Value::array();
  if (!village.people.empty()) {
    // Friendship is written on both sides. The reference to the last resident must be finished
    // with before push_back below, which may move the whole array.
    ResidentRecord& last = village.people.back();
    person["friends"].push_back(get_int(last, "id"));
    if (!last["friends"].is_array()) last["friends"] = engine::Value::array();
    last["friends"].push_back(id);
  }
  if (home >= 0) person["home_site"] = home;
  Work::normalize_policy(person);
  village.people.push_back(std::move(person));
  // This runs after the push so that the list it works on already includes the newcomer.
  Work::homes(village);
}

std::vector<const ResidentRecord*> residents(const Village& village, int site) {
  return people_where(village, "home_site", site);
}

std::vector<const ResidentRecord*> assigned_workers(const Village& village, int site) {
  return people_where(village, "contract", site);
}

std::vector<const ResidentRecord*> project_workers(const Village& village,
                                                   const OrderRecord& order) {
  return people_where(village, "job", get_int(order, "id", -1));
}

const ResidentRecord* find_resident(const Village& village, std::int64_t id) {
  if (!village.people.is_array()) return nullptr;
  for (const ResidentRecord& person : village.people) {
    // The hp test is part of the match, so a dead record with the same id is passed over and the
    // search goes on.
    if (get_int(person, "id") == id && engine::get_real(person, "hp") > 0.0) return &person;
  }
  return nullptr;
}

ResidentRecord* find_resident(Village& village, std::int64_t id) {
  // The cast is sound because the village passed in is not const; it lets both overloads share one
  // search.
  return const_cast<ResidentRecord*>(find_resident(std::as_const(village), id));
}

int freight_load(std::int64_t level) {
  return 2 + 2 * static_cast<int>(std::clamp<std::int64_t>(level, 1, 3));
}

// A freight yard's level is held to 1 to 3 and read as 1 when absent. Other kinds depend on the
// wage table, so adding a wage row for a kind also opens one place there.
int job_capacity(const Village& village, int site) {
  const BuildingRecord* house = village.house(site);
  if (house == nullptr) return 0;
  const std::string kind = engine::get_text(*house, "kind");
  if (kind == "freight")
    return static_cast<int>(std::clamp<std::int64_t>(get_int(*house, "level", 1), 1, 3));
  return Economy::WAGES().count(kind) > 0 ? 1 : 0;
}

// Sets keep a repeated cell, or a side cell touching two order cells, from counting twice. Two
// adjacent cells on open ground have six free sides, so the limit is min(3, 6, 2) = 2; the same
// pair with only one side reachable allows 1.
int project_capacity(const Village& village, const OrderRecord& order) {
  std::set<int> own;
  const engine::Value* cells = engine::find(order, "cells");
  if (cells == nullptr || !cells->is_array()) return 0;
  for (const engine::Value& c : *cells) own.insert(static_cast<int>(engine::to_int(c, -1)));
  std::set<int> sides;
  for (const int c : own) {
    if (c < 0 || c >= Land::CELL_COUNT) continue;
    const Cell at = Land::cell(c);
    for (const Cell step : {Cell{-1, 0}, Cell{1, 0}, Cell{0, -1}, Cell{0, 1}}) {
      const Cell n{at.x + step.x, at.y + step.y};
      const int i = Land::index(n);
      // A side counts only when it is on the map, not part of the order itself and not solid for
      // walkers.
      if (i < 0 || own.count(i) > 0 || village.land.footpaths.is_solid(n)) continue;
      sides.insert(i);
    }
  }
  return std::min({3, static_cast<int>(sides.size()), static_cast<int>(own.size())});
}

int short_gather_depot(Village& village, const ResidentRecord& resident, std::string_view item) {
  const int from = cell_of(resident);
  if (from < 0) return -1;
  // Every warehouse is tried before any locker, so a distant warehouse wins over a locker close
  // by. The room test comes first, and a route is searched only for depots that pass it.
  for (const std::string_view kind : {"warehouse", "locker"}) {
    for (const int site : village.sites(kind)) {
      if (!fits_at(village, site, item)) continue;
      if (!village.land.route_on(village.land.footpaths, from, site).empty()) return site;
    }
  }
  return -1;
}

// The order of the tests decides which reason is shown: busy, then policy, then storage. The depot
// search, which may try many routes, is reached only by a resident who is otherwise free.
std::string short_gather_error(Village& village, const ResidentRecord* resident,
                               std::string_view item) {
  if (resident == nullptr || !resident->is_object() || engine::has(*resident, "guard_site") ||
      (item != "wood" && item != "rock")) {
    return "SHORT_GATHER_BUSY";
  }
  const ResidentRecord& r = *resident;
  // Both a cargo name and a load above 0 are needed, so a leftover name with no load does not
  // block the errand.
  const bool carrying = !engine::get_text(r, "cargo").empty() && get_int(r, "load") > 0;
  // The two day fields block only while they are later than today; a resident whose recover_day is
  // today can go.
  if (engine::has(r, "short_gather") || carrying || get_int(r, "job", -1) >= 0 ||
      get_int(r, "contract", -1) >= 0 || post_holder(village, r, nullptr) != nullptr ||
      get_int(r, "young_until") > village.day || get_int(r, "recover_day") > village.day) {
    return "SHORT_GATHER_BUSY";
  }
  // The work policy knows the errands by other names: wood falls under "timber" and rock under
  // "quarry".
  if (!Work::allowed(r, item == "wood" ? "timber" : "quarry")) return "SHORT_GATHER_POLICY";
  if (short_gather_depot(village, r, item) < 0) return "SHORT_GATHER_STORAGE";
  return "";
}

bool start_short_gather(Village& village, std::int64_t id, std::string_view item) {
  ResidentRecord* person = find_resident(village, id);
  // All refusals come before the first change to the record. The "short_gather" mark set below is
  // also what makes short_gather_error refuse a second errand while this one lasts.
  if (person == nullptr || !short_gather_error(village, person, item).empty()) return false;
  leave_station(*person);
  person->erase("resource_site");
  (*person)["short_gather"] = std::string(item);
  return true;
}

bool first_household_available(const Village& village) {
  if (village.people.is_array() && !village.people.empty()) return false;
  // The flag is separate from the empty list above, so a village that loses its people later is
  // not offered a first household again.
  if (engine::get_bool(village.player, "first_household_settled")) return false;
  const std::int64_t step = get_int(village.player, "guide_step");
  // Guided players must reach step 6. The others need step 4, or any count above 0 for
  // "fresh_wood", which can open the household earlier.
  if (engine::get_text(village.player, "training") == "guided") return step >= 6;
  return step >= 4 || Quests::count(village, "fresh_wood") > 0;
}


bool can_talk(Village& village, const ResidentRecord& resident) {
  if (!resident.is_object() || resident.empty()) return false;
  const PlayerRecord& player = village.player;
  if (!engine::has(player, "x") || !engine::has(player, "y")) return false;
  if (engine::get_real(player, "hp") <= 0.0) return false;
  const double dx = engine::get_real(player, "x") - engine::get_real(resident, "x");
  const double dy = engine::get_real(player, "y") - engine::get_real(resident, "y");
  // Written as a negated comparison so that a NaN distance is refused too. Offsets of 1 and 1 give
  // about 1.41 and pass, while 2 and 0 do not.
  if (!(std::hypot(dx, dy) <= TALK_DISTANCE)) return false;
  const int from = cell_of(player);
  const int to = cell_of(resident);
  if (from < 0 || to < 0) return false;
  // Being near is not enough: the walking route must exist and be short, so a resident just behind
  // a wall with a long way round cannot be talked to.
  const std::vector<Cell> route = village.land.route_on(village.land.footpaths, from, to);
  return !route.empty() && route.size() <= TALK_ROUTE_CELLS;
}

}  // namespace vellmar::Residents
