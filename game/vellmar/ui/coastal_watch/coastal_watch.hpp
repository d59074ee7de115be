// The coastal watch: the full-screen coast screen over the battle board, in battle mode (the wait
// for an alarm, the beacon in the village, the landing, deployment, the fight, the march home and
// the hand-over to the battle report) or in visit mode (the coast road's walk to the fort).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/curve_path.hpp"
#include "engine/render/world.hpp"
#include "engine/ui/control.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/presentation/world_viewport.hpp"
#include "game/vellmar/models/village_view/coast/coastal_battlefield.hpp"

namespace engine::ui {
class Button;
class BaseButton;
class Label;
class PanelContainer;
class ScrollContainer;
class HBoxContainer;
class VBoxContainer;
class ColorRect;
}  // namespace engine::ui

namespace vellmar {

class VillageScene;
class Village;
class ResidentPreview;
struct CoastRoad;
class WatchPortrait;
class WatchPicture;

// One sound the watch asked for: a foley cue (placed at a board point, or on the screen) or the
// footstep clip.
struct WatchSound {
  std::string id;
  std::optional<engine::Vec3> at;  // board point; none for a cue on the screen
  double pitch = 1.0, gain = 0.0;
  bool footstep = false;
  bool on_beacon = false;  // anchored to the village view's beacon
};

class CoastalWatch;
class CoastalWatchPad;

// The march home after a fight, as the watch drives it: started on the board in its report,
// stepped each frame until it answers true, then finished once.
class WatchMarch {
 public:
  virtual ~WatchMarch() = default;
  virtual void start(CoastalWatch& host, engine::Value& board) = 0;
  virtual bool step(double delta) = 0;
  virtual void finish() = 0;
};
// The march the watch makes (coastal_watch_march.cpp).
std::unique_ptr<WatchMarch> make_march();

class CoastalWatch : public engine::ui::Control {
 public:
  using Value = engine::Value;
  using vec2 = engine::ui::vec2;
  static constexpr engine::Vec3 GATE_SPAWN{3.5f, 0.0f, -5.65f};
  static constexpr float GATE_EXIT_Z = -6.2f;
  static constexpr double RUN_SPEED = 3.5;
  static constexpr int LAYER = 40;
  static constexpr double STEP = 0.05, FRAME_CAP = 0.25, TOAST_SECONDS = 2.2;
  static constexpr double TRAVEL_HOLD = 0.48;
  static constexpr double FOV = view::BattleView::FOV, FOV_MIN = 24.0, FOV_MAX = 45.0;
  static constexpr double GONG_AT = 0.3, PRELUDE_MOVE = 2.05, PRELUDE_END = 3.52;
  static constexpr double PRELUDE_FADE_FROM = 2.8, PRELUDE_FADE_TO = 3.5, PRELUDE_LIFT = 0.59;
  static constexpr double REVEAL_HOLD = 0.15, REVEAL_LIFT = 0.8;
  static constexpr double FOOTSTEP_DB = -19.0;
  static constexpr float CARD_W = 82.0f, CARD_H = 108.0f;

  struct VillagerCardRecord {
    engine::ui::PanelContainer* card = nullptr;
    engine::ui::Button* hit = nullptr;
    ResidentPreview* preview = nullptr;
    engine::ui::Label* name_lbl = nullptr;
    engine::ui::Label* role_lbl = nullptr;
    engine::ui::Control* sel_overlay = nullptr;
  };
  struct RunInRecord {
    engine::CurvePath route;
    double length = 0.05;
    engine::Vec3 dest;
    double delay = 0.0, elapsed = 0.0;
    engine::Vec3 pos;
    double facing = 0.0;
  };
  struct WalkOffRecord {
    std::unique_ptr<view::BoardFigure> actor;
    engine::CurvePath route;
    double length = 0.05, elapsed = 0.0;
    engine::Vec3 pos;
  };

  CoastalWatch();
  ~CoastalWatch() override;

  // --- Called by the scene controller --------------------------------------------------------
  void open(VillageScene& owner_game, bool visit = false);
  void close();
  bool close_gate_panel();

  // --- The screen ----------------------------------------------------------------------------
  void refresh();
  bool active_deployment() const;
  static bool occupant_for_id(const Value& board, std::int64_t id);
  static int pick_deploy_cell(const Value& board, const Value& person);
  void toggle_villager(std::int64_t id);
  void show_toast(const std::string& words);
  void start_run_in(std::int64_t id, engine::Vec3 from_pos, int cell, double delay = 0.0,
                    bool via_gate = true);
  void start_retreat(std::int64_t id, const Value& piece, engine::Vec3 from_pos);
  static engine::CurvePath make_run_in_route(engine::Vec3 from_pos, engine::Vec3 dest,
                                             bool via_gate);
  static engine::CurvePath make_retreat_route(engine::Vec3 from_pos);
  void step_runners(double delta);
  void apply_runner_transforms();
  void sync_cards(const Value& board);
  void status_line(const std::string& words);
  void prepare();
  void begin();
  void return_home();
  void wide_camera();
  // The dock's strip width for a number of eligible residents on a screen of that width.
  static float strip_width(std::size_t residents, float screen_width);
  // Fits the dock to its rows at the bottom of the screen.
  void place_dock();

  // --- The battle flow -----------------------------------------------------------------------
  void frame(double dt);
  // Records the sound and plays it through the program's sounds when there are any.
  void emit_sound(const WatchSound& sound);
  void battle_sound(const std::string& id, std::optional<engine::Vec3> at, double pitch = 1.0,
                    double gain = 0.0);
  void missile_arrived(const Value& shot, const Value& slots);
  void battle_beat(const Value& board, const Value& slots, std::int64_t gate_before);
  static int device_tier(const Value& shot, const Value& slots);
  void end_intro();
  void finish();
  void settle_battle();
  // The prelude's and the intro's frames.
  void start_prelude();
  void step_prelude(double dt);
  void step_intro(double dt);
  void combat_loop(double dt);
  // The intro camera at a time (also used for the board's landing pose).
  void intro_camera(double t);

  // --- The inspector -------------------------------------------------------------------------
  void inspect(vec2 at, const Value& board);
  std::string pick(vec2 at) const;
  void show_unit_inspector(const std::string& tag, const Value& piece, bool enemy, vec2 at,
                           bool above_dock);
  void show_inspector(vec2 at, bool above_dock);
  void hide_inspector();
  bool inspector_shown() const;
  // The device platform under the pointer: its slot and kind, none when no model is hit.
  std::optional<std::pair<int, int>> pick_device(vec2 at) const;

  // --- What the scene reads ------------------------------------------------------------------
  bool curtain_shown() const;
  double banked() const { return accumulator; }
  double fov() const { return camera.fov_y_degrees; }
  void zoom_by(double ratio);
  Village& sim() const;
  Value& board() const;
  Value& slots() const;
  // The pointer over the field in screen pixels; unset, the input layer's pointer (the mouse, or
  // the pad's and the last touch's virtual pointer).
  std::function<vec2()> pointer;

  // --- State ---------------------------------------------------------------------------------
  VillageScene* game = nullptr;
  bool visit = false;
  engine::World world3d;
  view::ModelMaterials materials;
  std::unique_ptr<view::Battlefield> field;
  engine::Renderer* mask_renderer = nullptr;  // the renderer holding the field's ground masks
  engine::Camera camera;
  WatchPicture* window = nullptr;  // the 3D view's picture over the screen
  engine::ui::Control* field_input = nullptr;
  double accumulator = 0.0;
  double intro_time = -1.0;
  engine::ui::ColorRect* curtain = nullptr;
  double curtain_alpha = 0.0;
  bool revealing = false;
  engine::Vec3 focus = view::BattleView::FOCUS;
  engine::ui::HBoxContainer* command = nullptr;
  engine::ui::Control* sundial = nullptr;
  engine::ui::PanelContainer* status = nullptr;
  engine::ui::VBoxContainer* list = nullptr;
  engine::ui::Control* gate_bar = nullptr;
  double rally = 0.0;
  engine::ui::PanelContainer* inspector = nullptr;
  engine::ui::Label* description = nullptr;
  WatchPortrait* portrait = nullptr;
  std::unique_ptr<view::Battlefield> portrait_field;
  std::unique_ptr<view::BoardFigure> portrait_actor;
  engine::NodeId portrait_device = 0;
  std::string inspected;
  engine::ui::VBoxContainer* deploy_dock = nullptr;
  engine::ui::PanelContainer* card_frame = nullptr;
  engine::ui::ScrollContainer* card_scroll = nullptr;
  engine::ui::HBoxContainer* card_row = nullptr;
  engine::ui::HBoxContainer* action_row = nullptr;
  engine::ui::Button* back_button = nullptr;
  engine::ui::Button* battle_button = nullptr;
  engine::ui::Label* empty_hint = nullptr;
  std::map<std::int64_t, VillagerCardRecord> card_widgets;
  std::vector<std::int64_t> card_order;
  std::int64_t hovered_card_id = -1;
  std::map<std::int64_t, RunInRecord> runners;
  std::map<std::int64_t, WalkOffRecord> retreaters;
  bool starting_battle = false;
  bool initial_rally_done = false;
  engine::ui::Label* toast_label = nullptr;
  double toast_timer = 0.0;
  std::shared_ptr<CoastRoad> road;
  double beacon_time = -1.0;
  bool beacon_picture = false;  // the village view's live picture lies over the screen
  engine::Camera signal_camera;
  float signal_size = 0.0f;
  std::unique_ptr<WatchMarch> parade;
  // The latest sounds asked for, in order, at most SOUNDS_KEPT (played through the program's
  // sounds when it has them); kept for tests and benches, bounded so a long fight cannot grow it.
  std::vector<WatchSound> sounds_played;
  static constexpr std::size_t SOUNDS_KEPT = 256;
  // Frames the fight's board was drawn between steps at a banked fraction, and the last one.
  int fraction_draws = 0;
  float last_fraction = 1.0f;
  bool sky_shown = false;  // the coastal sky behind the landing
  static constexpr const char* SKY = "assets/vellmar/sky/coastal_sky.png";
  bool finish_pending = false;
  bool freed = false;

  // The gamepad layer, the screen's last child so that it is asked before the village scene;
  // battle mode only.
  CoastalWatchPad* pad_controls = nullptr;

  // The gate bar's hit points, for its drawing.
  std::int64_t gate_hp = 0, gate_max = 0;

 protected:
  void _process(double dt) override;

 private:
  friend class WatchPicture;
  void build_overlay();
  void build_dock();
  void build_inspector();
  VillagerCardRecord make_villager_card(const Value& person);
  void update_villager_card(VillagerCardRecord& card, const Value& person, bool deployed);
  engine::ui::Button* command_button(const std::string& key, std::function<void()> action,
                                     const char* badge, bool focus_only);
  void set_curtain(double alpha);
  void clear_fades();
  std::int64_t count_on_board(const Value& board) const;
  void show_status_match(Value& board);
  double fade_time_ = -1.0, fade_from_ = 0.0, fade_hold_ = 0.0, fade_len_ = 0.0;
  bool fade_sine_ = false;
  std::function<void()> fade_done_;
  game::PictureFreeze village_freeze_;
};

// The smooth ramp of the coast screens: 0 before a, 1 after b, eased between.
double ramp(double a, double b, double t);

}  // namespace vellmar
