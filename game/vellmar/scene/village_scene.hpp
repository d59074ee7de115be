// VillageScene: the running village. It owns the simulation, the hidden world layer and the
// village view, builds the heads-up display, the book drawer, the dialogue boxes and overlays
// around them, and runs the frame: which mode owns it, the avatar, the exits and the fixed
// 0.05-second simulation step. Other scripts get it as their `game` handle.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/scene/frame_tasks.hpp"
#include "engine/ui/control.hpp"
#include "framework/frontend/menu_game_profile.hpp"
#include "game/presentation/pad_context.hpp"
#include "game/presentation/scene_controls.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/profile/village_profile.hpp"
#include "game/vellmar/scene/scene_services.hpp"
#include "game/vellmar/ui/battle_report.hpp"
#include "game/vellmar/ui/settlement_map.hpp"
#include "game/vellmar/ui/till_hand_guide.hpp"
#include "game/vellmar/ui/travel_fan.hpp"

namespace engine::ui {
class Button;
class Label;
class PanelContainer;
class ScrollContainer;
class StyleBox;
class VBoxContainer;
}  // namespace engine::ui

namespace framework {
class DialogueBox;
class GameMenuShell;
}  // namespace framework

namespace vellmar {

class HudMotionLayer;
class HudPanel;
class IsometricView;
class World;
class WorldAmbience;

// One page of the book: its id and the translation key of its title.
struct BookPage {
  std::string_view id;
  std::string_view title;
};

class VillageScene : public engine::ui::Control,
                     public VillageGame,
                     public game::SceneControls,
                     public game::PadContext,
                     public game::VillageTouch,
                     public framework::MenuGameHooks {
 public:
  static constexpr double STEP = 0.05;       // seconds of one simulation step
  static constexpr double FRAME_CAP = 0.25;  // seconds a frame may bank at most
  static constexpr double UI_SECONDS = 0.3;  // HUD refresh
  static constexpr double NOTICE_SECONDS = 0.4;
  static constexpr engine::Color VERMILION = engine::Color::rgb8(0x8A4836);
  static const engine::Color INK;
  static const std::array<BookPage, 11> PAGES;
  // Page shortcut keys: key name -> page id (the pack's E is the input dispatch's).
  static const std::map<std::string, std::string, std::less<>> PAGE_BINDINGS;
  // The exits' lines.
  static constexpr double COAST_TURNBACK_Y = 46.8;
  static constexpr double COAST_TURNBACK_HALF_WIDTH = 2.4;
  static constexpr double TOWN_TURNBACK_X = -3.35;
  static constexpr double TOWN_EXIT_X = -3.85;
  static constexpr double RIVER_HOLD = 0.48;
  static constexpr double MARKET_HOLD = 1.25;
  // Makes the menu shell a standalone start wraps itself in; the program sets its own.
  static std::function<std::unique_ptr<framework::GameMenuShell>()> menu_shell_factory;

  VillageScene();
  ~VillageScene() override;

  // --- Components (the `game` handle's names) -----------------------------------------------
  std::unique_ptr<Village> sim_;
  std::unique_ptr<World> world;
  IsometricView* view3d = nullptr;
  engine::ui::Control* map_frame = nullptr;
  VillageClick village_click;
  std::unique_ptr<WorldAmbience> world_ambience;
  StandInScreen* fleet_view = nullptr;
  StandInScreen* ship_trade = nullptr;
  StandInScreen* fishing_panel = nullptr;
  StandInScreen* pack_view = nullptr;
  StandInScreen* field_removal = nullptr;
  ActiveToolbar* toolbar = nullptr;
  VitalHud* vital_hud = nullptr;
  SundialClock* sundial_hud = nullptr;
  TravelFan* travel_fan = nullptr;
  TillHandGuide* till_guide = nullptr;
  std::unique_ptr<TillGuideHost> till_guide_host;
  StandInScreen* hotbar_tutorial = nullptr;
  StandInScreen* till_hand_guide = nullptr;
  StandInScreen* tracked_quest_hud = nullptr;
  StandInScreen* control_guide = nullptr;
  StandInScreen* waypoint = nullptr;
  SettlementMap* map_page = nullptr;
  std::unique_ptr<MapPageHost> map_host;
  StandInScreen* building_book = nullptr;
  StandInScreen* mailbox_view = nullptr;
  DockArrival cinema;
  VillageStoryDirector story_director;
  framework::DialogueBox* full_guide = nullptr;
  framework::DialogueBox* field_guide = nullptr;
  framework::DialogueBox* merchant_dialogue = nullptr;
  framework::DialogueBox* hunter_dialogue = nullptr;
  StandInScreen* pet_dialogue = nullptr;
  StandInScreen* dock_item_detail = nullptr;
  HudPanel* drawer_panel = nullptr;  // `drawer`: MenuGameHooks names the accessor
  HudPanel* selection_panel = nullptr;
  engine::ui::Control* drawer_backdrop = nullptr;
  engine::ui::ScrollContainer* page_scroll = nullptr;
  engine::ui::VBoxContainer* content = nullptr;
  engine::ui::Control* sidebar = nullptr;
  engine::ui::Control* dossier = nullptr;
  engine::ui::Control* site_emblem = nullptr;
  engine::ui::Control* portrait = nullptr;
  engine::ui::Label* inspect_label = nullptr;
  engine::ui::Control* inventory_strip = nullptr;
  engine::ui::Control* detail_actions = nullptr;
  engine::ui::Label* selection_title = nullptr;
  engine::ui::Label* alert_label = nullptr;  // `alert`: its text is alert_text()
  engine::ui::Label* hint = nullptr;
  engine::ui::Label* receipt = nullptr;
  engine::ui::Label* official_bubble = nullptr;
  engine::ui::Label* mailbox_bubble = nullptr;
  engine::ui::Label* action_label = nullptr;
  engine::ui::Control* order_cancel_markers = nullptr;
  engine::ui::Label* task_hint = nullptr;
  engine::ui::Control* nav_dock = nullptr;
  std::map<std::string, engine::ui::Button*, std::less<>> nav_buttons;
  std::map<std::string, engine::ui::Button*, std::less<>> page_tabs;
  engine::ui::Button* drawer_close_button = nullptr;
  engine::ui::Label* heading = nullptr;
  std::map<engine::ui::Control*, HudMotionLayer*> rest_hud_layers;
  std::map<std::string, std::pair<engine::ui::Control*, engine::ui::Label*>, std::less<>> counters;
  Pioneer pioneer;

  // --- Scene-wide state -----------------------------------------------------------------------
  std::string tab;
  int selected = -1;
  std::int64_t selected_person = -1;
  bool book_is_pause_ = false;
  bool return_choice_ = false;
  framework::DialogueBox* guide = nullptr;
  std::string guide_stage;
  engine::ui::Control* opening_cover = nullptr;
  std::unique_ptr<ManorStage> manor_stage;
  std::unique_ptr<TownStage> town;
  StandInCoastalWatch* coastal_watch = nullptr;
  BattleReport* battle_report = nullptr;  // the open report, at most one
  StandInScreen* village_book = nullptr;
  StandInScreen* atlas_overlay = nullptr;
  StandInScreen* fitting = nullptr;
  StandInScreen* demolish_modal = nullptr;
  StandInScreen* order_modal = nullptr;
  StandInScreen* people_book = nullptr;
  bool rest_hud_hidden = false;
  bool ended = false;
  bool rescue_in_progress = false;
  engine::ui::Control* guest_hunter = nullptr;
  std::string guest_hunter_id;
  bool guest_fading = false;

  // --- The frame's own state ------------------------------------------------------------------
  double clock_accum = 0.0;
  int speed = 1;
  double ui_clock = 0.0;
  double notice_elapsed = 0.0;
  std::vector<StreetPet*> village_pets;
  std::string last_alert;
  // Fields of the placement and tool Parts the frame reads.
  engine::ui::vec2 pan{0.0f};
  int pending_build_lot = -1;
  int pad_build_lot = -1;
  bool tool_held = false;
  engine::ui::vec2 tool_pointer{0.0f};
  int repeat_blocked_lot = -1;
  // The movement input of a frame; the input layer's by default, tests replace it.
  std::function<engine::ui::vec2()> movement;

  // --- Signals --------------------------------------------------------------------------------
  engine::Signal<> opening_changed;
  engine::Signal<> resume_book;
  engine::Signal<bool, engine::ui::Label*> leave_book;
  engine::Signal<bool> dawn_save_choice;

  // --- Properties -----------------------------------------------------------------------------
  const std::string& tool() const { return tool_; }
  // A road tool left clears the planned road, a changed tool resets the field removal prompt,
  // every assignment clears the granary preview flag.
  void set_tool(const std::string& value);
  int bridge_start() const;
  void set_bridge_start(int site);
  std::int64_t road_plan_resets = 0;  // times the planned road was cleared
  std::int64_t removal_prompt_resets = 0;
  const std::string& alert_text() const;
  void set_alert(const std::string& text);

  // --- VillageGame ----------------------------------------------------------------------------
  Village& sim() override { return *sim_; }
  void install(std::unique_ptr<Village> village) override;
  bool return_choice() const override { return return_choice_; }
  void build_initial_terrain(std::function<void()> done) override;
  void alert(const std::string& text) override { set_alert(text); }

  // --- MenuGameHooks --------------------------------------------------------------------------
  bool book_is_pause() const override { return book_is_pause_; }
  engine::ui::Control* drawer() const override;

  // --- Assembly helpers -----------------------------------------------------------------------
  void attach_standalone_menu();
  void install_ui_motion(const std::vector<engine::ui::Control*>& widgets);
  void set_rest_hud_hidden(bool hidden);
  bool wharf_hidden() const { return wharf_hiding_; }

  // --- Style shortcuts ------------------------------------------------------------------------
  static std::shared_ptr<const engine::ui::StyleBox> style(engine::Color background,
                                                           engine::Color border, float pad = 6.0f);
  static engine::ui::Label* decorate(engine::ui::Label* label, float size,
                                     engine::Color colour = INK);
  static engine::ui::Label* text_line(engine::ui::Control* parent, std::string text,
                                      float size = 15.0f, engine::Color colour = INK);
  static engine::ui::Button* button(engine::ui::Control* parent, std::string title,
                                    std::function<void()> action, std::string tip = {},
                                    engine::ui::Button* existing = nullptr, bool shadow = true);
  static engine::ui::PanelContainer* panel(engine::ui::Control* parent,
                                           engine::Color background = engine::Color::rgb8(0xF0EAD7),
                                           engine::ui::PanelContainer* existing = nullptr);
  static engine::ui::VBoxContainer* ledger_section(engine::ui::Control* parent,
                                                   std::string caption);
  static void floating(engine::ui::Control* control, engine::ui::LayoutPreset preset,
                       engine::ui::Rect2 rect);

  // --- Frame ----------------------------------------------------------------------------------
  // Banks the seconds and runs every whole step the bank holds; the bank is 0 once the player
  // has passed out.
  void advance_village(double seconds);
  bool needs_farming_turnback() const;
  void trigger_turnback(const std::string& exit_kind);
  // One frame of the scene (its _process).
  void frame(double dt);
  // The step of the frame that ended it (0 when the frame ran to its end); for tests and logs.
  int last_frame_end = 0;
  std::int64_t steps_run = 0;  // simulation steps since the scene was made

  // --- Operations of the other Parts of this scene, called in their order (stand_ins.cpp) -----
  virtual bool can_continue_work_hold();
  virtual void update_receipt(double dt);
  virtual void clear_work_hold();
  virtual void update_opening_waypoint(double dt);
  virtual void enter_town(bool at_mine_mouth);
  virtual void tick_atlas_trip(double dt);
  virtual void cancel_atlas_trip();
  virtual void refresh_notices();
  virtual void update_waypoint(double dt);
  virtual void update_fatigue_feedback(double dt);
  virtual bool visiting_town() const;
  virtual void return_from_town();
  virtual void rescue_player(bool in_mountain);
  virtual bool expedition_book_open() const;
  virtual void close_village_book();
  virtual void open_battle_report();
  virtual void close_battle_report();
  virtual void open_coastal_watch(bool visit);
  virtual void travel_to_battle();
  virtual bool outdoor_blocked() const;
  virtual bool has_world_modal() const;
  virtual void sync_world_pause();
  virtual bool try_village_special_story();
  virtual void select_journal_section(const std::string& section);
  virtual void change_tab(const std::string& page);
  virtual void sync_field_guide_actor(double dt);
  virtual void sync_household_visitor(double dt);
  virtual void start_field_conversation(bool automatic);
  virtual bool drag_in_progress() const;
  virtual bool map_frame_hovered() const;
  virtual int pick_build_lot();
  virtual void refit();
  virtual void clamp_camera();
  virtual bool pointer_live() const;
  virtual void sync_front_tool_highlight();
  virtual int ground_tool_target();
  virtual bool can_apply_tool(int plot);
  virtual void use_selected_tool(int plot);
  virtual void update_work_hold(double dt);
  virtual void update_interaction_prompt(double dt);
  virtual void update_order_cancel_markers();
  virtual void update_backdrop();
  virtual void update_alarm_bubble();
  virtual void update_mailbox_bubble();
  virtual void update_mail_tip();
  virtual void update_auto_quest_tip();
  virtual void update_tab_tutorials();
  virtual void refresh_ui();
  virtual void show_ending();
  virtual void setup_homestead_stage();
  virtual std::string music_cue() const;
  virtual void rebuild_drawer();
  virtual void open_pack();
  virtual void close_page();
  virtual void fit_field_guide();
  virtual void on_guide_choice(const std::string& id);
  virtual void on_map_input(const engine::InputEvent& event);
  virtual void on_tool_resolved(const std::string& message, const std::string& key);
  virtual void build_placement_bar();
  virtual void on_input_mode_changed();
  // The opening (stand-in until the opening sequence exists): ends the introduction at once.
  virtual void begin_opening();
  std::int64_t mail_tip_seq = 0;  // the quest state's `mail_seq` the new-mail tip last saw

  // --- PadContext and VillageTouch ------------------------------------------------------------
  bool handle_pad_button(int button, bool pressed) override;
  void preview_village_touch(glm::vec2 point) override;
  void cancel_village_touch() override;

 protected:
  void _ready() override;
  void _process(double dt) override;
  void _exit_tree() override;

  engine::FrameTasks tasks{*this};

 private:
  void _assemble();
  void _build_map_frame();
  void _build_hud();
  void _build_drawer();
  void _build_dialogues();
  void _wharf(bool shown);
  bool _exits(MapPoint before, MapPoint after);
  void _pets(double dt);
  void _advance_capped(double dt);
  StandInScreen* _screen(const std::string& name, int z, engine::ui::Control* parent = nullptr);

  std::string tool_;
  bool assembled_ = false;
  bool wharf_hiding_ = false;
  std::vector<engine::ui::Control*> wharf_hidden_;
  std::string guide_stage_at_wharf_;
  std::string alert_;
};

// Registers the village scene under the first scene's path in the program's scene library.
void register_village_scene(const std::string& path);

}  // namespace vellmar
