// The village view's people: one anchor node a resident with its torso and ground shadow,
// re-placed only when they move or the ground changes, their gaze, and the crowd that draws them.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/math3d.hpp"
#include "engine/render/primitives.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"
#include "game/vellmar/life/village_life.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

constexpr double SHADOW_LIFT = 0.029;
constexpr double SLOPE_STEP = 0.06;
constexpr double RESAMPLE_SQUARED = 0.0036;  // 0.06 units moved re-tilts the shadow

}  // namespace

void VillageView::_setup_crowd() {
  std::string error;
  shadow_mesh = engine::Mesh::make(engine::quad_mesh(0.98f, 0.98f), &error);
  shadow_paint = paints_.program("villager_shadow");
  shadow_paint->blend = engine::BlendMode::ALPHA;
  shadow_paint->depth_write = false;
  shadow_paint->cull = engine::CullMode::NONE;
  shadow_paint->render_priority = -1;
  crowd.setup(world3d, root, shadow_mesh, shadow_paint);
  crowd.bench_contact.connect(tracker_,
                              [this](const engine::Value& worker) { on_bench_contact(worker); });
}

VillageView::Figure VillageView::_make_figure(std::int64_t id) {
  Figure f;
  engine::Node3D n;
  n.name = "Person" + std::to_string(id);
  n.parent = root;
  f.node = world3d.add(std::move(n));
  engine::Node3D torso;
  torso.name = "Torso";
  torso.parent = f.node;
  torso.transform = engine::translation(
      {0.0f, Stature::WORLD_SCALE * Stature::head_point({0.0f, float(Crowd::HEAD_Y), 0.0f}).y,
       0.0f});
  f.torso = world3d.add(std::move(torso));
  loads.attach(world3d, f.node);
  engine::Node3D shadow;
  shadow.name = "GroundShadow";
  shadow.parent = f.node;
  f.shadow = world3d.add(std::move(shadow));
  return f;
}

void VillageView::place_shadow(engine::NodeId shadow, MapPoint p, double h) {
  double dx = 0.0, dz = 0.0;
  if (h < WATERLINE) {
    // Below the waterline it lies flat on the water.
    h = WATERLINE;
  } else {
    dx = (actor_height({p.x + SLOPE_STEP, p.y}) - actor_height({p.x - SLOPE_STEP, p.y})) /
         (2.0 * SLOPE_STEP);
    dz = (actor_height({p.x, p.y + SLOPE_STEP}) - actor_height({p.x, p.y - SLOPE_STEP})) /
         (2.0 * SLOPE_STEP);
  }
  const engine::Vec3 x{1.0f, float(dx), 0.0f}, z{0.0f, float(dz), 1.0f};
  const engine::Vec3 y = engine::normalize(engine::cross(z, x));
  engine::Mat4 frame;
  const float cols[4][3] = {{x.x, x.y, x.z},
                            {y.x, y.y, y.z},
                            {z.x, z.y, z.z},
                            {float(p.x), float(h + SHADOW_LIFT), float(p.y)}};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 3; ++r) frame.m[c * 4 + r] = cols[c][r];
  // The shadow is a child of its person: its frame is kept relative to the figure.
  const engine::NodeId owner = world3d.node(shadow) ? world3d.node(shadow)->parent : 0;
  const engine::Mat4 parent = owner ? world3d.global_transform(owner) : engine::Mat4{};
  world3d.set_transform(shadow, engine::multiply(engine::inverse(parent), frame));
}

MapPoint VillageView::_gaze_target(std::int64_t id) const {
  const double inf = std::numeric_limits<double>::infinity();
  const Village& v = *world_->sim;
  {
    const VillageLife& life = VillageLife::of(v);
    if (auto at = life.talking.find(id); at != life.talking.end()) {
      const std::int64_t partner = engine::get_int(at->second, "id", -1);
      if (auto p = world_->people.find(partner); p != world_->people.end()) {
        const engine::Vec3 g =
            grid_point({float(p->second.position.x), float(p->second.position.y)});
        return {g.x, g.z};
      }
      return {engine::get_real(at->second, "x"), engine::get_real(at->second, "y")};
    }
  }
  if (v.player.is_object() && v.player.contains("x") && !engine::get_bool(v.player, "inside_manor"))
    return {engine::get_real(v.player, "x"), engine::get_real(v.player, "y")};
  return {inf, inf};
}

void VillageView::_sync_figures(double dt) {
  const Village& v = *world_->sim;
  // 17. The ground may have changed under everyone.
  const std::array<std::int64_t, 3> ground{world_->last_revision, world_->building_count,
                                           world_->last_appearance};
  const bool ground_changed = ground != shadow_stamp_;
  shadow_stamp_ = ground;
  // 18. Departures.
  for (auto it = actors.begin(); it != actors.end();) {
    if (world_->people.contains(it->first)) {
      ++it;
      continue;
    }
    crowd.unregister(it->second.node);
    loads.forget(it->second.node);
    world3d.remove(it->second.node);
    it = actors.erase(it);
  }
  crowd.begin(camera, std::max(1.0f, size().x), std::max(1.0f, size().y));
  for (const auto& [id, puppet] : world_->people) {
    auto [slot, fresh] = actors.try_emplace(id);
    Figure& f = slot->second;
    if (fresh) f = _make_figure(id);
    const engine::Vec3 g = grid_point({float(puppet.position.x), float(puppet.position.y)});
    // Seated diners sit a little higher than people standing on the ground.
    const double lift = engine::get_bool(puppet.record, "eating") ? 0.065 : 0.014;
    const bool moved = fresh || g.x != f.at.x || g.z != f.at.z;
    double floor = f.ground;
    if (ground_changed || moved || !crowd.holds(f.node) ||
        std::abs(f.at.y - (actor_height({g.x, g.z}) + lift)) > 1e-5) {
      floor = actor_height({g.x, g.z});
      f.ground = floor;
      f.at = {g.x, float(floor + lift), g.z};
      world3d.set_transform(f.node, engine::translation(f.at));
      const double dx = g.x - f.slope_sample.x, dz = g.z - f.slope_sample.y;
      if (ground_changed || !f.sampled || dx * dx + dz * dz > RESAMPLE_SQUARED) {
        place_shadow(f.shadow, {g.x, g.z}, floor);
        f.slope_sample = {g.x, g.z};
        f.sampled = true;
      } else {
        // Only moves, keeping the tilt of where it was last sampled.
        engine::Mat4 kept = world3d.global_transform(f.shadow);
        kept.m[12] = g.x;
        kept.m[13] = float(std::max(floor, WATERLINE) + SHADOW_LIFT);
        kept.m[14] = g.z;
        world3d.set_transform(f.shadow,
                              engine::multiply(engine::inverse(engine::translation(f.at)), kept));
      }
    }
    const MapPoint target = _gaze_target(id);
    const bool chatting = VillageLife::of(v).talking.contains(id);
    crowd.put({f.node, f.torso, f.shadow}, puppet, dt, int(v.day), target, chatting);
    if (loads.sync(world3d, f.node, puppet, crowd.member(f.node), dt)) _wheel_turned(f.node);
  }
  _sync_player(dt, ground_changed);
  crowd.finish();
  if (shadow_paint) shadow_paint->set("day_fraction", engine::ShaderParam::real(float(v.clock)));
}

bool VillageView::resident_figure_shown(std::int64_t id) const {
  const auto it = actors.find(id);
  if (it == actors.end()) return false;
  const engine::Node3D* node = world3d.node(it->second.node);
  return node && node->visible;
}

bool VillageView::show_resident_figure(std::int64_t id, bool shown) {
  const auto it = actors.find(id);
  if (it == actors.end()) return false;
  engine::Node3D* node = world3d.node(it->second.node);
  if (!node) return false;
  if (node->visible == shown) return true;
  node->visible = shown;
  // The crowd draws the figure: its instances are rewritten at once, as the view may not mirror
  // the village again while a scene holds the world still.
  if (crowd.holds(it->second.node)) crowd.refresh_visibility(it->second.node);
  return true;
}

std::optional<MapPoint> VillageView::resident_figure_point(std::int64_t id) const {
  const auto it = actors.find(id);
  if (it == actors.end()) return std::nullopt;
  return MapPoint{it->second.at.x, it->second.at.z};
}

void VillageView::_wheel_turned(engine::NodeId figure) {
  if (!is_inside_tree() || !can_process() || !is_visible_in_tree()) return;
  const engine::NodeId cart = loads.handcart(figure);
  const engine::Vec3 at = engine::translation_of(world3d.global_transform(cart));
  const int cell = Land::index({int(std::lround(at.x)), int(std::lround(at.z))});
  if (cell < 0) return;
  cue_at("wheel_creak", cart, at, 0.94, -7.0);
  // On bare earth the wheel kicks up dust; bridge planks do not.
  const Land& land = world_->sim->land;
  if (land.ground[std::size_t(cell)] == Land::EARTH &&
      std::find(land.bridges.begin(), land.bridges.end(), cell) == land.bridges.end())
    labor.burst("dust", at, {0.0f, 1.0f, 0.0f});
}

void VillageView::_sync_player(double dt, bool ground_changed) {
  const Village& v = *world_->sim;
  if (!player_figure_.node) player_figure_ = _make_figure(-1);
  const MapPoint p{engine::get_real(v.player, "x"), engine::get_real(v.player, "y")};
  const bool shown =
      v.player.is_object() && v.player.contains("x") && !engine::get_bool(v.player, "inside_manor");
  engine::Node3D& node = *world3d.node(player_figure_.node);
  if (node.visible != shown) {
    node.visible = shown;
    // The crowd draws the figure; it rewrites the figure's instances when its anchor shows or
    // hides.
    if (crowd.holds(player_figure_.node)) crowd.refresh_visibility(player_figure_.node);
  }
  // The avatar's own figure, once made, stands in for the crowd's body of the player.
  if (avatar_body_) {
    world3d.node(avatar_node_)->visible = shown;
    _show_player_shadow();
  }
  if (!shown) return;
  Figure& f = player_figure_;
  if (ground_changed || !f.sampled || p.x != f.at.x || p.y != f.at.z) {
    f.ground = actor_height(p);
    f.at = {float(p.x), float(f.ground + 0.014), float(p.y)};
    world3d.set_transform(f.node, engine::translation(f.at));
    place_shadow(f.shadow, p, f.ground);
    f.sampled = true;
  }
  // The crowd must not draw a second body beside the avatar's figure.
  if (avatar_body_) return;
  // Drawn in the player's own look (the crowd takes it when it first meets the figure).
  static Puppet standing = [] {
    Puppet puppet;
    puppet.activity = "walk";
    return puppet;
  }();
  if (!crowd.holds(f.node)) {
    standing.record = engine::Value{{"id", Village::PLAYER_ID}};
    if (const auto look = v.player.find("appearance"); look != v.player.end() && look->is_object())
      standing.record["appearance"] = *look;
  }
  const double inf = std::numeric_limits<double>::infinity();
  crowd.put({f.node, f.torso, f.shadow}, standing, dt, int(v.day), {inf, inf}, false);
}

}  // namespace vellmar
