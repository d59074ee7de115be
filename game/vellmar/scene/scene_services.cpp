// The platform's cancel test every screen of the village scene shares.
#include "game/vellmar/scene/scene_services.hpp"

#include "engine/input/input.hpp"
#include "engine/input/input_map.hpp"
#include "engine/ui/canvas.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/defense/board.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar {

// Answers whether an event is a key going down that the current input map ties to ui_cancel;
// HotbarLesson asks it before it acts on its own keys.
bool is_cancel_command(const engine::InputEvent& event) {
  // The type and pressed tests run first, so a key release or a mouse event never reaches the
  // input map. Echo is not tested here, so a repeat that arrives as pressed counts too.
  return event.type == engine::InputType::KEY && event.pressed &&
         engine::Input::current().map().event_is_action(event, "ui_cancel");
}

}  // namespace vellmar
