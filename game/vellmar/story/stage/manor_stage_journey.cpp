// The opening journey's shots on the story stage: the woods walk away from the town gate with the
// fellow travellers, and the skiff rowed down the winding river under its four camera set-ups;
// with the sets they play on and the best free walk round the player's avatar that the staged
// village scenes stand their figures by.
#include <cmath>
#include <numbers>

#include "engine/render/world.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"
#include "game/vellmar/characters/actor/guide_actor.hpp"
#include "game/vellmar/characters/actor/story_pose.hpp"
#include "game/vellmar/models/town/town_buildings.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/models/village_view/river/river_skiff.hpp"
#include "game/vellmar/story/stage/manor_stage.hpp"
#include "game/vellmar/story/stage/story_terrain.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// A point is rolled first, then pitched, then yawed, and moved to its place last; another order of
// the products would tilt the object about the world's axes instead of its own.
engine::Mat4 turned(engine::Vec3 at, double yaw, double pitch = 0.0, double roll = 0.0) {
  engine::Mat4 m = engine::multiply(engine::translation(at),
                                    engine::rotation(float(yaw), {0.0f, 1.0f, 0.0f}));
  m = engine::multiply(m, engine::rotation(float(pitch), {1.0f, 0.0f, 0.0f}));
  return engine::multiply(m, engine::rotation(float(roll), {0.0f, 0.0f, 1.0f}));
}

// The staged walkers move at the gait's own speed, so a change to Gait::WALK reaches the woods
// walk and the arrival's timing together.
float walk_pace() { return Gait::WALK; }

}  // namespace

double ManorStage::bend(double x) { return StoryTerrain::bend(x); }

// The derivative of 0.63 sin(0.58x) + 0.26 sin(1.27x); at x = 0 it is 0.365 + 0.330 = 0.696.
// river_frame pairs it with bend to steer the skiff, so it has to change whenever that curve does.
double ManorStage::bend_slope(double x) {
  return 0.63 * 0.58 * std::cos(0.58 * x) + 0.26 * 1.27 * std::cos(1.27 * x);
}

// --- The best free walk ---------------------------------------------------------------------------

engine::Vec3 ManorStage::walk_in_direction(engine::Vec3 preferred) const {
  // Without a placement test or a sim the result is the zero vector, which callers take as
  // standing still.
  if (!fits || !sim) return {};
  const MapPoint from{engine::get_real(sim->player, "x"), engine::get_real(sim->player, "y")};
  return best_walk(from, preferred, fits);
}

// Tries WALK_DIRECTIONS headings round the circle and scores each free step by its length times
// how well it leans toward the preferred direction. If even the first steps are all blocked, the
// zero vector comes back.
engine::Vec3 ManorStage::best_walk(MapPoint from, engine::Vec3 preferred,
                                   const std::function<bool(MapPoint)>& fits_at) {
  engine::Vec3 best{};
  double best_score = 0.0;
  bool found = false;
  for (int i = 0; i < WALK_DIRECTIONS; ++i) {
    const double a = 2.0 * std::numbers::pi * i / WALK_DIRECTIONS;
    const double dx = std::cos(a), dz = std::sin(a);
    // For a preferred direction of length 1 the factor runs from 0.15 straight against it to 1.85
    // straight along it. A free walk of 2 along it scores 3.7 and so beats one of 3 across it,
    // which scores 3.
    const double lean = 1.0 + 0.85 * (dx * preferred.x + dz * preferred.z);
    for (int step = 1; step <= WALK_STEPS; ++step) {
      const double length = WALK_STRIDE * step;
      const MapPoint p{from.x + dx * length, from.y + dz * length};
      // The first blocked step ends the heading, so a walk is never chosen beyond an obstacle.
      if (!fits_at(p)) break;
      const double score = length * lean;
      // Only a clear gain replaces the best: ties keep the earlier direction, the shorter step.
      if (!found || score > best_score + WALK_TIE) {
        best = {float(dx * length), 0.0f, float(dz * length)};
        best_score = score;
        found = true;
      }
    }
  }
  return best;
}

// Takes and returns a point in the stage's space, changing only its height. The height is looked
// up in the world, lifted by 0.006 and brought back: ground at 0.5 under a stage at 0.2 gives
// 0.306.
engine::Vec3 ManorStage::ground_offset(engine::Vec3 point) const {
  if (!outdoor) return point;
  engine::World* w = world();
  const engine::Vec3 origin = w ? engine::translation_of(w->global_transform(stage)) : engine::Vec3{};
  // Only the stage's translation is added, so this holds as long as the stage is neither turned
  // nor scaled.
  const MapPoint at{origin.x + point.x, origin.z + point.z};
  point.y = float(outdoor->actor_height(at) + 0.006 - origin.y);
  return point;
}

// --- The woods ----------------------------------------------------------------------------------

void ManorStage::furnish_woods() {
  engine::World* w = world();
  if (!w || !decor) return;
  lay_story_terrain(false);
  PlantGroups plants;
  // The two rows stand 2.08 to 2.88 from the middle and leave the path between them free. The
  // sines scatter the plants but depend only on i, so the wood looks the same each time it is
  // built.
  for (const int side : {-1, 1}) {
    for (int i = 0; i < 14; ++i) {
      const float z = float((i - 6) * 0.87);
      const float x = float(side * (1.4 + 0.8 * std::abs(std::sin(2.41 * i)) + 0.68));
      group_plant(plants, i % 3 == 0 ? "bamboo" : "tree", {x, 0.0f, z}, i % 4,
                  float(1.5 + 0.4 * std::abs(std::cos(double(i)))));
    }
  }
  // A third row closes the view behind the start, at z from -7.52 to -5.88.
  for (int i = 0; i < 14; ++i)
    group_plant(plants, "tree", {float((i - 7) * 0.96), 0.0f, float(-6.7 - 0.82 * std::sin(3.7 * i))},
                i % 4, 1.8f);
  // The plants are gathered by group first and handed over together, rather than added one by one.
  add_plant_batches(plants);
}

void ManorStage::furnish_river() {
  engine::World* w = world();
  if (!w || !decor) return;
  // The terrain is laid before any planting, because each plant takes its height from the ground.
  lay_story_terrain(true);
  PlantGroups plants;
  const auto ground = [this](float x, float z) {
    return story_ground ? float(story_ground->height_at(x, z)) : 0.0f;
  };
  const auto plant = [&](const char* kind, double x, double z, int variant, double scale) {
    group_plant(plants, kind, {float(x), ground(float(x), float(z)), float(z)}, variant,
                float(scale));
  };
  // The near row of the bank on the -z side, 3.20 to 4.30 from the bend, from x = -17.6 to 17.66.
  // Adding bend(x) makes the trees follow the river's curve.
  for (int i = 0; i < 44; ++i) {
    const double x = -17.6 + 0.82 * i;
    plant(i % 3 == 0 ? "bamboo" : "tree", x, bend(x) - 3.75 - 0.55 * std::sin(1.7 * i), i % 4,
          1.25 + 0.35 * std::abs(std::cos(1.3 * i)));
  }
  // A second, larger row stands 5.60 to 7.10 out and fills the gaps behind the first.
  for (int i = 0; i < 34; ++i) {
    const double x = -17.4 + 1.06 * i;
    plant(i % 4 == 0 ? "bamboo" : "tree", x, bend(x) - 6.35 - 0.75 * std::cos(2.1 * i),
          (i + 1) % 4, 1.55 + 0.35 * std::abs(std::sin(double(i))));
  }
  for (int i = 0; i < 30; ++i) {
    const double x = -16.4 + 1.12 * i;
    const double z = bend(x) + 4.65 + 0.65 * std::sin(2.3 * i);
    if (x > -6.5 && x < 4.8 && z < 7.8) continue;  // the clearing of the bank camera
    plant(i % 2 == 0 ? "bamboo" : "tree", x, z, (i + 2) % 4, 1.15 + 0.3 * std::abs(std::sin(1.9 * i)));
  }
  add_plant_batches(plants);
  // The boat hangs under the decor, and its paint callback captures this stage, so it must not
  // outlive either.
  boat = std::make_unique<Ferry>(*w, decor, Ferry::BLADE_Z,
                                 [this](const MaterialDescription& d) { return paints_.model(d); });
}

// --- The shots ----------------------------------------------------------------------------------

void ManorStage::start_woods_shot() {
  // furnish_woods returns at once without a decor, so the set has to exist first.
  set_decor("woods");
  furnish_woods();
  prologue.shore_audio();
  mesh_piece("town/east_gate", [] { return TownBuildings().east_gate(); },
             engine::translation({0.0f, 0.0f, -2.65f}), 0, "EastGate");
  prop("inn", {-1.85f, 0.0f, 0.82f});
  prop("cart", {-0.72f, 0.0f, -0.51f});
  travel_party.clear();
  for (int i = 0; i < 3; ++i) {
    // The start comes from the same formula that woods_frame uses, so nobody jumps on the first
    // frame.
    const engine::Vec3 at = traveller_point(i, 0.0);
    travel_party.push_back(prologue.person(*this, 44 + i, i == 1 ? "F" : "M", at));
    if (Actor* a = travel_party.back().get()) {
      a->yaw = 0.0f;
      a->play_travel(false);
    }
  }
  _place_hero(hero_woods_point(0.0), 0.0);
  animate("Walk");
  if (hero) hero->play_travel(false);
  woods_frame();
}

engine::Vec3 ManorStage::hero_woods_point(double t) {
  // He sways by 0.06 to either side while z grows steadily from -1.9.
  return {float(0.06 * std::sin(t)), 0.0f, float(-1.9 + walk_pace() * t)};
}

engine::Vec3 ManorStage::traveller_point(int i, double t) {
  // At t = 0 the three stand at x = -0.52, -0.01 and 0.50 and z = -2.05, -1.53 and -1.01. They
  // share the hero's pace, so the spacing along the road holds for the whole shot.
  return {float(-0.52 + 0.51 * i), 0.0f, float(-2.05 + 0.52 * i + walk_pace() * t)};
}

void ManorStage::woods_frame() {
  // Places are computed from the shot's clock and not added up, so uneven frames cause no drift.
  const double t = seconds;
  const engine::Vec3 at = hero_woods_point(t);
  _place_hero(at, 0.0);
  for (std::size_t i = 0; i < travel_party.size(); ++i)
    if (travel_party[i]) travel_party[i]->position = traveller_point(int(i), t);
  iso_camera(at + engine::Vec3{0.0f, 0.22f, 0.0f}, 4.6f);
}

void ManorStage::start_river_shot() {
  travel_party.clear();
  set_decor("river");
  furnish_river();
  if (boat) {
    boat->embark_fisher(true);
    // The shot drives the rowing cycle itself in river_frame, from its own clock.
    boat->runs_cycle = false;
  }
  animate("Idle");
  if (hero) pose = gesture(*hero, "passenger");
  river_frame();
}

// A boundary belongs to the later set-up: 3.0 gives 1. The camera moves in river_frame repeat
// these times, so both must change together.
int ManorStage::river_setup_at(double t) {
  if (t < 3.0) return 0;
  if (t < 5.8) return 1;
  if (t < 8.8) return 2;
  return 3;
}

void ManorStage::river_frame() {
  const double t = seconds;
  lens.projection = engine::Camera::Projection::PERSPECTIVE;
  if (story_ground) story_ground->set_water_time(t);
  // 4.2 radians a second make one full stroke about every 1.5 seconds. Bob, surge and tilt all
  // hang on this one angle and so stay in step with the oar.
  const double cycle = 4.2 * t;
  const double progress = std::clamp(t / VOYAGE_DURATION, 0.0, 1.0);
  // The skiff goes from about -5.6 to 5.4 and stays there once VOYAGE_DURATION has passed. The
  // cosine adds a small surge with each stroke.
  const double x = -5.6 + 11.0 * progress - 0.024 * std::cos(cycle);
  const double z = 0.42 * bend(x);
  // The path is 0.42 of the bend, so its slope is scaled alike. The sign is negative because a
  // positive yaw turns +x toward -z.
  const double yaw = -std::atan(0.42 * bend_slope(x));
  const engine::Vec3 at{float(x), float(0.01 * std::sin(cycle)), float(z)};
  skiff_yaw = yaw;
  skiff_point = at;
  const engine::Mat4 frame = turned(at, yaw, 0.012 * std::sin(cycle), -0.022 * std::sin(cycle));
  if (boat) {
    boat->world.set_transform(boat->node, frame);
    boat->cycle = cycle;
    boat->set_stroke(cycle, 1.0);
    boat->process(0.0f);
  }
  // The seat goes through the boat's full transform, so the passenger bobs and tilts with the
  // hull.
  const engine::Vec3 seat = engine::transform_point(frame, Ferry::PASSENGER);
  // Yaw 0 faces +z, so the quarter turn makes him look along the hull's -x, against the direction
  // of travel.
  _place_hero(seat, yaw - std::numbers::pi / 2.0);
  // The pose is held at one moment rather than played.
  if (pose) pose->time = 0.51f;
  const engine::Vec3 aim = at + engine::Vec3{0.0f, 0.3f, 0.0f};
  const auto local = [&frame](float px, float py, float pz) {
    return engine::transform_point(frame, {px, py, pz});
  };
  river_setup = river_setup_at(t);
  switch (river_setup) {
    case 0: {
      const float u = float(t / 3.0);
      lens.fov_y_degrees = 38.0f;
      // This offset is in stage directions and does not tilt with the hull, while set-ups 1 and 3
      // ride in the boat's frame. At t = 1.5, u is 0.5 and the offset is {2.625, 2.25, 4.925}.
      camera_at(aim + engine::Vec3{2.85f - 0.45f * u, 2.25f, 5.1f - 0.35f * u},
                aim + engine::Vec3{0.35f, 0.0f, -0.15f});
      break;
    }
    case 1: {
      const float u = float((t - 3.0) / 2.8);
      lens.fov_y_degrees = 34.0f;
      camera_at(local(0.58f - 0.18f * u, 0.44f, 1.28f), local(-0.04f, 0.34f, 0.0f));
      break;
    }
    case 2: {
      // The camera stands still on the bank, 0.62 above the ground, and only turns after the
      // skiff. The bank's row of trees leaves a clearing for it.
      const double h = story_ground ? story_ground->height_at(0.35, 4.42) : 0.22;
      lens.fov_y_degrees = 38.0f;
      camera_at({0.35f, float(h + 0.62), 4.42f}, aim);
      break;
    }
    default: {
      // The pull-back ends at 11.6 seconds and is then held.
      const float u = float(std::min(1.0, (t - 8.8) / 2.8));
      lens.fov_y_degrees = 38.0f;
      camera_at(local(-1.85f - 0.65f * u, 1.55f + 0.35f * u, 3.15f + 0.55f * u),
                local(0.55f, 0.24f, -0.35f));
      break;
    }
  }
}

// --- The arrival in the village -----------------------------------------------------------------

void ManorStage::start_arrival_shot() {
  prologue.shore_audio();
  if (outdoor) outdoor->sync(0.0);
  _stand_at_live_figure();
  _stand_at_player_point();
  arrival = ArrivalWalk{};
  engine::World* w = world();
  const engine::Vec3 origin = w ? engine::translation_of(w->global_transform(stage)) : engine::Vec3{};
  // The fallback direction when there is no sim or the manor lies on the stage's origin, where
  // normalising would fail.
  engine::Vec3 toward_manor{0.0f, 0.0f, 1.0f};
  if (sim) {
    const MapPoint c = sim->base_center(sim->manor_site);
    const engine::Vec3 manor = VillageView::grid_point({float(c.x), float(c.y)});
    engine::Vec3 d = manor - origin;
    d.y = 0.0f;
    if (engine::length(d) > 1e-6f) toward_manor = engine::normalize(d);
  }
  // The guide stands to the side, away from the starter chest.
  engine::Vec3 shoulder{-toward_manor.z, 0.0f, toward_manor.x};
  const int locker = sim ? starter_locker(*sim) : -1;
  if (locker >= 0) {
    const MapPoint c = sim->base_center(locker);
    const engine::Vec3 chest = VillageView::grid_point({float(c.x), float(c.y)}) - origin;
    if (engine::dot(chest, shoulder) > 0.0f) shoulder = -shoulder;
  }
  // Only shortens and keeps the direction: a walk of 2 cut to 0.86 is scaled by 0.43. A zero
  // vector passes unchanged, without a division.
  const auto cut = [](engine::Vec3 v, float most) {
    const float l = engine::length(v);
    return l > most ? v * (most / l) : v;
  };
  arrival.guide_offset = cut(walk_in_direction(shoulder), 0.86f);
  // He starts on the side away from the manor, so his walk to the stage's origin leads toward it.
  arrival.start = cut(walk_in_direction(-toward_manor), 1.95f);
  // The minimum keeps the time above zero when no free walk was found, as arrival_frame divides by
  // it.
  arrival.walk_time = std::max(0.35, double(engine::length(arrival.start)) / walk_pace());
  if (w) {
    // She stands in the village's own root from the start, so that she stays where she is when
    // the stage hands her over.
    arrival.guide_offset = ground_offset(arrival.guide_offset);
    arrival.guide = std::make_unique<GuideActor>();
    arrival.guide->village_lighting = true;
    arrival.guide->enter(*w, outdoor ? outdoor->scene_root() : stage);
    arrival.guide->position = _guide_space(arrival.guide_offset);
    arrival.guide->yaw = float(std::atan2(arrival.start.x - arrival.guide_offset.x,
                                          arrival.start.z - arrival.guide_offset.z));
    arrival.wave = StoryPose::add_to(*arrival.guide, "wave");
  }
  if (hero) hero->play_travel(false);
  arrival_frame(0.0);
}

void ManorStage::arrival_frame(double dt) {
  const double t = seconds;
  // Falls from 1 to 0, drawing him from the start to the origin: after a quarter of the walk he is
  // at 0.75 of the start offset.
  const double k = 1.0 - std::min(t / arrival.walk_time, 1.0);
  const engine::Vec3 at = ground_offset(arrival.start * float(k));
  const engine::Vec3 guide_at = arrival.guide_offset;
  if (hero) {
    hero->position = at;
    const double heading = std::atan2(-arrival.start.x, -arrival.start.z);
    if (t < arrival.walk_time) {
      if (engine::length(arrival.start) > 1e-6f) hero->yaw = float(heading);
    } else {
      // Idle is started once; asking for it again on every frame is avoided by comparing the
      // current motion.
      if (hero->motion != "Idle") hero->play_motion("Idle");
      const double face = std::atan2(guide_at.x - at.x, guide_at.z - at.z);
      const double u = std::clamp((t - arrival.walk_time) / 0.45, 0.0, 1.0);
      const double from = engine::length(arrival.start) > 1e-6f ? heading : face;
      // The remainder picks the shorter way round: from 3.0 to -3.0 he turns by +0.28 and not by
      // -6.0. The turn takes 0.45 seconds.
      hero->yaw = float(from + std::remainder(face - from, 2.0 * std::numbers::pi) * u);
    }
  }
  if (arrival.guide) {
    arrival.guide->yaw = float(std::atan2(at.x - guide_at.x, at.z - guide_at.z));
    if (arrival.wave) {
      // The wave begins to fade 0.44 seconds before he arrives and is gone 0.10 seconds after.
      const double s = std::clamp((t - (arrival.walk_time - 0.44)) / 0.54, 0.0, 1.0);
      const double influence = 1.0 - s * s * (3.0 - 2.0 * s);
      arrival.wave->influence = float(influence);
      arrival.wave->time = float(t);
      if (influence <= 0.0) arrival.wave->active = false;
    }
  }
  (void)dt;
  // Aims just short of midway between the two, so both stay in the picture as he approaches.
  const engine::Vec3 aim = at + (guide_at - at) * 0.48f + engine::Vec3{0.0f, 0.23f, 0.0f};
  lens.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  lens.ortho_height = float(ARRIVAL_SIZE);
  camera_at(aim + engine::Vec3{4.0f, 4.0f, 4.0f}, aim);
}

// Goes from the stage's space through the world into the space of the village root, where she is
// parented. Without a village view she stands under the stage and the point is already right.
engine::Vec3 ManorStage::_guide_space(engine::Vec3 stage_point) const {
  engine::World* w = world();
  if (!w || !outdoor) return stage_point;
  const engine::Vec3 global = engine::transform_point(w->global_transform(stage), stage_point);
  const engine::NodeId root = outdoor->scene_root();
  if (!root || !w->alive(root)) return global;
  return engine::transform_point(engine::inverse(w->global_transform(root)), global);
}

MapPoint ManorStage::map_point_of(const engine::Mat4& transform) {
  const engine::Vec3 at = engine::translation_of(transform);
  return {at.x, at.z};
}

double ManorStage::yaw_of(const engine::Mat4& transform) {
  // Transforms a point one unit ahead and takes off the origin, which leaves the facing alone: an
  // ahead of {1, 0, 0} gives a yaw of pi / 2.
  const engine::Vec3 ahead =
      engine::transform_point(transform, {0.0f, 0.0f, 1.0f}) - engine::translation_of(transform);
  return std::atan2(double(ahead.x), double(ahead.z));
}

void ManorStage::end_arrival_shot() {
  engine::World* w = world();
  GuideHandover handover;
  // The lens is copied before the stage closes, so that the receiver can carry on from the same
  // picture.
  handover.lens = lens;
  handover.size = ARRIVAL_SIZE;
  // The wave comes off; she keeps her place and facing in the village world.
  if (arrival.wave && arrival.guide && arrival.guide->animator())
    arrival.guide->animator()->remove_hook(arrival.wave.get());
  arrival.wave.reset();
  if (w && arrival.guide && arrival.guide->entered()) {
    // A step of zero time brings her node up to date before its transform is read for the
    // hand-over.
    arrival.guide->process(0.0f);
    handover.transform = w->global_transform(arrival.guide->root());
    // Without a village view she stood under the stage, which goes with the scene.
    if (outdoor) handed_guide_ = std::move(arrival.guide);
  }
  // Taken before the stage closes and the signal runs, as either may end the village; the expired
  // pointer then tells which way she has to go.
  const std::weak_ptr<void> village = outdoor_life_;
  engine::World* village_world = outdoor ? w : nullptr;
  arrival = ArrivalWalk{};
  close_stage();
  handover.guide = handed_guide_.get();
  // Listeners run inside this call, so a claim on the guide has been made by the time it returns.
  village_reached.emit(handover);
  // Unclaimed, she leaves the village world (untouched once that world is gone).
  if (handed_guide_) {
    if (village.expired() || !village_world)
      handed_guide_->abandon();
    else
      handed_guide_->leave();
    handed_guide_.reset();
  }
}

}  // namespace vellmar
