// The fishing rules' commands: the pool a cast draws from, the cast from a bank, at a village
// water tile and at a screen point over a terrain, and the landed catch.
#include <algorithm>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/hash.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/player/fishing.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Fishing {

namespace {

CastOfferRecord error(std::string message) {
  CastOfferRecord out = CastOfferRecord::object();
  out["error"] = std::move(message);
  return out;
}

// An id outside the fish table counts as 1.0.
double difficulty_of(std::string_view id) {
  const auto& table = DIFFICULTY();
  const auto it = table.find(id);
  return it == table.end() ? 1.0 : it->second;
}

// The selected hotbar piece as stored, so that taking its bait changes the rod itself.
engine::Value* selected_piece(Village& sim) {
  // The result points into the player record itself and is null when the hotbar is missing or not
  // an object, or when no piece is found at the slot.
  engine::Value* board = engine::find(sim.player, "hotbar");
  if (!board || !board->is_object()) return nullptr;
  const int slot = int(engine::get_int(sim.player, "hotbar_slot", 0));
  return Grid::at_cell(*board, {slot, 0});
}

// A modulus of 0 or less gives 0 instead of dividing by zero.
std::uint32_t remainder_of(std::uint32_t roll, std::int64_t modulus) {
  return modulus > 0 ? std::uint32_t(roll % std::uint64_t(modulus)) : 0u;
}

int player_tile(const Village& sim) {
  return Land::index({int(std::lround(engine::get_real(sim.player, "x"))),
                      int(std::lround(engine::get_real(sim.player, "y")))});
}

// Into the bag, or onto the ground at the player's tile for the manor when the bag is full.
void give(Village& sim, std::string_view item, const engine::Value& source) {
  if (player_add_item(sim, item, source)) return;
  drop_goods(sim, player_tile(sim), item, 1, sim.manor_site, false, -1, engine::Value::object(),
             source);
}

}  // namespace

// Sorts the fish into difficulty classes, then builds a list in which repeats are the weights:
// cast_from_bank picks one index evenly, so a fish entered three times is three times as likely as
// one entered once.
std::vector<std::string> weighted_pool(const std::vector<std::string>& fish, int rod_level,
                                       int skill_level) {
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  const bool champions = rod_level >= CHAMPION_ROD && skill_level >= CHAMPION_SKILL;
  std::vector<std::string> left, easy, medium, hard;
  double easiest = 0.0;
  for (const std::string& id : fish) {
    if (!champions && is_champion(id)) continue;
    const double d = difficulty_of(id);
    // The emptiness test must come before the push below: the first fish kept sets the minimum,
    // and the starting 0.0 never takes part.
    easiest = left.empty() ? d : std::min(easiest, d);
    left.push_back(id);
    (d <= cfg.fish_easy_difficulty     ? easy
     : d <= cfg.fish_medium_difficulty ? medium
                                       : hard)
        .push_back(id);
  }
  std::vector<std::string> pool;
  auto enter = [&pool](const std::string& id, std::int64_t times) {
    for (std::int64_t i = 0; i < times; ++i) pool.push_back(id);
  };
  if (rod_level <= 1) {
    if (!easy.empty()) {
      const bool beginner = skill_level <= cfg.fish_beginner_skill;
      for (const std::string& id : easy) {
        const bool novice_fish = difficulty_of(id) <= cfg.fish_beginner_difficulty;
        enter(id, !novice_fish ? 1
                  : beginner   ? cfg.fish_training_novice_weight
                               : cfg.fish_training_easy_weight);
      }
    } else {
      // With no easy fish biting, a training rod still draws those near the easiest one. For
      // difficulties 1.4, 1.5 and 1.9 and a margin of 0.2, the first two enter.
      for (const std::string& id : left)
        if (difficulty_of(id) <= easiest + cfg.fish_min_difficulty_margin) enter(id, 1);
      if (pool.empty()) pool = left;
    }
  } else if (rod_level == 2) {
    for (const std::string& id : easy) enter(id, cfg.fish_intermediate_weight);
    for (const std::string& id : medium) enter(id, cfg.fish_intermediate_weight);
    // Hard fish enter below the unlock level too when nothing easier is biting, so that a level 2
    // rod does not come up empty.
    if (skill_level >= cfg.fish_hard_unlock_skill || (easy.empty() && medium.empty()))
      for (const std::string& id : hard) enter(id, 1);
    // Covers a weight setting of 0, which would enter no easy or medium fish at all.
    if (pool.empty()) pool = left;
  } else {
    pool = left;
  }
  return pool;
}

CastOfferRecord cast_from_bank(Village& sim, std::int64_t tile,
                               const std::vector<std::string>& fish, bool sea) {
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  engine::Value* rod = selected_piece(sim);
  if (!rod || engine::get_text(*rod, "item") != "fishing_rod")
    return error(engine::tr("FISH_SELECT_ROD"));
  // The effort is spent before the check for biting fish, so a cast where nothing bites costs
  // stamina but does not raise the cast count.
  if (!Homestead::exert(sim.player, Skills::effort(sim.player, "fish", double(cfg.cast_effort))))
    return error(engine::tr("FISH_TOO_TIRED"));
  if (fish.empty()) return error(engine::tr("FISH_NONE_BITING"));
  const std::int64_t casts = engine::get_int(sim.player, "fishing_casts", 0) + 1;
  sim.player["fishing_casts"] = casts;
  const int rod_level = int(std::max<std::int64_t>(1, engine::get_int(*rod, "rod_level", 1)));
  const int skill = Skills::level(sim.player, "fish");
  const std::vector<std::string> pool = weighted_pool(fish, rod_level, skill);
  if (pool.empty()) return error(engine::tr("FISH_CHAMPION_RULE"));
  // The roll is fixed by the weather seed, the day, the tile and the cast count. The same state
  // repeats the same result, and the rising count is what makes the next cast at the same tile
  // differ.
  const std::uint32_t roll =
      engine::stable_hash_of({engine::Value(sim.weather_seed), engine::Value(sim.day),
                              engine::Value(tile), engine::Value(casts)});
  // The pool is known not to be empty here. With a pool of a, a, a, b and a roll of 7, 7 % 4 = 3
  // picks b.
  std::string item = pool[remainder_of(roll, std::int64_t(pool.size()))];
  const std::int64_t bait = engine::get_int(*rod, "bait", 0);
  // Read before the count drops, so the last piece of bait still works for this cast: it rules out
  // driftwood and shortens the wait.
  const bool baited = bait > 0;
  if (baited) {
    (*rod)["bait"] = bait - 1;
    ++sim.inventory_revision;
  }
  // The player's first counted cast and baited casts never turn into driftwood.
  if (casts > 1 && !baited) {
    // Hashing the roll again with a salt keeps the driftwood chance from following the remainder
    // that picked the fish. Odds of 10 mean one cast in ten on average.
    const std::uint32_t flotsam =
        engine::stable_hash_of({engine::Value(std::int64_t(roll)), engine::Value("flotsam")});
    if (remainder_of(flotsam, cfg.fish_driftwood_odds) == 0) item = "wood";
  }
  // Whatever is not in the fish table is handled as driftwood; land_catch makes the same test.
  const bool wood = DIFFICULTY().find(item) == DIFFICULTY().end();
  double speed = (wood ? cfg.fish_driftwood_speed : difficulty_of(item)) * cfg.fish_bar_speed_scale;
  if (rod_level <= 1) {
    // The cap comes before the beginner scale, so beginners end below the cap: a speed of 1.2 with
    // a cap of 0.8 and a scale of 0.75 becomes 0.6.
    speed =
        std::min(speed, sea ? cfg.fish_training_sea_speed_cap : cfg.fish_training_river_speed_cap);
    if (skill <= cfg.fish_beginner_skill) speed *= cfg.fish_beginner_speed_scale;
  }
  // The skill bonus slows the bar for sea casts only; a bonus of 0.1 leaves 90 percent of the
  // speed.
  if (sea) speed *= 1.0 - Skills::bonus(sim.player, "fish", 0);
  // The wait grows in whole steps taken from the same roll. With a base of 2 seconds, 8 steps of
  // 0.5 and a roll of 13, 13 % 8 = 5 gives 4.5 seconds.
  double delay = cfg.bite_wait_seconds +
                 double(remainder_of(roll, cfg.bite_wait_steps)) * cfg.bite_wait_step_seconds;
  if (baited) delay *= cfg.bait_wait_multiplier;
  CastOfferRecord offer = CastOfferRecord::object();
  offer["rod_level"] = rod_level;
  offer["float"] = engine::get_text(*rod, "float");
  offer["sea"] = sea;
  offer["item"] = item;
  offer["speed"] = speed;
  offer["delay"] = delay;
  // land_catch derives the fish's length from this value, so the offer must reach it with the roll
  // intact.
  offer["roll"] = std::int64_t(roll);
  return offer;
}

CastOfferRecord prepare(Village& sim, int tile) {
  // The range is tested first because the tile indexes the ground array directly.
  if (tile < 0 || tile >= Land::W * Land::H || sim.land.ground[std::size_t(tile)] != Land::WATER)
    return error(engine::tr("FISH_PICK_WATER"));
  const Cell cell = Land::cell(tile);
  const double dx = cell.x - engine::get_real(sim.player, "x");
  const double dy = cell.y - engine::get_real(sim.player, "y");
  // Reach is checked before cast_from_bank, so a refused tile costs neither stamina nor bait.
  if (std::hypot(dx, dy) > REACH()) return error(engine::tr("FISH_MOVE_CLOSER"));
  return cast_from_bank(sim, tile, compatible_fish(sim, cell, false, Land::H));
}

CastOfferRecord cast_at_surface(Village& sim, const CastTerrain& terrain, const CastCamera& camera,
                                MapPoint screen, CastPoint bank, bool sea, bool pond) {
  const double plane = terrain.origin.y + terrain.waterline;
  // A missing camera gives a ray with zero direction, which the next test turns into an error.
  const CastRay ray = camera ? camera(screen) : CastRay{};
  if (std::abs(ray.direction.y) < 1e-9) return error(engine::tr("FISH_NEAR_WATER"));
  // From a height of 10 with a downward slope of -0.5 to a plane at 0, t is 20. A negative t means
  // the plane lies behind the camera.
  const double t = (plane - ray.origin.y) / ray.direction.y;
  if (t < 0.0) return error(engine::tr("FISH_NEAR_WATER"));
  const CastPoint at{ray.origin.x + ray.direction.x * t, plane, ray.origin.z + ray.direction.z * t};
  const engine::Value water = engine::Value::array({at.x, at.y, at.z});
  const MapPoint local{at.x - terrain.origin.x, at.z - terrain.origin.z};
  // Only the ground distance counts; the height between bank and water is ignored.
  const bool near = std::hypot(at.x - bank.x, at.z - bank.z) <= REACH();
  if (!near || !terrain.bed_height || terrain.bed_height(local, true) >= terrain.waterline) {
    CastOfferRecord out = error(engine::tr("FISH_NEAR_WATER"));
    out["water"] = water;
    return out;
  }
  const Cell cell{int(std::lround(local.x)), int(std::lround(local.y))};
  const auto fish = compatible_fish(sim, cell, sea, terrain.map_size.y, pond);
  // The cell's hash serves as the tile number, which cast_from_bank uses only as input to its
  // roll. Points that round to the same cell share it.
  const std::int64_t tile =
      engine::stable_hash(engine::Value::array({std::int64_t(cell.x), std::int64_t(cell.y)}));
  CastOfferRecord offer = cast_from_bank(sim, tile, fish, sea);
  // Set on refusals from cast_from_bank as well, so test for "error", not for "water", to know
  // whether the cast succeeded.
  offer["water"] = water;
  return offer;
}

std::string land_catch(Village& sim, const CastOfferRecord& cast, double accuracy) {
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  const std::string item = engine::get_text(cast, "item");
  // Driftwood ends here: no guide entry, no counters and no experience.
  if (DIFFICULTY().find(item) == DIFFICULTY().end()) {
    give(sim, item, engine::Value::object());
    return engine::tr("FISH_DRIFTWOOD");
  }
  const int level = Skills::level(sim.player, "fish");
  // Accuracy gives up to three stars and each level above the first adds a step. At accuracy 0.9,
  // level 3 and a step of 0.1, 2.7 + 0.2 = 2.9 is floored to 2 stars.
  const int stars = std::clamp(
      int(std::floor(accuracy * 3.0 + cfg.fish_quality_skill_step * double(level - 1))), 0, 3);
  engine::Value source = engine::Value::object();
  if (stars > 0) source["stars"] = stars;
  give(sim, item, source);

  // A pond catch without the sea flag is tallied under "river".
  const std::string region = engine::get_bool(cast, "sea") ? "sea" : "river";
  engine::Value& book = Quests::state(sim);
  if (!book["guide"].is_object()) book["guide"] = engine::Value::object();
  engine::Value& entry = book["guide"][item];
  // Must be read before the entry is created below, since the missing entry is the only sign of a
  // discovery.
  const bool first = !entry.is_object();
  if (first) entry = engine::Value::object();
  entry[region] = engine::get_int(entry, region) + 1;
  if (engine::get_bool(cast, "mountain_pool")) Quests::record(sim, "ridge_fish");

  const std::uint32_t size_roll =
      engine::stable_hash_of({engine::Value(engine::get_int(cast, "roll", 0)), engine::Value(item),
                              engine::Value("length")});
  // The remainder runs from 0 to 1000, so the share covers 0 to 1 with both ends included.
  const double size = double(size_roll % 1001u) / 1000.0;
  const VlFish* row = ConfigDB::tables().tbFish.get_item(item);
  const double max_cm = row ? double(row->max_cm) : 0.0;
  // Lengths run from 35 to 100 percent of the row's maximum. For 80 cm, a size of 0.5 and full
  // accuracy, 0.35 + 0.225 + 0.2 = 0.775 gives 62 cm.
  const auto length = std::int64_t(
      std::lround(max_cm * (0.35 + 0.45 * size + 0.2 * std::clamp(accuracy, 0.0, 1.0))));
  const std::string best_key = "length_cm_" + item;
  // The old record is kept in a local because the next line overwrites it and the message still
  // has to compare against it. Matching the record is not a personal best, and a first catch is
  // announced as a discovery instead.
  const std::int64_t best = Quests::count(sim, best_key);
  Quests::set_count(sim, best_key, std::max(best, length));

  Quests::record(sim, "catch");
  Quests::record(sim, "fresh_" + item);
  Quests::record(sim, region);
  Quests::record(sim, region + "_" + item);
  // With a base of 10 and 5 per star, a two-star catch earns 20.
  Skills::gain(sim, "fish", cfg.catch_base_xp + std::int64_t(stars) * cfg.catch_star_xp);

  const auto& names = Catalog::NAMES();
  const auto name = names.find(item);
  std::string message =
      engine::format(engine::tr("FISH_LANDED"),
                     {name == names.end() ? item : name->second, Crops::quality_name(stars)});
  message += "  " + engine::format("%d cm", {length});
  if (first)
    message += "  " + engine::tr("FISH_DISCOVERED");
  else if (length > best)
    message += "  " + engine::tr("FISH_PERSONAL_BEST");
  return message;
}

}  // namespace vellmar::Fishing
