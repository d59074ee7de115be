// The floor's enemies in motion: the animals' and raiders' state machines (notice, chase, wind-up
// with its warnings, attack, recovery, and each kind's quirks), their figures, and every arrow
// and stone in flight with what it runs into.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/anim/blend_graph.hpp"
#include "engine/render/math3d.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/expedition/encounters.hpp"
#include "game/vellmar/models/view/range/range_effects.hpp"
#include "game/vellmar/models/view/range/slash_trail.hpp"
#include "game/vellmar/models/village_view/village_lighting.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/ui/range_expedition/range_vectors.hpp"

namespace vellmar {
namespace {

constexpr double PI = 3.141592653589793;
// A wind-up's last stretch: the glint shows and the figure wears the warning tint.
constexpr double WARN_WINDOW = 0.24;

using namespace range_vectors;
// The quarter turn (x, y) -> (y, -x).
MapPoint side_of(MapPoint a) { return {a.y, -a.x}; }
// Goes towards the goal by at most `by` and lands on it exactly when it is nearer than that, so a
// decaying speed ends at zero instead of swinging past. The second test avoids dividing by a zero
// length.
MapPoint move_toward(MapPoint v, MapPoint goal, double by) {
  const MapPoint d = minus(goal, v);
  const double l = length(d);
  if (l <= by || l <= 1e-12) return goal;
  return plus(v, times(d, by / l));
}
// The clamp on k matters for callers that pass 12 x dt: a long frame of 0.1 gives 1.2, which lands
// on the goal and doesn't overshoot it.
double lerp(double a, double b, double k) { return a + (b - a) * std::clamp(k, 0.0, 1.0); }

// The parameter (0..1) along a-b of its point closest to c.
double along(MapPoint a, MapPoint b, MapPoint c) {
  const MapPoint ab = minus(b, a);
  const double len2 = dot(ab, ab);
  // A segment without length answers 0, its start.
  return len2 > 1e-12 ? std::clamp(dot(minus(c, a), ab) / len2, 0.0, 1.0) : 0.0;
}
double segment_distance(MapPoint a, MapPoint b, MapPoint c) {
  return distance(plus(a, times(minus(b, a), along(a, b, c))), c);
}

// The closest approach of segments p-q and a-b: the distance and the parameter along p-q.
struct Approach {
  double gap = 0.0, s = 0.0;
};
Approach closest_approach(MapPoint p, MapPoint q, MapPoint a, MapPoint b) {
  const MapPoint d1 = minus(q, p), d2 = minus(b, a), r = minus(p, a);
  const double aa = dot(d1, d1), ee = dot(d2, d2), f = dot(d2, r);
  double s = 0.0, t = 0.0;
  // Segments that have shrunk to points are handled first, because their squared lengths are
  // divisors below.
  if (aa <= 1e-12 && ee <= 1e-12) return {distance(p, a), 0.0};
  if (aa <= 1e-12) {
    t = std::clamp(f / ee, 0.0, 1.0);
  } else {
    const double c = dot(d1, r);
    if (ee <= 1e-12) {
      s = std::clamp(-c / aa, 0.0, 1.0);
    } else {
      const double bb = dot(d1, d2), denom = aa * ee - bb * bb;
      // Solves for the nearest points of the two endless lines. Parallel lines have no single
      // answer, so s starts at 0 and moves only if t then falls outside its segment.
      s = denom > 1e-12 ? std::clamp((bb * f - c * ee) / denom, 0.0, 1.0) : 0.0;
      t = (bb * s + f) / ee;
      // Once t is pinned to an end of a-b, s must be solved again for that end. With p-q from
      // (0,0) to (2,0) and a-b from (1,1) to (1,3), t comes out at -0.5 and is set to 0; s becomes
      // 0.5 and the gap is 1.
      if (t < 0.0) {
        t = 0.0;
        s = std::clamp(-c / aa, 0.0, 1.0);
      } else if (t > 1.0) {
        t = 1.0;
        s = std::clamp((bb - c) / aa, 0.0, 1.0);
      }
    }
  }
  return {distance(plus(p, times(d1, s)), plus(a, times(d2, t))), s};
}

// Each raider kind's numbers (scout, knife, bow, chief).
struct RaiderKind {
  // A raider starts its wind-up within `reach`; `wind` and `recovery` are times in the unit of dt,
  // and the lane numbers size the warning mark on the ground.
  double reach, wind, recovery, lane_width, lane_length;
};
// Indexed by kind minus Encounters::SCOUT, so the rows must keep the order of the kinds.
constexpr std::array<RaiderKind, 4> RAIDERS = {{{1.1, 0.84, 0.86, 1.52, 1.1},
                                                {1.1, 0.84, 0.86, 1.52, 1.1},
                                                {7.2, 0.98, 1.15, 0.58, 7.6},
                                                {2.75, 0.98, 0.86, 1.72, 2.9}}};
constexpr double RAIDER_CHASE = 1.22, RAIDER_RALLIED_CHASE = 1.72;
// SLASH_OPEN_UNTIL is compared with the time left, not the time gone: of the 0.28 active, a slash
// can hit during the first 0.18.
constexpr double RAIDER_ACTIVE = 0.28, KNIFE_SECOND_WIND = 0.58, SLASH_OPEN_UNTIL = 0.1;
// The charge covers about 4.6 x 0.28 = 1.29, so a chief that starts 2.75 away from a player who
// stands still ends about 1.46 away, just inside the blow's 1.48. Changing one of these numbers
// means checking the others.
constexpr double CHIEF_CHARGE = 4.6, CHIEF_BLOW = 1.48, GONG_REACH = 5.0, RALLY = 1.8;

// Each animal kind's numbers (wolf, fox, doe, stag), then the charging stag's.
struct AnimalKind {
  // `notice` starts the chase, `reach` the wind-up and `contact` is how near the body must come to
  // hurt. The doe's contact is 0 because its thrown stone does the harm, and the fox has no lane
  // because its mark isn't sized by one.
  double notice, reach, active, contact, recovery, lane_width, lane_length, playback;
  const char* wind_clip;
  const char* attack_clip;
};
constexpr std::array<AnimalKind, 4> ANIMALS = {{
    {2.8, 0.72, 0.2, 0.84, 1.2, 0.9, 0.84, 2.7, "Idle_2_HeadLow", "Attack"},
    {2.1, 1.8, 0.18, 0.48, 0.7, 0.0, 0.0, 3.0, "Attack", "Attack"},
    {5.5, 4.4, 0.2, 0.0, 0.7, 0.82, 6.6, 1.0, "Idle_Headlow", "Attack_Kick"},
    {4.0, 0.85, 0.2, 0.98, 0.7, 1.25, 0.98, 2.8, "Walk", "Attack_Headbutt"},
}};
// Takes the place of the stag's whole row for a stag that charges.
constexpr AnimalKind CHARGER = {6.5, 4.5, 0.48, 0.98, 1.2, 1.25, 5.3, 2.8, "Walk", "Gallop_Jump"};
constexpr double ANIMAL_CHASE = 0.91, CHARGER_CHASE = 1.35, CHARGER_WIND = 1.2;
constexpr double CHARGER_SPEED = 11.0;
constexpr double FOX_UNDERGROUND = 1.65, FOX_LOCK = 0.32, FOX_SURFACE = 0.24;
// Digging at 1.15 for 1.65 covers about 1.9, so a fox that dives at its reach of 1.8 can just get
// to a player who stays put; one who walks off outlasts it.
constexpr double FOX_DIG_SPEED = 1.15, FOX_LOCK_REACH = 0.22, FOX_RETREAT = 0.32;

bool winding(const RangeExpedition::FloorEnemyRecord& e) { return e.state == "wind"; }

// How far a wind-up has come (0 to 1); 0 outside one.
double wind_progress(const RangeExpedition::FloorEnemyRecord& e, double fallback) {
  if (!winding(e)) return 0.0;
  // Uses the length stored when the wind-up began, since a second cut has a shorter one; the
  // fallback serves a record that never stored it. With a total of 0.84 and 0.21 left the result
  // is 0.75.
  const double total = e.wind_total > 0.0 ? std::max(0.01, e.wind_total) : fallback;
  return std::clamp(1.0 - e.t / total, 0.0, 1.0);
}

// The figure's turn about the up axis so its +z looks along `dir`.
float yaw_of(MapPoint dir) { return float(std::atan2(dir.x, dir.y)); }

}  // namespace

// Adding 99 before the whole-number division rounds up, where plain division would give 10 for a
// base of 8. An exact product is left alone: a base of 20 gives 2799 / 100 = 27.
int RangeExpedition::enemy_damage(const FloorEnemyRecord& enemy, int base) {
  // Whole numbers: 1.35 x 8 is 10.8 and hits for 11.
  return enemy.boss ? (base * 135 + 99) / 100 : base;
}

engine::Vec3 RangeExpedition::ease_squash(FloorEnemyRecord& enemy, engine::Vec3 goal, double ease) {
  // A blow's squash (set by the strike) and a wind-up's crouch share the one value.
  engine::Vec3& now = enemy.squash;
  now = {float(lerp(now.x, goal.x, ease)), float(lerp(now.y, goal.y, ease)),
         float(lerp(now.z, goal.z, ease))};
  return now;
}

// Worked out afresh on every step and not stored. The answer has to stay the same for a given
// enemy, because tick_animal picks its timings, speed and size by it, even halfway through an
// attack.
bool RangeExpedition::charging(const FloorEnemyRecord& enemy) const {
  return enemy.kind == Encounters::STAG && !enemy.boss && Encounters::charge_elite(depth, enemy.id);
}

void RangeExpedition::drop_enemy_marks(FloorEnemyRecord& enemy) {
  if (viewport3) {
    for (engine::NodeId mark : {enemy.footprint, enemy.warn})
      if (mark && viewport3->world.alive(mark)) viewport3->world.remove(mark);
  }
  // The ids are cleared even without a viewport, so a second call or a later tick can't touch
  // marks that are gone.
  enemy.footprint = enemy.warn = 0;
}

// --- One enemy's step ----------------------------------------------------------------------------

void RangeExpedition::tick_enemy(FloorEnemyRecord& enemy, double dt) {
  // Compares squares to save the root; a speed under about 0.03 counts as rest. The knockback goes
  // through move_point, so a blow can't drive an enemy into a wall, and it adds to whatever its
  // state does. A push of 3.4 dies out in 0.1.
  if (enemy.kb_vel.x * enemy.kb_vel.x + enemy.kb_vel.y * enemy.kb_vel.y > 0.001) {
    enemy.p = move_point(enemy.p, times(enemy.kb_vel, dt));
    enemy.kb_vel = move_toward(enemy.kb_vel, {0.0, 0.0}, 34.0 * dt);
  }
  if (enemy.flash_t > 0.0) {
    enemy.flash_t = std::max(0.0, enemy.flash_t - dt);
    // Removes the hit flash once, when it runs out. From then on the ticks below decide on the
    // tint, and they leave it alone while flash_t is above zero.
    if (enemy.flash_t <= 0.0) set_actor_overlay(enemy.node, nullptr);
  }
  if (enemy.kind <= Encounters::STAG)
    tick_animal(enemy, dt);
  else
    tick_raider(enemy, dt);
}

// Moves a chaser by `step`; when something blocks most of it, it slips sideways instead, the side
// chosen by its id so that a pack spreads around the obstacle.
static MapPoint chase_step(const RangeExpedition& screen, MapPoint from, MapPoint step, int id,
                           bool raider) {
  const MapPoint moved = screen.move_point(from, step);
  // A raider's step of 0.1 counts as blocked when it gained less than 0.068.
  if (distance(moved, from) >= (raider ? 0.68 : 0.65) * length(step)) return moved;
  const bool odd = id % 2 != 0;
  const double sign = raider ? (odd ? 1.0 : -1.0) : (odd ? -1.0 : 1.0);
  // The sidestep starts from the old place, so the little ground won by the blocked step is given
  // up for a full step to the side.
  return screen.move_point(from, times(side_of(step), sign));
}

// --- Raiders -------------------------------------------------------------------------------------

void RangeExpedition::tick_raider(FloorEnemyRecord& e, double dt) {
  const int kind = std::clamp(e.kind, Encounters::SCOUT, Encounters::CHIEF);
  const RaiderKind& k = RAIDERS[std::size_t(kind - Encounters::SCOUT)];
  const bool bow = kind == Encounters::ARCHER, chief = kind == Encounters::CHIEF;
  const bool slasher = !bow && !chief;
  // Kept to work out the gait from the ground covered in this step. It is read after the
  // knockback, so being thrown doesn't make the legs run.
  const MapPoint start = e.p;
  const MapPoint toward = unit(minus(pos, e.p));
  const double dist = distance(pos, e.p);
  e.rally = std::max(0.0, e.rally - dt);
  e.t -= dt;
  RaiderModel* model = nullptr;
  // Without a model the state machine runs just the same; only the clips and the figure are
  // skipped.
  if (const auto m = raiders.find(e.node); m != raiders.end()) model = &m->second;
  const auto strike_clip = [&] {
    if (model && model->mixer) model->mixer->fire("strike");
  };
  const auto begin_wind = [&](double seconds) {
    e.state = "wind";
    // wind_total keeps the full length while t counts down, which is what wind_progress divides
    // by.
    e.t = e.wind_total = seconds;
    e.glinted = false;
  };

  if (e.state == "roam") {
    if (dist < RAIDER_AGGRO || e.alerted) {
      e.dir = toward;
      // A raider in reach but behind cover keeps walking, because from there its blow or arrow
      // would be stopped.
      if (dist > k.reach || land.occludes(e.p, pos)) {
        const double speed = e.rally > 0.0 ? RAIDER_RALLIED_CHASE : RAIDER_CHASE;
        e.p = chase_step(*this, e.p, times(toward, dt * speed), e.id, true);
      } else {
        begin_wind(k.wind);
        // The kind after the scout gets a second cut; the others have one attack for each wind-up.
        e.combo = kind == Encounters::SCOUT + 1 ? 1 : 0;
        e.hit = false;
        // The archer's clip begins with the draw, while the others start theirs with the blow
        // itself, further down.
        if (bow) {
          combat_sound("bow_draw", e.p, 1.05, -2.0);
          strike_clip();
        }
      }
    }
  } else if (e.state == "wind") {
    // The scout circles while it winds up, but its direction stays as it was set at the start, so
    // the blow doesn't follow the player.
    if (kind == Encounters::SCOUT) e.p = move_point(e.p, times(side_of(e.dir), 0.35 * dt));
    if (!e.glinted && e.t <= WARN_WINDOW) {
      e.glinted = true;
      spawn_glint(e.p, 0.86);
    }
    if (e.t <= 0.0) {
      e.state = "active";
      e.t = RAIDER_ACTIVE;
      if (chief) {
        combat_sound("rally_gong", e.p);
        if (effects && viewport3 && world && viewport3->world.alive(world)) {
          // The gong's ring widens from a fifth of a cell to the rally's reach.
          const engine::NodeId ring = effects->warning(world, true);
          effects->update_warning(ring, 1.0f, 1.0f);
          const engine::Vec3 at = floor_point(e.p, 0.085);
          // Captures by value, since the animation calls it long after this step. It is run once
          // by hand so that the ring doesn't show at full size for a frame.
          const auto spread = [at, ring](engine::World& w, float f) {
            const float eased = 1.0f - (1.0f - f) * (1.0f - f);
            const float r = 0.2f + (float(GONG_REACH) - 0.2f) * eased;
            w.set_transform(ring, engine::compose(at, engine::Mat4{}, {r, 1.0f, r}));
          };
          spread(viewport3->world, 0.0f);
          viewport3->world.animate_and_free(ring, 0.3f, spread);
        }
        ++gong_rings;
        for (FloorEnemyRecord& r : tracks) {
          // Animals ignore the gong. The chief is in its own range, so it rallies itself too and
          // its coming blow gains the extra 2.
          if (r.kind < Encounters::SCOUT || distance(r.p, e.p) > GONG_REACH) continue;
          r.rally = RALLY;
          burst(r.p, times(toward, -1.0), "#e4b860", 6, 0.62);
        }
      } else if (bow) {
        // The arrow flies along the direction fixed when the draw began, so a player who moved
        // aside is missed. The base grows by 1 for each 18 of depth: 12 at depth 36.
        launch(e.p, e.dir, 10.5, enemy_damage(e, 10 + depth / 18), true, true);
        release_string(e.p, 1.04);
      } else {
        // For the knife, combo is 1 during the first cut and 0 during the second, so the second
        // gets the other swing.
        e.slash_step = kind == Encounters::SCOUT + 1 && e.combo == 0 ? 2 : 1;
        // The slash keeps its origin and facing, so that hits are judged by the arc that was
        // drawn.
        e.slash_origin = e.p;
        e.slash_face = e.dir;
        combat_sound("blade_swing", e.p, e.slash_step == 2 ? 1.03 : 0.94, -2.0);
        if (viewport3 && world && viewport3->world.alive(world))
          Slash::swing(viewport3->world, world, floor_point(e.p, 0.0), e.dir, e.slash_step, 0);
      }
      if (!bow) strike_clip();
    }
  } else if (e.state == "active") {
    // The archer does nothing more here, because its harm travels with the arrow.
    if (!bow) {
      if (chief) e.p = move_point(e.p, times(e.dir, CHIEF_CHARGE * dt));
      bool reaches = false;
      MapPoint origin = e.p;
      if (slasher) {
        origin = e.slash_origin;
        reaches = e.t >= SLASH_OPEN_UNTIL &&
                  Slash::reaches(minus(pos, e.slash_origin), e.slash_face, e.slash_step);
      } else {
        // The chief must be near and have the player in the front half of its view; one it has run
        // past isn't hit.
        reaches = distance(pos, e.p) < std::min(k.reach, CHIEF_BLOW) &&
                  dot(e.dir, unit(minus(pos, e.p))) >= 0.0;
      }
      // Each swing hurts once at most, and cover between the swing's origin and the player stops
      // it.
      if (!e.hit && reaches && !land.occludes(origin, pos)) {
        e.hit = true;
        // At depth 32 a rallied raider deals 9 + 2 + 2 = 13, and a boss 18 after rounding up.
        injured(enemy_damage(e, 9 + depth / 16 + (e.rally > 0.0 ? 2 : 0)), e.dir,
                chief ? 6.0 : 3.0);
      }
    }
    if (e.t <= 0.0) {
      // The second cut takes new aim at the player and clears the hit flag, so both cuts of one
      // combo can land.
      if (e.combo > 0) {
        --e.combo;
        e.dir = unit(minus(pos, e.p));
        begin_wind(KNIFE_SECOND_WIND);
        e.hit = false;
      } else {
        e.state = "recover";
        e.t = k.recovery;
      }
    }
  } else if (e.state == "recover") {
    // An archer with the player closer than 2 backs off slowly while it recovers.
    if (bow && dist < 2.0) e.p = move_point(e.p, times(e.dir, -0.45 * dt));
    if (e.t <= 0.0) e.state = "roam";
  }

  // The figure: its gait, stance, crouch, lean, warning tint and lane.
  const bool wind = winding(e);
  const double w = wind_progress(e, 0.84);
  const engine::Vec3 crouch =
      wind ? engine::Vec3{float(1.0 + 0.07 * w), float(1.0 - 0.09 * w), float(1.0 + 0.07 * w)}
           : engine::Vec3{1.0f, 1.0f, 1.0f};
  const double ease = 12.0 * dt;
  const engine::Vec3 squash = ease_squash(e, crouch, ease);
  const double pitch = wind ? -0.16 * w : e.state == "active" ? 0.14 : 0.0;
  const float yaw = yaw_of(e.dir.x == 0.0 && e.dir.y == 0.0 ? MapPoint{0.0, 1.0} : e.dir);
  if (model && model->figure) {
    if (model->mixer) {
      // Turns the ground covered into a share of full pace: a chase at 1.22 gives about 0.5 and a
      // rallied one at 1.72 about 0.7. A raider held up by an obstacle slows its legs as well.
      const double pace = std::clamp(distance(start, e.p) / (std::max(dt, 1e-6) * 2.45), 0.0, 1.0);
      model->mixer->set_blend("gait", float(lerp(model->mixer->blend_amount("gait"), pace, ease)));
    }
    model->figure->position = floor_point(e.p, 0.0);
    model->figure->yaw = yaw;
    model->figure->stretch = squash;
    // The lean tips the whole figure about its feet, so it rides on the holder.
    if (engine::Node3D* holder = viewport3 ? viewport3->world.node(e.node) : nullptr) {
      const engine::Vec3 feet = model->figure->position;
      // Read from the inside out: move the feet to the origin, undo the yaw, tip, turn back and
      // return. Without undoing the yaw the lean would go along a fixed world direction instead of
      // the way the figure faces.
      holder->transform = engine::multiply(
          engine::translation(feet),
          engine::multiply(
              engine::rotation(yaw, {0.0f, 1.0f, 0.0f}),
              engine::multiply(engine::rotation(float(pitch), {1.0f, 0.0f, 0.0f}),
                               engine::multiply(engine::rotation(-yaw, {0.0f, 1.0f, 0.0f}),
                                                engine::translation(-feet)))));
    }
  }
  // The white flash of a fresh blow comes before the warning tint, and passing nullptr takes the
  // tint off again once the wind-up ends.
  if (e.flash_t <= 0.0) set_actor_overlay(e.node, wind && e.t <= WARN_WINDOW ? flash_warn_mat : nullptr);
  if (engine::Node3D* lane = viewport3 ? viewport3->world.node(e.warn) : nullptr) {
    lane->visible = wind;
    if (wind) {
      lane->transform = engine::compose(floor_point(e.p, 0.08),
                                        engine::rotation(yaw, {0.0f, 1.0f, 0.0f}),
                                        {float(k.lane_width), 1.0f, float(k.lane_length)});
      // The lane's last brightening starts at 72 % of the wind-up. For one of 0.84 that leaves
      // 0.235, so it comes together with the glint.
      if (effects)
        effects->update_warning(e.warn, float(w), float(smoothstep(0.72, 1.0, w)),
                                {float(k.lane_width), float(k.lane_length)});
    }
  }
}

// --- Animals -------------------------------------------------------------------------------------

void RangeExpedition::tick_animal(FloorEnemyRecord& e, double dt) {
  const int kind = std::clamp(e.kind, 0, Encounters::STAG);
  const bool charger = charging(e);
  const bool fox = kind == 1, doe = kind == 2, wolf = kind == Encounters::WOLF;
  const AnimalKind& k = charger ? CHARGER : ANIMALS[std::size_t(kind)];
  const double wind_length = charger ? CHARGER_WIND : ANIMAL_WIND[std::size_t(kind)];
  const MapPoint start = e.p;
  const MapPoint toward = unit(minus(pos, e.p));
  const double dist = distance(pos, e.p);
  // The old timer lets the soil effects below notice when the countdown crosses a mark, so they
  // keep their rhythm at any frame rate.
  const double t_before = e.t;
  e.t -= dt;

  if (e.state == "roam") {
    if (dist < k.notice || e.alerted) {
      e.dir = toward;
      if (dist > k.reach || land.occludes(e.p, pos)) {
        const double speed = charger ? CHARGER_CHASE : ANIMAL_CHASE;
        e.p = chase_step(*this, e.p, times(toward, dt * speed), e.id, false);
      } else {
        e.state = "wind";
        e.t = e.wind_total = wind_length;
        e.glinted = false;
        static constexpr std::array<const char*, 4> CALLS = {"wolf_warn", "soil_hit", "hoof", "hoof"};
        combat_sound(CALLS[std::size_t(kind)], e.p, kind == Encounters::STAG ? 0.88 : 1.0);
        // Remembers where the player stands now, which is where a charger will run when the
        // wind-up ends.
        e.target = pos;
        e.hit = false;
      }
    } else if (wolf) {
      // Pacing beside its den, turning at either end or when something is in the way.
      if (!e.den) e.den = e.p;
      // The wolf walks between two points 0.85 to either side of the place where it first paced.
      const MapPoint goal = plus(*e.den, {e.outward ? 0.85 : -0.85, 0.0});
      const MapPoint wanted = minus(move_toward(e.p, goal, 0.34 * dt), e.p);
      const MapPoint moved = move_point(e.p, wanted);
      const double covered = distance(moved, e.p);
      // Less than 60 % of the wanted step counts as blocked, so the wolf turns back and doesn't
      // push on against an obstacle.
      if (distance(moved, goal) <= 0.04 || covered < 0.6 * length(wanted)) e.outward = !e.outward;
      if (covered > 1e-9) e.dir = unit(minus(moved, e.p));
      e.p = moved;
    }
  } else if (e.state == "wind") {
    // The floor of 9 x t changes nine times per unit of time, and each change throws one clod.
    if (fox && std::floor(9.0 * e.t) != std::floor(9.0 * t_before))
      throw_soil(plus(e.p, times(e.dir, 0.28)), false);
    if (charger) e.p = move_point(e.p, times(e.dir, -0.45 * dt));
    if (!fox && !e.glinted && e.t <= WARN_WINDOW) {
      e.glinted = true;
      spawn_glint(e.p, 0.66);
    }
    if (e.t <= 0.0) {
      e.state = "active";
      e.t = k.active;
      if (charger || doe) throw_soil(minus(e.p, times(e.dir, 0.22)), false);
      if (fox) {
        // Overrides the state set just above: the fox attacks only after it has dug, locked on and
        // surfaced.
        e.state = "burrow";
        e.t = FOX_UNDERGROUND;
      } else if (doe) {
        combat_sound("stone_hit", e.p, 1.17, -3.0);
        launch(e.p, e.dir, 7.8, enemy_damage(e, 11 + depth / 18), true, false);
      } else if (charger) {
        combat_sound("hoof", e.p, 1.1);
        combat_sound("brush_dash", e.p);
        // The charge runs at where the player stood when the wind-up began.
        const MapPoint aim = unit(minus(e.target.value_or(pos), e.p));
        // If the remembered spot is the charger's own place there is no direction to take, so it
        // keeps the old one.
        if (aim.x != 0.0 || aim.y != 0.0) e.dir = aim;
      }
    }
  } else if (e.state == "burrow") {
    e.dir = toward;
    // Capped by the distance left, so the fox stops under the player and doesn't swing back and
    // forth past him.
    e.p = move_point(e.p, times(toward, std::min(dist, FOX_DIG_SPEED * dt)));
    if (distance(e.p, pos) <= FOX_LOCK_REACH && !land.occludes(e.p, pos)) {
      // From here the fox stays put. The player has 0.32 + 0.24 = 0.56 to get more than 0.48 away
      // from the marked spot.
      e.state = "lock";
      e.t = FOX_LOCK;
      if (effects && viewport3 && world && viewport3->world.alive(world)) {
        // A ring left from an earlier dive goes first, since the field can hold only one id.
        if (e.footprint && viewport3->world.alive(e.footprint)) viewport3->world.remove(e.footprint);
        e.footprint = effects->warning(world, true);
        viewport3->world.set_transform(
            e.footprint, engine::compose(floor_point(e.p, 0.04), engine::Mat4{}, {0.48f, 1.0f, 0.48f}));
        effects->update_warning(e.footprint, 0.12f, 0.45f);
      }
    } else if (e.t <= 0.0) {
      // A fox that ran out of time comes up without attacking and goes straight to its recovery.
      e.state = "retreat";
      e.t = FOX_RETREAT;
    }
  } else if (e.state == "retreat") {
    if (e.t <= 0.0) {
      e.state = "recover";
      e.t = k.recovery;
    }
  } else if (e.state == "lock") {
    if (e.t <= 0.0) {
      e.state = "emerge";
      e.t = FOX_SURFACE;
      combat_sound("soil_hit", e.p, 0.82, 2.0);
      throw_soil(e.p, true);
      throw_soil(minus(e.p, times(e.dir, 0.12)), false, times(e.dir, -1.0));
    }
  } else if (e.state == "emerge") {
    if (e.t <= 0.0) {
      e.state = "active";
      e.t = k.active;
      if (viewport3 && e.footprint && viewport3->world.alive(e.footprint))
        viewport3->world.remove(e.footprint);
      e.footprint = 0;
    }
  } else if (e.state == "active") {
    if (charger) e.p = move_point(e.p, times(e.dir, CHARGER_SPEED * dt));
    if (!doe && !e.hit) {
      const MapPoint to_player = unit(minus(pos, e.p));
      // A fox bursts up from below, so it hits all round; the others need the player in front of
      // them.
      const bool in_front = fox || dot(e.dir, to_player) >= 0.0;
      if (distance(pos, e.p) < k.contact && in_front && !land.occludes(e.p, pos)) {
        e.hit = true;
        // At depth 30 a wolf deals 6 + 2 = 8 and the others 11 + 2 = 13. The fox throws the player
        // away from itself, while the others push along their run.
        injured(enemy_damage(e, (wolf ? 6 : 11) + depth / 15), fox ? to_player : e.dir,
                charger ? 7.2 : 3.0);
      }
    }
    if (e.t <= 0.0) {
      e.state = "recover";
      e.t = k.recovery;
      if (charger) {
        throw_soil(e.p, false);
        combat_sound("land_thud", e.p, 0.88);
      }
    }
  } else if (e.state == "recover") {
    // The doe shifts sideways as it recovers, which spoils a straight aim at it.
    if (doe) e.p = move_point(e.p, times(side_of(e.dir), 0.45 * dt));
    if (e.t <= 0.0) e.state = "roam";
  }

  // The figure: its place and leap, clip, crouch, turn, tint, the fox's dive, and the marks.
  engine::World* w3 = viewport3 ? &viewport3->world : nullptr;
  engine::Node3D* figure = w3 ? w3->node(e.node) : nullptr;
  const bool wind = winding(e);
  const double w = wind_progress(e, wind_length);
  // Emerging and retreating aren't included, so the fox is visible while it rises out of the
  // ground.
  const bool under = fox && (e.state == "burrow" || e.state == "lock");
  if (effects && figure) {
    const double speed = distance(start, e.p) / std::max(dt, 1e-6);
    std::string clip = speed > 0.1 ? "Walk" : "Idle";
    double playback = 1.0;
    if (wind) {
      // The kick clip starts 0.3 before the wind-up ends, so that the leg is already moving when
      // the stone leaves.
      clip = doe && e.t <= 0.3 ? "Attack_Kick" : k.wind_clip;
    } else if (e.state == "active") {
      clip = k.attack_clip;
      playback = k.playback;
    } else if (e.state == "emerge") {
      clip = "Gallop_Jump";
    }
    effects->animate(e.node, clip, float(playback));
  }
  double lift = 0.0, pitch = wind ? 0.22 * w : 0.0;
  // The leap is half a sine over the active time: 0 at both ends and 0.28 in the middle.
  if (charger && e.state == "active") lift = 0.28 * std::sin(PI * std::clamp(e.t / CHARGER.active, 0.0, 1.0));
  if (fox) {
    // How deep the fox is, from 0 on the floor to 1 at 1.32 below it. Diving follows the wind-up
    // upwards; emerging and retreating follow the falling timer back to 0, so halfway through a
    // retreat the lift is -0.66.
    double s = 0.0;
    if (wind) s = smoothstep(0.0, 1.0, w);
    else if (under) s = 1.0;
    else if (e.state == "emerge") s = smoothstep(0.0, 1.0, e.t / FOX_SURFACE);
    else if (e.state == "retreat") s = smoothstep(0.0, 1.0, e.t / FOX_RETREAT);
    lift = -1.32 * s;
    // The dive's tilt is greatest halfway and gone at both ends, so the fox is level when it digs
    // and when it stands.
    pitch += 0.56 * std::sin(PI * s);
  }
  // The fox is left out because it sinks during its wind-up, and a crouch would distort the dive.
  const engine::Vec3 crouch =
      wind && !fox ? engine::Vec3{float(1.0 + 0.09 * w), float(1.0 - 0.1 * w), float(1.0 + 0.06 * w)}
                   : engine::Vec3{1.0f, 1.0f, 1.0f};
  const double ease = 12.0 * dt;
  const engine::Vec3 squash = ease_squash(e, crouch, ease);
  const MapPoint facing = e.dir.x == 0.0 && e.dir.y == 0.0 ? MapPoint{0.0, 1.0} : e.dir;
  // A doe turns its back to kick.
  const float yaw = yaw_of(facing) + (doe && (wind || e.state == "active") ? float(PI) : 0.0f);
  if (figure) {
    const float grow = e.boss ? 1.38f : charger ? 1.4f : 1.0f;
    figure->visible = !under;
    figure->transform = engine::compose(
        floor_point(e.p, lift),
        engine::multiply(engine::rotation(yaw, {0.0f, 1.0f, 0.0f}),
                         engine::rotation(float(pitch), {1.0f, 0.0f, 0.0f})),
        {grow * squash.x, grow * squash.y, grow * squash.z});
  }
  if (e.flash_t <= 0.0)
    set_actor_overlay(e.node, wind && !fox && e.t <= WARN_WINDOW ? flash_warn_mat : nullptr);
  engine::Node3D* mark = w3 ? w3->node(e.warn) : nullptr;
  if (fox) {
    if (mark) {
      mark->visible = under;
      if (under) {
        // The mound heaves about four and a half times per unit of time while the fox is below.
        const double pulse = std::sin(28.0 * e.t);
        mark->transform = engine::compose(floor_point(e.p, 0.025 + 0.018 * pulse),
                                          engine::rotation(yaw_of(facing), {0.0f, 1.0f, 0.0f}),
                                          {1.0f, float(1.0 + 0.22 * pulse), 1.0f});
      }
    }
    if (e.state == "burrow" && std::floor(6.0 * e.t) != std::floor(6.0 * t_before))
      throw_soil(minus(e.p, times(e.dir, 0.18)), false, times(e.dir, -1.0), true);
    // The ring fills as the lock runs down, showing how soon the fox will break out.
    if (e.state == "lock" && effects && e.footprint)
      effects->update_warning(e.footprint, float(1.0 - std::clamp(e.t / FOX_LOCK, 0.0, 1.0)), 1.0f);
  } else if (mark) {
    mark->visible = wind;
    if (wind) {
      mark->transform = engine::compose(floor_point(e.p, 0.08),
                                        engine::rotation(yaw_of(facing), {0.0f, 1.0f, 0.0f}),
                                        {float(k.lane_width), 1.0f, float(k.lane_length)});
      if (effects)
        effects->update_warning(e.warn, float(w), float(smoothstep(0.72, 1.0, w)),
                                {float(k.lane_width), float(k.lane_length)});
    }
  }
}

// --- Projectiles -------------------------------------------------------------------------------

void RangeExpedition::tick_arrow(const ProjectileRecord& projectile, double dt) {
  // A shot with a model is known by its node. One without can only be told by its place and its
  // remaining time, so both must match exactly.
  const auto same = [](const ProjectileRecord& a, const ProjectileRecord& b) {
    return a.node != 0 ? a.node == b.node : b.node == 0 && a.p == b.p && a.ttl == b.ttl;
  };
  // The caller's record may be out of date, so the live one is looked up first and a shot that is
  // already spent does nothing.
  auto live = std::find_if(arrows.begin(), arrows.end(),
                           [&](const ProjectileRecord& a) { return same(projectile, a); });
  if (live == arrows.end()) return;
  ProjectileRecord a = *live;
  const MapPoint from = a.p;
  a.p = plus(a.p, times(a.dir, a.speed * dt));
  a.ttl -= dt;
  *live = a;
  // The moved shot has been stored by now, so a shot without a model is still found by its new
  // place and time. Each use below is followed by a return, which keeps a shot from hitting twice.
  const auto spend = [&] {
    if (a.node != 0 && viewport3 && viewport3->world.alive(a.node)) viewport3->world.remove(a.node);
    const auto it = std::find_if(arrows.begin(), arrows.end(),
                                 [&](const ProjectileRecord& r) { return same(a, r); });
    if (it != arrows.end()) arrows.erase(it);
  };
  if (a.ttl <= 0.0) {
    spend();
    return;
  }
  const MapPoint to = a.p;
  const double span = distance(from, to);
  // 2. The nearest solid thing on the way: the floor's edge, a barrier, a lode or a boulder.
  double nearest = INF;
  MapPoint contact{0.0, 0.0};
  std::string material;
  // Keeps the candidate nearest to the start of this step; on a tie the one offered first stays.
  const auto consider = [&](double s, const std::string& what) {
    if (s * span >= nearest) return;
    nearest = s * span;
    contact = plus(from, times(minus(to, from), s));
    material = what;
  };
  const int samples = std::max(1, int(std::ceil(span / 0.2)));
  for (int i = 1; i <= samples; ++i) {
    // Samples the path each 0.2 and always at its end: a span of 0.5 is tested at 0.4, 0.8 and 1.0
    // of the way. The tiny floor avoids dividing by zero when the shot hasn't moved.
    const double s = std::min(1.0, 0.2 * i / std::max(span, 1e-9));
    if (land.outside_fence(plus(from, times(minus(to, from), s)), 0.0)) {
      consider(s, "stone_hit");
      // Later samples lie farther along, so the first one outside is the one that counts.
      break;
    }
  }
  for (const BarrierRecord& b : land.cover) {
    // Tests the whole path against the barrier's centre line, so a fast arrow can't skip a thin
    // barrier between two frames.
    const Approach near = closest_approach(from, to, b.a, b.b);
    if (near.gap < b.r) consider(near.s, b.impact.empty() ? "wood_hit" : b.impact);
  }
  for (const FloorLodeRecord& l : rocks)
    if (segment_distance(from, to, l.p) < LODE_RADIUS) consider(along(from, to, l.p), "stone_hit");
  for (const FloorBoulderRecord& b : boulders)
    if (segment_distance(from, to, b.p) < BOULDER_RADIUS)
      consider(along(from, to, b.p), "stone_hit");
  if (!material.empty()) {
    combat_sound(material, contact, 1.1, -4.0);
    burst(contact, times(a.dir, -1.0), material == "wood_hit" ? "#efd69a" : "#bdb59c", 4, 0.16);
    spend();
    return;
  }
  // 3. A jar or crate: the player's arrow breaks it, an enemy's shot only knocks on it.
  const std::vector<FloorContainerRecord> standing = containers;
  // Walks a copy, as breaking a container may change the live list.
  for (const FloorContainerRecord& c : standing) {
    if (segment_distance(from, to, c.p) >= CACHE_RADIUS) continue;
    if (a.enemy)
      combat_sound(c.kind == "trail_crate" ? "wood_hit" : "stone_hit", c.p, 1.08, -4.0);
    else
      break_container(c.id, a.dir);
    spend();
    return;
  }
  // 4. The player, or the first enemy above ground.
  if (a.enemy) {
    if (segment_distance(from, to, pos) < 0.48) {
      // The shot is removed before the blow is dealt, so nothing set off by the injury finds it
      // still in flight.
      spend();
      injured(a.damage, a.dir, 3.0);
      return;
    }
  } else {
    const std::vector<FloorEnemyRecord> targets = tracks;
    for (const FloorEnemyRecord& t : targets) {
      if (t.state == "burrow" || segment_distance(from, to, t.p) >= 0.58) continue;
      spend();
      // The copy in the loop only serves the search; the strike must reach the live record, found
      // again by its id.
      const auto hit = std::find_if(tracks.begin(), tracks.end(),
                                    [&](const FloorEnemyRecord& r) { return r.id == t.id; });
      if (hit != tracks.end()) strike(*hit, a.damage, a.dir, a.charged ? 0.56 : 0.36, false, a.charged);
      return;
    }
  }
  // 5. The model follows; a stone tumbles forward.
  if (engine::Node3D* n = viewport3 ? viewport3->world.node(a.node) : nullptr) {
    engine::Mat4 turn = engine::rotation(yaw_of(a.dir), {0.0f, 1.0f, 0.0f});
    if (a.stone) {
      // A stone keeps the turn it already has: its old position is cleared from the matrix and a
      // little more spin is added about its own x axis, so the tumbling builds up from step to
      // step.
      turn = n->transform;
      turn.m[12] = turn.m[13] = turn.m[14] = 0.0f;
      turn = engine::multiply(turn, engine::rotation(float(14.0 * dt), {1.0f, 0.0f, 0.0f}));
    }
    n->transform = engine::multiply(engine::translation(floor_point(a.p, PROJECTILE_HEIGHT)), turn);
  }
}

}  // namespace vellmar
