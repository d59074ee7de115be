// Sculpted rocks: faceted chunks with baked shading, the clusters of boulders, outcrops and
// lodes, and loose rubble.
#pragma once

#include <string_view>

#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {

// The five colours of a rock: base, top (faces turned up), root (near the ground), moss colour
// and how much moss (0 to 1).
struct RockColors {
  glm::vec4 base{1.0f};
  glm::vec4 top{1.0f};
  glm::vec4 root{1.0f};
  glm::vec4 moss{1.0f};
  float moss_amount = 0.0f;
};

// A faceted rock of `sides` columns and four rings; its shape comes from its own generator
// seeded by (seed, radii), never from the kit's.
void _sculpt_rock_chunk(VillageMesh& kit, glm::vec3 center, glm::vec3 radii, glm::vec3 tilt,
                        const RockColors& colors, int sides, float flat_top, int seed);
// The baked colour of the face (a, b, c) of a rock whose cap reaches `max_y`; a face with no
// area shades as if it faced straight up.
glm::vec4 _shade_rock_face(glm::vec3 a, glm::vec3 b, glm::vec3 c, const RockColors& colors,
                           float max_y, float jitter);
// Two or three chunks by shape mod 6 at scale `s`, with three pebbles when asked.
void _sculpt_rock_cluster(VillageMesh& kit, int shape, float s, const RockColors& colors,
                          bool pebbles);
// The rock kinds of the landscape: "mine_boulder", "outcrop", "rubble".
void rock_prop(VillageMesh& kit, std::string_view kind, int variant);
// Mining grade of a mineral: its place in ore, copper ore, tin ore, magnetite; 0 otherwise.
int mineral_grade(std::string_view mineral);

}  // namespace vellmar
