// Telling the player that fatigue rose, once per rise, with a hint where to recover; and the
// first meal of a new game, handed over once when the player first runs low early on.
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// Compares the present fatigue level with the one stored at the last update and speaks only when
// it has risen. The first-meal check runs before that comparison, and the new level is stored at
// the end. A rise builds one message from the level and a hint, either about food or from
// nearby_rest_activity.
constexpr double FATIGUE_TIP_SECONDS = 5.0;
constexpr double FIRST_MEAL_TIP_SECONDS = 6.0;
constexpr std::int64_t FIRST_MEAL_LAST_DAY = 7;
constexpr double DOCK_HINT_CELLS = 12.0;

bool has_meal(Village& v) {
  const engine::Value offer = Homestead::meal_offer(v);
  return offer.is_object() && !offer.empty();
}

double distance(MapPoint a, MapPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

void VillageScene::update_fatigue_feedback(double) {
  // Returns without storing the level, so a rise during fishing is told once the panel has closed.
  if (fishing_panel && fishing_panel->visible()) return;
  Village& v = *sim_;
  const int level = Homestead::fatigue_level(v.player);
  const double stamina = engine::get_real(v.player, "stamina", Homestead::max_stamina());
  if (stamina <= 2.0 * Homestead::tired_stamina() && v.day <= FIRST_MEAL_LAST_DAY &&
      !Quests::story_seen(v, "first_meal_tip") && engine::get_bool(v.player, "intro_seen") &&
      can_continue_work_hold()) {
    const bool food = has_meal(v);
    // A ration is given only when no meal is at hand. If it cannot be added, the story stays
    // unmarked and a later update tries again.
    if (food || player_add_item(v, "ration")) {
      Quests::mark_story_seen(v, "first_meal_tip");
      if (toolbar)
        toolbar->show_tip(engine::tr(food ? "ENERGY_EAT_NOW" : "ENERGY_FIRST_RATION"),
                          FIRST_MEAL_TIP_SECONDS);
    }
  }
  if (level > fatigue_level && !engine::get_bool(v.player, "passed_out")) {
    // Only the step up from level 0 interrupts work; going from 1 to 2 tells the player but leaves
    // a resumed hold running.
    if (fatigue_level == 0) {
      tool_held = false;
      clear_work_hold();
      const engine::Value& job = village_click.pending;
      if (job.is_object() && engine::get_bool(job, "stop_on_fatigue")) village_click.stop_job();
    }
    std::string message = engine::tr(level == 2 ? "ENERGY_EMPTY" : "CLICK_TIRED");
    if (touch_context() == "village" || active_meal_toolbar()) {
      message += engine::tr(has_meal(v) ? "ENERGY_EAT_NOW" : "ENERGY_FIND_FOOD");
    } else {
      message += nearby_rest_activity();
    }
    set_alert(message);
    last_alert = message;
    if (ActiveToolbar* belt = tip_belt()) belt->show_tip(message, FATIGUE_TIP_SECONDS);
  }
  // Stored after a fall or a silent rise as well. Going 0, 1, 0, 1 is therefore told twice, while
  // staying at 1 is told once.
  fatigue_level = level;
}

// Answers with the first hint that fits: expedition, town, a dock nearby, then home.
std::string VillageScene::nearby_rest_activity() {
  if (expedition_book_open() && expedition->depth > 0)
    return engine::tr("REST_HINT_EXPEDITION");
  if (visiting_town()) {
    const TownWhereabouts town = town_whereabouts();
    // The notice board is the starting goal, and a shop replaces it only when strictly nearer to
    // the player.
    MapPoint goal = town.notice_board;
    std::string text = engine::tr("REST_HINT_TOWN_BOARD");
    for (const VlTownShop& shop : ConfigDB::tables().tbTownShop.get_data_list()) {
      const auto plot = town.plot ? town.plot(shop.id) : std::nullopt;
      // Opening is inclusive and closing exclusive: a shop open from 480 to 1080 counts at minute
      // 480 but not at 1080.
      if (!plot || shop.open_minute > town.minute || town.minute >= shop.close_minute) continue;
      if (distance(plot->first, town.player) < distance(goal, town.player)) {
        goal = plot->first;
        text = engine::format(engine::tr("REST_HINT_TOWN_SHOP"), {plot->second});
      }
    }
    return text;
  }
  const Village& v = *sim_;
  const MapPoint at = pioneer.point();
  if (v.houses.is_object()) {
    for (const auto& [key, house] : v.houses.items()) {
      if (engine::get_text(house, "kind") != "market" || engine::get_bool(house, "ruined"))
        continue;
      // House keys are lot indices written as text; std::stoi throws on a key that does not begin
      // with a number.
      if (distance(Land::lot_point(std::stoi(key)), at) < DOCK_HINT_CELLS)
        return engine::tr("REST_HINT_DOCK");
    }
  }
  return engine::tr("REST_HINT_HOME");
}

}  // namespace vellmar
