// Screenshots of fishing in the village in the real renderer: the wait, the bite, the reel game
// with the fish inside and outside the zone, and both phases of the catch reveal, one PNG each
// into the folder given. `--touch` plays with the touch sizes.
//
//   fishing_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR [--touch]
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/input/keys.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/ui.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/characters/actor/avatar_body.hpp"
#include "game/vellmar/characters/actor/figure_gpu.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

using vellmar::Land;

// Fishing runs on its own clock, not a list of set-ups: each picture is taken when the panel
// reaches its moment.
class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "fishing_shots"), touch_(args.has("--touch")) {
    // The item tables the hotbar's rod needs, as the village profile fills them in the game.
    vellmar::Catalog::init();
    vellmar::Village::init();
    auto made = std::make_unique<vellmar::VillageScene>();
    vellmar::Village& v = made->sim();
    v.player["intro_seen"] = true;
    v.player["training"] = "free";
    v.player["welcome_hint_seen"] = true;
    v.clock = 0.45;
    mount(std::move(made));
    if (touch_) game::Controls::state().mode = game::Controls::TOUCH;
    // The interface is laid out as the game lays it out: the design size stretched to the
    // window's aspect.
    gui_.set_scaling(engine::ui::ScaleMode::EXPAND, {1280, 720});
  }

  bool wants_quit() const override { return stopped(); }

  void frame(double dt) override {
    fit();
    tree_.process_frame(dt);
    scene_->frame(dt);
    ++frames_;
    vellmar::FishingPanel& p = *scene_->fishing_panel;
    auto* view = dynamic_cast<vellmar::VillageView*>(scene_->view3d);
    if (!started_) {
      // The figure stands once the view has drawn; then the cast.
      if (frames_ < 40 || !view || !view->avatar()) return;
      if (frames_ > 400) return fail("no figure");
      // The figure walks nowhere: it stands where the village puts it after a few frames.
      if (placed_ < 0) {
        place(scene_->sim());
        if (tile_ < 0) return fail("no water to fish at");
        placed_ = frames_;
      }
      if (frames_ < placed_ + 15) return;
      const engine::Value offer = scene_->start_fishing(tile_);
      if (offer.contains("error")) return fail(engine::get_text(offer, "error"));
      started_ = true;
      return;
    }
    const double delay = engine::get_real(p.cast(), "delay");
    if (shot_ == 0 && p.age() >= 1.4) return take("1_waiting");
    if (shot_ == 1 && p.age() >= delay + 0.6) return take("2_bite");
    if (shot_ == 2 && !p.hooked()) {
      p.handle_pad_button(engine::PAD_BUTTON_X, true);
      p.handle_pad_button(engine::PAD_BUTTON_X, false);
      return;
    }
    if (shot_ == 2 || shot_ == 3) {
      // First away from the fish, then over it.
      const bool chase = shot_ == 3;
      const bool right = chase ? p.position_on_line() < p.fish_pos() : p.fish_pos() < 0.5;
      hold(p, right);
      if (shot_ == 2 && !p.inside() && p.played() > 0.6) return take("3_reel_outside");
      if (shot_ == 3 && p.inside() && p.good_time() > 0.4) return take("4_reel_inside");
      return;
    }
    if (shot_ == 4) {
      hold(p, p.position_on_line() < p.fish_pos());
      if (p.reveal_age() >= 0.75) return take("5_reveal_swing");
      if (!p.open()) return fail("the fish closed without a reveal");
      return;
    }
    if (shot_ == 5 && p.reveal_age() >= vellmar::FishingPanel::HANDOFF + 1.6)
      return take("6_reveal_display");
    if (shot_ == 6 && !p.open()) stop();
    if (frames_ > 6000) fail("fishing did not finish");
  }

  void draw(engine::Renderer& renderer, int width, int height) override {
    if (!figure_gpu_)
      vellmar::FigureLibrary::use_gpu(vellmar::figure_gpu(renderer)), figure_gpu_ = true;
    // Only the frames kept are drawn.
    draw_frame(renderer, width, height, !capture_.empty());
    if (capture_.empty()) return;
    save(renderer, capture_);
    capture_.clear();
  }

 private:
  // A rod in hand on a grass bank, two cells from open water to the west.
  void place(vellmar::Village& v) {
    engine::Value& bar = v.player["hotbar"];
    if (auto* piece = vellmar::Grid::at_cell(bar, {0, 0}))
      vellmar::Grid::remove(bar, int((*piece)["id"]));
    if (!vellmar::Grid::put_at(bar, "fishing_rod", engine::Value::object(), 1, {0, 0}, 9001))
      std::fprintf(stderr, "fishing_shots: hotbar %s\n", bar.dump().c_str());
    v.player["hotbar_slot"] = 0;
    for (int y = 36; y > 12 && tile_ < 0; --y)
      for (int x = 3; x < Land::W && tile_ < 0; ++x) {
        auto kind = [&](int cx) { return v.land.ground[std::size_t(Land::index({cx, y}))]; };
        if (kind(x) == Land::GRASS && kind(x - 1) == Land::WATER && kind(x - 2) == Land::WATER)
          tile_ = Land::index({x - 2, y});
      }
    const vellmar::Cell c = Land::cell(tile_);
    v.player["x"] = double(c.x + 2);
    v.player["y"] = double(c.y);
    v.player["inside_manor"] = false;
  }
  void hold(vellmar::FishingPanel& p, bool down) {
    if (down != held_) p.handle_pad_button(engine::PAD_BUTTON_X, held_ = down);
  }
  void take(const std::string& name) {
    capture_ = name;
    ++shot_;
  }
  void fail(const std::string& why) {
    SceneShots::fail(why);
    stop();
  }

  bool touch_ = false;
  int tile_ = -1, frames_ = 0, shot_ = 0, placed_ = -1;
  bool started_ = false, held_ = false, figure_gpu_ = false;
  std::string capture_;
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "fishing_shots", argc, argv, 7000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
