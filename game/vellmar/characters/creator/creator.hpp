// The character creator: the workshop turned into the new-character screen. It opens on a short
// scene of the figure looking into a bronze hand mirror, then slides in an editing panel with four
// sections, colour inks and a free colour picker, an undo history, a random roll and named looks.
// `confirmed` hands the look to the title screen; `closed` cancels the creation.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/color_picker.hpp"
#include "game/vellmar/characters/actor/hand_mirror.hpp"
#include "game/vellmar/characters/creator/workshop.hpp"

namespace vellmar {

class ConfirmDialog;
class MirrorGlass;
class Swatch;

class Creator : public Workshop {
 public:
  static constexpr std::string_view SCENE = "creator";
  static constexpr engine::ui::vec2 GLASS_CENTER{505, 495}, GLASS_RADIUS{367, 358};
  static constexpr std::string_view MIRROR_FRAME = "assets/vellmar/hud/bronze_mirror_frame";
  // The engine reads PNG only, so the riverbank ships as a PNG under the same resource name.
  static constexpr std::string_view RIVERBANK = "assets/vellmar/creator/riverbank";
  static constexpr float MIRROR_DOWN = 4.26f, IDLE_SETTLED = 5.1f, INTRO_END = 5.32f;
  static constexpr float FULL_BODY_SIZE = 2.78f, CREATOR_FACE_VIEW = 1.55f;
  static constexpr float HOLD_TURN_SPEED = 50.0f * DEGREES;
  static constexpr std::array<std::string_view, 4> SECTIONS = {"LOOK_FACIAL", "LOOK_HAIR_BROW",
                                                               "LOOK_CLOTHING", "LOOK_PRESETS"};
  struct Family {
    std::string_view name;
    std::array<std::string_view, 3> shades;
  };
  struct Ink {
    std::string_view key;
    std::array<Family, 3> families;
  };
  static constexpr std::array<Ink, 4> INKS = {{
      {"skin_color",
       {{{"LOOK_PORCELAIN", {"ffe1c4", "efd1b8", "e4b9a4"}},
         {"LOOK_WHEAT", {"e2b691", "c39474", "9d7054"}},
         {"LOOK_SANDALWOOD", {"a27661", "805b4b", "604538"}}}}},
      {"hair_color",
       {{{"LOOK_INK", {"201f28", "393334", "524b50"}},
         {"LOOK_CHESTNUT", {"432a27", "674333", "94664b"}},
         {"LOOK_FROST", {"887e86", "b2aaa8", "dad4c8"}}}}},
      {"brow_color",
       {{{"LOOK_INK_BLACK", {"292529", "41383a", "59515a"}},
         {"LOOK_UMBER", {"472f2b", "68483b", "8d6852"}},
         {"LOOK_SMOKE", {"67606a", "837d81", "a79c95"}}}}},
      {"iris_color",
       {{{"LOOK_AMBER", {"784733", "ad7151", "c9954d"}},
         {"LOOK_CELADON", {"435957", "698773", "91aaa2"}},
         {"LOOK_INDIGO", {"3f5067", "5b7394", "8e80a4"}}}}},
  }};

  explicit Creator(LookStore& store);
  ~Creator() override;

  engine::Signal<> confirmed;

  // --- State, for the title screen, checks and tests ----------------------------------------
  bool editing() const { return editing_; }
  float intro_time() const { return intro_time_; }
  int intro_endings() const { return intro_endings_; }
  int selected_section() const { return section_; }
  const LookHistory& history() const { return history_; }
  const engine::Value& saved_look() const { return saved_look_; }
  const std::string& current_label() const { return label_; }
  bool mirror_shown() const;
  bool glass_shown() const;
  bool reflection_running() const;
  bool save_prompt_open() const;
  bool picker_open() const { return picker_ && picker_->is_open(); }
  engine::ui::ColorPickerPopup* picker() const { return picker_; }
  ConfirmDialog* discard_dialog() const { return discard_; }
  // The current colour of a colour key (the look's, else its base), as "rrggbb".
  std::string color_of(std::string_view key) const;
  // Picture tile size of a group at the current screen width.
  engine::ui::vec2 tile_size(std::string_view group) const;

  // --- Player actions ----------------------------------------------------------------------
  void skip_intro();
  void select_section(int section);
  void undo();
  void roll();
  void pick_color(std::string_view key, const std::string& hex);
  void open_picker(std::string_view key, engine::ui::Control* near);
  void open_save_prompt();
  void close_save_prompt();
  void save_preset(const std::string& label);
  void delete_look(const std::string& label);
  void close() override;
  // The stage turns and zooms only while editing.
  void stage_input(engine::InputEvent& event) override {
    if (editing_) Workshop::stage_input(event);
  }
  // Sets a state up for a screenshot (true when the name was the creator's).
  bool set_up_for_check(const std::string& show);

 protected:
  void _ready() override;
  void build_interface() override;
  void update_frame(float dt) override;
  void update_camera() override;
  bool in_display_mode() const override { return editing_; }
  bool cancel_input() override;
  void pick(std::string_view key, const engine::Value& value) override;
  void rebuild_options() override;
  engine::ui::Button* make_button(std::string text, bool active) override;
  engine::ui::Container* make_choice_group(engine::ui::Control* form, std::string title) override;
  engine::ui::BaseButton* make_choice(engine::ui::Container* group, std::string key,
                                      std::string value, std::string label, bool active,
                                      std::string_view picture_group) override;
  void on_look_applied() override;

 private:
  void layout();
  void run_intro(float dt);
  void end_intro();
  void place_glass(float t);
  void push_undo();
  void color_controls(engine::ui::Control* form, std::string_view key, std::string title);
  void presets_section(engine::ui::Control* form);
  void reselect_chips(std::string_view key);
  void reread_presets();
  void build_save_prompt();
  void show_status(std::string_view key, std::vector<std::string> args = {});

  bool editing_ = false;
  int section_ = 0;
  float intro_time_ = 0.0f;
  int intro_endings_ = 0;
  bool blinked_ = false, walking_ = false, settled_ = false, winked_ = false, unwinked_ = false;
  engine::Value opening_look_, saved_look_;
  std::string label_;
  bool managing_ = false;
  engine::Value presets_;
  LookHistory history_;
  std::string picker_key_;
  engine::ui::ControlRef picker_opener_;
  bool picker_pushed_ = false;
  float glass_diameter_ = 0.0f;
  engine::ui::vec2 glass_travel_{0.0f};
  float glass_rotation_ = 0.0f;
  engine::ui::vec2 glass_scale_{1.0f};
  float last_tile_ = 0.0f;
  engine::ui::vec2 last_size_{0.0f};

  std::shared_ptr<MirrorPose> mirror_;
  bool mirror_built_ = false;
  engine::ui::TextureRect* riverbank_ = nullptr;
  MirrorGlass* glass_ = nullptr;
  engine::ui::PanelContainer* panel_ = nullptr;
  engine::ui::Control* section_bar_ = nullptr;
  std::array<engine::ui::Button*, 4> tabs_{};
  std::unique_ptr<engine::ui::ButtonGroup> tab_group_;
  engine::ui::Button* back_ = nullptr;
  engine::ui::PanelContainer* action_bar_ = nullptr;
  engine::ui::Button* save_button_ = nullptr;
  engine::ui::Button* confirm_ = nullptr;
  engine::ui::Control* dock_ = nullptr;
  std::array<engine::ui::Button*, 2> turn_buttons_{};
  engine::ui::Button* skip_ = nullptr;
  engine::ui::ColorPickerPopup* picker_ = nullptr;
  std::map<std::string, std::vector<std::pair<Swatch*, std::string>>, std::less<>> chips_;
  std::map<std::string, Swatch*, std::less<>> wheels_;
  engine::ui::Control* prompt_ = nullptr;  // the veil with the save prompt
  engine::ui::LineEdit* prompt_field_ = nullptr;
  engine::ui::Label* prompt_error_ = nullptr;
  ConfirmDialog* discard_ = nullptr;
};

}  // namespace vellmar
