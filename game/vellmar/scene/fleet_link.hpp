// The merchant fleet in the village scene: placed over the view inside the map frame, opening a
// boat's trade, and synchronised each frame after the view.
#pragma once

namespace vellmar {

class VillageScene;

// Binds the scene's fleet layer to its view and the scene's ship trade.
void mount_fleet(VillageScene& scene);
// The fleet this frame, with its tags while no tool, page, guide or trade is up.
void sync_fleet(VillageScene& scene);

}  // namespace vellmar
