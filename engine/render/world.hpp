// A retained 3D world: nodes with parent transforms that show meshes, instance batches, sprites,
// text labels and particle bursts, plus its lights, environment and pick bodies. CPU only; the
// renderer draws a world through a camera (several worlds may exist, and a viewport may draw
// another's world with its own layer mask).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/font.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/multimesh.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/picking.hpp"

namespace engine {

using NodeId = std::uint32_t;  // 0 is no node (the world's root)

// Render layers of the village (a node's `layers` and a camera's cull mask are bit sets).
inline constexpr std::uint32_t LAYER_MODELS = 1, LAYER_GROUND = 2, LAYER_WATER = 4,
                               LAYER_OVERLAYS = 8;

enum class ShadowCasting : std::uint8_t { ON, OFF, SHADOWS_ONLY };

// A camera-facing picture. Its size is the texture's pixels times pixel_size world units.
struct Sprite {
  TextureId texture = 0;
  int texture_width = 1, texture_height = 1;  // pixels, for the size
  float pixel_size = 0.01f;
  Vec2 offset;           // pixels, +y up
  bool centered = true;  // else the bottom-left corner sits on the node
  bool depth_test = true;
  Color modulate = WHITE;
};

// Text in the world from the shared glyph atlas (CJK and Latin).
struct Label3D {
  std::string text;
  FontFace face = FontFace::SANS;
  float font_size = 32.0f;   // pixels of the glyph atlas
  float pixel_size = 0.01f;  // world units per pixel
  Color color = BLACK;
  float outline = 0.0f;  // pixels
  Color outline_color = WHITE;
  bool billboard = true;  // else it lies in the node's xy plane
  bool depth_test = true;
  // The glyph quads, remade when the text, its look or the atlas changes (draw-list building).
  mutable std::shared_ptr<Mesh> cache;
  mutable std::string cache_key;
};

// The label's glyph quads in its own units (centred on the node, +y up), uvs normalised to the
// atlas as it is after the call; nullptr when nothing has ink or the face is missing.
std::shared_ptr<Mesh> label_mesh(const Label3D& label, FontLibrary& fonts);
// Makes label.cache current; true when it was remade.
bool refresh_label(const Label3D& label, FontLibrary& fonts);

struct Node3D {
  enum class Kind : std::uint8_t { EMPTY, MESH, MULTIMESH, SPRITE, LABEL, PARTICLES };
  Kind kind = Kind::EMPTY;
  std::string name;
  NodeId parent = 0;
  Mat4 transform;  // relative to the parent
  bool visible = true;
  std::uint32_t layers = LAYER_MODELS;
  ShadowCasting shadow = ShadowCasting::ON;
  // Replaces every surface's material when set.
  std::shared_ptr<const Material> material_override;
  // Surface i draws with surface_overrides[i] when that is set (and no whole-node override is).
  std::vector<std::shared_ptr<const Material>> surface_overrides;
  // Drawn over every surface once more, after its own material (a hit flash, a tint); none for
  // no second layer. Casts no shadow.
  std::shared_ptr<const Material> material_overlay;
  // Added to the material's render priority.
  int render_priority = 0;

  std::shared_ptr<Mesh> mesh;            // MESH
  std::shared_ptr<MultiMesh> multimesh;  // MULTIMESH
  Sprite sprite;                         // SPRITE
  Label3D label;                         // LABEL
  std::shared_ptr<ParticleBurst> burst;  // PARTICLES
};

struct DirectionalLight {
  bool enabled = true;
  Vec3 direction{-0.4f, -1.0f, -0.6f};  // towards the scene
  Color color = WHITE;
  float energy = 1.0f;
  bool shadows = false;
  float shadow_opacity = 1.0f;  // 0: no darkening, 1: full
  float max_distance = 36.0f;   // shadows reach this far from the camera
  float pancake = 12.0f;  // casters this far behind the view volume (towards the light) still cast
  float bias = 0.05f;
  float normal_bias = 4.0f;  // in shadow texels, along the surface normal
};

// A light at a point, shining every way without shadows: its colour times `energy` at the point,
// falling to nothing at `range` along the curve (1 - distance / range) ^ attenuation.
struct PointLight {
  bool enabled = true;
  Vec3 position;
  Color color = WHITE;
  float energy = 1.0f;
  float range = 5.0f;
  float attenuation = 1.0f;
};

// How much of a point light reaches `distance` from it (1 at the light, 0 from `range` on).
float point_falloff(const PointLight& light, float distance);

struct Fog {
  bool enabled = false;
  float begin = 10.0f, end = 100.0f;  // camera distance
  float curve = 1.0f;                 // exponent on the begin..end ramp
  float density = 1.0f;               // the fog's strength at `end`
  Color color = Color::rgb8(0xADC2B2);
};

struct Environment {
  Color background = Color::rgb8(0xE8E4CC);
  bool transparent_background = false;
  // A picture stretched over the whole view behind the scene (0: the plain background).
  TextureId sky = 0;
  Color ambient = Color::rgb8(0xCADCE9);
  float ambient_energy = 0.57f;
  Fog fog;
};

inline constexpr int MAX_SHADOWED_LIGHTS = 2;
// Point lights beyond this many (enabled ones with energy, in order) are not drawn.
inline constexpr int MAX_POINT_LIGHTS = 8;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Adds a node under `node.parent` (0: the root); 0 when the parent does not exist.
  NodeId add(Node3D node);
  // Removes the node and everything under it.
  void remove(NodeId id);
  Node3D* node(NodeId id);
  const Node3D* node(NodeId id) const;
  bool alive(NodeId id) const { return node(id) != nullptr; }
  void set_transform(NodeId id, const Mat4& local);
  // Parent transforms applied; identity for an unknown node.
  Mat4 global_transform(NodeId id) const;
  // Visible itself and every ancestor.
  bool visible_in_tree(NodeId id) const;
  std::size_t node_count() const { return count_; }
  // Calls f(id, node) for every live node.
  void each(const std::function<void(NodeId, const Node3D&)>& f) const;
  NodeId capacity_end() const { return static_cast<NodeId>(nodes_.size()) + 1; }

  // Starts a one-shot burst under `parent` (world space unless the emitter says local); the
  // node is freed once every particle has died.
  NodeId emit(const ParticleEmitter& emitter, NodeId parent, const Mat4& at);
  // Runs `step` every update with t rising linearly from 0 to 1 over `seconds` (1 on the last
  // call), then removes `node` and what is under it. Dropped unrun once the node is gone.
  void animate_and_free(NodeId node, float seconds, std::function<void(World&, float t)> step);
  // Advances particle bursts and timed animations by dt seconds; frees the finished ones.
  void update(float dt);

  // The nearest pick body on the query's ray (bodies follow their carrier nodes).
  std::optional<PickHit> pick(const PickQuery& query) const;

  std::vector<DirectionalLight> lights;  // the first MAX_SHADOWED_LIGHTS shadowed ones cast
  std::vector<PointLight> point_lights;   // unshadowed, the first MAX_POINT_LIGHTS drawn
  Environment environment;
  PickSpace picking;

  // Every change to nodes bumps this, so cached derived data (global transforms) can be reused.
  std::uint64_t revision() const { return revision_; }

 private:
  struct Slot {
    bool alive = false;
    Node3D node;
    std::vector<NodeId> children;
  };
  Slot* slot(NodeId id);
  const Slot* slot(NodeId id) const;
  struct Animation {
    NodeId node = 0;
    float seconds = 0.0f, elapsed = 0.0f;
    std::function<void(World&, float)> step;
  };
  std::vector<Slot> nodes_;
  std::vector<NodeId> free_;
  std::vector<Animation> animations_;
  std::size_t count_ = 0;
  std::uint64_t revision_ = 1;
};

}  // namespace engine
