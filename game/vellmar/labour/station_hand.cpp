// Hand work at stations: starting, counting down and finishing the player's own batches.
#include "game/vellmar/labour/station_hand.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/player/craft.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/labour/player_fields.hpp"
#include "game/vellmar/labour/player_manor.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/stations/station_work.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"

namespace vellmar::Economy {
namespace {

using engine::get_bool;
using engine::get_int;
using engine::get_real;
using engine::get_text;

// The player has two job slots, and either one blocks new work. An empty object left in a slot
// counts as idle.
bool busy(const Village& village) {
  for (const char* key : {"hand_batch", "craft_job"}) {
    const engine::Value* job = engine::find(village.player, key);
    if (job != nullptr && job->is_object() && !job->empty()) return true;
  }
  return false;
}

// Work at these kinds goes to Canteen::cook_manual and bypasses the recipes, queue cursor and hand
// batch used here.
bool kitchen(std::string_view kind) { return kind == "canteen" || kind == "restaurant"; }

// A grid of the player's, or an empty one when the record has none (made only to take from).
engine::Value& carried_grid(PlayerRecord& player, const char* key) {
  // Indexing adds a missing key to the player, so this is for the taking step only; counting goes
  // through carried, which leaves the record alone.
  engine::Value& grid = player[key];
  if (!grid.is_object()) grid = engine::Value::object();
  return grid;
}

// Reads through find and a shared empty grid, so a player without a bag or hotbar simply carries 0
// and gains no keys.
int carried(const PlayerRecord& player, std::string_view item) {
  static const engine::Value none = engine::Value::object();
  const engine::Value* bag = engine::find(player, "bag");
  const engine::Value* hotbar = engine::find(player, "hotbar");
  return Pack::carried(bag && bag->is_object() ? *bag : none,
                       hotbar && hotbar->is_object() ? *hotbar : none, item);
}

// The intact building of the site with the player standing at it.
bool at_station(Village& village, int site) {
  // A true answer also proves that the building exists; hand_progress relies on this when it
  // dereferences the house.
  const BuildingRecord* house = village.house(site);
  return house != nullptr && !get_bool(*house, "ruined") && near(village, village.player, site);
}

// Without a hand batch: the player standing at the armory works its defence platform.
void work_platform(Village& village, double seconds) {
  const engine::Value* project = engine::find(Defense::state(village), "expansion");
  // A personal job of either sort keeps the player from working on the platform.
  if (project == nullptr || !project->is_object() || busy(village)) return;
  const int site = static_cast<int>(get_int(*project, "site", -1));
  const BuildingRecord* armory = village.house(site);
  if (armory == nullptr || get_text(*armory, "kind") != "armory" || !at_station(village, site)) {
    return;
  }
  // The last stretch is cut to what remains: with 4 seconds left, a step of 10 spends stamina for
  // 4 and builds 4.
  const double work = std::min(seconds, get_real(*project, "remaining"));
  // Stamina is paid first, and a player who passes out adds nothing to the wall.
  if (work <= 0.0 || !exert_construction(village, work)) return;
  build_wall(village, work);
}

}  // namespace

// The craft bonus shortens the time in proportion: 40 seconds with a bonus of 0.25 become 30.
double hand_duration(const Village& village, const VlRecipe& recipe) {
  return recipe.hand_seconds * (1.0 - Skills::bonus(village.player, "craft", 0));
}

Result start_next(Village& village, int site) {
  const BuildingRecord* house = village.house(site);
  if (house == nullptr) return {false, "WORK_WRONG_STATION"};
  if (busy(village)) return {false, "WORK_ALREADY_ACTIVE"};
  if (kitchen(get_text(*house, "kind"))) return Canteen::cook_manual(village, site);
  const std::vector<std::string> queue = effective_queue(village, *house);
  if (queue.empty()) return {false, "WORK_PLAN_EMPTY"};
  const engine::Value* own = engine::find(*house, "queue");
  // Only a queue stored on the house itself is stepped through. When effective_queue supplies the
  // list instead, its first entry is used and no cursor is written.
  const bool explicit_queue = own != nullptr && own->is_array() && !own->empty();
  const auto n = static_cast<std::int64_t>(queue.size());
  // The double remainder brings a cursor outside the queue back into range, as C++ keeps the sign
  // of a negative one. With 3 entries, -1 becomes 2 and 7 becomes 1. The empty check above rules
  // out dividing by zero.
  const std::int64_t at = explicit_queue ? ((get_int(*house, "cursor") % n) + n) % n : 0;
  Result result = begin_manual(village, site, queue[static_cast<std::size_t>(at)]);
  // The cursor moves on only after a successful start, so a refused entry comes up again next
  // time.
  if (result.ok && explicit_queue) {
    // Looked up again because begin_manual may have changed the village since the first lookup.
    if (BuildingRecord* still = village.house(site)) (*still)["cursor"] = (at + 1) % n;
  }
  return result;
}

Result begin_manual(Village& village, int site, std::string_view item) {
  const BuildingRecord* house = village.house(site);
  if (house == nullptr) return {false, "WORK_WRONG_STATION"};
  if (!near(village, village.player, site)) return {false, "WORK_NEAR_STATION"};
  if (get_bool(*house, "ruined")) return {false, "WORK_REPAIR"};
  if (busy(village)) return {false, "WORK_ALREADY_ACTIVE"};
  const std::string kind = get_text(*house, "kind");
  // On a farm the item is the crop to sow. Sowing is done at once and leaves no hand batch.
  if (kind == "farm") return vellmar::sow(village, site, item);
  if (kitchen(kind)) return Canteen::cook_manual(village, site, item);
  const VlRecipe* recipe = recipe_for(kind, item);
  // Wood at a woodyard and rock at a quarry need no bought recipe.
  if (recipe == nullptr || (!owns(village, recipe) && basic_output(kind) != item)) {
    return {false, "WORK_RECIPE_LOCKED"};
  }
  if (recipe->scope == "pack_smith" || recipe->scope == "pack_workshop") {
    return Craft::begin(village, site, item);
  }
  // The manor crafts at once too, with its own checks and costs, so no countdown follows.
  if (recipe->scope == "manor") return craft_at_manor(village, item);
  PlayerRecord& player = village.player;
  // Every material is checked before any is taken, so a lack of the last one does not cost the
  // player the others.
  for (const auto& [material, units] : recipe->materials) {
    if (carried(player, material) < units) {
      return {false, "WORK_LACKS_ITEM", {result_name(material)}};
    }
  }
  double effort = recipe->stamina_cost;
  // A recipe without a positive stamina cost still tires the player: the gathering effort applies
  // where the building has a basic output, the default one elsewhere.
  if (effort <= 0.0) effort = basic_output(kind).empty() ? DEFAULT_HAND_EFFORT : GATHER_HAND_EFFORT;
  // Paid before the materials are taken, so an exhausted player keeps them.
  if (!Homestead::exert(player, Skills::effort(player, recipe->skill, effort))) {
    return {false, "WORK_EXHAUSTED"};
  }
  for (const auto& [material, units] : recipe->materials) {
    Pack::take_carried(carried_grid(player, "bag"), carried_grid(player, "hotbar"), material,
                       static_cast<int>(units));
  }
  ++village.inventory_revision;
  const double duration = hand_duration(village, *recipe);
  // "time" counts down in update_hand, while "duration" keeps the starting value for the progress
  // bar.
  player["hand_batch"] = {
      {"site", site}, {"item", std::string(item)}, {"time", duration}, {"duration", duration}};
  return {true, "WORK_STARTED", {result_name(item)}};
}

void update_hand(Village& village, double seconds) {
  engine::Value* batch = engine::find(village.player, "hand_batch");
  if (batch == nullptr || !batch->is_object() || batch->empty()) {
    work_platform(village, seconds);
    return;
  }
  const int site = static_cast<int>(get_int(*batch, "site", -1));
  // Walking away or a ruined building only pauses the batch; its time stays as it was until the
  // player is back.
  if (!at_station(village, site)) return;
  const double before = get_real(*batch, "time");
  const double after = before - seconds;
  (*batch)["time"] = after;
  // Beats when the time left crosses a whole second. From 3.2 to 2.9 the ceilings go from 4 to 3
  // and it beats; from 2.9 to 2.4 both are 3 and it does not. A long step across several seconds
  // gives a single beat.
  if (before > 0.0 && std::ceil(after) < std::ceil(before)) village.station_beat(site);
  if (after > 0.0) return;
  const std::string item = get_text(*batch, "item");
  // If the goods cannot be put out, the batch stays with its time at or below zero and is tried
  // again on the next update, without further beats. The item was copied because the notice needs
  // it after the batch is erased.
  if (!output(village, site, item, true)) return;
  village.player.erase("hand_batch");
  village.notice.emit(result_name(item) +
                      "\xE5\x88\xB6\xE4\xBD\x9C\xE5\xAE\x8C\xE6\x88\x90");  // 制作完成
}

engine::Value hand_progress(Village& village) {
  const engine::Value* batch = engine::find(village.player, "hand_batch");
  if (batch == nullptr || !batch->is_object() || batch->empty()) return engine::Value::object();
  const int site = static_cast<int>(get_int(*batch, "site", -1));
  if (!at_station(village, site)) return engine::Value::object();
  const std::string item = get_text(*batch, "item");
  const VlRecipe* recipe = recipe_for(get_text(*village.house(site), "kind"), item);
  if (recipe == nullptr) return engine::Value::object();
  const double time = get_real(*batch, "time");
  // Without a stored duration, the larger of the time left and the recipe's time is used, so the
  // bar does not start below zero.
  const double duration = engine::has(*batch, "duration")
                              ? get_real(*batch, "duration")
                              : std::max(time, hand_duration(village, *recipe));
  // With 12 of 30 seconds left the ratio is 0.6. The floor of 0.001 prevents division by zero, and
  // the clamp holds a finished batch that still waits for its output at 1.
  return {{"cell", station(village, site)},
          {"ratio", std::clamp(1.0 - time / std::max(0.001, duration), 0.0, 1.0)},
          {"kind", engine::format(engine::tr("WORK_STARTED"), {result_name(item)})}};
}

}  // namespace vellmar::Economy
