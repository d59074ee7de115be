// The homecoming march frame by frame: finishing the missiles at the fixed-step rate, the pause,
// the fade to black, staging the inland scene once, the clapping or the flight through the gate,
// and the fade out.
#include "game/vellmar/models/village_view/coast/coastal_homecoming.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include "engine/core/steady_math.hpp"
#include "game/vellmar/defense/board.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/models/coast/coastal_battlefield.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::view {

namespace BS = BattleShapes;
using T = HomecomingTimes;

namespace {

// Plays the scene from the end of the fight to the last black frame, one step call per frame after
// start has taken the board. step goes through its stages in a fixed order: missiles finish, the
// board stands still, the screen darkens, stage_gate sorts the figures into walkers, raiders and
// crowd, and place_held or place_breached positions them. Positions follow from the time since
// full black, so no figure stores its own progress. The destructor calls finish if nobody has.
constexpr float PI = std::numbers::pi_v<float>;

engine::Vec3 lerp(engine::Vec3 a, engine::Vec3 b, float f) {
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}
engine::Vec3 add(engine::Vec3 a, engine::Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

engine::Value* list_in(engine::Value* record, std::string_view key) {
  // Each kind of miss (no record, not an object, no such key, not an array) gives null, so callers
  // need a single test.
  if (record == nullptr || !record->is_object()) return nullptr;
  engine::Value* v = engine::find(*record, key);
  return v != nullptr && v->is_array() ? v : nullptr;
}

void set_visible(engine::World& world, engine::NodeId id, bool shown) {
  if (engine::Node3D* n = world.node(id)) n->visible = shown;
}

}  // namespace

namespace homecoming {

engine::Vec3 crowd_spot(std::size_t i) {
  // Whole division pairs the figures: i = 2 and i = 3 both stand at z -7.7 - 0.72 = -8.42, at x
  // 2.46 and 4.54, either side of the road's middle at 3.5.
  const float s = i % 2 == 0 ? -1.0f : 1.0f;
  return {3.5f + 1.04f * s, 0.0f, -7.7f - 0.72f * float(i / 2)};
}

// Even places stand at the lower x and turn +PI/2, which is toward +x as march measures yaw; odd
// places turn the other way.
float crowd_yaw(std::size_t i) { return -(i % 2 == 0 ? -1.0f : 1.0f) * PI / 2.0f; }

HomecomingLeg walker_leg(std::size_t i) {
  const float x = i % 2 == 0 ? 3.28f : 3.72f;
  // Both ends of the leg shift by the same amount, so each walker covers 7.3 units at one speed
  // and the pairs keep their spacing. Walker 3 goes from z -4.05 to -11.35, setting off at 0.3 s.
  const float back = 0.65f * float(i / 2);
  return {{x, 0.0f, -4.7f + back}, {x, 0.0f, -12.0f + back}, 0.1f * float(i), T::WALK_SECONDS};
}

HomecomingLeg runner_leg(std::size_t i) {
  // The sine spreads runners at most 0.65 from the road's middle. It depends on i alone, which
  // matters because the leg is worked out again each frame and must not jump.
  const float x = 3.5f + 0.65f * float(engine::steady_sin(2.4 * double(i)));
  return {{x, 0.0f, -7.0f - 0.22f * float(i)},
          {x + 0.57f, 0.0f, -15.0f},
          0.12f * float(i),
          T::RUN_SECONDS};
}

HomecomingLeg raider_leg(std::size_t i) {
  // Raider 0 sets off at 2.65 s, just after the doors finish falling at 2.62 s. Raider 4 starts at
  // 3.03 s and arrives at 6.38 s, before the fade at 7.8 s.
  const float x = 3.5f + 0.34f * float(engine::steady_sin(double(i)));
  return {{x, 0.0f, -3.5f + 0.28f * float(i)},
          {x, 0.0f, -11.8f + 0.2f * float(i)},
          T::STORM_START + 0.095f * float(i),
          T::STORM_SECONDS};
}

engine::Camera breach_camera(engine::Camera camera, float t) {
  const float v = BS::ramp(1.35f, 2.65f, t);
  // Aim and offset are blended separately and then added. At v = 0 the camera is at (0.3, 3.83,
  // -14.5), within 0.03 of the view stage_gate sets, so the swing starts without a visible jump;
  // at v = 1 it is at (-0.9, 3.24, 1.05), on the other side of the gate.
  const engine::Vec3 aim = lerp({3.5f, 0.48f, -7.9f}, {3.5f, 0.54f, -4.55f}, v);
  camera.target = aim;
  camera.position = add(aim, lerp({-3.2f, 3.35f, -6.6f}, {-4.4f, 2.7f, 5.6f}, v));
  return camera;
}

}  // namespace homecoming

CoastalHomecoming::~CoastalHomecoming() {
  // A march dropped midway still has hooks to remove and doors to hide, which needs the field and
  // world alive.
  if (board != nullptr && !finished_) finish();
}

void CoastalHomecoming::start(HomecomingHost host, engine::Value& match_data) {
  watch = std::move(host);
  board = &match_data;
  // Decided once here; the cut times, the staging and the choice of march all read this flag
  // later.
  won = Defense::held_gate(match_data);
  finished_ = false;
  if (watch.hide_panels) watch.hide_panels();
  hide_labels();
}

void CoastalHomecoming::hide_labels() {
  if (watch.field == nullptr || watch.world == nullptr) return;
  engine::World& world = *watch.world;
  for (auto& [key, figure] : watch.field->troops) set_visible(world, figure->health, false);
}

bool CoastalHomecoming::finish_flights(double delta) {
  engine::Value* missiles = list_in(board, "missiles");
  // Frame time becomes whole fixed steps and the remainder is carried. A delta of 0.12 s gives 2.4
  // steps: two are taken now and 0.4 waits for the next call.
  flight_clock += delta * T::FLIGHT_RATE;
  const double frames = std::floor(flight_clock);
  flight_clock -= frames;
  bool any = false;
  if (missiles != nullptr)
    for (engine::Value& shot : *missiles) {
      if (!shot.is_object() || !engine::get_bool(shot, "active")) continue;
      // Set before the shot is advanced, so the call that lands the last missile still draws the
      // board and returns true; the next call finds none.
      any = true;
      const double duration = engine::get_real(shot, "duration");
      // Capped at the duration: age 8 of 10 plus 3 steps gives 10, and the shot goes inactive. A
      // duration of zero ends on the first call.
      const double age = std::min(duration, engine::get_real(shot, "age") + frames);
      shot["age"] = std::int64_t(age);
      shot["active"] = age < duration;
    }
  if (!any) return false;
  if (watch.field != nullptr && watch.sim != nullptr) {
    engine::Value& record = Defense::state(*watch.sim);
    const engine::Value* slots = engine::find(record, "slots");
    watch.field->display(*board, slots != nullptr ? *slots : engine::Value::array());
  }
  // display can show the health labels again, so they are hidden after it and not before.
  hide_labels();
  return true;
}

bool CoastalHomecoming::step(float delta) {
  if (board == nullptr) return true;
  // A negative delta counts as zero, so the clocks never run backwards.
  const double dt = std::max(0.0, double(delta));
  // 1. Missiles still in the air land at the fight's own rate, with no effect on the board.
  if (wait_clock == 0.0 && finish_flights(dt)) return false;
  // 2. The board stands still; the clock counts from the moment the pause ends.
  wait_clock += dt;
  if (wait_clock < T::STILL) return false;
  // The frame that ends the pause adds only the part beyond it: a wait of 0.70 with dt 0.10
  // reaches 0.80, and the clock gains 0.05.
  clock += std::min(dt, wait_clock - T::STILL);
  // 3. Neighbours clap out of step.
  for (std::size_t i = 0; i < gestures.size(); ++i)
    gestures[i]->beat = float(clock) + T::CLAP_OFFSET * float(i);
  for (auto& figure : crowd) figure->pose(delta);
  // 4. The final board in view, then the fade to black.
  const float cut = won ? T::HELD_CUT : T::BREACHED_CUT;
  const float now = float(clock);
  // Full black comes at 3.05 s on a held gate and 1.45 s on a breached one; the later stages count
  // t from there.
  if (now < cut + T::FADE) {
    if (watch.curtain) watch.curtain(BS::ramp(cut, cut + T::FADE, now));
    return false;
  }
  // 5. Once, the inland scene.
  if (!staged) stage_gate();
  // 6. Fading back in.
  const float t = now - cut - T::FADE;
  float alpha = 1.0f - BS::ramp(0.12f, 0.87f, t);
  // 7, 8. The march.
  if (won)
    place_held(t);
  else
    place_breached(t);
  // 9. The fade out and the end.
  const float end = won ? T::HELD_END : T::BREACHED_END;
  if (t > end) alpha = BS::ramp(end, end + 0.72f, t);
  if (watch.curtain) watch.curtain(alpha);
  // The end comes 0.01 s after the fade's ramp is complete, so the curtain has had its final value
  // when the scene reports that it is over.
  return t >= end + 0.73f;
}

void CoastalHomecoming::place_held(float t) {
  for (std::size_t i = 0; i < crowd.size(); ++i) {
    crowd[i]->actor.position = homecoming::crowd_spot(i);
    crowd[i]->actor.yaw = homecoming::crowd_yaw(i);
  }
  for (std::size_t i = 0; i < walkers.size(); ++i) {
    const HomecomingLeg leg = homecoming::walker_leg(i);
    march(*walkers[i], leg.from, leg.to, leg.progress(t), false);
  }
}

void CoastalHomecoming::place_breached(float t) {
  // One index runs through both groups, so walkers follow the crowd: with four residents the first
  // of the militia is runner 4, starting at 0.48 s.
  std::size_t i = 0;
  for (auto& figure : crowd) {
    const HomecomingLeg leg = homecoming::runner_leg(i++);
    march(*figure, leg.from, leg.to, leg.progress(t), true);
  }
  for (BoardFigure* figure : walkers) {
    const HomecomingLeg leg = homecoming::runner_leg(i++);
    march(*figure, leg.from, leg.to, leg.progress(t), true);
  }
  if (watch.camera != nullptr) *watch.camera = homecoming::breach_camera(*watch.camera, t);
  // About 88 degrees, just short of flat, reached before raider 0 moves.
  tilt_doors(-0.49f * PI * BS::ramp(2.1f, 2.62f, t));
  for (std::size_t r = 0; r < raiders.size(); ++r) {
    const HomecomingLeg leg = homecoming::raider_leg(r);
    march(*raiders[r], leg.from, leg.to, leg.progress(t), true);
  }
}

// Sets an absolute angle, so repeated calls do not add up. Only the leaf's offset survives; its
// rotation is rebuilt each time.
void CoastalHomecoming::tilt_doors(float radians) {
  if (watch.field == nullptr || watch.world == nullptr) return;
  engine::World& world = *watch.world;
  for (const engine::NodeId leaf : leaves_) {
    engine::Node3D* n = world.node(leaf);
    if (n == nullptr) continue;
    // Each leaf hangs at its hinge offset; the tilt turns it about its own x axis there.
    const engine::Vec3 at{n->transform.m[12], n->transform.m[13], n->transform.m[14]};
    world.set_transform(
        leaf, engine::multiply(engine::translation(at), engine::rotation(radians, {1, 0, 0})));
  }
}

void CoastalHomecoming::stage_gate() {
  // Set before the checks below, so a march without a field or world does not try again each
  // frame.
  staged = true;
  if (watch.field == nullptr || watch.world == nullptr || board == nullptr) return;
  Battlefield& field = *watch.field;
  engine::World& world = *watch.world;
  set_visible(world, field.grid, false);
  // The march home is seen close up: the pieces show their own actors.
  field.instanced_troops = false;

  std::set<std::int64_t> fighters;
  auto figure_of = [&](bool enemy, std::int64_t id) -> BoardFigure* {
    auto it = field.troops.find(BS::troop_key(enemy, id));
    return it == field.troops.end() ? nullptr : it->second.get();
  };
  if (engine::Value* allies = list_in(board, "allies"))
    for (const engine::Value& piece : *allies) {
      if (!piece.is_object()) continue;
      const std::int64_t id = engine::get_int(piece, "id");
      // Recorded even for the fallen and for pieces without a figure, so that nobody from the
      // board is also picked for the crowd.
      fighters.insert(id);
      BoardFigure* figure = figure_of(false, id);
      if (figure == nullptr) continue;
      // Walking home takes both hit points left and a resident of that id still in the village.
      const bool home = engine::get_int(piece, "hp") > 0 && watch.sim != nullptr &&
                        Residents::find_resident(*watch.sim, id) != nullptr;
      if (home)
        walkers.push_back(figure);
      else
        set_visible(world, figure->actor.root(), false);
    }
  if (engine::Value* foes = list_in(board, "foes"))
    for (const engine::Value& piece : *foes) {
      if (!piece.is_object()) continue;
      BoardFigure* figure = figure_of(true, engine::get_int(piece, "id"));
      if (figure == nullptr) continue;
      if (!won && engine::get_int(piece, "hp") > 0)
        raiders.push_back(figure);
      else
        set_visible(world, figure->actor.root(), false);
    }

  // The residents who stayed home come out to meet them.
  const std::size_t most = won ? T::HELD_CROWD : T::BREACHED_CROWD;
  if (watch.sim != nullptr && watch.sim->people.is_array())
    for (const engine::Value& person : watch.sim->people) {
      if (crowd.size() >= most) break;
      if (!person.is_object()) continue;
      if (fighters.count(engine::get_int(person, "id")) || engine::get_int(person, "hp") <= 0)
        continue;
      std::unique_ptr<BoardFigure> figure =
          field.make_actor(Defense::defender(person, 0), false, field.root);
      // Crowd figures belong to this march and are not in troops, so hide_labels does not reach
      // them.
      set_visible(world, figure->health, false);
      if (won && figure->actor.entered()) {
        auto gesture = std::make_shared<Gesture>();
        gesture->clap = true;
        figure->actor.animator()->add_hook(gesture);
        gestures.push_back(std::move(gesture));
      }
      crowd.push_back(std::move(figure));
    }

  // Held, the gateway stays open; breached, the doors stand to be broken down.
  set_visible(world, field.doors, !won);
  leaves_.clear();
  world.each([&](engine::NodeId id, const engine::Node3D& n) {
    // The zero check matters: with no doors node, the comparison would match nodes that have no
    // parent.
    if (field.doors != 0 && n.parent == field.doors) leaves_.push_back(id);
  });
  tilt_doors(0.0f);
  if (watch.camera != nullptr) {
    watch.camera->position = {0.3f, 3.8f, -14.5f};
    watch.camera->target = {3.5f, 0.45f, -7.9f};
  }
}

void CoastalHomecoming::march(BoardFigure& figure, engine::Vec3 from, engine::Vec3 to, float f,
                              bool run) {
  const float k = std::clamp(f, 0.0f, 1.0f);
  figure.actor.position = lerp(from, to, k);
  figure.actor.yaw = float(engine::steady_atan2(to.x - from.x, to.z - from.z));
  // The clip reads the unclamped f. A figure with f = -0.5 waits at its start in Idle, and one at
  // 1.2 stands idle at its end.
  const std::string clip = f <= 0.0f || f >= 1.0f ? "Idle" : run ? "ProjectWalk" : "Walk";
  if (figure.clip() != clip) figure.actor.play_motion(clip, 0.15f);
}

void CoastalHomecoming::finish() {
  finished_ = true;
  if (watch.field != nullptr && watch.world != nullptr) {
    engine::World& world = *watch.world;
    for (auto& figure : crowd)
      if (figure->actor.entered())
        for (const auto& gesture : gestures) figure->actor.animator()->remove_hook(gesture.get());
    set_visible(world, watch.field->doors, false);
    tilt_doors(0.0f);
  }
  gestures.clear();
  crowd.clear();
}

}  // namespace vellmar::view
