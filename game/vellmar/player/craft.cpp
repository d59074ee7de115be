// Craft: starting, advancing and finishing the player's personal crafting job.
#include "game/vellmar/player/craft.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/economy/practice.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Craft {
namespace {

// The shortest job: one fixed step. A saved job must last longer than 0 s.
constexpr double SHORTEST = 0.05;

// A missing record and an empty object both mean that no job is running; valid accepts the empty
// form too.
bool running(const engine::Value* record) {
  return record != nullptr && record->is_object() && !record->empty();
}

// The materials of the personal recipe making the item, the smith's first; empty when none.
const Pack::Materials& materials(std::string_view item) {
  // The function returns a reference, so the empty answer has to outlive the call.
  static const Pack::Materials none;
  if (const auto smith = Pack::RECIPES().find(item); smith != Pack::RECIPES().end()) {
    return smith->second;
  }
  const auto workshop = Pack::PACK_RECIPES().find(item);
  return workshop != Pack::PACK_RECIPES().end() ? workshop->second : none;
}

// The player's cell, kept on the map so the job's cell is always a real one.
int player_cell(const PlayerRecord& player) {
  // lround takes halves away from zero, so an x of -0.5, which Pack::valid admits, becomes -1 and
  // the clamp brings it back to 0.
  const auto at = [](double v, int size) {
    return std::clamp(static_cast<int>(std::lround(v)), 0, size - 1);
  };
  return Land::index(
      {at(engine::get_real(player, "x"), Land::W), at(engine::get_real(player, "y"), Land::H)});
}

// A food listed with neither stamina nor health to give does not count towards "cooked_once".
bool restores(std::string_view item) {
  const auto food = Rural::FOOD_ENERGY.find(item);
  return food != Rural::FOOD_ENERGY.end() && (food->second.stamina > 0 || food->second.health > 0);
}

// A missing key reads as -1, so callers must expect a number that is no real cell or site.
int job_int(const CraftJobRecord& job, std::string_view key) {
  return static_cast<int>(engine::get_int(job, key, -1));
}

}  // namespace

// An item without materials has no recipe here, even if its row exists, so a craft started through
// begin always costs goods.
const VlRecipe* recipe(std::string_view item) {
  if (materials(item).empty()) return nullptr;
  const auto row = Pack::PERSONAL_RECIPES().find(item);
  return row != Pack::PERSONAL_RECIPES().end() ? row->second : nullptr;
}

// The smith wins when both tables make the item, the same preference as in materials, so the
// station and the goods asked for agree.
std::string_view station_kind(const VlRecipe& row) {
  return Pack::RECIPES().contains(row.output) ? "smith" : "workshop";
}

// This is the time before skill; begin shortens it and stores the result in the job, so a later
// change of skill does not alter a running job.
double duration(std::string_view item) {
  const VlRecipe* row = recipe(item);
  return row != nullptr ? row->craft_seconds : DEFAULT_SECONDS;
}

// The checks run from the cheapest refusal to the one that costs the player something, and goods
// are taken only when all have passed.
Result begin(Village& village, int site, std::string_view item) {
  PlayerRecord& player = village.player;
  // Hand work and crafting exclude each other, so either one running blocks a new job.
  if (running(engine::find(player, "hand_batch"))) return {false, "WORK_ALREADY_ACTIVE"};
  if (const engine::Value* job = engine::find(player, "craft_job"); running(job)) {
    return {false, "WORK_FINISH_FIRST", {Economy::result_name(engine::get_text(*job, "item"))}};
  }
  const VlRecipe* row = recipe(item);
  const BuildingRecord* house = village.house(site);
  if (row == nullptr || house == nullptr ||
      engine::get_text(*house, "kind") != station_kind(*row)) {
    return {false, "WORK_WRONG_STATION"};
  }
  if (engine::get_bool(*house, "ruined")) return {false, "WORK_REPAIR"};
  if (!Economy::owns(village, row)) return {false, "WORK_BUY_RECIPE"};
  const Pack::Materials& needs = materials(item);
  if (const std::string short_of = Pack::missing_carried(player, needs); !short_of.empty()) {
    return {false, "WORK_LACKS_ITEM", {Economy::result_name(short_of)}};
  }
  // This is the last step that can refuse, so a start turned down for its station, recipe or goods
  // costs no effort.
  if (!Homestead::exert(player, Skills::effort(player, row->skill, row->stamina_cost))) {
    return {false, "WORK_EXHAUSTED"};
  }
  // The amounts taken are not checked, because missing_carried has already found enough of each
  // material in the same two grids.
  for (const auto& [material, need] : needs) {
    Pack::take_carried(player, material, static_cast<int>(need));
  }
  ++village.inventory_revision;
  // A 10 s recipe with a bonus of 0.2 takes 8 s. A bonus of 1 would give 0 s, which valid refuses,
  // so the floor makes it 0.05 s.
  const double seconds =
      std::max(SHORTEST, duration(item) * (1.0 - Skills::bonus(player, "craft", 0)));
  // The station kind is stored so that advance can tell when the site holds a different building.
  // The cell is where the player stands now; reach is measured from it and the product is dropped
  // there.
  player["craft_job"] = {
      {"site", site},   {"cell", player_cell(player)}, {"item", std::string(item)},
      {"elapsed", 0.0}, {"duration", seconds},         {"kind", std::string(station_kind(*row))}};
  return {true, "WORK_CRAFT_STARTED", {Economy::result_name(item)}};
}

// Besides types and ranges, this checks the job against the current recipes, so a job whose item
// has no personal recipe any more, or has moved to the other station, is refused.
bool valid(const CraftJobRecord& job, std::int64_t tiles) {
  if (!job.is_object()) return false;
  if (job.empty()) return true;
  const auto whole_in = [&](const char* key) {
    const engine::Value* v = engine::find(job, key);
    if (v == nullptr || !v->is_number() || !Grid::integer(*v)) return false;
    const double n = v->get<double>();
    return n >= 0 && n < static_cast<double>(tiles);
  };
  const auto real = [&](const char* key, double& out) {
    const engine::Value* v = engine::find(job, key);
    if (v == nullptr || !v->is_number()) return false;
    out = v->get<double>();
    return std::isfinite(out);
  };
  double elapsed = 0.0;
  double total = 0.0;
  // An elapsed time equal to the duration is allowed: the next advance within reach simply
  // finishes the job.
  if (!whole_in("site") || !whole_in("cell") || !real("elapsed", elapsed) ||
      !real("duration", total) || total <= 0.0 || elapsed < 0.0 || elapsed > total) {
    return false;
  }
  const engine::Value* item = engine::find(job, "item");
  const engine::Value* kind = engine::find(job, "kind");
  if (item == nullptr || !item->is_string() || kind == nullptr || !kind->is_string()) return false;
  const VlRecipe* row = recipe(item->get<std::string>());
  return row != nullptr && station_kind(*row) == kind->get<std::string>();
}

// Distance is taken from the job's own cell, not from the building, and the edge of the circle
// counts as within reach. A missing cell falls back to cell 0.
bool within_job_reach(const Village& village, const CraftJobRecord& job) {
  const Cell c = Land::cell(std::max(0, job_int(job, "cell")));
  return std::hypot(engine::get_real(village.player, "x") - c.x,
                    engine::get_real(village.player, "y") - c.y) <= REACH;
}

// Each call cancels the job, leaves it paused, adds time to it or finishes it.
void advance(Village& village, double seconds) {
  engine::Value* found = engine::find(village.player, "craft_job");
  if (!running(found)) return;
  CraftJobRecord& job = *found;
  // These values are copied out because `job` refers into the player record and is gone once
  // "craft_job" is erased.
  const std::string item = engine::get_text(job, "item");
  const int site = job_int(job, "site");
  const int cell = job_int(job, "cell");
  const VlRecipe* row = recipe(item);
  const BuildingRecord* house = village.house(site);
  // The station is checked before reach, so a job whose building has gone is cancelled even while
  // the player is far away.
  if (house == nullptr || engine::get_text(*house, "kind") != engine::get_text(job, "kind")) {
    const int home = village.HOME >= 0 ? village.HOME : village.manor_site;
    if (row != nullptr) {
      // The full materials are put back at the job's cell however far the work had got; the effort
      // spent at the start is not returned.
      for (const auto& [material, need] : materials(item)) {
        drop_goods(village, cell, material, static_cast<int>(need), home);
      }
    }
    village.player.erase("craft_job");
    village.notice.emit(engine::tr("CRAFT_STATION_GONE"));
    return;
  }
  // Out of reach the job only pauses: the elapsed time stays and counting resumes when the player
  // returns.
  if (!within_job_reach(village, job)) return;
  const double total = engine::get_real(job, "duration");
  // Negative time counts as none, and the sum is capped at the duration. At 7.95 of 8 s a step of
  // 0.1 gives 8, which finishes the job, and the surplus is dropped.
  const double elapsed = std::min(total, engine::get_real(job, "elapsed") + std::max(0.0, seconds));
  if (elapsed < total) {
    job["elapsed"] = elapsed;
    return;
  }
  // The job is erased before the goods and rewards are handed out, so the calls below see a player
  // with no job running and the same job cannot pay twice.
  village.player.erase("craft_job");
  if (row == nullptr) return;  // a saved job always names a personal recipe
  drop_goods(village, cell, item, static_cast<int>(row->output_count), site);
  Skills::gain(village, row->skill, row->skill_xp);
  Economy::practice(village, site);
  Quests::record(village, "made_" + item);
  if (restores(item)) Quests::record(village, "cooked_once");
  village.notice.emit(engine::format(engine::tr("CRAFT_DONE"), {Economy::result_name(item)}));
}

// An empty object means no bar is shown. That includes a paused job, which still exists while the
// player is out of reach.
ProgressBarRecord progress(const Village& village) {
  const engine::Value* job = engine::find(village.player, "craft_job");
  if (!running(job) || !within_job_reach(village, *job)) return engine::Value::object();
  const double total = engine::get_real(*job, "duration", 1.0);
  // A duration of 0 shows a full bar instead of dividing by zero; 2 s of 8 give 0.25.
  const double ratio = total > 0 ? engine::get_real(*job, "elapsed") / total : 1.0;
  return {{"cell", job_int(*job, "cell")},
          {"kind", engine::format(engine::tr("CRAFT_BAR"),
                                  {Economy::result_name(engine::get_text(*job, "item"))})},
          {"ratio", std::clamp(ratio, 0.0, 1.0)}};
}

}  // namespace vellmar::Craft
