// The village scene's side of the tracked quest card and the quest waypoint: what the card reads
// of the screens around it, the claim it asks for, and the waypoint's lookup clock.
#pragma once

#include <string>

#include "game/vellmar/scene/scene_services.hpp"
#include "game/vellmar/ui/hud/tracked_quest_hud.hpp"

namespace vellmar {

class VillageScene;

class SceneQuestCard : public QuestCardHost {
 public:
  static constexpr double WAYPOINT_LOOKUP = 0.3;  // seconds between looks at the target
  explicit SceneQuestCard(VillageScene& scene) : scene_(scene) {}

  Village* quest_sim() override;
  const QuestRules& quest_rules() const override { return rules; }
  QuestCardScene quest_card_scene() const override;
  std::string homestead_tutorial() const override;
  std::string current_guide_objective() const override;
  void claim_story(const std::string& id) override;
  void set_waypoint_time(double seconds) override { waypoint_time = seconds; }
  void open_town_shortcut(const std::string& title) override;
  void change_tab(const std::string& page) override;

  QuestBookStandIn rules;
  // Seconds until the waypoint looks its target up again; 0 after any change of tracking.
  double waypoint_time = 0.0;

 private:
  VillageScene& scene_;
};

}  // namespace vellmar
