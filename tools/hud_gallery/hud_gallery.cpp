// Shows the village scene with its heads-up widgets in the real renderer, for screenshots: the
// vital bars, the sundial by day or night in clear weather, rain or snow, the tracked quest card,
// and the quest waypoint as a beacon or, with the player walked away, as an edge compass.
//
//   hud_gallery --offscreen --window 1280x720 --lang zh_CN|en --weather=clear|rain|snow
//               [--night] [--compass] --screenshot F.png
#include <cstdio>
#include <memory>
#include <string>

#include "engine/input/input.hpp"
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
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/goods.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_weather.hpp"

namespace {

using engine::ui::vec2;

struct Look {
  std::string weather = "clear";
  bool night = false;
  bool compass = false;
};

// A day of the season range, an hour of daylight and, when the village's own weather gives none,
// another weather seed, at which rain or snow falls thickly enough to show.
void find_weather(vellmar::Village& v, std::int64_t from, std::int64_t to) {
  const std::int64_t own = v.weather_seed;
  for (std::int64_t seed = own; seed < own + 40; ++seed) {
    v.weather_seed = seed;
    for (std::int64_t day = from; day <= to; ++day) {
      for (int step = 0; step <= 20; ++step) {
        v.day = day;
        v.clock = 0.35 + 0.02 * step;
        if (vellmar::precipitation_strength(v) > 0.3) return;
      }
    }
  }
}

class Gallery final : public game::GalleryClient {
 public:
  Gallery(engine::Platform& platform, const Look& look) : GalleryClient(platform) {
    fit();
    auto root = std::make_unique<engine::ui::Control>("Gallery");
    root->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    root->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    root->set_theme(vellmar::HudArt::theme());
    root_ = tree_.root()->add_child(std::move(root));
    auto scene = std::make_unique<vellmar::VillageScene>();
    vellmar::Village& v = scene->sim();
    v.player["intro_seen"] = true;
    v.player["training"] = "free";
    v.player["hp"] = 64.3;
    v.player["stamina"] = 12.5;
    const std::int64_t year = vellmar::Calendar::SEASON_DAYS * 4;
    if (look.weather == "rain") find_weather(v, 1, year * 3 / 4);
    if (look.weather == "snow") find_weather(v, year * 3 / 4 + 1, year);
    if (look.weather == "clear") {
      v.day = 3;
      v.clock = look.night ? 0.93 : 0.5;  // before the night's cut-off, when one passes out
      for (std::int64_t day = 3; day < year * 3 / 4 && vellmar::precipitation_strength(v) > 0.15;
           ++day)
        v.day = day;
    }
    if (look.compass) {
      const vellmar::Cell home = vellmar::Land::cell(v.manor_site);
      v.player["x"] = double(home.x) - 14;
      v.player["y"] = double(home.y) - 10;
    }
    scene_ = root_->add_child(std::move(scene));
  }

  void frame(double dt) override {
    fit();
    tree_.process_frame(dt);
  }

 private:
  engine::ui::Control* root_ = nullptr;
  vellmar::VillageScene* scene_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  if (int code = game::start_program("hud_gallery", argc, argv, start); code >= 0) return code;
  Look look;
  for (const std::string& a : start.options.start_arguments) {
    if (a.rfind("--weather=", 0) == 0) {
      look.weather = a.substr(10);
    } else if (a == "--night") {
      look.night = true;
    } else if (a == "--compass") {
      look.compass = true;
    } else {
      std::fprintf(stderr, "hud_gallery: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  // Key caps name the keys bound to the game's commands, as in the game.
  game::Controls::add_game_actions(engine::Input::current().map());
  return game::run_gallery(start, 150, [&](engine::Platform& platform) {
    return std::make_unique<Gallery>(platform, look);
  });
}
