// Stand-ins of the village view's folder for pieces other subsystems will write.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/math3d.hpp"
#include "game/vellmar/life/puppets.hpp"
#include "game/vellmar/models/village_crowd.hpp"
#include "game/vellmar/models/village_view/labor_feedback.hpp"
#include "game/vellmar/models/village_view/loads.hpp"
#include "game/vellmar/models/village_view/slash_trails.hpp"

namespace vellmar {
namespace {

// Stands in for the mountain expedition's slash trails: a plain eight-pointed star, flat and
// turned to face the village's camera diagonal, that flares and shrinks away in 0.3 s.
class StarStandIn final : public SlashTrails {
 public:
  void impact(engine::World& world, engine::NodeId parent, glm::vec3 point, int heavy,
              bool) override {
    static std::shared_ptr<engine::Mesh> meshes[2];
    std::shared_ptr<engine::Mesh>& mesh = meshes[heavy ? 1 : 0];
    if (!mesh) {
      engine::MeshData d;
      const float outer = heavy ? 0.16f : 0.11f, inner = outer * 0.38f;
      const engine::Color core = engine::Color::rgb8(0xfffbe6);
      const engine::Color tip = engine::Color::rgb8(heavy ? 0xffc94a : 0xffe08a);
      for (int k = 0; k < 16; ++k) {
        const float a0 = float(k) * std::numbers::pi_v<float> / 8.0f;
        const float a1 = float(k + 1) * std::numbers::pi_v<float> / 8.0f;
        const float r0 = k % 2 ? inner : outer, r1 = k % 2 ? outer : inner;
        d.positions.push_back({0.0f, 0.0f, 0.0f});
        d.positions.push_back({std::cos(a0) * r0, std::sin(a0) * r0, 0.0f});
        d.positions.push_back({std::cos(a1) * r1, std::sin(a1) * r1, 0.0f});
        d.colors.push_back(core);
        d.colors.push_back(k % 2 ? core : tip);
        d.colors.push_back(k % 2 ? tip : core);
        for (int i = 0; i < 3; ++i) d.normals.push_back({0.0f, 0.0f, 1.0f});
      }
      auto paint = std::make_shared<engine::Material>();
      paint->mode = engine::ShadingMode::UNSHADED;
      paint->albedo_source = engine::AlbedoSource::VERTEX_COLOR;
      paint->blend = engine::BlendMode::ALPHA;
      paint->depth_test = false;
      paint->depth_write = false;
      paint->cull = engine::CullMode::NONE;
      engine::MeshSurface all;
      all.count = std::uint32_t(d.positions.size());
      all.material = paint;
      d.surfaces.push_back(std::move(all));
      mesh = engine::Mesh::make(std::move(d));
    }
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.name = "HitStar";
    n.parent = parent;
    n.mesh = mesh;
    n.layers = engine::LAYER_OVERLAYS;
    n.shadow = engine::ShadowCasting::OFF;
    n.transform = engine::translation({point.x, point.y, point.z});
    const engine::NodeId id = world.add(std::move(n));
    stars_.push_back({id, point, 0.0});
  }

  void update(engine::World& world, double seconds) override {
    // Stars flare to full size and shrink away, facing the camera's diagonal.
    std::erase_if(stars_, [&](Star& r) {
      r.t += seconds / 0.3;
      if (r.t >= 1.0 || !world.alive(r.node)) {
        if (world.alive(r.node)) world.remove(r.node);
        return true;
      }
      const float grow = float(r.t < 0.3 ? 0.6 + r.t / 0.3 * 0.4 : 1.0 - (r.t - 0.3) / 0.7 * 0.8);
      const engine::Mat4 face = engine::multiply(engine::rotation(0.7853982f, {0.0f, 1.0f, 0.0f}),
                                                 engine::rotation(-0.6154797f, {1.0f, 0.0f, 0.0f}));
      world.set_transform(
          r.node, engine::multiply(engine::translation({r.at.x, r.at.y, r.at.z}),
                                   engine::multiply(face, engine::scaling({grow, grow, grow}))));
      return false;
    });
  }

  std::size_t live() const override { return stars_.size(); }

 private:
  struct Star {
    engine::NodeId node = 0;
    glm::vec3 at;
    double t = 0.0;
  };
  std::vector<Star> stars_;
};

}  // namespace

std::unique_ptr<SlashTrails> make_slash_trails() { return std::make_unique<StarStandIn>(); }

}  // namespace vellmar

namespace vellmar {

// Stands in for the crowd renderer (characters and crowds): each person is one simple shape in a
// single instanced batch, turned to where they walk, work or look, with one shadow instance at
// the anchor's ground shadow; no skinning, poses or body parts.
namespace {

double wrap(double a) {
  while (a > std::numbers::pi) a -= 2.0 * std::numbers::pi;
  while (a < -std::numbers::pi) a += 2.0 * std::numbers::pi;
  return a;
}

double bearing(double dx, double dz) { return std::atan2(dx, dz); }

}  // namespace

void Crowd::setup(engine::World& world, engine::NodeId parent, std::shared_ptr<engine::Mesh> shadow,
                  std::shared_ptr<const engine::Material> shadow_paint,
                  std::shared_ptr<engine::Mesh> body) {
  world_ = &world;
  bodies_ = std::make_shared<engine::MultiMesh>(std::move(body), 0);
  shadows_ = std::make_shared<engine::MultiMesh>(std::move(shadow), 0);
  shadows_->material = std::move(shadow_paint);
  engine::Node3D b;
  b.kind = engine::Node3D::Kind::MULTIMESH;
  b.name = "CrowdBodies";
  b.parent = parent;
  b.multimesh = bodies_;
  bodies_node_ = world.add(std::move(b));
  engine::Node3D s;
  s.kind = engine::Node3D::Kind::MULTIMESH;
  s.name = "CrowdShadows";
  s.parent = parent;
  s.multimesh = shadows_;
  s.layers = engine::LAYER_OVERLAYS;
  s.shadow = engine::ShadowCasting::OFF;
  s.render_priority = -1;
  shadows_node_ = world.add(std::move(s));
}

void Crowd::begin(const engine::Camera&) {
  drawn_ = 0;
  for (auto& [node, m] : members_) m.slot = m.shadow_slot = -1;
}

void Crowd::put(const CrowdAnchor& anchor, const Puppet& puppet, double delta, int day,
                MapPoint target, bool chatting) {
  if (!world_ || !world_->alive(anchor.node)) return;
  CrowdMember& m = members_[anchor.node];
  m.anchor = anchor;
  const engine::Vec3 at = engine::translation_of(world_->global_transform(anchor.node));
  const MapPoint point{at.x, at.z};
  const MapPoint d = m.last ? MapPoint{point.x - m.last->x, point.y - m.last->y} : MapPoint{};
  const bool first = !m.last;
  m.last = point;
  const bool aims = std::isfinite(target.x) && std::isfinite(target.y);
  m.target = aims ? std::optional<MapPoint>(target) : std::nullopt;
  m.chatting = chatting;
  const engine::Value& record = puppet.record;
  std::optional<double> wanted;
  if (puppet.activity == "eat" && record.contains("eat_yaw")) {
    wanted = engine::get_real(record, "eat_yaw");
  } else if (chatting && aims) {
    wanted = bearing(target.x - point.x, target.y - point.y);
  } else if (puppet.activity == "work" && record.contains("work_yaw")) {
    wanted = engine::get_real(record, "work_yaw");
  } else if (d.x * d.x + d.y * d.y > 1e-10) {
    wanted = bearing(d.x, d.y);
  }
  if (wanted) {
    m.yaw = first ? *wanted : m.yaw + wrap(*wanted - m.yaw) * (1.0 - std::exp(-16.0 * delta));
    m.yaw = wrap(m.yaw);
  }
  const double glance =
      aims ? std::clamp(wrap(bearing(target.x - point.x, target.y - point.y) - m.yaw), -MAX_TURN,
                        MAX_TURN)
           : 0.0;
  m.glance += (glance - m.glance) * (1.0 - std::exp(-6.0 * delta));
  m.stature = engine::get_real(record, "young_until", -1.0) > day ? 0.82 : 1.0;
  if (anchor.head && world_->alive(anchor.head))
    world_->set_transform(
        anchor.head, engine::translation({0.0f, float(WORLD_SCALE * HEAD_Y * m.stature), 0.0f}));
  m.clip = puppet.activity;
  // A worker's stroke lands halfway through the work motion.
  const double cycle = puppet.activity == "work" ? puppet.work_cycle : -1.0;
  if (cycle >= 0.5 && m.work_cycle >= 0.0 && m.work_cycle < 0.5 && record.contains("contract"))
    bench_contact.emit(record);
  m.work_cycle = cycle;
  if (!world_->visible_in_tree(anchor.node)) return;
  m.slot = m.shadow_slot = drawn_++;
  if (bodies_->capacity() < drawn_) {
    bodies_->resize(std::max(drawn_, bodies_->capacity() * 2));
    shadows_->resize(bodies_->capacity());
  }
  const float s = float(m.stature), b = float(m.breadth);
  bodies_->set_transform(
      m.slot, engine::multiply(engine::translation(at),
                               engine::multiply(engine::rotation(float(m.yaw), {0.0f, 1.0f, 0.0f}),
                                                engine::scaling({b, s, b}))));
  if (anchor.shadow && world_->alive(anchor.shadow))
    shadows_->set_transform(m.shadow_slot, world_->global_transform(anchor.shadow));
}

void Crowd::finish() {
  if (!bodies_) return;
  bodies_->set_visible_count(drawn_);
  shadows_->set_visible_count(drawn_);
}

void Crowd::refresh_visibility(engine::NodeId anchor) {
  // Drawing follows the anchor's visibility at the next put; a hidden anchor draws nothing.
  if (auto at = members_.find(anchor);
      at != members_.end() && world_ && !world_->visible_in_tree(anchor))
    at->second.slot = at->second.shadow_slot = -1;
}

void Crowd::unregister(engine::NodeId anchor) { members_.erase(anchor); }

const CrowdMember* Crowd::member(engine::NodeId anchor) const {
  auto at = members_.find(anchor);
  return at == members_.end() ? nullptr : &at->second;
}

}  // namespace vellmar

namespace vellmar {

// Stands in for the labour feedback (village view): keeps the latest contacts it was handed and
// plays no cue, bubble or debris of its own; bursts are kept the same way.
void LaborFeedback::present(const LaborContact& contact) {
  recent_.push_back(contact);
  if (recent_.size() > KEPT) recent_.erase(recent_.begin());
}

void LaborFeedback::burst(const std::string& kind, engine::Vec3 from, engine::Vec3 along) {
  bursts_.push_back({kind, from, along});
  if (bursts_.size() > KEPT) bursts_.erase(bursts_.begin());
}

}  // namespace vellmar

namespace vellmar {

// Stands in for the handcarts and carried goods (village view): the anchors only, with no cart
// or parcel model; the cart sits behind the person along their facing, and its wheel comes round
// every WHEEL_ROUND units rolled while the cart shows.
engine::NodeId Loads::attach(engine::World& world, engine::NodeId figure) {
  Cart& c = carts_[figure];
  engine::Node3D cart;
  cart.name = "Handcart";
  cart.parent = figure;
  cart.visible = false;
  c.cart = world.add(std::move(cart));
  engine::Node3D parcel;
  parcel.name = "CarriedParcel";
  parcel.parent = figure;
  parcel.visible = false;
  parcel.transform = engine::translation({0.0f, 0.22f, 0.06f});
  c.parcel = world.add(std::move(parcel));
  return c.cart;
}

engine::NodeId Loads::handcart(engine::NodeId figure) const {
  auto at = carts_.find(figure);
  return at == carts_.end() ? 0 : at->second.cart;
}

bool Loads::sync(engine::World& world, engine::NodeId figure, const Puppet& puppet,
                 const CrowdMember* member, double) {
  auto at = carts_.find(figure);
  if (at == carts_.end()) return false;
  Cart& c = at->second;
  if (engine::Node3D* n = world.node(c.cart)) n->visible = puppet.show_cart;
  if (engine::Node3D* n = world.node(c.parcel))
    n->visible = !puppet.show_cart && puppet.cargo_amount > 0;
  const engine::Vec3 p = engine::translation_of(world.global_transform(figure));
  const MapPoint here{p.x, p.z};
  const double step = c.placed ? std::hypot(here.x - c.last.x, here.y - c.last.y) : 0.0;
  c.last = here;
  c.placed = true;
  if (!puppet.show_cart) {
    c.rolled = 0.0;
    return false;
  }
  const double yaw = member ? member->yaw : 0.0;
  world.set_transform(c.cart, engine::translation({float(-0.2 * std::sin(yaw)), 0.0f,
                                                   float(-0.2 * std::cos(yaw))}));
  c.rolled += step;
  if (c.rolled < WHEEL_ROUND) return false;
  c.rolled -= WHEEL_ROUND;
  return true;
}

}  // namespace vellmar
