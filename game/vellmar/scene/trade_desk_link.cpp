// The village scene's side of the dock's trade desk: what the desk asks of the scene, and the
// desk made with the scene, hidden.
#include <memory>

#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/trade/ship_trade_desk.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

class SceneTradeDesk final : public TradeDeskHost {
 public:
  explicit SceneTradeDesk(VillageScene& scene) : scene_(scene) {}
  Village& sim() override { return scene_.sim(); }
  bool can_trade_at_dock() override { return scene_.can_trade_at_dock(); }
  void cue(const std::string& id) override { scene_.play_cue(id); }
  ItemDetailCard* item_card() override { return scene_.dock_item_detail; }
  void copper_changed() override {
    scene_.refresh_resource_totals();
    scene_.update_guide();
  }

 private:
  VillageScene& scene_;
};

}  // namespace

void VillageScene::mount_ship_trade() {
  trade_link = std::make_unique<SceneTradeDesk>(*this);
  auto desk = std::make_unique<ShipTradeDesk>();
  desk->set_z_index(40);
  desk->bind(trade_link.get());
  ship_trade = add_child(std::move(desk));
}

}  // namespace vellmar
