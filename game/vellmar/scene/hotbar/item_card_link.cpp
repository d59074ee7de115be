// The scene's item card bound to the pack screen and the belt: hovering a piece in either names
// it with today's price. The watches point into the installed village, so each install binds
// afresh and the card forgets the watches into the village that went.
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/grid/item_detail_card.hpp"

namespace vellmar {

void VillageScene::bind_item_card() {
  ItemDetailCard* card = dock_item_detail;
  if (!card) return;
  card->forget_watches();
  if (pack_view) pack_view->bind_item_details(card, *sim_);
  if (toolbar)
    toolbar->bind_item_details(
        [card](engine::ui::Control& control, Village& sim,
               std::function<engine::Value(engine::ui::vec2)> resolve) {
          card->watch(&control, sim, std::move(resolve));
        },
        *sim_);
}

}  // namespace vellmar
