// Screenshots of the construction catalogue in the real renderer: each of the eight sectors'
// yards with its plaques and details, the fan caught halfway through a turn, and the living and
// river-works yards with kinds the village cannot pay for (muted models, tinted ground works);
// one PNG each into the folder given.
//
//   catalog_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <memory>
#include <string>

#include "engine/platform/platform.hpp"
#include "game/app/village_rules.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/models/scenery/sector_yards.hpp"
#include "game/vellmar/scene/book/settlement_catalog.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

vellmar::SettlementCatalog* page(vellmar::VillageScene& s) {
  return s.content ? dynamic_cast<vellmar::SettlementCatalog*>(s.content->find_child("SettlementCatalog"))
                   : nullptr;
}

bool settled(vellmar::VillageScene& s) {
  vellmar::SettlementCatalog* p = page(s);
  return p && !p->fan_up() && p->district == p->requested;
}

// The book on the catalogue anew (offers are taken when a page is built), at `sector`.
void reopen(vellmar::VillageScene& s, const std::string& sector) {
  s.change_tab("");
  s.category = sector;
  s.change_tab("营造");
}

class Shots final : public SceneShots {
 public:
  // The runner draws only the frames it saves, while the page waits for drawn frames before it
  // reveals or swaps a yard: every stepped frame counts as drawn here, as it would in the game.
  void frame(double dt) override {
    SceneShots::frame(dt);
    game::note_frame_drawn();
  }
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "catalog_shots") {
    if (!game::load_village_rules()) fail("cannot load the village rules");
    auto made = std::make_unique<vellmar::VillageScene>();
    vellmar::Village& v = made->sim();
    v.player["intro_seen"] = true;
    v.player["training"] = "skip";  // every kind unlocked
    v.player["welcome_hint_seen"] = true;
    v.player["inside_manor"] = false;  // the catalogue is a page of the village outdoors
    v.clock = 0.4;
    v.day = 8;
    v.copper = 2000;
    vellmar::Grid::store_piece(v.player["bag"], "wood", engine::Value::object(), 60);
    vellmar::Grid::store_piece(v.player["bag"], "rock", engine::Value::object(), 40);
    vellmar::Quests::consume_morning_visit(v);
    mount(std::move(made));
    // The terrain builds over the first frames.
    shots_.push_back({"", [](vellmar::VillageScene&) {}, nullptr, nullptr, 120});
    bool first = true;
    for (const std::string& sector : vellmar::SectorYards::sectors()) {
      const int index = int(&sector - &vellmar::SectorYards::sectors()[0]);
      shots_.push_back({"sector_" + std::to_string(index),
                        [sector, first](vellmar::VillageScene& s) {
                          if (first) {
                            s.category = sector;
                            s.change_tab("营造");
                          } else if (auto* p = page(s)) {
                            p->request_sector(sector);
                          }
                        },
                        nullptr, nullptr, 6, settled});
      first = false;
    }
    // Halfway through a turn: the fan spread over part of the sheet.
    shots_.push_back({"mid_fan",
                      [](vellmar::VillageScene& s) {
                        if (auto* p = page(s)) p->request_sector("生活");
                      },
                      nullptr, nullptr, 1,
                      [](vellmar::VillageScene& s) {
                        vellmar::SettlementCatalog* p = page(s);
                        return p && p->fan_amount > 0.45f;
                      }});
    // Short of copper: the dearer kinds are muted, ground works tinted.
    shots_.push_back({"unaffordable_living",
                      [](vellmar::VillageScene& s) {
                        s.sim().copper = 100;
                        reopen(s, "生活");
                      },
                      nullptr, nullptr, 6, settled});
    shots_.push_back({"unaffordable_river",
                      [](vellmar::VillageScene& s) {
                        s.sim().copper = 3;
                        reopen(s, "河工");
                      },
                      nullptr, nullptr, 6, settled});
    shots_.push_back({"unaffordable_water",
                      [](vellmar::VillageScene& s) {
                        s.sim().copper = 80;
                        reopen(s, "水动力");
                      },
                      nullptr, nullptr, 6, settled});
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "catalog_shots", argc, argv, 2400,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
