// The stand-ins of the other subsystems' services to the village scene: the screens that stay
// hidden until opened.
#include "game/vellmar/scene/scene_stand_ins.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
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

using engine::Color;
using engine::ui::vec2;

// --- Hidden screens (stand-ins of their own subsystems') ----------------------------------------

StandInScreen::StandInScreen(std::string name) : Control(std::move(name)) {
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  hide();
}

}  // namespace vellmar
