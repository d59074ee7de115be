// The mountain expedition: the full-screen day trip over one floor at a time, its 3D field, its
// display assembled from the village's widgets, the lists of what lies on the floor, and the
// overlay layer of hit feedback (flashes, damage numbers, health bars, glints, streaks, pills).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/anim_math.hpp"
#include "engine/core/fresh_seed.hpp"
#include "engine/core/hash.hpp"
#include "engine/core/value.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/world.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/control.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/presentation/world_viewport.hpp"
#include "game/vellmar/characters/figure_names.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/expedition/floors/range_landscape.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/models/village_view/figures/actor_gear.hpp"
#include "game/vellmar/models/village_view/figures/labor_feedback.hpp"
#include "game/vellmar/models/village_view/village_lighting.hpp"
#include "game/vellmar/player/walk_path.hpp"
#include "game/vellmar/ui/range_expedition/range_hurt_vignette.hpp"
#include "game/vellmar/ui/range_expedition/trail_chest.hpp"

namespace engine {
class BlendGraph;
}  // namespace engine

namespace engine::ui {
class ColorRect;
class Label;
class PanelContainer;
class VBoxContainer;
class Button;
}  // namespace engine::ui

namespace vellmar {

class VillageScene;
class Village;
class WorldPaints;
class TerrainNodes;
namespace view {
class ModelMaterials;
class RangeLandscapeBuild;
class RangeEffects;
}  // namespace view
class Actor;
class ActorGear;
class CarryPose;
class TrailAction;
class GateAction;
class VitalHud;
class SundialClock;
class ActiveToolbar;
class ActionDialogue;
class RangeStatusCard;
class VitalBar;
class RangeExpedition;
class RangeMinimap;

// The floor's 3D picture: its own world under the screen's camera, drawn at the size of the
// field and at the graphics quality.
class RangeViewport final : public engine::ui::Control, public game::WorldPicture {
 public:
  explicit RangeViewport(RangeExpedition& screen);
  ~RangeViewport() override;
  void render_picture(engine::Renderer& renderer) override;
  engine::World world;
  // Makes the trip's paints and models' programs once a renderer is at hand.
  std::function<void(engine::Renderer&)> resolve;
  const game::ViewportQuality& quality() const { return quality_.quality(); }

 protected:
  void _draw(engine::ui::Canvas& c) override;

 private:
  RangeExpedition& screen_;
  engine::Renderer* renderer_ = nullptr;
  std::uint32_t target_ = 0;
  game::WorldViewport quality_;
};

// The boss's health: a plain rounded bar, its fill the share of health left, no text.
class RangeBossBar final : public engine::ui::Control {
 public:
  static constexpr engine::Color BACK = engine::Color::rgb8(0x221c19);
  static constexpr engine::Color FILL = engine::Color::rgb8(0xac4940);
  static constexpr float RADIUS = 4.0f;
  explicit RangeBossBar(std::string name) : Control(std::move(name)) {}
  double max_value = 100.0, value = 100.0;

 protected:
  void _draw(engine::ui::Canvas& c) override;
};

class RangeExpedition : public engine::ui::Control {
 public:
  using vec2 = engine::ui::vec2;
  static constexpr double INF = std::numeric_limits<double>::infinity();

  // --- Constants -------------------------------------------------------------------------
  static constexpr MapPoint START{0.0, 14.0};
  static constexpr MapPoint GATE{0.0, -15.0};
  static constexpr double COMBAT_CAMERA_SPAN = 5.6;
  static constexpr double LODE_RADIUS = 0.42, BOULDER_RADIUS = 0.44, CACHE_RADIUS = 0.24;
  static constexpr double PICK_REACH = 2.35, GATE_REACH = 2.2;
  static constexpr double FIELD_HOLD_DELAY = 0.2, DASH_DURATION = 0.19;
  static constexpr double MOVE_ACCEL = 11.0, MOVE_BRAKE = 16.0, MOVE_RATE = 1.3;
  static constexpr double RAIDER_AGGRO = 15.0;
  static constexpr std::array<double, 4> ANIMAL_WIND = {0.86, 0.84, 0.9, 0.82};
  // Stamina costs of one melee cut and of one bow shot, from the configuration.
  static double MELEE_STAMINA() { return ConfigDB::cfg().melee_stamina; }
  static double BOW_STAMINA() { return ConfigDB::cfg().bow_stamina; }
  // The fighting clips the hero and the raiders carry as the library "combat".
  static constexpr std::string_view COMBAT_MOTIONS = figure::COMBAT_MOTIONS;
  static constexpr int LAYER = 40;
  static constexpr const char* BACKGROUND = "#223831";
  // The clock's full size (dial and card) as the layout reserves it.
  static constexpr float SUNDIAL_W = 268.0f, SUNDIAL_H = 108.0f;
  static constexpr float BOSS_BAR_H = 36.0f, BOSS_HALF_MAX = 326.0f;
  // The overlay colours (red, green, blue, alpha).
  static constexpr engine::Color FLASH_WHITE{1.0f, 0.96f, 0.84f, 0.82f};
  static constexpr engine::Color FLASH_WARN{1.0f, 0.28f, 0.18f, 0.48f};
  static constexpr engine::Color FLASH_HURT{0.95f, 0.18f, 0.15f, 0.68f};
  static constexpr vec2 OFF_SCREEN{-999.0f, -999.0f};
  static constexpr double POPUP_RISE = 0.78;  // a damage number's anchor over the point
  static constexpr double NOTE_SECONDS = 3.2;

  // --- Records of the floor's lists ------------------------------------------------------
  struct FloorEnemyRecord {
    int id = 0;
    bool boss = false;
    int kind = 0;  // 0 wolf, 1 fox, 2 doe, 3 stag, 4 scout, 5 knife, 6 bow, 7 chief
    engine::NodeId node = 0;
    engine::NodeId warn = 0;  // hidden; for foxes the burrow trail
    MapPoint p;
    MapPoint dir{0.0, 0.0};
    std::string state = "roam";
    double t = 0.0;
    double wind_total = 0.85;
    int hp = 0, max_hp = 0;
    double hp_trail = 0.0;  // max_hp at creation
    engine::ui::Control* hp_bar = nullptr;
    MapPoint kb_vel{0.0, 0.0};
    double flash_t = 0.0;
    bool alerted = false, glinted = false;
    double rally = 0.0;
    int combo = 0;
    bool hit = false;
    // --- What the enemies' behaviour keeps between steps ---
    std::optional<MapPoint> den;     // a wolf's patrol centre, set at its first patrol step
    bool outward = true;             // the wolf walks toward den + (0.85, 0), else den - (0.85, 0)
    std::optional<MapPoint> target;  // the player's position when an animal's wind-up began
    engine::NodeId footprint = 0;    // a locked fox's ring under the player
    int slash_step = 0;              // a slash's shape (1 or 2), its origin and its facing
    MapPoint slash_origin{0.0, 0.0}, slash_face{0.0, -1.0};
    // The figure's squash (x, y, z factors): a blow's, which the strike sets, and a wind-up's
    // crouch; the enemy's step eases it every step.
    engine::Vec3 squash{1.0f, 1.0f, 1.0f};
  };
  struct FloorLodeRecord {
    int id = 0;  // lode slot 0..11, its bit in the floor mask
    MapPoint p;
    engine::NodeId node = 0;
    std::string mineral;
    int hp = 0, max_hp = 0;
    double base_scale = 1.0;
  };
  struct FloorBoulderRecord {
    int id = 0;  // boulders placed before it on the floor
    MapPoint p;
    engine::NodeId node = 0;
    int hp = 0, max_hp = 0;
    double base_scale = 1.0;
    bool rockfall = false;
  };
  struct FloorContainerRecord {
    MapPoint p;
    int id = 0;        // container slot 0..6
    std::string kind;  // "trail_jar" or "trail_crate"
    engine::NodeId node = 0;
  };
  struct FloorFindRecord {
    MapPoint p;
    std::string id, item;
    engine::NodeId node = 0;
    bool enemy = false, ore = false, ephemeral = false;
    double floor_y = 0.0, settle = 0.0;
    std::string boulder_key, dig_key;  // the day-record key collecting it updates, if any
    double lift = 0.0;                 // over the ground while it settles
    engine::Vec3 scale{1.0f};
  };
  struct DamagePopupRecord {
    engine::ui::Label* label = nullptr;
    engine::Vec3 world{0.0f};
    vec2 offset{0.0f};
    double age = 0.0, life = 0.0;
    bool heavy = false;
    float font = 18.0f;  // its size at scale 1
  };
  struct EnemyWound {
    int hp = 0;
    MapPoint p;
  };
  struct FloorWoundsRecord {
    std::map<int, int> rocks, boulders;  // injured only: id -> health
    std::map<int, EnemyWound> enemies;   // every living enemy
  };

  RangeExpedition();
  ~RangeExpedition() override;

  // --- Opening and layout ----------------------------------------------------------------
  // Called once by the village scene after adding the screen: builds the display and enters
  // the departure station's floor `anchor` when the trip rules accept it. `page` is not read.
  void open(VillageScene& owner_game, const std::string& page, int anchor);
  void _layout_hud();
  // Enters a floor: records the arrival, keeps the wounds of the floor left, lays the new floor
  // in a fresh 3D scene, fills it, restores what today's record and the screen remember, places
  // the hero, pays a camp's cache once and shows the floor's note. `returning`: back down from
  // the floor above, so the hero starts at the exit. Refused while an alarm or a faint holds.
  void enter_range(int next, bool returning = false);
  engine::NodeId _spawn_driver(MapPoint at);
  // A pulsing ring over a floor point with motes rising from it.
  engine::NodeId portal_ring(MapPoint at, const std::string& tint);
  void _sync_gate_beacon();
  void _unlock_gate();
  template <class Stone>
  static std::map<int, int> _injuries(const std::vector<Stone>& list) {
    std::map<int, int> hurt;
    for (const Stone& s : list)
      if (s.hp < s.max_hp) hurt[s.id] = s.hp;
    return hurt;
  }
  template <class Stone>
  void _restore_stone(Stone& stone, const std::map<int, int>& stored, double minimum_scale);
  // Whether a 3D point lies in the camera's view or just round it (every point does before the
  // field has a size). The figures out of view keep their last skin while their clips run on.
  bool in_view(engine::Vec3 at) const;
  // The floor's world moves on by dt, on every step the floor plays: the rings pulse, a taken
  // chest shrinks away, the animals' and raiders' figures pose, and the world's bursts and timed
  // animations (trails, stars, sparks, soil, a stone's shrink, the defeat dissolve) run and free.
  void tick_floor(double dt);

  // --- Population ------------------------------------------------------------------------
  static constexpr double DROP_SETTLE = 0.28;
  // Fills the floor just laid, in order: rockfall and decorations, lodes, boulders and forage,
  // today's untaken drops, the enemies, the containers, an ore route's extra lodes, the boulders
  // broken today and the exit's gate marker.
  void populate(engine::Rng& placement, int biome, bool camp, bool station);
  bool open_ground(MapPoint p) const;
  MapPoint free_site(MapPoint origin, bool in_cell = false);
  bool _boulder_clear(MapPoint p, int biome, bool station, double spacing = 0.96) const;
  std::optional<MapPoint> _rockfall_anchor(Cell cell) const;
  void _spawn_boulder(MapPoint p, int biome, engine::Rng& generator, bool rockfall = false);
  void _place_rockfall(int biome, bool station);
  void _place_decorations(engine::Rng& generator, int biome, bool station);
  void _place_lodes(engine::Rng& generator, int biome, bool camp);
  void _place_lode(int slot, MapPoint origin);
  void _place_boulders(engine::Rng& generator, int biome, bool station);
  std::string _boulder_key(MapPoint p) const;
  void _restore_boulders();
  void _place_forageables(engine::Rng& generator, int biome);
  void _place_enemies(engine::Rng& generator, const std::vector<int>& roster);
  // A raider's figure under a root of its own (registered in `raiders` by that root).
  engine::NodeId raider_model(int kind, bool boss = false);
  // Every raider's figure moves on by dt (its graph runs from the moment it stands).
  void animate_raiders(double dt);
  void place_containers();
  void add_container(MapPoint p, int id, const std::string& kind);
  // Breaks the container of that slot once; false when it is no longer standing.
  bool break_container(int id, MapPoint hit_dir = {0.0, 0.0});
  void show_find(const FloorContainerRecord& container, bool animate_drop = true);
  void drop_icon(MapPoint p, const std::string& id, const std::string& item, bool enemy,
                 bool ore = false, bool animate_drop = true, bool ephemeral = false);
  void tick_finds(double dt);
  // The find a pick-up would take, or none.
  const FloorFindRecord* nearest_find() const;
  bool collect_finds();
  bool nav_clear(MapPoint p) const;
  bool walk_to(MapPoint p);
  // Turns a placed model about its up axis, fits it into its cell and lowers it.
  void _turn_and_fit(engine::NodeId node, double turn, double lower);

  // --- Melee, bow and movement (range_expedition_combat.cpp) ---------------------------------
  // One combo step's phases: wind-up, active time and recovery (seconds), and its clip.
  struct CutRecord {
    double windup = 0.0, active = 0.0, recovery = 0.0;
    std::string_view clip;
    constexpr double attack() const { return windup + active + recovery; }
  };
  // The three cuts of the combo; a dash strike takes its step's phases and DASH_STRIKE_CLIP.
  static constexpr std::array<CutRecord, 3> CUTS = {{{0.085, 0.12, 0.16, "combat/Slash1"},
                                                     {0.08, 0.13, 0.17, "combat/Slash2"},
                                                     {0.16, 0.16, 0.28, "combat/Slash3"}}};
  static constexpr std::string_view DASH_STRIKE_CLIP = "combat/DashStrike";
  // The draw is full at this draw time; a shot at this power or more is charged.
  static constexpr double FULL_DRAW = 0.85, CHARGED_POWER = 0.95;
  // Every mover's radius against the floor's edge and its barriers, and the clearances of the
  // solid things on a floor from their centres.
  static constexpr double MOVER_RADIUS = 0.23, MOVE_SUB_STEP = 0.18;
  static constexpr double CACHE_CLEARANCE = CACHE_RADIUS + 0.17;
  static constexpr double LODE_CLEARANCE = LODE_RADIUS + 0.17;
  static constexpr double BOULDER_CLEARANCE = BOULDER_RADIUS + 0.18;
  static constexpr double PROJECTILE_TTL = 1.25, PROJECTILE_HEIGHT = 0.34;
  // An arrow or a thrown stone in flight.
  struct ProjectileRecord {
    MapPoint p;                // position
    MapPoint dir{0.0, -1.0};   // unit direction of flight
    double speed = 0.0;        // cells per second
    int damage = 0;
    bool enemy = false;        // shot by an enemy: it hurts the player
    bool charged = false;      // a player's arrow from a full draw
    bool stone = false;        // a thrown stone rather than an arrow
    double ttl = PROJECTILE_TTL;
    engine::NodeId node = 0;   // the arrow or stone model
  };
  // Advances the running cut (while `cut_age` is 0 or more): poses its clip, lands it at the end
  // of the wind-up and strikes again through the active time, and ends it after the recovery.
  void pose_cut(double dt);
  // Lands the cut: the step forward and lunge, the trail, the sounds, broken caches, struck enemies.
  void resolve_cut();
  // Strikes every enemy the cut's arc reaches from `cut_origin` that it has not struck yet.
  void strike_cut_targets();
  // Draws the running cut's trail at the hero.
  void slash_trail();
  // An enemy's hit radius by kind, larger for the floor's boss.
  static double body_radius(const FloorEnemyRecord& enemy);
  // Looses an arrow from a running draw, along `attack_direction` when given, else the aim.
  void release_bow(MapPoint attack_direction = {0.0, 0.0});
  // Adds a projectile: a hostile non-shaft is a thrown stone, everything else an arrow.
  void launch(MapPoint origin, MapPoint dir, double speed, int damage, bool hostile,
              bool shaft = false, bool charged = false, bool fang = false);
  // The floor point reached from `from` by the displacement, with collision, in sub-steps of at
  // most MOVE_SUB_STEP; `_move_step` resolves one sub-step.
  MapPoint move_point(MapPoint from, MapPoint delta) const;
  MapPoint _move_step(MapPoint from, MapPoint d) const;
  // Sparks fanned around `axis`; a puff of earth clods; a hero clip restarted at a speed.
  void burst(MapPoint at, MapPoint axis, const std::string& color, int count, double spread);
  void throw_soil(MapPoint at, bool erupting, MapPoint trail = {0.0, 0.0}, bool footstep = false);
  void motion(const std::string& clip, double speed);
  // Counts for the tests and pictures: cut trails drawn, bursts and soil puffs thrown.
  int slash_trails = 0, bursts = 0, soil_puffs = 0;
  // --- End of melee, bow and movement --------------------------------------------------------

  // --- Ways off a floor: gates, driver, chest, prompt and HUD (range_expedition_gates.cpp) -----
  // The driver is talked to within DRIVER_REACH of the driver or the cart; the retreat portal
  // is taken within PORTAL_REACH, and the nearer of the two wins where both are in reach.
  static constexpr double DRIVER_REACH = 2.1, PORTAL_REACH = 1.85;
  static constexpr double ADVANCE_HOLD = 0.16, UNLOCK_NOTE_SECONDS = 5.2;
  // The interact command: a find in reach (unless at the open gate), the driver, the retreat
  // portal, or the exit gate's route map.
  void pass_gate();
  bool near_driver() const;
  // Stops every action of the hero and opens the driver's three choices.
  void open_driver_dialogue();
  // The passage to the floor above, once a route was chosen; tested again under the fan.
  void _advance_gate(int origin, std::int64_t selected_day);
  bool _can_advance(int origin, std::int64_t selected_day, bool in_transit = false) const;
  bool at_open_gate() const;
  // Today's record holds no route chosen from this floor yet.
  bool needs_route() const;
  bool can_offer_gate() const;
  // Brings back the reward chest of a won floor whose boon is not claimed today; records the
  // victory when the floor is won. Runs on every entry and when the last enemy falls.
  bool _restore_chest();
  bool can_open_chest() const;
  void on_chest_claimed();
  // What the interact command would do here, as the prompt pill shows it ("" for nothing).
  std::string current_prompt_text() const;
  // Bars, clock, status card, belt, prompt, gate and chest buttons.
  void refresh_hud();
  // --- End of ways off a floor -----------------------------------------------------------------

  // --- Strikes, injuries and leaving (range_expedition_outcomes.cpp) ------------------------
  // A blow of the player's on an enemy: nothing on one underground; the damage with the combat
  // bonus and the trail's boons, the feedback and hit-stop, the alert, knock-back and stagger,
  // and on a kill the day record, practice, counters, the drop and the open floor.
  void strike(FloorEnemyRecord& enemy, int amount, MapPoint dir, double push, bool melee = false,
              bool charged = false);
  // An enemy's blow on the player: armour and the guard boon, the simulation's hurt as mountain
  // combat, push, blink and the invulnerability after it.
  void injured(int amount, MapPoint from_dir = {0.0, 0.0}, double push_speed = 3.0);
  // Ends the trip under the travel fan toward `destination`; `arrive` runs under it. Nothing
  // once the trip has ended or while the fan shows.
  void leave_range(const std::string& destination, std::function<void()> arrive = {});
  void return_to_town();
  void return_to_manor();
  // The retreat portal: home on floor 1, the town where today's trip began, else a floor down.
  void go_back();
  void _retreat_gate(int origin, std::int64_t selected_day);
  // A kill's bookkeeping and farewell: the day's mark, practice, counters, the drop, the
  // dissolve, and the open floor with its chest when it was the last enemy.
  void _defeat(FloorEnemyRecord& enemy);
  static constexpr double RETREAT_HOLD = 0.16, LEAVE_HOLD = 0.48;
  static constexpr MapPoint TOWN_RETURN{55.0, 5.0};  // outside the mine mouth
  static constexpr int CHEST_COINS = 30;
  // The hit reaction's clip, played when nothing else holds the hero's body.
  static constexpr std::string_view HIT_REACT_CLIP = "combat/HitReact";

  // --- Tools on the floor (range_expedition_tools.cpp) ---------------------------------------
  // A cell is the floor point rounded half away from zero; the cell (x, y) stands for (x, y).
  using ToolCell = std::pair<int, int>;
  static bool _is_range_farm_tool(const std::string& item);
  ToolCell _front_tool_cell() const;
  // Targets are {"kind", "id", "x", "z"} ("lode", "boulder", "box"), empty objects for none.
  engine::Value _front_container(MapPoint point) const;
  engine::Value _front_pick_target(MapPoint point) const;
  bool _can_dig_cell(ToolCell cell) const;
  bool _is_water_cell(MapPoint point) const;
  void _start_tool_swing(const std::string& action, const std::string& track, double rate,
                         ToolCell cell, MapPoint point, const engine::Value& lode,
                         const engine::Value& boulder, const engine::Value& container);
  void _start_pick_swing(const engine::Value& lode, const engine::Value& boulder,
                         const engine::Value& container);
  void show_pick_tool(const std::string& item);
  void sync_pick_tool();
  // The tool's place on its track at a clip position: false for an empty track.
  static bool tool_track_pose(std::string_view track, double seconds, engine::Vec3& position,
                              engine::Quat& rotation);
  void contact_lode();
  void _resolve_tool_contact();
  void _contact_range_field_action();
  void _use_watering_can(ToolCell cell, MapPoint point);
  bool _tap_pick(vec2 pixel, bool held = false);
  void _swing_at_stone();
  bool _mining_interrupted(MapPoint dir) const;
  void _cancel_tapped_mining();
  // The hand's work stops: the mining, breaking and opening it was walking to or swinging at,
  // the field action, and the pick shown in the hand.
  void _stop_hand_work();
  void _restore_digs();
  // The find a dug cell hides today, "" for none.
  std::string _roll_dig_loot(ToolCell cell) const;
  bool cast_into_water(vec2 pixel);
  // Water east of the coast's shoreline, less half a cell, is the sea; any other is a pond.
  bool _is_sea(MapPoint water) const;
  void _update_tool_marker();
  void _ensure_tool_marker();
  engine::NodeId _spawn_dug_patch(ToolCell cell);
  static constexpr double TOOL_CONTACT_SHARE = 0.45;  // of a swing without a "Contact" marker
  std::map<ToolCell, engine::NodeId> dug_patches;
  // The running swing's whole time and clip rate, for its place on the tool track.
  double tool_swing_total = 0.0, tool_swing_rate = 1.0;
  // --- End of strikes, injuries, leaving and tools -------------------------------------------

  // --- Enemy behaviour and projectiles in flight (range_expedition_enemies.cpp) ------------------
  // One physics step of one enemy: its knock-back and hit flash, then its kind's state machine
  // and its figure.
  void tick_enemy(FloorEnemyRecord& enemy, double dt);
  // The raiders' (kinds 4-7) and the animals' (kinds 0-3) state machines, each with its figure.
  void tick_raider(FloorEnemyRecord& enemy, double dt);
  void tick_animal(FloorEnemyRecord& enemy, double dt);
  // The damage of an enemy's attack of that base: the floor's boss hits 1.35 times as hard,
  // rounded up.
  static int enemy_damage(const FloorEnemyRecord& enemy, int base);
  // Slot 0 of a floor ending in 4 or 8 from the charging floor on is a charging stag.
  bool charging(const FloorEnemyRecord& enemy) const;
  // Eases the enemy's squash toward `goal` by the share `ease` and answers it.
  static engine::Vec3 ease_squash(FloorEnemyRecord& enemy, engine::Vec3 goal, double ease);
  // Removes an enemy's ground marks (its lane or burrow trail and a fox's footprint); a kill
  // calls it with the figure's removal.
  void drop_enemy_marks(FloorEnemyRecord& enemy);
  // One step of the projectile of the list that `projectile` copies: it flies, meets the nearest
  // obstacle, cache, player or enemy on its way, and leaves the list when spent.
  void tick_arrow(const ProjectileRecord& projectile, double dt);
  // Counts for the tests and pictures: gong rings struck.
  int gong_rings = 0;
  // --- End of enemy behaviour ------------------------------------------------------------------

  // --- Overlays and hit feedback -----------------------------------------------------------
  static std::shared_ptr<engine::Material> _make_flash_mat(engine::Color colour);
  void set_actor_overlay(engine::NodeId figure, std::shared_ptr<const engine::Material> material);
  void clear_fx_overlay();
  vec2 world_to_overlay(engine::Vec3 point) const;
  engine::Vec3 floor_point(MapPoint at, double height) const;
  void spawn_damage_popup(MapPoint at, int amount, bool heavy = false, bool is_player = false);
  engine::ui::Control* make_enemy_hp_bar();
  void spawn_glint(MapPoint at, double height = 0.72, const std::string& colour = "#ffe27a");
  void wind_streaks(MapPoint at, MapPoint dir, const std::string& tint);
  void _style_hud_pill(engine::ui::Label* label, engine::ui::LayoutPreset anchor, vec2 offset,
                       float font_size);
  void show_note(const std::string& text, double duration = NOTE_SECONDS);

  // --- Input, hand, camera, light and the frame loop (range_expedition_input.cpp, --------
  // range_expedition_loop.cpp) ------------------------------------------------------------
  static constexpr float TAP_SLOP = 9.0f;  // window pixels a tap may drift from its press
  static constexpr double ROLL_USE_BUFFER = 0.24, USE_BUFFER = 0.2, DODGE_BUFFER = 0.16;
  static constexpr double DODGE_COOLDOWN = 0.44, COMBO_WINDOW = 0.44, EAT_BUSY = 0.28;
  static constexpr double CAMERA_LIMIT = 45.5, CAMERA_JUMP = 4.5, CLOCK_BATCH = 0.25;
  static constexpr double ROLL_START_SPEED = 7.6, ROLL_END_SPEED = 2.8;
  static constexpr const char* ROLL_TINT = "#b8dad5";
  // What the hand holds, in the order the use of the hand tests it.
  enum class Hand { PICK, HOE, AXE, SCYTHE, CAN, BOW, FOOD, WEAPON, ROD, OTHER, EMPTY };
  static Hand hand_class(const std::string& item);
  static bool is_weapon(const std::string& item);
  // Whether the screen takes input now (a floor, a running trip, nothing in front of it).
  bool input_open() const;
  void _input(engine::InputEvent& event) override;
  void select_hand();
  void use_hand(MapPoint attack_direction = {0.0, 0.0});
  void _start_cut();
  void _start_draw();
  void dodge();
  MapPoint direction() const;
  MapPoint aim() const;
  MapPoint clicked_enemy(vec2 pixel) const;
  void tap_field(vec2 pixel);
  vec2 _field_pixel(vec2 position) const;
  void _update_field_hold(double dt);
  void cancel_held_action();
  void open_personal_pack();
  void refresh_pack_equipment();
  void toggle_map_size();
  void follow_camera(double dt = 0.0);
  void update_light();
  void combat_sound(const std::string& id, MapPoint at, double pitch = 1.0, double gain_db = 0.0);
  void release_string(MapPoint at, double pitch = 1.0);
  // The zoom of the whole trip (0.65..1.4 by the touch pinch); a change drops the pending press
  // and stops tap-and-hold mining.
  double camera_scale() const { return camera_scale_; }
  void set_camera_scale(double scale);
  // Where the camera ray through a 3D-viewport pixel meets the level plane at `height`.
  std::optional<MapPoint> _ray_at_height(vec2 pixel, double height) const;
  bool _press_pending() const { return std::isfinite(walk_press.x); }
  void _drop_press() { walk_press = {float(INF), float(INF)}; }
  void _end_draw();
  // The night factor of the last light update, handed to the field's shaders as "village_night".
  double night = 0.0;
  // The positional sounds played on the floor, in order (also played by the program's sounds).
  struct Cue {
    std::string cue;
    MapPoint at;
    double pitch = 1.0, gain_db = 0.0;
  };
  std::vector<Cue> cues;
  std::unique_ptr<ActorGear> hero_gear;
  static constexpr double WATER_LINE = -0.18;  // the terrain's water sheet under the floor's 0
  SunShafts shaft_light;
  bool shafts_on = false;

  // One physics step of the trip; the engine's fixed-rate callback runs it.
  void step(double dt);
  // The step itself; step() then gathers the band again when a flash or a fall left it stale.
  void step_floor(double dt);
  void _physics_process(double dt) override { step(dt); }
  void update_fx_overlay(double dt);
  bool _tool_held() const;
  bool bow_held() const;
  // Batches of village time run on the mountain (the simulation's update calls).
  int clock_batches = 0;
  double travel_speed = 0.0;
  double roll_streak_clock = 0.0;
  std::string step_clip;
  int step_foot = -1;
  bool dialogue_visible() const;
  // The scene turned the screen's frame and input off (a book tab or the mailbox over it).
  bool disabled = false;
  // The window had the focus at the last step (losing it lets go of what was held).
  bool had_focus = true;

  // --- Links and the trip --------------------------------------------------------------------
  VillageScene* game = nullptr;
  Village* sim = nullptr;
  std::int64_t landscape_seed = 0;
  int depth = 0;
  std::int64_t day = 0;
  std::map<int, FloorWoundsRecord> floor_state;
  bool ended = false;

  // --- The 3D field ------------------------------------------------------------------------
  engine::ui::Control* field = nullptr;
  RangeViewport* viewport3 = nullptr;
  engine::NodeId world = 0;
  // The floor's sky is the viewport world's environment; its sun and moon are the world's two
  // lights, set up afresh on every floor as the village's daylight studio and moon, with a new
  // rain-and-snow field under the floor's root (`world`, made first).
  void _set_up_sky();
  engine::DirectionalLight& sun() { return viewport3->world.lights[0]; }
  engine::DirectionalLight& moon() { return viewport3->world.lights[1]; }
  std::shared_ptr<engine::Material> shafts;  // the sun shafts' screen paint
  Rain rain;
  double rain_time = 0.0, rain_strength = 0.0;
  bool snowing = false;
  engine::Camera camera;
  MapPoint cam_focus = START;
  bool cam_focus_ready = false;
  MapPoint cam_lead{0.0, 0.0};
  double shake = 0.0;
  MapPoint shake_dir{1.0, 0.0};
  double shake_phase = 0.0;
  double freeze = 0.0;
  RangeLandscape land;
  // The floor's models, paints and terrain, kept for the whole trip (their caches stay warm).
  std::unique_ptr<view::ModelMaterials> materials;
  // The model of each kind of find, made once and shared by every find of it: one draw for all.
  std::map<std::string, std::shared_ptr<engine::Mesh>> find_meshes;
  std::unique_ptr<WorldPaints> paints;
  std::unique_ptr<TerrainNodes> terrain;
  std::unique_ptr<view::RangeLandscapeBuild> build;
  engine::NodeId ground = 0;

  // --- The display ---------------------------------------------------------------------------
  engine::ui::ColorRect* background = nullptr;
  VitalHud* vital_hud = nullptr;
  engine::ui::PanelContainer* location_card = nullptr;
  engine::ui::VBoxContainer* desk = nullptr;
  RangeStatusCard* header = nullptr;
  TrailAction* trail_action = nullptr;
  SundialClock* sundial_hud = nullptr;
  RangeMinimap* minimap = nullptr;
  ActiveToolbar* belt = nullptr;
  engine::ui::Button* pack_button = nullptr;
  engine::ui::Label* prompt = nullptr;
  engine::ui::Label* note = nullptr;
  double note_timer = 0.0;
  ActionDialogue* dialogue = nullptr;
  GateAction* gate_action = nullptr;
  GateAction* chest_action = nullptr;
  TrailChest chest;
  engine::ui::PanelContainer* boss_hud = nullptr;
  engine::ui::Label* boss_name = nullptr;
  RangeBossBar* boss_vitals = nullptr;
  engine::ui::Control* fx_overlay = nullptr;
  std::vector<DamagePopupRecord> popups;
  RangeHurtVignette* hurt_vignette = nullptr;  // its shader's "intensity" 0 until a hurt
  double hurt_vignette_t = 0.0;
  std::shared_ptr<engine::Material> flash_white_mat, flash_warn_mat, flash_hurt_mat;

  // --- The floor's contents ------------------------------------------------------------------
  std::vector<FloorEnemyRecord> tracks;
  std::vector<FloorLodeRecord> rocks;
  std::vector<FloorBoulderRecord> boulders;
  std::vector<FloorContainerRecord> containers;
  std::vector<FloorFindRecord> finds;
  std::vector<MapPoint> reserved;
  std::vector<ProjectileRecord> arrows;
  std::unique_ptr<view::RangeEffects> effects;
  // The floor's figures (hero, driver, raiders) by their root node.
  std::map<engine::NodeId, std::unique_ptr<Actor>> figures;
  Actor* hero_figure = nullptr;
  // What the raiders' behaviour drives of a raider figure: its blend graph (`mixer`: "gait" from
  // 0 standing to 1 walking, "strike" the upper body's attack, "tempo" its speed), its actor
  // (`figure`, also held in `figures`) and its held weapon and armour.
  struct RaiderModel {
    Actor* figure = nullptr;
    std::shared_ptr<engine::BlendGraph> mixer;
    std::unique_ptr<ActorGear> gear;
  };
  // By root node; cleared before `figures`, whose actors the gear follows.
  std::map<engine::NodeId, RaiderModel> raiders;
  // The raiders in view drawn by paint. Every raider figure is its own skinned parts, each a
  // draw; each frame the posed parts of the raiders in view are gathered, by materials of equal
  // values, into one world-space mesh per paint, and the parts themselves sit out of the draw
  // until the next frame. Parts under a flash (a hit, a wind-up) gather with parts under the same
  // flash; a falling figure's parts, which the dissolve holds, are drawn on their own.
  struct BandPaint {
    std::shared_ptr<const engine::Material> material;
    engine::Winding winding = engine::Winding::COUNTER_CLOCKWISE;
    unsigned arrays = 0;  // the vertex arrays its parts carry
    std::uint32_t layers = 0;
    engine::ShadowCasting shadow = engine::ShadowCasting::ON;
    int priority = 0;
    std::shared_ptr<const engine::Material> overlay;  // a flash over all its parts, or none
    engine::NodeId node = 0;
    // This frame's parts and their placing, and the parts its mesh holds now: while those stay
    // the same, only the points and normals are written again.
    std::vector<std::pair<const engine::Mesh*, engine::Mat4>> parts;
    std::vector<std::uint64_t> held;  // their serials
  };
  struct BandPart {
    engine::NodeId node = 0;
    std::shared_ptr<engine::Mesh> mesh;  // the node's mesh when set aside: its id not reused
    std::uint32_t layers = 0;
    engine::ShadowCasting shadow = engine::ShadowCasting::ON;
  };
  std::vector<BandPaint> band_paints;
  std::vector<BandPart> band_parts;
  // Puts last frame's parts back and gathers this frame's (the floor's tick, after the posing).
  void draw_band_by_paint();
  // Removes the gathered meshes (the floor goes).
  void clear_band_paints();
  // A flash put on or taken off a raider, or a raider fallen, since the band was gathered: the
  // frame gathers it again even where the floor's tick does not run (a hit-stop).
  bool band_stale = false;
  // The debris a broken jar or crate throws, under the floor's root.
  LaborFeedback debris;
  struct PortalRing {
    engine::NodeId node = 0;
    std::shared_ptr<engine::Material> paint;
    double age = 0.0;
  };
  std::vector<PortalRing> rings;
  int decorations = 0, placement_failures = 0;
  MapPoint gate = GATE;
  MapPoint retreat = START;
  bool gate_unlocked = false;
  engine::NodeId gate_beacon = 0;
  engine::NodeId driver_actor = 0;
  MapPoint driver_pos{INF, INF}, cart_pos{INF, INF};
  std::set<std::pair<int, int>> dug_cells;
  engine::NodeId tool_tile_marker = 0;
  std::shared_ptr<engine::Material> tool_tile_mat;

  // --- The hero ------------------------------------------------------------------------------
  engine::NodeId hero = 0;
  engine::NodeId gear = 0;
  // The hero's own carry pose for the sword dragged behind a walker (the item poses carry the
  // rest), on the hero's skeleton from floor entry.
  std::shared_ptr<CarryPose> sword_carry;
  engine::NodeId bow_sight = 0;
  bool bow_variant = false;
  MapPoint pos = START;
  MapPoint face{0.0, -1.0};
  MapPoint _velocity{0.0, 0.0};
  double _facing_angle = 3.141592653589793;
  double roll = 0.0;
  MapPoint roll_dir{0.0, -1.0};
  double cooldown = 0.0, dodge_buffer = 0.0, safe = 0.0;
  MapPoint lunge_vel{0.0, 0.0}, hurt_vel{0.0, 0.0};
  double dash_trail_timer = 0.0;
  WalkPath click_walk;
  vec2 walk_press{float(INF), float(INF)};
  double field_press_age = 0.0;

  // --- Combat and tools ----------------------------------------------------------------------
  double attack = 0.0, buffer = 0.0;
  int chain = 0;
  double chain_time = 0.0;
  bool finisher = false;
  bool dash_strike_queued = false, dash_strike_active = false;
  double cut_age = -1.0;
  std::string cut_clip = "combat/Slash1";
  std::array<double, 3> cut_phase{0.0, 0.0, 0.0};
  bool cut_hit = false;
  MapPoint cut_origin{0.0, 0.0};
  std::set<int> cut_targets;
  double cut_lean = 0.0;
  double draw_time = -1.0;
  bool bow_charged_notified = false;
  std::string weapon;
  double hero_flash_t = 0.0, hurt_blink_t = 0.0, hurt_anim_t = 0.0;
  engine::Value pending_lode = engine::Value::object(), pending_boulder = engine::Value::object(),
                pending_container = engine::Value::object();
  engine::Value tapped_stone = engine::Value::object();
  std::string tapped_pick;
  int tapped_slot = -1;
  bool stop_at_fatigue = false;
  double pick_contact_in = -1.0, pick_swing_time = 0.0;
  std::map<std::string, engine::NodeId> pick_tool_nodes;
  std::string active_pick_tool, active_tool_track = "BuildHammer";
  std::string pending_tool_action;
  std::pair<int, int> pending_tool_cell{0, 0};
  MapPoint pending_tool_point{0.0, 0.0};
  bool range_field_action = false;

  // --- Timers --------------------------------------------------------------------------------
  double clock_time = 0.0, hud_time = 0.0;

  // Every mesh part of a figure, collected at its first overlay.
  std::map<engine::NodeId, std::vector<engine::NodeId>> _flash_meshes;
  // Glints and streaks made, for the pictures' and tests' counts.
  int glints = 0, streak_bursts = 0;
  // The draws of effects (a sound's pitch, a damage number's scatter): unseeded, so the same blow
  // twice sounds and shows a little apart; never the day's rolls, which are hashed.
  engine::Rng effect_draws{engine::fresh_seed()};

 private:
  double camera_scale_ = 1.0;
  void _on_travel_request(MapPoint to);
  bool _hud_ready = false;
};

}  // namespace vellmar
