// The first merchant ship's arrival at the market dock, told as a letterboxed cut-scene in the
// village's own 3D view: a skiff rowed by the wharf merchant comes up the last cells of the
// ship's route, she steps ashore where the guide and the player wait, a short conversation plays
// as subtitles, and the camera glides back to the game view; the ship then counts as moored and
// the dock's first-arrival story as seen. On later moored days the guide (the host) and the
// merchant (the passenger) stand at their marks on the dock and act the merchant's greeting.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/math3d.hpp"
#include "engine/render/world.hpp"
#include "framework/dialogue/cinema_frame.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/story/dock/dock_story.hpp"

namespace vellmar {

class Actor;
class Ferry;
class Rowing;
class Village;
class VillageFigure;
class VillageScene;
class VillageView;

// The cut-scene's arithmetic, apart from any scene.
namespace DockShot {
// The skiff's distance along a voyage of `points` points at sail progress p (0..1): it leaves at
// full speed and comes to rest on the last point.
double sail_distance(int points, double p);
// The passenger's rise above the straight line from the seat to her mark at landing step q.
double hop(double q);
// How long a subtitle of the text stays (and is acted): the larger of `least` and 0.15 s a
// character.
double line_seconds(const std::string& text, double least = 3.0);
// The game camera looks from this far along each axis: sqrt(3 * 20^2).
inline constexpr double GAME_DISTANCE = 34.641016151377546;
inline constexpr float SHOT_FOV = 40.0f, SHOT_NEAR = 0.045f;
// The field of view at which a perspective camera GAME_DISTANCE away frames the game camera's
// orthographic height.
double game_fov(double ortho_height);
// The shot camera between the game camera (b = 0: the same height framed at its look point)
// and the shot standing at `shot` looking at `aim` with SHOT_FOV (b = 1).
engine::Camera blend(const engine::Camera& game, engine::Vec3 shot, engine::Vec3 aim, double b);
// Whether the segment a-b crosses the box grown by `grow` on every side.
bool segment_hits(const engine::Aabb& box, engine::Vec3 a, engine::Vec3 b, float grow);
}  // namespace DockShot

class DockArrival : public framework::CinemaFrame {
 public:
  static constexpr double LIFT = 0.006;  // the marks stand this far above the walking height
  static constexpr double SIGHTLINE_REACH = 5.0;  // beyond approach_cells, round the meeting
  static constexpr double SIGHTLINE_HEIGHT = 0.42;
  static constexpr float SIGHTLINE_GROW = 0.07f;
  static constexpr float PLANT_DROP = 20.0f;

  DockArrival();
  ~DockArrival() override;

  // The content the cut-scene plays (the packaged story unless a test sets another).
  DockStory story;

  // Binds to the scene controller: a skip finishes, a request for the next line takes it, the
  // subtitles' speaker changes turn the cast, their end begins the return.
  void setup(VillageScene& village);
  bool ready = false;

  // --- The dock frame (prepare_stage) -------------------------------------------------------
  struct Frame {
    int site = -1;
    MapPoint front{0, 1}, along{1, 0};
    MapPoint center;
    std::map<std::string, engine::Vec3> marks;  // by cast id
    engine::Vec3 meeting;
    std::string player, host, passenger;  // cast ids by role
  };
  Frame frame_of_dock;
  void prepare_stage();
  engine::Vec3 mark(const std::string& id) const;

  // --- The offer -----------------------------------------------------------------------------
  // The cut-scene may begin: the dock's story still pending, the dock standing, harbour hours,
  // and an arrival ship (or none came today and the fleet is empty).
  bool available() const;
  // The fleet's ship that brings the story today, null when none.
  ShipRecord* arrival_ship() const;
  // The offer held for the reaction delay (paused while blocked, reset when it fails).
  bool ready_to_begin(double dt, bool blocked);
  // Starts the cut-scene when an arrival ship exists (asking the harbour for one when the fleet
  // is empty); true when it started.
  bool start_arrival();
  void tick(double dt);
  // Lays the bars and the subtitles out over the scene.
  void fit_frame();
  bool is_active() const { return active(); }

  // --- The conversation and the return ------------------------------------------------------
  void speaker_turn(const std::string& who);
  void next_line();
  void begin_return();
  void center_on_party();
  void finish();

  // --- The host and the passenger on the dock -----------------------------------------------
  void place_residents();
  void sync_residents();
  // The host's figure when it stands shown on the dock, else none (the scene's guide then).
  VillageFigure* host() const;
  VillageFigure* passenger() const;
  void start_greeting(const std::string& text);
  void turn_during_greeting(double dt);
  void end_greeting();

  // --- Run state (read by tests) ------------------------------------------------------------
  double reaction = 0.0, elapsed = 0.0, closing_time = -1.0, line_time = 0.0;
  bool talking = false, stepping = false, staged = false, greeting = false;
  std::string speaker;
  int line_index = -1;
  ShipRecord voyage = engine::Value::object();  // the story ship's shortened route
  engine::Camera shot;
  bool shot_current = false;  // the shot camera stands in for the game camera
  engine::Camera return_from;
  std::unique_ptr<Ferry> skiff;
  // The passenger's own rowing, her hands on the skiff's oars, while she rows in (none while her
  // figure is painted, or once she has stepped off).
  std::shared_ptr<Rowing> rowing;
  engine::Vec3 skiff_at, seat;
  double skiff_yaw = 0.0, passenger_yaw = 0.0;
  double blend_amount = 0.0, sail_progress = 0.0, landing_step = 0.0;
  struct Sightline {
    engine::Aabb bounds;
    engine::NodeId node = 0;
    bool plant = false;
    engine::Mat4 transform;
    bool hidden = false;
  };
  std::vector<Sightline> sightlines;
  void prepare_sightlines();
  void clear_sightlines();
  void restore_sightlines();

 private:
  VillageFigure* make_actor(const std::string& id, const std::string& role);
  void stage_player();
  void turn_to(VillageFigure& figure, engine::Vec3 target, double dt, double rate = 5.0);
  void play_lines();
  // Puts the rowing on the passenger's character once it has one; takes it off again.
  void take_the_oars();
  void leave_the_oars();
  Actor* rower_ = nullptr;  // the character wearing `rowing`
  bool rower_trimmed_ = false;  // whether it trimmed its covered skin before
  Village& sim() const;
  VillageView* view() const;
  std::weak_ptr<bool> view_life_;  // the view the skiff was put in
  bool running_ = false;  // started by start_arrival, until the finish
  int story_ship_index_ = -1;
  std::int64_t story_ship_id_ = -1;
  VillageScene* scene_ = nullptr;
  VillageFigure* host_ = nullptr;
  VillageFigure* passenger_ = nullptr;
  std::weak_ptr<void> host_alive_, passenger_alive_;
};

}  // namespace vellmar
