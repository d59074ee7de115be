// The palace courtyard's walk to the audience hall: the floor's bounds and heights, the stand of
// the two attendants, the taps that plan a route, the places within reach, and one frame of the
// hero's movement under the keys, the stick or a route. Floor points are (x, z) as MapPoint
// (x across the court, y holding z, which falls toward the hall).
#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/player/walk_path.hpp"

namespace vellmar {

class CourtWalk {
 public:
  // The door line of the hall, the entrance's end of the floor and the band's half width.
  static constexpr double DOOR_Z = -5.56, ENTRANCE_Z = 4.0, BAND = 1.4;
  // Past NARROW_Z the last stretch before the door is NARROW wide on each side.
  static constexpr double NARROW_Z = -3.55, NARROW = 0.39;
  // No one walks closer than this to an attendant.
  static constexpr double ATTENDANT_REACH = 0.26;
  static constexpr double WALK = 0.88, RUN = 0.88 * 1.05 / 0.52;
  static constexpr double ACCELERATION = 9.0, BRAKING = 15.0;
  static constexpr double TURN_RATE = 16.0;  // radians per second
  static constexpr double FLOOR_Y = 0.036;
  // Arrival: within this of the door line and nearer the centre than DOOR_HALF.
  static constexpr double ARRIVAL_SLACK = 0.01, DOOR_HALF = 0.38;
  // A tap this far behind the door line, near the centre, is taken onto the line.
  static constexpr double DOOR_SNAP = 0.35;
  static constexpr double LATTICE = 0.18, ROUTE_TOLERANCE = 0.007;
  static constexpr double INSPECT_REACH = 1.6;
  static constexpr double MARKER_REACH = 0.04;
  static constexpr double HINT_DISTANCE = 0.08;
  static constexpr double CAMERA_SIZE = 5.2;
  static constexpr MapPoint START{0.0, 3.7};
  static constexpr MapPoint MARKER_GOAL{0.0, 2.15};  // the bridge over the stream
  static constexpr MapPoint GUARD{0.96, -2.84}, SECRETARY{-1.04, -2.84};

  // The floor's height at z: the bridge's hump, the first step and the terrace before the door.
  static double floor_height(double z);
  // Whether a floor point may be walked: inside the band and clear of both attendants.
  static bool court_clear(MapPoint p);
  // The point a step from `from` toward `to` ends on: the band's bounds, the narrow stretch
  // entered only within its width, and no step at all that ends by an attendant.
  static MapPoint bounded_step(MapPoint from, MapPoint to);
  // A tapped goal just behind the door near the centre moved onto the door line.
  static MapPoint door_snap(MapPoint goal);
  static bool at_door(MapPoint p);
  // The index in the place table of the first place within reach of `p`.
  static std::optional<std::size_t> place_in_reach(MapPoint p);
  // Screen movement (x right, y down) turned into floor directions under the court's camera.
  static MapPoint floor_direction(double screen_x, double screen_y);

  // --- One walk ---
  MapPoint at = START;
  MapPoint velocity{0.0, 0.0};
  double yaw = std::numbers::pi;  // turned to face the hall
  MapPoint guide_origin = START;
  MapPoint marker_goal{std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::infinity()};
  WalkPath route;

  // What a frame did.
  struct Step {
    bool moved = false;    // farther than 0.0001
    bool running = false;  // the run gait rather than the walk
    bool steered = false;  // there was a direction, typed or from the route
    bool arrived = false;  // the hero reached the door: the walk is over
  };
  // Starts the walk where the hero stands: the marker points at the bridge.
  void start(MapPoint hero);
  bool has_marker_goal() const { return std::isfinite(marker_goal.x); }
  // A floor tap: plans a route to the (door-snapped) goal; false when it cannot be reached.
  bool tap(MapPoint goal);
  // One frame: `input` the movement vector (screen, length at most 1), `sprint` the sprint.
  Step frame(double input_x, double input_y, bool sprint, double dt);
};

}  // namespace vellmar
