// Driving the quest waypoint: every frame, the world point and label the marker points at in the
// place the player is in (the village, the manor room, the town and its rooms, the coast road, a
// mountain floor), projected with that place's camera into its screen area; and the separate
// marker of the opening's walk up the coast road.
#include <cmath>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "engine/core/translation.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/expedition/encounters.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/hud/scene_quest_target.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_room.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/ui/hud/quest_waypoint.hpp"
#include "game/vellmar/ui/hud/tracked_quest_hud.hpp"
#include "game/vellmar/ui/kit/hud_panel.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

// The door's pin floats this high over the room's threshold (the room is smaller than the
// village, whose pins stand a unit above the ground).
constexpr double DOOR_PIN_HEIGHT = 0.32;

bool shown(const ui::Control* c) { return c && c->is_visible_in_tree(); }

// A camera as the waypoint uses it: the point in its render area (pixels) and whether it lies
// behind the camera; none when there is no camera in the scene.
struct Projection {
  std::function<std::optional<ui::vec2>(engine::Vec3, bool&)> project;
  ui::vec2 render_size{0.0f};
  bool in_scene = false;
};

Projection lens_projection(const PlaceLens& lens) {
  Projection p;
  p.in_scene = lens.in_scene;
  p.render_size = lens.render_size;
  p.project = [&lens](engine::Vec3 at, bool& behind) -> std::optional<ui::vec2> {
    const auto point = lens.project(at);
    behind = !point;
    if (point) return point;
    // Behind the camera the naive projection is handed on: the marker mirrors it itself.
    const float w = lens.render_size.x, h = lens.render_size.y;
    const engine::Mat4 vp = engine::multiply(engine::projection_matrix(lens.camera, w / h),
                                             engine::view_matrix(lens.camera));
    const float* a = vp.m;
    const float cw = a[3] * at.x + a[7] * at.y + a[11] * at.z + a[15];
    if (cw == 0.0f) return ui::vec2{w * 0.5f, h * 0.5f};
    const float nx = (a[0] * at.x + a[4] * at.y + a[8] * at.z + a[12]) / cw;
    const float ny = (a[1] * at.x + a[5] * at.y + a[9] * at.z + a[13]) / cw;
    return ui::vec2{(nx + 1.0f) * 0.5f * w, (1.0f - ny) * 0.5f * h};
  };
  return p;
}

}  // namespace

std::vector<ui::Rect2> VillageScene::waypoint_avoid_rects(const ui::Control* area) const {
  std::vector<ui::Rect2> out;
  if (!area || area != map_frame) return out;
  const ui::Rect2 frame = area->global_rect();
  const float limit = 0.35f * frame.size.x * frame.size.y;
  const ui::Control* selection_contents =
      selection_panel ? dynamic_cast<const ui::Control*>(selection_panel->child(0)) : nullptr;
  for (const ui::Control* panel : std::initializer_list<const ui::Control*>{
           sundial_hud, vital_hud, selection_contents, tracked_quest_hud}) {
    if (!shown(panel)) continue;
    const ui::Rect2 r = panel->global_rect();
    if (r.size.x <= 2.0f || r.size.y <= 2.0f || r.size.x * r.size.y > limit) continue;
    out.push_back({r.position - frame.position, r.size});
  }
  return out;
}

void VillageScene::update_waypoint(double dt) {
  // 1. The card keeps itself up to date even on frames the marker stops early.
  if (auto* card = dynamic_cast<TrackedQuestHud*>(tracked_quest_hud)) card->sync(dt);
  // 2. The marker shows again only once it has a place to point at.
  if (!waypoint || !waypoint->is_inside_tree()) return;
  waypoint->clear_marker();
  if (!sim_ || !quest_card) return;
  Village& v = *sim_;
  // 3. The tracked quest, and the screens that take the marker away.
  const std::string tracked = quest_card->rules.ensure_default_tracked(v);
  if (tracked.empty() || !tab.empty() || shown(atlas_overlay) || shown(hunter_dialogue)) return;
  if (till_guide && till_guide->is_active() && tracked != "daily" && tracked != "weekly") return;
  // 4. The target is looked up at most every 0.3 s.
  quest_card->waypoint_time -= dt;
  if (quest_card->waypoint_time <= 0.0) {
    tracked_goal = quest_target ? quest_target(v) : scene_quest_target(*this);
    quest_card->waypoint_time = SceneQuestCard::WAYPOINT_LOOKUP;
  }
  if (!tracked_goal) return;
  const QuestPin& pin = *tracked_goal;
  // 5. The place decides the point, the label, the camera and the screen area.
  MapPoint point = pin.p;
  std::string label = pin.label.empty() ? pin.title : pin.label;
  double height = 1.0;
  int z = 16;
  ui::Control* area = map_frame;
  bool in_village = false;
  Projection camera;
  PlaceLens stage_lens;  // the story stage's, while the player is in the home
  PlaceLens floor_lens;  // the expedition's, on a floor
  PlaceLens town_lens;   // the town's, while the player is in the town
  const auto fixed = [&](MapPoint at, const char* key) {
    point = at;
    label = engine::tr(key);
  };
  if (expedition_book_open() && expedition->depth > 0) {
    z = village_book->z_index() + 1;
    floor_lens.camera = expedition->camera;
    floor_lens.render_size = expedition->viewport3 ? expedition->viewport3->size() : ui::vec2{0.0f};
    floor_lens.in_scene = expedition->is_inside_tree();
    camera = lens_projection(floor_lens);
    area = expedition->field ? expedition->field : village_book;
    if (pin.range_pass) {
      fixed(expedition->gate, "RANGE_UI_ASCEND");
    } else {
      fixed(expedition->retreat, "RANGE_UI_DESCEND");
    }
    if (tracked == "hunter") {
      for (const RangeExpedition::FloorEnemyRecord& c : expedition->tracks) {
        if (c.kind < 0 || c.kind > 3 || c.hp <= 0) continue;
        point = c.p;
        label = engine::tr(Encounters::charge_elite(expedition->depth, c.id)
                               ? std::string("RANGE_UI_NAMES_ELITE_STAG")
                               : std::string(Encounters::NAMES()[std::size_t(c.kind)]));
        break;
      }
    }
    height += expedition->land.elevation(point);
  } else if (coastal_watch) {
    if (!coastal_watch->road || coastal_watch->road->panel_shown()) return;
    z = coastal_watch->z_index() + 1;
    camera = lens_projection(places.coast.lens);
    area = places.coast.field ? places.coast.field : coastal_watch;
    if (pin.region != "coast") fixed(Land::COAST_ROAD_EXIT, "PIN_RETURN_VILLAGE");
  } else if (visiting_town()) {
    if (town->controls_blocked()) return;
    // The town's own lens over its picture.
    ui::Control* view = town->map_view();
    z = (town->layer ? town->layer->z_index() : TownLayer::LEVEL) + 1;
    town_lens.camera = town->lens();
    town_lens.render_size = view ? view->size() : ui::vec2{0.0f};
    town_lens.in_scene = view && view->is_inside_tree();
    camera = lens_projection(town_lens);
    area = view ? view : map_frame;
    if (pin.region != "city") fixed(TownStage::RETURN, "PIN_TOWN_ROAD");
    if (town->room) {
      const bool here = pin.site == town->room_id;
      if (pin.region == "city" && pin.npc.empty() && here) return;  // the player is there
      // The person asked for, when drawn in this room.
      std::optional<MapPoint> person;
      if (here && !pin.npc.empty() && town->residents) {
        if (const TownResidentRecord* r = town->residents->find(pin.npc)) {
          if (const auto at = town->actor_points.find(r->index); at != town->actor_points.end())
            person = at->second;
        }
      }
      if (person) {
        point = *person;
      } else {
        fixed(TownRoom::EXIT, "TOWN_LEAVE_ROOM");
      }
    } else {
      height += town->height_at(point);
    }
  } else if (player_inside_manor() && manor_stage && manor_stage->mode == "home" &&
             !has_world_modal()) {
    // The exit mark through the stage's lens, into its panel.
    z = manor_stage->z_index() + 1;
    stage_lens.camera = manor_stage->lens;
    stage_lens.render_size = manor_stage->viewport_panel->size();
    stage_lens.in_scene = manor_stage->is_inside_tree();
    camera = lens_projection(stage_lens);
    area = manor_stage->viewport_panel;
    const ManorStage::Mark& exit = ManorStage::MARKS[1];
    fixed({exit.x * ManorStage::ROOM_SCALE, exit.z * ManorStage::ROOM_SCALE}, "PIN_LEAVE_MANOR");
    height = DOOR_PIN_HEIGHT;
  } else {
    if (engine::get_bool(v.player, "inside_manor") || has_world_modal() ||
        (manor_stage && manor_stage->visible()))
      return;
    in_village = true;
    if (pin.region == "city") {
      fixed({-3.8, 7.5}, "PIN_TOWN_ROAD");
    } else if (pin.region == "coast") {
      fixed(Land::COAST_ENTRANCE, "PIN_COAST_ROAD");
    } else {
      // The tap-to-act tip already marks the quarter plot it previews.
      const int tip_plot = village_click.preview_tile;
      if (village_click.tip_shown() && tip_plot >= Land::CELL_COUNT &&
          tip_plot == Land::quarter_at(pin.p))
        return;
      height = pin.height;
    }
    if (view3d) {
      height += view3d->actor_height(point);
      if (pin.region == "village" && pin.model_top) height = *pin.model_top;
      const IsometricView* view = view3d;
      camera.in_scene = view->is_inside_tree();
      camera.render_size = view->size();
      camera.project = [view](engine::Vec3 at, bool& behind) {
        const auto p = view->project({at.x, at.y, at.z});
        behind = !p;
        return p ? p : std::optional<ui::vec2>(view->size() * 0.5f);
      };
    }
  }
  // 6. Projected with the place's camera, scaled from its render area to the screen area.
  if (!camera.in_scene || !camera.project || !area) return;
  if (camera.render_size.x <= 0.0f || camera.render_size.y <= 0.0f) return;
  bool behind = false;
  const auto projected = camera.project({float(point.x), float(height), float(point.y)}, behind);
  if (!projected) return;
  const ui::vec2 at = *projected * (area->size() / camera.render_size);
  // 7. On the village map the beacon's own label yields to the interaction prompt nearby.
  bool hide_label = false;
  if (in_village && shown(action_label)) {
    const ui::Rect2 r = action_label->global_rect();
    const ui::vec2 centre = r.position + r.size * 0.5f - area->global_rect().position;
    hide_label = glm::length(centre - at) < float(PROMPT_LABEL_CLEARANCE);
  }
  // 8. The marker over the screen area.
  waypoint->set_z_index(z);
  const std::vector<ui::Rect2> avoid = waypoint_avoid_rects(area);
  waypoint_shown = {area, at, behind, label, avoid, hide_label, waypoint_shown.presents + 1};
  waypoint->present(*area, at, behind, label, dt, avoid, hide_label);
}

void VillageScene::update_opening_waypoint(double dt) {
  // 1. No marker in the scene, nothing to do; otherwise it hides until it has a point.
  if (!waypoint || !waypoint->is_inside_tree()) return;
  waypoint->clear_marker();
  // 2. Only on the coast road's walk up from the landing.
  if (!coastal_watch || !coastal_watch->road) return;
  const CoastRoad& road = *coastal_watch->road;
  if (!road.arrival || road.landing_time >= 0.0 || road.returning || road.panel_shown()) return;
  // 3. The road's camera and field.
  const Projection camera = lens_projection(places.coast.lens);
  ui::Control* area = places.coast.field ? places.coast.field : coastal_watch;
  if (!camera.in_scene || camera.render_size.x <= 0.0f || camera.render_size.y <= 0.0f) return;
  // 4. Up to the fort first, then on along the trail toward the village.
  constexpr double FORT_DEPTH = -6.0, TRAIL_DEPTH = -40.5;
  const engine::Vec3 target =
      road.position.z > FORT_DEPTH
          ? engine::Vec3{3.5f, 1.0f, -7.5f}
          : engine::Vec3{float(CoastPlace::path_x(TRAIL_DEPTH)), 1.0f, float(TRAIL_DEPTH)};
  // 5. Projected and scaled as in play; the road keeps its own hint in sight.
  bool behind = false;
  const auto projected = camera.project(target, behind);
  if (!projected) return;
  const ui::vec2 at = *projected * (area->size() / camera.render_size);
  waypoint->set_z_index(coastal_watch->z_index() + 1);
  const std::string label = engine::tr("ROAD_TO_VILLAGE");
  waypoint_shown = {area, at, behind, label, {}, false, waypoint_shown.presents + 1};
  waypoint->present(*area, at, behind, label, dt, {}, false);
}

}  // namespace vellmar
