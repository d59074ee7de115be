// Pictures of a freight post's board in a test page over the running village, in the real
// renderer: a level-3 post with one driver carrying, one on the way to a rack and one free, so
// three jobs wait (straight to a short kiln, the weaver's cloth, a pile on the ground); once with
// the priority list closed and once open. One PNG each into the folder given.
//
//   freight_board_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/option_button.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/construction/construction_placement.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/freight/freight_dispatch.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/buildings/building_summary.hpp"
#include "game/vellmar/ui/buildings/freight_board.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

namespace ui = engine::ui;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

// The first lot near `around` (scanning outwards) where the kind may be built, -1 when none.
int free_lot(vellmar::Village& v, const char* kind, vellmar::Cell around) {
  for (int r = 0; r < 12; ++r) {
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        const vellmar::Cell c{around.x + dx, around.y + dy};
        if (c.x < 0 || c.y < 0 || c.x >= vellmar::Land::W || c.y >= vellmar::Land::H) continue;
        const int site = vellmar::Land::index(c);
        if (vellmar::check_placement(v, kind, {site}, -1, -1, false, false).ok) return site;
      }
    }
  }
  return -1;
}

vellmar::ResidentRecord& hire(vellmar::Village& v, std::size_t n, int post) {
  const std::vector<std::string>& names = vellmar::Catalog::LOCALS;
  vellmar::ResidentRecord person =
      v.actor(v.take_serial(), names.empty() ? "车夫" : names[(n * 7 + 3) % names.size()],
              v.manor_site);
  person["hp"] = 100;
  person["hunger"] = 80.0;
  person["mood"] = 60.0;
  person["job"] = -1;
  person["cargo"] = "";
  person["load"] = 0;
  person["contract"] = post;
  v.people.push_back(std::move(person));
  return v.people.back();
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "freight_board_shots") {
    mount_outdoor_village();
    late_frames = 3;  // the page is laid out before the list opens under its button
    // The village is drawn first; the post, its stations and drivers come as the page opens
    // (buildings added before the scene's first frames leave its view unbuilt), and the board
    // is read once.
    shots_.push_back({"", [](vellmar::VillageScene&) {}, nullptr, nullptr, 60});
    shots_.push_back({"board", [this](vellmar::VillageScene& s) { open_page(s); }, nullptr,
                      nullptr, 20});
    shots_.push_back({"board_priority_open", [](vellmar::VillageScene&) {}, nullptr,
                      [this](vellmar::VillageScene&) {
                        if (list_) list_->show_list();
                      },
                      20});
  }

 private:
  void set_up_post(vellmar::Village& v) {
    const vellmar::Cell manor = vellmar::Land::cell(v.manor_site % vellmar::Land::CELL_COUNT);
    post_ = free_lot(v, "freight", manor);
    if (post_ < 0) return fail("no lot for the freight post");
    v.add_house(post_, "freight");
    (*v.house(post_))["level"] = 3;
    const vellmar::Cell near = vellmar::Land::cell(post_);
    const int rack = free_lot(v, "kiln", near);
    if (rack >= 0) v.add_house(rack, "kiln");
    const int needy = free_lot(v, "kiln", near);
    if (needy >= 0) v.add_house(needy, "kiln");
    const int weaver = free_lot(v, "weaver", near);
    if (weaver >= 0) v.add_house(weaver, "weaver");
    const int store = free_lot(v, "warehouse", near);
    if (store >= 0) v.add_house(store, "warehouse");
    if (rack < 0 || needy < 0 || weaver < 0 || store < 0) {
      post_ = -1;
      return fail("no lots for the stations");
    }
    v.player["economy"]["recipes"].push_back("kiln_iron");
    const engine::Value plain = engine::Value::object();
    vellmar::store_batch(v, *v.house(rack), "charcoal", plain, 8);
    vellmar::store_batch(v, *v.house(weaver), "cloth", plain, 5);
    vellmar::drop_goods(v, vellmar::Economy::station(v, post_), "wood", 6, store);
    vellmar::settle_ground(v, 100.0);

    // A burner at the second kiln, short of charcoal.
    hire(v, 0, needy);
    // The carrier on its way to the store, the driver walking to the first kiln's rack, and
    // the free driver at the post.
    vellmar::ResidentRecord& carrier = hire(v, 1, post_);
    carrier["cargo"] = "cloth";
    carrier["load"] = 6;
    carrier["depot"] = store;
    vellmar::ResidentRecord& fetcher = hire(v, 2, post_);
    fetcher["status"] = "RESIDENT_FETCH_INPUT";
    const vellmar::ItemGridRecord& board = vellmar::inventory_grid(*v.house(rack));
    vellmar::FreightDispatch::of(v).reserve(v, fetcher,
                                            {{"source", rack},
                                             {"dest", store},
                                             {"piece", board["pieces"][0]["id"]},
                                             {"item", "charcoal"},
                                             {"qty", 2},
                                             {"rank", 2}});
    vellmar::ResidentRecord& free = hire(v, 3, post_);
    const vellmar::Cell at = vellmar::Land::cell(vellmar::Economy::station(v, post_));
    free["x"] = static_cast<double>(at.x);
    free["y"] = static_cast<double>(at.y);
  }

  // A paper page over a dim village with the post's summary and its board.
  void open_page(vellmar::VillageScene& s) {
    vellmar::Village& v = s.sim();
    set_up_post(v);
    if (post_ < 0) return;
    auto* page = s.add_child(std::make_unique<ui::Control>("FreightTestPage"));
    page->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    page->set_theme(vellmar::HudArt::theme());
    page->set_z_index(40);
    auto* dim = page->add_child(
        std::make_unique<ui::ColorRect>("Dim", engine::Color{0.08f, 0.06f, 0.05f, 0.45f}));
    dim->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    auto* center = page->add_child(std::make_unique<ui::CenterContainer>("Center"));
    center->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    auto* paper = center->add_child(std::make_unique<ui::PanelContainer>("Paper"));
    vellmar::HudArt::paper_card(paper, {26, 20});
    paper->set_custom_minimum_size({560, 0});
    auto* column = paper->add_child(std::make_unique<ui::VBoxContainer>("Column"));
    column->add_theme_constant_override("separation", 10);
    vellmar::BuildingRecord& record = *v.house(post_);
    vellmar::SheetKit::section_title(column, vellmar::Catalog::building_name(record), 19);
    auto* summary = vellmar::SheetKit::label(
        column, vellmar::BuildingSummary::summary_for(v, post_, record), 14,
        vellmar::HudArt::MUTED);
    summary->set_auto_translate(false);
    summary->set_autowrap(true);
    auto* badges = column->add_child(std::make_unique<ui::HBoxContainer>("Badges"));
    badges->add_theme_constant_override("separation", 8);
    vellmar::BuildingSummary::staff_badges(badges, v, post_, record);
    const engine::Value rows = vellmar::FreightDispatch::of(v).snapshot(v, post_);
    vellmar::FreightBoard::build(column, v, rows, post_, [] {});
    list_ = column->find_named<ui::OptionButton>("FreightPriority");
  }

  int post_ = -1;
  ui::OptionButton* list_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "freight_board_shots", argc, argv, 1000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
