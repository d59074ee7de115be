// Stand-ins of the village view's folder for pieces other subsystems will write.
#include <cmath>
#include <numbers>

#include "engine/render/math3d.hpp"
#include "game/vellmar/life/puppets.hpp"
#include "game/vellmar/models/village_view/crowd.hpp"
#include "game/vellmar/models/village_view/hand_tools.hpp"
#include "game/vellmar/models/village_view/labor_feedback.hpp"
#include "game/vellmar/models/village_view/loads.hpp"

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

namespace vellmar::HandTools {

// Stands in for the player's tool models (player avatar): a plain wooden handle with a head of
// the tool's kind, a flat blade for hoes and a wedge for axes, a block for anything else.
Mesh make(std::string_view kind) {
  VillageMesh kit;
  kit.start();
  const glm::vec4 wood = color_hex("8A6440"), iron = color_hex("5E6368");
  kit.box(0.0f, 0.0f, 0.0f, 0.05f, 1.0f, 0.05f, wood);
  if (kind.find("hoe") != std::string_view::npos) {
    kit.box(0.0f, 0.95f, 0.09f, 0.2f, 0.05f, 0.18f, iron);
  } else if (kind.find("axe") != std::string_view::npos) {
    kit.box(0.07f, 0.8f, 0.0f, 0.14f, 0.16f, 0.03f, iron);
  } else {
    kit.box(0.0f, 0.9f, 0.0f, 0.1f, 0.1f, 0.1f, iron);
  }
  return kit.commit();
}

}  // namespace vellmar::HandTools
