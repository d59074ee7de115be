// Quests: the value of a counter. The counters that measure the village are read from the game
// itself, never from a stored count of the same name; every other counter is the stored one.
#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Quests {
namespace {

using engine::Value;

// Reads two levels down and gives null when either is absent, so callers need a single null check.
const Value* part(const Value& record, std::string_view key, std::string_view inner) {
  const Value* outer = engine::find(record, key);
  return outer != nullptr ? engine::find(*outer, inner) : nullptr;
}

// The type check matters because a JSON number or string reports a size of 1; here such values
// count as 0, as does null.
std::int64_t size_of(const Value* v) {
  return v != nullptr && (v->is_object() || v->is_array()) ? std::int64_t(v->size()) : 0;
}

const Value* stored_counts(const Village& v) { return part(v.player, "quests", "counts"); }

// Presence is what counts: "fairs" and "initiation" treat a counter stored as 0 as existing.
bool counter_exists(const Village& v, std::string_view key) {
  const Value* counts = stored_counts(v);
  return counts != nullptr && engine::has(*counts, key);
}

// Sown and watered: the guide is past its watering lesson or something was harvested; else a
// farm holds a crop with moisture.
std::int64_t planted_watered(const Village& v) {
  // Either sign of past progress settles the answer, so it stays 1 after the field is harvested
  // and bare.
  if (engine::get_int(v.player, "guide_step") >= 4 || engine::get_int(v.player, "harvested") > 0) {
    return 1;
  }
  if (!v.houses.is_object()) return 0;
  for (const auto& [site, house] : v.houses.items()) {
    // The crop and the moisture must belong to the same farm; a dry planted field beside a watered
    // empty one does not count.
    if (engine::get_text(house, "kind") == "farm" && !engine::get_text(house, "crop").empty() &&
        engine::get_real(house, "moisture") > 0.0) {
      return 1;
    }
  }
  return 0;
}

// Packs made, else one worn, else one in the bag (the hotbar does not count).
std::int64_t made_pack(const Village& v) {
  // The sum can exceed 1, while the two fallbacks below answer just 1 for a pack whose making was
  // not counted.
  const std::int64_t made = count(v, "made_pack_hide") + count(v, "made_pack_travel");
  if (made > 0) return made;
  const std::string worn = engine::get_text(v.player, "pack_kind");
  if (worn == "pack_hide" || worn == "pack_travel") return 1;
  const Value* bag = engine::find(v.player, "bag");
  // Grid::count is called only after the bag is known to be an object with "pieces".
  if (bag != nullptr && bag->is_object() && bag->contains("pieces") &&
      (Grid::count(*bag, "pack_hide") > 0 || Grid::count(*bag, "pack_travel") > 0)) {
    return 1;
  }
  return 0;
}

// Adds up the miners of all mines, so two mines with 2 and 3 give 5. A site without a building
// record or a miners list adds 0.
std::int64_t standing_miners(const Village& v) {
  std::int64_t n = 0;
  for (const int site : v.sites("mine")) {
    const BuildingRecord* mine = v.house(site);
    n += mine != nullptr ? size_of(engine::find(*mine, "miners")) : 0;
  }
  return n;
}

std::int64_t fish_kings(const Village& v) {
  const Value* guide = part(v.player, "quests", "guide");
  if (guide == nullptr || !guide->is_object()) return 0;
  std::int64_t n = 0;
  // Walks the fish table rather than the guide, so a guide entry counts only if the table has that
  // fish and marks it as a champion.
  for (const VlFish& fish : ConfigDB::tables().tbFish.get_data_list()) {
    if (fish.champion && guide->contains(fish.id)) ++n;
  }
  return n;
}

// The highest single bond, not the total: bonds of 3 and 8 points give 8. Starting at 0 also hides
// negative points.
std::int64_t best_bond(const Village& v) {
  const Value* bonds = engine::find(v.player, "town_bonds");
  std::int64_t best = 0;
  if (bonds == nullptr || !bonds->is_object()) return best;
  for (const auto& [key, bond] : bonds->items()) {
    best = std::max(best, engine::get_int(bond, "points"));
  }
  return best;
}

// The highest level among the career skills, never below the starting value of 1.
std::int64_t best_rank(const Village& v) {
  int best = 1;
  for (const std::string_view skill : Skills::CAREER_SKILLS) {
    best = std::max(best, Skills::level(v.player, skill));
  }
  return best;
}

// The standing buildings counted by a "site_" counter; -1 for a key that is no such counter.
std::int64_t standing(const Village& v, std::string_view key) {
  // Waterworks is no building kind of its own in this count; it adds two kinds together, so it is
  // handled before the loop.
  if (key == "site_waterworks") {
    return std::int64_t(v.sites("water_pestle").size() + v.sites("irrigator").size());
  }
  for (const std::string_view kind :
       {"market", "mine", "kiln", "pasture", "warehouse", "home", "canteen"}) {
    // Dropping the first five characters turns "site_mine" into "mine". The caller must have
    // checked the "site_" prefix, since substr throws on a key shorter than that.
    if (key.substr(5) == kind) return std::int64_t(v.sites(kind).size());
  }
  // Kept apart from 0, which is a true count of no buildings.
  return -1;
}

}  // namespace

std::int64_t progress(const Village& v, std::string_view key) {
  // These are yes or no achievements, so the counter never exceeds 1 and a story measured by one
  // cannot use a higher target.
  if (key == "seed" || key == "defense" || key == "first_sale" || key == "worker") {
    return Economy::achieved(v, key) ? 1 : 0;
  }
  if (key == "planted_watered") return planted_watered(v);
  if (key == "rod") return engine::get_bool(v.player, "received_rod") ? 1 : 0;
  if (key == "harvest") return engine::get_int(v.player, "harvested");
  if (key == "craft") return Skills::experience(v.player, "craft");
  if (key == "recipes") return size_of(part(v.player, "economy", "recipes"));
  if (key == "people") return size_of(engine::find(v.player, "town_bonds"));
  if (key.starts_with("site_")) {
    // A "site_" key that standing does not know falls through to the stored counter at the end.
    if (const std::int64_t n = standing(v, key); n >= 0) return n;
  }
  if (key == "made_pack") return made_pack(v);
  if (key == "initiation") {
    // Membership gives a fixed 10, whatever the hunt counts say. Before that only hunts since the
    // start mark count: 7 hunts with a mark of 4 give 3, and a mark above the total gives 0.
    if (counter_exists(v, "hunter_member")) return 10;
    return std::max<std::int64_t>(0, count(v, "hunt") - count(v, "hunt_start"));
  }
  if (key == "depth") {
    const Value* survey = engine::find(v.player, "range_survey");
    return survey != nullptr ? engine::get_int(*survey, "deepest") : 0;
  }
  if (key == "miners") return standing_miners(v);
  if (key == "alarm") {
    const Value* due = part(v.player, "defense", "due");
    return due != nullptr && engine::to_int(*due) > 0 ? 1 : 0;
  }
  if (key == "waves") return v.wave;
  if (key == "fairs") {
    std::int64_t n = 0;
    // Each season adds 1 if its counter exists, so the result runs from 0 to 4 and repeated visits
    // to one season's fair count once.
    for (const char* fair : {"fair_0", "fair_1", "fair_2", "fair_3"}) n += counter_exists(v, fair);
    return n;
  }
  if (key == "commons") return commons_ready(v) ? 1 : 0;
  if (key == "villagers") return size_of(&v.people);
  if (key == "paved_tiles") return v.land.paved_tiles;
  if (key == "species") return size_of(part(v.player, "quests", "guide"));
  if (key == "fish_kings") return fish_kings(v);
  if (key == "bond") return best_bond(v);
  if (key == "rank") return best_rank(v);
  // A new measured counter needs its test above this line, or its key is read as a stored count.
  return count(v, key);
}

}  // namespace vellmar::Quests
