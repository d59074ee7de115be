// The village mesh kit: flat vertex-coloured triangle primitives from which models are built.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace vellmar {

// One vertex of a triangle list: no texture coordinates, all colour is per vertex. The colour's
// alpha carries glow inversely (1 an ordinary surface, 0 full glow).
struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec4 color{1.0f};
};

// A finished mesh: one surface of unindexed triangles (every three vertices are one triangle,
// front faces wound clockwise) and the shader it is drawn with. `shared_material` tells the
// view to use the kit's one shared material of that shader rather than a fresh copy.
struct Mesh {
  std::vector<MeshVertex> vertices;
  std::string shader = "architecture";
  bool shared_material = true;
};

// Colour from six hex digits ("674738" or "#674738"), alpha 1; `fallback` for anything else.
glm::vec4 color_hex(std::string_view hex, glm::vec4 fallback = glm::vec4(1.0f));
// Each of r, g, b moves toward white by `amount`; alpha unchanged.
glm::vec4 lighten(glm::vec4 c, float amount);

// Builds one mesh. Units are map cells, y is up, the front faces +z. Every primitive adds
// outward-facing triangles to `surface`, offset by `origin`.
class VillageMesh {
 public:
  static const glm::vec4 TIMBER;  // posts, beams, dark wood
  static const glm::vec4 WOOD;    // boards, planks, furniture
  static const glm::vec4 STRAW;   // thatch, straw, rope
  static constexpr std::string_view ARCHITECTURE = "architecture";

  std::vector<MeshVertex> surface;
  glm::vec3 origin{0.0f};

  // One flat triangle facing the side its normal (b - a) x (c - a) points to.
  void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color);
  // triangle (a, b, c) then triangle (a, c, d).
  void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color);
  // Block standing on height y, centred on (x, z): w along x, h up, d along z; four sides and a
  // top, no bottom face.
  void box(float x, float y, float z, float w, float h, float d, glm::vec4 color);
  // n-sided frustum from a bottom ring of radius r around `base` to a top ring of radius `top`
  // around base + (lean.x, h, lean.y); smooth sides, a flat cap when top > 0, no bottom.
  void round_form(glm::vec3 base, float h, float r, float top, glm::vec4 color, int sides = 8,
                  glm::vec2 lean = glm::vec2(0.0f));
  // Hands the surface over as a finished mesh and starts an empty one.
  Mesh commit(std::string_view shader = ARCHITECTURE, bool shared_material = true);
};

}  // namespace vellmar
