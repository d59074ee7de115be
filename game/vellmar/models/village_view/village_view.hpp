// The village's isometric 3D view: its own world drawn into a picture the interface shows, the
// camera fitted to the world layer's pan and zoom, the clock's light and the weather, the
// terrain, the models of buildings and scenery, the residents and the picking answers.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/world.hpp"
#include "engine/scene/frame_tasks.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/presentation/world_viewport.hpp"
#include "game/vellmar/models/buildings/waterworks.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/models/view/coast/beacon_view.hpp"
#include "game/vellmar/models/view/cutaway/actor_occlusion.hpp"
#include "game/vellmar/models/view/cutaway/foliage_cutaway.hpp"
#include "game/vellmar/models/village_view/figures/labor_feedback.hpp"
#include "game/vellmar/models/village_view/figures/loads.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/models/village_view/manor_mailbox.hpp"
#include "game/vellmar/models/village_view/overlays/work_progress.hpp"
#include "game/vellmar/models/village_view/resource_batches.hpp"
#include "game/vellmar/models/village_view/sites/construction_view.hpp"
#include "game/vellmar/models/village_view/sites/field_goods.hpp"
#include "game/vellmar/models/village_view/sites/tool_overlay.hpp"
#include "game/vellmar/models/village_view/terrain_nodes.hpp"
#include "game/vellmar/models/village_view/village_lighting.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/terrain/terrain.hpp"

namespace vellmar {

struct WorldMarker;
class Actor;
class ActorBody;

// How much each sync rebuilt, for tests and the debug figures.
struct ViewCounters {
  int terrain_builds = 0;  // whole-land terrain rebuilds
  int prop_builds = 0;     // prop rebuilds
  int models_made = 0;     // meshes the model cache had to make
  int prop_nodes_added = 0;
};

class VillageView final : public IsometricView, public game::WorldPicture {
 public:
  static constexpr double HALF_X = 32.0;
  static constexpr double HALF_Y = 18.475208614068023;           // 32 / sqrt(3)
  static constexpr double PIXELS_PER_UNIT = 45.254833995939045;  // HALF_X x sqrt(2)
  static constexpr std::int64_t BATCH_US = 8000;

  VillageView();
  ~VillageView() override;

  void start(World& world, bool prepare_terrain = true) override;
  void sync(double dt = 0.0, double remainder = 0.0) override;
  void sync_camera() override;
  void rebuild_props(bool batched, bool terrain_changed, std::function<void()> done) override;
  void rebuild_initial(std::function<void()> done) override;
  ViewPick pick(engine::ui::vec2 point) const override;
  int pick_cell(engine::ui::vec2 point, bool quarter = false) const override;
  MapPoint pick_ground_point(engine::ui::vec2 point) const override;
  double actor_height(MapPoint point) const override;
  std::optional<engine::ui::vec2> project(ViewPoint point) const override;
  void add_sign(std::string text, ViewPoint point) override;
  void render_picture(engine::Renderer& renderer) override;
  engine::ui::TextureInfo texture() const override;
  view::CoastalBeacon* beacon_tower() override { return &beacon; }
  engine::Vec3 beacon_point() const override;
  engine::Camera* view_camera() override { return &camera; }
  game::WorldPicture* picture() override { return this; }
  engine::World* world_3d() override { return &world3d; }
  engine::NodeId player_figure() const override;
  std::vector<engine::Vec3> figure_centres() const override;
  void cut_away_for(const engine::Camera& camera, float width, float height,
                    const std::vector<engine::Vec3>& centres) override;
  // Made on the first call after a renderer drew the view: the actor under the 3D root, posed by
  // the avatar's controller. From then on the crowd no longer draws the player.
  AvatarBody* avatar_body() override;
  // The player's figure once made, else null.
  ActorBody* avatar() const { return avatar_body_.get(); }
  Actor* visitor_actor(std::int64_t key, const std::string& role,
                       const engine::Value& look) override;
  void release_visitor(std::int64_t key) override;
  engine::NodeId scene_root() const override { return root; }
  Actor* adopt_visitor(std::int64_t key, std::unique_ptr<Actor>& actor) override;
  void set_overlay_visitors(engine::NodeId household, engine::NodeId guide) override;
  void set_speaker(engine::NodeId figure) override;
  bool resident_figure_shown(std::int64_t id) const override;
  bool show_resident_figure(std::int64_t id, bool shown) override;
  std::optional<MapPoint> resident_figure_point(std::int64_t id) const override;
  engine::ui::Control* progress_display() override { return work_progress; }
  void set_harvest_progress(std::function<engine::Value()> progress) override;
  std::size_t visitor_count() const { return visitors_.size(); }
  // The player's anchor node (its "Torso" and "GroundShadow" below), 0 before the first sync.
  engine::NodeId player_anchor() const { return player_figure_.node; }

  // The ground point of a position of the 2D world layer (the inverse of the map projection).
  static engine::Vec3 grid_point(engine::ui::vec2 point);
  // The size of the building lamps at a night factor: none until 0.2, full from 0.88.
  static double lamp_scale(double night);
  // Recomputes the tool marks (every sync, and after the scene moves the camera).
  void update_overlay() override { tools.update_overlay(); }
  // Weather for one camera and its ground aim.
  void update_atmosphere(const engine::Camera& shot, engine::Vec3 aim);
  // The world layer the view mirrors (null before start).
  World* world_layer() const { return world_; }
  // The world box of the building model placed for a site (the construction view's installed
  // one), none when none stands.
  std::optional<engine::Aabb> model_bounds(int site) const;
  std::optional<engine::Aabb> model_box(ViewModel kind, int at) const override;

  std::vector<BuildingMesh> building_meshes() const override;
  std::vector<ViewPoint> sign_points() const override;
  std::optional<engine::ui::Rect2> sign_rect(std::size_t index) const override;
  void show_sign(std::size_t index, bool shown) override;

  // --- Read by the scene, other stages and tests ----------------------------------------------
  engine::World world3d;
  engine::Camera camera;
  // A cut-scene's camera drawn in place of `camera` while set (picking and the map keep
  // `camera`).
  const engine::Camera* shot_camera = nullptr;
  engine::NodeId root = 0, props = 0, figures = 0;
  std::unique_ptr<Terrain> terrain;
  SunShafts shafts;
  bool shafts_on = false;
  Rain rain;
  double water_clock = 0.0;
  double last_night = -1.0;
  double daylight = 0.0;
  ViewCounters counters;
  // Building site of each prop node that stands for one, and the model of each prop node.
  std::map<engine::NodeId, int> ownership;
  std::map<std::string, engine::NodeId> models;  // model identity -> node
  std::vector<engine::NodeId> lamps;             // one lantern a building
  // --- People ------------------------------------------------------------------------------
  // A resident's anchor node, its "Torso" and "GroundShadow" children, where it stands and the
  // ground point its shadow's tilt was last sampled at.
  struct Figure {
    engine::NodeId node = 0, torso = 0, shadow = 0;
    engine::Vec3 at;
    double ground = 0.0;
    MapPoint slope_sample;
    bool sampled = false;
  };
  std::map<std::int64_t, Figure> actors;  // by person id
  Crowd crowd;
  Loads loads;
  std::shared_ptr<engine::Mesh> shadow_mesh;
  std::shared_ptr<engine::Material> shadow_paint;
  LaborFeedback labor;
  // --- Cut-away ------------------------------------------------------------------------------
  // Buildings open around the people they hide; tall trees and bamboo turn see-through.
  view::ActorOcclusion occlusion{world3d};
  view::FoliageCutaway foliage;
  // The person a dialogue speaks through (a centre anchor), opened wider; 0: none.
  engine::NodeId speaker_center = 0;
  // Microseconds the last sync spent on both cut-aways (the benchmark reports the share).
  std::int64_t cutaway_us = 0;
  // Tilts a person's ground shadow to the slope at p and lays it at height h (flat on the water
  // below the waterline).
  void place_shadow(engine::NodeId shadow, MapPoint p, double h);
  void on_labor_contact(const std::string& action, int site, MapPoint worker);
  void on_bench_contact(const engine::Value& worker);
  void on_build_complete(const engine::Value& project);

  // Opens the starter chest at a locker site and lays two tools in it; nothing without a live
  // chest model there or once its lid is made.
  void open_starter_chest(int site, bool animate_lid = true);
  // The starter chest's lid angle about x (0 shut; -1.78 open).
  double lid_angle() const;
  struct StarterChest {
    engine::NodeId model = 0, lid = 0, tools = 0;
    double from = 0.0, to = 0.0, elapsed = 0.0;
  };
  const StarterChest& starter_chest() const { return starter_; }

  // The view's material of a model surface: what its boats and other kit models are drawn with.
  std::shared_ptr<const engine::Material> model_paint(const MaterialDescription& description) {
    return paints_.model(description);
  }

  // --- Scenery -------------------------------------------------------------------------------
  // Trees, bamboo, weeds, bushes and outcrops: drawn in batches, felled to stumps.
  static bool natural_kind(const std::string& kind);
  // Meshes by mesh key, shared by the props, the build preview and the stumps.
  std::map<std::string, std::shared_ptr<engine::Mesh>> surfaces;
  std::shared_ptr<engine::Mesh> surface(const std::string& key, const std::string& kind, int level,
                                        int variant);
  std::map<int, engine::NodeId> natural_models;  // resource tile -> prop node
  ResourceBatches resource_batches;
  // Shows a tile's natural prop uncut, as a stump or hidden, and updates its batch.
  void update_resource(int tile);
  // The strokes left in a resource spot (its full yield until the player works it).
  int remaining(int tile, const std::string& kind) const;
  // Chips of wood or stone fly from a natural prop toward the worker.
  void deposit_chips(int tile, bool stone, MapPoint worker);
  void sync_canteen_dishes();
  std::int64_t canteen_dishes_stamp = -1;
  std::vector<engine::NodeId> dish_nodes;  // a pool: grown, never shrunk
  // The build preview and the pennant of a bridge being laid.
  engine::NodeId preview = 0, bridge_flag = 0;
  std::shared_ptr<engine::Material> preview_paint;
  // The mesh key of the preview of the world layer's tool, and the factory variant it uses.
  static std::string preview_key(const World& world, int* variant = nullptr);
  // The water machines beside their models: the machine node, its moving part and chutes.
  class MachineOutlets;
  struct Machine {
    Waterworks* machine = nullptr;
    engine::NodeId piece = 0, chutes = 0;
    int revision = -1;
    std::unique_ptr<Waterworks::Outlets> outlets;
  };
  std::map<engine::NodeId, Machine> machines;  // by model node
  // Sounds of the world at points of the village, from a 3D node of the view (the scene hands
  // them to the mixer with the node's id in its sound scene).
  std::function<void(std::string_view id, engine::NodeId from, engine::Vec3 at, double pitch,
                     double gain_db)>
      play_cue;
  std::function<void(std::string_view id, engine::NodeId from, double amount, engine::Vec3 at)>
      play_ambience;
  // A figure's footstep at a point, from a 3D node of the view, at a level in dB.
  std::function<void(engine::NodeId from, engine::Vec3 at, double db, double pitch)> play_step;
  // The target level (0..1) of a looping bed heard over the whole view, without a place.
  std::function<void(std::string_view id, double amount)> play_bed;
  void cue_at(std::string_view id, engine::NodeId from, engine::Vec3 at, double pitch = 1.0,
              double gain_db = 0.0);
  void ambience_at(std::string_view id, engine::NodeId from, double amount, engine::Vec3 at);
  void show_work_progress(bool shown) override {
    if (work_progress) work_progress->set_visible(shown);
  }
  void ambience_bed(std::string_view id, double amount) override;
  void ambience_call(std::string_view id, engine::Vec3 at) override;
  engine::RenderTargetId scene_target = 0;
  // The graphics-quality setting's render scale and multisampling of `scene_target`.
  game::WorldViewport viewport;
  WorkProgress* work_progress = nullptr;  // the overlay, a child of the view
  ManorMailbox mailbox;
  // The stone beacon beside the coast road's mouth; the coastal watch lights its smoke.
  view::CoastalBeacon beacon;
  // Off while a full-screen stage covers the village: the picture is not drawn then.
  bool scene_updating = true;
  // Expires with the view, for those that keep it by pointer.
  std::weak_ptr<bool> life() const { return alive_; }
  bool terrain_ready() const { return terrain_built_; }
  engine::DirectionalLight& sun() { return world3d.lights[0]; }
  engine::DirectionalLight& moon() { return world3d.lights[1]; }
  // Goods and crops on the ground, building sites, and the tools' marks and fight effects.
  std::unique_ptr<FieldGoods> goods;
  ConstructionView construction_view;
  ToolOverlay tools;

 protected:
  void _draw(engine::ui::Canvas& c) override;

 private:
  friend class ConstructionView;
  friend class ToolOverlay;
  struct PropSpec {
    std::string identity, mesh_key, kind, visible;  // visible: "ruin", "giant_tree" or the kind
    int site = -1, level = 1, variant = 0, dock_turn = 0;
    MapPoint location;  // the marker's position on the map layer
    bool flipped = false, rotated = false, building = false, giant = false;
    engine::Vec2 ruin_size;
  };
  void _apply_terrain_changes();
  bool _props_stale() const;
  void _stamp_props();
  PropSpec _spec(const WorldMarker& marker) const;
  void _add_prop(const PropSpec& spec, bool terrain_changed);
  std::shared_ptr<engine::Mesh> _model(const PropSpec& spec);
  double _grounded(const std::string& kind, MapPoint p) const;
  void _fit_embankment(engine::NodeId model, const PropSpec& spec);
  void _drop_model(engine::NodeId model);
  void _add_inlet_label(engine::NodeId model);
  void _waterworks_added(engine::NodeId model, const PropSpec& spec);
  void _waterworks_removed(engine::NodeId model);
  void _sync_machines();
  void _sync_resources();
  void _setup_preview();
  void _resolve_flag(engine::Renderer& renderer);
  void _sync_preview();
  void _setup_crowd();
  void _connect_signals();
  Figure _make_figure(std::int64_t id);
  MapPoint _gaze_target(std::int64_t id) const;
  void _sync_figures(double dt);
  void _sync_player(double dt, bool ground_changed);
  void _setup_cutaway();
  void _sync_cutaway();
  void _show_player_shadow();
  void _wheel_turned(engine::NodeId figure);
  void _set_lid(double angle);
  void _sync_starter_chest(double dt);
  void _add_lamp(engine::NodeId building, engine::Vec3 at, engine::Vec3 size);
  void _sync_lamps(double night);
  void _sync_overlays(double dt);
  double _surface_height(MapPoint p) const;
  engine::Ray _ray(engine::ui::vec2 point) const;

  World* world_ = nullptr;
  WorldPaints paints_;
  std::unique_ptr<TerrainNodes> stage_;
  engine::NodeId terrain_root_ = 0;
  bool terrain_built_ = false;
  std::int64_t land_stamp_ = -1;
  std::array<std::int64_t, 4> prop_stamp_{-2, -2, -2, -2};
  std::set<const engine::Mesh*> grass_meshes_;  // weeds: grass cards, too low to cast shadows
  std::map<engine::NodeId, engine::NodeId> embankments_;
  std::map<engine::NodeId, std::shared_ptr<engine::Mesh>> uncut_;
  std::map<engine::NodeId, PropSpec> specs_;
  std::vector<int> added_natural_;
  bool natural_removed_ = false;
  std::int64_t resource_revision_ = -1;
  std::map<std::array<float, 3>, std::shared_ptr<engine::Mesh>> lamp_meshes_;
  engine::NodeId dish_root_ = 0;
  std::map<std::string, std::shared_ptr<engine::Mesh>> dish_meshes_;
  std::shared_ptr<engine::Mesh> board_mesh_;
  engine::Renderer* flag_renderer_ = nullptr;
  std::array<std::int64_t, 3> shadow_stamp_{-1, -1, -1};
  Figure player_figure_;  // the player's anchor, torso and ground shadow
  StarterChest starter_;
  engine::Tracker tracker_;  // ends the village's connections with the view
  std::shared_ptr<const engine::Material> lamp_paint_;
  std::map<engine::NodeId, engine::Vec3> anchors_;  // lamp anchor of each building node
  double last_lamp_night_ = -1.0;
  std::shared_ptr<engine::Material> shaft_paint_;
  std::vector<std::pair<std::string, ViewPoint>> signs_;
  std::vector<engine::NodeId> sign_nodes_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  engine::Renderer* renderer_ = nullptr;
  // The player's posed figure under its "PlayerCharacter" node (the body holds the actor).
  engine::NodeId avatar_node_ = 0;
  std::unique_ptr<Actor> avatar_actor_;
  std::unique_ptr<ActorBody> avatar_body_;
  // The visiting figures' characters, each under a node of its own, by the caller's key.
  struct Visitor {
    engine::NodeId node = 0;
    engine::NodeId center = 0;  // at the torso, under the character's root: its cut-away circle
    std::unique_ptr<Actor> actor;
  };
  std::map<std::int64_t, Visitor> visitors_;
  engine::FrameTasks tasks_{*this};
};

}  // namespace vellmar
