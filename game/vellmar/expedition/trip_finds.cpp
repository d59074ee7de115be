// The trip rules' lodes and their ores, boulders, the pick's swings, caches and the ores left on
// a station's stretch.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/translation.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/expedition/survey_keys.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Mining {
namespace {

using engine::Value;
using SurveyKeys::integer_at;

// Every tenth floor is a camp floor: it has no lodes, and strike_lode refuses there before any
// stamina is spent.
bool camp_floor(int depth) { return depth % 10 == 0; }

// The ore of index i, poorest first ("" before the configuration has loaded).
std::string ore(std::size_t i) {
  const std::vector<std::string>& ores = ORES();
  return i < ores.size() ? ores[i] : std::string();
}

// The richest ore the floor's depth reaches: ORES[1] up to 39, ORES[2] to 79, ORES[3] deeper.
std::string deep_ore(int depth) { return ore(std::size_t(std::min(3, 1 + depth / 40))); }

// The unsigned remainder gives 0 to 99, so a test such as roll < 20 covers twenty of a hundred
// values.
int roll100(std::initializer_list<std::int64_t> numbers, std::string_view tag) {
  return int(SurveyKeys::roll(numbers, tag) % 100u);
}

StrikeResultRecord refuse(std::string_view message) {
  return {{"ok", false}, {"message", engine::tr(message)}};
}

// Steps 2 to 4 of a swing: the pick, the stamina and the blow. Answers the refusal or the hit;
// an empty record means the target breaks.
StrikeResultRecord swing(Village& sim, std::string_view pick_item, int remaining_hp,
                         double effort_scale) {
  // A pick named by the caller counts first; anything else falls back to the player's own tool. A
  // missing pick is refused before stamina is asked for.
  const int tier = Rural::is_pick(pick_item) ? Rural::tier(pick_item) : player_tool(sim, "pick");
  if (tier < 1) return refuse("RANGE_UI_NEED_PICK");
  const double cost =
      Skills::effort(sim.player, "stone", Rural::gathering_cost(tier)) * effort_scale;
  if (!Homestead::exert(sim.player, cost)) return refuse("RANGE_UI_EXHAUSTED");
  // The hit points are passed in and handed back as "left", so the caller has to carry them to the
  // next swing. With 5 remaining and a power of 2 the answer is 3; a blow stronger than the rest
  // stops at 0.
  const int left = std::max(0, remaining_hp - power_for_tier(tier));
  if (left > 0) return {{"ok", true}, {"broken", false}, {"left", left}};
  return Value::object();
}

StrikeResultRecord broken(const std::string& item) {
  return {{"ok", true}, {"broken", true}, {"left", 0}, {"item", item}};
}

}  // namespace

int lode_count(Village& sim, int depth) {
  if (camp_floor(depth)) return 0;
  return special_ore_count(depth) + (branch_at(sim, depth) == "ore" ? 2 : 0);
}

int special_ore_count(int depth) {
  if (depth <= 20) return 5;
  return depth <= 60 ? 6 : 7;
}

// One roll runs through falling grades. From floor 10 on, 0 to 19 gives ore(3), 20 to 34 ore(2)
// and 35 to 57 ore(1); on floors 5 to 9 ore(2) takes 0 to 34. Route_lodes and strike_lode must
// pass the same seed to agree on a lode.
std::string ore_at(Village& sim, std::int64_t seed, int depth, int tile) {
  if (depth == 5 && tile == 0) return ore(2);
  const int roll = roll100({sim.weather_seed, sim.day, seed, depth, tile}, "lode");
  if (depth >= 10 && roll < 20) return ore(3);
  if (depth >= 5 && roll < 35) return ore(2);
  // Rolls from 58 up give the poorest ore on tiles 0 and 1, but the depth's ore on later tiles. On
  // floor 45 a roll of 70 gives ore(0) at tile 1 and ore(2) at tile 3.
  if (tile >= 2 && depth >= 2 && roll >= 58) return deep_ore(depth);
  return roll < 58 ? ore(1) : ore(0);
}

int boulder_max_hp(int depth) {
  const int strokes = FieldNodes::full_yield("outcrop");
  return depth <= 40 ? strokes : strokes + 2;
}

int lode_max_hp(std::string_view mineral) {
  // The base is taken at depth 1, so a lode's hit points depend on its mineral and not on its
  // floor.
  return boulder_max_hp(1) + (mineral == "ore" || mineral == "copper_ore" ? 1 : 2);
}

StrikeResultRecord strike_boulder(Village& sim, int depth, int bid, std::string_view pick_item,
                                  int remaining_hp, double effort_scale) {
  StrikeResultRecord result = swing(sim, pick_item, remaining_hp, effort_scale);
  // A refusal or a blow that does not break the boulder ends here, without skill, quest progress
  // or loot.
  if (!result.empty()) return result;
  Skills::gain(sim, "stone", 3);
  Quests::record(sim, "fresh_rock");
  const int roll = roll100({sim.weather_seed, sim.day, depth, bid}, "boulder");
  // On floor 50 a roll of 3 gives ore(2), 6 to 17 give the poorest ore, and the other 82 values
  // give plain rock.
  if (roll < 6) return broken(depth >= 81 ? ore(3) : depth >= 41 ? ore(2) : ore(1));
  return broken(roll < 18 ? ore(0) : std::string("rock"));
}

StrikeResultRecord strike_lode(Village& sim, int depth, int id, std::string_view pick_item,
                               int remaining_hp, double effort_scale) {
  if (camp_floor(depth)) return refuse("RANGE_UI_NO_VEIN");
  // Tested before the swing, so an exhausted lode costs no stamina.
  if (id < 0 || id >= ORE_COUNT || cleared(sim, depth, id)) return refuse("RANGE_UI_EMPTY_VEIN");
  StrikeResultRecord result = swing(sim, pick_item, remaining_hp, effort_scale);
  if (!result.empty()) return result;
  const std::string item = ore_at(sim, integer_at(survey(sim), "landscape_seed", 0), depth, id);
  // Reached only by the breaking blow; a lode that is merely hit stays unmarked.
  mark(sim, depth, id);
  Skills::gain(sim, "stone", 6);
  Quests::record(sim, "fresh_rock");
  return broken(item);
}

std::string cache_item(Village& sim, int depth, int id) {
  if ((id == 3 || id == 5) && branch_at(sim, depth) == "supply") {
    const Value* caches = SurveyKeys::map_at(survey(sim), "legacy_caches");
    const std::int64_t pending =
        caches != nullptr ? integer_at(*caches, SurveyKeys::key(depth), 0) : 0;
    // Each bit of the number stands for a cache id: 40 (8 + 32) has bits 3 and 5 set. A set bit
    // sends that cache to the ordinary roll below instead of the ration.
    if (((pending >> id) & 1) == 0) return "ration";
  }
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  const int roll = roll100({sim.weather_seed, sim.day, depth, id}, "cache loot");
  // The cutoffs are upper bounds tested in turn, so they must rise, and each item's share is the
  // distance from the cutoff before. An empty text means an empty cache.
  if (roll < cfg.cache_empty_cutoff) return {};
  if (roll < cfg.cache_wood_cutoff) return "wood";
  if (roll < cfg.cache_rock_cutoff) return "rock";
  if (roll < cfg.cache_seed_cutoff) return depth < 80 ? "seed_wild" : "reed_arrow";
  if (roll < cfg.cache_fruit_cutoff) return "wild_fruit";
  return deep_ore(depth);
}

// The last floor before the next station: start 5 gives 9 and start 12 gives 14, capped at
// FLOOR_COUNT.
int route_end(int start) { return std::min(FLOOR_COUNT, (start / 5 + 1) * 5 - 1); }

std::vector<std::string> route_lodes(Village& sim, int start) {
  const std::int64_t seed = integer_at(survey(sim), "landscape_seed", 0);
  // One flag for each ore in the order of ORES, so the answer names an ore once, poorest first,
  // however many lodes hold it.
  std::vector<bool> found(ORES().size(), false);
  for (int depth = start; depth <= route_end(start); ++depth) {
    if (camp_floor(depth)) continue;
    const int lodes = lode_count(sim, depth);
    for (int slot = 0; slot < lodes; ++slot) {
      if (cleared(sim, depth, slot)) continue;
      const std::string kind = ore_at(sim, seed, depth, slot);
      // An ore name missing from the list, such as the empty one, is passed over.
      const auto at = std::find(ORES().begin(), ORES().end(), kind);
      if (at != ORES().end()) found[std::size_t(at - ORES().begin())] = true;
    }
  }
  std::vector<std::string> out;
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (found[i]) out.push_back(ORES()[i]);
  }
  return out;
}

}  // namespace vellmar::Mining
