// Labour feedback: where a moment of work shows, what it sounds like and the debris it throws.
#include "game/vellmar/models/village_view/figures/labor_feedback.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/math3d.hpp"
#include "engine/render/primitives.hpp"
#include "framework/settings/framework_settings.hpp"
#include "game/presentation/world_viewport.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/village/work_stances.hpp"

namespace vellmar {

// Turns a moment of work into a sound and a burst of particles by way of two fixed tables: an
// action names its cue, debris kind and height, and the debris kind gives the look and motion of
// the fragments. present works out the spot and the direction, plays the cue and hands over to
// burst, or to the view's own chips for a tree or outcrop with a known worker. burst can also be
// entered directly, and tests visibility and the live cap before it emits. attach has to come
// first, since burst returns false without a world and camera.
const std::map<std::string_view, LaborFeedback::Action, std::less<>>& LaborFeedback::ACTIONS() {
  static const std::map<std::string_view, Action, std::less<>> table = {
      {"scythe_swing", {"scythe_swing", "", 0.3}},
      {"tool_whiff", {"scythe_swing", "", 0.28}},
      {"cut_blades", {"", "grass", 0.11}},
      {"grass_cut", {"grass_cut", "", 0.11}},
      {"weed", {"hoe_weed", "root", 0.05}},
      {"stump", {"root_crack", "soil", 0.06}},
      {"tree", {"chop_wood", "wood", 0.22}},
      {"bamboo", {"chop_wood", "leaf", 0.2}},
      {"tree_fall", {"tree_fall", "leaf", 0.3}},
      {"bush", {"hoe_weed", "leaf", 0.18}},
      {"outcrop", {"pick_rock", "stone", 0.16}},
      {"till", {"soil_till", "soil", 0.04}},
      {"sow", {"seed_sow", "", 0.03}},
      {"water", {"field_water", "spray", 0.04}},
      {"refill", {"field_water", "", 0.04}},
      {"harvest", {"cloth_handle", "grain", 0.14}},
      {"pasture", {"cloth_handle", "grass", 0.15}},
      {"smith", {"forge_hit", "spark", 0.24}},
      {"armory", {"metal_tap", "", 0.24}},
      {"weaver", {"loom_beat", "", 0.22}},
      {"workshop", {"workshop_tool", "wood", 0.23}},
      {"kiln", {"kiln_work", "ash", 0.22}},
      {"timber", {"chop_wood", "wood", 0.21}},
      {"quarry", {"pick_rock", "stone", 0.16}},
      {"mine", {"pick_rock", "stone", 0.12}},
      {"build_earth", {"soil_till", "soil", 0.05}},
      {"build_stone", {"pick_rock", "stone", 0.15}},
      {"build_wood", {"build_hammer", "wood", 0.18}},
      {"build_done", {"build_done", "", 0.22}},
      {"pestle_feed", {"seed_sow", "grain", 0.2}},
      {"load", {"cloth_handle", "", 0.16}},
      {"load_wood", {"wood_tap", "", 0.16}},
  };
  return table;
}

// The speed is the upper end of a range that starts at 65% of it, and the count is halved at low
// quality. A kind without a row here cannot be thrown. No action names "dust", so it is reached
// only by calling burst directly.
const std::map<std::string_view, LaborFeedback::Debris, std::less<>>& LaborFeedback::DEBRIS() {
  static const std::map<std::string_view, Debris, std::less<>> table = {
      {"grass", {{0.018f, 0.072f, 0.009f}, 0x799655, 9, 0.44f, 1.16f}},
      {"leaf", {{0.041f, 0.012f, 0.071f}, 0x869e61, 6, 0.49f, 0.98f}},
      {"root", {{0.019f, 0.049f, 0.021f}, 0x816142, 4, 0.32f, 0.8f}},
      {"soil", {{0.039f, 0.035f, 0.044f}, 0x866447, 6, 0.36f, 0.92f}},
      {"wood", {{0.064f, 0.017f, 0.026f}, 0xd4ab72, 5, 0.38f, 1.17f}},
      {"stone", {{0.046f, 0.033f, 0.038f}, 0xaeb6ab, 5, 0.35f, 1.05f}},
      {"spark", {{0.014f, 0.051f, 0.013f}, 0xffb34e, 6, 0.23f, 1.48f}},
      {"dust", {{0.022f, 0.015f, 0.021f}, 0xae997e, 3, 0.23f, 0.48f}},
      {"ash", {{0.022f, 0.021f, 0.025f}, 0xb39e85, 3, 0.28f, 0.68f}},
      {"grain", {{0.014f, 0.021f, 0.012f}, 0xdcc183, 6, 0.3f, 0.84f}},
      {"spray", {{0.018f, 0.024f, 0.018f}, 0xbfeaf0, 7, 0.3f, 0.78f}},
  };
  return table;
}

// The cache is static, so every LaborFeedback shares one mesh and one material per kind, and
// changing a returned material changes all bursts of that kind.
std::shared_ptr<engine::Mesh> LaborFeedback::fragment(std::string_view kind) {
  static std::map<std::string, std::shared_ptr<engine::Mesh>, std::less<>> meshes;
  if (auto at = meshes.find(kind); at != meshes.end()) return at->second;
  const auto debris = DEBRIS().find(kind);
  if (debris == DEBRIS().end()) return nullptr;
  auto paint = std::make_shared<engine::Material>();
  // Sparks glow; everything else is lit like the ground it came from.
  paint->mode = kind == "spark" ? engine::ShadingMode::UNSHADED : engine::ShadingMode::STANDARD;
  paint->albedo_source = engine::AlbedoSource::COLOR;
  paint->albedo = engine::Color::rgb8(debris->second.color);
  paint->blend = engine::BlendMode::ALPHA;  // the fragments fade out
  engine::MeshData data = engine::box_mesh(debris->second.size);
  for (engine::MeshSurface& s : data.surfaces) s.material = paint;
  // burst takes its material from the first surface, so a box that comes without surfaces gets one
  // spanning the whole mesh, counted in indices when it has them and in vertices otherwise.
  if (data.surfaces.empty()) {
    engine::MeshSurface all;
    all.count = std::uint32_t(data.indices.empty() ? data.positions.size() : data.indices.size());
    all.material = paint;
    data.surfaces.push_back(all);
  }
  auto mesh = engine::Mesh::make(std::move(data));
  meshes.emplace(std::string(kind), mesh);
  return mesh;
}

// World and camera are kept as plain pointers and must outlive their use here. The viewport is
// kept as a function and asked again at each burst, so a resize is picked up.
void LaborFeedback::attach(engine::World& world, engine::NodeId anchor,
                           const engine::Camera& camera, std::function<engine::Vec2()> viewport) {
  world_ = &world;
  anchor_ = anchor;
  camera_ = &camera;
  viewport_ = std::move(viewport);
}

int LaborFeedback::cap(std::string_view quality) {
  return quality == "low" ? 10 : quality == "high" ? 24 : 16;
}

// The callback wins over the settings. A setting that is not text falls through to "medium", and
// so to a cap of 16.
std::string LaborFeedback::level() const {
  if (quality) return quality();
  if (framework::FrameworkSettings* settings = game::viewport_settings()) {
    const auto v = settings->value("graphics_quality");
    if (v.is_string()) return v.get<std::string>();
  }
  return "medium";
}

// Bursts end in the world without reporting back, so dead ids are dropped here before counting.
// burst calls this ahead of every cap check, which keeps the list at 24 ids or fewer.
int LaborFeedback::live() {
  if (!world_) return 0;
  std::erase_if(live_, [this](engine::NodeId id) { return !world_->alive(id); });
  return int(live_.size());
}

bool LaborFeedback::burst(const std::string& kind, engine::Vec3 at, engine::Vec3 direction) {
  return burst(anchor_, at, kind, direction);
}

bool LaborFeedback::burst(engine::NodeId anchor, engine::Vec3 at, const std::string& kind,
                          engine::Vec3 direction) {
  const auto debris = DEBRIS().find(kind);
  if (!world_ || !camera_ || debris == DEBRIS().end()) return false;
  // 1. Only where it can be seen.
  const engine::Vec2 size = viewport_ ? viewport_() : engine::Vec2{0.0f, 0.0f};
  engine::Vec2 screen;
  // A missing viewport callback counts as size zero, so nothing is thrown then.
  if (size.x <= 0.0f || size.y <= 0.0f ||
      !engine::world_to_screen(*camera_, at, size.x, size.y, screen))
    return false;
  // Only the starting point is tested. With a 900 pixel wide viewport, x from -24 to 924 passes,
  // because fragments starting just outside can still fly into view.
  if (screen.x < -SCREEN_MARGIN || screen.y < -SCREEN_MARGIN || screen.x > size.x + SCREEN_MARGIN ||
      screen.y > size.y + SCREEN_MARGIN)
    return false;
  // 2. A cap of live bursts by quality.
  const std::string quality = level();
  // A burst over the cap is dropped, not queued, and no older one is cut short for it.
  if (live() >= cap(quality)) return false;
  // 3. One burst of fragments, thrown at once and falling.
  const Debris& d = debris->second;
  engine::ParticleEmitter e;
  // The kind was found in DEBRIS above, so the mesh cannot be null on the next line.
  e.mesh = fragment(kind);
  e.material = e.mesh->data().surfaces.front().material;
  // Integer halving with a floor of two: 9 grass blades become 4, while 3 specks of dust would
  // become 1 and are raised to 2.
  e.count = quality == "low" ? std::max(2, d.count / 2) : d.count;
  e.explosiveness = 0.97f;
  e.lifetime = d.lifetime;
  e.direction = engine::normalize(direction);
  e.spread_degrees = 32.0f;
  e.gravity = {0.0f, -5.7f, 0.0f};
  e.speed_min = 0.65f * d.speed;
  e.speed_max = d.speed;
  e.scale_min = 0.58f;
  e.scale_max = 1.12f;
  const float spin = 190.0f * std::numbers::pi_v<float> / 180.0f;
  e.spin_min = -spin;
  e.spin_max = spin;
  e.world_space = true;
  e.layers = LAYER;
  // The seed moves on with each emitter, so two bursts of one kind do not start from the same
  // random state.
  e.seed = seed_++;
  // 4. It joins the live ones and frees itself when its fragments have fallen.
  const engine::NodeId id = world_->emit(e, anchor, engine::translation(at));
  // A burst the world refuses is neither recorded nor counted, though its seed is used up.
  if (!id) return false;
  if (engine::Node3D* n = world_->node(id)) n->shadow = engine::ShadowCasting::OFF;
  live_.push_back(id);
  bursts_.push_back({kind, at, e.direction, e.count});
  ++thrown_;
  // Each call adds one entry at most, so removing a single one holds the list at KEPT.
  if (bursts_.size() > KEPT) bursts_.erase(bursts_.begin());
  return true;
}

void LaborFeedback::present(const LaborContact& contact, VillageView& view) {
  // 1. Known actions only, and only while the view is shown and running.
  const auto row = ACTIONS().find(contact.action);
  if (row == ACTIONS().end()) return;
  if (!view.is_inside_tree() || !view.can_process() || !view.is_visible_in_tree()) return;
  const Action& a = row->second;
  const bool worker = std::isfinite(contact.worker.x) && std::isfinite(contact.worker.y);
  // 2. Where: the lot, a building's bench, beside a miner, or at the swinging worker.
  const MapPoint lot = Land::lot_point(contact.site);
  engine::Vec3 at{float(lot.x), float(view.actor_height(lot) + a.height), float(lot.y)};
  // A bench point is in its building's own space, so it goes through the node's transform and
  // follows the building's place and turn; the height then counts from the node, not from the
  // walking height. The first living node of the site is used, and with none the lot point stands.
  for (const Work::LocalPoint& bench : Work::BENCH_LOCAL) {
    if (bench.kind != contact.action) continue;
    for (const auto& [node, site] : view.ownership) {
      if (site != contact.site || !view.world3d.alive(node)) continue;
      at = engine::transform_point(view.world3d.global_transform(node),
                                   {float(bench.point.x), float(a.height), float(bench.point.y)});
      break;
    }
  }
  if (contact.action == "mine" && worker) {
    const double dx = lot.x - contact.worker.x, dy = lot.y - contact.worker.y;
    const double l = std::hypot(dx, dy);
    // Puts the spot 0.25 units from the miner toward the lot: with the lot 2 units away, k is
    // 0.125 and the offset 0.25. A miner standing on the lot point gets k = 0, which avoids
    // dividing by zero.
    const double k = l > 1e-9 ? 0.25 / l : 0.0;
    at = {float(contact.worker.x + dx * k), float(view.actor_height(contact.worker) + 0.12),
          float(contact.worker.y + dy * k)};
  }
  if ((contact.action == "scythe_swing" || contact.action == "tool_whiff") && worker)
    at = {float(contact.worker.x), float(view.actor_height(contact.worker) + a.height),
          float(contact.worker.y)};
  // 3. Debris flies away from the worker, mostly upward.
  engine::Vec3 direction{0.0f, 1.0f, 0.0f};
  if (worker) {
    double dx = at.x - contact.worker.x, dy = at.z - contact.worker.y;
    const double l = std::hypot(dx, dy);
    // For swings the spot is the worker's own point, so the length is 0; dx and dy then stay 0 and
    // the debris direction is straight up.
    if (l > 1e-9) dx /= l, dy /= l;
    // A full sideways part of 0.54 against 1 upward leans the throw about 28 degrees from
    // vertical.
    direction = engine::normalize({float(0.54 * dx), 1.0f, float(0.54 * dy)});
  }
  // 4. The sound, at the spot.
  if (!a.cue.empty()) view.cue_at(a.cue, view.root, at, contact.action == "refill" ? 0.84 : 1.0);
  // 5. The debris: a worked tree or outcrop throws its own chips toward the worker.
  if ((contact.action == "tree" || contact.action == "outcrop") && worker) {
    // The cue has already played by now. Without a worker position these two actions take the
    // ordinary wood or stone burst below instead.
    view.deposit_chips(contact.site, contact.action == "outcrop", contact.worker);
    return;
  }
  // The result is ignored: a burst that is off screen or over the cap costs only the debris, not
  // the sound.
  if (!a.debris.empty()) burst(std::string(a.debris), at, direction);
}

}  // namespace vellmar
