// The village mesh kit: flat vertex-coloured triangle primitives from which models are built.
#pragma once

#include <cstddef>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

#include "engine/core/hash.hpp"
#include "game/vellmar/models/kit/village_materials.hpp"

namespace vellmar {

// One vertex of a triangle list. The colour's alpha carries glow inversely (1 an ordinary
// surface, 0 full glow).
struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec4 color{1.0f};
};

// One surface: unindexed triangles (every three vertices, front faces wound clockwise) and the
// material it is drawn with. `uv` and `uv2` are empty, or hold one entry per vertex (the grass
// cards use them; kit primitives never do).
struct MeshSurface {
  std::vector<MeshVertex> vertices;
  std::vector<glm::vec2> uv;
  std::vector<glm::vec2> uv2;
  MaterialDescription material;
};

// A finished mesh: one or more surfaces, drawn in order.
struct Mesh {
  std::vector<MeshSurface> surfaces;
  std::size_t triangle_count() const;
};

// Colour from six hex digits ("674738" or "#674738"), alpha 1; `fallback` for anything else.
glm::vec4 color_hex(std::string_view hex, glm::vec4 fallback = glm::vec4(1.0f));
// Each of r, g, b moves toward white by `amount` (c + (1 - c) a); alpha unchanged.
glm::vec4 lighten(glm::vec4 c, float amount);
// Each of r, g, b becomes c (1 - amount); alpha unchanged.
glm::vec4 darken(glm::vec4 c, float amount);
// Per channel a + (b - a) t, alpha included.
glm::vec4 mix(glm::vec4 a, glm::vec4 b, float t);
// The colour with alpha 1 - strength clamped to 0..1: strength 0 does not glow, 1 and more fully.
glm::vec4 glow_color(glm::vec4 c, float strength = 1.0f);
// Nearest integer, halves away from zero.
int nint(double x);

// Builds one mesh. Units are map cells, y is up, the model stands on y = 0 at its origin and its
// front faces +z. Every primitive adds outward-facing triangles to `surface`, offset by
// `origin`. A builder that moves `origin` for a sub-assembly puts it back before it returns.
class VillageMesh {
 public:
  static const glm::vec4 TIMBER;   // posts, beams, dark wood
  static const glm::vec4 WOOD;     // boards, planks, furniture
  static const glm::vec4 PLASTER;  // walls, gables
  static const glm::vec4 STONE;    // pads, plinths, walls
  static const glm::vec4 TILE;     // tiled roofs
  static const glm::vec4 STRAW;    // thatch, straw, rope
  // The model number of a warehouse drawn as a granary.
  static constexpr int GRANARY_VARIANT = -2;
  // Half the doorway gap in the front wall of a large ruined shelter.
  static constexpr double RUIN_DOOR_HALF_WIDTH = 1.72;

  std::vector<MeshVertex> surface;
  std::vector<glm::vec2> surface_uv;   // empty, or one per vertex of `surface`
  std::vector<glm::vec2> surface_uv2;  // likewise
  glm::vec3 origin{0.0f};
  // Only grass_tuft among the primitives draws from it; `make` reseeds it per model.
  engine::Rng rng;

  // --- Primitives, in the order their vertices are emitted --------------------------------
  // One flat triangle, normal normalize((b - a) x (c - a)), emitted a, c, b (clockwise seen
  // from the side the normal points to). A degenerate triangle gets the normal +y.
  void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color);
  // triangle (a, b, c) then triangle (a, c, d).
  void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color);
  // Block standing on height y, centred on (x, z): w along x, h up, d along z. Front, +x,
  // back, -x and top faces; no bottom.
  void box(float x, float y, float z, float w, float h, float d, glm::vec4 color);
  // n-sided frustum from a ring of radius r around `base` to a ring of radius `top` around
  // base + (lean.x, h, lean.y); smooth sides, a flat cap only when top > 0, no bottom.
  void round_form(glm::vec3 base, float h, float r, float top, glm::vec4 color, int sides = 8,
                  glm::vec2 lean = glm::vec2(0.0f));
  // A rounded crown of 10 sectors and 5 bands, closed on top, open below, lighter upward.
  void leaf_crown(glm::vec3 center, float r, glm::vec4 color, float phase);
  // Five blades, one triangle each; draws angle, root offset and height per blade from `rng`.
  void grass_tuft(glm::vec3 p, float h, glm::vec4 tint);
  // A point of a curved roof slope: t 0 at the ridge, 1 at the eave; side -1 or +1.
  static glm::vec3 roof_point(float x, float t, float side, float w, float d, float eave,
                              float rise, float z);
  // Gabled curved roof, ridge along x at eave + rise over z = center_z, eaves at center_z
  // +- d/2: tiles, ribs (unless the colour is exactly STRAW), fascia, ridge and two gables.
  void roof(float w, float d, float eave, float rise, glm::vec4 color, float center_z = 0.0f);
  // Paved plinth: a dark base and at least 3 x 3 slabs in running bond.
  void stone_pad(float w, float d, float h = 0.062f, float cx = 0.0f, float cz = 0.0f);
  // Planked platform: three sleepers along x and at least five planks along z.
  void plank_pad(float w, float d, float h = 0.058f, float cx = 0.0f, float cz = 0.0f);
  // Closed sloped beam from x = a to b, top from top_a to top_b, `deep` thick, centred on z.
  void bridge_prism(float a, float b, float top_a, float top_b, float deep, float z, float width,
                    glm::vec4 tint);
  // Lattice window facing +z, `pos` the centre of its bottom edge; the pane glows when
  // emissive > 0.
  void window(glm::vec3 pos, float w, float h, float emissive = 0.0f);
  // Ten-sided log from a (radius r0) to b (radius r1) with cut ends. The axis must not run
  // along z: such a call is refused with an error log and adds nothing.
  void fallen_limb(glm::vec3 a, glm::vec3 b, float r0, float r1);

  // --- Surfaces and meshes ------------------------------------------------------------------
  // Empties the surface under construction (and its UVs).
  void start();
  // Adds one vertex with texture coordinates; the kit fills the UVs of earlier vertices that
  // had none with zeros.
  void uv_vertex(glm::vec3 position, glm::vec3 normal, glm::vec4 color, glm::vec2 uv,
                 glm::vec2 uv2 = glm::vec2(0.0f));
  // Appends another mesh's surface into the one under construction, moved by `transform` (and
  // by `origin`); normals follow the transform's rotation.
  void append(const MeshSurface& other, const glm::mat4& transform);
  // A new mesh whose one surface is the surface under construction; starts an empty one.
  Mesh commit(const MaterialDescription& material = architecture_material());
  // Adds the surface under construction to `mesh` as its next surface; starts an empty one.
  void commit_into(Mesh& mesh, const MaterialDescription& material = architecture_material());

  // --- Model factory ------------------------------------------------------------------------
  // The mesh of a model kind at a building level (1 to 3) and variant. Deterministic: the same
  // arguments give the same mesh whatever was built before. `grass_paint` is the material of
  // "weed" (a ground-flora grass material of its own when null).
  static Mesh make(std::string_view kind, int level = 1, int variant = 0,
                   const MaterialDescription* grass_paint = nullptr);
  // The footing under a building on lowered or wet ground: w by d, from 0.48 below the lot to
  // 0.015 above it; timber pilings or stone courses with corner piers.
  static Mesh make_embankment(float w, float d, bool timber_pilings = false);

 private:
  void pad_uvs();
};

}  // namespace vellmar
