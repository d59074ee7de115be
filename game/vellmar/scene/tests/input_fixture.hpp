// The village scene behind the input layer, as the program runs it: device events go through the
// input state, the controls overlay and the tree; the scene writes down the operations of the
// interaction, tool and placement parts that its input calls.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "game/presentation/controls_overlay.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"

namespace vellmar::testing {

class InputScene : public ProbeScene {
 public:
  using VillageScene::can_apply_tool;
  using VillageScene::ground_tool_target;
  using VillageScene::has_world_modal;
  using VillageScene::pick_build_lot;
  using VillageScene::use_selected_tool;

  std::vector<std::string> log;
  engine::Value target = engine::Value::object();  // what X and the right button interact with
  int nearby_order = -1, pointer_order = -1, ground_plot = -1, front_plot = -1;
  bool applies = false, flippable = true, ripe = false;

  std::vector<std::string> take() { return std::exchange(log, {}); }

  void change_tab(const std::string& page) override {
    log.push_back("tab " + page);
    tab = page;
  }
  void open_pack() override { log.push_back("pack"); }
  engine::Value interaction_target(const std::string& action) override {
    return action == "interact" ? target : engine::Value::object();
  }
  void interact(const engine::Value& t, int source) override {
    log.push_back("interact " + engine::get_text(t, "kind") + " " + std::to_string(source));
  }
  void begin_work_hold(const std::string& kind, int id, int source, bool tap) override {
    log.push_back("hold " + kind + " " + std::to_string(id) + " " + std::to_string(source) +
                  (tap ? " tap" : ""));
    held_work_kind = kind;
    held_work_source = source;
  }
  void clear_work_hold() override {}  // the hold is this probe's own log
  void release_work_hold(int source, bool cancelled) override {
    log.push_back("release " + std::to_string(source) + (cancelled ? " cancelled" : ""));
    if (source == held_work_source) held_work_source = 0, held_work_kind.clear();
  }
  int _nearby_build_order() override { return nearby_order; }
  int _order_at_pointer(engine::ui::vec2) override { return pointer_order; }
  int ground_tool_target(engine::ui::vec2, const std::string&) override { return ground_plot; }
  int front_tool_target(const std::string&) override { return front_plot; }
  bool can_apply_tool(int, const std::string&) override { return applies; }
  void use_selected_tool(int plot, bool, engine::ui::vec2) override {
    log.push_back("tool " + std::to_string(plot));
  }
  void open_ship(int index) override {
    log.push_back("ship " + std::to_string(index));
    VillageScene::open_ship(index);
  }
  void invest(int plot) override {
    log.push_back("invest " + std::to_string(plot));
    VillageScene::invest(plot);
  }
  void _confirm_pending_placement() override { log.push_back("confirm"); }
  void _flip_placement() override { log.push_back("flip"); }
  bool can_flip_building() const override { return flippable; }
  // A plot for every 20-pixel square of the map frame.
  int pick_build_lot(engine::ui::vec2 p) override { return int(p.x) / 20 + 100 * (int(p.y) / 20); }
  bool farm_ripe_at(int plot) const override { return ripe && plot >= 0; }
};

struct InputTest : SceneTest {
  engine::Input input;
  engine::Input::Scope scope{input};
  game::ControlsOverlay* overlay = nullptr;
  InputScene* s = nullptr;
  bool handled = false;  // whether the tree took the last event that reached it

  InputTest() {
    input.set_sink([this](engine::InputEvent& e) { handled = tree.input(e); });
  }
  ~InputTest() override {
    if (overlay) tree.root()->remove_child(overlay);
  }

  InputScene* start() {
    mount(std::make_unique<InputScene>());
    s = static_cast<InputScene*>(scene);
    overlay = tree.root()->add_child(std::make_unique<game::ControlsOverlay>());
    gui.layout();
    return s;
  }
  bool send(engine::InputEvent e) {
    handled = false;
    input.dispatch(std::move(e));
    return handled;
  }
  bool key(int code, bool pressed = true) { return send(engine::InputEvent::key(code, pressed)); }
  bool tap(int code) {
    const bool taken = key(code, true);
    key(code, false);
    return taken;
  }
  // Frames of the tree and the input layer (the scene's own frame stays off).
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) {
      tree.process_frame(dt);
      input.end_frame();
    }
  }
  void pad(int button, bool pressed) { send(engine::InputEvent::pad_button(0, button, pressed)); }
  void mouse(int button, bool pressed, engine::ui::vec2 at, int mask = 0) {
    engine::InputEvent e = engine::InputEvent::mouse_button(button, pressed, at);
    e.button_mask = mask;
    send(e);
  }
  void click(int button, engine::ui::vec2 at) {
    mouse(button, true, at, 1 << (button - 1));
    mouse(button, false, at);
  }
  void motion(engine::ui::vec2 at, engine::ui::vec2 relative, int mask = 0) {
    engine::InputEvent e = engine::InputEvent::mouse_motion(at, relative);
    e.button_mask = mask;
    send(e);
  }
  // The item in the selected hotbar slot (the last one), "" for an empty hand.
  void hold(const std::string& item) {
    engine::Value& bar = sim().player["hotbar"];
    if (ItemPieceRecord* p = Grid::at_cell(bar, {11, 0})) Grid::remove(bar, int((*p)["id"]));
    sim().player["hotbar_slot"] = 11;
    if (!item.empty()) {
      ASSERT_TRUE(Grid::put_at(bar, item, engine::Value::object(), 1, {11, 0}, 9001));
    }
  }
};

}  // namespace vellmar::testing
