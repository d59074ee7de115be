// World nodes in slots with child lists; particle bursts advanced and freed here.
#include "engine/render/world.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.hpp"

namespace engine {

// Stores world nodes in reusable slots, where a node's id is its slot index plus one and 0 stands
// for the root. Parent links serve transforms and visibility, child lists serve removal, and add
// and remove keep the two in step. The per-frame update advances bursts and animations first and
// removes the finished nodes afterwards through the same recursive removal.
float point_falloff(const PointLight& light, float distance) {
  if (light.range <= 0.0f) return 0.0f;
  // With range 5 and attenuation 2, distance 2 gives 0.6 and then 0.36. Past the range the base
  // would turn negative, which pow cannot raise to a fractional power, hence the floor at 0.
  const float near = std::max(0.0f, 1.0f - distance / light.range);
  return std::pow(near, std::max(light.attenuation, 0.0f));
}

World::World() = default;
World::~World() = default;

World::Slot* World::slot(NodeId id) {
  return id == 0 || id > nodes_.size() || !nodes_[id - 1].alive ? nullptr : &nodes_[id - 1];
}
const World::Slot* World::slot(NodeId id) const {
  return id == 0 || id > nodes_.size() || !nodes_[id - 1].alive ? nullptr : &nodes_[id - 1];
}
// The pointer leads into the slot vector, so adding a node may invalidate it; keep the id and look
// it up again.
Node3D* World::node(NodeId id) {
  Slot* s = slot(id);
  return s ? &s->node : nullptr;
}
const Node3D* World::node(NodeId id) const {
  const Slot* s = slot(id);
  return s ? &s->node : nullptr;
}

NodeId World::add(Node3D node) {
  if (node.parent != 0 && !slot(node.parent)) return 0;
  NodeId id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    nodes_.emplace_back();
    id = static_cast<NodeId>(nodes_.size());
  }
  Slot& s = nodes_[id - 1];
  s.alive = true;
  s.node = std::move(node);
  s.children.clear();
  if (s.node.parent) slot(s.node.parent)->children.push_back(id);
  ++count_;
  ++revision_;
  return id;
}

void World::remove(NodeId id) {
  Slot* s = slot(id);
  if (!s) return;
  // Each child's removal erases it from this node's own list, so the loop has to walk a copy.
  const std::vector<NodeId> children = s->children;
  for (NodeId c : children) remove(c);
  s = slot(id);  // the recursion may not move slots, but stay safe
  if (Slot* p = slot(s->node.parent)) std::erase(p->children, id);
  picking.remove_node(id);
  s->alive = false;
  s->node = Node3D{};
  s->children.clear();
  // The id becomes reusable at once, and the next add takes the most recently freed one.
  free_.push_back(id);
  --count_;
  ++revision_;
}

void World::set_transform(NodeId id, const Mat4& local) {
  if (Node3D* n = node(id)) {
    n->transform = local;
    ++revision_;
  }
}

Mat4 World::global_transform(NodeId id) const {
  const Node3D* n = node(id);
  if (!n) return {};
  if (!n->parent) return n->transform;
  // The parent's matrix goes on the left, so the local transform applies first and the ancestors'
  // after it.
  return multiply(global_transform(n->parent), n->transform);
}

bool World::visible_in_tree(NodeId id) const {
  for (const Node3D* n = node(id); n; n = node(n->parent)) {
    if (!n->visible) return false;
  }
  return true;
}

void World::each(const std::function<void(NodeId, const Node3D&)>& f) const {
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    if (nodes_[i].alive) f(static_cast<NodeId>(i + 1), nodes_[i].node);
  }
}

std::optional<PickHit> World::pick(const PickQuery& query) const {
  return picking.cast(query, [this](std::uint32_t id) { return global_transform(id); });
}

NodeId World::emit(const ParticleEmitter& emitter, NodeId parent, const Mat4& at) {
  Node3D n;
  n.kind = Node3D::Kind::PARTICLES;
  n.name = "Particles";
  n.layers = emitter.layers;
  n.shadow = ShadowCasting::OFF;
  if (emitter.world_space) {
    // Thrown from where the emitter is now; later moves of the parent leave them be.
    n.burst = std::make_shared<ParticleBurst>(emitter, multiply(global_transform(parent), at));
  } else {
    // A local burst hangs under the parent and follows it, so its placement lives in the node and
    // the burst itself gets the identity.
    n.parent = parent;
    n.transform = at;
    n.burst = std::make_shared<ParticleBurst>(emitter, Mat4{});
  }
  return add(std::move(n));
}

void World::update(float dt) {
  std::vector<NodeId> done;
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    Slot& s = nodes_[i];
    if (!s.alive || s.node.kind != Node3D::Kind::PARTICLES || !s.node.burst) continue;
    if (!s.node.burst->update(dt)) done.push_back(static_cast<NodeId>(i + 1));
  }
  // A finished burst may already be gone with a finished ancestor; remove then finds no live slot
  // and returns.
  for (NodeId id : done) remove(id);
  // Timed animations: a step may add or remove nodes, so run them from a copy of the list.
  std::vector<Animation> running;
  // Swapping empties the member list, so a step can start new animations without disturbing this
  // loop; those first run on the next update.
  running.swap(animations_);
  std::vector<NodeId> finished;
  for (Animation& a : running) {
    if (!alive(a.node)) continue;
    a.elapsed += dt;
    // Frame times summed in floats fall a hair short of the length: that counts as the end.
    const bool over = a.elapsed >= a.seconds * (1.0f - 1e-5f);
    // A length of 0 always counts as over, so the division never sees it and the step runs once
    // with t = 1.
    const float t = over ? 1.0f : a.elapsed / a.seconds;
    a.step(*this, t);
    if (t >= 1.0f) {
      finished.push_back(a.node);
    } else {
      animations_.push_back(std::move(a));
    }
  }
  for (NodeId id : finished) remove(id);
}

void World::animate_and_free(NodeId node, float seconds,
                             std::function<void(World&, float t)> step) {
  if (!alive(node) || !step) return;
  animations_.push_back({node, seconds, 0.0f, std::move(step)});
}

}  // namespace engine
