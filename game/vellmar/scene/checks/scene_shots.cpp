// The village scene's picture programs' shared shot runner and program loop.
#include "game/vellmar/scene/checks/scene_shots.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_map.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/ui.hpp"
#include "framework/settings/framework_settings.hpp"
#include "framework/settings/menu_settings.hpp"
#include "framework/storage/document_store.hpp"
#include "game/app/figure_programs.hpp"
#include "game/app/program_start.hpp"
#include "game/app/village_rules.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/presentation/world_viewport.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::checks {

// Runs a village scene through a list of shots and saves each as a PNG, for programs that supply
// only the scene and the list. run_scene_shots starts the program, builds the SceneShots object
// through a factory and drives it in the loop. Each step, frame advances the scene and sets up the
// next shot, while draw counts down its wait and saves it. The two meet in next_, waiting_ and
// counts_. A program with its own timing can override both and still use mount, draw_frame and
// save.
bool ShotArgs::has(const std::string& flag) const {
  return std::find(arguments.begin(), arguments.end(), flag) != arguments.end();
}

SceneShots::SceneShots(engine::Platform& platform, ShotArgs args, std::string program)
    : platform_(platform), args_(std::move(args)), program_(std::move(program)) {
  // Drawn as the game draws it: a phone's window shows the scaled-down design, not a desktop's
  // layout at one pixel per unit.
  game::use_game_scaling(gui_);
  // The game's key bindings, as the program binds them: the dock's and the guide's key captions
  // read them.
  engine::InputMap& map = engine::Input::current().map();
  // The input map is shared, not this object's own, so the actions are added only when the first
  // of them is not there yet.
  if (!map.has_action(game::Controls::GAME_ACTIONS[0].action)) game::Controls::add_game_actions(map);
}

SceneShots::~SceneShots() {
  // Withdraws the viewport settings only if they are the ones owned here, before settings_ is
  // destroyed and the pointer would dangle.
  if (settings_ && game::viewport_settings() == settings_.get())
    game::set_viewport_settings(nullptr);
  // The control state is shared as well; a program may have switched it to touch mode.
  game::Controls::reset_state();
}

void SceneShots::use_player_settings() {
  // Kept as a member because the settings receive only a plain pointer to the store.
  settings_store_ = std::make_unique<framework::DocumentStore>();
  engine::Value defaults = framework::MenuSettings::defaults();
  defaults["language"] = engine::locale();
  settings_ = std::make_unique<framework::FrameworkSettings>(defaults);
  // On failure the viewport is never pointed at these settings, and the run is marked as failed.
  if (settings_->start({{"storage", settings_store_.get()}}) != engine::Error::OK)
    return fail("the settings did not start");
  // A document left by an earlier run keeps its language: this run's is the one asked for.
  settings_->set_value("language", engine::locale());
  game::set_viewport_settings(settings_.get());
}

VillageScene& SceneShots::mount(std::unique_ptr<VillageScene> scene) {
  // The scene is advanced by frame(), under scene_frames, and not by the tree, so a program can
  // hold it still while the interface goes on moving.
  scene->set_process(false);
  scene->movement = [] { return engine::ui::vec2{0.0f}; };
  auto host = std::make_unique<engine::ui::Control>("Host");
  host->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  // Ownership passes to the tree. The returned reference stays good while the tree keeps the
  // scene.
  scene_ = tree_.root()->add_child(std::move(host))->add_child(std::move(scene));
  return *scene_;
}

VillageScene& SceneShots::mount_outdoor_village() {
  // A failure here is reported and raises the exit code, but the scene is still made.
  if (!game::load_village_rules()) fail("cannot load the village rules");
  auto made = std::make_unique<VillageScene>();
  Village& v = made->sim();
  v.player["intro_seen"] = true;
  v.player["training"] = "free";
  v.player["inside_manor"] = false;
  v.clock = 0.4;
  return mount(std::move(made));
}

bool SceneShots::wants_quit() const {
  // With an empty list this is true from the start unless overridden, so a program that doesn't
  // fill shots_ needs its own test.
  return stopped_ || (next_ >= shots_.size() && waiting_ == 0);
}

void SceneShots::fit() {
  const engine::Size d = platform_.drawable_size();
  gui_.set_window_size({float(d.width), float(d.height)});
}

void SceneShots::frame(double dt) {
  fit();
  tree_.process_frame(dt);
  if (!scene_) return;
  if (scene_frames) scene_->frame(dt);
  // The scene runs for warm_frames steps before the first set-up.
  if (warmed_ < warm_frames) return void(++warmed_);
  // Runs the shot's second action once, late_frames steps after its set-up. It must come before
  // the block below, which restarts late_ for a new shot.
  if (late_ > 0 && --late_ == 0 && shots_[next_].late) shots_[next_].late(*scene_);
  if (next_ >= shots_.size()) return;
  const SceneShot& shot = shots_[next_];
  if (waiting_ == 0) {
    // A shot is cleaned up only when the next one is about to be set up, so the last shot's
    // tear_down is not called. A change that is hard to undo can go last.
    if (next_ > 0 && shots_[next_ - 1].tear_down) shots_[next_ - 1].tear_down(*scene_);
    shot.set_up(*scene_);
    late_ = late_frames;
    // A negative settle means the program's default. With late_frames 60 and settle_frames 30 the
    // wait is 90 draws: the late action runs 60 steps in and leaves 30 draws for its result to
    // settle. A shot with settle 300 waits 360.
    waiting_ = late_frames + (shot.settle >= 0 ? shot.settle : settle_frames);
  }
  // Asked anew each step. While a shot isn't ready its countdown stands still, but late_ keeps
  // running.
  counts_ = !shot.ready || shot.ready(*scene_);
}

void SceneShots::draw_frame(engine::Renderer& renderer, int width, int height, bool seen) {
  // Unsaved frames go through the same steps with the renderer told that nobody sees them. The
  // flag is cleared again below so that it doesn't outlast this frame.
  renderer.set_unseen(!seen);
  gui_.set_window_size({float(width), float(height)});
  game::render_world_pictures(tree_, renderer);
  renderer.clear(engine::ui::ink::PAPER);
  list_.clear();
  gui_.draw(list_);
  const engine::ui::vec2 offset = gui_.canvas_offset();
  renderer.draw(list_, engine::DrawTransform{gui_.scale(), {offset.x, offset.y}});
  renderer.set_unseen(false);
  // As the game's program does: pages waiting for a drawn frame (portraits) go on.
  game::note_frame_drawn();
}

void SceneShots::draw(engine::Renderer& renderer, int width, int height) {
  // Only the frames saved are drawn.
  const bool saving =
      counts_ && waiting_ == 1 && next_ < shots_.size() && !shots_[next_].name.empty();
  // The saving test foresees the countdown below: waiting_ at 1 and counting means this very draw
  // reaches zero. The two conditions must change together, or a picture would be saved from a
  // frame marked unseen.
  draw_frame(renderer, width, height, saving);
  if (waiting_ == 0 || !counts_ || --waiting_ > 0) return;
  const SceneShot& shot = shots_[next_];
  // A shot without a name is a step only: it is set up and waited for, but leaves no file.
  if (!shot.name.empty()) {
    before_picture(shot);
    save(renderer, shot.name);
  }
  ++next_;
}

bool SceneShots::save(engine::Renderer& renderer, const std::string& name) {
  const std::string path = args_.out + "/" + name + ".png";
  if (renderer.save_screenshot(path) == engine::Error::OK) return true;
  fail("cannot write " + path);
  return false;
}

// Only reports and remembers; the loop goes on, and the exit code becomes 1 at the end.
void SceneShots::fail(const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", program_.c_str(), why.c_str());
  failed_ = true;
}

void stand_and_look(VillageScene& scene, MapPoint player, MapPoint focus) {
  scene.sim().player["x"] = player.x;
  scene.sim().player["y"] = player.y;
  scene.world->focus = focus;
  scene.refit();
  // Display and sync are given zero elapsed time, to bring the views to the new position without
  // advancing them. The 3D view may be absent.
  scene.world->display(0.0);
  if (scene.view3d) scene.view3d->sync(0.0, 0.0);
}

// Leaves the player at the first of 25 offsets from which the site or its station is in reach, or
// at the last one tried when it returns false.
bool stand_by(VillageScene& scene, int site) {
  const MapPoint lot = Land::lot_point(site);
  for (double dy : {0.9, -0.9, 0.0, 1.4, -1.4})
    for (double dx : {0.0, 0.9, -0.9, 1.4, -1.4}) {
      scene.sim().player["x"] = lot.x + dx;
      scene.sim().player["y"] = lot.y + dy;
      if (scene.pioneer.in_reach("site", site) || scene.pioneer.in_reach("station", site))
        return true;
    }
  return false;
}

void close_book_and_pack(VillageScene& scene) {
  scene.change_tab("");
  scene.pack_view->close();
}

int run_scene_shots(
    const char* program, int argc, char** argv, int frames,
    const std::function<std::unique_ptr<SceneShots>(engine::Platform&, const ShotArgs&)>& make) {
  game::ProgramStart start;
  if (int code = game::start_program(program, argc, argv, start); code >= 0) return code;
  ShotArgs args;
  for (const std::string& a : start.options.start_arguments) {
    // Only the output folder is taken out here; every other argument is kept for the program to
    // query with has().
    if (a.rfind("--out=", 0) == 0)
      args.out = a.substr(6);
    else
      args.arguments.push_back(a);
  }
  engine::LoopSettings& loop = start.loop;
  loop.fixed_dt = 1.0 / 60.0;
  loop.pace = false;
  // A ceiling against a shot that never becomes ready, so it must exceed the sum of the program's
  // waits.
  loop.max_frames = frames;
  game::use_figure_programs(start.platform->renderer());
  int code = 0;
  bool failed = false;
  {
    // Made after the figure programs are set and destroyed at the end of this block, before they
    // are withdrawn and the platform closes.
    std::unique_ptr<SceneShots> shots = make(*start.platform, args);
    code = engine::run_loop(*start.platform, *shots, std::move(loop));
    failed = shots->failed();
  }
  game::use_figure_programs(nullptr);
  game::finish_program(start);
  return code != 0 ? code : failed ? 1 : 0;
}

}  // namespace vellmar::checks
