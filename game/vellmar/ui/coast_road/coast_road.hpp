// The coast road: the coastal watch's walkable mode, the player's figure on the coast scene from
// the village's road exit through the fort gate down to the pier, with the opening's landing,
// fishing from the bank and the fort gate panel.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/value.hpp"
#include "engine/render/math3d.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/control.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/player/walk_path.hpp"

namespace engine::ui {
class Button;
class Label;
class PanelContainer;
class VBoxContainer;
}  // namespace engine::ui

namespace vellmar {

class CoastalWatch;
class Ferry;
class StoryPose;
class VillageScene;
namespace view {
class BoardFigure;
}

struct CoastRoad {
  using Vec3 = engine::Vec3;
  using vec2 = engine::ui::vec2;

  static constexpr Vec3 PIER_END{3.5f, 0.035f, 11.84f};
  static constexpr Vec3 MOORING{PIER_END.x - 0.22f, PIER_END.y - 0.165f, PIER_END.z + 0.72f};
  // The head of the landing steps; its ground point as the landing save stores it.
  static constexpr double ASHORE_X = 3.5, ASHORE_Z = 8.2;
  static constexpr Vec3 ASHORE{float(ASHORE_X), 0.035f, float(ASHORE_Z)};
  static constexpr Vec3 GATE{3.5f, 0.0f, -4.55f};
  static constexpr Vec3 GATE_COURT{3.5f, 1.05f, -5.65f};
  static constexpr double DOCK_TIME = 3.4;
  static constexpr double LAND_TIME = DOCK_TIME + 4.3;
  static constexpr double FORT_SHOT_SECONDS = 1.9;
  // The village end of the road (the land's road exit) and where a visit starts, a little south.
  static constexpr double EXIT_X = 3.5, EXIT_Z = -41.0;
  static constexpr double ROAD_SPAWN_Z = EXIT_Z + 1.4;
  static constexpr double VISIT_MIN_Z = EXIT_Z + 0.15;
  static constexpr double ARRIVAL_END_Z = -40.0;  // the arrival's fade starts here
  static constexpr double RETURN_FADE = 0.38;
  // The walkable area: the road's band inland, the shore, the gate's passage and the pier.
  static constexpr double NORTH_Z = -43.0, SOUTH_Z = PIER_END.z - 0.09;  // 11.75
  static constexpr double PIER_Z = 8.4, PIER_HALF = 0.43;
  static constexpr double ROAD_FROM_Z = -7.5, ROAD_HALF = 1.7;
  static constexpr double SHORE_WEST = -0.4, SHORE_EAST = 7.4;
  static constexpr double WALL_NORTH = -7.4, WALL_SOUTH = -3.7, BARBICAN_SOUTH = -2.76;
  static constexpr double PASSAGE_HALF = 0.38;
  static constexpr double BARBICAN_CLEAR_Z = -2.75;  // where the barbican's walls push a figure
  static constexpr double ACCELERATION = 9.0, BRAKING = 15.0, TURN_RATE = 16.0;
  static constexpr double WALK_LATTICE = 0.4, ARRIVE_TOLERANCE = 0.04;
  static constexpr double DOOR_RATE = 1.6;
  static constexpr double DOORS_Z = GATE.z + 0.53;  // the door leaves stand at the doorway
  static constexpr double HINT_HEAD = 1.24;
  static constexpr double ZOOM_MIN = 0.55, ZOOM_MAX = 1.35;
  static constexpr float TAP_PIXELS = 9.0f;

  CoastRoad();
  ~CoastRoad();
  CoastRoad(const CoastRoad&) = delete;
  CoastRoad& operator=(const CoastRoad&) = delete;

  // --- Lifecycle and the frame -----------------------------------------------------------------
  void open(CoastalWatch& host);
  void step(double dt);

  // --- Walking ---------------------------------------------------------------------------------
  // One steering step from a screen-terms input (normalised or zero); a route's step when a
  // click-walk is followed.
  void steer(vec2 input, double dt, bool sprint, std::optional<MapPoint> route_step = {});
  bool can_walk(MapPoint p) const;
  bool walk_to(MapPoint p);
  // The outer end of the gate's walled passage at the fort's level.
  static double outer_gate_z(int fort_level) {
    return fort_level >= 3 ? BARBICAN_SOUTH : WALL_SOUTH;
  }
  static double path_x(double z);
  static bool near_gate_at(double x, double z, int fort_level);
  int fort_level() const;
  // Stands the figure at a ground point (its height from the landing steps).
  void place(double x, double z);
  static double ground_height(double x, double z);

  // --- Gear and menus --------------------------------------------------------------------------
  bool can_use_gear(bool switching_tab = false) const;
  bool menu_blocks_road(bool switching_tab = false) const;
  void sync_gear_ui();
  void sync_hand();

  // --- The landing -----------------------------------------------------------------------------
  void begin_landing();
  void finish_landing();
  void retry_landing(const std::string& error);
  // The retry button's action: the scene's landing save again.
  void press_retry();

  // --- Pointer input and fishing ---------------------------------------------------------------
  // The field's pointer events (taps walk or cast, the wheel picks a hotbar slot, a right press
  // opens the gate panel); `field_px` is the field's size in interface pixels.
  void field_input(const engine::InputEvent& event);
  bool _is_sea(MapPoint p) const;
  void cast_tool(const engine::InputEvent* event = nullptr);
  void cast_at(MapPoint p);

  // --- The gate panel --------------------------------------------------------------------------
  bool panel_shown() const;
  void hide_panel();
  void rebuild(const std::string& receipt = {});
  void upgrade(std::int64_t expected_level);

  // --- Camera and hint -------------------------------------------------------------------------
  void follow();
  void update_hint();

  // --- Fields ----------------------------------------------------------------------------------
  CoastalWatch* watch = nullptr;
  std::unique_ptr<view::BoardFigure> traveler;
  Vec3 position{float(EXIT_X), 0.0f, float(EXIT_Z)};  // the figure's place on the coast
  double yaw = 0.0;
  bool arrival = false;
  double landing_time = -1.0;  // -1 none; 0 or more: seconds in; -2 waiting for a retry
  bool returning = false;      // the arrival's closing fade runs (then the road does nothing)
  double return_fade = 0.0;    // seconds into that fade
  Vec3 velocity{0.0f, 0.0f, 0.0f};
  double gate_opening = 0.0;
  bool near_gate = false;
  double zoom_scale = 1.0;
  WalkPath click_walk;
  std::optional<vec2> walk_press;
  std::unique_ptr<Ferry> skiff;
  std::shared_ptr<StoryPose> landing_pose;  // the seated passenger, on the figure's skeleton
  std::string hint;                         // the prompt's text
  engine::ui::Label* hint_label = nullptr;
  engine::ui::Button* retry_button = nullptr;
  engine::ui::PanelContainer* panel = nullptr;
  engine::ui::VBoxContainer* column = nullptr;
  // The landing skiff's cast-off after the landing: seconds since it began, -1 when none.
  double cast_off = -1.0;
  double landing_fade = -1.0;  // the curtain's fade-in at the landing's start
  Vec3 skiff_at = MOORING;

 private:
  VillageScene* scene() const;
  void read_movement(double dt);
  void landing_frame(double dt);
  void step_cast_off(double dt);
  void step_doors(double dt);
  void turn_doors();
  void step_fades(double dt);
  void animate(Vec3 stride, double dt, bool sprint, double pace);
  void store_position();
  void build_panel();
  void moor_skiff();
  void place_skiff(Vec3 at, double skiff_yaw, double stroke);
  Vec3 skiff_point(Vec3 local) const;
  double skiff_yaw_ = 0.0;

 public:
  // Every frame after `step`: the skiff's oars and the figure's pose where the road put it.
  void process_models(double dt);
};

}  // namespace vellmar
