// The stand-in helpers the village's input reaches: the street pets' pick.
#include "game/vellmar/scene/screen_stand_ins.hpp"

#include <cmath>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/input/keys.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/village_scene.hpp"

namespace vellmar {

// Picks one street pet by two measures: distance on the map ranks the candidates, and distance on
// the screen can only rule them out. It works in a single pass without stored state, and reports
// the winner as a value.
engine::Value pet_target(const std::vector<StreetPet*>& pets, MapPoint point,
                         const std::function<std::optional<engine::ui::vec2>(MapPoint)>& project,
                         std::optional<engine::ui::vec2> pointer) {
  constexpr double REACH = 0.78;
  constexpr float NEAR_POINTER = 40.0f;
  const StreetPet* best = nullptr;
  int index = -1;
  double best_d = REACH;
  for (std::size_t i = 0; i < pets.size(); ++i) {
    const StreetPet* pet = pets[i];
    // Null entries are skipped but still use up an index, so id matches the caller's list.
    if (!pet) continue;
    const double d = std::hypot(pet->position.x - point.x, pet->position.y - point.y);
    if (d > best_d) continue;
    if (project && pointer) {
      const auto drawn = project(pet->position);
      // A pet with no drawn position is passed over, and best_d stays as it was, so a farther pet
      // can still win.
      if (!drawn || glm::length(*drawn - *pointer) > NEAR_POINTER) continue;
    }
    best = pet, index = int(i), best_d = d;
  }
  if (!best) return engine::Value::object();
  return {{"kind", "pet"},
          {"id", index},
          {"point", engine::Value::array({best->position.x, best->position.y})},
          {"text", "PET_GREET"}};
}

}  // namespace vellmar
