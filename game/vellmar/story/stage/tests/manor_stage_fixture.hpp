// A story stage in a scene tree with a village to read, for the stage's tests: frames of time,
// keys, and a stand-in of the village view whose world holds the player's figure.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/input/input.hpp"
#include "engine/input/input_map.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/story/stage/manor_stage_view.hpp"
#include "game/vellmar/story/stage/manor_stage.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::testing {

// The village view as far as a stage playing in its world asks: its world with the player's
// figure, and its camera.
class WorldOnlyView final : public IsometricView {
 public:
  WorldOnlyView() {
    engine::Node3D n;
    n.name = "PlayerFigure";
    n.transform = engine::translation({12.0f, 0.1f, 20.0f});
    figure = world.add(std::move(n));
    camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
    camera.position = {32.0f, 20.1f, 40.0f};
    camera.target = {12.0f, 0.1f, 20.0f};
  }
  engine::World world;
  engine::Camera camera;
  engine::NodeId figure = 0;
  int cutaways = 0;
  std::vector<engine::Vec3> cut_centres;  // what the last cut-away opened round

  engine::World* world_3d() override { return &world; }
  engine::NodeId player_figure() const override { return figure; }
  engine::Camera* view_camera() override { return &camera; }
  void cut_away_for(const engine::Camera&, float, float,
                    const std::vector<engine::Vec3>& centres) override {
    ++cutaways;
    cut_centres = centres;
  }
  void start(World&, bool) override {}
  void sync(double, double) override {}
  void sync_camera() override {}
  void rebuild_props(bool, bool, std::function<void()> done) override { done(); }
  void rebuild_initial(std::function<void()> done) override { done(); }
  ViewPick pick(engine::ui::vec2) const override { return {}; }
  int pick_cell(engine::ui::vec2, bool) const override { return -1; }
  MapPoint pick_ground_point(engine::ui::vec2) const override { return {}; }
  double actor_height(MapPoint) const override { return 0.0; }
  std::optional<engine::ui::vec2> project(ViewPoint) const override { return std::nullopt; }
  void add_sign(std::string, ViewPoint) override {}
};

struct StageTest : KitTest {
  Village village{7};
  ManorStage* stage = nullptr;
  // The movement the home frame reads, x right and y down.
  engine::Vec2 stick{0.0f, 0.0f};
  bool sprint = false;

  StageTest() {
    // The game's commands on their keys, as the program binds them.
    game::Controls::add_game_actions(engine::Input::current().map());
    gui.set_window_size({1280, 720});
    village.player["x"] = 12.0;
    village.player["y"] = 20.0;
    auto s = std::make_unique<ManorStage>();
    s->sim = &village;
    s->movement_input = [this] { return stick; };
    s->sprint_input = [this] { return sprint; };
    stage = add(std::move(s));
    frame(0.0);
  }
  // Frames of `dt` until `seconds` have passed.
  void run(double seconds, double dt = 1.0 / 60) {
    for (int i = 0, n = int(std::lround(seconds / dt)); i < n; ++i) frame(dt);
  }
  void key(int code) {
    auto down = engine::InputEvent::key(code, true);
    tree.input(down);
    auto up = engine::InputEvent::key(code, false);
    tree.input(up);
  }
  void home(bool at_bed = true) {
    stage->open_home(engine::Value::object(), at_bed);
    frame(0.0);
  }
  // The stage space point of a mark.
  static engine::Vec2 mark(int i) {
    return {float(ManorStage::MARKS[std::size_t(i)].x * ManorStage::ROOM_SCALE),
            float(ManorStage::MARKS[std::size_t(i)].z * ManorStage::ROOM_SCALE)};
  }
  // Where a floor point of the room shows on the screen through the stage's lens.
  engine::ui::vec2 on_screen(engine::Vec2 floor) const {
    engine::Vec2 px;
    const engine::ui::vec2 size = stage->size();
    engine::world_to_screen(stage->lens, {floor.x, ManorStage::BEDSIDE.y, floor.y}, size.x, size.y,
                            px);
    return {px.x, px.y};
  }
  // Whether the stage's see-through leaves open round a point: one of their circles sits where
  // the stage's lens shows it.
  bool leaves_open_round(engine::Vec3 point) const {
    const engine::ui::vec2 size = stage->scene->picture_size();
    engine::Vec2 px;
    if (!engine::world_to_screen(stage->lens, point, size.x, size.y, px)) return false;
    for (const view::CutCircle& c : stage->leaf_cutaway().circles())
      if (std::hypot(c.x - px.x, c.y - px.y) < 0.5f && c.radius > 0.0f) return true;
    return false;
  }
  // 0.22 above where an actor stands in the stage's world, where its opening centres.
  engine::Vec3 opening_of(const Actor& a) const {
    return engine::translation_of(stage->world()->global_transform(a.root())) +
           engine::Vec3{0.0f, 0.22f, 0.0f};
  }
  void stand_at(engine::Vec2 p) {
    stage->hero->position = {p.x, ManorStage::BEDSIDE.y, p.y};
    stage->tick_home(0.0);
  }
};

}  // namespace vellmar::testing
