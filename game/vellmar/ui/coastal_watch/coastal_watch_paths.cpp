// The militia's runs through the gate: the curves from the gate to a cell and back out, and the
// run-ins and walk-offs that carry the figures along them every frame of the deployment.
#include <algorithm>
#include <cmath>

#include "engine/render/curve_path.hpp"
#include "engine/render/math3d.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch.hpp"

namespace vellmar {

using engine::Vec3;

namespace {

// Moves figures along curves between the gate and the cells. start_run_in and start_retreat store
// a record with a route and its length, and step_runners advances the records by elapsed time at
// RUN_SPEED and drops them at the end. A run-in moves a figure that belongs to the field, written
// by apply_runner_transforms; a walk-off holds a figure of its own in its record.
constexpr double LOOK_AHEAD = 0.12;

void hide_label(view::BoardFigure& figure) {
  if (engine::Node3D* label = figure.world().node(figure.health)) label->visible = false;
}

void set_shown(view::BoardFigure& figure, bool on) {
  if (engine::Node3D* n = figure.world().node(figure.actor.root())) n->visible = on;
}

}  // namespace

engine::CurvePath CoastalWatch::make_run_in_route(Vec3 from_pos, Vec3 dest, bool via_gate) {
  engine::CurvePath path;
  path.add(from_pos);
  if (via_gate) {
    // Spreads the crossings around x = 3.5 according to the destination: x = 2 gives -0.21 and a
    // crossing at 3.29. For x = 0 the result of -0.49 is clamped to -0.48.
    const float lane = std::clamp((dest.x - 3.5f) * 0.14f, -0.48f, 0.48f);
    path.add({3.5f + lane, 0.0f, -3.35f}, {0.0f, 0.0f, -0.5f},
             {(dest.x - 3.5f) * 0.28f, 0.0f, 0.65f});
  }
  path.add(dest);
  return path;
}

engine::CurvePath CoastalWatch::make_retreat_route(Vec3 from_pos) {
  // The same spread for the way out: leaving from x = 0 gives -0.42, so the figure passes at 3.08.
  const float lane = std::clamp((from_pos.x - 3.5f) * 0.12f, -0.44f, 0.44f);
  const Vec3 bend{3.5f + lane, 0.0f, -3.55f};
  engine::CurvePath path;
  path.add(from_pos, {}, {(bend.x - from_pos.x) * 0.34f, 0.0f, -0.3f});
  path.add(bend, {lane * 0.6f, 0.0f, 0.55f}, {0.0f, 0.0f, -0.55f});
  path.add({3.5f + lane, 0.0f, GATE_EXIT_Z});
  return path;
}

void CoastalWatch::start_run_in(std::int64_t id, Vec3 from_pos, int cell, double delay,
                                bool via_gate) {
  RunInRecord run;
  // The reverse of row * width + column: cell 10 stands at x = 2, z = 1.
  run.dest = {float(cell % Defense::WIDTH), 0.0f, float(cell / Defense::WIDTH)};
  run.route = make_run_in_route(from_pos, run.dest, via_gate);
  run.length = std::max(0.05, double(run.route.length()));
  run.delay = delay;
  run.pos = from_pos;
  // A run already under way for this id is replaced.
  runners[id] = std::move(run);
}

void CoastalWatch::start_retreat(std::int64_t id, const Value& piece, Vec3 from_pos) {
  // Comes before the field check, so an earlier walk-off of this resident ends in either case.
  retreaters.erase(id);
  if (!field) return;
  WalkOffRecord walk;
  walk.actor = field->make_actor(piece, false, field->root);
  walk.actor->actor.position = from_pos;
  hide_label(*walk.actor);
  walk.route = make_retreat_route(from_pos);
  walk.length = std::max(0.05, double(walk.route.length()));
  walk.pos = from_pos;
  retreaters[id] = std::move(walk);
}

// Where the path at that distance heads: toward the point a little further on.
static double heading(const engine::CurvePath& route, double distance, double before) {
  const Vec3 a = route.sample(float(distance));
  const Vec3 b = route.sample(float(distance + LOOK_AHEAD));
  const float dx = b.x - a.x, dz = b.z - a.z;
  // Near the end of the route both samples fall together and give no direction, so the previous
  // heading is kept. The limit is a distance of about 0.003.
  if (dx * dx + dz * dz < 0.00001f) return before;
  // With this order of arguments, yaw 0 looks along +z and a path along +x gives a quarter turn.
  return std::atan2(dx, dz);
}

void CoastalWatch::step_runners(double delta) {
  if (!field) return;
  for (auto it = runners.begin(); it != runners.end();) {
    RunInRecord& run = it->second;
    run.elapsed += delta;
    auto found = field->troops.find("allies" + std::to_string(it->first));
    if (found == field->troops.end() || !found->second) {
      // erase returns the next entry, so the loop must not advance again. A run whose figure has
      // gone from the field is dropped.
      it = runners.erase(it);
      continue;
    }
    view::BoardFigure& figure = *found->second;
    if (run.elapsed < run.delay) {
      figure.actor.position = GATE_SPAWN;
      set_shown(figure, false);
      hide_label(figure);
      ++it;
      continue;
    }
    // Waiting time does not count: after 1.5 seconds with a delay of 0.5, the figure has run for
    // one second.
    const double run_so_far = (run.elapsed - run.delay) * RUN_SPEED;
    if (run_so_far >= run.length) {
      // Shown here as well, since a long frame can take a run from waiting to arrived in one step.
      set_shown(figure, true);
      figure.actor.position = run.dest;
      figure.actor.yaw = 0.0f;
      figure.actor.play_motion("Idle", 0.12f);
      // The label is hidden during the run and returns only on arrival; the record goes with it,
      // so nothing hides it again.
      if (engine::Node3D* label = figure.world().node(figure.health)) label->visible = true;
      emit_sound({"", run.dest, 1.0, FOOTSTEP_DB, true});
      it = runners.erase(it);
      continue;
    }
    // Only the record changes here; the figure follows in apply_runner_transforms below.
    run.pos = run.route.sample(float(run_so_far));
    run.facing = heading(run.route, run_so_far, run.facing);
    ++it;
  }
  for (auto it = retreaters.begin(); it != retreaters.end();) {
    WalkOffRecord& walk = it->second;
    walk.elapsed += delta;
    const double so_far = walk.elapsed * RUN_SPEED;
    if (so_far >= walk.length) {
      it = retreaters.erase(it);
      continue;
    }
    // Read before the turn, as the heading to keep when the path gives none.
    const double before = walk.actor->actor.yaw;
    walk.pos = walk.route.sample(float(so_far));
    walk.actor->actor.position = walk.pos;
    walk.actor->actor.yaw = float(heading(walk.route, so_far, before));
    if (walk.actor->clip() != "ProjectWalk") walk.actor->actor.play_motion("ProjectWalk", 0.1f);
    hide_label(*walk.actor);
    // Walk-offs are posed here, whereas run-ins get only position, yaw and motion from this code.
    walk.actor->pose(float(delta));
    ++it;
  }
  apply_runner_transforms();
}

// Reads the records without advancing them, so it can be repeated within a frame to restore the
// runners' places.
void CoastalWatch::apply_runner_transforms() {
  if (!field) return;
  for (auto& [id, run] : runners) {
    auto found = field->troops.find("allies" + std::to_string(id));
    if (found == field->troops.end() || !found->second) continue;
    view::BoardFigure& figure = *found->second;
    hide_label(figure);
    if (run.elapsed < run.delay) {
      figure.actor.position = GATE_SPAWN;
      set_shown(figure, false);
      continue;
    }
    set_shown(figure, true);
    figure.actor.position = run.pos;
    figure.actor.yaw = float(run.facing);
    // Started only when another clip is playing, or the walk would begin anew on every call.
    if (figure.clip() != "ProjectWalk") figure.actor.play_motion("ProjectWalk", 0.1f);
  }
}

}  // namespace vellmar
