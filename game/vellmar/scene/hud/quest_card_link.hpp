// The village scene's side of the tracked quest card and the quest waypoint: what the card reads
// of the screens around it, the claim it asks for, and the waypoint's lookup clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/vellmar/scene/scene_services.hpp"
#include "game/vellmar/ui/hud/tracked_quest_hud.hpp"

namespace vellmar {

class VillageScene;

// The quest book behind the card and the journal: its catalogues, counters, stories and
// tracking, as the card's narrow interface asks for them.
class QuestBookRules : public QuestRules {
 public:
  engine::Value& state(Village& sim) const override;
  std::string ensure_default_tracked(Village& sim) const override;
  std::vector<std::string> tracking_options(Village& sim) const override;
  void cycle_tracked_quest(Village& sim) const override;
  int other_claimable_main_count(Village& sim, std::string_view excluded) const override;
  bool is_main_story(std::string_view id) const override;
  bool story_open(Village& sim, std::string_view id) const override;
  std::optional<Story> story(std::string_view id) const override;
  std::optional<Commission> commission(std::string_view id) const override;
  std::int64_t progress(const Village& sim, std::string_view key) const override;
  std::string recipient(const Commission& row) const override;
  std::string fresh_key(std::string_view id, const Commission& row) const override;
};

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

  QuestBookRules rules;
  // Seconds until the waypoint looks its target up again; 0 after any change of tracking.
  double waypoint_time = 0.0;

 private:
  VillageScene& scene_;
};

}  // namespace vellmar
