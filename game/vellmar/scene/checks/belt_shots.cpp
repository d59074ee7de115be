// Screenshots of the village belt in the real renderer, for each input mode (keyboard, pad,
// touch): a toast over the row, the meal button with its key badge, and the empty-can hint under
// a selected dry can; one PNG each into the folder given.
//
//   belt_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_map.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "game/app/program_start.hpp"
#include "game/app/village_rules.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/player/player_items.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/active_toolbar.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using game::Controls;
using nlohmann::json;
using vellmar::Village;
using vellmar::VillageScene;

// A working player's belt: tools, a dry can, a rod, stacks and rice.
void fill_belt(Village& v) {
  // Starts from an empty belt, because the toast shot calls this again for each input mode and the
  // pieces would otherwise pile up.
  json& bar = v.player["hotbar"];
  bar["pieces"] = json::array();
  const char* items[] = {"iron_axe", "hoe",       "watering_can", "fishing_rod",
                         "wood",     "rock",      "steamed_rice", "seed_wheat",
                         "ration",   "seed_rice", "steel_hoe",    "iron_pick"};
  // Runs parallel to items: index 4 is 12 wood, index 6 is 3 steamed rice. The shots select slots
  // by these indices, so moving an item means changing the hotbar_select calls too.
  const int amounts[] = {1, 1, 1, 1, 12, 7, 3, 20, 2, 5, 1, 1};
  for (int i = 0; i < 12; ++i) {
    json marks = json::object();
    // Water 0 is what makes the can dry for the "_can" shots.
    if (i == 2) marks["water"] = 0;
    if (i == 3) marks["rod_level"] = 2;
    vellmar::Grid::put_at(bar, items[i], marks, amounts[i], {i, 0}, 100 + i);
  }
  ++v.inventory_revision;
}

struct Shot {
  std::string name;
  std::function<void(VillageScene&)> set_up;
};

// Controls state is shared by the whole program, so the mode stays set until another shot changes
// it; the signal tells listeners after the new value is in place.
void mode(Controls::Mode m) {
  Controls::state().mode = m;
  Controls::changed().emit();
}

// Takes the shots in turn: frame() sets one up and loads waiting_, draw() counts it down and saves
// the PNG at zero, then next_ moves on and frame() may set up another.
class Shots final : public engine::FrameClient {
 public:
  Shots(engine::Platform& platform, std::string out) : platform_(platform), out_(std::move(out)) {
    // A failed load doesn't stop the run; it is remembered and turns the exit code into 1.
    if (!game::load_village_rules()) failed_ = true;
    Controls::add_game_actions(engine::Input::current().map());  // the game's key bindings
    auto made = std::make_unique<VillageScene>();
    Village& v = made->sim();
    v.player["intro_seen"] = true;
    v.player["training"] = "free";
    v.player["inside_manor"] = false;
    v.clock = 0.4;
    // frame() calls the scene's own frame() by hand, so its processing in the tree is turned off.
    made->set_process(false);
    made->movement = [] { return engine::ui::vec2{0.0f}; };
    auto host = std::make_unique<engine::ui::Control>("Host");
    host->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    scene_ = tree_.root()->add_child(std::move(host))->add_child(std::move(made));
    const std::pair<const char*, Controls::Mode> modes[] = {
        {"keyboard", Controls::KEYBOARD}, {"pad", Controls::PAD}, {"touch", Controls::TOUCH}};
    for (const auto& [label, m] : modes) {
      // Copied by value, since the lambdas run long after the local modes array is gone.
      const Controls::Mode chosen = m;
      const std::string prefix = label;
      shots_.push_back({prefix + "_toast", [chosen](VillageScene& s) {
                          mode(chosen);
                          fill_belt(s.sim());
                          s.sim().player["stamina"] = 100.0;
                          vellmar::hotbar_select(s.sim(), 4);
                          s.toolbar->show_tip(engine::tr("HOUSEHOLD_MOVED_IN"), 6.0);
                        }});
      // Relies on the toast shot before it having filled the belt; stamina drops to 40 here and
      // the can shot puts it back to 100.
      shots_.push_back({prefix + "_meal", [chosen](VillageScene& s) {
                          mode(chosen);
                          s.sim().player["stamina"] = 40.0;
                          vellmar::hotbar_select(s.sim(), 6);
                        }});
      shots_.push_back({prefix + "_can", [chosen](VillageScene& s) {
                          mode(chosen);
                          s.sim().player["stamina"] = 100.0;
                          vellmar::hotbar_select(s.sim(), 2);
                        }});
    }
  }

  bool wants_quit() const override { return next_ >= shots_.size() && waiting_ == 0; }
  bool failed() const { return failed_; }

  void frame(double dt) override {
    const engine::Size d = platform_.drawable_size();
    gui_.set_window_size({float(d.width), float(d.height)});
    tree_.process_frame(dt);
    scene_->frame(dt);
    // Nothing new is set up while a shot is still waiting for its picture.
    if (waiting_ > 0 || next_ >= shots_.size()) return;
    shots_[next_].set_up(*scene_);
    scene_->refresh_ui();
    // Counted in draws: the first shot gets 90 to let the new scene settle, later ones 30.
    waiting_ = first_ ? 90 : 30;
    first_ = false;
  }

  void draw(engine::Renderer& renderer, int width, int height) override {
    gui_.set_window_size({float(width), float(height)});
    game::render_world_pictures(tree_, renderer);
    renderer.clear(engine::ui::ink::PAPER);
    list_.clear();
    gui_.draw(list_);
    const engine::ui::vec2 offset = gui_.canvas_offset();
    renderer.draw(list_, engine::DrawTransform{gui_.scale(), {offset.x, offset.y}});
    // With waiting_ at 30, 29 draws return here and the 30th saves. The test for zero comes first
    // so that an idle draw neither counts below zero nor reads past the last shot.
    if (waiting_ == 0 || --waiting_ > 0) return;
    const std::string path = out_ + "/" + shots_[next_].name + ".png";
    const vellmar::ActiveToolbar& b = *scene_->toolbar;
    std::fprintf(stderr, "belt_shots: %s: meal %s, hint %s, toast %s, keys %s %s\n",
                 shots_[next_].name.c_str(), b.meal->visible() ? "shown" : "hidden",
                 b.hint->visible() ? "shown" : "hidden", b.toast_up() ? "up" : "down",
                 b.slots[10]->caption->text().c_str(), b.slots[11]->caption->text().c_str());
    if (renderer.save_screenshot(path) != engine::Error::OK) {
      std::fprintf(stderr, "belt_shots: cannot write %s\n", path.c_str());
      failed_ = true;
    }
    ++next_;
  }

 private:
  engine::Platform& platform_;
  std::string out_;
  engine::SceneTree tree_;
  // Built from tree_, so it must stay declared after it.
  engine::ui::Gui gui_{tree_};
  // Not owned: the tree holds the scene.
  VillageScene* scene_ = nullptr;
  std::vector<Shot> shots_;
  std::size_t next_ = 0;
  int waiting_ = 0;
  bool first_ = true;
  bool failed_ = false;
  engine::DrawList list_;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  // A code of zero or more means the program should end now with it; a negative one means carry
  // on.
  if (int code = game::start_program("belt_shots", argc, argv, start); code >= 0) return code;
  std::string out = ".";
  for (const std::string& a : start.options.start_arguments)
    if (a.rfind("--out=", 0) == 0) out = a.substr(6);
  engine::LoopSettings& loop = start.loop;
  loop.fixed_dt = 1.0 / 60.0;
  loop.pace = false;
  // Nine shots need 90 + 8 × 30 = 330 draws, so this bound only ends a run that is stuck.
  loop.max_frames = 1200;
  int code = 0;
  bool failed = false;
  {
    Shots shots(*start.platform, out);
    code = engine::run_loop(*start.platform, shots, std::move(loop));
    // Read before the block ends, because shots is destroyed there, ahead of finish_program, while
    // the platform it refers to is still up.
    failed = shots.failed();
  }
  game::finish_program(start);
  // The loop's own error code wins over a failed shot.
  return code != 0 ? code : failed ? 1 : 0;
}
