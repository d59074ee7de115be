// Station work: production queues, the end of a batch, storing outputs and the defence platform.
#include <string>

#include "engine/core/translation.hpp"
#include "game/vellmar/construction/construction_work.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/economy/practice.hpp"
#include "game/vellmar/stations/station_status.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/stations/station_work.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/activities/fields.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"
#include "game/vellmar/supply/village_supply.hpp"

namespace vellmar::Economy {

// Every outcome comes back as a translated message, so a caller cannot tell success from refusal
// by an empty string. The item is added only on the last path.
std::string append_order(Village& village, int site, std::string_view item) {
  BuildingRecord* house = village.house(site);
  if (house == nullptr) return engine::tr("ORDERS_RECIPE_LOCKED");
  const std::string kind = engine::get_text(*house, "kind");
  // Farms in a managed group take their crop from the group's plan, so they are turned away before
  // recipes are looked up.
  if (kind == "farm" && Fields::anchor(village, site) >= 0) {
    return engine::tr("FARMS_MANAGE");
  }
  const Options options = recipes(village, kind);
  if (options.find(item) == options.end()) return engine::tr("ORDERS_RECIPE_LOCKED");
  engine::Value& queue = (*house)["queue"];
  // Indexing creates a missing queue as null; this makes it an array before it is measured and
  // extended, and discards any other non-array value.
  if (!queue.is_array()) queue = engine::Value::array();
  if (queue.size() >= QUEUE_LIMIT) return engine::tr("ORDERS_LIMIT");
  queue.push_back(std::string(item));
  return engine::tr("ORDERS_ADDED");
}

// Work by hand drops the goods and succeeds once the recipe is found. A worker's batch can still
// fail at storing, and then returns false with nothing awarded.
bool output(Village& village, int site, std::string_view item, bool by_hand) {
  BuildingRecord* house = village.house(site);
  if (house == nullptr) return false;
  const std::string kind = engine::get_text(*house, "kind");
  const VlRecipe* recipe = recipe_for(kind, item);
  if (recipe == nullptr) return false;
  const int count = static_cast<int>(recipe->output_count);
  if (by_hand) {
    const int tile = Supply::work_tile(village, site, station(village, site));
    drop_goods(village, tile >= 0 ? tile : station(village, site), item, count, site);
    if (item == "bronze") Quests::record(village, "made_bronze");
    if (!recipe->skill.empty()) Skills::gain(village, recipe->skill, recipe->skill_xp);
    practice(village, site);
    return true;
  }
  // The extra unit needs both the station's basic output and an owned recipe: an output_count of 2
  // then stores 3. Work by hand never gets it.
  const bool bonus =
      !basic_output(kind).empty() && basic_output(kind) == item && owns(village, recipe);
  if (!store_batch(village, *house, item, engine::Value::object(), count + (bonus ? 1 : 0))) {
    return false;
  }
  award(village, "worker");
  return true;
}

void build_wall(Village& village, double seconds) {
  engine::Value& state = Defense::state(village);
  engine::Value* project = engine::find(state, "expansion");
  if (project == nullptr || !project->is_object()) return;
  const BuildingRecord* armory =
      village.house(static_cast<int>(engine::get_int(*project, "site", -1)));
  if (armory == nullptr || engine::get_text(*armory, "kind") != "armory" ||
      engine::get_bool(*armory, "ruined")) {
    return;
  }
  // Time beyond the end is not carried over: with 3 seconds remaining, a step of 5 stores -2 and
  // finishes the project in the same call.
  const double left = engine::get_real(*project, "remaining") - seconds;
  (*project)["remaining"] = left;
  if (left > 0.0) return;
  engine::Value& slots = state["slots"];
  if (!slots.is_array()) slots = engine::Value::array();
  slots.push_back("");
  // project points into state, so it must not be used after this erase.
  state.erase("expansion");
  village.log_key("NEWS_WALL_READY", engine::Value::array({slots.size()}));
}

bool builder(Village& village, ResidentRecord& person, double seconds) {
  return vellmar::build(village, person, seconds);
}

double batch_rate(const Village& village, const ResidentRecord& person, std::string_view kind,
                  std::string_view item) {
  const bool basic = !basic_output(kind).empty() && basic_output(kind) == item;
  const double mastery = basic && knows(village, kind, item) ? MASTERED_RATE : 1.0;
  // Skill 2 gives a factor of 1.24, and a missing skill counts as 1 and gives 1.12. BASIC_RATE
  // applies to any basic output, MASTERED_RATE on top of it only when the recipe is known.
  return (1.0 + 0.12 * engine::get_real(person, "skill", 1.0)) * mastery *
         (basic ? BASIC_RATE : 1.0);
}

}  // namespace vellmar::Economy
