// The tracked quest's pin over the running scene: the village's world layer, its 3D view and
// the town stage answer what the lookup asks.
#include "game/vellmar/scene/hud/scene_quest_target.hpp"

#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/town/stage/town_residents_view.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/town_residents.hpp"

namespace vellmar {

// Each answer is read from the scene at the moment of the call and nothing is cached here, so a
// lookup sees the scene as it stands. Where a part of the scene is absent, the answer falls back
// or comes back empty.
Village& SceneQuestTargetHost::sim() { return scene_.sim(); }

bool SceneQuestTargetHost::visiting_town() const { return scene_.visiting_town(); }

MapPoint SceneQuestTargetHost::manor_gate() { return scene_.manor_gate(); }

std::string SceneQuestTargetHost::resource_at(int tile) {
  // Without a world layer the land's layout answers instead.
  if (!scene_.world) return QuestTargetHost::resource_at(tile);
  const auto it = scene_.world->resource_spots.find(tile);
  // Once the world exists its map is final: a tile missing from it gives "", even where the layout
  // has a spot.
  return it == scene_.world->resource_spots.end() ? std::string() : it->second;
}

int SceneQuestTargetHost::remaining(int tile) { return scene_.pioneer.remaining(tile); }

// The number is a site here and for crops, but a tile for resources; the ViewModel kind tells them
// apart.
std::optional<engine::Aabb> SceneQuestTargetHost::building_box(int site) {
  return scene_.view3d ? scene_.view3d->model_box(ViewModel::BUILDING, site) : std::nullopt;
}

std::optional<engine::Aabb> SceneQuestTargetHost::crop_box(int site) {
  return scene_.view3d ? scene_.view3d->model_box(ViewModel::CROP, site) : std::nullopt;
}

std::optional<engine::Aabb> SceneQuestTargetHost::resource_box(int tile) {
  return scene_.view3d ? scene_.view3d->model_box(ViewModel::RESOURCE, tile) : std::nullopt;
}

std::optional<TownWhereabouts> SceneQuestTargetHost::resident_whereabouts(std::string_view key) {
  const TownStage* town = scene_.town.get();
  if (!town || !town->residents) return std::nullopt;
  const TownResidentRecord* resident = town->residents->find(key);
  if (!resident) return std::nullopt;
  // Where the timetable has the resident at the town's minute: the room, or the street.
  const std::optional<TownPoseRecord> pose = TownResidents::position(*resident, minute(*town));
  if (!pose) return std::nullopt;
  // An empty room means the resident is out walking, so callers must not take it for a failed
  // lookup.
  return TownWhereabouts{pose->room, pose->point};
}

std::optional<QuestPin> scene_quest_target(VillageScene& scene) {
  // Checked before the lookup because sim() returns a reference and cannot report a missing
  // village.
  if (!scene.sim_) return std::nullopt;
  SceneQuestTargetHost host(scene);
  return QuestTarget::target(host);
}

}  // namespace vellmar
