// Shadow blocks: the shadow casters of a patch of the world that have stood still a while,
// merged into one mesh in world space, so a shadow pass draws the patch in one call instead of
// one per mesh. The depth pass reads nothing but positions, so the merged mesh casts exactly the
// shadow its members cast. Kept by the frame plan between builds.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/render/mesh.hpp"
#include "engine/render/multimesh.hpp"
#include "engine/render/world.hpp"

namespace engine {

class ShadowBlocks {
 public:
  // World units a block spans along x and z.
  static constexpr float PATCH = 16.0f;
  // Builds a caster must stand unchanged before it first joins its block.
  static constexpr int SETTLE_BUILDS = 4;
  // Vertices a build may merge (about a millisecond); a block larger than that is merged
  // over several builds.
  static constexpr std::size_t VERTEX_BUDGET = 120000;
  // Builds a block may go undrawn before its mesh is freed (and it is no longer kept merged).
  static constexpr std::uint64_t FORGET_BUILDS = 600;

  // The start of a build over `world`: another world than last time forgets every block.
  void begin(const World& world);
  // A caster surface of this build, in view or not: the block it belongs to, or -1 while the
  // caster is still moving. `two_sided` is the surface's cull mode in the depth pass.
  int note(NodeId id, const Mesh& mesh, std::uint32_t surface, const MultiMesh* multimesh,
           const Mat4& global, const Aabb& bounds, bool two_sided);
  // A block this build's shadows draw: merged before the others.
  void want(int block);
  // After every note and want: blocks whose members changed are merged anew within the build's
  // budget. Until a block is merged its members are drawn one by one.
  void finish();

  // Whether the block's mesh holds exactly this build's members.
  bool ready(int block) const;
  const Mesh* mesh(int block) const;
  bool two_sided(int block) const;

 private:
  using Key = std::tuple<int, int, bool, Winding>;
  using Signature = std::tuple<NodeId, std::uint32_t, std::uint32_t>;  // node, surface, version
  struct Member {
    NodeId id;
    std::uint32_t surface;
    std::uint32_t version;
    const Mesh* mesh;
    const MultiMesh* multimesh;
    Mat4 global;
  };
  struct Block {
    Key key;
    std::vector<Member> members;     // this build's
    std::vector<Signature> built;    // the mesh's members
    std::vector<Signature> merging;  // the members of the merge under way
    MeshData pending;                // what is merged of them so far
    std::size_t next = 0;            // the next of them to merge
    int next_copy = 0;               // and its next copy
    std::shared_ptr<Mesh> mesh;
    std::uint64_t seen = 0;    // the last build with members
    std::uint64_t wanted = 0;  // the last build that drew it
    bool ready = false;        // this build's members are the mesh's
  };
  // What a caster looked like last build and how long it has looked so.
  struct Stamp {
    Mat4 global;
    std::uint64_t mesh = 0, mesh_revision = 0, batch = 0, batch_revision = 0;
    std::uint32_t version = 0;
    int still = 0;
    int settle = SETTLE_BUILDS;  // builds it must stand still to join
    std::uint64_t build = 0;     // the build that last saw it
  };
  static bool same_members(const Block& b, const std::vector<Signature>& list);
  // Merges members of the block, about `budget` vertices, going on with the merge under way
  // unless its members changed; returns how many it did.
  static std::size_t merge_some(Block& b, std::size_t budget);

  const World* world_ = nullptr;
  std::uint64_t build_ = 0;
  std::vector<Stamp> stamps_;
  std::vector<Block> blocks_;
  std::map<Key, int> index_;
};

}  // namespace engine
