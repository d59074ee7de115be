// The village scene's answers to the regional map page; a picked destination becomes the scene's
// map trip.
#include "game/vellmar/scene/book/map_page_host.hpp"

#include "engine/core/value.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/hud/scene_quest_target.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/stage/town_walk.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

SceneMapHost::SceneMapHost(VillageScene& scene)
    : scene_(scene), layout_(std::make_unique<TownLayout>()) {}

SceneMapHost::~SceneMapHost() = default;

// The pin the map draws: the same lookup as the waypoint's, asked once as the page opens.
engine::Value SceneMapHost::tracked_pin() const {
  if (!scene_.world || !scene_.sim_) return engine::Value::object();
  return QuestTarget::record(scene_quest_target(scene_));
}

Village* SceneMapHost::sim() const { return scene_.world ? &scene_.sim() : nullptr; }

bool SceneMapHost::visiting_town() const { return scene_.visiting_town(); }

// The room the player is in, "" on the street.
std::string SceneMapHost::town_room() const {
  return scene_.town && scene_.town->room ? scene_.town->room_id : std::string();
}

// The route through the town's streets; none before the streets are baked.
std::vector<MapPoint> SceneMapHost::town_walk_route(MapPoint from, MapPoint to) const {
  if (!scene_.town) return {};
  return map_walk_route(*scene_.town, from, to);
}

// The player's street point in town; where the village road arrives before the first visit.
MapPoint SceneMapHost::town_position() const {
  return scene_.town ? scene_.town->position_2d : TownLayout::RETURN;
}

std::vector<view::RegionalAtlas::Model> SceneMapHost::village_models() const {
  std::vector<view::RegionalAtlas::Model> out;
  if (!scene_.view3d) return out;
  for (const IsometricView::BuildingMesh& m : scene_.view3d->building_meshes())
    out.push_back({m.mesh, m.transform, m.material_override});
  return out;
}

MapPoint SceneMapHost::manor_gate() const {
  const MapPoint gate = Land::lot_point(scene_.sim().manor_site);
  return {gate.x + 0.5, gate.y + 1.64};
}

std::optional<MapPoint> SceneMapHost::plot_door(const std::string& plot) const {
  const PlotRecord* p = layout_->plots.find(plot);
  if (p == nullptr) return std::nullopt;
  return MapPoint{double(p->door.x), double(p->door.y)};
}

const TownLayout* SceneMapHost::town_layout() const { return layout_.get(); }

game::WorldPicture* SceneMapHost::backdrop(const std::string& region) const {
  // The expedition's, the coastal watch's and the town's pictures come with those screens.
  if (region == "mine" || region == "coast" || scene_.visiting_town()) return nullptr;
  if (engine::get_bool(scene_.sim().player, "inside_manor")) return nullptr;
  return dynamic_cast<game::WorldPicture*>(scene_.view3d);
}

// The map's pick becomes the scene's map trip; every trip asked for is kept.
void SceneMapHost::start_atlas_trip(const std::string& region, MapPoint point, bool landmark) {
  trips.push_back({region, point, landmark});
  scene_.start_atlas_trip(region, point, landmark);
}

}  // namespace vellmar
