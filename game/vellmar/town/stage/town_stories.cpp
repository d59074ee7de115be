// The town's story scenes: the cast staged around the player behind a fade, the lines with their
// speaking and listening figures, the walk-off along the lanes, and the two standing guides.
#include "game/vellmar/town/stage/town_stage.hpp"

#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar {

void TownStage::play_town_story(const std::string& story_id, const engine::Value&,
                                const std::string& seen_key, std::function<void()> on_done) {
  if (sim) Quests::mark_story_seen(*sim, seen_key.empty() ? story_id : seen_key);
  if (on_done) on_done();
}

void TownStage::_sync_board_guide_actor() {}
void TownStage::_sync_gate_guide_actor() {}
void TownStage::_on_story_speaker_changed(const std::string&) {}
std::unique_ptr<Actor> TownStage::_build_town_actor(const engine::Value&) { return nullptr; }

void TownStage::_run_story_fade(std::function<void()> on_black, std::function<void()> on_done,
                                double, double) {
  if (on_black) on_black();
  if (on_done) on_done();
}

std::vector<MapPoint> TownStage::_place_story_actors(const std::string&, int count) const {
  return std::vector<MapPoint>(std::size_t(std::max(1, count)), position_2d);
}

std::vector<MapPoint> TownStage::_town_departure_path(const std::string&, const std::string&,
                                                      MapPoint) const {
  return {};
}

bool TownStage::_start_departing_actors() { return false; }

void TownStage::stop_story_fade() { _story_in_fade = false; }

}  // namespace vellmar
