// The market town's places for a script to aim at, while each shows on screen: on the street
// "player", the hero's feet, "road_home", the east trail's end that takes the road back to the
// village, "door_<plot>", each building's door, and "resident_<id>", each resident drawn (at the
// waist, where a pick meets the figure); in a room "keeper", the shop's keeper on duty,
// "counter", the floor before the counter where the keeper stands behind it, and "exit", the mat
// inside the doorway; over the town, the talk's choices as "Choice_<id>" and the gift picker's
// pieces as "Gift_<item>".
#include "game/app/checkpoint_places.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "framework/dialogue/dialogue_parts.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_residents_view.hpp"
#include "game/vellmar/town/stage/town_room.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/stage/town_walk.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/pack/gift_picker.hpp"

namespace game {

namespace {

using Targets = std::vector<engine::CheckpointRecord::Target>;

// A button's centre when a press there reaches it.
std::optional<engine::ui::vec2> reached_centre(const engine::ui::Gui& gui,
                                               const engine::ui::Control& button) {
  if (!button.is_visible_in_tree()) return std::nullopt;
  const engine::ui::Rect2 r = button.global_rect();
  const engine::ui::vec2 centre = r.position + r.size * 0.5f;
  const engine::ui::Control* top = gui.control_at(centre);
  if (!top || !(top == &button || button.is_ancestor_of(top))) return std::nullopt;
  return centre * gui.scale() + gui.canvas_offset();
}

void add(Targets& out, std::map<std::string, int>& seen, const std::string& name,
         engine::ui::vec2 at) {
  const int n = ++seen[name];
  out.push_back({n == 1 ? name : name + "#" + std::to_string(n), at});
}

// The world places of the street or the room, seen through the town's picture.
void collect_places(const engine::ui::Gui& gui, const vellmar::TownStage& town, Targets& out,
                    std::map<std::string, int>& seen) {
  const vellmar::TownPicture* view = town.layer ? town.layer->map_view : nullptr;
  if (!view || !view->is_visible_in_tree() || town.controls_blocked()) return;
  const engine::ui::vec2 size = view->size();
  const auto place = [&](const std::string& name, vellmar::MapPoint p, double lift) {
    const double ground = town.room ? 0.0 : town.height_at(p);
    const engine::Vec3 at{float(p.x), float(ground + lift), float(p.y)};
    engine::Vec2 seen_at;
    if (!engine::world_to_screen(town.lens(), at, size.x, size.y, seen_at)) return;
    const engine::ui::vec2 w = window_point(gui, *view, {seen_at.x, seen_at.y});
    if (on_window(gui, w, *view)) add(out, seen, name, w);
  };
  place("player", town.position_2d, 0.0);
  if (town.room) {
    place("exit", vellmar::TownRoom::EXIT, 0.0);
  } else {
    place("road_home", {double(vellmar::TownWalk::HOME_COLUMN), vellmar::TownLayout::RETURN.y}, 0.0);
    if (town.layout)
      for (const vellmar::PlotRecord& plot : town.layout->plots)
        if (!plot.kind.empty())
          place("door_" + plot.id, {double(plot.door.x), double(plot.door.y)}, 0.0);
  }
  // The guides at the gate and at the notice board stand in for their residents.
  const auto guide = [&](const char* resident, std::optional<engine::Vec3> at) {
    if (at) place(std::string("resident_") + resident, {at->x, at->z},
                  vellmar::ResidentsView::FIGURE_HEIGHT * 0.5);
  };
  guide(vellmar::TownStage::GATE_GUIDE, vellmar::gate_guide_point(town));
  guide(vellmar::TownStage::BOARD_GUIDE, vellmar::board_guide_point(town));
  const int keeper = town.shopkeeper();
  for (const auto& [index, point] : town.actor_points) {
    if (!town.residents || index < 0 || index >= int(town.residents->people.size())) continue;
    const double waist = vellmar::ResidentsView::FIGURE_HEIGHT * 0.5;
    place("resident_" + town.residents->people[std::size_t(index)].id, point, waist);
    if (index == keeper) place("keeper", point, waist);
  }
  // The first floor before the counter, at the keeper's place along it, that the hero may stand
  // on: from there the keeper is within reach across the counter.
  if (town.room && keeper >= 0 && town.room->counter_bounds.size.x > 0.0) {
    const vellmar::MapRect& c = town.room->counter_bounds;
    const vellmar::MapPoint k = town.actor_points.at(keeper);
    const double x =
        std::clamp(k.x, c.left() + vellmar::TownRoom::FOOT, c.right() - vellmar::TownRoom::FOOT);
    for (const double gap : {0.4, 0.6, 0.8}) {
      const vellmar::MapPoint front{x, c.bottom() + gap};
      if (!vellmar::walkable(town, front)) continue;
      place("counter", front, 0.0);
      break;
    }
  }
}

// The talk's choices by their ids, and the gift picker's pieces by their items.
void collect_talk(const engine::ui::Gui& gui, const vellmar::TownStage& town, Targets& out,
                  std::map<std::string, int>& seen) {
  if (town.dialogue && town.dialogue->is_visible_in_tree())
    if (const engine::ui::Control* actions = town.dialogue->actions())
      for (std::size_t i = 0; i < actions->child_count(); ++i) {
        const auto* choice = dynamic_cast<const framework::ChoiceButton*>(actions->child(i));
        if (!choice || choice->disabled()) continue;
        if (const auto at = reached_centre(gui, *choice))
          add(out, seen, "Choice_" + choice->choice_id(), *at);
      }
  const vellmar::BagGiftPicker* picker = town.gift_picker;
  if (!town.bag_gift_picker || !picker || !picker->grid || !picker->grid->is_visible_in_tree())
    return;
  const vellmar::GiftGrid& grid = *picker->grid;
  const engine::Value* pieces = engine::find(grid.board, "pieces");
  if (!pieces || !pieces->is_array()) return;
  const float cell = float(grid.cell_size());
  for (const engine::Value& piece : *pieces) {
    const vellmar::Grid::Cell stored{int(engine::get_int(piece, "x")), int(engine::get_int(piece, "y"))};
    const vellmar::Grid::Cell shown = grid.visual_cell(stored);
    const engine::ui::vec2 local{(float(shown.x) + 0.5f) * cell, (float(shown.y) + 0.5f) * cell};
    const engine::ui::vec2 at = window_point(gui, grid, local);
    const engine::ui::vec2 window = gui.window_size();
    if (at.x < 0.0f || at.y < 0.0f || at.x >= window.x || at.y >= window.y) continue;
    const engine::ui::Control* top = gui.control_at(gui.to_canvas(at));
    if (top != &grid) continue;
    add(out, seen, "Gift_" + engine::get_text(piece, "item"), at);
  }
}

}  // namespace

void collect_town(const engine::ui::Gui& gui, vellmar::VillageScene& scene, Targets& out) {
  const vellmar::TownStage* town = scene.town.get();
  if (!town || !town->visible || !scene.visiting_town()) return;
  std::map<std::string, int> seen;
  collect_places(gui, *town, out, seen);
  collect_talk(gui, *town, out, seen);
}

}  // namespace game
