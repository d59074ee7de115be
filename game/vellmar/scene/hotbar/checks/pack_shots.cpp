// Screenshots of the pack screen in the real renderer, one PNG per mode into the folder given:
// the personal view, a warehouse's stock of 24 cells, the manor workbench, the home chest and
// the goods lying on a ground cell. `--touch` plays with the touch sizes.
//
//   pack_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR [--touch]
#include <cmath>
#include <memory>
#include <string>

#include "engine/platform/platform.hpp"
#include "engine/ui/ui.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::Grid;
using vellmar::VillageScene;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;
using vellmar::checks::stand_by;

void carry(vellmar::Village& v) {
  v.player["bag"] = Grid::pocket("pack_cloth");
  v.player["pack_kind"] = "pack_cloth";
  vellmar::Homestead::initialize(v.player);
  const engine::Value none = engine::Value::object();
  Grid::store_piece(v.player["bag"], "wood", none, 12);
  Grid::store_piece(v.player["bag"], "rock", none, 7);
  Grid::store_piece(v.player["bag"], "cap", none, 1);
  Grid::store_piece(v.player["bag"], "wood_axe", none, 1);
  Grid::store_piece(v.player["hotbar"], "wood_axe", none, 1);
  Grid::store_piece(v.player["hotbar"], "hoe", none, 1);
  Grid::store_piece(v.player["hotbar"], "watering_can", {{"water", 8}}, 1);
  v.player["head"] = "straw";
  v.copper = 326;
}

// A building of the kind on open grass with the player in reach; -1 when none fits.
int build_beside(VillageScene& s, const char* kind) {
  vellmar::Village& v = s.sim();
  for (int y = 14; y < 40; ++y)
    for (int x = 8; x < 26; ++x) {
      const int site = vellmar::Land::index({x, y});
      if (v.building_at(site) >= 0 || v.land.ground[site] != vellmar::Land::GRASS) continue;
      v.add_house(site, kind);
      if (stand_by(s, site)) return site;
      v.houses.erase(std::to_string(site));
      v.land.register_lots(v.houses);
    }
  return -1;
}

// Into the manor's room (the pack opens over it), or back out at the gate.
void set_inside(VillageScene& s, bool inside) {
  if (inside == s.player_inside_manor()) return;
  if (inside) {
    s.enter_manor(true);
  } else {
    s.leave_manor();
  }
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "pack_shots") {
    auto made = std::make_unique<VillageScene>();
    vellmar::Catalog::init();  // item rules, names and icons, as the village profile loads them
    vellmar::Village& v = made->sim();
    v.player["intro_seen"] = true;
    v.player["training"] = "free";
    mount(std::move(made));
    if (args.has("--touch")) game::Controls::state().mode = game::Controls::TOUCH;
    shots_.push_back({"pack_personal", [](VillageScene& s) {
                        carry(s.sim());
                        s.open_pack_on("", -1);
                      }});
    shots_.push_back({"pack_building", [](VillageScene& s) {
                        const int site = build_beside(s, "warehouse");
                        if (site < 0) return;
                        vellmar::ItemGridRecord& stock =
                            vellmar::inventory_grid(*s.sim().house(site));
                        stock = Grid::create(6, 4);
                        const engine::Value none = engine::Value::object();
                        Grid::store_piece(stock, "grain", none, 20);
                        Grid::store_piece(stock, "pack_hide", none, 1);
                        Grid::store_piece(stock, "iron_axe", none, 1);
                        s.open_pack_on("storage", site);
                      }});
    shots_.push_back({"pack_workbench", [](VillageScene& s) {
                        set_inside(s, true);
                        s.open_manor_workbench();
                      }});
    shots_.push_back({"pack_chest", [](VillageScene& s) {
                        set_inside(s, true);
                        const engine::Value none = engine::Value::object();
                        Grid::store_piece(s.sim().home_chest, "cloth", none, 3);
                        s.manor_stage->chest_requested.emit();
                      }});
    shots_.push_back({"pack_ground", [](VillageScene& s) {
                        set_inside(s, false);
                        vellmar::Village& v = s.sim();
                        const int cell = vellmar::Land::index(
                            {int(std::lround(engine::get_real(v.player, "x"))),
                             int(std::lround(engine::get_real(v.player, "y")))});
                        vellmar::drop_goods(v, cell, "pack_cloth", 1, v.manor_site);
                        vellmar::drop_goods(v, cell, "hay", 5, v.manor_site);
                        vellmar::settle_ground(v, 60.0);
                        s.open_pack_on("ground", cell);
                      }});
    // Each mode opens on a closed book.
    for (vellmar::checks::SceneShot& shot : shots_)
      shot.tear_down = vellmar::checks::close_book_and_pack;
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "pack_shots", argc, argv, 2000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
