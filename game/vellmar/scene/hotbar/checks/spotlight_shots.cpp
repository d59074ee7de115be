// Screenshots of the hotbar lesson's spotlight in the village scene, one PNG per step into the
// folder given: a new guided village opens its starter locker and the lesson lights the shelf and
// the belt with the drag guide and its orb (step 1); the same after the pack was scrolled away
// (the lesson brings it back); the starter tools taken, the arrow over the belt slot (step 2);
// and a tab guide at the dock's pack button.
//
//   spotlight_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <memory>
#include <string>

#include "engine/platform/platform.hpp"
#include "engine/ui/ui.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/hotbar/hotbar_tutorial_overlay.hpp"
#include "game/vellmar/ui/pack/personal_pack.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::Grid;
using vellmar::VillageScene;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;
using vellmar::checks::stand_by;

// A new guided player with nothing on the belt, beside the starter locker stocked with the
// starter tools; the locker's site, -1 when there is none.
int guided_beside_locker(VillageScene& s) {
  vellmar::Village& v = s.sim();
  v.player["training"] = "guided";
  v.player["hotbar_guided"] = false;
  v.player["inside_manor"] = false;
  v.player["bag"] = Grid::pocket("pack_cloth");
  v.player["pack_kind"] = "pack_cloth";
  v.player["hotbar"] = Grid::create(12, 1);
  vellmar::Homestead::supplies(v);
  for (const auto& [key, house] : v.houses.items()) {
    if (!engine::get_bool(house, "starter")) continue;
    const int site = std::stoi(key);
    // Every shot finds the locker as a new village has it: the starter tools on its shelf.
    vellmar::ItemGridRecord& shelf = vellmar::inventory_grid(*v.house(site));
    shelf = Grid::create(int(engine::get_int(shelf, "w", 6)), int(engine::get_int(shelf, "h", 3)));
    for (const std::string& item : vellmar::Homestead::starter_items()) {
      engine::Value marks = engine::Value::object();
      if (item == "watering_can") marks["water"] = 8;
      Grid::store_piece(shelf, item, marks, 1);
    }
    return stand_by(s, site) ? site : -1;
  }
  return -1;
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "spotlight_shots") {
    auto made = std::make_unique<VillageScene>();
    vellmar::Catalog::init();
    vellmar::Village& v = made->sim();
    v.player["intro_seen"] = true;
    mount(std::move(made));
    const auto open_locker = [](VillageScene& s) {
      const int site = guided_beside_locker(s);
      if (site >= 0) s.open_pack_on("storage", site);
    };
    shots_.push_back({"spotlight_step1", open_locker});
    // Scrolled away as soon as the lesson started: the next frames bring the boards back.
    shots_.push_back({"spotlight_step1_scrolled", [open_locker](VillageScene& s) {
                        open_locker(s);
                        if (engine::ui::ScrollContainer* h = s.pack_view->holder())
                          h->set_scroll_vertical(h->max_scroll().y);
                        if (engine::ui::ScrollContainer* b = s.pack_view->bag_scroll())
                          b->set_scroll_vertical(b->max_scroll().y);
                      }});
    shots_.push_back({"spotlight_step2", [open_locker](VillageScene& s) {
                        open_locker(s);
                        if (s.hotbar_tutorial) s.hotbar_tutorial->take_starter_tools();
                      }});
    shots_.push_back({"spotlight_tab_guide", [](VillageScene& s) {
                        s.sim().player["hotbar_guided"] = true;
                        if (s.hotbar_tutorial)
                          s.hotbar_tutorial->start_tab_guide("行囊", "TUTORIAL_TAB_BAG_SEED_TITLE",
                                                             "TUTORIAL_TAB_BAG_SEED_BODY");
                      }});
    for (vellmar::checks::SceneShot& shot : shots_)
      shot.tear_down = [](VillageScene& s) {
        if (s.hotbar_tutorial) s.hotbar_tutorial->cancel();
        vellmar::checks::close_book_and_pack(s);
      };
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "spotlight_shots", argc, argv, 2000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
