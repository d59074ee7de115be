// The field conversation with the guide on the manor stage: which lines she speaks (the welcome,
// the way to the town, the farming hint or an idle remark) and what follows its end.
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/translation.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

constexpr double SETTLED = 1.6;      // farther than this from her idle point she walks back
constexpr double NORTH_ROWS = 30.0;  // a scene that ended beyond this row sends her off north

}  // namespace

std::vector<std::string> VillageScene::field_conversation_lines(double arrival_size) const {
  const Village& v = *sim_;
  std::vector<std::string> lines;
  if (arrival_size > 0.0) {
    for (std::string_view key : ManorStage::WELCOME) lines.push_back(engine::tr(key));
  } else if (introducing_city) {
    const bool visited = engine::get_bool(v.player, "visited_town");
    for (std::string_view key : visited ? ManorStage::CITY_DIRECTIONS_VISITED
                                        : ManorStage::CITY_DIRECTIONS)
      lines.push_back(engine::tr(key));
  } else if (engine::get_int(v.player, "guide_step") < 6) {
    const std::string hint = homestead_tutorial();
    lines.push_back(hint.empty() ? engine::tr("GUIDE_TOOLS_REMINDER") : hint);
  } else {
    const std::string idle = SystemStories::load(story_catalog_path)
                                 ? SystemStories::duvivo_idle_line(&v)
                                 : std::string();
    lines.push_back(idle.empty() ? engine::tr("GUIDE_IDLE_FALLBACK") : idle);
  }
  return lines;
}

void VillageScene::start_field_conversation(bool automatic) {
  Village& v = *sim_;
  // 1. A walk she was on resumes afterwards.
  VillageFigure* visitor = guide_in_village();
  if (visitor && visitor == field_duvivo && is_duvivo_returning()) {
    duvivo_resume_mode = duvivo_return_mode;
    stop_duvivo_return();
  }
  // 2. She is on the stage now, not in the village; asked, she walks in from where she stood.
  std::optional<MapPoint> from;
  if (visitor && !automatic) from = visitor->point;
  if (visitor) visitor->hide();
  // 3, 4. The lines.
  const std::int64_t step = engine::get_int(v.player, "guide_step");
  introducing_city = step == 4 || (step == 5 && engine::get_int(v.player, "harvested") > 0);
  std::vector<std::string> lines = field_conversation_lines();
  // 5. The avatar stops; the stage covers the homestead.
  pioneer.stop_travel();
  pioneer.sync_figure();
  setup_homestead_stage();
  set_homestead_covered(true);
  guide_stage = "field_visit";
  if (manor_stage) {
    raise_manor_stage();
    manor_stage->play_field_visit(player_appearance_for_stage(*sim_), view3d, std::move(lines),
                                  from);
    manor_stage->sync_player_gear();
  }
}

void VillageScene::_finish_field_visit() {
  Village& v = *sim_;
  // 1. The city talk moves the farming guide on.
  if (introducing_city) v.player["guide_step"] = 6;
  introducing_city = false;
  // 2. Back to the village.
  set_homestead_covered(false);
  if (cinema) cinema->sync_residents();
  sync_field_guide_actor(0.0);
  // 3. She goes back to what she was doing, or home, from where the talk left her.
  if (field_duvivo && !is_duvivo_returning()) {
    if (manor_stage && manor_stage->has_last_guide_transform) {
      manor_stage->has_last_guide_transform = false;
      field_duvivo->place(ManorStage::map_point_of(manor_stage->last_guide_transform));
      field_duvivo->yaw = ManorStage::yaw_of(manor_stage->last_guide_transform);
    }
    const MapPoint at = field_duvivo->point;
    const double yaw = field_duvivo->yaw;
    const std::string resume = std::exchange(duvivo_resume_mode, {});
    if (resume == "recede_north") {
      recede_duvivo_north(at, yaw);
    } else if (resume == "home") {
      walk_duvivo_home(at, yaw);
    } else {
      const MapPoint idle = duvivo_idle_point();
      field_duvivo->show();
      if (std::hypot(at.x - idle.x, at.y - idle.y) > SETTLED) {
        if (at.y > NORTH_ROWS) {
          recede_duvivo_north(at, yaw);
        } else {
          walk_duvivo_home(at, yaw);
        }
      }
    }
  }
  // 4.
  guide_stage.clear();
  update_guide();
}

}  // namespace vellmar
