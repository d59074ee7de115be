// The floors' kinds, rosters, health and bosses.
#include "game/vellmar/expedition/encounters.hpp"

#include <algorithm>
#include <cmath>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/expedition/floors/map_gen.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/land/land_math.hpp"

namespace vellmar::Encounters {

namespace {

// An entry of an integer list of the configuration, 0 past its end (the loader keeps the lists at
// their least lengths, so only a hand-made record can be short).
std::int64_t entry(const std::vector<std::int64_t>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : 0;
}

// These are the multiples of ten, for which roster is empty; the raider camps of camp() never fall
// on them.
bool camp_floor(int depth) { return depth % 10 == 0; }

// Walkable cells per enemy on the floor.
double cells_per_enemy(const VlGlobalConfig& cfg, int depth) {
  if (depth < cfg.range_density_start_floor) {
    return double(depth < cfg.range_intro_end ? cfg.range_enemy_cells_intro
                                              : cfg.range_enemy_cells_early);
  }
  // A span of 0 (which the content check refuses) reaches the end density at once.
  const double span = cfg.range_density_span;
  // How far the floor is through the span: with a start of 20 and a span of 40, floor 30 gives
  // 0.25. Past the end the ratio stays at 1.
  const double t = span > 0.0
                       ? std::clamp((depth - cfg.range_density_start_floor) / span, 0.0, 1.0)
                       : 1.0;
  return land_math::lerp(double(cfg.range_enemy_cells_start), double(cfg.range_enemy_cells_end),
                         t);
}

}  // namespace

const std::array<std::string_view, KINDS>& NAMES() {
  static constexpr std::array<std::string_view, KINDS> names = {
      "RANGE_UI_NAMES_WOLF",  "RANGE_UI_NAMES_FOX",   "RANGE_UI_NAMES_DOE", "RANGE_UI_NAMES_STAG",
      "RANGE_UI_NAMES_SCOUT", "RANGE_UI_NAMES_KNIFE", "RANGE_UI_NAMES_BOW", "RANGE_UI_NAMES_CHIEF"};
  return names;
}

const std::array<std::string_view, 5>& CAMPS() {
  static constexpr std::array<std::string_view, 5> camps = {
      "", "RANGE_UI_CAMPS_FIRE", "RANGE_UI_CAMPS_TENTS", "RANGE_UI_CAMPS_LOOT",
      "RANGE_UI_CAMPS_COMMAND"};
  return camps;
}

int camp(int depth) {
  if (depth < 41 || camp_floor(depth)) return 0;
  const int last = depth % 10;
  if (last == 4 || last == 8) return 0;
  // Below 61 only floors ending in 1, 3, 6 and 9 keep a camp: 43 has tier 1 and 45 none, while 65
  // has tier 2.
  if (depth < 61 && (last == 2 || last == 5 || last == 7)) return 0;
  if (depth <= 50) return 1;
  if (depth <= 70) return 2;
  if (depth <= 90) return 3;
  return 4;
}

bool coast(int depth) {
  const int last = depth % 10;
  // The tens rule drops floors such as 41 and 71, so the first shore is 51.
  return depth >= 41 && (last == 1 || last == 6 || last == 9) && (depth / 10) % 3 != 1;
}

bool charge_elite(int depth, int slot) {
  const int last = depth % 10;
  return slot == 0 && depth >= ConfigDB::cfg().range_charge_floor && (last == 4 || last == 8);
}

bool is_elevator(int depth) { return depth >= 5 && depth % 5 == 0; }

bool is_infested(int depth) { return depth > 0 && depth % 7 == 0 && !camp_floor(depth); }

int tier_for(int depth) { return depth <= 40 ? 0 : depth <= 80 ? 1 : 2; }

std::vector<int> roster(int depth, int walkable_cells) {
  if (camp_floor(depth)) return {};
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  if (walkable_cells < 0) {
    // This builds a map just to count its cells, so a caller that already has the count saves that
    // work by passing it.
    walkable_cells = MapGen::build(depth, (depth - 1) / 20, coast(depth))->open_cells();
  }
  // Infested is asked first and wins where both hold, as on floor 35.
  const double factor =
      is_infested(depth) ? cfg.infested_density : is_elevator(depth) ? cfg.elevator_density : 1.0;
  // Cells per enemy are at least 1 by the schema; a hand-made record still divides safely.
  const double cells = std::max(1.0, cells_per_enemy(cfg, depth));
  const double wanted = std::round(walkable_cells * factor / cells);
  const std::int64_t most = std::min<std::int64_t>(cfg.range_enemy_max, MOST_ENEMIES);
  // Capped by `most` because std::clamp requires a lower bound no greater than the upper.
  const std::int64_t fewest = std::min<std::int64_t>(cfg.range_enemy_min, most);
  const int n = static_cast<int>(
      std::clamp<double>(wanted, double(std::max<std::int64_t>(fewest, 0)), double(most)));
  if (n <= 0) return {};

  // The animals in play so far rotate with the floor number.
  int animals = 1;
  while (animals < 4 && depth >= entry(cfg.range_first_floors, animals)) ++animals;
  std::vector<int> kinds(static_cast<std::size_t>(n));
  // Floor 5 with three animals in play starts at (5 - 1) % 3 = 1, giving fox, doe, wolf and so on.
  for (int i = 0; i < n; ++i) kinds[static_cast<std::size_t>(i)] = (depth - 1 + i) % animals;
  if (charge_elite(depth, 0)) kinds[0] = STAG;

  // Raiders take the last slots of a camp floor; one slot always stays an animal.
  if (camp(depth) > 0) {
    // One raider at floor 41, one more for each further 20 floors, and an extra on floors ending
    // in 9: 99 asks for 1 + 2 + 1 = 4. A floor with a single enemy gets no raider.
    const int raiders =
        std::min(n - 1, 1 + (depth - 41) / 20 + (depth % 10 == 9 ? 1 : 0));
    const int raider_kinds = depth < 51 ? 1 : depth < 61 ? 2 : 3;
    for (int j = 0; j < raiders; ++j) {
      kinds[static_cast<std::size_t>(n - 1 - j)] = SCOUT + (depth + j) % raider_kinds;
    }
    if (raiders > 0) {
      const int last = depth % 10;
      if (depth >= 81 && (last == 1 || last == 6 || last == 9)) kinds.back() = CHIEF;
      for (int kind = SCOUT; kind <= CHIEF; ++kind) {
        // Runs after the chief rule and overwrites the same last slot, so a debut wins over it.
        if (entry(cfg.range_first_floors, kind) == depth) kinds.back() = kind;  // its debut
      }
    }
    // At most one replacement, in the earliest archer slot, so an archer making its debut in the
    // last slot stays.
    if (std::count(kinds.begin(), kinds.end(), ARCHER) > 1) {
      *std::find(kinds.begin(), kinds.end(), ARCHER) = SCOUT;
    }
  }
  return kinds;
}

int health(int depth, int kind) {
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  // The division is on whole numbers: floors 1 to 10 add no step, 11 to 20 add one, and 25 adds
  // two.
  return static_cast<int>(cfg.range_base_health + (depth - 1) / 10 * cfg.range_health_per_decade +
                          entry(cfg.range_health_by_tier, tier_for(depth)) +
                          entry(cfg.range_health_by_kind, kind));
}

int boss_kind(int depth) {
  // Floor 21 looks past camp floor 20 to 19. Floor 1 yields 0, whose roster is empty, so the wolf
  // is returned.
  int previous = depth - 1;
  while (previous > 1 && previous % 10 == 0) --previous;
  int strongest = WOLF;
  for (const int kind : roster(previous)) {
    // The wolf sets the mark even when the roster has none, so another kind must beat its health
    // to be chosen.
    if (health(previous, kind) > health(previous, strongest)) strongest = kind;
  }
  return strongest;
}

std::string config_problem(const VlGlobalConfig& cfg) {
  // Written as a negation so that a NaN span would be refused too, which a test for `<= 0.0` would
  // let through.
  if (!(cfg.range_density_span > 0.0)) return "range_density_span must be above 0";
  if (cfg.range_enemy_max > MOST_ENEMIES) {
    return "range_enemy_max above " + std::to_string(MOST_ENEMIES) +
           ": a floor's mask holds no more enemies";
  }
  if (cfg.range_enemy_min > cfg.range_enemy_max) {
    return "range_enemy_min above range_enemy_max";
  }
  return {};
}

}  // namespace vellmar::Encounters
