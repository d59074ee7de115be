// A floor of the real trip rules played by script: keys, mouse buttons and steps go through the
// program's input path and the scene tree's fixed-rate steps, at 60 or 30 steps a second.
#pragma once

#include <memory>
#include <string>

#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "game/presentation/controls_overlay.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/ui/range_expedition/tests/floor_fixture.hpp"

namespace vellmar::testing {

struct PlayTest : FloorTest {
  engine::Input input;
  engine::Input::Scope scope{input};
  game::ControlsOverlay* overlay = nullptr;
  int hz = 60;
  double clock = 0.0;  // seconds of steps run

  PlayTest() {
    input.set_sink([this](engine::InputEvent& e) { tree.input(e); });
  }
  ~PlayTest() override {
    if (overlay) tree.root()->remove_child(overlay);
  }
  // The first floor, open as the scene's book, stepped `rate` times a second.
  void play(int rate = 60, int floor = 1) {
    hz = rate;
    tree.set_physics_ticks_per_second(rate);
    climb_to(floor);
    scene->village_book = screen;
    overlay = tree.root()->add_child(std::make_unique<game::ControlsOverlay>());
    gui.layout();
    sim().player["stamina"] = 100.0;
  }
  // The item in the last hotbar slot, selected.
  void hold(const std::string& item) {
    engine::Value& bar = sim().player["hotbar"];
    if (ItemPieceRecord* p = Grid::at_cell(bar, {11, 0})) Grid::remove(bar, int((*p)["id"]));
    sim().player["hotbar_slot"] = 11;
    if (!item.empty()) ASSERT_TRUE(Grid::put_at(bar, item, engine::Value::object(), 1, {11, 0}, 9001));
    screen->select_hand();
  }
  // Runs whole steps for about `seconds`.
  void run(double seconds) {
    const int n = int(std::lround(seconds * hz));
    for (int i = 0; i < n; ++i) {
      tree.process_frame(1.0 / hz);
      input.end_frame();
      clock += 1.0 / hz;
    }
  }
  // Steps until `done` holds (at most `limit` seconds); false when it never did.
  template <class F>
  bool run_until(F done, double limit = 3.0) {
    for (double t = 0.0; t < limit; t += 1.0 / hz) {
      if (done()) return true;
      run(1.0 / hz);
    }
    return done();
  }
  void send(engine::InputEvent e) { input.dispatch(std::move(e)); }
  void key(int code, bool pressed) { send(engine::InputEvent::key(code, pressed)); }
  void tap_key(int code) {
    key(code, true);
    key(code, false);
  }
  void mouse(bool pressed, engine::ui::vec2 at) {
    engine::InputEvent e =
        engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, pressed, at);
    e.button_mask = pressed ? 1 : 0;
    send(e);
  }
  // A window point of the field over floor point `p`.
  engine::ui::vec2 pixel_of(MapPoint p) const {
    const engine::ui::vec2 at = screen->world_to_overlay(screen->floor_point(p, 0.0));
    return at + screen->field->global_position();
  }
};

}  // namespace vellmar::testing
