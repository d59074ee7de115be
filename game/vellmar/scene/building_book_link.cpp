// The village scene's side of the building window: what the window asks of the scene (the pause
// and work action, the register, the pack screen, the trade desk, the click walker, the site
// tools and the view), and the window made with the scene, hidden.
#include <memory>

#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/buildings/building_book.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

class SceneBuildingBook final : public BuildingBookHost {
 public:
  explicit SceneBuildingBook(VillageScene& scene) : scene_(scene) {}
  Village& sim() override { return scene_.sim(); }
  ItemDetailCard* item_card() override { return scene_.dock_item_detail; }
  void alert(const std::string& text) override { scene_.set_alert(text); }
  void refresh_ui() override { scene_.refresh_ui(); }
  void work_action(int site) override {
    scene_.selected = site;
    scene_.act_on_selection("work");
  }
  void open_register(const std::string& page, int site) override {
    if (scene_.building_book) scene_.building_book->close(true);
    scene_.open_village_book(page, site);
  }
  void begin_relocate(int site) override { scene_.begin_relocate_building(site); }
  void prompt_demolish(int site) override { scene_.prompt_demolish_site(site); }
  void begin_mill_chest_selection(int site, bool input) override {
    scene_.begin_mill_chest_selection(site, input);
  }
  // The resident chosen as the scene chooses anyone, then their dossier in the book.
  void open_resident(std::int64_t id) override {
    scene_.inspect_actor(id);
    scene_.open_resident(id);
  }
  bool in_reach(const std::string& kind, std::int64_t id) override {
    return scene_.pioneer.in_reach(kind, id);
  }
  void open_storage(int site) override { scene_.open_pack_on("storage", site); }
  bool can_trade_at_dock() override { return scene_.can_trade_at_dock(); }
  void open_trade_desk(int site) override {
    scene_.selected = site;
    if (scene_.ship_trade) scene_.ship_trade->open();
  }
  engine::Value storage_target(int site, const std::string& action,
                               const std::string& verb) override {
    return scene_.village_click.storage_target(site, action, verb);
  }
  void walk_to(const engine::Value& target) override { scene_.village_click.begin(target); }
  MapPoint avatar_point() override { return scene_.pioneer.point(); }
  double click_range() override {
    return static_cast<double>(ConfigDB::cfg().click_interaction_range);
  }
  void sync_world() override {
    if (scene_.world) {
      scene_.world->ensure_map_current();
      scene_.world->display(0.0);
    }
    if (scene_.view3d) scene_.view3d->sync(0.0);
  }
  bool draws_models() override { return game::picture_renderer() != nullptr; }

 private:
  VillageScene& scene_;
};

}  // namespace

void VillageScene::mount_building_book() {
  building_book_link = std::make_unique<SceneBuildingBook>(*this);
  auto book = std::make_unique<BuildingBook>();
  book->set_z_index(40);
  book->game = building_book_link.get();
  building_book = add_child(std::move(book));
  building_book->visibility_changed.connect(tracker(), [this] { sync_world_pause(); });
}

}  // namespace vellmar
