// Screenshots of the hotbar lesson as a new guided player meets it in the village scene, one PNG
// per step into the folder given: step 1 over the starter locker's pack screen (the two lit
// boards, the drag guide and its orb, the card with both buttons), step 1 again after the pack
// was scrolled away (the holes back on their boards), step 2 over the belt (the arrow) and a tab
// guide at the dock's pack button. Every picture is the lesson's own overlay.
//
//   lesson_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <memory>
#include <string>

#include "engine/ui/ui.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/hotbar/hotbar_tutorial_overlay.hpp"
#include "game/vellmar/ui/pack/personal_pack.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::Grid;
using vellmar::VillageScene;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

// A new guided player: an empty belt, a few goods in the cloth pack.
void new_player(vellmar::Village& v) {
  v.player["training"] = "guided";
  v.player["hotbar_guided"] = false;
  v.player["inside_manor"] = false;
  v.player["bag"] = Grid::pocket("pack_cloth");
  v.player["pack_kind"] = "pack_cloth";
  vellmar::Homestead::initialize(v.player);
  v.player["hotbar"] = Grid::create(12, 1);
  v.player["hotbar_slot"] = 0;
  const engine::Value none = engine::Value::object();
  Grid::store_piece(v.player["bag"], "wood", none, 6);
  Grid::store_piece(v.player["bag"], "rock", none, 4);
}

// The starter locker with the starter tools on open grass, the player beside it; -1 when none
// fits.
int starter_locker(VillageScene& s) {
  vellmar::Village& v = s.sim();
  for (int y = 14; y < 40; ++y)
    for (int x = 8; x < 26; ++x) {
      const int site = vellmar::Land::index({x, y});
      if (v.building_at(site) >= 0 || v.land.ground[site] != vellmar::Land::GRASS) continue;
      v.add_house(site, "locker");
      const vellmar::MapPoint lot = vellmar::Land::lot_point(site);
      for (double dy : {0.9, -0.9, 1.4})
        for (double dx : {0.0, 0.9, -0.9}) {
          v.player["x"] = lot.x + dx;
          v.player["y"] = lot.y + dy;
          if (!s.pioneer.in_reach("site", site) && !s.pioneer.in_reach("station", site)) continue;
          (*v.house(site))["starter"] = true;
          vellmar::ItemGridRecord& shelf = vellmar::inventory_grid(*v.house(site));
          for (const std::string& tool : vellmar::Homestead::starter_items())
            Grid::store_piece(shelf, tool, engine::Value::object(), 1);
          return site;
        }
      v.houses.erase(std::to_string(site));
      v.land.register_lots(v.houses);
    }
  return -1;
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "lesson_shots") {
    auto made = std::make_unique<VillageScene>();
    vellmar::Catalog::init();
    made->sim().player["intro_seen"] = true;
    mount(std::move(made));
    const auto step_one = [this](VillageScene& s) {
      new_player(s.sim());
      locker_ = starter_locker(s);
      if (locker_ < 0) return fail("no starter locker fits");
      s.open_pack_on("storage", locker_);
      if (!s.hotbar_tutorial->is_active()) fail("the lesson did not start");
    };
    shots_.push_back({"lesson_step1", step_one});
    shots_.push_back({"lesson_step1_scrolled", step_one, nullptr, [](VillageScene& s) {
                        if (engine::ui::ScrollContainer* h = s.pack_view->holder())
                          h->set_scroll_vertical(240);
                      }});
    shots_.push_back(
        {"lesson_step2", [this, step_one](VillageScene& s) {
           step_one(s);
           const auto source = s.hotbar_tutorial->designated_source(s.pack_view);
           if (!source) return fail("nothing to move");
           s.pack_view->_select(int(engine::get_int(source.piece, "id")), source.board);
           if (s.hotbar_tutorial->step != vellmar::HotbarTutorialOverlay::SELECT_HOTBAR)
             fail("step 2 did not start");
         }});
    shots_.push_back({"lesson_tab_guide", [this](VillageScene& s) {
                        s.sim().player["hotbar_guided"] = true;
                        if (!s.hotbar_tutorial->start_tab_guide("行囊",
                                                                "TUTORIAL_TAB_BAG_SEED_TITLE",
                                                                "TUTORIAL_TAB_BAG_SEED_BODY"))
                          fail("the tab guide was refused");
                      }});
    for (vellmar::checks::SceneShot& shot : shots_) {
      if (shot.late) late_frames = 4;
      shot.tear_down = [](VillageScene& s) {
        s.hotbar_tutorial->cancel();
        vellmar::checks::close_book_and_pack(s);
      };
    }
  }

 private:
  int locker_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "lesson_shots", argc, argv, 2000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
