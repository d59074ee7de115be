// The village scene as its belts reach it: the meal belt, the avatar's swing, held work, the tool
// result channel, the residents page and what the player is reading.
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/quests/mailbox_view.hpp"
#include "game/vellmar/ui/kit/hud_panel.hpp"

namespace vellmar {

BeltHost VillageScene::belt_host() {
  BeltHost h;
  h.sim = [this] { return sim_.get(); };
  h.meal_belt = [this] { return static_cast<const ActiveToolbar*>(active_meal_toolbar()); };
  h.village_context = [this] { return touch_context().value_or("") == "village"; };
  h.tool_ready = [this] { return pioneer.tool_ready(); };
  h.drop_held_work = [this] {
    clear_work_hold();
    tool_held = false;
  };
  h.show_tool_result = [this](const std::string& message, bool tip) {
    show_tool_result(message, tip);
  };
  h.refresh_ui = [this] { refresh_ui(); };
  h.visiting_town = [this] { return visiting_town(); };
  h.change_tab = [this](const std::string& page) { change_tab(page); };
  h.update_vitals = [this] {
    if (vital_hud) vital_hud->update_state(*sim_);
  };
  h.mailbox = mailbox_view;
  h.book = drawer_panel;
  return h;
}

}  // namespace vellmar
