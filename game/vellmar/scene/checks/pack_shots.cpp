// Screenshots of the pack screen in the real renderer, one PNG per mode into the folder given:
// the personal view, a warehouse's stock of 24 cells, the manor workbench, the home chest and
// the goods lying on a ground cell. `--touch` plays with the touch sizes.
//
//   pack_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR [--touch]
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "game/app/figure_programs.hpp"
#include "game/app/program_start.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/story_stand_ins.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::Grid;
using vellmar::VillageScene;

// Walks a list of named set-ups over one seeded village and saves a picture of each. Frame runs
// the tree and the scene, then, when no countdown is running, closes the previous screen, calls
// the next set-up and starts a countdown. Draw paints the interface and counts down; the draw that
// reaches zero saves the PNG and moves on to the next entry. The set-ups share the same village,
// so goods, position and the indoor flag carry over from one to the next, and their order matters.
struct Shot {
  // Also the file name: "pack_ground" is saved as pack_ground.png in the output folder.
  std::string name;
  std::function<void(VillageScene&)> set_up;
};

// Fills the player's bag, hotbar and purse. Only the first set-up calls it, so the later pictures
// rely on what it left behind. The bag is replaced by a fresh pocket before anything is stored,
// since goods put in earlier would be lost with the old one.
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

// Moves the player next to the site, in reach of it.
bool stand_by(VillageScene& s, int site) {
  // Tries 25 offsets around the lot and keeps the first in reach. For a lot at (10, 20) the first
  // try is (10, 20.9), then (10.9, 20.9); the lot's own point comes eleventh. On success the
  // player stays where the test passed; on failure at the last offset, (-1.4, -1.4).
  const vellmar::MapPoint lot = vellmar::Land::lot_point(site);
  for (double dy : {0.9, -0.9, 0.0, 1.4, -1.4})
    for (double dx : {0.0, 0.9, -0.9, 1.4, -1.4}) {
      s.sim().player["x"] = lot.x + dx;
      s.sim().player["y"] = lot.y + dy;
      // Either kind of reach is enough, so one helper serves plain sites and stations.
      if (s.pioneer.in_reach("site", site) || s.pioneer.in_reach("station", site)) return true;
    }
  return false;
}

// A building of the kind on open grass with the player in reach; -1 when none fits.
int build_beside(VillageScene& s, const char* kind) {
  // Scans rows 14 to 39 and columns 8 to 25, skipping cells that are built on or not grass. The
  // building has to stand before reach can be tested, so each candidate is really added and taken
  // back if the player can't get near.
  vellmar::Village& v = s.sim();
  for (int y = 14; y < 40; ++y)
    for (int x = 8; x < 26; ++x) {
      const int site = vellmar::Land::index({x, y});
      if (v.building_at(site) >= 0 || v.land.ground[site] != vellmar::Land::GRASS) continue;
      v.add_house(site, kind);
      if (stand_by(s, site)) return site;
      // Undoes the trial: houses are keyed by the site index written as text, and the lots are
      // registered again so that the land no longer counts the removed building.
      v.houses.erase(std::to_string(site));
      v.land.register_lots(v.houses);
    }
  return -1;
}

// Does nothing while the scene has no manor stage. The flag stays as set until the next call,
// which is why the ground picture turns it off after the two indoor ones.
void set_inside(VillageScene& s, bool inside) {
  if (s.manor_stage) s.manor_stage->player_inside = inside;
}

class Shots final : public engine::FrameClient {
 public:
  Shots(engine::Platform& platform, std::string out, bool touch)
      : platform_(platform), out_(std::move(out)), touch_(touch) {
    auto made = std::make_unique<VillageScene>();
    vellmar::Catalog::init();  // item rules, names and icons, as the village profile loads them
    vellmar::Village& v = made->sim();
    v.player["intro_seen"] = true;
    v.player["training"] = "free";
    // The tree must not run the scene by itself, because frame() calls the scene directly; with
    // both, it would advance twice per step.
    made->set_process(false);
    // No walking input, so the player stays where a set-up puts him.
    made->movement = [] { return engine::ui::vec2{0.0f}; };
    auto host = std::make_unique<engine::ui::Control>("Host");
    host->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    // The tree owns the host and the scene from here on; scene_ is only a borrowed pointer, valid
    // as long as tree_ lives.
    scene_ = tree_.root()->add_child(std::move(host))->add_child(std::move(made));
    if (touch_) game::Controls::state().mode = game::Controls::TOUCH;
    shots_.push_back({"pack_personal", [](VillageScene& s) {
                        carry(s.sim());
                        s.open_pack_on("", -1);
                      }});
    shots_.push_back({"pack_building", [](VillageScene& s) {
                        const int site = build_beside(s, "warehouse");
                        if (site < 0) return;
                        // A reference into the house record, so the assignment below replaces the
                        // warehouse's real stock with an empty grid of 6 by 4, the 24 cells of the
                        // picture.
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
                        s.pack_view->open(s.pack_link.get(), -1, true);
                      }});
    shots_.push_back({"pack_chest", [](VillageScene& s) {
                        set_inside(s, true);
                        const engine::Value none = engine::Value::object();
                        Grid::store_piece(s.sim().home_chest, "cloth", none, 3);
                        s.pack_view->open_indoor_chest(s.pack_link.get());
                      }});
    shots_.push_back({"pack_ground", [](VillageScene& s) {
                        set_inside(s, false);
                        vellmar::Village& v = s.sim();
                        // The player stands at fractional coordinates, while goods lie on whole
                        // cells: x 12.4 and y 20.9 round to cell (12, 21). The goods are dropped
                        // on that cell and the pack is opened on the same one.
                        const int cell = vellmar::Land::index(
                            {int(std::lround(engine::get_real(v.player, "x"))),
                             int(std::lround(engine::get_real(v.player, "y")))});
                        vellmar::drop_goods(v, cell, "pack_cloth", 1, v.manor_site);
                        vellmar::drop_goods(v, cell, "hay", 5, v.manor_site);
                        vellmar::settle_ground(v, 60.0);
                        s.open_pack_on("ground", cell);
                      }});
  }

  // next_ moves on only after a picture's countdown has ended, so the last one is written before
  // the loop may stop.
  bool wants_quit() const override { return next_ >= shots_.size() && waiting_ == 0; }
  bool failed() const { return failed_; }

  void frame(double dt) override {
    const engine::Size d = platform_.drawable_size();
    gui_.set_window_size({float(d.width), float(d.height)});
    tree_.process_frame(dt);
    scene_->frame(dt);
    // While a countdown runs, the tree and scene keep moving but no new set-up starts. Draw alone
    // lowers the counter.
    if (waiting_ > 0) return;
    if (next_ >= shots_.size()) return;
    // Each set-up opens its screen from a closed state. The first has nothing before it to close.
    if (next_ > 0) {
      scene_->change_tab("");
      scene_->pack_view->close();
    }
    shots_[next_].set_up(*scene_);
    waiting_ = 20;  // the drawer's and the windows' motions settle
  }

  void draw(engine::Renderer& renderer, int width, int height) override {
    gui_.set_window_size({float(width), float(height)});
    game::render_world_pictures(tree_, renderer);
    renderer.clear(engine::ui::ink::PAPER);
    list_.clear();
    gui_.draw(list_);
    const engine::ui::vec2 offset = gui_.canvas_offset();
    renderer.draw(list_, engine::DrawTransform{gui_.scale(), {offset.x, offset.y}});
    // The zero test comes first, so an idle counter never goes negative. Starting from 20,
    // nineteen draws return here and the twentieth saves.
    if (waiting_ == 0 || --waiting_ > 0) return;
    const std::string path = out_ + "/" + shots_[next_].name + ".png";
    if (renderer.save_screenshot(path) != engine::Error::OK) {
      std::fprintf(stderr, "pack_shots: cannot write %s\n", path.c_str());
      failed_ = true;
    }
    // Advances even when the file could not be written, so the remaining pictures are still
    // attempted and the failure shows in the exit code.
    ++next_;
  }

 private:
  engine::Platform& platform_;
  std::string out_;
  engine::SceneTree tree_;
  // Built from tree_, so it has to stay declared after it: members are constructed in order of
  // declaration and destroyed in reverse.
  engine::ui::Gui gui_{tree_};
  VillageScene* scene_ = nullptr;
  bool touch_ = false;
  std::vector<Shot> shots_;
  std::size_t next_ = 0;
  int waiting_ = 0;
  bool failed_ = false;
  engine::DrawList list_;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  // A code of zero or more ends the program here; a negative one means carry on.
  if (int code = game::start_program("pack_shots", argc, argv, start); code >= 0) return code;
  std::string out = ".";
  bool touch = false;
  for (const std::string& a : start.options.start_arguments) {
    // rfind with position 0 is a prefix test, and 6 is the length of "--out=": "--out=shots" gives
    // "shots". With no such argument the pictures go to the current folder.
    if (a.rfind("--out=", 0) == 0) out = a.substr(6);
    if (a == "--touch") touch = true;
  }
  engine::LoopSettings& loop = start.loop;
  // Each step counts as a sixtieth of a second however long it takes, so the wait of 20 frames is
  // a third of a second of scene time on any machine.
  loop.fixed_dt = 1.0 / 60.0;
  loop.pace = false;
  // An upper bound only: five pictures of 20 frames need about 100.
  loop.max_frames = 2000;
  int code = 0;
  bool failed = false;
  // The avatar is a figure: its programs come from this renderer.
  game::use_figure_programs(start.platform->renderer());
  {
    // The inner block destroys the scene and its interface before the figure programs are
    // withdrawn and the platform is shut down. The failure flag has to be copied out before that.
    Shots shots(*start.platform, out, touch);
    code = engine::run_loop(*start.platform, shots, std::move(loop));
    failed = shots.failed();
  }
  game::use_figure_programs(nullptr);
  game::finish_program(start);
  // The loop's own error code wins; a picture that failed to save gives 1.
  return code != 0 ? code : failed ? 1 : 0;
}
