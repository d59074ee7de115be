// Stand-ins for the services the interaction and service operations call that later issues
// build: each does what its service promises as far as these operations rely on it, and names
// what it stands in for; the issue that builds the service deletes its stand-in here.
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// Stands in for the town's layout (town): no shop plots yet, the board where the player stands.
VillageScene::TownWhereabouts VillageScene::town_whereabouts() const { return {}; }

}  // namespace vellmar
