// The village's visiting figures (the guide, the household visitor, the hunter and the smith):
// where each stands and faces, what it plays, and its walk along a list of waypoints at the
// characters' walking pace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/render/world.hpp"
#include "engine/ui/control.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class Actor;
class IsometricView;

// One figure visiting the village: a character of the 3D view once the view can show one (after
// a renderer has drawn it), else a painted ink figure drawn over the view. A painted figure
// paints its own "!" bubble of the quest tone; over a character the view's work overlay shows it.
class VillageFigure : public engine::ui::Control {
 public:
  static constexpr double WALK = 0.88;   // cells a second, the characters' walking pace
  static constexpr double LIFT = 0.006;  // above the ground height

  // "guide", "resident", "hunter" or "smith": the painted figure's costume.
  explicit VillageFigure(std::string role);
  std::string role;
  engine::Value look;  // the appearance record of a resident or cast figure
  MapPoint point;
  // Above the ground (a cut-scene's hop from a boat onto the dock); 0 stands on it.
  double rise = 0.0;
  double yaw = 0.0;             // 0 faces down the land (+y); the angle turns toward +x
  std::string motion = "Idle";  // "Idle" or "Walk"; "Walk" or "Run" while travelling
  double blend = 0.0;           // the last motion change's blend seconds
  // The motion is the gaits' walk or run at their cadence for the figure's scale, times
  // `cadence` (play_travel); otherwise the looping clip `motion`.
  bool travel = false;
  double cadence = 1.0;
  bool alert = false;           // a "!" bubble of the quest tone stands over the head
  IsometricView* view = nullptr;
  // The ground height at a point (the view's walking height; 0 without a view).
  std::function<double(MapPoint)> ground;

  void place(MapPoint at) { point = at; }
  void play(const std::string& clip, double blend_seconds = 0.0);
  // Walks ("Walk") or runs ("Run") at the gait's cadence times `fraction`.
  void play_travel(bool running, double fraction = 1.0);
  // Dresses the view's character once, when it is made (a cast member's covered hair and gear).
  std::function<void(Actor&)> dress;
  // The talking of a scene: the line spoken (or listened to) for the seconds given, shown by the
  // character's lips and gestures; ended by end_dialogue_performance.
  void perform_dialogue_line(const std::string& text, bool speaking, double seconds);
  void end_dialogue_performance();
  bool performing = false;
  bool speaking = false;
  std::string performed_line;
  // Turns toward a point of the land (nothing when it is the figure's own point).
  void face(MapPoint target);
  double height() const;
  // Makes `character` (standing in the view's world already) this figure's character; false,
  // leaving it with the caller, when the figure has one or its view takes none.
  bool adopt(std::unique_ptr<Actor>& character);
  // The view's character for this figure, null while the figure is painted.
  Actor* actor() const { return actor_; }
  // The character's node in the view's world, 0 while the figure is painted.
  engine::NodeId actor_node() const;
  // Places, turns and animates the view's character (asking the view for it until it has one);
  // the character shows only while the figure does. The scene calls it every frame, also while
  // a window holds the world.
  void sync_actor(double dt);
  // Turns the character's head toward a point of the land over `dt`; the point is kept in
  // `glancing` (also for a painted figure, which has no head to turn).
  void glance_at(MapPoint target, double dt);
  std::optional<MapPoint> glancing;

 protected:
  void _exit_tree() override;
  void _draw(engine::ui::Canvas& canvas) override;

 private:
  void _release_actor();

  std::int64_t key_;  // this figure's character in the view
  bool actor_travel_ = false;  // the character was last put in its travel motion
  Actor* actor_ = nullptr;
  IsometricView* actor_view_ = nullptr;
  std::weak_ptr<void> view_lifetime_;
};

// A figure's walk: for every waypoint at least 0.03 from the previous point, a turn toward it and
// a straight move at the walking pace (or over a fixed time when `seconds` is set).
struct FigureWalk {
  std::vector<MapPoint> waypoints;
  std::size_t next = 0;
  double seconds = -1.0;  // the whole walk's time for a single-leg walk; -1: by the pace
  double elapsed = 0.0;   // seconds along the current leg
  MapPoint from;          // where the current leg began
  bool started = false;

  bool done() const { return next >= waypoints.size(); }
  // Advances the figure along the walk; true once the last waypoint is reached.
  bool tick(VillageFigure& figure, double dt);
  // Seconds the whole walk takes from the point.
  double duration(MapPoint start) const;
};

}  // namespace vellmar
