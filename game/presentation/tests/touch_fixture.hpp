// The touch layer in a running tree: a scene with scripted touch answers, a village stand-in that
// writes down previews and cancels, fingers in window pixels and a fake microsecond clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/canvas_layer.hpp"
#include "game/presentation/mobile_safe_area.hpp"
#include "game/presentation/tests/controls_fixture.hpp"
#include "game/presentation/touch_controls.hpp"

namespace game::testing {

// A scene that answers the touch protocol from its fields; an unset field is an absent method.
class TouchScene : public engine::Node, public SceneControls, public VillageTouch, public PadContext {
 public:
  TouchScene() : Node("Scene") { add_to_group(PAD_CONTEXT_GROUP); }
  bool menu = false;
  std::optional<std::string> context, caption;
  std::optional<bool> zoom, roll, flip, cast, panel, craft;
  bool pinch_zoom = true;
  std::vector<std::string> calls;
  // Every answer absent again.
  void clear() {
    menu = false;
    context = caption = std::nullopt;
    zoom = roll = flip = cast = panel = craft = std::nullopt;
  }

  bool pointer_only_menu() const override { return menu; }
  std::optional<std::string> touch_context() const override { return context; }
  std::optional<bool> touch_has_zoom() const override { return zoom; }
  std::optional<bool> touch_has_roll() const override { return roll; }
  std::optional<bool> touch_has_flip() const override { return flip; }
  std::optional<bool> touch_has_cast() const override { return cast; }
  std::optional<bool> touch_has_menu() const override { return panel; }
  std::optional<bool> touch_has_craft() const override { return craft; }
  std::optional<std::string> touch_tool_caption() const override { return caption; }
  void touch_zoom(bool closer) override { calls.push_back(closer ? "zoom in" : "zoom out"); }
  bool touch_zoom_by(float ratio) override {
    if (!pinch_zoom) return false;
    calls.push_back("pinch " + std::to_string(ratio).substr(0, 5));
    return true;
  }
  void preview_village_touch(glm::vec2 p) override {
    calls.push_back("preview " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
  }
  void cancel_village_touch() override { calls.push_back("cancel"); }
  bool handle_pad_button(int, bool) override { return false; }
};

class TouchTest : public ControlsTest {
 protected:
  TouchTest() { SafeArea::set_display_safe_area(std::nullopt); }
  ~TouchTest() override {
    if (layer) tree.root()->remove_child(layer);
    overlay = nullptr;
    SafeArea::set_display_safe_area(std::nullopt);
  }

  TouchScene* scene() {
    if (!scene_) scene_ = tree.root()->add_child(std::make_unique<TouchScene>());
    return scene_;
  }
  // The layer joins the tree in its overlay layer, in TOUCH mode, with the scene asked once.
  TouchControls* start_touch() {
    layer = tree.root()->add_child(std::make_unique<engine::ui::CanvasLayer>("Overlay", 110));
    touch = layer->add_child(std::make_unique<TouchControls>());
    touch->set_clock([this] { return now_us; });
    touch->switch_mode(Controls::TOUCH);
    touch->refresh_touch_context();
    return touch;
  }
  void down(int finger, glm::vec2 p) { input.dispatch(engine::InputEvent::touch(finger, true, p)); }
  void up(int finger, glm::vec2 p) { input.dispatch(engine::InputEvent::touch(finger, false, p)); }
  void cancel(int finger, glm::vec2 p) {
    engine::InputEvent e = engine::InputEvent::touch(finger, false, p);
    e.canceled = true;
    input.dispatch(e);
  }
  void move(int finger, glm::vec2 p) {
    input.dispatch(engine::InputEvent::drag(finger, p, glm::vec2(0.0f)));
  }
  // Frames of `dt` seconds; the clock follows.
  void step(int n, double dt) {
    for (int i = 0; i < n; ++i) {
      now_us += std::int64_t(dt * 1e6);
      tree.process_frame(dt);
      input.end_frame();
    }
  }
  void wait_us(std::int64_t us) { now_us += us; }

  engine::ui::CanvasLayer* layer = nullptr;
  TouchControls* touch = nullptr;
  TouchScene* scene_ = nullptr;
  std::int64_t now_us = 1'000'000;
};

}  // namespace game::testing
