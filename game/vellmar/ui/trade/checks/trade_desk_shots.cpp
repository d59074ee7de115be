// Screenshots of the goods widgets in the real renderer, one PNG each into the folder given: the
// dock's trade desk with its guide card, then with the settlement card after a sale; the item
// card over a food, an unsaleable tool and a pack; and a page with two levels of a building
// framed together in thumbnails above their material rows. `--touch` plays with the touch sizes.
//
//   trade_desk_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR [--touch]
#include <memory>
#include <string>

#include "engine/ui/ui.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/construction/upgrades.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/grid/item_detail_card.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/material_rows.hpp"
#include "game/vellmar/ui/kit/model_thumbnail.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/pack/personal_pack.hpp"
#include "game/vellmar/ui/trade/ship_trade_desk.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

namespace ui = engine::ui;
using engine::Value;
using vellmar::Board;
using vellmar::Grid;
using vellmar::VillageScene;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

void carry(vellmar::Village& v) {
  v.player["bag"] = Grid::pocket("pack_cloth");
  v.player["pack_kind"] = "pack_cloth";
  vellmar::Homestead::initialize(v.player);
  const Value none = Value::object();
  Grid::store_piece(v.player["bag"], "cloth", none, 6);
  Grid::store_piece(v.player["bag"], "radish", Value{{"stars", 2}}, 5);
  Grid::store_piece(v.player["bag"], "wood", none, 14);
  Grid::store_piece(v.player["bag"], "iron_pick", none, 1);
  Grid::store_piece(v.player["bag"], "wild_fruit", none, 3);
  Grid::store_piece(v.player["bag"], "jade_pendant", none, 1);
  v.copper = 214;
}

// The dock at (9, 13) with the merchant ashore and the player beside it.
int open_dock(VillageScene& s) {
  vellmar::Village& v = s.sim();
  const int dock = vellmar::Land::index({9, 13});
  if (!v.house(dock)) v.add_house(dock, "market");
  v.MARKET = dock;
  v.merchant_day = v.day;
  vellmar::checks::stand_by(s, dock);
  return dock;
}

void ship_moors(vellmar::Village& v, int dock) {
  const int berth = vellmar::Harbor::berth(v, dock);
  if (berth < 0) return;
  const vellmar::MapPoint at = vellmar::Land::lot_point(berth);
  v.fleet = Value::array({Value{
      {"site", dock},
      {"path", Value::array({Value::array({at.x - 3.0, at.y}), Value::array({at.x, at.y})})},
      {"phase", "inbound"},
      {"distance", 0.5},
      {"yaw", 0.0},
      {"delay", 0.0},
      {"held", false},
      {"mooring", berth},
      {"voyage_day", v.day}}});
  vellmar::Harbor::complete_arrival(v, v.fleet[0]);
}

// The first piece of the item on a tray, shown on the scene's item card as the pointer would.
void inspect(VillageScene& s, Board* tray, const char* item) {
  if (!tray || !s.dock_item_detail) return;
  const Value* pieces = engine::find(tray->board, "pieces");
  if (!pieces) return;
  for (const Value& p : *pieces) {
    if (engine::get_text(p, "item") != item) continue;
    const Grid::Cell at = tray->visual_cell({int(engine::get_int(p, "x")), int(engine::get_int(p, "y"))});
    const float c = float(tray->cell_size());
    s.dock_item_detail->show_at(tray, {(at.x + 0.55f) * c, (at.y + 0.6f) * c});
    return;
  }
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "trade_desk_shots") {
    VillageScene& scene = mount_outdoor_village();
    if (args.has("--touch")) game::Controls::state().mode = game::Controls::TOUCH;
    carry(scene.sim());
    shots_.push_back({"", [](VillageScene&) {}, nullptr, nullptr, 30});
    shots_.push_back({"desk_guide", [this](VillageScene& s) {
                        dock_ = open_dock(s);
                        s.ship_trade->open();
                        // The guide's text unfolded, to be read.
                        if (vellmar::ConsignmentTrays* trays = s.ship_trade->trays)
                          if (ui::Control* guide = trays->guide_card())
                            if (auto* b = guide->find_named<ui::Button>("ToggleGuide"))
                              b->pressed.emit();
                      }});
    shots_.push_back({"desk_settlement", [this](VillageScene& s) {
                        vellmar::ConsignmentTrays* trays = s.ship_trade->trays;
                        if (!trays) return;
                        if (ui::Control* guide = trays->guide_card())
                          if (auto* b = guide->find_named<ui::Button>("DismissGuide"))
                            b->pressed.emit();
                        vellmar::Village& v = s.sim();
                        // Cloth sold on the last mooring; wood waits in the crate for the next.
                        for (const char* item : {"cloth", "wood"}) {
                          for (const Value& p : v.player["bag"]["pieces"])
                            if (engine::get_text(p, "item") == item) {
                              trays->quick_move(int(engine::get_int(p, "id")), trays->bag_tray);
                              break;
                            }
                          if (std::string(item) == "cloth") ship_moors(v, dock_);
                        }
                        trays->refresh();
                      },
                      nullptr,
                      [](VillageScene& s) {
                        // On a short screen the settlement card lies below the trays.
                        if (vellmar::ConsignmentTrays* trays = s.ship_trade->trays)
                          ui::ScrollContainer::reveal(trays->find_named<ui::Label>("When"));
                      }});
    shots_.push_back({"card_food", [](VillageScene& s) {
                        inspect(s, s.ship_trade->trays->bag_tray, "radish");
                      }});
    shots_.push_back({"card_unsaleable", [](VillageScene& s) {
                        inspect(s, s.ship_trade->trays->bag_tray, "iron_pick");
                      }});
    shots_.push_back({"card_pack",
                      [](VillageScene& s) {
                        s.ship_trade->dismiss();
                        vellmar::Village& v = s.sim();
                        const int site = vellmar::Land::index({12, 20});
                        if (!v.house(site)) v.add_house(site, "warehouse");
                        vellmar::ItemGridRecord& stock = vellmar::inventory_grid(*v.house(site));
                        stock = Grid::create(6, 4);
                        const Value none = Value::object();
                        Grid::store_piece(stock, "grain", none, 20);
                        Grid::store_piece(stock, "pack_hide", none, 1);
                        vellmar::checks::stand_by(s, site);
                        s.open_pack_on("storage", site);
                      },
                      nullptr,
                      [](VillageScene& s) {
                        if (s.pack_view) inspect(s, s.pack_view->shelf, "pack_hide");
                      }});
    shots_.push_back({"thumbnails",
                      [this](VillageScene& s) {
                        vellmar::checks::close_book_and_pack(s);
                        if (s.dock_item_detail) s.dock_item_detail->hide();
                        build_thumbnails(s);
                      },
                      [this](VillageScene&) {
                        if (page_) page_->queue_free();
                      }});
    late_frames = 3;
  }

 private:
  // Two levels of a home framed together, so the larger one is drawn larger, over the upgrade
  // quote's rows in both sizes.
  void build_thumbnails(VillageScene& s) {
    auto page = std::make_unique<ui::PanelContainer>("ThumbnailPage");
    vellmar::HudArt::paper_card(page.get(), {22, 18});
    page->set_anchors_preset(ui::LayoutPreset::CENTER);
    page->set_z_index(50);
    auto* column = page->add_child(std::make_unique<ui::VBoxContainer>("Column"));
    column->add_theme_constant_override("separation", 10);
    auto* row = column->add_child(std::make_unique<ui::HBoxContainer>("Models"));
    row->add_theme_constant_override("separation", 12);
    static const vellmar::Mesh low = vellmar::VillageMesh::make("home", 1);
    static const vellmar::Mesh high = vellmar::VillageMesh::make("home", 3);
    const ui::Rect2 bounds = vellmar::ModelThumbnail::framing({&low, &high});
    for (const vellmar::Mesh* mesh : {&low, &high}) {
      auto* t = row->add_child(std::make_unique<vellmar::ModelThumbnail>());
      t->set_custom_minimum_size({270, 160});
      t->setup(*mesh, bounds);
    }
    vellmar::Village& v = s.sim();
    // Some of the wood at hand, so that only the rest of the pieces are tinted.
    Grid::store_piece(v.player["bag"], "wood", Value::object(), 5);
    const Value quote = vellmar::upgrade_quote("home", 1);
    vellmar::Materials::list_rows(column, v, quote);
    vellmar::Materials::list_rows(column, v, Value{{"cost", 40}, {"wood", 4}, {"rock", 2}}, true,
                                  true);
    page_ = s.add_child(std::move(page));
    const ui::vec2 m = page_->combined_minimum_size();
    page_->set_offset(ui::SIDE_LEFT, -m.x / 2);
    page_->set_offset(ui::SIDE_TOP, -m.y / 2);
    page_->set_offset(ui::SIDE_RIGHT, m.x / 2);
    page_->set_offset(ui::SIDE_BOTTOM, m.y / 2);
  }

  int dock_ = -1;
  ui::Control* page_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "trade_desk_shots", argc, argv, 2000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
