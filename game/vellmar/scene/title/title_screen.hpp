// TitleScreen: the game's first screen over the menu shell, alive for the whole run: the logo and
// paper menu over the town backdrop with its ink-wash reveal, the slot page and template villages,
// the creator and the wardrobe, the travel fan as the loading screen, the village's book as the
// pause menu, the save when the application goes to the background, and the touch answers the
// input layer asks of the current scene.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/core/value.hpp"
#include "engine/scene/tween.hpp"
#include "framework/frontend/game_menu_shell.hpp"
#include "game/presentation/scene_controls.hpp"
#include "game/vellmar/scene/title/title_backdrop.hpp"
#include "game/vellmar/scene/title/title_play.hpp"

namespace engine::ui {
class Button;
class ColorRect;
class HBoxContainer;
class Label;
class PanelContainer;
}  // namespace engine::ui

namespace vellmar {

class ConfirmDialog;
class Creator;
class InkWashMask;
class LookStore;
class TravelFan;
class Village;
class VillageProfile;
class Workshop;

class TitleScreen : public framework::GameMenuShell, public game::SceneControls {
 public:
  static constexpr int CARDS_PER_PAGE = 3;
  static constexpr float SLOT_CARD_WIDTH = 242.0f;
  static constexpr float SINGLE_CARD_WIDTH = 400.0f;
  static constexpr float CARD_GAP = 16.0f;
  static constexpr std::string_view CREATOR_SCENE = "game/vellmar/characters/creator";
  static constexpr std::string_view WORKSHOP_SCENE = "game/vellmar/characters/workshop";
  static constexpr std::string_view TOWN_PICTURE = "assets/vellmar/town_title";
  static constexpr std::string_view LOGO = "assets/vellmar/hud/title_logo";
  static constexpr engine::Color PAPER = engine::Color::rgb8(0xF1EBD8);
  static constexpr engine::Color VEIL{0.08f, 0.07f, 0.06f, 0.46f};
  static constexpr double SKIP_FADE = 0.45, INK_DELAY = 0.03, INK_SECONDS = 0.55;
  static constexpr double BLACK_HOLD = 0.1, BLACK_FADE = 0.55;
  static constexpr double SLIDE_SECONDS = 0.42, PAGE_FADE_IN = 0.17, PAGE_FADE_OUT = 0.14;

  // `shared` is the program's profile: the title works on a private copy of it. `looks` keeps
  // the saved looks the creator and the wardrobe offer (it must outlive the title).
  TitleScreen(VillageProfile& shared, LookStore& looks);
  ~TitleScreen() override;

  // Set before the title enters the tree. The program's version ("0.3.0"); whether the platform
  // is Android (portraits stay still, the still picture stands in for the town); the backdrop
  // (none: the painted town); the link to the running game (none: the village scene's).
  std::string version;
  bool android = false;
  std::function<std::unique_ptr<TitleBackdrop>(bool still_picture)> make_backdrop;
  std::function<std::unique_ptr<TitlePlay>(engine::Node* game)> link_game;

  // --- The title's own state --------------------------------------------------------------
  VillageProfile& village_profile() { return *own_; }
  Village* title_sim() const { return title_sim_.get(); }
  TitleBackdrop* title_town() const { return backdrop_.get(); }
  InkWashMask* ink_mask() const { return ink_mask_; }
  TravelFan* loading_fan() const { return loading_fan_; }
  engine::ui::ColorRect* birth_matte() const { return birth_matte_; }
  engine::ui::Button* workshop_button() const { return workshop_button_; }
  engine::ui::Button* templates_button() const { return templates_button_; }
  Creator* creator() const { return creator_; }
  Workshop* workshop() const { return workshop_; }
  engine::ui::Control* slot_page() const { return slot_page_; }
  ConfirmDialog* delete_dialog() const { return delete_dialog_; }
  const std::string& pending_delete() const { return pending_delete_; }
  int page_index() const { return page_index_; }
  int page_count() const { return page_count_; }
  bool showing_templates() const { return showing_templates_; }
  bool creating_template() const { return creating_template_; }
  engine::ui::HBoxContainer* cards() const { return cards_; }
  engine::ui::Label* page_label() const { return page_label_; }
  engine::ui::Button* previous_button() const { return previous_; }
  engine::ui::Button* following_button() const { return following_; }
  engine::ui::Button* slots_back() const { return slots_back_; }
  bool intro_black_shown() const { return intro_black_ != nullptr; }
  bool ink_pending() const { return pending_ink_reveal_; }
  bool leaving() const { return leaving_; }
  bool backgrounded() const { return backgrounded_; }
  int suspend_saves() const { return suspend_saves_; }

  // --- Hooks of the shell ------------------------------------------------------------------
  void _show(Screen next, engine::ui::Control* focus = nullptr) override;
  void _title() override;
  void _skip_splash() override;
  void _begin(bool continuing) override;
  void _load_scene(const std::string& path,
                   std::function<void(const framework::PackedSceneRef&)> destination,
                   const std::string& caption) override;
  void _load_failed(engine::Error error) override;
  void _pause() override;
  void _resume() override;
  void _settings() override;
  void _apply_settings() override;
  void _back() override;
  void _leave() override;

  // --- Own operations ----------------------------------------------------------------------
  std::string title_music_cue() const;
  // On Android: the menu's pages move into a frame that keeps them off notches and rounded
  // corners (the running game under them still fills the display).
  void fit_mobile_menu();
  bool _can_create_village() const;
  void _reveal_title_from_black();
  void _clear_intro_black();
  void _on_loading_fan_visibility_changed();
  void _set_ink_reveal(double value);
  void _play_ink_reveal();
  bool _sync_title_town();
  void _exit_from_book(bool save_first, std::function<void(const std::string&)> feedback);
  void _refresh_pause_action();
  // The application went to the background (true) or came back (false).
  void application_backgrounded(bool background);
  void _save_before_suspend(engine::Node* game);

  // --- Slots, templates, creator and workshop (title_slots.cpp, title_looks.cpp) -----------
  void open_slots(bool templates = false);
  void render_page(int requested);
  void _focus_slot();
  void close_slots();
  void choose_slot(const std::string& key);
  void resume_opening();
  void _ask_delete(const std::string& key, const std::string& owner);
  void _delete_slot();
  void _start_template(const std::string& key, engine::ui::Label* feedback);
  void _refresh_slots();
  engine::Value _birth() const;
  void _show_creator(const framework::PackedSceneRef& scene);
  void _cancel_creation();
  void _clear_creator();
  void _confirm_creation();
  void _open_workshop();
  void _show_workshop(const framework::PackedSceneRef& scene);
  void _close_workshop();

  // --- Answers to the input layer, forwarded to the running village ------------------------
  bool pointer_only_menu() const override;
  std::optional<std::string> touch_context() const override;
  std::optional<bool> touch_has_roll() const override;
  std::optional<bool> touch_has_zoom() const override;
  std::optional<bool> touch_has_flip() const override;
  std::optional<bool> touch_has_cast() const override;
  std::optional<std::string> touch_tool_caption() const override;
  std::optional<bool> touch_has_menu() const override;
  std::optional<bool> touch_has_craft() const override;
  bool touch_zoom_by(float ratio) override;
  void touch_zoom(bool closer) override;

 protected:
  void _ready() override;
  void _process(double dt) override;
  void _unhandled_input(engine::InputEvent& event) override;
  void _bind_book() override;

 private:
  void _dress();
  void _dress_menu();
  void _add_backdrop();
  void _initial_focus();
  void _leave_after_press(engine::Node* leaving_game);
  void _watch_world();
  void _register_look_scenes();
  TitlePlay* _play() const;
  game::SceneControls* _game_controls() const;
  bool _scene_loads_whole(const std::string& path) const;
  engine::ui::Control* _menu_focus_after_slots() const;
  void _build_card(const std::string& key, float width);
  void _village_card(engine::ui::Control* column, const std::string& key);
  void _note(const std::string& text);

  std::unique_ptr<VillageProfile> own_;
  LookStore& looks_;
  std::unique_ptr<Village> title_sim_;
  std::unique_ptr<TitleBackdrop> backdrop_;
  std::unique_ptr<TitlePlay> play_;
  engine::Node* linked_game_ = nullptr;
  InkWashMask* ink_mask_ = nullptr;
  std::shared_ptr<engine::Tween> ink_tween_, intro_tween_, slot_motion_, transition_;
  engine::ui::ColorRect* intro_black_ = nullptr;
  bool pending_ink_reveal_ = false;
  TravelFan* loading_fan_ = nullptr;
  engine::ui::ColorRect* birth_matte_ = nullptr;
  engine::ui::Button* workshop_button_ = nullptr;
  engine::ui::Button* templates_button_ = nullptr;
  engine::ui::Label* skip_label_ = nullptr;
  Creator* creator_ = nullptr;
  Workshop* workshop_ = nullptr;
  engine::ui::Control* slot_page_ = nullptr;
  engine::ui::PanelContainer* slot_paper_ = nullptr;
  ConfirmDialog* delete_dialog_ = nullptr;
  std::string pending_delete_;
  int page_index_ = 0;
  int page_count_ = 1;
  bool showing_templates_ = false;
  bool creating_template_ = false;
  engine::ui::HBoxContainer* cards_ = nullptr;
  engine::ui::Control* nav_row_ = nullptr;
  engine::ui::Label* page_label_ = nullptr;
  engine::ui::Button* previous_ = nullptr;
  engine::ui::Button* following_ = nullptr;
  engine::ui::Button* slots_back_ = nullptr;
  // The settings card's sound tab, selected each time the card opens.
  engine::ui::Button* audio_tab_ = nullptr;
  engine::ui::vec2 title_origin_{0.0f};
  bool leaving_ = false;
  bool backgrounded_ = false;
  int suspend_saves_ = 0;
  Screen last_screen_ = Screen::SPLASH;
  bool opening_wired_ = false;
  engine::Tracker alive_;
};

}  // namespace vellmar
