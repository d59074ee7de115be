// Stands in for the town's own belt (town): the market town stand-in's hotbar belt, mounted by
// the scene on the town's first start and shown with the town's controls, so that tips told in
// the town land on the town's belt rather than the covered village toolbar.
#include <memory>

#include "game/vellmar/scene/scene_services.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"

namespace vellmar {

ActiveToolbar* VillageScene::mount_town_belt() {
  auto* belt = add_child(std::make_unique<ActiveToolbar>(ActiveToolbar::Kind::TOWN));
  belt->set_name("TownBelt");
  belt->set_z_index(ActiveToolbar::LAYER);
  belt->mount(belt_host());
  return belt;
}

}  // namespace vellmar
