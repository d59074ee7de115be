// The merchant fleet's place in the village scene.
#include "game/vellmar/scene/fleet_link.hpp"

#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/models/village_view/river/merchant_fleet.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// Gives the fleet layer its view and a callback that turns a ship record into its index for
// open_ship. Without the layer or a VillageView nothing is bound, and sync_fleet skips a layer
// that has no sim.
void mount_fleet(VillageScene& scene) {
  auto* view = dynamic_cast<VillageView*>(scene.view3d);
  if (!scene.fleet_view || !view) return;
  scene.fleet_view->start(*view, scene);
  scene.fleet_view->open_ship = [&scene](const ShipRecord& ship) {
    const engine::Value& fleet = scene.sim().fleet;
    for (std::size_t i = 0; fleet.is_array() && i < fleet.size(); ++i) {
      // Equal content also matches, so a copied record still finds its ship; the first match wins,
      // and none opens nothing.
      if (&fleet[i] == &ship || fleet[i] == ship) return scene.open_ship(int(i));
    }
  };
}

void sync_fleet(VillageScene& scene) {
  if (!scene.fleet_view || !scene.fleet_view->sim) return;
  const bool labels = scene.tool().empty() && !scene.ended &&
                      !(scene.guide && scene.guide->visible()) && scene.tab.empty() &&
                      !(scene.ship_trade && scene.ship_trade->visible());
  // Clock progress in steps: half a STEP accumulated gives 0.5.
  scene.fleet_view->sync(labels, scene.clock_accum / VillageScene::STEP);
}

}  // namespace vellmar
