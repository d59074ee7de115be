// The stand-in screens and helpers the village's input reaches: the hotbar lesson's keys, the
// street pets' pick.
#include "game/vellmar/scene/screen_services.hpp"

#include <cmath>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/input/keys.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/player/player_items.hpp"
#include "game/vellmar/scene/village_scene.hpp"

namespace vellmar {

// Filters input for the hotbar lesson and picks the street pet under the player's attention. The
// lesson is a small state machine: its step decides which keys are taken, and cancel_step puts it
// back to NONE, after which events pass through untouched. The pet pick keeps no state and returns
// a plain value that describes the target.
std::string page_for_key(int command);
int hotbar_slot_for_key(int command);

bool HotbarLesson::handle_input(const engine::InputEvent& event) {
  if (step == NONE) return false;
  const bool key = event.type == engine::InputType::KEY;
  // Releases and held-key repeats are not presses, so neither can finish a step.
  const bool press = key && event.pressed && !event.echo;
  const int command = key ? game::Controls::command_key(event) : 0;
  const bool cancel = is_cancel_command(event);
  switch (step) {
    case PLACE_IN_HOTBAR:
      if (cancel) return cancel_step(), true;
      return press && (command == engine::KEY_E || command == engine::KEY_B ||
                       command == engine::KEY_F1 || !page_for_key(command).empty());
    case SELECT_HOTBAR: {
      if (cancel) return cancel_step(), true;
      const bool wheel = event.type == engine::InputType::MOUSE_BUTTON &&
                         (event.button == engine::MOUSE_BUTTON_WHEEL_UP ||
                          event.button == engine::MOUSE_BUTTON_WHEEL_DOWN);
      if (press && hotbar_slot_for_key(command) == target_slot) {
        if (sim) hotbar_select(*sim, target_slot);
        cancel_step();
      }
      // Uses the values read before cancel_step, so the key that ended the lesson is still taken,
      // as are releases.
      return key || wheel;
    }
    case OPEN_TAB:
      if (cancel) return cancel_step(), true;
      // page_for_key gives an empty page for keys without one, so an empty target_tab must be
      // ruled out or such a key would match it.
      if (press && !target_tab.empty() && page_for_key(command) == target_tab) cancel_step();
      return false;
    default:
      return false;
  }
}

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
    if (!pet) continue;
    const double d = std::hypot(pet->position.x - point.x, pet->position.y - point.y);
    // best_d shrinks with each accepted pet: with distances 0.5, 0.3 and 0.4 the second wins.
    // Equal distances go to the later pet.
    if (d > best_d) continue;
    if (project && pointer) {
      const auto drawn = project(pet->position);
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
