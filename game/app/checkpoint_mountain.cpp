// The places of a mountain floor a player points at, for a test script to aim at by name while
// the floor shows: "floor_hero", the hero's feet; "floor_back", the way back down (home from the
// first floor); "floor_gate", the exit gate up to the next floor; "floor_enemy", the living
// enemy nearest the hero, at its feet; "floor_find", the nearest thing lying on the ground;
// "floor_chest", the reward chest; and on the expanded minimap (a click there walks to explored
// ground) "map_enemy", the nearest enemy's place, "map_back", the way back down, and "map_way",
// the farthest explored point of the floor's main road.
#include "game/app/checkpoint_places.hpp"

#include <cmath>

#include "engine/ui/button.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"
#include "game/vellmar/ui/range_expedition/gate_action.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/ui/range_expedition/range_minimap.hpp"

namespace game {

namespace {

bool within(const engine::ui::Control* c, const engine::ui::Control* box) {
  return c && box && (c == box || box->is_ancestor_of(c));
}

// The floor takes every press itself, before the interface, except one on a button, the belt,
// the minimap or the gate's and the chest's actions.
bool reaches_floor(const engine::ui::Gui& gui, const vellmar::RangeExpedition& floor,
                   engine::ui::vec2 at) {
  const engine::ui::vec2 size = gui.window_size();
  if (at.x < 0.0f || at.y < 0.0f || at.x >= size.x || at.y >= size.y) return false;
  const engine::ui::vec2 canvas = gui.to_canvas(at);
  for (const vellmar::GateAction* g : {floor.gate_action, floor.chest_action})
    if (g && g->visible() && g->global_rect().has_point(canvas)) return false;
  const engine::ui::Control* top = gui.control_at(canvas);
  return !(dynamic_cast<const engine::ui::BaseButton*>(top) || within(top, floor.belt) ||
           within(top, floor.minimap));
}

}  // namespace

void collect_mountain(const engine::ui::Gui& gui, vellmar::VillageScene& scene,
                      std::vector<engine::CheckpointRecord::Target>& out) {
  vellmar::RangeExpedition* floor = scene.expedition_book_open() ? scene.expedition : nullptr;
  if (!floor || floor->ended || floor->depth <= 0 || !floor->field ||
      !floor->is_visible_in_tree() || !floor->field->is_visible_in_tree())
    return;
  // Under the travel fan the floor is being left or not laid yet.
  if (scene.travel_fan && scene.travel_fan->visible()) return;
  const auto place = [&](const char* name, vellmar::MapPoint p) {
    const engine::ui::vec2 seen = floor->world_to_overlay(floor->floor_point(p, 0.0));
    if (seen == vellmar::RangeExpedition::OFF_SCREEN) return;
    const engine::ui::vec2 at = window_point(gui, *floor->field, seen);
    if (reaches_floor(gui, *floor, at)) out.push_back({name, at});
  };
  place("floor_hero", floor->pos);
  place("floor_back", floor->retreat);
  place("floor_gate", floor->gate);
  const auto distance = [&](vellmar::MapPoint p) {
    return std::hypot(p.x - floor->pos.x, p.y - floor->pos.y);
  };
  const vellmar::RangeExpedition::FloorEnemyRecord* enemy = nullptr;
  for (const auto& e : floor->tracks)
    if (e.hp > 0 && (!enemy || distance(e.p) < distance(enemy->p))) enemy = &e;
  if (enemy) place("floor_enemy", enemy->p);
  const vellmar::RangeExpedition::FloorFindRecord* find = nullptr;
  for (const auto& f : floor->finds)
    if (!find || distance(f.p) < distance(find->p)) find = &f;
  if (find) place("floor_find", find->p);
  if (floor->chest.available()) place("floor_chest", floor->chest.point);
  // The expanded minimap walks the hero to explored ground a click on it picks.
  const vellmar::RangeMinimap* map = floor->minimap;
  if (!map || !map->expanded || !map->is_visible_in_tree()) return;
  const auto on_map = [&](const char* name, vellmar::MapPoint p) {
    if (!map->is_revealed(p)) return;
    const engine::ui::Rect2 square = map->map_square();
    const engine::ui::vec2 uv = vellmar::RangeMinimap::world_to_iso_uv(p);
    const engine::ui::vec2 at = window_point(gui, *map, square.position + uv * square.size);
    if (on_window(gui, at, *map)) out.push_back({name, at});
  };
  if (enemy) on_map("map_enemy", enemy->p);
  on_map("map_back", floor->retreat);
  // "map_way": the farthest explored point of the floor's main road, a few steps on at least.
  if (const auto& data = floor->land.map_data) {
    const std::vector<vellmar::MapPoint>& road = data->main_path;
    for (std::size_t i = road.size(); i-- > 0;)
      if (map->is_revealed(road[i]) && distance(road[i]) > 2.0) {
        on_map("map_way", road[i]);
        break;
      }
  }
}

}  // namespace game
