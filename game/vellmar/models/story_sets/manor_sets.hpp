// The story stage's scenery around the manor: the player's room, the birth-room dressing laid over
// it, the glazed oil lamp, the bamboo litter, the woods and river backdrops of the journey, and the
// audience chamber of the prologue with its lantern glows. Every set comes from index arithmetic
// alone (no random draws), so a kind always gives the same mesh.
#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>

#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {

// A builder lives for one build: make a fresh one for every `build`.
class ManorSets : public VillageMesh {
 public:
  // The room is built full size and shown scaled by this; room coordinates elsewhere are times it.
  static constexpr float ROOM_SCALE = 0.82f;
  // Foot of the room's oil lamp on the writing desk's back left, in room coordinates.
  static const glm::vec3 LAMP_POSITION;
  // Base of the wick in the oil lamp's own coordinates.
  static const glm::vec3 WICK;
  // Head end of the swaddled bundle in the birth-room cradle, room coordinates.
  static const glm::vec3 CRADLE_HEAD;
  // Distance of each litter rail from the litter's centre line.
  static constexpr float RAIL_X = 0.114f;
  // Distance of the bearers' grips from the litter's centre along the rails (which end at 0.6).
  static constexpr float HANDLE_Z = 0.53f;
  static const glm::vec4 JADE;   // quilts, book cover, brush rest
  static const glm::vec4 SILK;   // pillow, stripes, knobs, mat, trim
  static const glm::vec4 PAPER;  // mattress, sheets, window pane, labels, swaddling
  static const glm::vec4 RED;    // seal-paste box

  // Every kind `build` knows.
  static constexpr std::array<std::string_view, 8> KINDS{
      "room", "apothecary", "oil_lamp", "litter", "woods", "river", "audience", "audience_glow"};

  // The finished mesh of a set kind; no surfaces for a kind it does not know. "room" has two
  // surfaces (the window's paper pane alone is the second, for the room lighting's window
  // shader); "audience_glow" is drawn unshaded on both faces; every other kind is one surface of
  // a material of its own over the architecture program.
  Mesh build(std::string_view kind);

  // --- Pieces, each adding to the surface under construction ----------------------------------
  // A four-legged table of footprint w by d centred on (x, z), its top at height h.
  void table(float x, float z, float w, float d, float h);
  // An octagonal bamboo prism along +z from (x, 0, z), `length` long, corners at `radius`; the
  // start cap darker.
  void pole_section(float x, float z, float length, float radius, glm::vec4 color);
  // A bronze censer on its marble plinth with a crane beside it on the inner side (-side along
  // x), turned outward; `at` is the censer's foot.
  void audience_bronze_censer(glm::vec3 at, float side);
  // A paper lantern hanging from a rod; `at` is its bottom ring.
  void audience_hanging_lantern(glm::vec3 at);
  // A paper lantern on a post; `at` is its foot.
  void audience_floor_lantern(glm::vec3 at);
  // The drape across the audience chamber at z -0.92: 41 strips with an arched opening between
  // x -0.3 and 0.38, the strips beside it drawn aside, and two tie-backs.
  void audience_drape();

  // The point of the birth-room quilt at (u, v): u across the bed from 0 to 1, v from the head
  // (0) to the feet (1).
  static glm::vec3 quilt_point(double u, double v);

 private:
  void room();
  void birth_dressing();
  void oil_lamp();
  void litter();
  void woods();
  void river();
  void audience();
  void audience_glow();
  // The chamber's parts.
  void audience_floor();
  void audience_walls();
  void audience_wall_dress();
  void audience_side_desk();
  void audience_dais();
  void audience_screen();
  void audience_throne();
  void audience_columns();
  void audience_railings();
  void audience_front_beam();
  // The crane of a censer, standing on its base point `base` (kit origin at the censer's foot).
  void crane(glm::vec3 base, float side);
  // A triangle wound to face `outward` (its normal has a positive part along it).
  void facing_triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color, glm::vec3 outward);
  // A quad (a, b, c, d) wound to face `outward`.
  void facing_quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color,
                   glm::vec3 outward);
};

}  // namespace vellmar
