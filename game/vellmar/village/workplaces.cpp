// Work kinds, resident statuses and their texts, work policy, gestures and home allotment.
#include "game/vellmar/village/workplaces.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/core/value_slot.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Work {
namespace {

// Gives the table name that status_row accepts. NONE and TASK have no rows and yield an empty
// name, so callers handle those two before they look up a row.
std::string_view domain(StatusArg kind) {
  switch (kind) {
    case StatusArg::BUILDING:
      return "building";
    case StatusArg::ITEM:
      return "item";
    case StatusArg::CROP:
      return "crop";
    default:
      return {};
  }
}

}  // namespace

// Scans the table in order and returns a pointer into the constexpr array, so the result stays
// valid for the whole run.
const Status* find_status(std::string_view key) {
  for (const Status& s : STATUS_ARGUMENTS) {
    if (s.key == key) return &s;
  }
  return nullptr;
}

// Relies on every entry of TYPES having a label: a kind added with an empty one would count as
// unknown here, in allowed and in normalize_policy.
bool is_type(std::string_view kind) { return !type_label(kind).empty(); }

std::string_view type_label(std::string_view kind) {
  for (const WorkType& t : TYPES) {
    if (t.kind == kind) return t.label;
  }
  return {};
}

std::string_view default_pref(std::string_view trait) {
  for (const auto& [t, kind] : DEFAULT_PREF) {
    if (t == trait) return kind;
  }
  return "haul";
}

namespace {

// Writes the text into the member, reusing its string when it already holds one (statuses are
// set in every step of every resident).
void put_text(engine::Value& member, std::string_view text) {
  // Assigning into the existing string keeps its buffer, so a text that fits needs no new
  // allocation.
  if (member.is_string()) {
    member.get_ref<std::string&>().assign(text);
  } else {
    member = std::string(text);
  }
}

}  // namespace

void set_status(ResidentRecord& person, std::string_view key, std::string_view argument) {
  // Set for every resident in every step: "status_arg" sorts right after "status", so one pass
  // finds both.
  static constexpr std::array<std::string_view, 2> KEYS = {"status", "status_arg"};
  std::array<engine::Value*, 2> at{};
  engine::find_sorted(person, KEYS, at);
  // A missing "status" may be inserted while at[1] still points at "status_arg", so this relies on
  // an insertion leaving pointers to other members valid.
  put_text(at[0] ? *at[0] : engine::slot(person, "status"), key);
  put_text(at[1] ? *at[1] : engine::slot(person, "status_arg"), argument);
}

void working(ResidentRecord& person, std::string_view kind, std::string_view key,
             std::string_view subject) {
  person["work_kind"] = std::string(kind);
  set_status(person, key, subject);
}

ConfigRow status_row(std::string_view domain_name, std::string_view id) {
  if (domain_name == "building" || domain_name == "item" || domain_name == "crop") {
    return find_row(domain_name, id);
  }
  return std::monostate{};
}

// Both members must be strings, even for a status without an argument. "RESIDENT_IDLE" passes only
// with "", "RESIDENT_TO_TASK" passes with "farm" but not with "fish", and "RESIDENT_EATING" needs
// an id that has an item row.
bool valid_status(const ResidentRecord& person) {
  const engine::Value* key = engine::find(person, "status");
  const engine::Value* arg = engine::find(person, "status_arg");
  if (key == nullptr || !key->is_string() || arg == nullptr || !arg->is_string()) return false;
  const Status* status = find_status(key->get_ref<const std::string&>());
  if (status == nullptr) return false;
  const std::string& a = arg->get_ref<const std::string&>();
  switch (status->argument) {
    case StatusArg::NONE:
      return a.empty();
    case StatusArg::TASK:
      return is_type(a);
    default:
      return has_row(status_row(domain(status->argument), a));
  }
}

std::string status_text(const ResidentRecord& person) {
  const std::string key = engine::get_text(person, "status", "RESIDENT_IDLE");
  const std::string text = engine::tr(key);
  const Status* status = find_status(key);
  // A key outside the table, or one without an argument, returns its translation directly and
  // never goes through format.
  if (status == nullptr || status->argument == StatusArg::NONE) return text;
  const std::string arg = engine::get_text(person, "status_arg");
  std::string shown;
  if (status->argument == StatusArg::TASK) {
    const std::string_view label = type_label(arg);
    shown = label.empty() ? arg : engine::tr(label);
  } else {
    shown = row_text(status_row(domain(status->argument), arg));
    // An argument that names no row (or a row without a title) is shown as it stands.
    if (shown.empty()) shown = arg;
  }
  return engine::format(text, {shown});
}

void clear_gesture(ResidentRecord& person) {
  static constexpr std::array<std::string_view, 6> GESTURE = {
      "work_kind", "work_yaw", "work_tool", "work_progress", "work_item", "work_action"};
  // Every gesture key starts with "work_": one search finds them all (this runs per resident
  // and step).
  if (!person.is_object()) return;
  auto& keys = person.get_ref<engine::Value::object_t&>();
  // The keys are sorted, so the search starts at the first one not below "work_" and ends at the
  // first without that prefix. "work_bans" lies in the same range but is lasting policy, so each
  // key is checked against GESTURE before it is erased.
  for (auto it = keys.lower_bound(std::string_view("work_"));
       it != keys.end() && it->first.starts_with("work_");) {
    const bool gesture = std::find(GESTURE.begin(), GESTURE.end(), it->first) != GESTURE.end();
    // erase returns the following iterator; advancing one that was just erased would be invalid.
    it = gesture ? keys.erase(it) : std::next(it);
  }
  if (engine::has(person, "guard_site")) person.erase("idle_yaw");
}

void normalize_policy(ResidentRecord& person) {
  if (!is_type(engine::get_text(person, "pref"))) {
    person["pref"] = std::string(default_pref(engine::get_text(person, "trait")));
  }
  // The new list is built apart because stored points into the record: writing "work_bans" before
  // the loop ends would destroy the list being read.
  engine::Value bans = engine::Value::array();
  if (const engine::Value* stored = engine::find(person, "work_bans");
      stored != nullptr && stored->is_array()) {
    for (const engine::Value& kind : *stored) {
      if (!kind.is_string() || !is_type(kind.get_ref<const std::string&>())) continue;
      // Keeps the first occurrence only: ["farm", "fish", "farm", "smith"] becomes ["farm",
      // "smith"], as "fish" is no work kind.
      if (std::find(bans.begin(), bans.end(), kind) == bans.end()) bans.push_back(kind);
    }
  }
  person["work_bans"] = std::move(bans);
}

// An unknown kind is refused even without bans, while a missing or malformed ban list bans
// nothing.
bool allowed(const ResidentRecord& person, std::string_view kind) {
  if (!is_type(kind)) return false;
  if (const engine::Value* bans = engine::find(person, "work_bans");
      bans != nullptr && bans->is_array()) {
    for (const engine::Value& b : *bans) {
      if (b.is_string() && b.get_ref<const std::string&>() == kind) return false;
    }
  }
  return true;
}

void homes(Village& village) {
  // Free beds by home site, and the homes in house order.
  std::map<int, std::int64_t> beds;
  std::vector<int> order;
  for (const int site : village.sites("home")) {
    const std::int64_t level = engine::get_int(*village.house(site), "level", 1);
    // A level below 1 counts as 1, so level 0 gives 4 beds and level 3 gives 12.
    beds[site] = BEDS_PER_LEVEL * std::max<std::int64_t>(1, level);
    order.push_back(site);
  }
  if (!village.people.is_array()) return;
  // Everyone who can stay is counted before anyone is placed; in a single pass, a homeless
  // resident early in the list could take the bed of one listed later.
  for (ResidentRecord& person : village.people) {
    const engine::Value* home = engine::find(person, "home_site");
    if (home != nullptr && engine::is_whole(*home)) {
      const auto it = beds.find(static_cast<int>(engine::to_int(*home)));
      // List order decides who stays: of five residents in a level 1 home, the fifth finds 0 beds
      // left, loses "home_site" and is placed by the next loop.
      if (it != beds.end() && it->second > 0) {
        --it->second;
        continue;
      }
    }
    person.erase("home_site");
  }
  for (ResidentRecord& person : village.people) {
    if (person.contains("home_site")) continue;
    // Goes through order rather than beds, because the map is sorted by site number and not by
    // house order. When every home is full, the resident is left without "home_site".
    for (const int site : order) {
      if (beds[site] > 0) {
        --beds[site];
        person["home_site"] = site;
        break;
      }
    }
  }
}

}  // namespace vellmar::Work
