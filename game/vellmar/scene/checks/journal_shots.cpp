// Screenshots of the quest journal in the real renderer: each of its seven sheets over a village
// with something on every one (a commission, stories to claim and to track, letters, career
// invitations, caught fish, a raid alarm and a damaged manor), one PNG each into the folder given.
//
//   journal_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR [--touch]
#include <cstdio>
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
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/residence.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::Value;

// A village of the first summer with a little of everything the journal shows.
void seed(vellmar::Village& v) {
  v.player["intro_seen"] = true;
  v.player["training"] = "free";
  v.day = 31;
  Value& book = vellmar::Quests::state(v);
  book["claimed"] = Value::array({"seed", "woodcraft", "storehouse", "market", "dock"});
  vellmar::Quests::set_count(v, "site_home", 1);
  vellmar::Quests::set_count(v, "people", 2);
  book["active"]["daily"] = Value{{"id", "daily_grain"}, {"due", v.day + 1}, {"start", 0}};
  const bool en = engine::locale() == "en";
  vellmar::Quests::letter(
      v, "farm5", en ? "A letter from the field master" : "田师来信", en ? "Old Tian" : "老田",
      en ? "Your fields do you credit; come and choose your way." : "你的田种得好，来选一条路吧。",
      "permanent");
  vellmar::Quests::letter(
      v, "mastery", en ? "An invitation to the line" : "钓技传承", en ? "Shen Aqin" : "沈阿芹",
      en ? "You know the river now. Choose how you fish." : "河里的脾气你摸清了，来定个路数。",
      "permanent");
  vellmar::Quests::letter(
      v, "survey", en ? "Sea perch off the fort" : "堡外海鲈", en ? "Shen Aqin" : "沈阿芹",
      en ? "Bring me word of two sea perch from the fort's coast." : "去堡外海边钓两条海鲈来。",
      "permanent", "survey");
  book["survey_start"] = 0;
  vellmar::Quests::set_count(v, "sea_perch", 1);
  vellmar::Quests::letter(
      v, "neighbour", en ? "From next door" : "邻家来信", en ? "Widow Liu" : "刘婶",
      en ? "The beans are in; come by for a bowl." : "豆子收了，来喝碗豆汤。", "permanent");
  book["mail_meta"]["neighbour"]["read"] = true;
  // Farming waits for its first choice; woodcutting took its first path and is invited again.
  vellmar::Quests::letter(
      v, "wood10", en ? "The timber master writes again" : "木行再信", en ? "Old Qiao" : "老乔",
      en ? "Ten years of felling show. Choose your trade." : "斧下十年功，来定个行当。",
      "permanent");
  book["paths"] = Value{{"wood5", 1}};
  book["guide"]["crucian"] = Value{{"river", 4}};
  book["guide"]["bream"] = Value{{"river", 1}, {"sea", 0}};
  vellmar::Quests::set_count(v, "length_cm_crucian", 23);
  vellmar::Defense::state(v)["due"] = 38;
  if (vellmar::BuildingRecord* manor = v.house(v.manor_site))
    (*manor)["integrity"] = vellmar::Residence::max_hp() / 2;
}

class Shots final : public engine::FrameClient {
 public:
  Shots(engine::Platform& platform, std::string out) : platform_(platform), out_(std::move(out)) {
    // The item tables (names and icons), as the village profile fills them in the game.
    vellmar::Catalog::init();
    vellmar::Village::init();
    auto made = std::make_unique<vellmar::VillageScene>();
    seed(made->sim());
    made->set_process(false);
    made->movement = [] { return engine::ui::vec2{0.0f}; };
    auto host = std::make_unique<engine::ui::Control>("Host");
    host->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    scene_ = tree_.root()->add_child(std::move(host))->add_child(std::move(made));
    for (const std::string_view sheet : vellmar::VillageScene::JOURNAL_SHEETS)
      sheets_.emplace_back(sheet);
  }

  bool wants_quit() const override { return next_ >= sheets_.size() && waiting_ == 0; }
  bool failed() const { return failed_; }

  void frame(double dt) override {
    const engine::Size d = platform_.drawable_size();
    gui_.set_window_size({float(d.width), float(d.height)});
    // The tree runs the drawer's motion; the scene's own frame stays off, so no visit or story
    // of the seeded day covers the book.
    tree_.process_frame(dt);
    if (waiting_ > 0 || next_ >= sheets_.size()) return;
    scene_->journal_section = sheets_[next_];
    if (scene_->tab != "任务") {
      scene_->change_tab("任务");
    } else {
      scene_->rebuild();
    }
    waiting_ = 20;  // the drawer's motion settles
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
    const std::string path = out_ + "/journal_" + std::to_string(next_) + ".png";
    if (renderer.save_screenshot(path) != engine::Error::OK) {
      std::fprintf(stderr, "journal_shots: cannot write %s\n", path.c_str());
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
  std::vector<std::string> sheets_;
  std::size_t next_ = 0;
  int waiting_ = 0;
  bool failed_ = false;
  engine::DrawList list_;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  if (int code = game::start_program("journal_shots", argc, argv, start); code >= 0) return code;
  std::string out = ".";
  for (const std::string& a : start.options.start_arguments) {
    if (a.rfind("--out=", 0) == 0) out = a.substr(6);
    if (a == "--touch") game::Controls::state().mode = game::Controls::TOUCH;
  }
  engine::LoopSettings& loop = start.loop;
  loop.fixed_dt = 1.0 / 60.0;
  loop.pace = false;
  loop.max_frames = 1000;
  int code = 0;
  bool failed = false;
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
