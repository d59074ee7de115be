// The hero's fighting on a floor (the three-cut combo with its dash strike, the bow's release),
// the projectiles everyone launches, the collision-resolving movement every mover obeys, and the
// small effects these share: sparks, thrown soil and a clip restart.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/hash.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/math3d.hpp"
#include "engine/render/primitives.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/models/view/range/range_effects.hpp"
#include "game/vellmar/models/view/range/slash_trail.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/ui/range_expedition/range_vectors.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using namespace range_vectors;

// The distance from c to the segment a-b.
double segment_distance(MapPoint a, MapPoint b, MapPoint c) {
  const MapPoint ab = minus(b, a);
  const double len2 = dot(ab, ab);
  // A segment shorter than about a millionth of a unit has no usable direction, so t stays 0 and
  // the result is the distance to a. For longer ones the clamp keeps the foot of the perpendicular
  // between the two ends.
  const double t = len2 > 1e-12 ? std::clamp(dot(minus(c, a), ab) / len2, 0.0, 1.0) : 0.0;
  return distance(plus(a, times(ab, t)), c);
}

// A smoothstep from 0 at a to 1 at b, flat at both ends, so poses start and stop without a jerk.
// The two limits must differ because their difference is the divisor. For example, ease(0.1, 1.0,
// 0.55) has t = 0.5 and returns 0.5.
double ease(double a, double b, double x) {
  const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// Pushes p out to `clearance` from `centre` when it came closer than that and closer than the
// mover's start: obstacles only push a mover that is getting nearer to them.
bool push_out(MapPoint& p, MapPoint from, MapPoint centre, double clearance) {
  const double near = distance(p, centre);
  // Comparing with the start as well lets a mover that already stands too close walk out: with a
  // clearance of 0.5, a step from 0.2 away to 0.3 away passes untouched, while one from 0.4 to 0.3
  // is pushed back to 0.5.
  if (near >= clearance || near >= distance(from, centre)) return false;
  MapPoint away = unit(minus(p, centre));
  // A point exactly on the centre gives no direction, so the mover goes back out on the side it
  // came from.
  if (away.x == 0.0 && away.y == 0.0) away = unit(minus(from, centre));
  if (away.x == 0.0 && away.y == 0.0) return false;
  p = plus(centre, times(away, clearance));
  return true;
}

// Reads "#rrggbb" as one 24-bit number; text of another length or without the leading # comes out
// white.
engine::Color colour_of(const std::string& hex) {
  unsigned value = 0xffffff;
  if (hex.size() == 7 && hex[0] == '#') value = unsigned(std::stoul(hex.substr(1), nullptr, 16));
  return engine::Color::rgb8(value);
}

}  // namespace

double RangeExpedition::body_radius(const FloorEnemyRecord& enemy) {
  static constexpr std::array<double, 8> RADII = {0.19, 0.14, 0.22, 0.24,
                                                  0.17, 0.17, 0.17, 0.19};
  // The clamp makes a kind outside the table borrow the nearest end's radius instead of reading
  // past it. A boss of kind 0 gets 0.19 x 1.38 = 0.262, the factor its figure also grows by in
  // tick_animal.
  const double r = RADII[std::size_t(std::clamp(enemy.kind, 0, 7))];
  return enemy.boss ? r * 1.38 : r;
}

// --- The cut -----------------------------------------------------------------------------------

void RangeExpedition::pose_cut(double dt) {
  // A negative cut_age means that no cut is running.
  if (cut_age < 0.0) return;
  cut_age += dt;
  const double w = cut_phase[0], a = cut_phase[1], r = cut_phase[2];
  double fraction = 0.0;
  if (cut_age < w) {
    // The clip is driven by phase rather than by its own clock: the wind-up covers its first 35 %,
    // the active time goes on to 74 % and the recovery plays the rest. With w = 0.1 and a = 0.1,
    // an age of 0.15 lands on 0.35 + 0.39 x 0.5 = 0.545. The small floors keep a phase of zero
    // length from dividing by zero.
    fraction = 0.35 * ease(0.0, 1.0, cut_age / std::max(w, 0.001));
  } else if (cut_age < w + a) {
    fraction = 0.35 + 0.39 * (cut_age - w) / std::max(a, 0.001);
  } else {
    const double rest = std::clamp((cut_age - w - a) / std::max(r, 0.001), 0.0, 1.0);
    fraction = 0.74 + 0.26 * ease(0.1, 1.0, rest);
  }
  if (hero_figure && hero_figure->animator()) {
    engine::ClipPlayer& player = hero_figure->animator()->player();
    // Another clip may have taken over the figure in the meantime, and it must not be dragged
    // along by the cut's timing.
    if (player.current() == cut_clip)
      player.seek(float(player.length() * std::clamp(fraction, 0.0, 0.999)));
  }
  if (!cut_hit) {
    // This comes before the end test below, so one long frame that jumps over the whole active
    // time still resolves the cut once.
    if (cut_age >= w) {
      cut_hit = true;
      resolve_cut();
    }
  } else if (cut_age < w + a) {
    // Whoever walks into the arc during the active time is still struck, once per cut.
    strike_cut_targets();
  }
  if (cut_age >= w + a + r) {
    // The dash flag lasts as long as the cut, since each later strike in the active time reads it
    // again.
    cut_age = -1.0;
    dash_strike_active = false;
  }
}

// Runs once per cut, at the end of the wind-up. The order matters: the hero steps first, then the
// arc's origin is fixed at the new place, and the target list is emptied before anything is
// struck.
void RangeExpedition::resolve_cut() {
  const int step = chain;
  const bool dash = dash_strike_active;
  // 1. The step forward and the lunge (the frame loop lets the lunge decay).
  const MapPoint dir = Slash::effective_face(face);
  // A finisher outranks a dash here and in the push of strike_cut_targets, so a cut that is both
  // uses the finisher's numbers.
  const double forward = finisher ? 0.16 : dash ? 0.14 : 0.09;
  const double lunge = finisher ? 5.2 : dash ? 4.4 : 3.3;
  pos = move_point(pos, times(dir, forward));
  lunge_vel = times(dir, lunge);
  // 2.
  cut_origin = pos;
  // Enemies struck by the previous cut are still listed here; without the reset this cut would
  // pass over them.
  cut_targets.clear();
  // 3.
  slash_trail();
  // 4. The swish and the hero's effort.
  combat_sound("blade_swing", pos, finisher ? 0.84 : 1.02 + 0.04 * step);
  // A missing simulation or appearance leaves the text empty, and whatever isn't "F" takes the "m"
  // voice. A finisher by an "F" hero asks for effort_f_2.
  const std::string sex =
      sim && engine::find(sim->player, "appearance")
          ? engine::get_text(*engine::find(sim->player, "appearance"), "sex")
          : std::string();
  const int voice = (finisher || dash || step == 1) ? 2 : 1;
  combat_sound(std::string("effort_") + (sex == "F" ? "f" : "m") + "_" + std::to_string(voice),
               pos, effect_draws.range_real(0.96, 1.04), (finisher || dash) ? 0.0 : -2.0);
  // 5. Jars and crates in reach and in sight break away from the hero.
  const std::vector<FloorContainerRecord> standing = containers;
  // The loop walks a copy, so break_container may change the live list without upsetting the
  // iteration.
  for (const FloorContainerRecord& c : standing) {
    if (!Slash::touches_body(minus(c.p, pos), CACHE_RADIUS, face, step, dash, weapon, cut_lean))
      continue;
    if (land.occludes(pos, c.p)) continue;
    break_container(c.id, dir);
  }
  // 6.
  strike_cut_targets();
  // 7. A finisher into the air still shakes the view.
  if (finisher && cut_targets.empty() && shake < 0.045) {
    // The shake is only ever raised, so a stronger one that is still fading keeps its size and
    // direction. Broken jars don't count as a hit here, because only enemies enter cut_targets.
    shake = 0.045;
    shake_dir = dir;
  }
}

// Called once by resolve_cut and then on each frame of the active time by pose_cut. It measures
// from cut_origin and not from pos, so the arc stays where it was swung while the lunge carries
// the hero on.
void RangeExpedition::strike_cut_targets() {
  const bool dash = dash_strike_active;
  const std::vector<FloorEnemyRecord> standing = tracks;
  for (const FloorEnemyRecord& e : standing) {
    if (cut_targets.count(e.id)) continue;
    // A fox can't be cut while it digs, locks on or breaks the surface; it can be again once it
    // attacks, retreats or recovers.
    if (e.state == "burrow" || e.state == "lock" || e.state == "emerge") continue;
    if (!Slash::touches_body(minus(e.p, cut_origin), body_radius(e), face, chain, dash, weapon,
                             cut_lean))
      continue;
    if (land.occludes(cut_origin, e.p)) continue;
    // The loop runs over a copy because a strike may change tracks, so the live record is looked
    // up again by id and an enemy that has gone is skipped.
    auto live = std::find_if(tracks.begin(), tracks.end(),
                             [&](const FloorEnemyRecord& t) { return t.id == e.id; });
    if (live == tracks.end()) continue;
    // Entered before the blow, so the next frame of the same cut passes over this enemy.
    cut_targets.insert(e.id);
    const VlGlobalConfig& cfg = ConfigDB::cfg();
    int damage = int(cfg.melee_base_damage);
    // A weapon without an item row strikes with the base damage alone.
    if (const VlItem* row = ConfigDB::tables().tbItem.get_item(weapon))
      damage += int(row->weapon_bonus);
    if (finisher) damage += int(cfg.melee_finisher_bonus);
    const double push = finisher ? 0.72 : dash ? 0.44 : 0.34;
    strike(*live, damage, Slash::effective_face(face), push, true);
  }
}

void RangeExpedition::slash_trail() {
  // The trail is pure show: without a live scene nothing is drawn or counted, and the cut's hits
  // don't depend on it.
  if (!viewport3 || !world || !viewport3->world.alive(world)) return;
  Slash::swing(viewport3->world, world, floor_point(pos, 0.0), face, chain,
               Slash::style_for(weapon), dash_strike_active, weapon, cut_lean);
  ++slash_trails;
}

// --- The bow -----------------------------------------------------------------------------------

void RangeExpedition::release_bow(MapPoint attack_direction) {
  // 1.
  if (draw_time < 0.0 || ended || !sim) return;
  if (engine::get_bool(sim->player, "passed_out")) return;
  if (engine::get_real(sim->player, "stamina") <= 0.0) return;
  // 2.
  const double power = std::clamp(draw_time / FULL_DRAW, 0.0, 1.0);
  // The draw ends here even if no arrow turns up below. The power had to be worked out first,
  // since this wipes the time it comes from.
  draw_time = -1.0;
  bow_charged_notified = false;
  // 3. Fang arrows before reed arrows, the pack before the belt.
  std::string shaft;
  for (const char* item : {"fang_arrow", "reed_arrow"}) {
    for (const char* grid : {"bag", "hotbar"}) {
      if (!sim->player.contains(grid)) continue;
      if (Pack::take(sim->player[grid], item, 1) == 1) {
        shaft = item;
        break;
      }
    }
    // The inner break leaves the grid loop alone. Without this second one the search would go on
    // to the reed arrows and take one of those as well.
    if (!shaft.empty()) break;
  }
  if (shaft.empty()) {
    // An empty quiver costs no stamina, because the effort is charged further down.
    combat_sound("cloth", pos, 1.08, -6.0);
    show_note(engine::tr("RANGE_UI_NO_ARROWS"));
    return;
  }
  const bool fang = shaft == "fang_arrow";
  // 4. The shot goes even when this exhausts the player.
  Homestead::exert(sim->player, BOW_STAMINA() * (trail_action ? trail_action->bow_effort() : 1.0));
  ++sim->inventory_revision;
  // 5.
  const MapPoint given = unit(attack_direction);
  // The caller's direction wins, then the current aim; if both are zero the hero shoots the way he
  // already faces.
  const MapPoint aimed = given.x != 0.0 || given.y != 0.0 ? given : unit(aim());
  if (aimed.x != 0.0 || aimed.y != 0.0) face = aimed;
  attack = 0.2;
  // 6.
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  // Adding 0.5 before the floor rounds the charge share to the nearest whole number: a charge
  // damage of 9 at half draw gives 4.5 and counts as 5.
  const int damage = int(cfg.bow_base_damage) +
                     int(std::floor(double(cfg.bow_charge_damage) * power + 0.5)) +
                     (fang ? int(cfg.fang_arrow_bonus) : 0);
  const bool charged = power >= CHARGED_POWER;
  // 7.
  launch(pos, face, 10.0 + 12.0 * power, damage, false, false, charged, fang);
  // 8. The string, the kick of the shot and, at a full draw, sparks off the bow.
  release_string(pos, 0.96 + 0.12 * power);
  const double kick = charged ? 0.055 : 0.025;
  if (shake < kick) {
    shake = kick;
    shake_dir = times(face, -1.0);
  }
  // The negative factor throws the hero back against the shot, twice as hard when it is charged.
  lunge_vel = times(face, charged ? -1.8 : -0.9);
  if (charged) burst(plus(pos, times(face, 0.36)), face, "#ffe58a", 5, 0.26);
  // 9. The release clip fills the time of `attack`.
  float clip_length = 0.2f;
  if (hero_figure && hero_figure->animator())
    if (auto clip = hero_figure->animator()->player().find("combat/BowRelease"))
      clip_length = clip->length;
  // Playback speed is the clip's length over the time to fill: a clip of 0.5 with attack at 0.2
  // runs 2.5 times as fast. If the clip isn't found, its assumed length of 0.2 gives normal speed.
  motion("combat/BowRelease", clip_length / std::max(attack, 0.18));
}

void RangeExpedition::launch(MapPoint origin, MapPoint dir, double speed, int damage, bool hostile,
                             bool shaft, bool charged, bool fang) {
  ProjectileRecord shot;
  shot.p = origin;
  shot.dir = unit(dir);
  // A shot without a direction would hang in place until its time ran out, so it gets a fixed one.
  if (shot.dir.x == 0.0 && shot.dir.y == 0.0) shot.dir = {0.0, -1.0};
  shot.speed = speed;
  shot.damage = damage;
  shot.enemy = hostile;
  shot.charged = charged;
  shot.stone = hostile && !shaft;
  shot.ttl = PROJECTILE_TTL;
  // The model is optional: without a live scene the shot still flies and hits with node 0, a case
  // tick_arrow allows for when it matches records.
  if (effects && viewport3 && world && viewport3->world.alive(world)) {
    shot.node = effects->arrow_projectile(world, hostile, shot.stone, charged, fang);
    // The model points along its own +z.
    const float yaw = float(std::atan2(shot.dir.x, shot.dir.y));
    viewport3->world.set_transform(
        shot.node, engine::multiply(engine::translation(floor_point(origin, PROJECTILE_HEIGHT)),
                                    engine::rotation(yaw, {0.0f, 1.0f, 0.0f})));
  }
  arrows.push_back(shot);
}

// --- Movement ----------------------------------------------------------------------------------

MapPoint RangeExpedition::move_point(MapPoint from, MapPoint delta) const {
  // Sub-steps keep a fast roll from passing through a thin barrier.
  const int n = std::max(1, int(std::ceil(length(delta) / MOVE_SUB_STEP)));
  // A move of 2.5 sub-steps is cut into 3 equal parts. The floor of 1 on n keeps a zero move from
  // dividing by zero.
  const MapPoint step = times(delta, 1.0 / n);
  MapPoint at = from;
  for (int i = 0; i < n; ++i) at = _move_step(at, step);
  return at;
}

MapPoint RangeExpedition::_move_step(MapPoint from, MapPoint d) const {
  // 1. Off the walkable floor: slide along x, then along y, else stay.
  MapPoint p = plus(from, d);
  if (land.outside_fence(p, MOVER_RADIUS)) {
    p = plus(from, {d.x, 0.0});
    // The x slide is tried first, so it wins where both axes are open: a step of (0.1, 0.1)
    // against a wall that blocks y moves by (0.1, 0).
    if (std::abs(d.x) < 1e-9 || land.outside_fence(p, MOVER_RADIUS)) {
      p = plus(from, {0.0, d.y});
      if (land.outside_fence(p, MOVER_RADIUS)) return from;
    }
  }
  // Remembers the place before any push, so that the last check can tell a pushed mover from one
  // that walked freely.
  const MapPoint free = p;
  // 2. Barriers push the mover out to its side.
  for (const BarrierRecord& b : land.cover) {
    const double clear = b.r + MOVER_RADIUS;
    const MapPoint q = RangeLandscape::closest(p, b);
    const double near = distance(p, q);
    // The same rule as push_out, but measured to the nearest point of the barrier, which differs
    // for the start and the new place.
    if (near >= clear || near >= distance(from, RangeLandscape::closest(from, b))) continue;
    MapPoint away = unit(minus(p, q));
    if (away.x == 0.0 && away.y == 0.0) away = unit(minus(from, RangeLandscape::closest(from, b)));
    if (away.x == 0.0 && away.y == 0.0) continue;
    p = plus(q, times(away, clear));
  }
  // 3. and 4. Jars and crates, ore lodes, boulders.
  for (const FloorContainerRecord& c : containers) push_out(p, from, c.p, CACHE_CLEARANCE);
  for (const FloorLodeRecord& l : rocks) push_out(p, from, l.p, LODE_CLEARANCE);
  for (const FloorBoulderRecord& b : boulders) push_out(p, from, b.p, BOULDER_CLEARANCE);
  // 5.
  if (land.outside_fence(p, MOVER_RADIUS)) return from;
  // 6. A push never slides a mover into or through a boulder it was clear of.
  if (p != free && p != from) {
    const double c = BOULDER_RADIUS + 0.179;
    for (const FloorBoulderRecord& b : boulders) {
      // A mover that already began inside this ring is exempt, otherwise it could never be pushed
      // free.
      if (distance(from, b.p) < c) continue;
      if (distance(p, b.p) < c || segment_distance(from, p, b.p) < c - 0.015) return from;
    }
  }
  return p;
}

// --- Effects -----------------------------------------------------------------------------------

void RangeExpedition::burst(MapPoint at, MapPoint axis, const std::string& color, int count,
                            double spread) {
  if (!effects || !viewport3 || !world || !viewport3->world.alive(world) || count <= 0) return;
  engine::World& w = viewport3->world;
  const MapPoint base = unit(axis).x == 0.0 && unit(axis).y == 0.0 ? MapPoint{0.0, -1.0}
                                                                     : unit(axis);
  const engine::Color tint = colour_of(color);
  ++bursts;
  for (int i = 0; i < count; ++i) {
    // Runs from 0 to 1 across the burst; the floor of 1 covers a single spark, which gets f = 0.
    const double f = double(i) / std::max(1, count - 1);
    // Fans the sparks over 1.35 radians to either side of the axis: five of them leave at -1.35,
    // -0.675, 0, 0.675 and 1.35.
    const double turn = -1.35 + 2.7 * f;
    const MapPoint ray{base.x * std::cos(turn) - base.y * std::sin(turn),
                       base.x * std::sin(turn) + base.y * std::cos(turn)};
    // Sines of the index vary size and reach, so the sparks look uneven yet the same call gives
    // the same burst without using up random draws.
    const float size = float(1.0 + 0.5 * std::sin(4.0 * i));
    const engine::Vec3 dims{0.05f * size, 0.06f * size, 0.18f * size};
    const engine::Vec3 start = floor_point(at, 0.42);
    const MapPoint end_at = plus(at, times(ray, 0.3 + spread * (1.0 + std::sin(3.1 * i))));
    // The middle of the fan ends highest, at 0.66, and its two edges at 0.16.
    const engine::Vec3 end = floor_point(end_at, 0.16 + 0.5 * std::sin(std::numbers::pi * f));
    const engine::Mat4 turned =
        engine::rotation(float(std::atan2(ray.x, ray.y)), {0.0f, 1.0f, 0.0f});
    const engine::NodeId spark = effects->form(world, start, dims, tint, true);
    w.set_transform(spark, engine::compose(start, turned, dims));
    // The flight is shorter than the life, so a spark reaches its end point and shrinks there for
    // its last moments.
    const float flight = float(0.17 + 0.09 * f), life = float(0.23 + 0.08 * f);
    // The closure copies all it uses, because it keeps running after this call and its locals are
    // gone.
    w.animate_and_free(spark, life, [=](engine::World& in, float t) {
      const float elapsed = t * life;
      const float k = std::min(1.0f, elapsed / flight);
      const float ease = 1.0f - (1.0f - k) * (1.0f - k);
      const engine::Vec3 at3 = start + (end - start) * ease;
      const float shrink = 1.0f + (0.004f - 1.0f) * t;
      in.set_transform(spark, engine::compose(at3, turned, dims * shrink));
    });
  }
}

void RangeExpedition::throw_soil(MapPoint at, bool erupting, MapPoint trail, bool footstep) {
  if (!viewport3 || !world || !viewport3->world.alive(world)) return;
  const bool trailing = trail.x != 0.0 || trail.y != 0.0;
  float radius = erupting ? 0.095f : trailing ? 0.036f : 0.06f;
  float height = radius * 1.5f;
  if (footstep) radius = 0.025f, height = 0.033f;
  // One clod mesh per size, low-poly on purpose.
  static std::map<std::pair<float, float>, std::shared_ptr<engine::Mesh>> clods;
  // Keyed by the exact sizes chosen above, of which there are four, so the table stays small and
  // each mesh is built once.
  std::shared_ptr<engine::Mesh>& clod = clods[{radius, height}];
  if (!clod)
    clod = engine::Mesh::make(
        engine::ellipsoid_mesh(radius, height, 5, 3, engine::Color::rgb8(0x946947)));
  static const std::shared_ptr<engine::Material> earth = [] {
    auto m = std::make_shared<engine::Material>();
    m->albedo_source = engine::AlbedoSource::VERTEX_COLOR;
    return m;
  }();
  engine::ParticleEmitter e;
  e.mesh = clod;
  e.material = earth;
  e.count = footstep ? 3 : erupting ? 18 : 7;
  e.lifetime = footstep ? 0.23f : erupting ? 0.51f : 0.38f;
  e.explosiveness = 0.93f;
  // The upward part is fixed at 1, so no trail throws the soil straight up and a trail of length 1
  // tilts it by 45 degrees.
  e.direction = engine::normalize(engine::Vec3{float(trail.x), 1.0f, float(trail.y)});
  e.spread_degrees = 58.0f;
  e.gravity = {0.0f, -11.0f, 0.0f};
  if (footstep) {
    e.speed_min = 0.65f, e.speed_max = 1.35f;
  } else {
    e.speed_min = 1.8f, e.speed_max = erupting ? 4.3f : 2.7f;
  }
  e.scale_min = 0.55f, e.scale_max = 1.45f;
  e.fade_out = false;
  // The running count gives each puff another seed, so that successive ones don't look alike.
  e.seed = std::uint32_t(++soil_puffs);
  viewport3->world.emit(e, world,
                        engine::translation(floor_point(at, footstep ? 0.035 : 0.09)));
}

void RangeExpedition::motion(const std::string& clip, double speed) {
  if (!hero_figure || !hero_figure->animator()) return;
  engine::ClipPlayer& player = hero_figure->animator()->player();
  // An unknown clip leaves the one that is playing alone.
  if (!player.has(clip)) return;
  // Stopping first makes a repeat of the same clip start over. The speed is reset because an
  // earlier call may have left its own behind, and the new one is set once the clip plays.
  player.stop();
  player.set_speed_scale(1.0f);
  player.set_paused(false);
  player.play(clip, 0.035f);
  player.set_speed_scale(float(speed));
}

}  // namespace vellmar
