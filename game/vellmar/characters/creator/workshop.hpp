// The wardrobe workshop: the player's figure on a turntable, every field of the look chosen from
// picture and text buttons, facial expressions and motions to preview, a random look, and named
// looks kept in the presets document. The new-character creator builds on it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/hash.hpp"
#include "engine/core/signal.hpp"
#include "engine/core/value.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/button_group.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/flow_container.hpp"
#include "engine/ui/gestures.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/line_edit.hpp"
#include "engine/ui/panel.hpp"
#include "framework/frontend/panel_motion.hpp"
#include "game/vellmar/characters/creator/look_orbit.hpp"
#include "game/vellmar/characters/creator/look_stage.hpp"
#include "game/vellmar/characters/presets.hpp"
#include "game/vellmar/data/records.hpp"

namespace vellmar {

class PresetCard;

class Workshop : public engine::ui::Control {
 public:
  static constexpr std::string_view SCENE = "workshop";
  static constexpr std::string_view MAIN_MENU_SCENE = "game/presentation/main";
  static constexpr std::string_view STORAGE_KEY = Presets::LEGACY_KEY;
  static constexpr int STORAGE_VERSION = 4;
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> MOTIONS = {
      {{"Idle", "LOOK_IDLE"}, {"Walk", "LOOK_WALK"}, {"ProjectWalk", "LOOK_RUN"}}};
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> EYE_ACTIONS = {
      {{"open", "LOOK_OPEN_EYES"},
       {"left", "LOOK_LEFT_EYE"},
       {"right", "LOOK_RIGHT_EYE"},
       {"closed", "LOOK_CLOSE_EYES"}}};
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> MOUTH_ACTIONS = {
      {{"rest", "LOOK_LIPS"},
       {"smile", "LOOK_SMILE"},
       {"speak", "LOOK_TALK"},
       {"surprise", "LOOK_SURPRISE"}}};
  static constexpr float DISPLAY_EASE = 0.28f, EXPRESSION_SECONDS = 0.14f;
  static constexpr engine::Color INK = engine::Color::rgb8(0x403C32);
  static constexpr engine::Color MOSS = engine::Color::rgb8(0x566654);
  static constexpr engine::Color PALE = engine::Color::rgb8(0xF1E7CA);

  // `store` keeps the saved looks (it must outlive the screen).
  explicit Workshop(LookStore& store, std::string name = "Workshop");
  ~Workshop() override;

  const AppearanceRecord& appearance() const { return appearance_; }
  // Stores the look bare-headed and normalised; once the stage exists, shows it and refreshes
  // the display pose, the camera and the choices.
  void apply_appearance(const engine::Value& look);

  // Emitted when the player leaves. With no listener the screen changes to the main menu
  // through `leave_to_menu` instead.
  engine::Signal<> closed;
  std::function<void()> leave_to_menu;
  // Seeds of random looks (fresh at every opening; checks may fix it).
  engine::Rng rng;

  // --- For checks and the creator ---------------------------------------------------------
  LookStage* stage() const { return stage_; }
  Turntable& turntable() { return turn_; }
  Zoom& zoom() { return zoom_; }
  const std::string& motion() const { return motion_; }
  engine::ui::Label* status_label() const { return status_; }
  // The status line's text as shown.
  std::string status() const;
  bool editing_expression() const { return editing_expression_; }
  bool preset_modal_open() const;
  engine::ui::Control* preset_modal() const { return modal_; }
  engine::ui::Control* form() const { return form_; }
  // The display pose should show and whether its fade is running.
  bool display_shown() const { return display_shown_; }
  float display_influence() const;

  // Player actions, as the buttons run them.
  void choose_motion(std::string_view motion);
  void set_tab(bool expression);
  void randomize();
  void open_presets(bool save_mode);
  void close_presets();
  virtual void close();
  // Zoom requests (wheel, pinch and the view buttons).
  void zoom_to(float distance);
  // The stage's input (left press, wheel, drag, pinch), in the stage's local pixels.
  virtual void stage_input(engine::InputEvent& event);

  // A status line from a translated format and its arguments (labels are arguments, never the
  // format).
  void set_status(std::string_view key, std::vector<std::string> args = {});

 protected:
  void _ready() override;
  void _process(double dt) override;
  void _unhandled_input(engine::InputEvent& event) override;

  // Steps the creator replaces or extends.
  virtual void build_interface();
  virtual void update_frame(float dt);
  virtual void update_camera();
  virtual bool in_display_mode() const { return true; }
  virtual bool cancel_input();
  virtual void pick(std::string_view key, const engine::Value& value);
  virtual void rebuild_options();
  virtual engine::ui::Button* make_button(std::string text, bool active);
  virtual engine::ui::Container* make_choice_group(engine::ui::Control* form, std::string title);
  virtual engine::ui::BaseButton* make_choice(engine::ui::Container* group, std::string key,
                                              std::string value, std::string label, bool active,
                                              std::string_view picture_group);
  // Called once the look is on the actor (the creator repaints its chips).
  virtual void on_look_applied() {}

  // Shared pieces.
  void build_stage(engine::ui::Control* parent);
  void refresh_display_pose();
  void refresh_form();
  void open_workshop_look();
  // The look with one key changed.
  AppearanceRecord with_key(std::string_view key, const engine::Value& value) const;
  engine::ui::BaseButton* palette_choice(engine::ui::Container* group, int palette, bool active);
  void expression_form(engine::ui::Control* form);
  void appearance_form(engine::ui::Control* form);

  LookStore& store_;
  AppearanceRecord appearance_;
  bool has_look_ = false;
  std::string motion_ = "Idle";
  LookStage* stage_ = nullptr;
  Turntable turn_;
  Zoom zoom_;
  engine::ui::PinchGesture pinch_;
  bool editing_expression_ = false;
  float return_zoom_ = OrbitCamera::FAR;
  bool display_shown_ = false;
  Ease display_ease_;
  engine::Error read_error_ = engine::Error::OK;

  engine::ui::Control* layout_ = nullptr;  // everything behind the preset modal
  engine::ui::VBoxContainer* form_ = nullptr;
  engine::ui::FollowScrollContainer* scroll_ = nullptr;
  engine::ui::Label* status_ = nullptr;
  engine::ui::Button* wardrobe_tab_ = nullptr;
  engine::ui::Button* expression_tab_ = nullptr;
  std::vector<engine::ui::Button*> motion_buttons_;
  std::vector<std::unique_ptr<engine::ui::ButtonGroup>> groups_, retired_groups_;
  std::vector<std::unique_ptr<engine::Node>> retired_;

  // The preset modal.
  void build_modal();
  void refresh_modal();
  void commit_name();
  void overwrite(const std::string& label);
  void apply_preset(const std::string& label, const engine::Value& look);
  void delete_preset(const std::string& label);
  bool save_mode_ = true;
  engine::ui::ColorRect* modal_ = nullptr;
  engine::ui::PanelContainer* modal_card_ = nullptr;
  engine::ui::Control* modal_body_ = nullptr;
  engine::ui::Control* name_row_ = nullptr;
  engine::ui::LineEdit* name_field_ = nullptr;
  engine::ui::Label* name_error_ = nullptr;
  engine::ui::Button* modal_close_ = nullptr;
  engine::ui::ControlRef focus_before_;
  framework::PanelMotion modal_motion_;
};

}  // namespace vellmar
