// Low-poly vegetation written into a mesh kit: leaves, tall grass, bushes, trees, giant shrine
// trees, bamboo clumps and the stumps they leave.
#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar::foliage_mesh {

// --- Shared shapes (all offset by the kit's origin) -------------------------------------------
// A four-triangle leaf from `base` along `direction` (horizontal, unit).
void leaf(VillageMesh& kit, glm::vec3 base, glm::vec3 direction, float length, float width,
          float rise, glm::vec4 tint);
// A lumpy leaf mass of three rings with bulging normals.
void soft_puff(VillageMesh& kit, glm::vec3 center, float r, float h, float phase, glm::vec4 tint,
               int lobes = 5, int sides = 12);
// A flat scalloped conifer layer.
void pine_pad(VillageMesh& kit, glm::vec3 center, float r, float h, float phase, glm::vec4 tint,
              int sides = 14);
// An open frustum whose rings stay horizontal whatever the axis; colour graded along it.
void tube(VillageMesh& kit, glm::vec3 p0, glm::vec3 p1, float r0, float r1, glm::vec4 col0,
          glm::vec4 col1, int sides = 6);
// The bulge of a bamboo node about `center`.
void node_ring(VillageMesh& kit, glm::vec3 center, float r, glm::vec4 col, int sides);
// A three-triangle arched blade.
void blade(VillageMesh& kit, glm::vec3 base, glm::vec3 dir, float length, float width, float arch,
           float droop, glm::vec4 col_base, glm::vec4 col_tip);
// Three blades fanned about `dir`.
void leaf_sprig(VillageMesh& kit, glm::vec3 base, glm::vec3 dir, float s, glm::vec4 col_base,
                glm::vec4 col_tip);
// A bamboo twig with its fan of blades, pointing along the horizontal `out`.
void bamboo_spray(VillageMesh& kit, glm::vec3 stem, glm::vec3 out, float s, float sun_bias);
// Ground disc, collar and `count` root tubes at the foot of a trunk.
void flared_roots(VillageMesh& kit, int count, float base_r, float spread, float height,
                  glm::vec4 bark, float phase);
// The red band, knot and tails tied round a giant trunk of `radius` at `center`.
void prayer_sash(VillageMesh& kit, glm::vec3 center, float radius, float phase);

// --- Models -----------------------------------------------------------------------------------
// Seven grass cards with texture coordinates for the grass card material.
void tall_grass(VillageMesh& kit);
void bush(VillageMesh& kit, int variant);
// A fir when variant mod 3 is 0 and the variant is below 10, else a broadleaf.
void tree(VillageMesh& kit, int variant);
// The roots, stones and stump shared by the giant tree and its stump; returns the stump's top
// centre, where the trunk starts.
glm::vec3 giant_root_base(VillageMesh& kit, int variant);
void giant_stump(VillageMesh& kit, int variant);
void giant_tree(VillageMesh& kit, int variant);
void bamboo(VillageMesh& kit, int variant);
void bamboo_stump(VillageMesh& kit, int variant);

// Where the culms of a bamboo clump of a variant stand; the clump and its stump share it.
struct Culm {
  float angle = 0.0f;
  glm::vec3 axis{1.0f, 0.0f, 0.0f};
  glm::vec3 foot{0.0f};
  float r0 = 0.0f;
  float height = 1.0f;
  float stump = 0.1f;
  glm::vec3 base_lean{0.0f};
  glm::vec3 crown_lean{0.0f};
  // The culm's centre at height y above the ground.
  glm::vec3 point(float y) const;
};
float bamboo_phase(int variant);
std::array<Culm, 5> bamboo_layout(int variant);

}  // namespace vellmar::foliage_mesh
