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
