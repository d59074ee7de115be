// VillageScene: the running village. It owns the simulation, the hidden world layer and the
// village view, builds the heads-up display, the book drawer, the dialogue boxes and overlays
// around them, and runs the frame: which mode owns it, the avatar, the exits and the fixed
// 0.05-second simulation step. Other scripts get it as their `game` handle.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/core/value.hpp"
#include "engine/scene/frame_tasks.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/label.hpp"
#include "framework/dialogue/dialogue_records.hpp"
#include "framework/frontend/menu_game_profile.hpp"
#include "game/presentation/pad_context.hpp"
#include "game/presentation/scene_controls.hpp"
#include "game/vellmar/avatar/pioneer.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/models/village_view/river/merchant_fleet.hpp"
#include "game/vellmar/player/fishing.hpp"
#include "game/vellmar/player/walk_path.hpp"
#include "game/vellmar/profile/village_profile.hpp"
#include "game/vellmar/scene/click/village_click.hpp"
#include "game/vellmar/scene/hud/quest_target.hpp"
#include "game/vellmar/scene/hud/quest_card_link.hpp"
#include "game/vellmar/scene/placement/placement_bar.hpp"
#include "game/vellmar/scene/scene_services.hpp"
#include "game/vellmar/town/stage/street_pet.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/scene/stories/village_figure.hpp"
#include "game/vellmar/scene/trips/places.hpp"
#include "game/vellmar/story/system_stories.hpp"
#include "game/vellmar/story/director/village_story_director.hpp"
#include "game/vellmar/story/dock/dock_arrival.hpp"
#include "game/vellmar/story/stage/manor_stage.hpp"
#include "game/vellmar/ui/coast_road/coast_road.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/ui/fields/field_shortcuts.hpp"
#include "game/vellmar/ui/fishing/fishing_panel.hpp"
#include "game/vellmar/ui/grid/item_detail_card.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/ui/hotbar/hotbar_tutorial_overlay.hpp"
#include "game/vellmar/ui/hud/quest_waypoint.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"
#include "game/vellmar/ui/hud/tracked_quest_hud.hpp"
#include "game/vellmar/ui/hud/till_hand_guide.hpp"
#include "game/vellmar/ui/hud/vital_hud.hpp"
#include "game/vellmar/ui/map/settlement_map.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"
#include "game/vellmar/ui/militia/battle_report.hpp"
#include "game/vellmar/ui/pack/personal_pack.hpp"
#include "game/vellmar/ui/people/people_book.hpp"
#include "game/vellmar/ui/settings/control_guide.hpp"
#include "game/vellmar/ui/settings/settings_ui.hpp"
#include "game/vellmar/ui/buildings/building_book.hpp"
#include "game/vellmar/ui/trade/ship_trade_desk.hpp"

namespace engine::ui {
class Button;
class Label;
class PanelContainer;
class ScrollContainer;
struct StyleBox;
class VBoxContainer;
}  // namespace engine::ui

namespace game {
class SoundsModule;
}  // namespace game

namespace framework {
class DialogueBox;
class GameMenuShell;
}  // namespace framework

namespace vellmar {

class MorningAccounts;

class CastPortrait;
class FieldBook;
class ResidentPreview;
class ConfirmDialog;
struct DawnRun;
class HudMotionLayer;
class HudPanel;
class IsometricView;
class MusicPlayer;
struct ViewPoint;
class World;
class WorldAmbience;

// One page of the book: its id and the translation key of its title.
struct BookPage {
  std::string_view id;
  std::string_view title;
};

class TodayHost;
class MailboxView;
class MailboxHost;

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
  static constexpr double HOME_HOLD = 0.48;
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
  MerchantFleet* fleet_view = nullptr;
  // The dock's trade desk and what it asks of the scene (trade_desk_link.cpp).
  ShipTradeDesk* ship_trade = nullptr;
  std::unique_ptr<TradeDeskHost> trade_link;
  void mount_ship_trade();
  // --- Fishing (fishing_link.cpp) ---
  FishingPanel* fishing_panel = nullptr;
  // Clips the panel asked to play, in order (also played through `sounds` when there are any).
  std::vector<std::string> fishing_sounds;
  // Starts fishing at a water tile of the village: the cast at the tile, then the panel on the
  // avatar's figure; the error is shown as the tool message instead. Answers the offer.
  engine::Value start_fishing(int tile);
  // The avatar's figure and the view's camera as the panel plays on them (empty when headless).
  FishingPanel::Stage fishing_stage();
  // The village's terrain and the view's camera as a cast at a screen point or a facing aim
  // reads them (Fishing::cast_at_surface, Fishing::terrain_cast_point).
  Fishing::CastTerrain cast_terrain() const;
  Fishing::CastCamera cast_camera() const;
  void mount_fishing_panel();
  // The pack screen and the scene as it reaches it.
  PersonalPack* pack_view = nullptr;
  std::shared_ptr<PackGame> pack_link;
  // The field buttons beside the belt and the fill-field tool's pointer and bar text.
  FieldShortcut* field_removal = nullptr;
  ActiveToolbar* toolbar = nullptr;
  VitalHud* vital_hud = nullptr;
  SundialClock* sundial_hud = nullptr;
  std::unique_ptr<SceneQuestCard> quest_card;  // the card's and the waypoint's link to the scene
  TravelFan* travel_fan = nullptr;
  // The hotbar lesson and its tab guides, and the scene as the lesson reaches it.
  HotbarTutorialOverlay* hotbar_tutorial = nullptr;
  std::unique_ptr<HotbarLessonHost> hotbar_lesson_host;
  TillHandGuide* till_guide = nullptr;
  std::unique_ptr<TillGuideHost> till_guide_host;
  TrackedQuestHud* tracked_quest_hud = nullptr;
  ControlGuide* control_guide = nullptr;
  QuestWaypoint* waypoint = nullptr;
  SettlementMap* map_page = nullptr;
  std::unique_ptr<MapPageHost> map_host;
  // --- Settings and exit pages: what their builders ask of the scene ---------------------------
  std::unique_ptr<BookPageHost> book_page_host;
  BookPageHost& _book_page_host();
  // The building window and what it asks of the scene (building_book_link.cpp).
  BuildingBook* building_book = nullptr;
  std::unique_ptr<BuildingBookHost> building_book_link;
  void mount_building_book();
  MailboxView* mailbox_view = nullptr;
  std::unique_ptr<MailboxHost> mailbox_host;  // what the mailbox asks of the scene
  // The first merchant ship's cut-scene, and the host and merchant on the dock after it.
  DockArrival* cinema = nullptr;
  bool cinema_active() const { return cinema && cinema->active(); }
  VillageStoryDirector* story_director = nullptr;  // made with the scene's layers
  // A story or turnback plays, or the director's fade runs: a world modal.
  bool story_playing() const {
    return story_director && (story_director->active || story_director->fading);
  }
  framework::DialogueBox* full_guide = nullptr;
  framework::DialogueBox* field_guide = nullptr;
  framework::DialogueBox* merchant_dialogue = nullptr;
  framework::DialogueBox* hunter_dialogue = nullptr;
  ActionDialogue* pet_dialogue = nullptr;  // a street pet's greeting
  ItemDetailCard* dock_item_detail = nullptr;
  // --- Item card (item_card_link.cpp) ---
  // Binds the item card to the pack screen and the belt for the installed village, after
  // dropping the watches of the one before.
  void bind_item_card();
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
  bool card_before_pause_ = false;  // the tracked card showed when the pause book opened
  bool return_choice_ = false;
  framework::DialogueBox* guide = nullptr;
  std::string guide_stage;
  engine::ui::Control* opening_cover = nullptr;
  // The one story stage, a child of the scene from its set-up on.
  ManorStage* manor_stage = nullptr;
  std::unique_ptr<TownStage> town;
  CoastalWatch* coastal_watch = nullptr;
  BattleReport* battle_report = nullptr;  // the open report, at most one
  // The open village book: a building's register, the field window or the expedition.
  engine::ui::Control* village_book = nullptr;
  // The open field window, none when the village book is another one or closed.
  FieldBook* field_book() const;
  engine::ui::Control* atlas_overlay = nullptr;  // the full-screen regional map, none in play
  engine::ui::Control* fitting = nullptr;        // the fitting's veil while it is open
  engine::ui::Control* demolish_modal = nullptr;
  engine::ui::Control* order_modal = nullptr;
  PeopleBook* people_book = nullptr;
  RangeExpedition* expedition = nullptr;  // the village book when it is the expedition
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
  // The held work (the interaction and work hold's): its kind and the key or button holding it.
  std::string held_work_kind;
  int held_work_source = 0;
  double prompt_timer = 0.0;
  // Whether the scene lets the view show its work-progress display (off under a world modal).
  bool view_progress_shown = true;
  engine::ui::Control* book_pad_context = nullptr;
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
  bool pause_blocked() const override { return manor_stage && manor_stage->waiting_for_checkpoint; }
  bool book_open() const override { return !tab.empty() && !book_is_pause_; }
  void change_book_page(const std::string& page) override { change_tab(page); }
  // Keeps the shell's answers and gives them `resume_book` and `leave_book`.
  void bind_book(BookAnswers answers) override;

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

  // --- The work hold and the goods receipt, called in the frame's order ----------------------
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
  virtual void update_mailbox_bubble(double dt);
  // Leaves out the world's signs whose words would lie under the HUD's corner panels.
  void update_world_signs();
  virtual void check_new_mail_tip();
  virtual void check_auto_accepted_quests();
  virtual void check_tab_tutorials();
  virtual void refresh_ui();
  virtual void show_ending();
  virtual void setup_homestead_stage();
  virtual std::string music_cue() const;
  virtual void rebuild_drawer();
  virtual void open_pack();
  virtual void close_page();
  virtual void fit_field_guide();
  virtual void on_guide_choice(const std::string& id);
  // The map frame's pointer input.
  virtual void map_input(const engine::InputEvent& event);
  virtual void on_tool_resolved(const std::string& message, const std::string& key);
  virtual void build_placement_bar();
  // The input mode changed: touch sizes, the guide card, the welcome text.
  virtual void _on_input_mode_changed();

  // --- Modal state, world pause, touch questions and zoom ---------------------------------------
  bool has_world_modal(bool ignore_coast, bool ignore_drawer = false) const;
  bool pointer_only_menu() const override;
  std::optional<std::string> touch_context() const override;
  std::optional<bool> touch_has_zoom() const override;
  std::optional<bool> touch_has_roll() const override;
  std::optional<bool> touch_has_flip() const override;
  std::optional<bool> touch_has_cast() const override;
  std::optional<bool> touch_has_menu() const override;
  std::optional<bool> touch_has_craft() const override;
  std::optional<std::string> touch_tool_caption() const override;
  void touch_zoom(bool closer) override;
  bool touch_zoom_by(float ratio) override;
  // The belt that may offer a meal now, or none.
  ActiveToolbar* active_meal_toolbar() const;
  // The scene as its belts reach it (belt_host.cpp).
  BeltHost belt_host();
  // Zooms the village by the change about the focal point (world-layer space; none: the map's
  // centre): 0.75 to 3.0; with a tool the focal point keeps its place on screen.
  void zoom_village(double change, std::optional<engine::ui::vec2> focal = std::nullopt);
  static constexpr double MIN_ZOOM = 0.75, MAX_ZOOM = 3.0, TOUCH_ZOOM_STEP = 1.12;
  void cycle_book_tab(int step);
  void toggle_control_guide();
  void clear_selection();
  // The book sheet: 1016 by 596, within the scene less 32 by 42, at least 1 by 1, centred.
  void fit_management_sheet();
  static engine::ui::vec2 management_sheet_size(engine::ui::vec2 scene);
  void _sync_touch_buttons();
  // Plays the guide card's welcome page naming the controls of the current input mode.
  void _show_welcome();
  bool game_paused() const;
  bool text_entry_focused() const;
  std::string equipped_item() const;

  // --- Placement and the construction order sheet (placement*.cpp, order_sheet*.cpp) ---------
  // Enters placement with the tool, or leaves it when the kind (and granary form) is the tool.
  void choose(const std::string& kind, bool granary = false);
  // The plot at a point in cell coordinates for the current tool, -1 outside the land.
  int build_lot_at(MapPoint point) const;
  bool quarter_tool() const;
  void sync_placement_grid();
  // The hint line while placing (the HUD refresh writes it).
  std::string placement_hint() const;
  // What the bar shows now; _sync_placement_bar draws it.
  PlacementBarState placement_bar_state();
  void _position_placement_bar();
  // The world layer's construction rules, asked of this scene's village.
  void bind_placement_rules();
  PlacementBar bar;
  void _open_order_modal(std::int64_t order_id);
  void _show_road_builder(engine::ui::Control* column, const engine::Value& order);
  void prompt_cancel_order(std::int64_t order_id);
  // The point the work walk of an order heads for: the nearest point of its cells' squares.
  MapPoint order_work_point(const engine::Value& order) const;
  std::map<std::int64_t, engine::ui::Button*> order_cancel_buttons;
  // Plays a sound cue, `gain_db` above or below the level the cue table gives it (0: as the
  // table has it), through `sounds` when the program has them; every cue is also kept in `cues`.
  void play_cue(const std::string& id) { play_cue(id, 0.0); }
  virtual void play_cue(const std::string& id, double gain_db);
  std::vector<std::string> cues;
  // The hero's footsteps heard in the town, for tests.
  int town_footsteps = 0;
  // The work walk of the tap-to-act walker and the controls guide's road keys; moving an order
  // and the site tools' branch of applying a tool are relocation.cpp's and demolition.cpp's. The
  // field-removal label is the field shortcuts' bar text (placement.cpp).
  virtual void begin_relocate_order(std::int64_t order_id);
  virtual void begin_work_walk(const engine::Value& target);
  virtual void invest_site_tool(int plot);
  virtual std::string field_removal_label() const;
  virtual std::string road_keys() const;

  // --- Input dispatch ---------------------------------------------------------------------------
  // Leaves placement mode (the mill-chest selection finishes instead).
  void cancel_placement();
  std::int64_t placement_cancels = 0;

  // --- Interaction, tools, placement and pages ------------------------------------------------
  virtual engine::Value interaction_target(const std::string& action);
  virtual void interact(const engine::Value& target, int source);
  virtual void begin_work_hold(const std::string& kind, int id, int source, bool tap_opens_sheet);
  virtual void release_work_hold(int source, bool cancelled);
  virtual int _nearby_build_order();
  // The construction order under the pointer: its anchor plot, -1 for none.
  virtual int _order_at_pointer(engine::ui::vec2 point);
  virtual int front_tool_target(const std::string& item);
  virtual int ground_tool_target(engine::ui::vec2 pointer, const std::string& item);
  virtual bool can_apply_tool(int plot, const std::string& item);
  virtual void use_selected_tool(int plot, bool first, engine::ui::vec2 pointer);
  virtual void open_ship(int index);
  virtual void invest(int plot);
  virtual void _confirm_pending_placement();
  virtual void _flip_placement();
  virtual bool can_flip_building() const;
  virtual void _sync_placement_bar();
  virtual void _mill_chest_map_input(const engine::InputEvent& event);
  virtual void _finish_mill_chest_selection();
  virtual void _close_demolish_confirm();
  virtual void _close_order_modal();
  virtual void close_atlas_overlay();
  virtual void close_fitting();
  virtual void close_people_book();
  virtual void close_coastal_watch();
  virtual void finish_fishing(const std::string& message);
  virtual bool player_inside_manor() const;
  virtual bool farm_ripe_at(int plot) const;
  virtual int pick_build_lot(engine::ui::vec2 point);
  virtual bool opening_playing() const;
  virtual void update_guide();

  // --- Interaction, work hold, tools and service actions (interaction.cpp, work_hold.cpp,
  //     tool_use*.cpp, fatigue_feedback.cpp, selection_actions*.cpp) -----------------------------
  static constexpr double WORK_HOLD_DELAY = 0.25;  // a tap shorter than this runs the tap action
  static constexpr double HAMMER_RATE = 1.45;      // the hammer stroke's playback rate
  static constexpr float ORDER_LABEL_MARGIN = 14.0f;
  int held_work_target = -1;     // the order's anchor or the station's site
  double held_work_delay = 0.0;  // seconds before held work starts
  // The tap action, run on a quick release; none once forgotten.
  std::function<void()> held_work_tap;
  int fatigue_level = 0;  // the player's fatigue level at the last check
  // The dock merchant's greeting draws from it; tests reseed it.
  std::mt19937 greeting_random{20240611};
  // --- The dock merchant's portrait: her standing picture, made at her first greeting and drawn
  // once; what her pages carry as their portrait (empty until drawn, and with no display).
  CastPortrait* merchant_portrait = nullptr;
  engine::ui::TextureInfo merchant_picture();
  // The guide's standing picture, made and drawn the same way, for her pages and her sheet of the
  // journal.
  CastPortrait* guide_portrait = nullptr;
  engine::ui::TextureInfo guide_picture();
  // The avatar's body while the view draws no figure.
  std::unique_ptr<AvatarBody> headless_body;
  // Holds work with a tap action (none: work starts at once); the bool form's tap opens the
  // order sheet of the held order.
  void begin_work_hold(const std::string& kind, int target, int source, std::function<void()> tap);
  void open_station_details(int site);
  // One hammer stroke at the order with that anchor: a problem, or "".
  std::string work_at_order(int anchor);
  // The stroke's work at its contact: "" while the order stands and grew, else the village's
  // answer (a problem, the passed-out line or the completion line).
  std::string apply_order_swing(std::int64_t order_id);
  bool shows_front_highlight(const std::string& item) const;
  void on_tool_resolved(const std::string& message, const std::string& key, bool tip);
  void show_tool_result(const std::string& message, bool tip = false);
  // The belt tool results and fatigue are told on: the town's own while in the town with no
  // village book open (once the town has mounted one), else the village toolbar.
  ActiveToolbar* tip_belt() const;
  std::string nearby_rest_activity();
  void show_report_page(int page);
  bool can_trade_at_dock();
  std::string project_label(const engine::Value& order) const;
  void priority(std::int64_t order_id);
  PeopleBook* people_panel();
  void open_work_policy();
  void talk_to_person(std::int64_t id);
  void talk_to_dock_merchant(int site);
  void open_mailbox(const std::string& letter = "");
  void open_building_page(const std::string& page);
  void act_on_selection(const std::string& action);
  void inspect_actor(std::int64_t id);
  // The book's residents tab with the resident chosen, its dossier showing.
  void open_resident(std::int64_t id);
  // Greets street pet `index` (pets_link.cpp): the avatar stops and the pet's dialogue opens.
  virtual void greet_pet(int index);
  // Opens the pack on a page and its subject (pack_link.cpp).
  virtual void open_pack_on(const std::string& page, int subject);
  // The town as the rest hint reads it (town_trips.cpp): the player's town position (inside a
  // room, the room's door), the town's time in whole minutes, the notice board, and a shop
  // plot's door and title (none for a plot the town does not have).
  struct TownWhereabouts {
    MapPoint player, notice_board;
    int minute = 0;
    std::function<std::optional<std::pair<MapPoint, std::string>>(const std::string&)> plot;
  };
  virtual TownWhereabouts town_whereabouts() const;

  // --- Manor home, rest, rescue and the dawn checkpoint (manor.cpp, dawn_checkpoint.cpp) -------
  MapPoint manor_gate() const;           // the manor's cell + (0.5, 1.64)
  MapPoint manor_mailbox_point() const;  // the manor's cell + (1.62, 1.82)
  void enter_manor(bool at_bed = false);
  void leave_manor();
  // Puts the equipped hotbar piece in the stage hero's hand (every home-mode frame, too).
  void show_carried_in_manor();
  void rest_in_manor();
  // The save after a night or a rescue; waits for the storage and for the failure dialog.
  void _confirm_dawn();
  // The "DAWN_SAVING" status line at the centre of the stage, shown or hidden.
  void _show_dawn_saving(bool shown);
  void _show_dawn_saved_badge();
  void _show_morning_accounts(bool hidden);
  void open_manor_workbench();
  void finish_manor_sequence(const std::string& sequence);
  void _wire_manor_stage();
  // Makes the stage the scene's last child, drawn over the rest (a scene begins on it).
  void raise_manor_stage();
  void _finish_rescue();
  bool accounts_due = false;
  MorningAccounts* morning_accounts = nullptr;  // the statement while it shows
  int accounts_opened = 0;                      // statements shown since the scene was made
  engine::ui::Control* dawn_status = nullptr;  // "DAWN_SAVING" on the stage while the save runs
  ConfirmDialog* dawn_dialog = nullptr;        // "DawnSaveError" while it waits for an answer
  int dawn_saves = 0;                          // dawn saves started, retries included
  int rooster_cues = 0;                        // "rooster_dawn" played
  bool dawn_choice_wired = false;
  std::shared_ptr<DawnRun> dawn_run_;  // the checkpoint under way, none when idle

  // --- Opening sequence, coast landing and the opening saves (opening.cpp) ----------------------
  bool landing_playing() const;
  void skip_opening();
  void approach_coast();
  void land_at_coast();
  void arrive_from_coast();
  void welcome_in_village(const GuideHandover& handover);
  void set_homestead_covered(bool covered);
  // The items the cover hid, each with its node's token (an item freed meanwhile stays gone).
  std::vector<std::pair<engine::ui::Control*, std::weak_ptr<void>>> covered_homestead;
  bool _confirming_landing = false;

  // --- Opening guide, task journal and camera framing (guide.cpp) -------------------------------
  static const std::array<std::string_view, 3> OPENING_CHAPTERS;
  static constexpr double WELCOME_SECONDS = 5.0;
  void guide_page(const std::string& id, const std::string& words,
                  std::vector<framework::DialogueChoiceRecord> options = {});
  void guide_choice(const std::string& id);
  void mark_trained();
  void restore_guide() override;
  void update_task_journal();
  int opening_stage() const;
  std::string current_guide_objective(int stage = -1) const;
  std::string homestead_tutorial() const;
  engine::ui::Label* journal_objective = nullptr;
  std::vector<engine::ui::Label*> journal_chapters;
  // --- Book drawer, pause book and notices (book_drawer*.cpp, book_tabs*.cpp) ----------------
  std::string last_sheet_page;    // the page at the previous rebuild
  std::string category = "生活";  // the catalogue's sector, kept while the scene lives
  int report_page = 0;
  std::size_t cached_report_count = 0;
  bool pause_over_activity = false;
  // Brings the drawer and the open page up to date (`rebuild`).
  void rebuild();
  void update_nav_selection();
  // Whether the page's tab is offered here and now.
  bool tab_offered(std::string_view page) const;
  // Keeps `tab` and the pack screen in step when the pack shows or hides.
  void _pack_visibility();
  bool open_pause_book(engine::ui::Control* host) override;
  void close_pause_book() override;
  // The red notice dot on a button, redrawn only when `active` changes.
  static void set_notice(engine::ui::Control* button, bool active);
  static bool notice(const engine::ui::Control* button);
  bool story_ready(const std::string& id);
  bool commission_ready(const std::string& lane);
  std::vector<std::string> unseen_tech() const;
  bool recipe_unread(const std::string& id) const;
  void refresh_translated_ui();
  // The platform's notifications, as the scene reacts to them.
  void on_translation_changed();
  void on_tree_paused();
  void on_focus_lost();
  void on_drag_ended(bool accepted);
  void _connect_notifications();
  // A first household waits to move in and its visitor stands in the village.
  virtual bool household_visitor_waiting() const;
  // Builds the open page into `content` (or mounts the map or the pack in its place).
  void _build_page(const std::string& page, bool entering);
  bool notice_flags[3] = {false, false, false};  // 乡民, 任务, 科技 at the last refresh
  // The town's shortcut dock (buttons tagged "page"); none until the town builds one.
  engine::ui::Control* town_dock = nullptr;
  engine::ui::Control* pause_host = nullptr;  // where the drawer is lent, while it is
  // The HUD's motion layers sit on the coastal screen (set with `coast_hud_slots`).
  bool coast_hud_mounted = false;

  // --- Coast hooks, village books, in-map bubbles, tips, tab tutorials and music cue ----------
  // (coast_hooks.cpp, village_books.cpp, map_bubbles.cpp, mail_tips.cpp, tab_tutorials.cpp,
  // music_cue.cpp)
  // Each HUD motion layer lent to the coast road, with its index among the scene's children.
  std::map<HudMotionLayer*, std::size_t> coast_hud_slots;
  double mail_bubble_clock = 0.0;      // drives the mailbox bubble's bob while it may show
  std::int64_t alerted_mail_seq = -1;  // the `mail_seq` last announced; -1 until primed
  bool auto_accept_primed = false;     // the first automatic acceptance after loading is silent
  int mail_chimes = 0;                 // mail chimes played (the sounds module's when present)
  // The program's sounds: the scene hands its music cue to their music player at assembly and
  // plays the mail chime there. None in tests and tools without a sounds module.
  static game::SoundsModule* sounds;
  void mount_coast_hud();
  void restore_coast_hud();
  void return_from_coast();
  void open_village_book(const std::string& page, int site = -1);
  void _show_village_book(const std::string& page, int site, std::int64_t departure_day = -1);
  // The tips' common gate: free play in the open village after the introduction.
  bool tips_allowed() const;
  // Places an in-map bubble over a point of the 3D view: the map frame shrunk by `inset`, the
  // bubble lifted by its height plus `gap`; false (and hidden) when the point lies outside.
  bool place_bubble(engine::ui::Label* bubble, const ViewPoint& point, float inset, float gap);
  // Hands `music_cue` to the music player (the sounds module's when none is given).
  void hand_music_cue(MusicPlayer* player = nullptr);
  MusicPlayer* music_player = nullptr;  // the player asking `music_cue`, none without sound
  void play_mail_chime();

  // --- HUD refresh, action label and ending (hud_refresh*.cpp, ending*.cpp) -------------------
  engine::Value prompt_target;          // the action label's cached target
  std::string prompt_item;              // the equipped item at the last lookup
  engine::ui::Control* wash = nullptr;  // the paper wash behind the map
  engine::ui::Control* ending = nullptr;
  void update_action_label(double delta);
  void show_interaction_hint(const engine::Value& target);
  std::string action_prefix(const std::string& kind) const;
  bool showing_player_progress() const;
  void refresh_resource_totals();
  // The avatar's answers about resources: the warning for the equipped piece, and whether the
  // piece can still work the target.
  virtual std::string resource_tool_warning(const engine::Value& target) const;
  virtual bool can_use_resource(const engine::Value& target) const;
  // The avatar's harvest progress shows (set by every frame that steps the avatar).
  bool harvest_progress_shown = false;
  // Leaving a finished game: through the menu shell's buttons, or the program's main scene.
  void return_title();
  void restart();
  int scene_reloads = 0;  // scene switches asked for without a menu shell
  // Switches the program's scene without a menu shell: a path, or "" to reload the current one.
  static std::function<void(const std::string&)> scene_switcher;

  // --- Fitting and window motion (fitting*.cpp) -----------------------------------------------
  engine::ui::Control* fitting_focus = nullptr;
  std::weak_ptr<void> fitting_focus_alive;  // expires when that control is freed
  engine::Value sample;                     // the fitting's copy of the resident
  ResidentPreview* fitting_portrait = nullptr;  // the fitting's full-length figure
  void show_fitting(std::int64_t resident_id = -1);
  void animate_window(engine::ui::Control* host, engine::ui::Control* foreground);
  void close_animated_window(engine::ui::Control* host);

  // --- Guide figure, visitors, interaction targets, town trips, building drag and story triggers
  // (guide_figure*.cpp, household_visitor.cpp, welcome_visits.cpp, interaction_target.cpp,
  // town_trips.cpp, build_drag.cpp, story_triggers*.cpp) --------------------------------------
  VillageFigure* field_duvivo = nullptr;      // the guide in the village, once the intro is over
  std::unique_ptr<FigureWalk> duvivo_return;  // her running walk, none when she stands
  std::string duvivo_return_mode;             // "", "home" or "recede_north"
  std::string duvivo_resume_mode;             // the walk a field conversation interrupted
  bool introducing_city = false;
  VillageFigure* household_visitor = nullptr;  // the first prospective resident
  WalkPath household_route;                    // its route, not active while it needs one
  bool household_at_gate = false;              // it is the overlay's household figure
  double household_retry = 0.0;
  std::string guest_role;  // the guest figure's costume while a welcome visit fades in
  // The story catalogue's path; a catalogue that does not load there plays nothing.
  std::string story_catalog_path = SystemStories::PATH;
  // Each story the scene asked the catalogue for, in order: its id, the context it filled and the
  // key it records the story as seen under.
  struct StoryRequest {
    std::string id;
    engine::Value context;
    std::string seen_key;
  };
  std::vector<StoryRequest> story_requests;
  std::string drag_kind;  // the building kind being dragged from the catalogue, "" when none
  // Where the figures stand: over the village view (drawn above its picture), else the map.
  engine::ui::Control* figure_parent();
  VillageFigure* guide_in_village() const;
  // The guide's figure in the village, made (unplaced) when there is none yet.
  VillageFigure* make_field_duvivo();
  // The visiting figures' characters follow their figures (every frame, under windows too).
  void sync_village_figures(double dt);
  MapPoint duvivo_idle_point() const;
  MapPoint duvivo_current_point() const;
  void reset_duvivo_idle();
  bool is_duvivo_returning() const { return duvivo_return != nullptr; }
  void stop_duvivo_return();
  void walk_duvivo_home(MapPoint at, double yaw = 0.0);
  void recede_duvivo_north(MapPoint at, double yaw = 0.0);
  // Every interior sample of the segment (max(2, ceil(length / 0.22)) intervals) fits the avatar.
  bool segment_clear(MapPoint a, MapPoint b) const;
  // The guide's waypoints from a point to her idle point: straight, else the footpath route
  // smoothed by string pulling.
  std::vector<MapPoint> duvivo_waypoints(MapPoint from, MapPoint to) const;
  // The field conversation's lines (welcome, city directions, the farming hint, the idle line).
  std::vector<std::string> field_conversation_lines(double arrival_size = 0.0) const;
  void _finish_field_visit();
  bool household_ready() const;
  void welcome_hunter();
  void welcome_smith();
  // Fades to the guest standing at the spot and plays its pages afterwards.
  void _stage_guest(const std::string& role, const std::string& id, MapPoint spot,
                    std::vector<framework::DialoguePageRecord> pages, const engine::Value& cast);
  bool play_village_story(const std::string& story_id,
                          const engine::Value& ctx = engine::Value::object(),
                          const std::string& seen_key = {}, bool consume_morning = false);
  bool try_business_opening();
  std::string next_workplace_visit() const;
  void _finish_town_entry(bool at_mine_mouth);
  engine::Value start_drag(engine::ui::vec2 at, const std::string& kind);
  void hide_drag_drawer();
  bool can_drop(engine::ui::vec2 at, const std::any& data);
  void drop(engine::ui::vec2 at, const std::any& data);
  // The site a drop of the kind at the map frame's point lands on, -1 off the land.
  virtual int _drop_site(engine::ui::vec2 at, const std::string& kind) const;

  // --- Quest journal page, fish atlas and career sheets (journal_page.cpp, journal_sheets.cpp,
  // fish_atlas_sheet.cpp, career_sheet.cpp) -----------------------------------------------------
  static constexpr engine::ui::vec2 QUEST_ACTION_BUTTON_SIZE{104, 36};
  static constexpr engine::ui::vec2 QUEST_ACTION_BUTTON_PADDING{14, 6};
  // The journal's sheets in list order.
  static const std::array<std::string_view, 7> JOURNAL_SHEETS;
  std::string journal_section;     // the sheet the player chose; "" until the first choice
  std::unique_ptr<TodayHost> today_host;  // what the today sheet asks of the scene
  bool atlas_all_seasons = false;  // the fish atlas shows every season's species
  // The shown sheet's scroll column while the page is open, else none.
  engine::ui::ScrollContainer* journal_right_scroll() const;
  // Builds the "任务" page into the book's content.
  void show_quest_journal();
  // The sheet shown when the player has chosen none.
  std::string journal_default_section();
  void journal_select(const std::string& section);
  void journal_defense(engine::ui::Control* parent);
  engine::ui::Button* track_button(engine::ui::Control* parent, const std::string& id);
  void claim_story(const std::string& id);
  void _set_track_style(engine::ui::Button* b, bool tracked);
  engine::ui::vec2 _quest_btn_size() const;
  engine::ui::vec2 _quest_btn_padding() const;
  void journal_atlas(engine::ui::Control* parent, const engine::Value& q,
                     engine::ui::Button* marker);
  void journal_professions(engine::ui::Control* parent, const engine::Value& q,
                           engine::ui::Button* marker);
  // Records the path with the skill rules and rebuilds the book; false (nothing changed) when
  // they refuse it.
  bool choose_profession(const std::string& skill, int tier, int choice);
  // The six path titles of a skill: its translated list when it splits into six, else the
  // skill rules' own.
  static std::vector<std::string> career_titles(std::string_view skill);
  void _journal_commissions(engine::ui::Control* parent);
  void _journal_stories(engine::ui::Control* parent);
  void _journal_letters(engine::ui::Control* parent);
  void _journal_guide(engine::ui::Control* parent);
  void _journal_repair(engine::ui::Control* parent);

  // --- Relocation, demolition and mill chests (relocation.cpp, demolition.cpp, mill_chests.cpp) -
  void begin_relocate_building(int site);
  void prompt_demolish_site(int site);
  // The confirmation before pulling down the target at the plot (a farm field with nothing on
  // it fills at once); one card at a time, shared with the order sheet's cancel confirmation.
  void _open_demolish_confirm(int tile, int site, const std::string& kind, std::string prompt);
  // "DEMOLISH_PROMPT" for the building at the site: its name, its residents, its workers.
  std::string demolish_prompt(int site, const std::string& kind) const;
  void begin_mill_chest_selection(int site, bool as_input);
  bool mill_chest_input = true;  // picking the mill's input chest, else its output chest
  // The chest in reach of the mill under a point of the map frame, -1 for none.
  int _pick_mill_chest(engine::ui::vec2 pointer);
  bool _mill_chest_pad_button(int button, bool pressed);
  void _select_mill_chest(int chest);
  void _refuse_site_tool(const std::string& message);  // the alert and the toolbar tip
  void _start_relocation(int site, std::int64_t order_id, const engine::Value& what, int plot);
  void _invest_relocation(int tile);
  void _invest_demolition(int tile);

  // --- Quest waypoint, map trips and the goods receipt (quest_waypoint_drive.cpp,
  //     atlas_trip*.cpp, goods_receipt.cpp; the places beyond the village in places.cpp) ----
  static constexpr double PROMPT_LABEL_CLEARANCE = 105.0;  // the beacon's label yields this near
  static constexpr double RECEIPT_SECONDS = 2.6;
  std::optional<QuestPin> tracked_goal;  // the pin last looked up
  // The tracked quest's pin; the quest target lookup's by default, tests replace it.
  std::function<std::optional<QuestPin>(Village&)> quest_target;
  // What the marker was last handed: the screen area, point, side of the camera, title and the
  // rectangles it keeps clear of.
  struct WaypointShown {
    engine::ui::Control* host = nullptr;
    engine::ui::vec2 point{0.0f};
    bool behind = false;
    std::string title;
    std::vector<engine::ui::Rect2> avoid;
    bool label_hidden = false;
    int presents = 0;
  } waypoint_shown;
  // The corner panels the edge compass keeps clear of, relative to the screen area (village only).
  std::vector<engine::ui::Rect2> waypoint_avoid_rects(const engine::ui::Control* area) const;
  Places places;
  // The map trip: {region, point [x, y], landmark, mine_post?, resident?}; empty when none.
  engine::Value atlas_trip = engine::Value::object();
  std::string atlas_leg;  // the region the current walking leg started in, "" when none
  void start_atlas_trip(const std::string& region, MapPoint point, bool landmark);
  void visit_mine_post(int site, std::int64_t resident);
  void open_scene_atlas(engine::ui::Control* host, const std::string& region, int depth = 0);
  // The region the player is in: "village", "manor", "city", "room", "coast" or "mine<floor>".
  std::string atlas_region() const;
  // The screen under the full-screen map, standing still until the map leaves.
  engine::ui::Control* atlas_host = nullptr;
  engine::ProcessMode atlas_host_mode = engine::ProcessMode::INHERIT;
  std::weak_ptr<void> atlas_host_alive;
  double receipt_timeout = 0.0;
  std::vector<std::pair<std::string, std::int64_t>> receipt_counts;  // in the order of first gain
  std::map<std::string, std::int64_t> carried_counts;
  std::int64_t carried_revision = -1;
  std::string receipt_text() const;
  // How long the fishing panel has been revealing its catch (below 0 when it is not); the
  // panel's own by default, tests drive their own.
  std::function<double()> catch_reveal_age;

  // --- PadContext and VillageTouch (village_pad_context.cpp) ---------------------------------
  bool handle_pad_button(int button, bool pressed) override;
  bool pad_stick_navigation() override;
  bool pan_with_stick(glm::vec2 offset) override;
  // The town camera's next zoom preset: 16.5, 13.0, 8.8, then 16.5 again.
  static double next_town_zoom(double zoom);
  bool _free_pad_button(int button, bool pressed);
  void _step_pad_cursor(int button);
  void preview_village_touch(glm::vec2 point) override;
  void cancel_village_touch() override;

 protected:
  void _ready() override;
  void _process(double dt) override;
  void _enter_tree() override;
  void _exit_tree() override;
  void _input(engine::InputEvent& event) override;

  engine::FrameTasks tasks{*this};

 private:
  void _assemble();
  void _build_map_frame();
  void _build_hud();
 public:
  // The sundial in the top right corner, 18 pixels in from the right edge; while the menu
  // shell's skip button shows there during an opening, beside it instead.
  void place_sundial();
  static constexpr float SKIP_BUTTON_ROOM = 106.0f;

 private:
  void _build_drawer();
  void _build_dialogues();
  void _wharf(bool shown);
  bool _exits(MapPoint before, MapPoint after);
  void _pets(double dt);
  void _advance_capped(double dt);
  template <class T>
  T* _screen_of(int z, engine::ui::Control* parent = nullptr) {
    auto s = std::make_unique<T>();
    s->set_z_index(z);
    return (parent ? parent : this)->add_child(std::move(s));
  }
  // The owners of a key or pointer event, in order; true when one of them stopped it.
  bool _owners(engine::InputEvent& event);
  bool _coast_road_keys(engine::InputEvent& event, int key);
  void _key_commands(engine::InputEvent& event);
  void _tool_key(engine::InputEvent& event);
  void _consume();
  bool _is_cancel(const engine::InputEvent& event) const;

  std::string tool_;
  bool assembled_ = false;
  bool wharf_hiding_ = false;
  std::vector<engine::ui::Control*> wharf_hidden_;
  std::string guide_stage_at_wharf_;
  std::string alert_;
};

// The book's pad context: a pointer-transparent member inside the drawer that turns pages with
// the shoulders.
engine::ui::Control* make_book_pad_context(VillageScene& scene);

// The village map's frame, the drop target of building drags from the catalogue.
std::unique_ptr<engine::ui::Control> make_map_frame(VillageScene& scene);

// Registers the village scene under the first scene's path in the program's scene library.
void register_village_scene(const std::string& path);

}  // namespace vellmar
