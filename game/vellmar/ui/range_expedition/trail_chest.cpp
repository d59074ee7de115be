// The reward chest beside the exit gate: where it stands, its boxes, the tap test and the taking.
#include "game/vellmar/ui/range_expedition/trail_chest.hpp"

#include <algorithm>
#include <array>

#include "engine/render/camera.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"
#include "game/vellmar/models/view/model_view.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"

namespace vellmar {

namespace {

constexpr double PI = 3.141592653589793;
// The places around the gate tried in order, as offsets from it; else 1 toward the interior.
constexpr std::array<MapPoint, 4> PLACES = {
    {{-1.38, 1.08}, {1.38, 1.08}, {-0.78, 1.55}, {0.78, 1.55}}};
// Used without any test when all of the places are blocked, so spawn() ends with a point in every
// case.
constexpr MapPoint FALLBACK{0.0, 1.0};
constexpr double CLEARANCE = 0.5;

// The chest's boxes: base centre, size and colour.
Mesh chest_mesh() {
  const glm::vec4 rim = color_hex("#512e26"), wood = color_hex("#a2402c"),
                  gold = color_hex("#e7a237"), light = color_hex(TrailChest::LIGHT);
  VillageMesh m;
  m.box(0.0f, 0.0f, 0.0f, 1.04f, 0.11f, 0.7f, rim);                      // foot rim
  m.box(0.0f, 0.1f, 0.0f, 0.98f, 0.38f, 0.65f, wood);                    // body
  m.box(0.0f, 0.44f, 0.0f, 1.05f, 0.1f, 0.7f, rim);                      // band
  // Slightly wider and deeper than the band it lies in (1.07 against 1.05, 0.72 against 0.7), so
  // it stands out by 0.01 on each side instead of being swallowed by it.
  m.box(0.0f, 0.48f, 0.0f, 1.07f, 0.04f, 0.72f, glow_color(light, 0.72f));  // glowing seam
  m.box(0.0f, 0.54f, 0.0f, 1.02f, 0.12f, 0.68f, wood);                   // lid
  m.box(0.0f, 0.66f, 0.0f, 0.98f, 0.065f, 0.52f, lighten(wood, 0.1f));   // lid top
  for (const float x : {-0.38f, 0.38f}) {
    // Reaches from 0.08 to 0.67, exactly where its cap begins. Its front face lies at 0.36, so the
    // rivets centred at 0.364 stick out a little.
    m.box(x, 0.08f, 0.0f, 0.104f, 0.59f, 0.72f, gold);   // strap
    m.box(x, 0.67f, 0.0f, 0.104f, 0.07f, 0.54f, light);  // strap cap
    for (const float y : {0.15f, 0.58f}) m.box(x, y, 0.364f, 0.05f, 0.05f, 0.014f, rim);  // rivet
  }
  m.box(0.0f, 0.34f, 0.37f, 0.22f, 0.26f, 0.045f, gold);                 // lock plate
  m.box(0.0f, 0.4f, 0.397f, 0.075f, 0.11f, 0.012f, rim);                 // keyhole
  m.box(0.0f, 0.705f, 0.0f, 0.28f, 0.057f, 0.19f, glow_color(light, 0.55f));  // glowing top plate
  return m.commit(architecture_material());
}

// Back easing in: pulls back a little, then falls away.
double back_in(double t) {
  constexpr double c1 = 1.70158, c3 = c1 + 1.0;
  // Gives 0 at t = 0 and 1 at t = 1, but dips below zero between: about -0.1 near t = 0.42 and
  // -0.088 at t = 0.5. Users must expect values outside 0 to 1.
  return c3 * t * t * t - c1 * t * t;
}

// spawn() uses this for the resting pose. tick() repeats the same turn, 0.21 pi or about 38
// degrees, so a change to one must be made in the other or the chest will jump when taken.
engine::Mat4 chest_transform(const RangeExpedition& stage, MapPoint at, double scale) {
  const float k = float(scale);
  return engine::compose(stage.floor_point(at, TrailChest::LIFT),
                         engine::rotation(float(TrailChest::TURN * PI), {0.0f, 1.0f, 0.0f}),
                         {k, k, k});
}

}  // namespace

// Drops the ids without removing any node. The caller must have removed the nodes or handed them
// on first, as collect() does with the body.
void TrailChest::_forget() {
  point = {NONE, NONE};
  approaching = false;
  body = marker = 0;
}

// The shrinking meshes are dropped too, because their ids belong to the freed world and tick()
// would otherwise look them up in the next one.
void TrailChest::reset() {
  _forget();
  leaving.clear();
}

bool TrailChest::available() const {
  return body != 0 && std::isfinite(point.x) && std::isfinite(point.y);
}

void TrailChest::spawn(RangeExpedition& stage) {
  if (available() || !stage.viewport3 || !stage.world || !stage.materials) return;
  const MapPoint gate = stage.gate;
  // Set before the search so that point is valid if no place passes. With the gate at (10, 4) the
  // first place tried is (8.62, 5.08), the fallback (10, 5).
  point = {gate.x + FALLBACK.x, gate.y + FALLBACK.y};
  for (const MapPoint& offset : PLACES) {
    const MapPoint p{gate.x + offset.x, gate.y + offset.y};
    if (stage.nav_clear(p) && !stage.land.blocked(p, CLEARANCE)) {
      point = p;
      break;
    }
  }
  // Static, so the boxes are assembled once and reused for later chests.
  static const Mesh kit = chest_mesh();
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.name = "TrailChest";
  n.parent = stage.world;
  n.mesh = stage.materials->mesh(kit);
  n.transform = chest_transform(stage, point, SCALE);
  body = stage.viewport3->world.add(std::move(n));
  marker = stage.portal_ring(point, RING);
  if (engine::Node3D* ring = stage.viewport3->world.node(marker)) {
    const engine::Vec3 at = engine::translation_of(ring->transform);
    // Rebuilds the ring's transform from its position alone, at nine tenths of unit width; any
    // scale it had is replaced.
    ring->transform = engine::compose(at, engine::Mat4{}, {0.9f, 1.0f, 0.9f});
  }
}

bool TrailChest::hit(const RangeExpedition& stage, engine::ui::vec2 pixel) const {
  if (!available() || !stage.viewport3) return false;
  const engine::Node3D* n = stage.viewport3->world.node(body);
  if (!n) return false;
  const engine::ui::vec2 view = stage.viewport3->size();
  if (view.x <= 0.0f || view.y <= 0.0f) return false;
  const engine::Vec3 centre = engine::translation_of(n->transform) +
                              engine::Vec3{0.0f, float(CENTRE_HEIGHT), 0.0f};
  engine::Vec2 c, side;
  if (!engine::world_to_screen(stage.camera, centre, view.x, view.y, c)) return false;
  // The radius follows the chest's size on screen but does not fall below HIT_PIXELS. If half a
  // world unit projects to 30 pixels, a tap within 30 hits; if it projects to 7, the limit stays
  // 18.
  float reach = HIT_PIXELS;
  if (engine::world_to_screen(stage.camera, centre + engine::camera_right(stage.camera) * 0.5f,
                              view.x, view.y, side))
    reach = std::max(reach, std::hypot(side.x - c.x, side.y - c.y));
  return std::hypot(pixel.x - c.x, pixel.y - c.y) <= reach;
}

void TrailChest::collect(RangeExpedition& stage) {
  if (!available()) return;
  stage.combat_sound("loot", point);
  stage.spawn_glint(point, 1.0, LIGHT);
  if (stage.viewport3) {
    engine::World& w = stage.viewport3->world;
    if (marker) {
      w.remove(marker);
      // The stage keeps its own list of rings by node id, so the entry has to go together with the
      // node.
      std::erase_if(stage.rings, [this](const RangeExpedition::PortalRing& r) {
        return r.node == marker;
      });
    }
  }
  // The body lives on in leaving while the chest itself is forgotten, so available() turns false
  // at once and the chest cannot be taken twice. The sound and glint come earlier because they
  // need point.
  leaving.push_back({body, 0.0});
  _forget();
}

void TrailChest::tick(RangeExpedition& stage, double dt) {
  if (leaving.empty() || !stage.viewport3) return;
  engine::World& w = stage.viewport3->world;
  for (Leaving& l : leaving) {
    // Age advances even when the node is gone, so such an entry still expires and is erased below.
    l.age += dt;
    engine::Node3D* n = w.node(l.node);
    if (!n) continue;
    if (l.age >= SHRINK_SECONDS) {
      w.remove(l.node);
      continue;
    }
    // The negative start of back_in makes the chest swell first: halfway through, the scale is
    // about 0.62 * 1.088 = 0.674, then it falls to 0.
    const double k = SCALE * (1.0 - back_in(std::clamp(l.age / SHRINK_SECONDS, 0.0, 1.0)));
    const engine::Vec3 at = engine::translation_of(n->transform);
    n->transform = engine::compose(at, engine::rotation(float(TURN * PI), {0.0f, 1.0f, 0.0f}),
                                   {float(k), float(k), float(k)});
  }
  // Erased after the loop, since erasing inside it would invalidate the iteration.
  std::erase_if(leaving, [](const Leaving& l) { return l.age >= SHRINK_SECONDS; });
}

}  // namespace vellmar
