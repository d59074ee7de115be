// The hunter's standing with the player: whether the hunter has been met and the mountain opened.
#include "game/vellmar/activities/hunter.hpp"

#include "engine/core/value.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Hunter {

bool unlocked(const Village& village) {
  if (Quests::count(village, "mountain_visit") > 0 || Quests::count(village, "hunter_sword") > 0) {
    return true;
  }
  // A player who has already climbed past the first floor, or hunted, knows the hunter.
  const engine::Value* survey = engine::find(village.player, "range_survey");
  if (survey != nullptr && engine::get_int(*survey, "deepest") > 1) return true;
  return Quests::count(village, "hunt") > 0;
}

}  // namespace vellmar::Hunter
