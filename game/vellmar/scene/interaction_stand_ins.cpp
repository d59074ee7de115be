// Stand-ins for the services the interaction and service operations call that later issues
// build: each does what its service promises as far as these operations rely on it, and names
// what it stands in for; the issue that builds the service deletes its stand-in here.
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// Stands in for the street pet's greeting (town): the avatar stops and turns to the pet, whose
// dialogue opens; the avatar's new facing is the player record's.
void VillageScene::greet_pet(int index) {
  if (index < 0 || index >= static_cast<int>(village_pets.size())) return;
  pioneer.stop_for_story();
  pioneer.face(village_pets[static_cast<std::size_t>(index)]->position);
  if (pet_dialogue) pet_dialogue->open_on("greet", index);
}

}  // namespace vellmar
