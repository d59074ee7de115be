// Small shapes the work-building builders share: faces turned to look a given way, bars between
// two points and boxes around a point, on top of the mesh kit's primitives.
#pragma once

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar::OccupationalModels::parts {

inline constexpr float TAU = 6.28318530717958647692f;

// A triangle whose front faces `toward` (the corners are swapped when they face away).
inline void facing_triangle(VillageMesh& kit, glm::vec3 a, glm::vec3 b, glm::vec3 c,
                            glm::vec3 toward, glm::vec4 color) {
  if (glm::dot(glm::cross(b - a, c - a), toward) < 0.0f) std::swap(b, c);
  kit.triangle(a, b, c, color);
}

// A quad a, b, c, d (in order round its edge) whose front faces `toward`.
inline void facing_quad(VillageMesh& kit, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
                        glm::vec3 toward, glm::vec4 color) {
  if (glm::dot(glm::cross(b - a, c - a), toward) < 0.0f) {
    kit.quad(a, d, c, b, color);
  } else {
    kit.quad(a, b, c, d, color);
  }
}

// A closed square-section bar from a to b, `w` by `t` thick; `side` is any direction not along
// the bar that fixes which way the `w` side lies.
void bar(VillageMesh& kit, glm::vec3 a, glm::vec3 b, float w, float t, glm::vec3 side,
         glm::vec4 color);

// A flat double-faced card: the quad seen from both sides (banners, cloths, flags).
void card(VillageMesh& kit, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color);

// A banner pole standing at (x, z) on height y, `h` tall, with a flag `fw` wide and `fh` deep
// hanging from its top toward +x.
void banner(VillageMesh& kit, float x, float y, float z, float h, float fw, float fh,
            glm::vec4 flag);

// A sack: a rounded lump of `color` standing at (x, y, z), tied with a darker neck.
void sack(VillageMesh& kit, glm::vec3 at, float r, glm::vec4 color);

// A crate: a box with a darker lid.
void crate(VillageMesh& kit, float x, float y, float z, float w, float h, float d, glm::vec4 color);

// A jar: a belly, a neck and a lid of `lid`.
void jar(VillageMesh& kit, glm::vec3 at, float h, float r, glm::vec4 color, glm::vec4 lid);

// A standing barrel of radius r, `h` tall, with two straw hoops.
void barrel(VillageMesh& kit, glm::vec3 at, float h, float r, glm::vec4 color);

}  // namespace vellmar::OccupationalModels::parts
