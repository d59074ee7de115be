// The courtyard walk's rules: the band the hero keeps to, the narrow stretch before the door,
// the attendants no one walks into, the floor's steps, the taps and the places within reach.
#include "game/vellmar/story/stage/court_walk.hpp"

#include <algorithm>

#include "engine/core/steady_math.hpp"
#include "game/vellmar/story/opening_beats.hpp"
#include "game/vellmar/story/stage/homecoming_prologue.hpp"

namespace vellmar {

namespace {

double distance(MapPoint a, MapPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }
double length(MapPoint v) { return std::hypot(v.x, v.y); }

// The test is strict, so a point exactly 0.26 away still passes. Between the two circles a passage
// from x = -0.78 to x = 0.70 stays open at z = -2.84.
bool by_attendant(MapPoint p) {
  return distance(p, CourtWalk::GUARD) < CourtWalk::ATTENDANT_REACH ||
         distance(p, CourtWalk::SECRETARY) < CourtWalk::ATTENDANT_REACH;
}

// `v` moved toward `goal` by at most `most`.
MapPoint toward(MapPoint v, MapPoint goal, double most) {
  const MapPoint d{goal.x - v.x, goal.y - v.y};
  const double l = length(d);
  if (l <= most || l == 0.0) return goal;
  return {v.x + d.x / l * most, v.y + d.y / l * most};
}

}  // namespace

// The last two terms take -z because z falls toward the hall: their ranges lie at z = -3.42 to
// -3.9 and z = -4.86 to -5.45, both short of the door line at -5.56.
double CourtWalk::floor_height(double z) {
  using P = HomecomingPrologue;
  return FLOOR_Y + 0.098 * P::smooth(0.95, 0.0, std::abs(z - MARKER_GOAL.y)) +
         0.15 * P::smooth(3.42, 3.9, -z) + 0.28 * P::smooth(4.86, 5.45, -z);
}

bool CourtWalk::court_clear(MapPoint p) {
  // The range test is negated as a whole so that a NaN y fails it too.
  if (!std::isfinite(p.x) || !(p.y >= DOOR_Z && p.y <= ENTRANCE_Z)) return false;
  if (std::abs(p.x) > (p.y < NARROW_Z ? NARROW : BAND)) return false;
  return !by_attendant(p);
}

// Only the end point is tested against the attendants, so a blocked step stays at `from` without
// sliding round them.
MapPoint CourtWalk::bounded_step(MapPoint from, MapPoint to) {
  MapPoint next{std::clamp(to.x, -BAND, BAND), std::clamp(to.y, DOOR_Z, ENTRANCE_Z)};
  if (from.y < NARROW_Z) {
    next.x = std::clamp(next.x, -NARROW, NARROW);
  } else if (next.y < NARROW_Z && std::abs(next.x) > NARROW) {
    // For example, from (0.8, -3.5) toward (0.8, -3.6) ends at (0.8, -3.55), and the hero can go
    // on sideways until |x| is at most 0.39.
    next.y = NARROW_Z;  // the stretch is entered only within its width; the sideways part stays
  }
  return by_attendant(next) ? from : next;
}

// Without this, court_clear would refuse a tap on the doorway itself: a goal at y = -5.8 becomes
// -5.56, while one beyond -5.91 is left as it is.
MapPoint CourtWalk::door_snap(MapPoint goal) {
  if (std::abs(goal.x) < DOOR_HALF && goal.y >= DOOR_Z - DOOR_SNAP && goal.y < DOOR_Z)
    return {goal.x, DOOR_Z};
  return goal;
}

bool CourtWalk::at_door(MapPoint p) {
  return p.y <= DOOR_Z + ARRIVAL_SLACK && std::abs(p.x) < DOOR_HALF;
}

// Table order decides when several places are in reach, not which is nearest.
std::optional<std::size_t> CourtWalk::place_in_reach(MapPoint p) {
  for (std::size_t i = 0; i < OpeningBeats::PLACES.size(); ++i) {
    const OpeningBeats::PlaceRecord& place = OpeningBeats::PLACES[i];
    if (distance(p, {place.x, place.z}) <= INSPECT_REACH) return i;
  }
  return std::nullopt;
}

MapPoint CourtWalk::floor_direction(double screen_x, double screen_y) {
  // The camera looks from (+1, +1, +1): screen right runs along (1, -1) of the floor and screen
  // down along (1, 1), a turn of the screen by -pi/4.
  const double k = std::numbers::sqrt2 / 2.0;
  // A pure turn, so a unit vector stays a unit vector: screen up (0, -1) becomes about (-0.71,
  // -0.71).
  return {(screen_x + screen_y) * k, (screen_y - screen_x) * k};
}

void CourtWalk::start(MapPoint hero) {
  at = hero;
  guide_origin = hero;
  velocity = {0.0, 0.0};
  marker_goal = MARKER_GOAL;
  route.clear();
}

bool CourtWalk::tap(MapPoint goal) {
  // The goal is snapped before planning, and the marker goes only when a route was found.
  const bool ok = route.plan(at, door_snap(goal), court_clear, {}, 1.0, LATTICE);
  if (ok)
    marker_goal = {std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::infinity()};
  return ok;
}

CourtWalk::Step CourtWalk::frame(double input_x, double input_y, bool sprint, double dt) {
  Step out;
  MapPoint direction{0.0, 0.0};
  std::optional<MapPoint> to_waypoint;
  if (const double l = std::hypot(input_x, input_y); l > 0.0) {
    // The input is normalised, so a half-tilted stick walks at full pace; any input also drops the
    // route and the marker.
    direction = floor_direction(input_x / l, input_y / l);
    out.running = sprint;
    route.clear();
    marker_goal = {std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::infinity()};
  } else if (route.active()) {
    const MapPoint off = route.advance(at, dt, ROUTE_TOLERANCE);
    if (const double d = length(off); d > 0.0) {
      direction = {off.x / d, off.y / d};
      to_waypoint = off;
      out.running = true;
    }
  }
  out.steered = length(direction) > 0.0;
  const double pace = out.running ? RUN : WALK;
  const MapPoint wanted{direction.x * pace, direction.y * pace};
  // At 60 frames a second the velocity gains at most 0.15 per frame, reaching WALK in six frames,
  // and braking sheds 0.25, stopping from it in four.
  velocity = toward(velocity, wanted, (out.steered ? ACCELERATION : BRAKING) * dt);

  MapPoint stride{velocity.x * dt, velocity.y * dt};
  // On a route only the speed is taken from the velocity, not its direction, so leftover sideways
  // motion cannot carry the hero off the line. The stride is cut at the waypoint to avoid
  // overshooting it.
  if (to_waypoint) {
    const double reach = length(velocity) * dt, d = length(*to_waypoint);
    if (d <= reach) {
      stride = *to_waypoint;
      if (route.final_step()) velocity = {0.0, 0.0};
    } else {
      stride = {to_waypoint->x / d * reach, to_waypoint->y / d * reach};
    }
  }
  const MapPoint next = bounded_step(at, {at.x + stride.x, at.y + stride.y});
  const MapPoint moved{next.x - at.x, next.y - at.y};
  out.moved = length(moved) > 0.0001;
  if (out.moved) {
    const double want = engine::steady_atan2(stride.x, stride.y);
    // The remainder picks the shorter way round: from yaw 3.0 to -3.0 the turn is about 0.28, not
    // -6.0.
    const double turn = std::remainder(want - yaw, 2.0 * std::numbers::pi);
    yaw += std::clamp(turn, -TURN_RATE * dt, TURN_RATE * dt);
  }
  at = next;
  if (has_marker_goal() && distance(at, marker_goal) <= MARKER_REACH)
    marker_goal = {std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::infinity()};
  if (at_door(at)) {
    out.arrived = true;
    route.clear();
  }
  return out;
}

}  // namespace vellmar
