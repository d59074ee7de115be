// The coastal fort's gate complex for fort levels 1 to 3: curtain walls with ashlar facing and
// battlements, the gate arch and its tower hall, the passage, barracks houses, the device
// platforms and, with the levels, bastions, halls, a watchtower and a barbican. Stateless.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>

#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {

class Gate {
 public:
  // The centre of the main arch on the ground, in coast-scene coordinates (+z toward the sea).
  static constexpr glm::vec3 GATE{3.5f, 0.0f, -4.55f};

  static const glm::vec4 WALL;     // wall faces, merlons, spandrels, piers
  static const glm::vec4 COPING;   // copings, caps, voussoirs, passage paving
  static const glm::vec4 MORTAR;   // the cores of walls, platforms and bastions
  static const glm::vec4 GRANITE[6];  // ashlar and paving slabs, by index mod 6
  static const glm::vec4 SILL;     // sills, floors, soffits, caps
  static const glm::vec4 PLASTER;  // walls of halls and houses
  static const glm::vec4 TIMBER;   // posts, beams, doors, plaque boards
  static const glm::vec4 RED;      // lintels and window mullions
  static const glm::vec4 SLATE;    // roof tiles
  static const glm::vec4 RIDGE;    // ridge and hip beams
  static const glm::vec4 IRON;     // lattices, plates, lantern hangers

  // The whole complex for a level (clamped to 1..3). `decks` are the absolute x positions of
  // the device platforms. Moves the kit's origin as it goes and leaves it moved.
  static void build(VillageMesh& kit, int level, std::span<const double> decks);

  // --- Parts, each drawn at the kit's current origin ---------------------------------------
  // The paved approach in front of the main arch, bending toward -x away from the gate.
  static void approach(VillageMesh& kit);
  // A curtain wall along x, `thickness` across z; from level 2 the landward battlement and the
  // seaward buttresses.
  static void curtain(VillageMesh& kit, float length, float thickness, int level);
  // Ashlar courses over a wall face from `corner` along `direction` (outward is direction x up).
  static void stonework(VillageMesh& kit, glm::vec3 corner, glm::vec3 direction, float width,
                        float height, float block, int courses);
  // One stone of a facing: a face 0.02 proud with bevels above and below.
  static void ashlar(VillageMesh& kit, glm::vec3 corner, glm::vec3 direction, float length,
                     float height, glm::vec4 color);
  // Merlons with caps along x over a run of `length`, standing at `height`, centred on z.
  static void merlons(VillageMesh& kit, float length, float height, float z);
  static void bastion(VillageMesh& kit, float width, float depth, float height);
  // An arch through a wall of `depth` along z: piers, a half-elliptic head and a crown slab.
  static void arch(VillageMesh& kit, float half_width, float depth, float top, float radius);
  // A timber hall on a floor at `base`, with latticed fronts and a curved roof.
  static void pavilion(VillageMesh& kit, float base, float width, float depth, float height,
                       float rise);
  // A barracks house w x d, h high, with the kit's roof; `annex` adds a lower block behind.
  static void house(VillageMesh& kit, float w, float d, float h, bool annex);
  // A curved hip roof, ridge along x (along z when `crosswise`), eaves at y.
  static void roof(VillageMesh& kit, float w, float d, float y, float rise, glm::vec4 color,
                   bool crosswise = false);
  // A point of that roof: u -1..1 along the ridge, t 0 at the ridge to 1 at the eave, face -1
  // or +1 (relative to the kit's origin, which it does not add).
  static glm::vec3 roof_point(float u, float t, float face, float w, float d, float y, float rise,
                              bool crosswise = false);
  // A bar of square section from a to b: bottom, top and both sides.
  static void beam(VillageMesh& kit, glm::vec3 a, glm::vec3 b, float width, glm::vec4 color);
};

}  // namespace vellmar
