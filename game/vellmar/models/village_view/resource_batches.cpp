// Batches of natural props per patch and mesh: append, move, swap-remove and prune.
#include "game/vellmar/models/village_view/resource_batches.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/render/math3d.hpp"

namespace vellmar {
namespace {

// A byte comparison is enough to skip unchanged props. At worst, 0.0 against -0.0 counts as a
// change and costs one extra write.
bool same(const engine::Mat4& a, const engine::Mat4& b) {
  return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

}  // namespace

void ResourceBatches::attach(engine::World& world, engine::NodeId parent) {
  world_ = &world;
  parent_ = parent;
}

// The prop's node stays in the world as the source of transform, mesh and visibility, but no
// longer draws or casts a shadow itself, since its batch does that.
void ResourceBatches::track(engine::NodeId prop) {
  engine::Node3D* n = world_ ? world_->node(prop) : nullptr;
  if (!n) return;
  n->layers = 0;
  n->shadow = engine::ShadowCasting::OFF;
}

void ResourceBatches::update_prop(engine::NodeId prop) {
  const engine::Node3D* n = world_ ? world_->node(prop) : nullptr;
  if (!n) return;
  // The node is not held past here: adding a group node may move the world's nodes.
  const std::shared_ptr<engine::Mesh> mesh = n->mesh;
  const engine::Mat4 at = world_->global_transform(prop);
  const engine::Vec3 p = engine::translation_of(at);
  // Rounding down keeps patches equal in size across zero: half a patch below zero falls in patch
  // -1, where truncation would put it in patch 0. The mesh is part of the key because a batch
  // draws a single mesh.
  const Key key{{int(std::floor(p.x / PATCH)), int(std::floor(p.z / PATCH))}, mesh.get()};
  const bool shown = world_->visible_in_tree(prop) && mesh;
  auto slot = slots.find(prop);
  // A prop that stays in its patch with the same mesh keeps its index, and if its transform is
  // unchanged as well, nothing is written.
  if (slot != slots.end() && slot->second.key == key && shown) {
    if (!same(slot->second.written, at)) {
      Group& g = groups[key];
      // The bounds only grow here: the old place stays inside them, so they may be too large but
      // still cover the other members.
      engine::Aabb b = *g.batch->fixed_bounds;
      b.add(engine::transform_aabb(at, mesh->bounds()));
      g.batch->fixed_bounds = b;
      g.batch->set_transform(slot->second.index, at);
      slot->second.written = at;
      _unsettle(g);
    }
    return;
  }
  if (slot != slots.end()) {
    // _remove needs the slot's key and index, so the slot is erased only afterwards.
    _remove(prop, slot->second);
    slots.erase(prop);
  }
  if (!shown) return;
  Group& g = groups[key];
  if (!g.node) {
    // The batch starts with no capacity; the growth step below makes room for the first prop.
    g.batch = std::make_shared<engine::MultiMesh>(mesh, 0);
    engine::Node3D node;
    node.kind = engine::Node3D::Kind::MULTIMESH;
    node.name = "ResourceBatch";
    node.parent = parent_;
    node.multimesh = g.batch;
    node.layers = engine::LAYER_MODELS;
    node.shadow = casts_shadow(mesh) ? engine::ShadowCasting::ON : engine::ShadowCasting::OFF;
    g.node = world_->add(std::move(node));
    if (on_group) on_group(g.node, mesh);
  }
  const int index = int(g.members.size());
  g.members.push_back(prop);
  const engine::Aabb box = engine::transform_aabb(at, mesh->bounds());
  // The first member replaces the bounds, so a group that was emptied and is used again drops its
  // old extent.
  if (index == 0 || !g.batch->fixed_bounds) {
    g.batch->fixed_bounds = box;
  } else {
    engine::Aabb b = *g.batch->fixed_bounds;
    b.add(box);
    g.batch->fixed_bounds = b;
  }
  slots[prop] = {key, index, at};
  // Capacity grows to a power of two: index 4 needs 5 places and gets 8. Earlier transforms are
  // then written again from the slots, which hold the last matrix of each member.
  if (index >= g.batch->capacity()) {
    g.batch->resize(int(std::bit_ceil(unsigned(index + 1))));
    for (int i = 0; i < index; ++i)
      g.batch->set_transform(i, slots[g.members[std::size_t(i)]].written);
  }
  g.batch->set_transform(index, at);
  g.batch->set_visible_count(index + 1);
  _unsettle(g);
  // The node is looked up again by id, and shown because _remove hides the node of an emptied
  // group.
  world_->node(g.node)->visible = true;
}

void ResourceBatches::remove_prop(engine::NodeId prop) {
  auto slot = slots.find(prop);
  if (slot == slots.end()) return;
  _remove(prop, slot->second);
  slots.erase(slot);
}

// Swap-remove: taking A out of A, B, C moves C into index 0 and leaves C, B, so one transform is
// rewritten and the rest keep their places. Erasing the removed prop's own slot is left to the
// caller.
void ResourceBatches::_remove(engine::NodeId prop, const Slot& slot) {
  auto at = groups.find(slot.key);
  if (at == groups.end()) return;
  Group& g = at->second;
  const std::size_t i = std::size_t(slot.index);
  // The index must still name this prop, or another member would be taken out instead.
  if (i >= g.members.size() || g.members[i] != prop) return;
  const std::size_t last = g.members.size() - 1;
  if (i != last) {
    const engine::NodeId moved = g.members[last];
    g.members[i] = moved;
    Slot& s = slots[moved];
    // The moved prop's slot must follow it, as later updates and removals find the prop's place
    // through this index.
    s.index = int(i);
    g.batch->set_transform(int(i), s.written);
  }
  g.members.pop_back();
  g.batch->set_visible_count(int(g.members.size()));
  _unsettle(g);
  // The empty group is only hidden, so a prop coming back can reuse it; prune deletes it.
  if (g.members.empty())
    if (engine::Node3D* n = world_->node(g.node)) n->visible = false;
}

void ResourceBatches::_unsettle(Group& g) {
  // The parts name runs of the old order: with them gone the batch draws every prop.
  if (!g.batch->parts().empty()) g.batch->split_into_parts(0.0f);
  // The group's flag picks out the work for settle, and the shared one lets settle return at once
  // when nothing has changed.
  g.unsettled = unsettled_ = true;
}

void ResourceBatches::settle() {
  if (!unsettled_) return;
  unsettled_ = false;
  for (auto& [key, g] : groups) {
    if (!g.unsettled) continue;
    g.unsettled = false;
    if (g.members.empty()) continue;
    // The order split_into_parts sorts by (row x + z, then x, of each square), so its stable
    // sort leaves every prop at the index its slot names.
    struct Place {
      long row, along;
      engine::NodeId prop;
    };
    std::vector<Place> order;
    order.reserve(g.members.size());
    // The new order is collected apart from members, because the loop below overwrites that list
    // in place.
    for (const engine::NodeId prop : g.members) {
      // Elements 12 and 14 of the matrix are the translation's x and z.
      const float* m = slots[prop].written.m;
      const long gx = long(std::floor(m[12] / PART_CELLS)),
                 gz = long(std::floor(m[14] / PART_CELLS));
      order.push_back({gx + gz, gx, prop});
    }
    std::stable_sort(order.begin(), order.end(), [](const Place& a, const Place& b) {
      return a.row != b.row ? a.row < b.row : a.along < b.along;
    });
    // This also trims spare capacity: 5 props in a batch of 8 leave it with exactly 5 places.
    g.batch->resize(int(order.size()));
    for (std::size_t k = 0; k < order.size(); ++k) {
      g.members[k] = order[k].prop;
      Slot& s = slots[order[k].prop];
      s.index = int(k);
      g.batch->set_transform(int(k), s.written);
    }
    g.batch->set_visible_count(int(order.size()));
    // The split comes last, since it works on the transforms and count just written, and a later
    // change to the group drops the parts again through _unsettle.
    g.batch->split_into_parts(PART_CELLS);
  }
}

void ResourceBatches::prune() {
  // Erasing returns the next entry, so the iterator advances by itself only when a group is kept.
  // No slot refers to an empty group, so slots need no change.
  for (auto it = groups.begin(); it != groups.end();) {
    if (!it->second.members.empty()) {
      ++it;
      continue;
    }
    if (world_) world_->remove(it->second.node);
    it = groups.erase(it);
  }
}

}  // namespace vellmar
