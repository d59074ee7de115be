// Screenshots of the coast hooks and the in-map cues in the real renderer: the mailbox bubble
// with the new-mail tip, the coast road with the HUD lent to it, the mine mouth's gate dialogue
// and a tab tutorial's arrow, one PNG each into the folder given.
//
//   coast_cue_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <algorithm>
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
#include "framework/dialogue/dialogue_box.hpp"
#include "game/app/program_start.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/player/player_items.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using nlohmann::json;

// One picture: set_up puts the scene into the wanted state, tear_down undoes it right before the
// next set_up.
struct Shot {
  std::string name;
  std::function<void(vellmar::VillageScene&)> set_up;
  // May be empty, and then the state carries over: the letters from mail_tip stay in the village
  // for the later shots.
  std::function<void(vellmar::VillageScene&)> tear_down;
};

// Alternates between frame(), which swaps one shot's state for the next, and draw(), which waits
// out waiting_ and saves the PNG.
class Shots final : public engine::FrameClient {
 public:
  Shots(engine::Platform& platform, std::string out) : platform_(platform), out_(std::move(out)) {
    auto made = std::make_unique<vellmar::VillageScene>();
    vellmar::Village& v = made->sim();
    v.player["intro_seen"] = true;
    v.player["training"] = "free";
    v.clock = 0.4;
    // The player by the manor's gate, where the mailbox stands in view.
    const vellmar::Cell manor = vellmar::Land::cell(v.manor_site);
    // Measured from the manor's cell: for a manor at (10, 8) the player stands at (10.5, 10.6).
    // This is set before the scene joins the tree, so it enters with the player already there.
    v.player["x"] = manor.x + 0.5;
    v.player["y"] = manor.y + 2.6;
    made->set_process(false);
    // Zero movement keeps the player at that spot whatever the input devices report.
    made->movement = [] { return engine::ui::vec2{0.0f}; };
    auto host = std::make_unique<engine::ui::Control>("Host");
    host->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    scene_ = tree_.root()->add_child(std::move(host))->add_child(std::move(made));
    const bool en = engine::locale() == "en";
    shots_.push_back({"mail_tip",
                      [en](vellmar::VillageScene& s) {
                        // The two letters differ only in their key.
                        for (const char* key : {"neighbour_rice", "neighbour_well"})
                          vellmar::Quests::letter(
                              s.sim(), key, "NEWS", en ? "Neighbour" : "邻人",
                              en ? "Neighbour: the well by the ford is clear again."
                                 : "邻人：渡口边的老井又清了。",
                              "neighbour");
                      },
                      nullptr});
    shots_.push_back({"coast_road", [](vellmar::VillageScene& s) { s.open_coastal_watch(true); },
                      [](vellmar::VillageScene& s) {
                        if (s.coastal_watch) s.coastal_watch->close();
                      }});
    shots_.push_back({"gate_dialog",
                      [](vellmar::VillageScene& s) {
                        // A bare town stage replaces a real visit, so that open_village_book gets
                        // past its town checks. With the hunter still locked, it then makes the
                        // dialogue, posts the refusal and returns before the travel fan; the site
                        // number 5 isn't used on that path.
                        s.town = std::make_unique<vellmar::TownStage>();
                        s.town->visible = true;
                        s.town->near_mine_mouth = true;
                        s.open_village_book("井下", 5);
                        // Shows the whole text at once, so the picture can't catch a half-revealed
                        // line. The dialogue exists only if the gate refused.
                        if (s.town->dialogue) s.town->dialogue->finish_reveal();
                      },
                      [](vellmar::VillageScene& s) {
                        // The dialogue is reached through the town, so it must be queued for
                        // freeing before the town is reset.
                        if (s.town && s.town->dialogue) s.town->dialogue->queue_free();
                        s.town.reset();
                      }});
    shots_.push_back(
        {"tab_tutorial",
         [](vellmar::VillageScene& s) {
           // Guided training is switched on in the last shot, which has no tear_down, so the
           // earlier pictures are taken with training "free".
           s.sim().player["training"] = "guided";
           s.sim().player["hotbar_guided"] = true;
           s.sim().player["guide_step"] = 2;
           // The seeds wait in the pack, none on the belt yet.
           json& belt = s.sim().player["hotbar"]["pieces"];
           // Collected into a new array, as erasing from the belt while looping over it would
           // invalidate the loop.
           json kept = json::array();
           for (const json& piece : belt)
             if (!engine::get_text(piece, "item").starts_with("seed_")) kept.push_back(piece);
           belt = kept;
           json& bag = s.sim().player["bag"];
           // Grows the bag to at least 4 by 3 and never shrinks it: 3 by 2 becomes 4 by 3, while 6
           // by 5 stays.
           bag["w"] = std::max<std::int64_t>(engine::get_int(bag, "w"), 4);
           bag["h"] = std::max<std::int64_t>(engine::get_int(bag, "h"), 3);
           bag["pieces"].push_back(json{
               {"id", 90}, {"item", "seed_wild"}, {"x", 0}, {"y", 0}, {"rot", 0}, {"amount", 3}});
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
    // Runs in the same call as the next set_up, so no picture falls between the two states. The
    // last shot's tear_down would never be called.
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
    // From 20, 19 draws return here and the 20th saves; once the shots are done, waiting_ stays at
    // zero and this returns before shots_ is indexed.
    if (waiting_ == 0 || --waiting_ > 0) return;
    const std::string path = out_ + "/" + shots_[next_].name + ".png";
    if (renderer.save_screenshot(path) != engine::Error::OK) {
      std::fprintf(stderr, "coast_cue_shots: cannot write %s\n", path.c_str());
      // A picture that can't be written doesn't stop the others; the run goes on and ends with
      // exit code 1.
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
  if (int code = game::start_program("coast_cue_shots", argc, argv, start); code >= 0) return code;
  std::string out = ".";
  for (const std::string& a : start.options.start_arguments)
    if (a.rfind("--out=", 0) == 0) out = a.substr(6);
  engine::LoopSettings& loop = start.loop;
  loop.fixed_dt = 1.0 / 60.0;
  loop.pace = false;
  // Four shots of 20 draws need about 80, far below this limit.
  loop.max_frames = 2000;
  int code = 0;
  bool failed = false;
  {
    Shots shots(*start.platform, out);
    // loop refers to start.loop, which is moved from here and shouldn't be read afterwards.
    code = engine::run_loop(*start.platform, shots, std::move(loop));
    failed = shots.failed();
  }
  game::finish_program(start);
  return code != 0 ? code : failed ? 1 : 0;
}
