// The coast road's walking: steering over the road, the gate's passage and the pier, the
// walkable test and the click-walk routes that share it.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/render/camera.hpp"
#include "game/vellmar/characters/figure_names.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/models/coast/coastal_battlefield.hpp"
#include "game/vellmar/models/coast/coastal_landscape.hpp"
#include "game/vellmar/models/village_view/coast/coastal_battlefield.hpp"
#include "game/vellmar/ui/coast_road/coast_road.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// Runs from 0 at a to 1 at b with level ends, and holds those values outside. A quarter of the way
// gives 0.156, halfway 0.5. The edges a and b must differ.
double smooth(double a, double b, double x) {
  const double s = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return s * s * (3.0 - 2.0 * s);
}

// The figure's pace factor: figures on the coast are drawn larger than the village's.
double scale_ratio() { return double(BattleShapes::FIGURE_SCALE) / double(figure::WORLD_SCALE); }

}  // namespace

double CoastRoad::path_x(double z) { return Coast::path_x(z); }

int CoastRoad::fort_level() const {
  if (!watch || !watch->game) return 1;
  return int(engine::get_int(Defense::state(watch->sim()), "fort_level", 1));
}

// The southern limit moves with the fort's outer gate, so the level has to be the current one.
bool CoastRoad::near_gate_at(double x, double z, int level) {
  return -8.0 < z && z < outer_gate_z(level) + 1.1 && std::abs(x - GATE.x) < 1.8;
}

// Height of the landing steps: on the gate's axis it is 0.0175 at z 8.0 and 0.035 from 8.2 on. It
// fades out sideways and is 0 from 0.72 off the axis.
double CoastRoad::ground_height(double x, double z) {
  return 0.035 * smooth(7.8, 8.2, z) * (1.0 - smooth(0.45, 0.72, std::abs(x - GATE.x)));
}

bool CoastRoad::can_walk(MapPoint p) const {
  const double x = p.x, z = p.y;
  // The finite test matters for z: NaN fails every comparison and would fall through to the
  // shore's test, which looks only at x.
  if (!std::isfinite(x) || !std::isfinite(z) || z < NORTH_Z || z > SOUTH_Z) return false;
  if (z > PIER_Z) return std::abs(x - PIER_END.x) <= PIER_HALF;
  if (z < ROAD_FROM_Z) return std::abs(x - path_x(z)) <= ROAD_HALF;
  // Between the wall's north side and the outer gate only the passage is open, and the depth of
  // this zone follows the fort level.
  if (WALL_NORTH < z && z < outer_gate_z(fort_level())) return std::abs(x - GATE.x) <= PASSAGE_HALF;
  return SHORE_WEST <= x && x <= SHORE_EAST;
}

bool CoastRoad::walk_to(MapPoint p) {
  // The planner is given the same test for its points, so a route and a tap agree on what is
  // walkable.
  if (!can_walk(p)) return false;
  const MapPoint from{position.x, position.z};
  return click_walk.plan(
      from, p, [this](MapPoint q) { return can_walk(q); }, {}, 1.0, WALK_LATTICE);
}

// Takes the height from the ground but does not check that the point can be walked, nor save it.
void CoastRoad::place(double x, double z) {
  position = {float(x), float(ground_height(x, z)), float(z)};
  if (traveler) traveler->actor.position = position;
}

// Saves x and z only; place works the height out again.
void CoastRoad::store_position() {
  if (!watch || !watch->game) return;
  watch->sim().player["coast_position"] =
      engine::Value::array({double(position.x), double(position.z)});
}

void CoastRoad::steer(vec2 input, double dt, bool sprint, std::optional<MapPoint> route_step) {
  // 1: screen right is world +x -z, screen up world -x -z.
  Vec3 dir{input.x + input.y, 0.0f, input.y - input.x};
  const float len = std::sqrt(dir.x * dir.x + dir.z * dir.z);
  // Any input beyond the threshold becomes a full-length direction, so a half-tilted stick still
  // aims for full pace. Input (1, 0) gives about (0.71, -0.71) in x and z.
  if (len > 1e-6f) dir = {dir.x / len, 0.0f, dir.z / len};
  const bool moving = len > 1e-6f;
  // 2-3: pace and the velocity's approach to it.
  const double r = scale_ratio();
  const double pace = r * (sprint ? figure::RUN_PACE : figure::WALK_PACE);
  const Vec3 before = velocity;
  const double tx = dir.x * pace, tz = dir.z * pace;
  const double dx = tx - before.x, dz = tz - before.z;
  const double gap = std::sqrt(dx * dx + dz * dz);
  const double most = r * dt * (moving ? ACCELERATION : BRAKING);
  // The velocity closes the gap by at most this frame's change and lands exactly on the target
  // when it can, so it never overshoots. With a gap of 1 and a limit of 0.25 it goes a quarter of
  // the way.
  if (gap <= most || gap < 1e-12) {
    velocity = {float(tx), 0.0f, float(tz)};
  } else {
    velocity = {float(before.x + dx * most / gap), 0.0f, float(before.z + dz * most / gap)};
  }
  const double old_x = position.x, old_z = position.z;
  // The mean of the old and new velocity gives the distance under steady acceleration: from 0 to 2
  // in 0.1 seconds is 0.1.
  double sx = (double(before.x) + velocity.x) * 0.5 * dt;
  double sz = (double(before.z) + velocity.z) * 0.5 * dt;
  // 4: a route's step, no longer than the movement.
  if (route_step) {
    const double want = std::sqrt(route_step->x * route_step->x + route_step->y * route_step->y);
    const double can = std::sqrt(sx * sx + sz * sz);
    // A step of length 0 always lands in this branch, so the division by want below is never by
    // zero. A wanted 0.3 with 0.2 available is scaled to two thirds.
    if (want <= can) {
      sx = route_step->x, sz = route_step->y;
      if (click_walk.final_step()) velocity = {0.0f, 0.0f, 0.0f};
    } else {
      sx = route_step->x * can / want, sz = route_step->y * can / want;
    }
  }
  double x = old_x + sx, z = old_z + sz;
  // 5: the ends of the walk.
  z = std::clamp(z, NORTH_Z, SOUTH_Z);
  // 6: the pier is entered only inside its width.
  if (z > PIER_Z && old_z > PIER_Z) {
    // A figure already on the pier is held at its edge.
    x = std::clamp(x, PIER_END.x - PIER_HALF, PIER_END.x + PIER_HALF);
  } else if (z > PIER_Z && std::abs(x - PIER_END.x) > PIER_HALF) {
    // Coming from the shore beside the pier, the figure stops at the line but keeps its x, so it
    // can move along the beach until it reaches the pier's width.
    z = PIER_Z;
  }
  // 7: the road's band inland, the shore south of it.
  if (z < ROAD_FROM_Z) {
    // The road's centre is taken at the new z, so the clamp carries the figure round the bends.
    const double road_x = path_x(z);
    x = std::clamp(x, road_x - ROAD_HALF, road_x + ROAD_HALF);
  } else {
    x = std::clamp(x, SHORE_WEST, SHORE_EAST);
  }
  // 8: the gate's walls refuse the whole step, so the figure never slides along them.
  const double outer = outer_gate_z(fort_level());
  // Tested after the clamps, on the point the figure would really reach. A refused step leaves a
  // stride of zero, for which animate chooses the idle clip.
  if (WALL_NORTH < z && z < outer && std::abs(x - GATE.x) > PASSAGE_HALF) x = old_x, z = old_z;
  // 9: onto the landing steps.
  place(x, z);
  // 10: the doors open for a figure close to them.
  step_doors(dt);
  // 11: facing and gait.
  animate({float(x - old_x), 0.0f, float(z - old_z)}, dt, sprint, pace);
  // 12-13
  store_position();
  near_gate = near_gate_at(x, z, fort_level());
}

// Works from the distance really covered, not from the input, so a figure pushing against a wall
// does not walk on the spot.
void CoastRoad::animate(Vec3 stride, double dt, bool sprint, double pace) {
  const double length = std::sqrt(double(stride.x) * stride.x + double(stride.z) * stride.z);
  if (length > 0.0001) {
    const double want = std::atan2(double(stride.x), double(stride.z));
    // The remainder picks the shorter way round: from yaw -3.0 to 3.0 it turns by about -0.28, not
    // by 6.0.
    double turn = std::remainder(want - yaw, 2.0 * std::numbers::pi);
    const double most = TURN_RATE * dt;
    turn = std::clamp(turn, -most, most);
    yaw += turn;
    // The clip slows with the figure: half the full pace plays at rate 0.5. The lower bound keeps
    // a zero dt from dividing by zero.
    const double rate = std::clamp(length / std::max(0.0001, dt * pace), 0.0, 1.0);
    if (traveler)
      traveler->play(std::string(sprint ? figure::RUN : figure::WALK), 0.15f, float(rate));
  } else if (traveler && traveler->clip() != figure::IDLE) {
    traveler->play(std::string(figure::IDLE), 0.15f, 1.0f);
  }
  if (traveler) traveler->actor.yaw = float(yaw);
}

void CoastRoad::step_doors(double dt) {
  const bool close = std::abs(position.z - DOORS_Z) < 2.3 && std::abs(position.x - GATE.x) < 1.5;
  const double target = close ? 1.0 : 0.0;
  // The opening moves between 0 and 1 at a fixed rate and stops at the target, so doors that
  // reverse halfway carry on from where they are.
  gate_opening = target > gate_opening ? std::min(target, gate_opening + DOOR_RATE * dt)
                                       : std::max(target, gate_opening - DOOR_RATE * dt);
  turn_doors();
}

void CoastRoad::turn_doors() {
  if (!watch || !watch->field || !watch->field->doors) return;
  engine::World& world = watch->world3d;
  // Fully open is 0.48 of a half turn, 86.4 degrees; an opening of 0.5 gives 43.2.
  const double angle = smooth(0.0, 1.0, gate_opening) * 0.48 * std::numbers::pi;
  const engine::NodeId doors = watch->field->doors;
  // The leaves are gathered first, so no transform is written while the world's nodes are being
  // visited.
  std::vector<std::pair<engine::NodeId, float>> leaves;
  world.each([&](engine::NodeId id, const engine::Node3D& n) {
    // Any child of the doors not named LeafLeft is treated as the right leaf.
    if (n.parent == doors) leaves.emplace_back(id, n.name == "LeafLeft" ? -1.0f : 1.0f);
  });
  for (const auto& [id, side] : leaves) {
    // Each transform is built afresh from the hinge and the angle, so repeated calls do not add
    // up; the opposite signs swing the leaves as mirror images.
    const engine::Mat4 at = engine::translation({BattleShapes::LEAF_HINGE_X * side, 0.0f, 0.0f});
    const engine::Mat4 turn = engine::rotation(float(-side * angle), {0.0f, 1.0f, 0.0f});
    world.set_transform(id, engine::multiply(at, turn));
  }
}

}  // namespace vellmar
