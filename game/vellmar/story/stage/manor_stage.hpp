// The story stage: the full-screen overlay on which every staged scene of the village plays
// (the prologue, the journey south and the arrival, the guide's field visits, the manor home
// with its bed rest and waking, the rescue). It draws a 3D view of its own, either of a world
// furnished with a set for the scene or of the village's own world, and lays a caption, a hint,
// the dialogue box, the travel fan, the eyelids and a black shot curtain over it.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/core/value.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/world.hpp"
#include "engine/ui/control.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/presentation/world_viewport.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/characters/actor/guide_actor.hpp"
#include "game/vellmar/models/equipment/gear_display.hpp"
#include "game/vellmar/models/story_sets/manor_sets.hpp"
#include "game/vellmar/models/view/cutaway/foliage_cutaway.hpp"
#include "game/vellmar/models/village_view/village_lighting.hpp"
#include "game/vellmar/models/village_view/river/river_skiff.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/player/walk_path.hpp"
#include "game/vellmar/story/stage/homecoming_prologue.hpp"

namespace engine {
class Renderer;
namespace ui {
class ColorRect;
class Label;
}  // namespace ui
}  // namespace engine

namespace framework {
class DialogueBox;
}

namespace vellmar {

class Actor;

class IsometricView;
class ManorLighting;
class StoryPose;
class TillHandGuide;
class TravelFan;
class Village;
class StageView;
class ActorGear;
using StageGear = ActorGear;
class StoryTerrain;
class TerrainNodes;
class EyelidVeil;
class Ferry;

// The arrival's guide as the stage hands her to the village: her actor, standing in the village
// view's world under its root already, her global transform there, and the arrival camera with
// its size (the welcome glides from it).
struct GuideHandover {
  GuideActor* guide = nullptr;  // the stage's until taken with `take_handed_guide`
  engine::Mat4 transform;
  engine::Camera lens;
  double size = 0.0;
};

class ManorStage : public engine::ui::Control {
 public:
  static constexpr int DRAW_ORDER = 80;
  static constexpr float LENS_NEAR = 0.024f, LENS_FOV = 40.0f, LENS_FAR = 160.0f;
  // The shots' lengths: the journey's woods, river and arrival (shots 1 to 3) and the rescue's
  // collapse and litter (shots 0 and 1).
  static constexpr double WOODS_SHOT = 2.8, RIVER_SHOT = 11.6, ARRIVAL_SHOT = 3.2;
  static constexpr double VOYAGE_DURATION = RIVER_SHOT;
  // The glide from a field visit back into the village camera.
  static constexpr double RETURN_TIME = 1.35;
  static constexpr std::array<double, 2> RESCUE_LENGTHS{3.05, 4.3};
  // The journey's shots fade in from black and out to it over this long.
  static constexpr double SHOT_FADE = 0.62;
  // The travel fan's hold between the rescue's shots.
  static constexpr double FAN_HOLD = 0.24;
  // A release farther than this from its press is a drag, not a click.
  static constexpr float CLICK_SLOP = 9.0f;
  // The caption's and the hint's places at rest (offsets from the bottom and top edges).
  static constexpr float CAPTION_TOP = -80.0f, CAPTION_BOTTOM = -32.0f;
  static constexpr float HINT_TOP = 12.0f, HINT_BOTTOM = 49.0f;
  static constexpr std::string_view EYELID_SHADER = "game/vellmar/story/eyelids";

  // --- The manor home: room space is the room set's, scaled by ROOM_SCALE ---------------------
  static constexpr double ROOM_SCALE = ManorSets::ROOM_SCALE;
  // The marks, in the order the first one within reach wins (room units).
  struct Mark {
    std::string_view name;
    double x, z;
    std::string_view action;  // the caption's action key
  };
  static constexpr std::array<Mark, 4> MARKS{{
      {"workbench", 1.32, -0.6, "MANOR_ACTION_WORKBENCH"},
      {"exit", 0.65, 1.21, "MANOR_ACTION_EXIT"},
      {"bed", -1.3, -0.08, "MANOR_ACTION_BED"},
      {"chest", 1.32, 0.4, "MANOR_ACTION_CHEST"},
  }};
  static constexpr double MARK_REACH = 0.46 * ROOM_SCALE;
  // A rectangle of the floor in room units: corner (x, z), width along x, depth along z.
  struct Area {
    double x, z, w, d;
  };
  static constexpr Area WALKABLE{-1.73, -1.24, 3.46, 2.55};
  static constexpr std::array<Area, 4> BLOCKED{{
      {-1.81, -1.36, 0.94, 1.21},  // the bed
      {-0.5, -1.33, 1.08, 1.03},   // the desk and its chair
      {0.88, -1.34, 0.91, 0.54},   // the workbench
      {1.05, -0.03, 0.59, 0.36},   // the chest
  }};
  // The walker's body, grown to room units: the floor shrinks and the furniture grows by it.
  static const double CLEARANCE;
  // Stage points (room units times ROOM_SCALE): the home camera's aim, beside the bed (its y the
  // floor), just inside the door, and the hip of the hero lying in bed.
  static const engine::Vec3 ROOM_AIM, BEDSIDE, THRESHOLD, SLEEP_POSE;
  static constexpr double GET_IN_TIME = 1.55, CLOSE_TIME = GET_IN_TIME + 0.86, OPEN_TIME = 1.87;
  static constexpr double WALK_STEP = 0.12;  // the click walk's lattice
  static constexpr double ARRIVAL_TOLERANCE = 0.025;
  static constexpr double HUD_SLIDE = 0.2, HUD_TRAVEL = 26.0;
  // The desk's letter: its sheet, its picture and the pictures it falls back to.
  static constexpr float LETTER_W = 0.368f, LETTER_D = 0.228f;
  static constexpr std::string_view LETTER_PICTURE = "assets/vellmar/story/letter_map.png";
  static constexpr std::string_view PAPER_PICTURE = "assets/vellmar/paper.png";

  ManorStage();
  ~ManorStage() override;

  // --- Children, bottom to top -------------------------------------------------------------------
  engine::ui::Control* viewport_panel = nullptr;
  TillHandGuide* court_marker = nullptr;
  engine::ui::Label* caption = nullptr;
  engine::ui::Label* hint = nullptr;
  framework::DialogueBox* speech = nullptr;
  // The village scene's travel fan, handed over before the stage enters the tree (else one of
  // the stage's own).
  TravelFan* fan = nullptr;
  EyelidVeil* eyelids = nullptr;
  engine::ui::ColorRect* shot_black = nullptr;
  // Before the stage enters the tree: the village scene's fan in place of the stage's own.
  void use_fan(TravelFan* travel_fan);

  // --- Per scene (made by `begin`, dropped by `close_stage`) -------------------------------------
  engine::Node* story_audio = nullptr;  // the emitter of the scene's sounds
  StageView* scene = nullptr;           // the render view in the panel
  engine::NodeId stage = 0, decor = 0;  // the scene's 3D root and the set's
  engine::Camera lens;
  bool has_sun = false;  // `stage_sun`: the world's first light while the scene has one
  engine::DirectionalLight* stage_sun();
  engine::Environment* indoor_environment = nullptr;
  std::unique_ptr<Actor> hero;
  // The node the hero stands under: still while he walks, turned and moved by the bed pose.
  engine::NodeId hero_pivot = 0;
  std::shared_ptr<StoryPose> pose;  // the gesture on an actor now
  std::unique_ptr<ManorLighting> room_lighting;
  IsometricView* outdoor = nullptr;   // the village's view while a scene plays in its world
  std::weak_ptr<void> outdoor_life_;  // expires with that view
  engine::NodeId live_figure = 0;     // the player's figure there, hidden for the scene
  bool was_visible = false;
  // The world the scene draws (its own, or the village's), null while closed.
  engine::World* world() const;

  // --- State ---------------------------------------------------------------------------------
  std::string mode;  // "", "birth", "court", "intro", "field_visit", "home", "bed_rest",
                     // "bed_cancel", "waking" or "rescue"
  int shot = -1;
  double seconds = 0.0;
  std::string motion;
  double closure = 0.0;
  bool controls_enabled = true;
  std::string active_mark;
  double room_zoom = 1.0;
  double village_clock = 0.5;
  WalkPath click_walk;
  std::optional<engine::ui::vec2> walk_press;
  bool indoor_rescue = false;
  // The home's bed rest: where the hero got in from, his yaw then, the pose's progress, and
  // where a cancel or a waking starts.
  engine::Vec3 bed_origin = BEDSIDE;
  double bed_yaw = 0.0, bed_progress = 0.0, cancel_from = 0.0, wake_start = 1.0;
  // Built meshes by key, for the stage's whole life: set meshes by kind, kit models by kind and
  // variant ("locker/0"), the letter ("letter").
  std::map<std::string, std::shared_ptr<engine::Mesh>> mesh_cache;
  int meshes_built = 0;  // meshes the cache had to make
  // The village scene, remembered by `play_birth` and never cleared.
  engine::Node* opening_game = nullptr;
  IsometricView* arrival_view = nullptr;
  // The simulation the stage reads (the look, worn gear, lockers, clock, weather).
  Village* sim = nullptr;

  // --- Handshake with the village scene ------------------------------------------------------
  std::function<bool()> can_begin_bed_rest;  // unset: allowed
  bool dawn_crow_pending = false;
  bool waiting_for_checkpoint = false;
  // The guide's global transform when the last visit ended.
  engine::Mat4 last_guide_transform;
  bool has_last_guide_transform = false;
  // A figure's map point and yaw (0 faces +z, turning toward +x) from its global transform.
  static MapPoint map_point_of(const engine::Mat4& transform);
  static double yaw_of(const engine::Mat4& transform);
  bool preview_home_on_start = false;
  // The village scene's signal of a change in the opening flow (`start_south` emits it).
  engine::Signal<>* opening_changed = nullptr;
  // Whether the village scene's loading cover still shows (the birth waits for it).
  std::function<bool()> loading_cover_shown;
  // Cancels the village scene's map-chosen trip (a click in the home does).
  std::function<void()> cancel_trip;
  // The player's look as the stage shows it (the worn headwear in): none before `sim` is set.
  engine::Value staged_look() const;

  // --- Signals ---------------------------------------------------------------------------------
  // The guide's global transform and the points of her walk home (none: her own way).
  engine::Signal<engine::Mat4, std::vector<MapPoint>> welcome_walk_home;
  engine::Signal<GuideHandover> village_reached;
  // While `village_reached` runs: the arrival's guide, for the village to keep (unclaimed, she
  // leaves the village world after it).
  std::unique_ptr<GuideActor> take_handed_guide() { return std::move(handed_guide_); }
  engine::Signal<> exit_requested;
  engine::Signal<bool> rest_transition;
  engine::Signal<> dawn_revealed;
  engine::Signal<> bed_requested;
  engine::Signal<> workbench_requested;
  engine::Signal<> chest_requested;
  engine::Signal<std::string> finished;

  // --- What the village scene calls --------------------------------------------------------------
  void play_birth(engine::Node* game);
  void start_south();
  // The common opening of every mode: a fresh scene on a world of its own, or on the village
  // view's world when one is given.
  void begin(const std::string& sequence, const engine::Value& appearance,
             IsometricView* world_view = nullptr, bool from_room = false);
  void start_village_arrival();
  // A positive arrival size makes the visit the arrival's welcome, its glide starting from the
  // arrival camera.
  void play_field_visit(const engine::Value& appearance, IsometricView* view,
                        std::vector<std::string> lines, std::optional<MapPoint> visitor = {},
                        const engine::Camera* arrival_camera = nullptr, double arrival_size = 0.0);
  void play_rescue(const engine::Value& appearance, IsometricView* world_view, bool in_mountain);
  void open_home(const engine::Value& appearance, bool at_bed = false);
  bool walk_to(engine::Vec2 point);
  void set_controls_enabled(bool enabled);
  void set_village_clock(double clock);
  void sync_player_gear();
  void show_carried(const std::string& item);
  // The piece the hero holds in the home ("" for none).
  const std::string& carried() const { return carried_; }
  void close_stage();
  void restore_live_figure();
  void set_closure(double amount);

  // --- Building blocks ----------------------------------------------------------------------
  void set_decor(const std::string& kind);
  engine::NodeId prop(const std::string& kind, engine::Vec3 position, int variant = 0);
  // A manor set's mesh under `parent` (the set root when 0), kept in the mesh cache.
  engine::NodeId set_piece(const std::string& kind, const engine::Mat4& transform,
                           engine::NodeId parent = 0, const std::string& name = {});
  // Any mesh by cache key under `parent` (the set root when 0), casting no shadow.
  engine::NodeId mesh_piece(const std::string& key, const std::function<Mesh()>& build,
                            const engine::Mat4& transform, engine::NodeId parent = 0,
                            const std::string& name = {});
  struct PlantBatch {
    std::string mesh_key;
    int band = 0;
    std::vector<engine::Mat4> transforms;
  };
  using PlantGroups = std::map<std::pair<std::string, int>, PlantBatch>;
  void group_plant(PlantGroups& groups, const std::string& kind, engine::Vec3 position, int variant,
                   float scale = 1.0f);
  void add_plant_batches(PlantGroups& groups);
  // A packaged paint program of the stage's paints (the cut-aways' see-through looks).
  std::shared_ptr<engine::Material> paint_program(const std::string& name);
  // The court's ground under the set root, kept until the scene closes.
  void lay_court_terrain();
  std::unique_ptr<StoryTerrain> court_ground;
  void iso_camera(engine::Vec3 aim, float span);
  void camera_at(engine::Vec3 position, engine::Vec3 aim);
  void animate(const std::string& clip);
  std::shared_ptr<StoryPose> gesture(Actor& actor, const std::string& kind);

  // --- The frame and input -----------------------------------------------------------------
  // One frame of the stage: its dispatch, then the cut-aways and the sun shafts.
  void advance_stage(double dt);
  // The shot's length in the current mode (0 when none plays).
  double shot_length() const;
  // The mouse-free parts of the press-release click, for the input layer and tests: a left
  // press remembers its point, a release within CLICK_SLOP of it (not cancelled) clicks there.
  void press_at(engine::ui::vec2 point);
  void release_at(engine::ui::vec2 point, bool cancelled = false);
  int clicks = 0;  // clicks taken (court taps and home walks)
  // The see-through foliage of the stage's own sets, open round the scene's people.
  const view::FoliageCutaway& leaf_cutaway() const { return leaf_cutaway_; }

  // --- The home ----------------------------------------------------------------------------
  static bool valid_home_point(engine::Vec2 point);
  float home_camera_size() const;
  void home_camera();
  void tick_home(double dt);
  // The interact command at the active mark; false when it was not the stage's to take.
  bool interact();
  void begin_bed_rest();
  void cancel_bed_rest();
  void wake_at_bed(double from_closure);
  void set_bed_pose(double progress);
  void slide_home_hud(bool entering);
  // The hero's ground point (x, z) in stage space.
  engine::Vec2 hero_point() const;
  // The caption's text for an active mark in the current input mode ("" for none).
  static std::string mark_caption(std::string_view mark);
  // The home's camera bearing: the lens's angle about the vertical from its aim.
  double lens_bearing() const;
  // The movement of the home frame, for tests: input (x right, y down) and sprinting; unset,
  // the platform's movement and sprint are read.
  std::function<engine::Vec2()> movement_input;
  std::function<bool()> sprint_input;

  // The letter's picture: the map, else the paper, else none (a plain sheet, logged once).
  enum class LetterLook { MAP, PAPER, PLAIN };
  static LetterLook letter_look(const std::function<bool(std::string_view path)>& available);

  // --- The journey -----------------------------------------------------------------------------
  // The river's centre line z at x (shared with the river's ground) and its slope.
  static double bend(double x);
  static double bend_slope(double x);
  // The best free straight walk from the avatar: 16 directions, steps of 0.16 out to 14 of them,
  // each scored by its length times (1 + 0.85 times its lean toward `preferred`); a score must
  // beat the best by more than 0.0001. Zero when nothing fits (or nothing tells what fits).
  static constexpr int WALK_DIRECTIONS = 16, WALK_STEPS = 14;
  static constexpr double WALK_STRIDE = 0.16, WALK_TIE = 0.0001;
  engine::Vec3 walk_in_direction(engine::Vec3 preferred = {}) const;
  static engine::Vec3 best_walk(MapPoint from, engine::Vec3 preferred,
                                const std::function<bool(MapPoint)>& fits_at);
  // Whether the avatar's body fits at a map point of the village (the scene's test).
  std::function<bool(MapPoint)> fits;
  // In the village world: a stage point lifted onto the village ground; elsewhere unchanged.
  engine::Vec3 ground_offset(engine::Vec3 point) const;
  void furnish_woods();
  void furnish_river();
  void start_woods_shot();
  void woods_frame();
  void start_river_shot();
  void river_frame();
  static engine::Vec3 hero_woods_point(double t);
  static engine::Vec3 traveller_point(int i, double t);
  // The river shot's camera set-up (0 to 3) at a time of the shot.
  static int river_setup_at(double t);
  int river_setup = -1;
  std::vector<std::unique_ptr<Actor>> travel_party;
  std::unique_ptr<Ferry> boat;
  engine::Vec3 skiff_point;
  double skiff_yaw = 0.0;
  // The ground of the woods or the river while their set stands.
  std::unique_ptr<StoryTerrain> story_ground;
  void lay_story_terrain(bool river);

  // The prologue's director, made with the stage and kept for its whole life.
  HomecomingPrologue prologue;
  // --- The guide's field visits ---------------------------------------------------------------
  // The guide's lines the village scene plays: the arrival's welcome, and the way to the town
  // before and after the player has been there (translation keys, one dialogue page each).
  static constexpr std::array<std::string_view, 6> WELCOME{
      "WELCOME_VISIT_1", "WELCOME_VISIT_2", "WELCOME_VISIT_3",
      "WELCOME_VISIT_4", "WELCOME_VISIT_5", "WELCOME_VISIT_6"};
  static constexpr std::array<std::string_view, 3> CITY_DIRECTIONS{
      "CITY_DIRECTIONS_1", "CITY_DIRECTIONS_2", "CITY_DIRECTIONS_3"};
  static constexpr std::array<std::string_view, 3> CITY_DIRECTIONS_VISITED{
      "CITY_DIRECTIONS_VISITED_1", "CITY_DIRECTIONS_VISITED_2", "CITY_DIRECTIONS_VISITED_3"};
  // A guide this close stops where she is; farther than RUN_BEYOND she runs in.
  static constexpr double STOP_WITHIN = 0.78, RUN_BEYOND = 1.25;
  static constexpr double VISIT_GLIDE = 1.08, WELCOME_GLIDE = 1.16, WIDEN_TIME = 1.65;
  static constexpr double LETTER_RAISE = 0.24, LETTER_HOLD = 0.35, LETTER_LOWER = 0.22;
  static constexpr double ARRIVAL_SIZE = 2.15;
  struct FieldVisit {
    std::vector<std::string> lines;
    int line_index = -1;  // -1 before the first line
    bool welcoming = false;
    double widening = 0.0, welcome_wide = 0.0;
    int welcome_locker = -1;
    engine::Vec3 welcome_chest;
    double zoom_time_for_chest = -1.0;
    engine::Vec3 approach;  // the guide's offset from the hero where she starts
    double remaining = 0.0;
    bool running = false;  // she runs in (from farther than RUN_BEYOND)
    engine::Camera camera_start;  // where a glide starts, its size in ortho_height
    bool returning = false;
    double line_duration = 0.0;  // the lip sync of the line last delivered
    std::unique_ptr<GuideActor> guide;
    bool chest_walk = false;
    int chest_phase = 0;
    double chest_time = 0.0;
    std::vector<engine::Vec3> chest_path;
    std::shared_ptr<StoryPose> chest_pose;
  };
  FieldVisit visit;
  void tick_field_visit(double dt);
  void say_line(int i);
  void deliver_line(int i);
  // The page was chosen (also E, Enter or Space): the next line, or after the last the return;
  // nothing before the first line or during the return.
  void advance_line();
  void return_to_game_camera();
  // One frame of the welcome's walk to the starter chest and the opening of it.
  void _chest_step(double dt);
  // The site of the first standing starter locker, -1 when none.
  static int starter_locker(const Village& village);
  // How long a visit's line is acted: at least 1.5 s, else 0.15 s a character.
  static double line_seconds(const std::string& text);
  // 6u^5 - 15u^4 + 10u^3 of u clamped to 0..1.
  static double smoother(double u);
  static engine::Camera blend_lens(const engine::Camera& a, const engine::Camera& b, double s);
  // The village scene focuses its world on the avatar and lets its view draw again (the
  // return's target).
  std::function<void()> refocus_village;

  // --- The arrival walk ------------------------------------------------------------------------
  struct ArrivalWalk {
    // The guide stands under the village view's root (the stage's own root without a view), at
    // her offset from the stage.
    engine::Vec3 guide_offset, start;
    double walk_time = 0.35;
    std::unique_ptr<GuideActor> guide;
    std::shared_ptr<StoryPose> wave;
  };
  ArrivalWalk arrival;
  // A stage point in the space of the node the arrival's guide stands under.
  engine::Vec3 _guide_space(engine::Vec3 stage_point) const;
  void start_arrival_shot();
  void arrival_frame(double dt);
  void end_arrival_shot();

  // --- The rescue -------------------------------------------------------------------------------
  // The bearers' carrying speeds across the room and through the woods (cells a second).
  static constexpr double CARRY_INDOORS = 0.32, CARRY_OUTDOORS = 0.66;
  static constexpr double COLLAPSE_CLOSE_EYES = 0.78, COLLAPSE_EYES_TIME = 0.26;
  static constexpr float COLLAPSE_SIZE = 1.43f, COLLAPSE_ROOM_SIZE = 1.7f, LITTER_SIZE = 1.43f;
  // The villager who carries the litter's back end.
  static engine::Value bearer_look();
  struct Rescue {
    engine::Vec3 room_origin;  // the hero's room point when the rescue began indoors
    double room_yaw = 0.0;
    double fall_yaw = 0.0;
    engine::Vec3 fall_camera_offset{1.25f, 0.89f, 0.7f};
    engine::Camera fall_start;  // the village camera the collapse's lens leaves
    float home_size = 0.0f;     // the home camera's size the indoor collapse leaves
    bool eyes_shut = false;
    double daylight = 1.0;  // the litter's woods lit by the time of day
    double speed = CARRY_OUTDOORS;
    double carry_yaw = 0.0;
    engine::Vec3 heading{0.0f, 0.0f, 1.0f}, centre_start{0.0f, 0.0f, -1.36f};
    engine::NodeId litter = 0;
    std::unique_ptr<GuideActor> guide;
    std::unique_ptr<Actor> villager;
    std::shared_ptr<StoryPose> guide_grip, villager_grip;
  };
  Rescue rescue;
  // The daylight of a village clock: 0 at night, 1 through the day.
  static double daylight_at(double clock);
  // The fall camera's offset: behind the hero's fall yaw, or high above where the body would
  // not fit there.
  engine::Vec3 fall_offset(double yaw) const;
  void start_collapse_shot();
  void collapse_frame();
  void start_litter();
  void litter_frame(double dt);
  void arrive_at_bed();
  // The village scene's landing (the river shot ends there).
  std::function<void()> approach_coast;

 protected:
  void _ready() override;
  void _exit_tree() override;
  void _process(double dt) override;
  void _input(engine::InputEvent& event) override;
  void _gui_input(engine::InputEvent& event) override;

 private:
  friend class StageView;
  void _shot_frame(double dt);
  void _enter_shot(int next);
  void _shot_work(double dt);
  void _set_up_litter();
  void _after_dispatch();
  // The points the cut-aways open round: 0.22 above the feet of each of the scene's people
  // who stands shown.
  std::vector<engine::Vec3> _people_centres(engine::World& world) const;
  void _rest_frame(double dt);
  void _wake_frame(double dt);
  void _furnish_room();
  void _build_letter();
  // The letter's picture, once a renderer draws the stage.
  void _resolve_letter(engine::Renderer& renderer);
  std::shared_ptr<engine::Mesh> _cached(const std::string& key, const std::function<Mesh()>& build);
  void _place_hero(engine::Vec3 at, double yaw);
  // In the village world: hides the player's figure (remembering how it showed), stands the
  // stage where it stood and gives the hero its facing.
  void _stand_at_live_figure();
  // In the village world: the stage root over the avatar's map point.
  void _stand_at_player_point();
  // The lens takes the village camera's place and size.
  void _lens_from_village();
  bool _mouse_is_mine() const;
  void _click(engine::ui::vec2 point);
  void _refresh_caption();
  void _set_label_rest();
  void _stop_hud_slide();
  void _sync_hero(double dt);

  TravelFan* own_fan_ = nullptr;
  std::unique_ptr<GuideActor> handed_guide_;
  WorldPaints paints_;
  view::FoliageCutaway leaf_cutaway_;
  std::unique_ptr<StageGear> gear_;
  std::string worn_head_;
  std::string carried_;
  bool carried_shown_ = false;  // the hero of this scene shows `carried_`
  double hud_t_ = -1.0;  // `hud_tween`: the caption and hint slide's time, -1 while none runs
  bool hud_entering_ = false;
  SunShafts shafts_;
  bool shafts_on_ = false;
  std::shared_ptr<engine::Material> shaft_paint_;
  std::shared_ptr<engine::Material> letter_paint_;
  bool letter_tried_ = false;
  engine::NodeId decor_set_ = 0;  // the set's mesh node in the set root
  std::unique_ptr<TerrainNodes> court_nodes_;  // the drawn side of `court_ground`
  std::unique_ptr<TerrainNodes> story_nodes_;  // the drawn side of `story_ground`
};

}  // namespace vellmar
