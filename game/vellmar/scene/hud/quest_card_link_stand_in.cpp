// Stand-ins for what the tracked quest card asks of subsystems still to be written: the farming
// tutorial's hint, the opening guide's objective and the town's quest shortcut.
#include <string>

#include "game/vellmar/scene/hud/quest_card_link.hpp"
#include "game/vellmar/scene/village_scene.hpp"

namespace vellmar {

// Stands in for the town's shortcut (town): the town's quest shortcut opens the book's page.
void SceneQuestCard::open_town_shortcut(const std::string& title) {
  if (scene_.town && scene_.town->controls_blocked()) return;
  scene_.change_tab(title);
}

}  // namespace vellmar
