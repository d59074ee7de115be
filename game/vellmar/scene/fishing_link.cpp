// The village scene's fishing: the one fishing panel it owns, what the panel reaches through it
// (the village, sounds and the tool message), the avatar's figure and the view's camera the cast
// plays on, and fishing started at a water tile.
#include <cmath>

#include "engine/core/translation.hpp"
#include "engine/render/camera.hpp"
#include "game/presentation/sounds.hpp"
#include "game/vellmar/characters/actor/avatar_body.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/player/fishing.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// Connects the fishing panel to the scene through callbacks, and syncs the world's pause whenever
// the panel shows or hides. start_fishing asks Fishing::prepare for an offer, then either shows
// its error or begins the panel with the stage and a point on the water. cast_terrain and
// cast_camera supply the ground and the screen rays, with plain defaults when the view is not a
// VillageView. The panel must be mounted before start_fishing, which uses it unchecked.
void VillageScene::mount_fishing_panel() {
  fishing_panel = add_child(std::make_unique<FishingPanel>());
  FishingPanel::Host host;
  host.sim = [this] { return sim_.get(); };
  // Played flat through the program's sounds when it has them; kept by name for tests and tools.
  host.sound = [this](std::string_view clip, double db, double pitch,
                      std::optional<engine::Vec3>) {
    // Recorded before the sounds check, so the list grows even where nothing can play.
    fishing_sounds.emplace_back(clip);
    if (sounds) sounds->play(sounds->clip(clip), db, pitch);
  };
  host.cue = [this](std::string_view cue, std::optional<engine::Vec3>) {
    play_cue(std::string(cue));
  };
  host.show_tool_result = [this](const std::string& message, bool tip) {
    set_alert(message);
    if (tip && toolbar) toolbar->show_tip(message);
  };
  fishing_panel->mount(std::move(host));
  fishing_panel->visibility_changed.connect(tracker(), [this] { sync_world_pause(); });
}

// May come back partly filled: without a VillageView it is all defaults, and without an avatar it
// has the camera and the facing callback but no actor or world.
FishingPanel::Stage VillageScene::fishing_stage() {
  FishingPanel::Stage stage;
  auto* view = dynamic_cast<VillageView*>(view3d);
  if (!view) return stage;
  stage.camera = &view->camera;
  if (ActorBody* body = view->avatar()) {
    stage.actor = &body->actor();
    stage.world = &view->world3d;
  }
  stage.face = [this](float yaw) { sim_->player["facing"] = double(yaw); };
  return stage;
}

Fishing::CastTerrain VillageScene::cast_terrain() const {
  Fishing::CastTerrain t;
  // Land's size stands until a terrain is found; then the terrain's own size replaces it and
  // bed_height is set.
  t.map_size = {Land::W, Land::H};
  t.waterline = Terrain::WATERLINE;
  const auto* view = dynamic_cast<const VillageView*>(view3d);
  if (!view || !view->terrain) return t;
  const Terrain* terrain = view->terrain.get();
  t.map_size = terrain->map_size;
  // Holds a plain pointer into the view's terrain, so the callback must not outlive it.
  t.bed_height = [terrain](MapPoint p, bool wet) { return terrain->bed_height(p, wet); };
  return t;
}

Fishing::CastCamera VillageScene::cast_camera() const {
  const auto* view = dynamic_cast<const VillageView*>(view3d);
  if (!view) return {};
  return [view](MapPoint screen) {
    // Read on every call, so a resized view still gives the right ray.
    const engine::ui::vec2 size = view->size();
    const engine::Ray r =
        engine::screen_ray(view->camera, {float(screen.x), float(screen.y)}, size.x, size.y);
    return Fishing::CastRay{{r.origin.x, r.origin.y, r.origin.z},
                            {r.direction.x, r.direction.y, r.direction.z}};
  };
}

engine::Value VillageScene::start_fishing(int tile) {
  const engine::Value offer = Fishing::prepare(*sim_, tile);
  if (offer.contains("error")) {
    set_alert(engine::get_text(offer, "error"));
    if (toolbar) toolbar->show_tip(engine::get_text(offer, "error"));
    return offer;
  }
  const Cell cell = Land::cell(tile);
  // The cell's y becomes the world's z; the height is the waterline.
  const engine::Vec3 water{float(cell.x), float(Terrain::WATERLINE), float(cell.y)};
  fishing_panel->begin(offer, fishing_stage(), water);
  return offer;
}

void VillageScene::finish_fishing(const std::string& message) {
  if (fishing_panel) fishing_panel->finish(message);
}

}  // namespace vellmar
