// The input layer's instance with its touch share: on-screen buttons and the stick laid out per
// touch context inside the safe rectangle, and the router that gives every finger its role.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/types.hpp"
#include "engine/ui/geometry.hpp"
#include "engine/ui/gui.hpp"
#include "game/presentation/controls_overlay.hpp"

namespace engine::ui {
class CanvasLayer;
class ScrollContainer;
}  // namespace engine::ui

namespace game {

struct SilkMaterial;
class SceneControls;

class TouchControls : public ControlsOverlay {
 public:
  // Touch contexts.
  static constexpr const char* VILLAGE = "village";
  static constexpr const char* BUILD = "build";
  static constexpr const char* EXPEDITION = "expedition";
  static constexpr const char* ROAM = "roam";
  // The zoom buttons hold no key; "−" is the minus sign U+2212.
  static constexpr const char* ZOOM_OUT = "\u2212";
  static constexpr const char* ZOOM_IN = "+";

  // Caption key of a button to the virtual command key it holds.
  static const std::array<std::pair<const char*, int>, 11> TOUCH_KEYS;
  // Holding one of these makes tools aim by facing.
  static const std::array<const char*, 3> FACING_TOOL_BUTTONS;
  // Captions of the build styles: 0 tap, 1 pan.
  static const std::array<const char*, 2> BUILD_STYLE;

  static constexpr engine::Color INK{0.09f, 0.13f, 0.14f, 0.84f};
  static constexpr engine::Color INK_PRESSED{0.19f, 0.28f, 0.26f, 0.92f};
  static constexpr engine::Color PAPER{0.99f, 0.96f, 0.86f, 1.0f};
  static constexpr engine::Color BRASS{0.9f, 0.77f, 0.52f, 1.0f};
  static constexpr engine::Color GOLD{0.96f, 0.83f, 0.49f, 1.0f};
  static constexpr engine::Color JADE{0.48f, 0.78f, 0.68f, 1.0f};

  static constexpr double CONTEXT_REFRESH = 0.12;  // seconds between scene questions
  static constexpr double SAFE_REFRESH = 0.25;     // where the display reports a safe area
  static constexpr float STICK_TRAVEL = 56.0f;     // full deflection, times stick_scale
  static constexpr float PINCH_MIN_DISTANCE = 4.0f;
  static constexpr float PINCH_MIN_CHANGE = 2.0f;
  static constexpr double POINTER_DELAY = 0.14;
  static constexpr float POINTER_SLOP = 6.0f;
  static constexpr double LONG_PRESS = 0.45;
  static constexpr float SCROLL_BLEND = 0.45f;
  static constexpr float SCROLL_MAX_SPEED = 2400.0f;
  static constexpr std::int64_t FLING_RECENT_US = 90000;
  static constexpr float FLING_MIN_SPEED = 80.0f;
  static constexpr float FLING_STOP_SPEED = 18.0f;
  static constexpr float FLING_DECAY = 6.5f;

  struct ButtonPlace {
    std::string caption;
    glm::vec2 centre;
  };

  // Both may be null (no backdrop). The material must outlive the instance.
  explicit TouchControls(engine::ui::CanvasLayer* silk_layer = nullptr,
                         SilkMaterial* silk_mat = nullptr);
  ~TouchControls() override;

  // --- Touch state, from the current scene ----------------------------------------------------
  void refresh_touch_context();
  const std::string& touch_mode() const { return touch_mode_; }
  bool touch_camera() const { return touch_camera_; }
  bool touch_roll() const { return roll_; }
  bool touch_flip() const { return flip_; }
  bool touch_cast() const { return cast_; }
  bool touch_menu() const { return menu_; }
  bool touch_craft() const { return craft_; }
  const std::string& tool_caption() const { return tool_caption_; }
  bool menu_only() const { return menu_only_; }
  int style_index() const { return style_index_; }
  float stick_scale() const { return stick_scale_; }
  bool show_touch_stick() const { return show_touch_stick_; }
  // Finger to the caption of the button it pressed.
  const std::map<int, std::string>& pressed_buttons() const { return pressed_; }

  // --- Layout ---------------------------------------------------------------------------------
  // The current buttons in hit-testing and drawing order, centres in viewport coordinates.
  std::vector<ButtonPlace> buttons() const;
  float button_radius(const std::string& caption) const;
  float button_scale() const;
  // The largest button scale on the expedition for a safe height.
  static float expedition_button_limit(float height);
  // One caption over a span centred on `centre` (overlay-local coordinates), outlined in INK.
  void draw_caption(engine::ui::Canvas& canvas, glm::vec2 centre, const std::string& caption,
                    float font_size, engine::Color color) const;
  // "joystick_size" and "virtual_joystick"; other keys are ignored.
  void touch_stick_setting(const std::string& key, const nlohmann::json& value);
  glm::vec2 stick_center() const { return stick_origin_; }
  bool stick_dragged() const { return stick_dragged_; }
  bool stick_down() const { return stick_finger_ >= 0; }

  // --- Safe rectangle and backdrop ------------------------------------------------------------
  void refresh_safe_bounds();
  void sync_silk_backdrop();
  const engine::ui::Rect2& safe_bounds() const { return safe_bounds_; }

  // --- Touch routing (viewport coordinates) ---------------------------------------------------
  void touch_input(engine::InputEvent& event);
  engine::ui::Control* _top_control_at(glm::vec2 point) const;
  bool _hits_interactive_ui(glm::vec2 point) const;
  engine::ui::ScrollContainer* _find_scroll_target(glm::vec2 point,
                                                   engine::ui::Control* element) const;
  // Scroll range of a container per axis (0 where it cannot scroll).
  static glm::vec2 scroll_range(const engine::ui::ScrollContainer& container);
  static glm::vec2 _apply_scroll_delta(engine::ui::ScrollContainer& container, glm::vec2 delta,
                                       glm::vec2 accumulator);
  void _step_scroll_inertia(double dt);
  bool _can_spawn_stick(glm::vec2 point) const;
  void _press_world_pointer();
  void _clear_inspection();
  void _cancel_direct_touch(int finger);
  // `allow_on` false: only switches the emulation off (inside a routed event, which the platform
  // would otherwise emulate too).
  void _sync_popup_touch_emulation(bool allow_on = true);

  // Seen by tests and the preview.
  int pointer_finger() const { return pointer_finger_; }
  double pointer_delay() const { return pointer_delay_; }
  int scroll_finger() const { return scroll_.finger; }
  bool scroll_active() const { return scroll_.active; }
  glm::vec2 scroll_velocity() const { return scroll_.velocity; }
  glm::vec2 fling_velocity() const { return fling_.velocity; }
  bool flinging() const { return static_cast<bool>(fling_.target); }
  const std::map<int, glm::vec2>& pinch_fingers() const { return pinch_; }
  float pinch_distance() const { return pinch_distance_; }
  bool long_press_pending() const { return long_press_.finger >= 0; }
  bool popup_emulation() const { return popup_emulation_; }
  // The monotonic clock drag velocities use, in microseconds (tests put a fake one in).
  void set_clock(std::function<std::int64_t()> micros) { clock_ = std::move(micros); }

 protected:
  void _enter_tree() override;
  void _exit_tree() override;
  void _process(double dt) override;
  void _draw(engine::ui::Canvas& canvas) override;
  void _release_touch() override;
  bool _window_touch(engine::InputEvent& event) override;
  void _touch_input(engine::InputEvent& event) override;
  void _touch_process(double dt) override;

 private:
  struct Scroll {
    int finger = -1;
    engine::ui::ControlRef target;
    glm::vec2 origin{0.0f}, last{0.0f};
    bool active = false;
    glm::vec2 accumulator{0.0f}, velocity{0.0f};
    std::int64_t time_us = 0;
  };
  struct Fling {
    engine::ui::ControlRef target;
    glm::vec2 velocity{0.0f}, accumulator{0.0f};
  };
  struct LongPress {
    engine::ui::ControlRef source;
    int finger = -1;
    glm::vec2 origin{0.0f};
    double age = 0.0;
    bool shown = false;
  };

  SceneControls* scene() const;
  bool village() const { return touch_mode_ == VILLAGE; }
  void preview_village(glm::vec2 point);
  void cancel_village();
  void press_button(int finger, const std::string& caption);
  void clear_finger(int finger);
  void end_pointer(bool cancelled);
  void release_finger_holds(int finger, bool cancelled);
  void click_at(int finger, glm::vec2 point);
  void deferred_world_press(glm::vec2 at);
  void update_facing_aim();
  bool tracked(int finger) const;
  void route_new(engine::InputEvent& event, glm::vec2 point);
  void route_drag(engine::InputEvent& event, glm::vec2 point);
  void route_lift(engine::InputEvent& event, glm::vec2 point);
  void pass_to_owner(int finger, engine::InputEvent& event, glm::vec2 point, bool ending);
  void step_long_press(double dt);
  void step_pointer_delay(double dt);
  bool popup_visible() const;
  std::int64_t now_us() const;
  engine::ui::CanvasLayer* overlay_layer() const;
  void draw_stick(engine::ui::Canvas& canvas, glm::vec2 origin) const;
  void draw_button(engine::ui::Canvas& canvas, glm::vec2 origin, const ButtonPlace& b) const;

  engine::ui::CanvasLayer* silk_layer_;
  SilkMaterial* silk_mat_;
  engine::ui::Rect2 safe_bounds_;
  glm::vec2 seen_view_{-1.0f};
  double safe_timer_ = 0.0;
  double context_timer_ = 0.0;

  std::string touch_mode_ = VILLAGE;
  bool touch_camera_ = false, roll_ = false, flip_ = false, cast_ = false, menu_ = true,
       craft_ = false;
  std::string tool_caption_ = "INPUT_TOOL_BUTTON";
  bool menu_only_ = false;
  int style_index_ = 0;
  float stick_scale_ = 1.0f;
  bool show_touch_stick_ = true;
  std::map<int, std::string> pressed_;

  std::map<int, engine::ui::ControlRef> direct_;
  int stick_finger_ = -1;
  glm::vec2 stick_origin_{0.0f};
  bool stick_dragged_ = false;
  int pointer_finger_ = -1;
  bool pointer_world_ = false;
  double pointer_delay_ = 0.0;
  glm::vec2 pointer_down_{0.0f};
  Scroll scroll_;
  Fling fling_;
  std::map<int, glm::vec2> pinch_;
  float pinch_distance_ = 0.0f;
  LongPress long_press_;
  std::set<int> popup_fingers_;
  bool popup_emulation_ = false;
  std::function<std::int64_t()> clock_;
};

}  // namespace game
