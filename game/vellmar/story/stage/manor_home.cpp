// The manor home on the story stage: the room's walkable floor and marks, opening the home,
// walking about by keys, stick or clicks, the home camera, the caption at a mark and the
// interact command.
#include <algorithm>
#include <cmath>

#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/story/stage/manor_stage.hpp"

namespace vellmar {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr float K = float(ManorStage::ROOM_SCALE);

// The area grown by a margin on all four sides. The comparisons are strict, so a point exactly on
// the grown edge counts as outside and can be walked on.
bool inside(const ManorStage::Area& a, double x, double z, double grow) {
  return x > a.x - grow && x < a.x + a.w + grow && z > a.z - grow && z < a.z + a.d + grow;
}

// Brings an angle into the range from -pi to pi, so a difference of -6 radians becomes about
// 0.283, the short way round.
double wrap_angle(double a) { return std::remainder(a, 2.0 * PI); }

}  // namespace

// In unscaled room units, the radius divided by the scale, less the radius once. At a scale of 1
// it is zero, and at 0.5 it equals the radius.
const double ManorStage::CLEARANCE = Land::PEDESTRIAN_RADIUS * (1.0 / ManorStage::ROOM_SCALE - 1.0);
const engine::Vec3 ManorStage::ROOM_AIM{0.0f, 0.49f * K, 0.0f};
const engine::Vec3 ManorStage::BEDSIDE{-1.3f * K, 0.007f * K, -0.065f * K};
const engine::Vec3 ManorStage::THRESHOLD{0.65f * K, 0.007f * K, 1.01f * K};
// The 0.06 and 0.47 are added after scaling, so they are world units and don't follow ROOM_SCALE.
const engine::Vec3 ManorStage::SLEEP_POSE{-1.3f * K, 0.334f * K + 0.06f, -1.12f * K + 0.47f};

// Takes a world point and divides it by ROOM_SCALE, since the areas are in unscaled units. The
// floor shrinks by the clearance and the furniture grows by it. The negated test also refuses NaN.
bool ManorStage::valid_home_point(engine::Vec2 point) {
  const double x = point.x / ROOM_SCALE, z = point.y / ROOM_SCALE;
  const double c = CLEARANCE;
  const Area& f = WALKABLE;
  if (!(x >= f.x + c && x <= f.x + f.w - c && z >= f.z + c && z <= f.z + f.d - c)) return false;
  for (const Area& a : BLOCKED)
    if (inside(a, x, z, c)) return false;
  return true;
}

engine::Vec2 ManorStage::hero_point() const {
  if (!hero) return {BEDSIDE.x, BEDSIDE.z};
  return {hero->position.x, hero->position.z};
}

void ManorStage::_place_hero(engine::Vec3 at, double yaw) {
  if (!hero) return;
  // The bed pose moves the pivot and leaves the hero at its origin, so the pivot must be reset
  // here or its turn and offset would be added to the new position.
  if (engine::World* w = world()) w->set_transform(hero_pivot, engine::Mat4{});
  hero->position = at;
  hero->yaw = float(yaw);
}

void ManorStage::open_home(const engine::Value& appearance, bool at_bed) {
  begin("home", appearance);
  set_decor("room");
  click_walk.clear();
  if (at_bed) {
    _place_hero(BEDSIDE, 0.0);
  } else {
    _place_hero(THRESHOLD, PI);
  }
  if (!carried_.empty()) show_carried(carried_);
  lens.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  home_camera();
  // A tick of zero seconds moves nobody but finds the mark in reach and fills the caption,
  // provided the controls are enabled.
  tick_home(0.0);
}

bool ManorStage::walk_to(engine::Vec2 point) {
  const engine::Vec2 from = hero_point();
  return click_walk.plan(
      {from.x, from.y}, {point.x, point.y},
      [](MapPoint p) {
        return valid_home_point({float(p.x), float(p.y)});
      },
      {}, 1.0, WALK_STEP);
}

void ManorStage::set_controls_enabled(bool enabled) {
  controls_enabled = enabled;
  // The flag is stored in every mode, but the caption, the hint and the idle motion are touched
  // only in the home.
  if (mode != "home") return;
  if (!enabled) animate("Idle");
  caption->set_visible(enabled);
  hint->set_visible(enabled);
}

float ManorStage::home_camera_size() const {
  const engine::ui::vec2 s = size();
  // The size grows only when height over width passes about 0.78. At 1920 by 1080 the floor of 4
  // applies and gives 3.68; at 1080 by 1920 it is about 8.42. The inner max keeps a zero width
  // from dividing.
  return float(std::max(4.0, 5.15 * s.y / std::max(1.0f, s.x)) * 0.92);
}

void ManorStage::home_camera() {
  lens.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  lens.ortho_height = float(home_camera_size() * room_zoom);
  // Equal offsets on the three axes give a bearing of 45 degrees. The projection is orthographic,
  // so the distance doesn't change the picture's size; ortho_height does.
  lens.position = ROOM_AIM + engine::Vec3{4.0f, 4.0f, 4.0f};
  lens.target = ROOM_AIM;
  lens.up = {0.0f, 1.0f, 0.0f};
}

double ManorStage::lens_bearing() const {
  return std::atan2(double(lens.position.x - lens.target.x),
                    double(lens.position.z - lens.target.z));
}

std::string ManorStage::mark_caption(std::string_view mark) {
  for (const Mark& m : MARKS) {
    if (m.name != mark) continue;
    const std::string how =
        game::Controls::hint(engine::tr("INPUT_RIGHT"), "A", engine::tr("INPUT_INTERACT_BUTTON"));
    return how + "  " + engine::tr(m.action);
  }
  return {};
}

void ManorStage::_refresh_caption() {
  const std::string text =
      active_mark.empty() ? engine::tr("LOCATION_MANOR") : mark_caption(active_mark);
  // The label grows both ways about the bottom centre to fit its text.
  if (caption->text() != text) caption->set_text(text);
}

void ManorStage::tick_home(double dt) {
  if (!controls_enabled || !hero) return;
  // 1. The movement in room directions: "up" walks away from the lens.
  engine::Vec2 input = movement_input ? movement_input() : [] {
    const glm::vec2 m = game::Controls::movement();
    return engine::Vec2{m.x, m.y};
  }();
  const float n = std::sqrt(input.x * input.x + input.y * input.y);
  // Any deflection becomes a full unit, so a half-tilted stick walks at full pace and diagonals
  // are no faster.
  if (n > 0.0f) input = {input.x / n, input.y / n};
  const bool sprint = sprint_input ? sprint_input() : game::Controls::sprinting();
  const double b = lens_bearing();
  const double away_x = -std::sin(b), away_z = -std::cos(b);
  const double right_x = std::cos(b), right_z = -std::sin(b);
  double dx = 0.0, dz = 0.0;
  bool running = sprint;
  const engine::Vec2 at = hero_point();
  double step_x = 0.0, step_z = 0.0;
  if (n > 0.0f) {
    // 2. Steering drops a click walk.
    click_walk.clear();
    // Up is a negative y, hence the minus. With the home lens at 45 degrees, an input of 0, -1
    // gives a direction of about -0.71, -0.71.
    dx = right_x * input.x - away_x * input.y;
    dz = right_z * input.x - away_z * input.y;
    const double pace = sprint ? Gait::RUN : Gait::WALK;
    step_x = dx * pace * dt;
    step_z = dz * pace * dt;
  } else if (click_walk.active()) {
    const MapPoint offset = click_walk.advance({at.x, at.y}, dt, ARRIVAL_TOLERANCE);
    const double len = std::hypot(offset.x, offset.y);
    running = true;
    if (len > 0.0) {
      dx = offset.x / len, dz = offset.y / len;
      // The step never exceeds the distance left: with 0.02 to go and a frame's reach of 0.05, the
      // hero moves 0.02 and doesn't overshoot.
      const double reach = std::min(len, double(Gait::RUN) * dt);
      step_x = dx * reach;
      step_z = dz * reach;
    }
  }
  // 3. Sliding along the furniture: x first, then z at the new x.
  double x = at.x, z = at.y;
  // Each axis is tested by itself, so a diagonal step that is blocked in x still moves along z.
  if (valid_home_point({float(x + step_x), float(z)})) x += step_x;
  if (valid_home_point({float(x), float(z + step_z)})) z += step_z;
  // 4. The yaw eases toward the walking direction.
  double yaw = hero->yaw;
  if (dx != 0.0 || dz != 0.0) {
    const double target = std::atan2(dx, dz);
    // The exponential makes the turn independent of the frame rate; at 60 frames a second it
    // covers about 21 percent of the remaining angle. With dt at 0 the yaw doesn't change.
    yaw = wrap_angle(yaw + wrap_angle(target - yaw) * (1.0 - std::exp(-14.0 * dt)));
  }
  // 5. The hero on the floor, walking, running or idle.
  const double moved = (x - at.x) * (x - at.x) + (z - at.y) * (z - at.y);
  _place_hero({float(x), BEDSIDE.y, float(z)}, yaw);
  // The distance is squared, so the limit is 0.001 units a frame. It measures the real movement,
  // so a hero pushing against furniture stands idle.
  if (moved > 0.000001) {
    animate(running ? "ProjectWalk" : "Walk");
  } else {
    animate("Idle");
  }
  hero->sync_footfalls();
  // 6. The first mark within reach.
  active_mark.clear();
  for (const Mark& m : MARKS) {
    const double mx = m.x * ROOM_SCALE, mz = m.z * ROOM_SCALE;
    // The first mark in table order wins, not the nearest, so the order of MARKS matters where
    // reaches overlap.
    if (std::hypot(x - mx, z - mz) < MARK_REACH) {
      active_mark = std::string(m.name);
      break;
    }
  }
  // 7. The caption names the place or the mark's action.
  _refresh_caption();
}

// Acts on the mark that the last tick_home found. The result tells that the home took the command,
// so it is true even with no mark in reach.
bool ManorStage::interact() {
  if (mode != "home" || !controls_enabled) return false;
  if (active_mark == "workbench") {
    workbench_requested.emit();
  } else if (active_mark == "bed") {
    begin_bed_rest();
  } else if (active_mark == "exit") {
    exit_requested.emit();
  } else if (active_mark == "chest") {
    chest_requested.emit();
  }
  return true;
}

}  // namespace vellmar
