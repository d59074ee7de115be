// Draw-list building for a 3D world, without GL: culling against the view (and shadow casters
// to those whose shadow can reach it), sorting, batching equal mesh + material pairs (nodes and
// instance batches) into instanced draws, merging still shadow casters per patch, and the
// per-pass statistics the debug overlay shows. The renderer only submits what this produces.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/world.hpp"

namespace engine {

class ShadowBlocks;

// What an instance looks like in the instance buffer: the model matrix's first three rows (the
// last is 0 0 0 1), the instance colour and four custom floats.
struct InstanceRecord {
  float rows[12];
  Color color;
  Color custom;
};
void write_rows(const Mat4& m, float rows[12]);

enum class DrawProgram : std::uint8_t { MATERIAL, SPRITE, TEXT, PARTICLE };

struct DrawItem {
  DrawProgram program = DrawProgram::MATERIAL;
  const Mesh* mesh = nullptr;
  std::uint32_t surface = 0;
  // The run of the surface's indices drawn: the parts in view of a mesh with parts; a count of 0
  // draws the whole surface.
  std::uint32_t first_index = 0, index_count = 0;
  const Material* material = nullptr;
  // Instances from a lone MultiMesh's own buffer; else `instance_count` records from
  // `first_instance` of the pass's array (plain nodes' and merged batches' records, in order).
  // Either way each is multiplied by `node_transform`: the batches' node transform, identity
  // for plain nodes. Batches merge only with equal node transforms, so the records stay as
  // their shaders expect them.
  const MultiMesh* multimesh = nullptr;
  Mat4 node_transform;
  std::uint32_t first_instance = 0, instance_count = 0;
  TextureId texture = 0;  // SPRITE
  bool depth_test = true;
  int priority = 0;
  float depth = 0.0f;  // view distance of the (first) object, for the sort
};

struct PassStats {
  int draw_calls = 0;
  int objects = 0;    // nodes drawn (a batch counts once)
  int instances = 0;  // mesh copies drawn
  std::uint64_t triangles = 0;
  double build_ms = 0.0, submit_ms = 0.0;
};

struct PassPlan {
  std::vector<DrawItem> items;
  std::vector<InstanceRecord> instances;
  Mat4 view, projection;
  Vec3 eye;
  PassStats stats;
  void clear();
};

struct ShadowPlan {
  int light = -1;  // index into World::lights
  PassPlan pass;
  Mat4 light_view_projection;
  float texel_world = 0.0f;  // world units one shadow-map texel covers
};

struct PlanOptions {
  int shadow_map_size = 2048;
  bool shadows = true;
  // The fonts labels are laid out with (the renderer's own; nullptr: fonts()).
  FontLibrary* fonts = nullptr;
};

struct FramePlan {
  PassPlan color;
  ShadowPlan shadows[MAX_SHADOWED_LIGHTS];
  int shadow_count = 0;
  // Scratch kept between builds so a steady frame allocates nothing.
  std::vector<Mat4> globals;
  std::vector<std::uint8_t> global_state;
  // The parts in view of instance batches whose parts in view do not follow each other.
  std::vector<std::uint32_t> listed_parts;
  struct Entry;
  std::vector<Entry> entries;
  std::vector<Entry> shadow_entries[MAX_SHADOWED_LIGHTS];
  // Casters that have stood still, merged per patch for the shadow passes, for each of the
  // last few worlds built.
  std::vector<std::pair<const World*, std::unique_ptr<ShadowBlocks>>> blocks;
  std::vector<int> blocks_used;
  ~FramePlan();
  FramePlan();
};

// Builds the colour pass seen by `camera` (its cull mask) at `aspect`, and one shadow pass per
// shadowed light (the first MAX_SHADOWED_LIGHTS). Label meshes are (re)made from `fonts`.
void build_frame_plan(const World& world, const Camera& camera, float aspect, FramePlan& out,
                      const PlanOptions& options = {});

// The built-in materials the plan points at when nothing else is given.
const Material& default_material();
const Material& particle_material();

// The light's orthographic view-projection fitted to the camera's view up to max_distance;
// pulled back by the pancake towards the light so casters outside the view still cast.
Mat4 shadow_matrix(const DirectionalLight& light, const Camera& camera, float aspect, int map_size,
                   float* texel_world = nullptr);

}  // namespace engine
