// What the tracked quest's pin reads of the running village scene: the manor gate, the world's
// resource spots and the strokes left in them, the 3D view's models and the town's residents.
#pragma once

#include "game/vellmar/scene/hud/quest_target.hpp"

namespace vellmar {

class VillageScene;

class SceneQuestTargetHost final : public QuestTargetHost {
 public:
  explicit SceneQuestTargetHost(VillageScene& scene) : scene_(scene) {}
  Village& sim() override;
  bool visiting_town() const override;
  MapPoint manor_gate() override;
  std::string resource_at(int tile) override;
  int remaining(int tile) override;
  std::optional<engine::Aabb> building_box(int site) override;
  std::optional<engine::Aabb> crop_box(int site) override;
  std::optional<engine::Aabb> resource_box(int tile) override;
  std::optional<TownWhereabouts> resident_whereabouts(std::string_view key) override;

 private:
  VillageScene& scene_;
};

// The pin for the scene's tracked quest; none without a village.
std::optional<QuestPin> scene_quest_target(VillageScene& scene);

}  // namespace vellmar
