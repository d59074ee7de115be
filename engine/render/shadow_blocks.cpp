// Shadow blocks: settled casters grouped by patch, cull mode and winding, merged in world space
// a share at a time.
#include "engine/render/shadow_blocks.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/camera.hpp"
#include "engine/render/math3d.hpp"

namespace engine {

namespace {

// The model matrix's rows applied to a point (the last row is 0 0 0 1).
inline Vec3 place(const Mat4& m, Vec3 p) {
  const float* a = m.m;
  return {a[0] * p.x + a[4] * p.y + a[8] * p.z + a[12],
          a[1] * p.x + a[5] * p.y + a[9] * p.z + a[13],
          a[2] * p.x + a[6] * p.y + a[10] * p.z + a[14]};
}

}  // namespace

void ShadowBlocks::begin(const World& world) {
  if (&world != world_) {
    world_ = &world;
    stamps_.clear();
    blocks_.clear();
    index_.clear();
  }
  ++build_;
  if (stamps_.size() < world.capacity_end()) stamps_.resize(world.capacity_end());
  for (Block& b : blocks_) b.members.clear();
}

int ShadowBlocks::note(NodeId id, const Mesh& mesh, std::uint32_t surface,
                       const MultiMesh* multimesh, const Mat4& global, const Aabb& bounds,
                       bool two_sided) {
  if (id >= stamps_.size()) stamps_.resize(std::size_t(id) + 1);
  Stamp& s = stamps_[id];
  if (s.build != build_) {
    const std::uint64_t batch = multimesh ? multimesh->serial() : 0;
    const std::uint64_t batch_revision = multimesh ? multimesh->revision() : 0;
    const bool same = s.build + 1 == build_ && s.mesh == mesh.serial() &&
                      s.mesh_revision == mesh.revision() && s.batch == batch &&
                      s.batch_revision == batch_revision &&
                      std::memcmp(s.global.m, global.m, sizeof global.m) == 0;
    if (same) {
      ++s.still;
    } else {
      // A caster that moves again after standing still waits longer each time, so things
      // that move now and then (people, machines) stay out of the blocks.
      if (s.still >= s.settle) s.settle = std::min(s.settle * 2, SETTLE_BUILDS * 32);
      s.global = global;
      s.mesh = mesh.serial(), s.mesh_revision = mesh.revision();
      s.batch = batch, s.batch_revision = batch_revision;
      ++s.version;
      s.still = 0;
    }
    s.build = build_;
  }
  if (s.still < s.settle) return -1;
  const Vec3 c = bounds.center();
  const Key key{int(std::floor(c.x / PATCH)), int(std::floor(c.z / PATCH)), two_sided,
                two_sided ? Winding::COUNTER_CLOCKWISE : mesh.data().winding};
  auto [at, added] = index_.try_emplace(key, int(blocks_.size()));
  if (added) blocks_.emplace_back().key = key;
  Block& b = blocks_[std::size_t(at->second)];
  b.members.push_back({id, surface, s.version, &mesh, multimesh, global});
  b.seen = build_;
  return at->second;
}

bool ShadowBlocks::same_members(const Block& b, const std::vector<Signature>& list) {
  if (list.size() != b.members.size()) return false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Member& m = b.members[i];
    if (list[i] != Signature{m.id, m.surface, m.version}) return false;
  }
  return true;
}

void ShadowBlocks::want(int block) {
  if (block >= 0 && std::size_t(block) < blocks_.size())
    blocks_[std::size_t(block)].wanted = build_;
}

void ShadowBlocks::finish() {
  std::size_t budget = VERTEX_BUDGET;
  // Blocks this build's shadows need first, then those they needed lately (the view may come
  // back); blocks far from where the view has been are not merged at all.
  for (const bool wanted : {true, false}) {
    for (Block& b : blocks_) {
      if (wanted != (b.wanted == build_)) continue;
      b.ready = b.seen == build_ && b.mesh && same_members(b, b.built);
      if (b.ready || b.seen != build_ || budget == 0) continue;
      if (b.wanted == 0 || b.wanted + FORGET_BUILDS < build_) continue;
      budget -= std::min(budget, merge_some(b, budget));
      if (b.next < b.members.size()) continue;
      b.pending.surfaces = {{0, static_cast<std::uint32_t>(b.pending.indices.size()), nullptr}};
      b.pending.winding = std::get<3>(b.key);
      b.mesh = Mesh::make(std::move(b.pending));
      b.built = std::move(b.merging);
      b.merging.clear();
      b.pending = {};
      b.next = 0, b.next_copy = 0;
      b.ready = b.mesh != nullptr;
    }
  }
  // Blocks no shadow has needed for a while give their meshes back.
  for (Block& b : blocks_) {
    if (b.wanted + FORGET_BUILDS >= build_ || (!b.mesh && b.pending.positions.empty())) continue;
    b.mesh.reset();
    b.built.clear(), b.merging.clear();
    b.pending = {};
    b.next = 0, b.next_copy = 0;
  }
}

std::size_t ShadowBlocks::merge_some(Block& b, std::size_t budget) {
  // Members changed since the merge under way began: it starts again.
  if (!same_members(b, b.merging)) {
    b.merging.clear();
    for (const Member& m : b.members) b.merging.emplace_back(m.id, m.surface, m.version);
    b.pending = {};
    b.next = 0, b.next_copy = 0;
    std::size_t vertices = 0, indices = 0;
    for (const Member& m : b.members) {
      const MeshData& src = m.mesh->data();
      const std::size_t copies = m.multimesh ? std::size_t(m.multimesh->drawn_count()) : 1;
      const std::uint32_t count = src.surfaces[m.surface].count;
      vertices += copies * (src.indices.empty() ? count : src.positions.size());
      indices += copies * count;
    }
    b.pending.positions.reserve(vertices);
    b.pending.indices.reserve(indices);
  }
  MeshData& d = b.pending;
  std::size_t done = 0;
  // A copy (one node, or one instance of a batch) at a time, the first even when over budget.
  while (b.next < b.members.size() && done < budget) {
    const Member& m = b.members[b.next];
    const MeshData& src = m.mesh->data();
    const MeshSurface& surface = src.surfaces[m.surface];
    const int copies = m.multimesh ? m.multimesh->drawn_count() : 1;
    if (b.next_copy >= copies) {
      ++b.next, b.next_copy = 0;
      continue;
    }
    const int c = b.next_copy++;
    const Mat4 at =
        m.multimesh ? multiply(m.global, m.multimesh->transforms()[std::size_t(c)]) : m.global;
    const auto base = static_cast<std::uint32_t>(d.positions.size());
    if (src.indices.empty()) {
      for (std::uint32_t k = 0; k < surface.count; ++k) {
        d.positions.push_back(place(at, src.positions[surface.first + k]));
        d.indices.push_back(base + k);
      }
      done += surface.count;
      continue;
    }
    for (const Vec3& p : src.positions) d.positions.push_back(place(at, p));
    const std::uint32_t* from = src.indices.data() + surface.first;
    for (std::uint32_t k = 0; k < surface.count; ++k) d.indices.push_back(base + from[k]);
    done += src.positions.size();
  }
  return done;
}

bool ShadowBlocks::ready(int block) const {
  return block >= 0 && std::size_t(block) < blocks_.size() && blocks_[std::size_t(block)].ready;
}

const Mesh* ShadowBlocks::mesh(int block) const { return blocks_[std::size_t(block)].mesh.get(); }

bool ShadowBlocks::two_sided(int block) const {
  return std::get<2>(blocks_[std::size_t(block)].key);
}

}  // namespace engine
