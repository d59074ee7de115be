// A village scene in a scene tree for the scene's tests: the rules' configuration, a probe scene
// whose later operations can be switched and counted, and frames run one at a time.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "framework/dialogue/dialogue_parts.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/story/stage/homecoming_name_prompt.hpp"
#include "game/vellmar/story/stage/manor_stage.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::testing {

// The scene with switches for the operations of later parts and a count of the calls.
class ProbeScene : public VillageScene {
 public:
  bool world_modal = false;
  bool special_story = false;
  bool dragging = false;
  std::map<std::string, int> calls;

  bool has_world_modal() const override { return world_modal || VillageScene::has_world_modal(); }
  bool try_village_special_story() override { return ++calls["special_story"], special_story; }
  bool drag_in_progress() const override { return dragging; }
  void enter_town(bool at_mine_mouth) override { ++calls[at_mine_mouth ? "mine_mouth" : "town"]; }
  void rescue_player(bool) override { ++calls["rescue"]; }
  void travel_to_battle() override { ++calls["battle"]; }
  void open_coastal_watch(bool) override { ++calls["coast"]; }
  void change_tab(const std::string& page) override { ++calls["tab " + page]; }
  void start_field_conversation(bool) override { ++calls["field_talk"]; }
  void update_opening_waypoint(double) override { ++calls["opening_waypoint"]; }
  // The sound service as the scene reaches it: each cue with the level it was played at.
  struct Heard {
    std::string id;
    double gain_db;
    bool operator==(const Heard&) const = default;
  };
  std::vector<Heard> heard;
  using VillageScene::play_cue;
  void play_cue(const std::string& id, double gain_db) override {
    heard.push_back({id, gain_db});
    VillageScene::play_cue(id, gain_db);
  }
  // A target handed to the HUD in place of the avatar's nearest one, for cases that name its
  // kind; unset, the avatar's own.
  std::optional<engine::Value> offered;
  engine::Value interaction_target(const std::string& action) override {
    return offered ? *offered : VillageScene::interaction_target(action);
  }
};

// A probe scene whose coast road and rescue are the scene's own, for the opening and the manor.
class StageScene : public ProbeScene {
 public:
  void open_coastal_watch(bool visit) override { VillageScene::open_coastal_watch(visit); }
  void rescue_player(bool in_mountain) override { VillageScene::rescue_player(in_mountain); }
};

struct SceneTest : ::testing::Test {
  VillageScope config;
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  ProbeScene* scene = nullptr;
  engine::ui::vec2 walk{0.0f};

  SceneTest() {
    load_shipped_translations();
    game::Controls::reset_state();
    gui.set_window_size({1280, 720});
  }
  ~SceneTest() override { game::Controls::reset_state(); }

  // Mounts a scene whose introduction is over, without terrain staging, and lays it out.
  ProbeScene* mount(std::unique_ptr<ProbeScene> made = nullptr) {
    if (!made) made = std::make_unique<ProbeScene>();
    made->sim().player["intro_seen"] = true;
    made->sim().player["training"] = "free";
    made->movement = [this] { return walk; };
    made->set_process(false);
    auto host = std::make_unique<engine::ui::Control>("Host");
    host->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    engine::Node* placed = tree.root()->add_child(std::move(host));
    scene = placed->add_child(std::move(made));
    gui.layout();
    return scene;
  }
  // One frame: the tree's frame tasks, then the scene's frame.
  void frame(double dt) {
    tree.process_frame(dt);
    scene->frame(dt);
  }
  Village& sim() { return scene->sim(); }
  // Plays a new game's opening in frames of 0.05 s until the introduction ends (or `frames`
  // ran): the prologue and the journey play out, the traveller walks up the coast road once
  // ashore (straight north, up and right on the screen, through the fort's gate), and the
  // welcome's lines are read one a frame.
  // A scripted player of the prologue, one step a call: accepts the offered name, else reads
  // the page on (the court's question with its first answer). False when nothing was done.
  bool read_prologue() {
    ManorStage* st = scene->manor_stage;
    if (!st || (st->mode != "birth" && st->mode != "court")) return false;
    if (st->prologue.naming) {
      st->prologue.naming->submit();
      return true;
    }
    if (!st->speech->visible() || st->speech->closing() || st->speech->choice_count() == 0)
      return false;
    st->speech->finish_reveal();
    st->speech->select(st->speech->choice_button(0)->choice_id());
    return true;
  }
  // Frames of 0.05 s with the scripted player until the birth gives way to the court.
  bool play_birth(int frames = 2000) {
    for (int i = 0; i < frames; ++i) {
      if (scene->manor_stage && scene->manor_stage->mode == "court") return true;
      read_prologue();
      frame(0.05);
    }
    return scene->manor_stage && scene->manor_stage->mode == "court";
  }
  // `until`, when given, stops it early once it holds.
  void play_opening(int frames = 4000, const std::function<bool()>& until = {}) {
    for (int i = 0; i < frames && scene->play_opening_on_mount && !(until && until()); ++i) {
      if (scene->manor_stage && scene->manor_stage->mode == "field_visit")
        scene->manor_stage->advance_line();
      // The birth read through; the court skipped once it opens.
      if (scene->manor_stage && scene->manor_stage->mode == "court") scene->skip_opening();
      read_prologue();
      const bool ashore = scene->coastal_watch && scene->coastal_watch->road &&
                          scene->coastal_watch->road->landing_time == -1.0;
      walk = ashore ? engine::ui::vec2{0.70710678f, -0.70710678f} : engine::ui::vec2{0.0f};
      frame(0.05);
    }
    walk = {0.0f, 0.0f};
  }
  void place_player(double x, double y) {
    sim().player["x"] = x;
    sim().player["y"] = y;
  }
};

}  // namespace vellmar::testing
