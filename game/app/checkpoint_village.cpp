// Places of the village's first building and its first household for scripts to aim at, while
// each shows on screen: "visitor", the household waiting at the manor's gate; "lot", the nearest
// plot to the first field (or the avatar) where the building being placed would be accepted with
// room around it; "field", open ground beside the first field, where the avatar stands to look
// after it; "site", the plot of each construction order (a second one "site#2", and so on).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/scene_tree.hpp"
#include "game/app/checkpoint_places.hpp"
#include "game/vellmar/construction/construction_placement.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/scene/stories/village_figure.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace game {

namespace {

// How far from its origin a plot is looked for, in cells.
constexpr int LOT_REACH = 7;
// How far a plot keeps from the manor's gate, in cells.
constexpr double GATE_ROOM = 3.5;

// Tools that place one building on one plot (roads, bridges and the site tools go otherwise).
bool places_building(const std::string& tool) {
  return !tool.empty() && !vellmar::is_span_kind(tool) && tool != "demolish" &&
         tool != "relocate" && tool != "fill_field" && tool != "mill_chest" && tool != "locker" &&
         tool != "ditch" && tool != "fill";
}

// A plot a player would choose: accepted, and a cell clear of every building all around, so that
// nothing stands wall to wall with the manor or the fields, nor in the way to the manor's gate.
bool roomy_lot(vellmar::Village& v, const std::string& kind, int tile, vellmar::MapPoint gate) {
  if (!vellmar::placement_error(v, kind, {tile}, false).empty()) return false;
  for (const int cell : vellmar::placement_cells(v, kind, {tile}, false)) {
    if (cell < 0) return false;
    const vellmar::Cell c = vellmar::Land::cell(cell);
    // The way to the manor's gate stays open.
    if (std::abs(c.x - gate.x) < GATE_ROOM && std::abs(c.y - gate.y) < GATE_ROOM) return false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int n = vellmar::Land::index({c.x + dx, c.y + dy});
        if (n >= 0 && v.building_at(n) >= 0) return false;
      }
  }
  return true;
}

}  // namespace

void collect_village(const engine::ui::Gui& gui, vellmar::VillageScene& scene,
                     std::vector<engine::CheckpointRecord::Target>& out) {
  const vellmar::IsometricView* view = scene.view3d;
  if (!view || !view->is_visible_in_tree() || scene.story_playing() || !scene.sim_) return;
  vellmar::Village& v = *scene.sim_;
  const auto place = [&](const std::string& name, vellmar::MapPoint p, double lift = 0.0) {
    if (const auto seen = view->project({p.x, view->actor_height(p) + lift, p.y})) {
      const engine::ui::vec2 at = window_point(gui, *view, *seen);
      if (on_window(gui, at, *view)) out.push_back({name, at});
    }
  };
  // The visitor is taken by a press on its body, between its feet and its head.
  if (const vellmar::VillageFigure* visitor = scene.household_visitor;
      visitor && visitor->visible() && scene.household_visitor_waiting())
    place("visitor", visitor->point, 0.22);
  if (places_building(scene.tool())) {
    // Beside the first field when there is one (the manor's front and the roads stay open),
    // else beside the avatar.
    const std::vector<int> fields = v.sites("farm");
    const vellmar::MapPoint me =
        fields.empty() ? scene.pioneer.point() : vellmar::Land::lot_point(fields.front());
    const vellmar::Cell from{int(std::lround(me.x)), int(std::lround(me.y))};
    std::vector<std::pair<int, int>> near;  // squared distance, tile
    for (int dy = -LOT_REACH; dy <= LOT_REACH; ++dy)
      for (int dx = -LOT_REACH; dx <= LOT_REACH; ++dx) {
        const int tile = vellmar::Land::index({from.x + dx, from.y + dy});
        if (tile >= 0) near.emplace_back(dx * dx + dy * dy, tile);
      }
    std::sort(near.begin(), near.end());
    for (const auto& [distance, tile] : near) {
      if (!roomy_lot(v, scene.tool(), tile, scene.manor_gate())) continue;
      const std::size_t before = out.size();
      place("lot", vellmar::Land::lot_point(tile));
      if (out.size() > before) break;
    }
  }
  // A tree or rock in the cell or around it stands over the ground and would take the click.
  const auto near_spot = [](int cell) {
    const vellmar::Cell c = vellmar::Land::cell(cell);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int n = vellmar::Land::index({c.x + dx, c.y + dy});
        const std::string& kind = n >= 0 ? vellmar::FieldNodes::kind_at(n) : std::string();
        if (!kind.empty() && kind != "weed") return true;
      }
    return !vellmar::FieldNodes::kind_at(cell).empty();
  };
  // Open ground beside the first field, near enough to look after the field from there.
  if (const std::vector<int> fields = v.sites("farm"); !fields.empty()) {
    const vellmar::MapPoint c = vellmar::Land::lot_point(fields.front());
    for (const vellmar::MapPoint d : {vellmar::MapPoint{0.0, -0.9}, vellmar::MapPoint{-0.9, 0.0},
                                      vellmar::MapPoint{0.9, 0.0}, vellmar::MapPoint{0.0, 0.9}}) {
      const vellmar::MapPoint p{c.x + d.x, c.y + d.y};
      const int quarter = vellmar::Land::quarter_at(p);
      const int cell = vellmar::Land::index({int(std::lround(p.x)), int(std::lround(p.y))});
      if (quarter < 0 || cell < 0 || v.building_at(quarter) >= 0 || v.building_at(cell) >= 0 ||
          v.land.nav.is_solid(vellmar::Land::cell(cell)) || near_spot(cell))
        continue;
      const std::size_t before = out.size();
      place("field", p);
      if (out.size() > before) break;
    }
  }
  if (v.orders.is_array()) {
    int n = 0;
    for (const engine::Value& order : v.orders) {
      const std::int64_t anchor = engine::get_int(order, "anchor", -1);
      if (anchor < 0) continue;
      const std::string name = ++n == 1 ? "site" : "site#" + std::to_string(n);
      place(name, vellmar::Land::lot_point(int(anchor)));
    }
  }
}

}  // namespace game
