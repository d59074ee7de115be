// The militia's service rules: residents' labels, posting and releasing armory guards,
// forgetting those who leave, putting guards in order after loading, and the save check of their
// keys.
#include "game/vellmar/defense/militia.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/resident_names.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/subject_hooks.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar::Militia {
namespace {

using engine::get_int;
using engine::get_text;


// The name the local list gives a resident of this id first.
std::string first_local(std::int64_t id) {
  const std::vector<std::string>& locals = Catalog::LOCALS;
  if (locals.empty()) return {};
  const auto n = static_cast<std::int64_t>(locals.size());
  // The remainder keeps the sign of the id, so n is added to bring it into range: with 5 names, id
  // 7 gives 2, and id -1 gives -1 first and then 4.
  return locals[static_cast<std::size_t>(((id % n) + n) % n)];
}

// Both conditions must hold. A name the player chose stays even when it matches the list, and a
// name other than the id's first one doesn't count as automatic.
bool automatic(const ResidentRecord& person) {
  return !engine::get_bool(person, "named_by_player") &&
         get_text(person, "name") == first_local(get_int(person, "id"));
}

bool on_roster(Village& village, std::int64_t id) {
  const engine::Value& roster = Defense::state(village)["roster"];
  return roster.is_array() &&
         std::any_of(roster.begin(), roster.end(),
                     [id](const engine::Value& r) { return engine::to_int(r) == id; });
}

bool sound_post(const Village& village, const ResidentRecord& person) {
  // Unlike post, this doesn't ask for the armory to be active, so restore leaves guards at an
  // inactive one.
  const BuildingRecord* post = village.house(static_cast<int>(get_int(person, "guard_site", -1)));
  return post != nullptr && get_text(*post, "kind") == "armory" &&
         !engine::get_bool(*post, "ruined");
}

bool builds_road(const Village& village, std::int64_t id) {
  if (!village.orders.is_array()) return false;
  return std::any_of(village.orders.begin(), village.orders.end(), [id](const OrderRecord& order) {
    return order.is_object() && get_int(order, "road_builder", -1) == id;
  });
}

}  // namespace


std::string label(const Village& village, const ResidentRecord& person) {
  if (!person.is_object() || person.empty()) return {};
  const std::string name = get_text(person, "name");
  const std::int64_t id = get_int(person, "id");
  if (village.people.is_array()) {
    for (const ResidentRecord& other : village.people) {
      // The id test keeps a resident from clashing with their own entry. If residents 4 and 9
      // share a name, both labels carry their number; the stored names don't change.
      if (get_int(other, "id") != id && get_text(other, "name") == name) {
        return engine::format("%s  #%d", {name, id});
      }
    }
  }
  return name;
}

std::int64_t duplicate_names(Village& village, bool apply) {
  if (!village.people.is_array()) return 0;
  // The map sorts by name, so this list remembers the order in which names first appear, and
  // renaming follows that order.
  std::vector<std::string> order;
  std::map<std::string, std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < village.people.size(); ++i) {
    const std::string name = get_text(village.people[i], "name");
    auto& group = groups[name];
    if (group.empty()) order.push_back(name);
    group.push_back(i);
  }
  std::vector<std::size_t> renamed;
  for (const std::string& name : order) {
    const std::vector<std::size_t>& group = groups[name];
    if (group.size() < 2) continue;
    std::vector<std::size_t> autos;
    for (const std::size_t i : group) {
      if (automatic(village.people[i])) autos.push_back(i);
    }
    // If three residents share a name and all are automatic, the first keeps it and two are
    // renamed. If one of the three was named by the player, that one keeps it and both others are
    // renamed.
    if (autos.size() == group.size()) autos.erase(autos.begin());  // one keeps the name
    renamed.insert(renamed.end(), autos.begin(), autos.end());
  }
  if (apply) {
    for (const std::size_t i : renamed) {
      // Names are written one at a time, so each call to new_name gets a village that already
      // holds the names given before it. The groups hold indices, which stay valid because only
      // the name field is written.
      village.people[i]["name"] = Residents::new_name(village, get_int(village.people[i], "id"));
    }
  }
  return static_cast<std::int64_t>(renamed.size());
}

int job(const Village& village, const ResidentRecord& person) {
  const std::int64_t contract = get_int(person, "contract", -1);
  if (contract >= 0) return static_cast<int>(contract);
  if (engine::has(person, "guard_site")) return static_cast<int>(get_int(person, "guard_site"));
  // Stays -1 unless post_holder fills it in, which gives the answer for a resident without a
  // workplace.
  int site = -1;
  post_holder(village, person, &site);
  return site;
}

Result post(Village& village, std::int64_t id, int site, bool confirm) {
  ResidentRecord* person = Residents::find_resident(village, id);
  if (person == nullptr || !Defense::eligible(village, *person)) return {false, "POST_INELIGIBLE"};
  // A resident who already guards an armory is refused here, so moving a guard means calling
  // release first.
  if (Defense::match_running(village) || !on_roster(village, id) ||
      engine::has(*person, "guard_site")) {
    return {false, "MILITIA_CHANGED"};
  }
  const BuildingRecord* armory = village.house(site);
  if (armory == nullptr || get_text(*armory, "kind") != "armory" ||
      engine::get_bool(*armory, "ruined") || !engine::get_bool(*armory, "active", true)) {
    return {false, "MILITIA_NO_CAMP"};
  }
  if (Supply::work_tile(village, site, current(village, *person)) < 0) {
    return {false, "RESIDENT_PATH_BLOCKED"};
  }
  const std::string cargo = get_text(*person, "cargo");
  // Work in hand isn't cancelled for the posting: a short gathering, carried cargo, a job or a
  // road order has to end first.
  if (engine::has(*person, "short_gather") || !cargo.empty() || get_int(*person, "job", -1) >= 0 ||
      builds_road(village, id)) {
    return {false, "MILITIA_BUSY"};
  }
  const int workplace = job(village, *person);
  // Nothing has been changed up to this point, so a caller can ask the player and call again with
  // confirm set.
  if (workplace >= 0 && !confirm) return {false, "MILITIA_CONFIRM_POST"};
  if (const std::int64_t contract = get_int(*person, "contract", -1); contract >= 0) {
    const int at = static_cast<int>(contract);
    if (village.house(at) == nullptr) return {false, "MILITIA_CHANGED"};
    // Signing at the present employer is used here to end the contract. The check after it makes
    // sure the contract really changed before the posting goes on.
    Economy::sign(village, *person, at);
    // The resident is looked up again because the call above had the whole village to change, and
    // the old pointer may no longer be good.
    person = Residents::find_resident(village, id);
    if (person == nullptr || get_int(*person, "contract", -1) == contract) {
      return {false, "MILITIA_CHANGED"};
    }
  } else if (int site = -1; const PostHolder* holder = post_holder(village, *person, &site)) {
    // Inside this branch site is the holder's own site, hiding the parameter. After the branch the
    // name means the armory again, which is what guard_site receives.
    holder->release(village, site, id);
    person = Residents::find_resident(village, id);
    if (person == nullptr) return {false, "MILITIA_CHANGED"};
  }
  Work::release(*person);
  person->erase("resource_site");
  (*person)["guard_site"] = site;
  // The walking entry still belongs to the former occupation, so it is dropped when the post is
  // taken up.
  village.journeys.erase(id);
  return {true, "MILITIA_POSTED", {label(village, *person)}};
}

void release(Village& village, ResidentRecord& person) {
  // Does nothing for a resident who isn't a guard, so toggle can call it for anyone it discharges.
  if (!engine::has(person, "guard_site")) return;
  // Pay is settled while guard_site is still set, because that key is where job finds a guard's
  // workplace.
  Economy::settle_pay(village, person);
  person.erase("guard_site");
  person.erase("idle_yaw");
  Work::set_status(person, "RESIDENT_IDLE");
  village.journeys.erase(get_int(person, "id"));
}

void forget(Village& village, std::int64_t id) {
  Defense::DefenseRecord& defense = Defense::state(village);
  engine::Value& roster = defense["roster"];
  if (roster.is_array()) {
    // Removes every entry with the id, so a roster that lists a resident twice is cleared as well.
    roster.erase(std::remove_if(roster.begin(), roster.end(),
                                [id](const engine::Value& r) { return engine::to_int(r) == id; }),
                 roster.end());
  }
  if (engine::Value* positions = engine::find(defense, "positions");
      positions != nullptr && positions->is_object()) {
    // Positions are keyed by the id as text, so resident 12 is found under "12"; erasing an absent
    // key does nothing.
    positions->erase(std::to_string(id));
  }
}

void restore(Village& village) {
  Defense::DefenseRecord& defense = Defense::state(village);
  if (engine::Value* roster = engine::find(defense, "roster"); roster && roster->is_array()) {
    // Ids are rewritten as integers before anything below compares them; the same is done for the
    // residents' ids and guard posts.
    for (engine::Value& id : *roster) id = engine::to_int(id);
  }
  if (village.people.is_array()) {
    for (ResidentRecord& person : village.people) {
      person["id"] = get_int(person, "id");
      if (engine::has(person, "guard_site")) person["guard_site"] = get_int(person, "guard_site");
    }
  }
  // With a raid board open only the numbers are put in order; nobody is struck from the roster or
  // released in the middle of a raid.
  if (Defense::match_running(village)) return;
  // The missing ids are collected first because forget erases from the very roster this loop walks
  // through.
  std::vector<std::int64_t> gone;
  for (const engine::Value& id : Defense::state(village)["roster"]) {
    if (Residents::find_resident(std::as_const(village), engine::to_int(id)) == nullptr) {
      gone.push_back(engine::to_int(id));
    }
  }
  for (const std::int64_t id : gone) forget(village, id);
  if (!village.people.is_array()) return;
  for (ResidentRecord& person : village.people) {
    if (!engine::has(person, "guard_site")) continue;
    // A guard keeps the post only when still enlisted, with a standing armory, no contract and no
    // other post holder. This runs after the missing ids are gone, so it judges by the cleaned
    // roster.
    if (!on_roster(village, get_int(person, "id")) || !sound_post(village, person) ||
        get_int(person, "contract", -1) >= 0 || post_holder(village, person, nullptr) != nullptr) {
      release(village, person);
    }
  }
}

// Absent keys are accepted, so a resident who was never renamed, posted or given a wage credit
// passes.
bool valid_actor(const ResidentRecord& person) {
  if (const engine::Value* named = engine::find(person, "named_by_player");
      named != nullptr && !named->is_boolean()) {
    return false;
  }
  // A resident without a post has no guard_site at all; a stored -1 is refused because whole asks
  // for at least 0.
  if (const engine::Value* site = engine::find(person, "guard_site");
      site != nullptr && !Defense::whole(*site)) {
    return false;
  }
  const engine::Value* credit = engine::find(person, "wage_credit");
  if (credit == nullptr) return true;
  if (!credit->is_object()) return false;
  const engine::Value* day = engine::find(*credit, "day");
  // A wage credit needs both its parts once it exists: a whole day from 1 on, and a finite
  // fraction from 0 up to but not including 1, so 0.99 passes and 1.0 doesn't.
  if (day == nullptr || !Defense::whole(*day) || day->get<double>() < 1.0) return false;
  const engine::Value* fraction = engine::find(*credit, "fraction");
  return fraction != nullptr && fraction->is_number() && std::isfinite(fraction->get<double>()) &&
         fraction->get<double>() >= 0.0 && fraction->get<double>() < 1.0;
}

}  // namespace vellmar::Militia
