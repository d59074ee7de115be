// Shows the village scene while placing and managing construction, in the real renderer, for
// screenshots: the placement bar over an open or a refused plot, a priced stone road with its
// bend, a bridge's second bank, a road's order sheet with the hire row, the cancel confirmation
// and the cancel markers over the sites.
//
//   placement_gallery --offscreen --window 1280x720 --lang zh_CN|en [--touch]
//                     --look=house|refused|road|bridge|sheet|cancel|markers --screenshot F.png
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "engine/platform/launch_options.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "game/app/gallery_client.hpp"
#include "game/app/program_start.hpp"
#include "game/app/village_rules.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/construction/construction_placement.hpp"
#include "game/vellmar/data/goods.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::Land;
using vellmar::Village;

constexpr int SET_UP_FRAME = 20;

int cell(int x, int y) { return Land::index({x, y}); }

// The nearest cell to (x, y), searched in growing squares, that the kind may be placed on.
int open_near(Village& v, const char* kind, int x, int y) {
  for (int r = 0; r < 10; ++r)
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        const int c = cell(x + dx, y + dy);
        if (c >= 0 && vellmar::placement_error(v, kind, {c}).empty()) return c;
      }
  return -1;
}

// The water cell nearest to (x, y).
int nearest_water(const Village& v, int x, int y) {
  for (int r = 0; r < 16; ++r)
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        const int c = cell(x + dx, y + dy);
        if (c >= 0 && v.land.ground[c] == Land::WATER) return c;
      }
  return -1;
}

void add_resident(Village& v, const std::string& name) {
  vellmar::ResidentRecord person = v.actor(v.take_serial(), name, v.manor_site);
  person["hp"] = 100;
  person["hunger"] = 80.0;
  person["mood"] = 60.0;
  person["job"] = -1;
  person["contract"] = -1;
  person["cargo"] = "";
  person["load"] = 0;
  v.people.push_back(std::move(person));
}

class Gallery final : public game::GalleryClient {
 public:
  Gallery(engine::Platform& platform, std::string look, bool touch)
      : GalleryClient(platform), look_(std::move(look)), touch_(touch) {
    fit();
    auto root = std::make_unique<engine::ui::Control>("Gallery");
    root->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    root->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    root->set_theme(vellmar::HudArt::theme());
    root_ = tree_.root()->add_child(std::move(root));
    auto scene = std::make_unique<vellmar::VillageScene>();
    Village& v = scene->sim();
    v.player["intro_seen"] = true;
    v.player["training"] = "free";
    v.player["welcome_hint_seen"] = true;
    v.day = 3;
    v.clock = 0.45;
    v.copper = 400;
    vellmar::Grid::store_piece(v.player["bag"], "wood", engine::Value::object(), 40);
    vellmar::Grid::store_piece(v.player["bag"], "rock", engine::Value::object(), 40);
    scene_ = root_->add_child(std::move(scene));
  }

  void frame(double dt) override {
    fit();
    if (game::Controls::mode() != (touch_ ? game::Controls::TOUCH : game::Controls::KEYBOARD))
      game::Controls::state().mode = touch_ ? game::Controls::TOUCH : game::Controls::KEYBOARD;
    if (++frames_ == SET_UP_FRAME) set_up();
    tree_.process_frame(dt);
  }


 private:
  // Puts the scene into the look, as the player's clicks would.
  void set_up() {
    vellmar::VillageScene& s = *scene_;
    Village& v = s.sim();
    const vellmar::MapPoint me = s.pioneer.point();
    const int x = int(me.x), y = int(me.y);
    // A plot waits for the confirm button on touch; with the mouse the hovered plot is previewed.
    const auto point_at = [&](int plot) {
      if (touch_) s.pending_build_lot = plot;
      s.world->preview(s.tool(), plot);
      s._sync_placement_bar();
    };
    if (look_ == "house") {
      s.choose("home");
      point_at(open_near(v, "home", x + 2, y + 1));
    } else if (look_ == "refused") {
      s.choose("home");
      const int wet = nearest_water(v, x + 3, y + 2);
      point_at(wet);
      if (!touch_) s.invest(wet);  // the click is refused and says why
    } else if (look_ == "road") {
      s.choose("stone");
      const int start = open_near(v, "stone", x - 1, y + 2);
      s.invest(start);
      const vellmar::Cell a = Land::cell(start);
      // The first L-shaped run from the start that can be built and paid for.
      constexpr std::array<std::pair<int, int>, 6> ends = {
          {{-3, 2}, {-2, 3}, {3, -2}, {-3, -2}, {2, 3}, {3, 2}}};
      for (const auto& [dx, dy] : ends) {
        s.invest(cell(a.x + dx, a.y + dy));
        if (s.world->preview_ok && s.world->road.has_bend) break;
      }
    } else if (look_ == "bridge") {
      for (int row = 12; row < Land::H - 4; ++row)
        for (int col = 1; col + 2 < Land::W; ++col) {
          if (v.land.ground[cell(col, row)] != Land::GRASS) continue;
          int east = col + 1;
          while (east < Land::W && v.land.ground[cell(east, row)] == Land::WATER) ++east;
          std::vector<int> span;
          if (east == col + 1 || east >= Land::W ||
              !vellmar::bridge_plan(v, cell(col, row), cell(east, row), "bridge", span).ok)
            continue;
          v.player["x"] = double(col) - 1.0;
          v.player["y"] = double(row) + 1.0;
          s.world->focus = {double(col) - 1.0, double(row) + 1.0};
          s.refit();
          s.choose("bridge");
          s.invest(cell(col, row));
          point_at(cell(east, row));
          return;
        }
    } else if (look_ == "sheet") {
      add_resident(v, "阿福");
      add_resident(v, "春生");
      const int start = open_near(v, "earth", x + 1, y + 2);
      vellmar::place_order(v, "earth", {start, start + 1, start + 2});
      s._open_order_modal(v.serial);
    } else if (look_ == "cancel") {
      vellmar::place_order(v, "home", {open_near(v, "home", x + 2, y + 1)});
      s.prompt_cancel_order(v.serial);
    } else if (look_ == "markers") {
      vellmar::place_order(v, "home", {open_near(v, "home", x + 2, y + 1)});
      vellmar::place_order(v, "warehouse", {open_near(v, "warehouse", x - 2, y + 2)});
    }
  }


  std::string look_;
  bool touch_ = false;
  int frames_ = 0;
  engine::ui::Control* root_ = nullptr;
  vellmar::VillageScene* scene_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  if (int code = game::start_program("placement_gallery", argc, argv, start); code >= 0)
    return code;
  std::string look = "house";
  bool touch = false;
  for (const std::string& a : start.options.start_arguments) {
    if (a.rfind("--look=", 0) == 0) {
      look = a.substr(7);
    } else if (a == "--touch") {
      touch = true;
    } else {
      std::fprintf(stderr, "placement_gallery: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  return game::run_gallery(start, 90, [&](engine::Platform& platform) {
    return std::make_unique<Gallery>(platform, look, touch);
  });
}
