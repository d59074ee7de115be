// Screenshots of the village scene's book and HUD in the real renderer: every page of the book
// with notice dots raised, the pause book, the action label over a pile and over a station, the
// ending and the fitting, one PNG each into the folder given.
//
//   book_drawer_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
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
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/scene/tests/avatar_stand.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using nlohmann::json;

struct Shot {
  std::string name;
  std::function<void(vellmar::VillageScene&)> set_up;
  std::function<void(vellmar::VillageScene&)> tear_down;
};

class Shots final : public engine::FrameClient {
 public:
  Shots(engine::Platform& platform, std::string out) : platform_(platform), out_(std::move(out)) {
    auto made = std::make_unique<vellmar::VillageScene>();
    vellmar::Village& v = made->sim();
    v.player["intro_seen"] = true;
    v.player["training"] = "free";
    // A village with something behind every dot: two residents without work, a story to claim,
    // a learned technique not yet seen, a few reports.
    v.people = json::array({json{{"id", 1}, {"name", "阿禾"}, {"status", "STATUS_IDLE"}},
                            json{{"id", 2}, {"name", "石头"}, {"status", "STATUS_IDLE"}}});
    vellmar::Quests::set_count(v, "seed", 1);
    vellmar::Economy::ledger(v)["tech"].push_back("granary");
    for (int i = 1; i <= 5; ++i) v.log_event("第" + std::to_string(i) + "日　渡口新到一船木料。");
    made->set_process(false);
    made->movement = [] { return engine::ui::vec2{0.0f}; };
    // Under a host of its own, as the menu shell mounts it: a scene at the root would wrap itself
    // in a standalone menu.
    auto host = std::make_unique<engine::ui::Control>("Host");
    host->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    scene_ = tree_.root()->add_child(std::move(host))->add_child(std::move(made));
    auto pause = std::make_unique<engine::ui::ColorRect>("PauseScreen");
    pause->set_color({0.09f, 0.14f, 0.16f, 0.55f});
    pause->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    pause->set_z_index(120);
    pause->hide();
    pause_ = tree_.root()->add_child(std::move(pause));
    for (const vellmar::BookPage& page : vellmar::VillageScene::PAGES) {
      const std::string id(page.id);
      shots_.push_back(
          {"page_" + std::string(page.title),
           [id](vellmar::VillageScene& s) { id == "行囊" ? s.open_pack() : s.change_tab(id); },
           [](vellmar::VillageScene& s) { s.change_tab(""); }});
    }
    shots_.push_back({"pause_book",
                      [this](vellmar::VillageScene& s) {
                        pause_->show();
                        s.open_pause_book(pause_);
                      },
                      [this](vellmar::VillageScene& s) {
                        s.close_pause_book();
                        pause_->hide();
                      }});
    // The label over goods lying at the avatar's feet, and over a workshop it stands at.
    shots_.push_back({"label_pile",
                      [](vellmar::VillageScene& s) {
                        vellmar::testing::pile_at_player(s.sim());
                        s.prompt_timer = 0.0;
                      },
                      [](vellmar::VillageScene& s) {
                        if (s.sim().ground_piles.is_array() && !s.sim().ground_piles.empty())
                          s.sim().ground_piles.erase(s.sim().ground_piles.size() - 1);
                      }});
    shots_.push_back({"label_station",
                      [](vellmar::VillageScene& s) {
                        vellmar::testing::stand_at_station(s.sim(), s.pioneer);
                        s.prompt_timer = 0.0;
                      },
                      [](vellmar::VillageScene&) {}});
    shots_.push_back({"fitting", [](vellmar::VillageScene& s) { s.show_fitting(1); },
                      [](vellmar::VillageScene& s) { s.close_fitting(); }});
    shots_.push_back({"ending",
                      [](vellmar::VillageScene& s) {
                        s.sim().victory = engine::locale() == "en"
                                              ? "The river is calm and the sea at peace"
                                              : "海晏河清，乡里安宁";
                        s.sim().wave = 4;
                      },
                      nullptr});
  }

  bool wants_quit() const override { return next_ >= shots_.size() && waiting_ == 0; }
  bool failed() const { return failed_; }

  void frame(double dt) override {
    const engine::Size d = platform_.drawable_size();
    gui_.set_window_size({float(d.width), float(d.height)});
    tree_.process_frame(dt);
    scene_->frame(dt);
    if (waiting_ > 0) return;
    if (next_ >= shots_.size()) return;
    if (next_ > 0 && shots_[next_ - 1].tear_down) shots_[next_ - 1].tear_down(*scene_);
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
    if (waiting_ == 0 || --waiting_ > 0) return;
    const std::string path = out_ + "/" + shots_[next_].name + ".png";
    if (renderer.save_screenshot(path) != engine::Error::OK) {
      std::fprintf(stderr, "book_drawer_shots: cannot write %s\n", path.c_str());
      failed_ = true;
    }
    ++next_;
  }

 private:
  engine::Platform& platform_;
  std::string out_;
  engine::SceneTree tree_;
  engine::ui::Gui gui_{tree_};
  vellmar::VillageScene* scene_ = nullptr;
  engine::ui::Control* pause_ = nullptr;
  std::vector<Shot> shots_;
  std::size_t next_ = 0;
  int waiting_ = 0;
  bool failed_ = false;
  engine::DrawList list_;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  if (int code = game::start_program("book_drawer_shots", argc, argv, start); code >= 0)
    return code;
  std::string out = ".";
  for (const std::string& a : start.options.start_arguments)
    if (a.rfind("--out=", 0) == 0) out = a.substr(6);
  engine::LoopSettings& loop = start.loop;
  loop.fixed_dt = 1.0 / 60.0;
  loop.pace = false;
  loop.max_frames = 2000;
  int code = 0;
  bool failed = false;
  // The avatar is a figure: its programs come from this renderer.
  game::use_figure_programs(start.platform->renderer());
  {
    Shots shots(*start.platform, out);
    code = engine::run_loop(*start.platform, shots, std::move(loop));
    failed = shots.failed();
  }
  game::use_figure_programs(nullptr);
  game::finish_program(start);
  return code != 0 ? code : failed ? 1 : 0;
}
