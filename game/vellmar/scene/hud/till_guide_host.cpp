// The village scene's answers to the tilling hand guide.
#include "game/vellmar/scene/hud/till_guide_host.hpp"

#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"

namespace vellmar {

// Answers each question by reading the village scene at the moment of the call; nothing is kept
// here between calls. The scene may lack a world, a view, a map frame or some widgets, and their
// absence becomes a null pointer, false, a zero value, an empty optional or a shorter list. The
// tool, field and click answers are passed on from the scene and its helpers.
Village* SceneTillGuideHost::sim() const { return scene_.world ? &scene_.sim() : nullptr; }
World* SceneTillGuideHost::world() const { return scene_.world.get(); }
bool SceneTillGuideHost::has_view() const { return scene_.view3d != nullptr; }
bool SceneTillGuideHost::hotbar_tutorial_active() const {
  return scene_.hotbar_tutorial && scene_.hotbar_tutorial->is_active();
}
std::string SceneTillGuideHost::tool() const { return scene_.tool(); }
std::string SceneTillGuideHost::tab() const { return scene_.tab; }
bool SceneTillGuideHost::visiting_town() const { return scene_.visiting_town(); }
bool SceneTillGuideHost::has_world_modal() const { return scene_.has_world_modal(); }
bool SceneTillGuideHost::outdoor_blocked() const { return scene_.outdoor_blocked(); }
bool SceneTillGuideHost::atlas_overlay() const { return scene_.atlas_overlay != nullptr; }
// Stricter than has_view(): a view can exist before it has entered the tree.
bool SceneTillGuideHost::camera_ready() const {
  return scene_.view3d && scene_.view3d->is_inside_tree();
}
// Without a view this gives 0, which can't be told from a real height of 0; has_view() tells the
// two apart.
double SceneTillGuideHost::actor_height(MapPoint p) const {
  return scene_.view3d ? scene_.view3d->actor_height(p) : 0.0;
}
std::optional<engine::ui::vec2> SceneTillGuideHost::project(double x, double height,
                                                            double y) const {
  if (!scene_.view3d) return std::nullopt;
  // Height is the view's middle axis, so the map's y goes in as its third coordinate.
  return scene_.view3d->project({x, height, y});
}
engine::ui::vec2 SceneTillGuideHost::viewport_size() const {
  return scene_.view3d ? scene_.view3d->size() : engine::ui::vec2{0.0f};
}
engine::ui::vec2 SceneTillGuideHost::map_frame_size() const {
  return scene_.map_frame ? scene_.map_frame->size() : engine::ui::vec2{0.0f};
}
engine::ui::vec2 SceneTillGuideHost::map_frame_origin() const {
  return scene_.map_frame ? scene_.map_frame->global_position() : engine::ui::vec2{0.0f};
}
int SceneTillGuideHost::field_target() const { return scene_.pioneer.field_target; }
int SceneTillGuideHost::pending_field() const { return scene_.village_click.pending_field(); }
int SceneTillGuideHost::click_tip_lot() const {
  // The preview tile counts only while its tip is on screen; otherwise -1 means no lot.
  return scene_.village_click.tip_shown() ? scene_.village_click.preview_tile : -1;
}
std::vector<engine::ui::Rect2> SceneTillGuideHost::widget_rects() const {
  std::vector<engine::ui::Rect2> out;
  // The casts give the list one common element type; any of the pointers may be null.
  for (const engine::ui::Control* w :
       {static_cast<const engine::ui::Control*>(scene_.toolbar),
        static_cast<const engine::ui::Control*>(scene_.tracked_quest_hud),
        static_cast<const engine::ui::Control*>(scene_.sundial_hud),
        static_cast<const engine::ui::Control*>(scene_.vital_hud)}) {
    // Asks about the whole parent chain, so a widget under a hidden parent takes up no room.
    if (w && w->is_visible_in_tree()) out.push_back(w->global_rect());
  }
  return out;
}

}  // namespace vellmar
