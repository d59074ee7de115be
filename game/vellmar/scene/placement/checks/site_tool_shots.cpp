// Screenshots of the site tools in the real renderer: a house being moved over a free plot and
// over the river, the demolish card for a home with residents and for a planted field, a water
// mill's chest pick, and the pad cursor held at the edge of the safe area; one PNG each into the
// folder given.
//
//   site_tool_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/keys.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/ui.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/construction/construction_placement.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::Land;
using vellmar::MapPoint;
using vellmar::VillageScene;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

// Puts the player a little south of the point, with the camera on it.
void look_at(VillageScene& s, MapPoint at) {
  vellmar::checks::stand_and_look(s, {at.x, at.y + 1.2}, at);
}

// The first cell from the start, row by row, where the kind may stand.
int free_cell(vellmar::Village& v, const char* kind, int x0, int y0) {
  std::string refusal;
  for (int y = y0; y < y0 + 16; ++y)
    for (int x = x0; x < x0 + 16; ++x) {
      refusal = vellmar::placement_error_relocate(v, kind, {Land::index({x, y})}, -1, -1);
      if (refusal.empty()) return Land::index({x, y});
    }
  std::fprintf(stderr, "site_tool_shots: no plot for %s (%s)\n", kind, refusal.c_str());
  return -1;
}

// A water mill on the river bank with three chests beside it; its site, -1 when none fits.
int mill_with_chests(vellmar::Village& v) {
  for (int y = 10; y < 40; ++y)
    for (int x = 1; x < 30; ++x) {
      const int site = Land::index({x, y});
      if (!vellmar::placement_error_relocate(v, "water_pestle", {site}, -1, -1).empty()) continue;
      std::vector<int> chests;
      for (const auto& [dx, dy] : {std::pair{0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}})
        for (int q = 1; q <= 4 && chests.size() < 3; ++q) {
          const int c = Land::index({x + dx, y + dy});
          if (c < 0) continue;
          const int plot = c + q * Land::CELL_COUNT;
          if (vellmar::placement_error_relocate(v, "locker", {plot}, -1, -1).empty()) {
            v.add_house(plot, "locker");
            chests.push_back(plot);
            break;
          }
        }
      if (chests.size() < 3) {
        for (const int c : chests) v.houses.erase(std::to_string(c));
        v.land.register_lots(v.houses);
        continue;
      }
      v.add_house(site, "water_pestle");
      return site;
    }
  return -1;
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "site_tool_shots") {
    // The building table the placement checks read, as the village profile fills it in the game.
    vellmar::Catalog::init();
    vellmar::Village::init();
    auto made = std::make_unique<VillageScene>();
    vellmar::Village& v = made->sim();
    v.player["intro_seen"] = true;
    v.player["training"] = "done";
    v.player["welcome_hint_seen"] = true;
    v.player["guide_step"] = 6;
    v.player["harvested"] = 1;
    v.day = 3;
    mount(std::move(made));
    // The village is set up once the scene stands; the terrain builds over the first frames.
    shots_.push_back({"", [this](VillageScene& s) { set_up(s); }, nullptr, nullptr, 300});
    shots_.push_back({"relocate_valid",
                      [this](VillageScene& s) {
                        s.begin_relocate_building(home_);
                        const int to = free_cell(s.sim(), "home", Land::cell(home_).x + 2,
                                                 Land::cell(home_).y);
                        s.pending_build_lot = to;
                        s.world->preview("relocate", to);
                        s._sync_placement_bar();
                        look_at(s, point(to));
                      },
                      nullptr, nullptr, 40});
    shots_.push_back({"relocate_invalid",
                      [this](VillageScene& s) {
                        // Over the manor itself: the plot is taken.
                        const int to = s.sim().manor_site;
                        s.pending_build_lot = to;
                        s.world->preview("relocate", to);
                        s._sync_placement_bar();
                        look_at(s, point(to));
                      },
                      nullptr, nullptr, 40});
    shots_.push_back({"demolish_home",
                      [this](VillageScene& s) {
                        s.cancel_placement();
                        look_at(s, point(home_));
                        s.prompt_demolish_site(home_);
                      },
                      nullptr, nullptr, 40});
    shots_.push_back({"demolish_field",
                      [this](VillageScene& s) {
                        s._close_demolish_confirm();
                        look_at(s, point(field_));
                        s.choose("fill_field");
                        s.invest(field_);
                      },
                      nullptr, nullptr, 40});
    shots_.push_back({"chest_pick",
                      [this](VillageScene& s) {
                        s._close_demolish_confirm();
                        s.cancel_placement();
                        if (mill_ >= 0) s.begin_mill_chest_selection(mill_, true);
                      },
                      nullptr, nullptr, 60});
    // The camera settles back on the avatar with the cottage tool in pad mode; then the cursor
    // steps east until the view pans to keep it inside the safe area.
    shots_.push_back({"",
                      [](VillageScene& s) {
                        if (s.tool() == "mill_chest") s._finish_mill_chest_selection();
                        if (s.building_book) s.building_book->close(true);
                        game::Controls::state().mode = game::Controls::PAD;
                        s.choose("home");
                      },
                      nullptr, nullptr, 60});
    shots_.push_back({"pad_cursor_edge",
                      [](VillageScene& s) {
                        for (int i = 0; i < 24; ++i) {
                          s.handle_pad_button(engine::PAD_BUTTON_DPAD_RIGHT, true);
                          s.handle_pad_button(engine::PAD_BUTTON_DPAD_RIGHT, false);
                        }
                      },
                      nullptr, nullptr, 40});
  }

 private:
  void set_up(VillageScene& s) {
    vellmar::Village& v = s.sim();
    v.clock = 0.45;  // late morning light
    const vellmar::Cell manor = Land::cell(v.manor_site);
    home_ = free_cell(v, "home", manor.x - 3, manor.y + 3);
    if (home_ >= 0) {
      v.add_house(home_, "home");
      for (int i = 0; i < 2; ++i)
        vellmar::Residents::recruit_person(v, v.take_serial(), home_, home_);
    }
    // A tilled field on a quarter of a free cell east of the home.
    field_ = free_cell(v, "home", manor.x + 3, manor.y + 3);
    if (field_ >= 0) field_ += Land::CELL_COUNT;
    if (field_ >= 0) {
      v.add_house(field_, "farm");
      (*v.house(field_))["crop"] = "rice";
    }
    mill_ = mill_with_chests(v);
    if (home_ < 0 || field_ < 0 || mill_ < 0)
      fail("no room for home " + std::to_string(home_) + ", field " + std::to_string(field_) +
           " or mill " + std::to_string(mill_));
    look_at(s, point(home_));
  }

  MapPoint point(int plot) const { return plot >= 0 ? Land::lot_point(plot) : MapPoint{8, 14}; }

  int home_ = -1, field_ = -1, mill_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "site_tool_shots", argc, argv, 2000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
