// The day record: today's access with its reset and migrations, the floor bits, the victory test
// and the load-time check.
#include "game/vellmar/expedition/day_record.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/expedition/encounters.hpp"
#include "game/vellmar/expedition/survey_keys.hpp"
#include "game/vellmar/expedition/trail_boons.hpp"
#include "game/vellmar/expedition/trail_graph.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Mining {
namespace {

using engine::Value;
using SurveyKeys::integer;
using SurveyKeys::integer_at;
using SurveyKeys::whole;
using SurveyKeys::whole_in;

// All 52 bits set, the largest mask a save may hold. Being below 2^53, it survives a trip through
// a double unchanged.
constexpr std::int64_t MASK_LIMIT = (std::int64_t{1} << MASK_BITS) - 1;
constexpr int CELL_REACH = 28;       // a floor's cells lie from -28 to 28 on each axis
constexpr double DROP_REACH = 40.0;  // drops lie within 40 world units of the centre

constexpr std::array<std::string_view, 11> LOOT_ITEMS = {
    "fang",       "bristle",    "wild_fruit", "shed_antler", "wood",     "rock",
    "reed_arrow", "copper_ore", "ore",        "tin_ore",     "magnetite"};

// A fresh record of today (the reset), carrying over what outlasts the day.
Value fresh(const Village& sim, const Value& old) {
  // Whatever is not named here ends with the day, such as gates, victories, digs and loot. An
  // empty `old` gives deepest 1 and landscape seed 0.
  return {{"day", sim.day},
          {"deepest", std::max<std::int64_t>(1, integer_at(old, "deepest", 1))},
          {"floors", Value::object()},
          {"landscape_seed", integer_at(old, "landscape_seed", 0)},
          {"routes", Value::object()},
          {"layout_seed", sim.weather_seed}};
}

// A record written before routes existed: its floors keep their own layouts, and the supply
// caches it broke but did not empty stay as they were.
void before_routes(Value& data) {
  // Adding "routes" is also what keeps survey from converting the record a second time.
  data["routes"] = Value::object();
  data["legacy_map"] = true;
  Value caches = Value::object();
  if (const Value* floors = SurveyKeys::map_at(data, "floors")) {
    for (const auto& [floor, mask_value] : floors->items()) {
      const std::int64_t mask = integer(mask_value);
      // Broken and not emptied, limited to containers 3 and 5 (mask 40). With both broken and 3
      // emptied, 40 & ~8 leaves 32, the bit of container 5.
      const std::int64_t pending =
          (mask >> CONTAINER_BIT) & ~(mask >> COLLECTED_BIT) & SUPPLY_SLOTS;
      // valid_legacy_caches refuses an entry of 0, so floors with nothing pending get none.
      if (pending != 0) caches[floor] = pending;
    }
  }
  if (!caches.empty()) data["legacy_caches"] = std::move(caches);
}

std::int64_t mask_of(const Value& data, std::string_view floor) {
  const Value* floors = SurveyKeys::map_at(data, "floors");
  const Value* mask = floors != nullptr ? engine::find(*floors, floor) : nullptr;
  return mask != nullptr ? integer(*mask) : 0;
}

// The test for a negative bit comes first because enemy_bit answers -1 for a slot out of range,
// and a shift by that is undefined.
bool bit_set(std::int64_t mask, int bit) { return bit >= 0 && ((mask >> bit) & 1) != 0; }

bool finite_within(const Value& drop, std::string_view key) {
  const Value* v = engine::find(drop, key);
  return v != nullptr && v->is_number() && std::isfinite(engine::to_real(*v)) &&
         std::fabs(engine::to_real(*v)) <= DROP_REACH;
}

// One of the four ores (later entries of the configuration's list are never read).
bool ore_item(const std::string& item) {
  const std::vector<std::string>& ores = ORES();
  const auto end = ores.begin() + std::ptrdiff_t(std::min<std::size_t>(4, ores.size()));
  return std::find(ores.begin(), end, item) != end;
}

// A "floor/x/y" key of a floor from 1 to deepest and a cell of the floor.
bool cell_key(std::string_view text, std::int64_t deepest) {
  // With deepest 9, "7/3/12" passes, while "10/3/12" and "7/29/0" fail.
  const std::vector<std::string_view> p = SurveyKeys::parts(text);
  if (p.size() != 3) return false;
  const auto floor = SurveyKeys::number(p[0]);
  const auto x = SurveyKeys::number(p[1]);
  const auto y = SurveyKeys::number(p[2]);
  return floor && x && y && *floor >= 1 && *floor <= deepest && std::abs(*x) <= CELL_REACH &&
         std::abs(*y) <= CELL_REACH;
}

bool valid_digs(const Value& data, std::int64_t deepest) {
  const Value* digs = engine::find(data, "digs");
  if (digs == nullptr) return true;
  if (!digs->is_object()) return false;
  for (const auto& [k, v] : digs->items()) {
    // Either truth value passes, unlike in "victories", where only true does.
    if (!cell_key(k, deepest) || !v.is_boolean()) return false;
  }
  return true;
}

bool valid_boulders(const Value& data, std::int64_t deepest) {
  const Value* boulders = engine::find(data, "boulders");
  if (boulders == nullptr) return true;
  if (!boulders->is_object()) return false;
  for (const auto& [k, drop] : boulders->items()) {
    if (!cell_key(k, deepest) || !drop.is_object()) return false;
    // An emptied boulder has no item or place to check, so it must be let through before the tests
    // below.
    if (drop.empty()) continue;
    const Value* item = engine::find(drop, "item");
    if (item == nullptr || !item->is_string()) return false;
    const std::string& kind = item->get_ref<const std::string&>();
    if (kind != "rock" && !ore_item(kind)) return false;
    if (!finite_within(drop, "x") || !finite_within(drop, "z")) return false;
  }
  return true;
}

bool valid_loot(const Value& data, std::int64_t deepest) {
  const Value* loot = engine::find(data, "loot");
  if (loot == nullptr) return true;
  if (!loot->is_object()) return false;
  for (const auto& [k, drop] : loot->items()) {
    const std::vector<std::string_view> p = SurveyKeys::parts(k);
    if (p.size() != 2) return false;
    const auto floor = SurveyKeys::number(p[0]);
    if (!floor || *floor < 1 || *floor > deepest) return false;
    // The mask is looked up by the key's own text. A floor without a mask reads 0, so a drop on it
    // fails the bit tests below.
    const std::int64_t mask = mask_of(data, p[0]);
    // "ore_3" tests bit 3, since lodes own bits 0 to 11 directly; a bare "9" is an enemy slot and
    // tests bit 35 through enemy_bit.
    if (p[1].starts_with("ore_")) {
      const auto slot = SurveyKeys::number(p[1].substr(4));
      if (!slot || *slot < 0 || *slot >= ORE_COUNT || !bit_set(mask, int(*slot))) return false;
    } else {
      const auto slot = SurveyKeys::number(p[1]);
      if (!slot || *slot < 0 || *slot >= MAX_ANIMALS || !bit_set(mask, enemy_bit(int(*slot)))) {
        return false;
      }
    }
    const Value* item = engine::find(drop, "item");
    if (!drop.is_object() || item == nullptr || !item->is_string() ||
        !loot_item(item->get_ref<const std::string&>())) {
      return false;
    }
    if (!finite_within(drop, "x") || !finite_within(drop, "z")) return false;
  }
  return true;
}

bool valid_floors(const Value& floors, std::int64_t deepest) {
  for (const auto& [k, mask_value] : floors.items()) {
    const auto floor = SurveyKeys::number(k);
    if (!floor || *floor < 1 || *floor > deepest) return false;
    if (!whole_in(mask_value, 0, MASK_LIMIT)) return false;
    const std::int64_t mask = integer(mask_value);
    const std::int64_t broken = (mask >> CONTAINER_BIT) & 127;
    const std::int64_t emptied = (mask >> COLLECTED_BIT) & 127;
    // Nonzero when a container is emptied but not broken: `broken` 3 and `emptied` 4 give 4, and
    // the record is refused.
    if ((emptied & ~broken) != 0) return false;
  }
  return true;
}

bool valid_victories(const Value& data) {
  const Value* victories = engine::find(data, "victories");
  if (victories == nullptr) return true;
  if (!victories->is_object()) return false;
  const Value* gates = SurveyKeys::map_at(data, "gates");
  for (const auto& [k, v] : victories->items()) {
    if (gates == nullptr || !gates->contains(k)) return false;
    // A floor not won has no entry at all: a stored false is refused.
    if (!v.is_boolean() || !v.get<bool>()) return false;
    const auto floor = SurveyKeys::number(k);
    // The evidence uses the configured range_enemy_min, so raising that setting can make an older
    // saved victory fail this check.
    if (!floor || !_victory_evidence(data, int(*floor))) return false;
  }
  return true;
}

bool valid_legacy_caches(const Value& data) {
  const Value* caches = engine::find(data, "legacy_caches");
  if (caches == nullptr) return true;
  if (!SurveyKeys::is_true(data, "legacy_map") || !caches->is_object()) return false;
  // Reading a missing key through a const json object is undefined, so this relies on valid_survey
  // having found "floors" first.
  const Value& floors = data["floors"];
  for (const auto& [k, v] : caches->items()) {
    if (!floors.contains(k) || !whole_in(v, 1, SUPPLY_SLOTS)) return false;
    const std::int64_t broken = (mask_of(data, k) >> CONTAINER_BIT) & SUPPLY_SLOTS;
    // This also refuses bits other than containers 3 and 5, as `broken` is already cut to them: a
    // value of 1 fails.
    if ((integer(v) & ~broken) != 0) return false;
  }
  return true;
}

}  // namespace

// Resets and conversions happen on access, so even cleared may change the player record and needs
// a mutable Village. Any day other than today's, earlier or later, counts as stale; its
// replacement already has "routes" and so skips before_routes.
RangeSurveyRecord& survey(Village& sim) {
  Value* stored = engine::find(sim.player, "range_survey");
  if (stored == nullptr || !stored->is_object()) {
    sim.player["range_survey"] = fresh(sim, Value::object());
  } else if (integer_at(*stored, "day", -1) != sim.day) {
    *stored = fresh(sim, *stored);
  } else if (!stored->contains("routes")) {
    before_routes(*stored);
  }
  // Looked up again because `stored` is null on the first access of a game.
  Value& data = sim.player["range_survey"];
  TrailGraph::migrate(data, sim.weather_seed);
  return data;
}

bool cleared(Village& sim, int depth, int id) {
  if (id < 0 || id >= MASK_BITS) return false;
  return bit_set(mask_of(survey(sim), SurveyKeys::key(depth)), id);
}

void mark(Village& sim, int depth, int id) {
  if (id < 0 || id >= MASK_BITS) return;
  Value& data = survey(sim);
  if (!SurveyKeys::map_at(data, "floors")) data["floors"] = Value::object();
  const std::string floor = SurveyKeys::key(depth);
  // Bits are only added here. A floor without a mask starts at 0, so marking bit 3 stores 8, and
  // marking it again changes nothing.
  data["floors"][floor] = mask_of(data, floor) | (std::int64_t{1} << id);
}

int enemy_bit(int slot) {
  if (slot < 0 || slot >= MAX_ANIMALS) return -1;
  // The range is split because bits 20 to 33 belong to the containers: slot 7 is bit 19, and slot
  // 8 jumps to 20 + 6 + 8 = 34. Saved masks rely on these numbers, so they must not move.
  return slot < LEGACY_ANIMALS ? ORE_COUNT + slot : CONTAINER_BIT + 6 + slot;
}

// Works on the given record without calling survey, so valid_survey can use it on data that is not
// installed yet.
bool _victory_evidence(const RangeSurveyRecord& data, int depth) {
  if (depth <= 0 || depth % 10 == 0) return false;
  const std::string floor = SurveyKeys::key(depth);
  const Value* gates = SurveyKeys::map_at(data, "gates");
  if (gates == nullptr || !gates->contains(floor)) return false;
  const std::int64_t mask = mask_of(data, floor);
  const std::int64_t needed = ConfigDB::cfg().range_enemy_min;
  for (std::int64_t i = 0; i < needed; ++i) {
    // Steps over the boss's slot: i = 9 tests slot 9, i = 10 tests slot 11. With 22 ordinary
    // enemies needed, the last slot tested is 22.
    const int slot = int(i < BOSS_SLOT ? i : i + 1);
    if (!bit_set(mask, enemy_bit(slot))) return false;
  }
  // An infested floor such as 7 also needs slot 10, which is bit 36.
  return !Encounters::is_infested(depth) || bit_set(mask, enemy_bit(BOSS_SLOT));
}

// Nothing is repaired or migrated here. The order matters: later checks use "deepest" as the
// highest floor and index "floors" directly, so both are proved first.
bool valid_survey(const Value& data) {
  // 1. The day, the deepest floor and the floors' map.
  if (!data.is_object()) return false;
  const Value* day = engine::find(data, "day");
  const Value* deepest_value = engine::find(data, "deepest");
  const Value* floors = engine::find(data, "floors");
  if (day == nullptr || !whole(*day) || integer(*day) < 1) return false;
  if (deepest_value == nullptr || !whole_in(*deepest_value, 1, FLOOR_COUNT)) return false;
  if (floors == nullptr || !floors->is_object()) return false;
  const std::int64_t deepest = integer(*deepest_value);
  // 2. Optional members of their kinds.
  if (const Value* routes = engine::find(data, "routes"); routes && !routes->is_object()) {
    return false;
  }
  if (const Value* legacy = engine::find(data, "legacy_map"); legacy && !legacy->is_boolean()) {
    return false;
  }
  if (const Value* seed = engine::find(data, "layout_seed"); seed && !whole(*seed)) return false;
  // 3. The route graph's keys and the boons.
  if (!TrailGraph::valid(data) || !TrailBoons::valid(data)) return false;
  // 4.-9. Dug cells, boulders, drops, floor masks, victories and older caches.
  return valid_digs(data, deepest) && valid_boulders(data, deepest) && valid_loot(data, deepest) &&
         valid_floors(*floors, deepest) && valid_victories(data) && valid_legacy_caches(data);
}

bool loot_item(std::string_view item) {
  return std::find(LOOT_ITEMS.begin(), LOOT_ITEMS.end(), item) != LOOT_ITEMS.end();
}

}  // namespace vellmar::Mining
