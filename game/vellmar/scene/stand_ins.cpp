// Stand-ins for the village scene's operations that later parts of the scene write: each does
// the least its rule allows (nothing, or false) and names what it stands in for; the issue that
// writes the operation deletes its stand-in here.
#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "framework/save/save_slots.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// Stands in for closing the village books (selection): the book goes and the world pause is
// applied again.
void VillageScene::close_people_book() {
  if (people_book) people_book->close();
  sync_world_pause();
}

}  // namespace vellmar
