// Screenshots of the hotbar lesson's spotlight over the real village scene, one PNG per step into
// the folder given: step 1 over the starter locker's pack screen (two holes, the drag guide and
// its orb, then again scrolled away and snapped back), step 2 over the belt (the arrow) and a tab
// guide at the dock's pack button. The veil, guides and card placement are the lesson's own; the
// card here is a plain panel standing for the lesson's card.
//
//   spotlight_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <memory>
#include <string>

#include "engine/core/translation.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/ui.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/active_toolbar.hpp"
#include "game/vellmar/ui/hotbar_tutorial_spotlight.hpp"
#include "game/vellmar/ui/hud_art.hpp"
#include "game/vellmar/ui/item_grid.hpp"
#include "game/vellmar/ui/personal_pack.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

namespace ui = engine::ui;
using vellmar::Grid;
using vellmar::VillageScene;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;
using Spot = vellmar::HotbarTutorialSpotlight;

bool chinese() { return engine::locale().rfind("zh", 0) == 0; }

// A stand-in for the lesson's card: a dark panel with a title and a wrapped body.
struct Card {
  ui::PanelContainer* panel = nullptr;
  ui::Label* title = nullptr;
  ui::Label* body = nullptr;
};

// The spotlight mounted as the lesson mounts it: veil, guides, card, above the scene.
class SpotlightStage : public ui::Control {
 public:
  SpotlightStage() : Control("SpotlightStage") {
    set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    set_mouse_filter(ui::MouseFilter::IGNORE);
    set_z_index(95);
    mask = add_child(std::make_unique<vellmar::SpotlightMask>());
    auto* decor = add_child(std::make_unique<vellmar::SpotlightDecorLayer>());
    decor->draw_guides = [this](ui::Canvas& canvas) {
      Spot::Inputs in = inputs_;
      in.card = card.panel;
      in.card_body = card.body;
      spot.sync(in, mask);
      spot._draw_decor(canvas);
    };
    ui::StyleBox box;
    box.bg_color = engine::Color::rgb8(0x1F2A33);
    box.border_width = 1.5f;
    box.border_color = engine::Color::rgb8(0x8C7440);
    box.corner_radius = 10;
    box.content_margin = {18, 12, 18, 12};
    box.shadow_color = {0.1f, 0.07f, 0.05f, 0.45f};
    box.shadow_size = 10;
    box.shadow_offset = {0, 4};
    card.panel = add_child(std::make_unique<ui::PanelContainer>("Card"));
    card.panel->add_theme_stylebox_override("panel", ui::make_style(box));
    auto* column = card.panel->add_child(std::make_unique<ui::VBoxContainer>("Column"));
    card.title = column->add_child(std::make_unique<ui::Label>("Title"));
    card.title->add_theme_font_size_override("font_size", 17);
    card.title->add_theme_color_override("font_color", Spot::GOLD_BRIGHT);
    card.body = column->add_child(std::make_unique<ui::Label>("Body"));
    card.body->set_autowrap(true);
    card.body->add_theme_font_size_override("font_size", 14);
    card.body->add_theme_color_override("font_color", vellmar::HudArt::PEARL);
    hide();
  }

  void show_step(const Spot::Inputs& in, std::string title, std::string body) {
    inputs_ = in;
    inputs_.overlay = this;
    card.title->set_text(std::move(title));
    card.body->set_text(std::move(body));
    show();
  }

  Spot spot;
  vellmar::SpotlightMask* mask = nullptr;
  Card card;

 private:
  Spot::Inputs inputs_;
};

void carry(vellmar::Village& v) {
  v.player["bag"] = Grid::pocket("pack_cloth");
  v.player["pack_kind"] = "pack_cloth";
  v.player.erase("hotbar");  // each shot starts from the same empty belt
  vellmar::Homestead::initialize(v.player);
  const engine::Value none = engine::Value::object();
  Grid::store_piece(v.player["bag"], "wood", none, 12);
  Grid::store_piece(v.player["bag"], "rock", none, 7);
  Grid::store_piece(v.player["hotbar"], "wood_axe", none, 1);
}

// Moves the player next to the site, in reach of it.
bool stand_by(VillageScene& s, int site) {
  const vellmar::MapPoint lot = vellmar::Land::lot_point(site);
  for (double dy : {0.9, -0.9, 0.0, 1.4, -1.4})
    for (double dx : {0.0, 0.9, -0.9, 1.4, -1.4}) {
      s.sim().player["x"] = lot.x + dx;
      s.sim().player["y"] = lot.y + dy;
      if (s.pioneer.in_reach("site", site) || s.pioneer.in_reach("station", site)) return true;
    }
  return false;
}

// A starter locker with the starter tools on open grass, the player beside it; -1 when none fits.
int starter_locker(VillageScene& s) {
  vellmar::Village& v = s.sim();
  for (int y = 14; y < 40; ++y)
    for (int x = 8; x < 26; ++x) {
      const int site = vellmar::Land::index({x, y});
      if (v.building_at(site) >= 0 || v.land.ground[site] != vellmar::Land::GRASS) continue;
      v.add_house(site, "locker");
      if (stand_by(s, site)) {
        (*v.house(site))["starter"] = true;
        vellmar::ItemGridRecord& shelf = vellmar::inventory_grid(*v.house(site));
        const engine::Value none = engine::Value::object();
        for (const char* tool : {"sickle", "wood_axe", "hoe", "watering_can"})
          Grid::store_piece(shelf, tool, none, 1);
        return site;
      }
      v.houses.erase(std::to_string(site));
      v.land.register_lots(v.houses);
    }
  return -1;
}

// The shelf's hoe cell; (0, 0) when it has none.
Grid::Cell hoe_cell(const vellmar::Board* shelf) {
  const engine::Value* pieces = engine::find(shelf->board, "pieces");
  if (pieces && pieces->is_array())
    for (const engine::Value& p : *pieces)
      if (engine::get_text(p, "item") == "hoe")
        return {int(engine::get_int(p, "x")), int(engine::get_int(p, "y"))};
  return {0, 0};
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "spotlight_shots") {
    auto made = std::make_unique<VillageScene>();
    vellmar::Catalog::init();
    vellmar::Village& v = made->sim();
    v.player["intro_seen"] = true;
    v.player["training"] = "free";
    VillageScene& scene = mount(std::move(made));
    stage_ = scene.add_child(std::make_unique<SpotlightStage>());
    const auto step_one = [this](VillageScene& s, double elapsed, bool dragging) {
      carry(s.sim());
      const int site = starter_locker(s);
      if (site < 0) return;
      s.open_pack_on("storage", site);
      // The lesson asks the screen for the layout that keeps the source next to the belt.
      s.pack_view->set_lesson_source(s.pack_view->shelf);
      Spot::Inputs in;
      in.step = Spot::Step::PLACE_IN_HOTBAR;
      in.elapsed = elapsed;
      in.dragging = dragging;
      Spot::read_pack(in, s.pack_view);
      in.source_board = s.pack_view->shelf;
      in.source_cell = hoe_cell(s.pack_view->shelf);
      in.dest_cell = {1, 0};
      stage_->show_step(in,
                        chinese() ? "1 / 2  把锄头放进快捷栏" : "1 / 2  Put the hoe on your belt",
                        chinese() ? "把锄头从储物柜拖到下方快捷栏里发亮的格子，也可以点一下锄头。"
                                  : "Drag the hoe from the locker to the glowing cell of the belt "
                                    "below, or tap the hoe.");
    };
    shots_.push_back(
        {"spotlight_step1", [step_one](VillageScene& s) { step_one(s, 0.45, false); }});
    shots_.push_back(
        {"spotlight_step1_dragging", [step_one](VillageScene& s) { step_one(s, 0.45, true); }});
    // Scrolled away on purpose: the next frames must bring the boards back under their holes.
    shots_.push_back({"spotlight_step1_scrolled", [step_one](VillageScene& s) {
                        step_one(s, 1.1, false);
                        if (ui::ScrollContainer* h = s.pack_view->holder())
                          h->set_scroll_vertical(200);
                      }});
    shots_.push_back(
        {"spotlight_step2", [this](VillageScene& s) {
           carry(s.sim());
           Grid::store_piece(s.sim().player["hotbar"], "hoe", engine::Value::object(), 1);
           if (s.toolbar) s.toolbar->refresh();
           Spot::Inputs in;
           in.step = Spot::Step::SELECT_HOTBAR;
           in.elapsed = 0.2;
           if (s.toolbar && s.toolbar->slots.size() > 1) in.slot_button = s.toolbar->slots[1];
           stage_->show_step(in, chinese() ? "2 / 2  拿起锄头" : "2 / 2  Take up the hoe",
                             chinese() ? "按 2 键或点一下这一格，把锄头拿在手上。"
                                       : "Press 2 or tap this slot to hold the hoe.");
         }});
    shots_.push_back({"spotlight_tab_guide", [this](VillageScene& s) {
                        Spot::Inputs in;
                        in.step = Spot::Step::OPEN_TAB;
                        in.elapsed = 0.3;
                        auto it = s.nav_buttons.find("行囊");
                        if (it != s.nav_buttons.end()) in.tab_button = it->second;
                        stage_->show_step(in, engine::tr("TUTORIAL_TAB_BAG_SEED_TITLE"),
                                          engine::tr("TUTORIAL_TAB_BAG_SEED_BODY"));
                      }});
    for (vellmar::checks::SceneShot& shot : shots_)
      shot.tear_down = [this](VillageScene& s) {
        stage_->hide();
        s.pack_view->set_lesson_source(nullptr);
        s.change_tab("");
        s.pack_view->close();
      };
  }

 private:
  SpotlightStage* stage_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "spotlight_shots", argc, argv, 2000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
