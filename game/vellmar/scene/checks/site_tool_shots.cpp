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
#include "engine/platform/main_loop.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "game/app/program_start.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/construction/construction_placement.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::Land;
using vellmar::MapPoint;
using vellmar::VillageScene;

// Puts the player a little south of the point, with the camera on it.
void look_at(VillageScene& s, MapPoint at) {
  s.sim().player["x"] = at.x;
  s.sim().player["y"] = at.y + 1.2;
  s.world->focus = at;
  s.refit();
  s.world->display(0.0);
  if (s.view3d) s.view3d->sync(0.0, 0.0);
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
      for (const auto [dx, dy] : {std::pair{0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}})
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

struct Shot {
  std::string name;
  std::function<void(VillageScene&)> set_up;
  int frames;
};

class Shots final : public engine::FrameClient {
 public:
  Shots(engine::Platform& platform, std::string out) : platform_(platform), out_(std::move(out)) {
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
    made->set_process(false);
    made->movement = [] { return engine::ui::vec2{0.0f}; };
    auto host = std::make_unique<engine::ui::Control>("Host");
    host->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    scene_ = tree_.root()->add_child(std::move(host))->add_child(std::move(made));
    // The village is set up once the scene stands; the terrain builds over the first frames.
    shots_.push_back({"", [this](VillageScene& s) { set_up(s); }, 300});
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
                      40});
    shots_.push_back({"relocate_invalid",
                      [this](VillageScene& s) {
                        // Over the manor itself: the plot is taken.
                        const int to = s.sim().manor_site;
                        s.pending_build_lot = to;
                        s.world->preview("relocate", to);
                        s._sync_placement_bar();
                        look_at(s, point(to));
                      },
                      40});
    shots_.push_back({"demolish_home",
                      [this](VillageScene& s) {
                        s.cancel_placement();
                        look_at(s, point(home_));
                        s.prompt_demolish_site(home_);
                      },
                      40});
    shots_.push_back({"demolish_field",
                      [this](VillageScene& s) {
                        s._close_demolish_confirm();
                        look_at(s, point(field_));
                        s.choose("fill_field");
                        s.invest(field_);
                      },
                      40});
    shots_.push_back({"chest_pick",
                      [this](VillageScene& s) {
                        s._close_demolish_confirm();
                        s.cancel_placement();
                        if (mill_ >= 0) s.begin_mill_chest_selection(mill_, true);
                      },
                      60});
    // The camera settles back on the avatar with the cottage tool in pad mode; then the cursor
    // steps east until the view pans to keep it inside the safe area.
    shots_.push_back({"",
                      [](VillageScene& s) {
                        if (s.tool() == "mill_chest") s._finish_mill_chest_selection();
                        if (s.building_book) s.building_book->close();
                        game::Controls::state().mode = game::Controls::PAD;
                        s.choose("home");
                      },
                      60});
    shots_.push_back({"pad_cursor_edge",
                      [](VillageScene& s) {
                        for (int i = 0; i < 24; ++i) {
                          s.handle_pad_button(engine::PAD_BUTTON_DPAD_RIGHT, true);
                          s.handle_pad_button(engine::PAD_BUTTON_DPAD_RIGHT, false);
                        }
                      },
                      40});
  }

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
      std::fprintf(stderr, "site_tool_shots: no room for home %d, field %d or mill %d\n", home_,
                   field_, mill_);
    look_at(s, point(home_));
  }

  MapPoint point(int plot) const { return plot >= 0 ? Land::lot_point(plot) : MapPoint{8, 14}; }
  bool wants_quit() const override { return next_ >= shots_.size() && waiting_ == 0; }
  bool failed() const { return failed_ || home_ < 0 || field_ < 0 || mill_ < 0; }

  void frame(double dt) override {
    const engine::Size d = platform_.drawable_size();
    gui_.set_window_size({float(d.width), float(d.height)});
    tree_.process_frame(dt);
    scene_->frame(dt);
    if (waiting_ > 0 || next_ >= shots_.size()) return;
    shots_[next_].set_up(*scene_);
    waiting_ = shots_[next_].frames;
  }

  void draw(engine::Renderer& renderer, int width, int height) override {
    gui_.set_window_size({float(width), float(height)});
    game::render_world_pictures(tree_, renderer);
    renderer.clear(engine::ui::ink::PAPER);
    list_.clear();
    gui_.draw(list_);
    const engine::ui::vec2 offset = gui_.canvas_offset();
    renderer.draw(list_, engine::DrawTransform{gui_.scale(), {offset.x, offset.y}});
    if (waiting_ == 0 || --waiting_ > 0) return;
    if (shots_[next_].name.empty()) return void(++next_);
    const std::string path = out_ + "/" + shots_[next_].name + ".png";
    if (renderer.save_screenshot(path) != engine::Error::OK) {
      std::fprintf(stderr, "site_tool_shots: cannot write %s\n", path.c_str());
      failed_ = true;
    }
    ++next_;
  }

 private:
  engine::Platform& platform_;
  std::string out_;
  engine::SceneTree tree_;
  engine::ui::Gui gui_{tree_};
  VillageScene* scene_ = nullptr;
  std::vector<Shot> shots_;
  std::size_t next_ = 0;
  int waiting_ = 0;
  bool failed_ = false;
  int home_ = -1, field_ = -1, mill_ = -1;
  engine::DrawList list_;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  if (int code = game::start_program("site_tool_shots", argc, argv, start); code >= 0) return code;
  std::string out = ".";
  for (const std::string& a : start.options.start_arguments)
    if (a.rfind("--out=", 0) == 0) out = a.substr(6);
  engine::LoopSettings& loop = start.loop;
  loop.fixed_dt = 1.0 / 60.0;
  loop.pace = false;
  loop.max_frames = 2000;
  int code = 0;
  bool failed = false;
  {
    Shots shots(*start.platform, out);
    code = engine::run_loop(*start.platform, shots, std::move(loop));
    failed = shots.failed();
  }
  game::finish_program(start);
  return code != 0 ? code : failed ? 1 : 0;
}
