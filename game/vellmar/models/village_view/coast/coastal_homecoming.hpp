// The homecoming march: the short scene on the coastal watch between the fight's last step and
// the settlement. Missiles still in the air finish their flight, the board stands a while, the
// screen fades to black and opens inland of the gate: a held gate has residents clapping along
// the road while the surviving militia walk home in pairs; a breached gate has residents and
// militia running inland, the door leaves falling and the raiders storming through.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/render/camera.hpp"
#include "game/vellmar/characters/actor/small_poses.hpp"
#include "game/vellmar/models/village_view/coast/coastal_battlefield.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::view {

// What the march uses of the coastal watch that hosts it.
struct HomecomingHost {
  Battlefield* field = nullptr;      // the board scene
  engine::World* world = nullptr;    // the world the board scene is built in
  engine::Camera* camera = nullptr;  // the watch's 3D camera
  Village* sim = nullptr;            // the running village
  // Hides the command bar, the status panel and the inspector.
  std::function<void()> hide_panels;
  // Shows the full-screen black curtain at this opacity (0..1).
  std::function<void(float)> curtain;
};

// The scene's timeline, in seconds, and where its figures go.
struct HomecomingTimes {
  static constexpr float FLIGHT_RATE = 20.0f;  // missile steps a second
  static constexpr float STILL = 0.75f;        // the board stands still
  static constexpr float FADE = 0.8f;          // the fade to black
  static constexpr float HELD_CUT = 2.25f, BREACHED_CUT = 0.65f;
  static constexpr float HELD_END = 7.1f, BREACHED_END = 7.8f;
  static constexpr float CLAP_OFFSET = 0.39f;  // between neighbours' beats
  static constexpr std::size_t HELD_CROWD = 10, BREACHED_CROWD = 4;
  static constexpr float WALK_SECONDS = 5.2f, RUN_SECONDS = 3.4f, STORM_SECONDS = 3.35f;
  static constexpr float STORM_START = 2.65f;
};

// One figure's way in the staged scene: from, to, and its progress at a moment.
struct HomecomingLeg {
  engine::Vec3 from, to;
  float delay = 0.0f, seconds = 1.0f;
  float progress(float t) const { return (t - delay) / seconds; }
};
namespace homecoming {
// Held: crowd figure i's place beside the road and its yaw toward it.
engine::Vec3 crowd_spot(std::size_t i);
float crowd_yaw(std::size_t i);
// Held: walker i home through the gateway, pairs side by side.
HomecomingLeg walker_leg(std::size_t i);
// Breached: runner i (the crowd, then the walkers) inland.
HomecomingLeg runner_leg(std::size_t i);
// Breached: raider i through the fallen gate.
HomecomingLeg raider_leg(std::size_t i);
// Breached: the camera swinging over the gate, t seconds after staging.
engine::Camera breach_camera(engine::Camera camera, float t);
}  // namespace homecoming

// The host keeps calling the board scene's `process` every frame, which poses the walkers and
// the raiders (board figures); the march poses the crowd it makes. Destroy the march before the
// board scene and its world.
class CoastalHomecoming {
 public:
  CoastalHomecoming() = default;
  ~CoastalHomecoming();
  CoastalHomecoming(const CoastalHomecoming&) = delete;
  CoastalHomecoming& operator=(const CoastalHomecoming&) = delete;

  // Takes the board (in its "report" phase; the defence record's `match`, which must stay in
  // place while the march runs), decides `won`, hides the watch's panels and every figure's
  // "Health" label.
  void start(HomecomingHost host, engine::Value& match_data);
  // Advances the scene by one frame; true when it is over.
  bool step(float delta);
  // Frees what the scene made and puts the gate doors back.
  void finish();

  // Sets up the inland scene, once.
  void stage_gate();
  // Places the figure `f` of the way from `from` to `to`, facing its way, walking or running.
  static void march(BoardFigure& figure, engine::Vec3 from, engine::Vec3 to, float f, bool run);

  HomecomingHost watch;
  engine::Value* board = nullptr;
  bool won = false;
  std::vector<BoardFigure*> walkers;  // owned by the board scene
  std::vector<std::unique_ptr<BoardFigure>> crowd;
  std::vector<BoardFigure*> raiders;  // owned by the board scene
  std::vector<std::shared_ptr<Gesture>> gestures;
  double clock = 0.0;         // seconds since the pause ended
  double wait_clock = 0.0;    // seconds since the missiles in flight came down
  double flight_clock = 0.0;  // fixed steps carried while missiles finish
  bool staged = false;

 private:
  bool finish_flights(double delta);
  void hide_labels();
  void place_held(float t);
  void place_breached(float t);
  void tilt_doors(float radians);
  std::vector<engine::NodeId> leaves_;
  bool finished_ = false;
};

}  // namespace vellmar::view
