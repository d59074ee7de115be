// The palace court of the prologue's audience: the palace palette, the palace pieces (imperial
// roofs with ridge beasts, painted cornices, lacquered columns, lanterns, balustrades, palace
// walls, lattice panels, side roofs, corridors, pavilions, stone lanterns, rockeries, lotus, the
// alchemy furnace, bronze cranes and censers) and the five sets built from them.
#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>

#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {

// One builder makes one set: `build` starts from a zero origin and every piece hands the origin
// back as it found it (the point pieces leave it at zero). Set coordinates: the entrance is in
// the south (+z, toward the viewer), the hall in the north (-z), east is +x. Nothing is random.
class WestGardenSets : public VillageMesh {
 public:
  // --- The palace palette --------------------------------------------------------------------
  static const glm::vec4 PALACE_RED;     // walls, lantern caps and tassels, eave caps, gables
  static const glm::vec4 LACQUER_RED;    // column shafts, doors, rails, lattice frames
  static const glm::vec4 IMPERIAL_GOLD;  // roof tiles of the main buildings, wall copings
  static const glm::vec4 JADE_TILE;      // eave trims, coping slabs, roof soffits
  static const glm::vec4 ARCH_BLUE;      // painted cornice band, name plaques
  static const glm::vec4 ARCH_GREEN;     // painted cornice band, brackets, beams
  static const glm::vec4 MARBLE;         // column bases, balustrades, steps, terraces, lanterns
  static const glm::vec4 MARBLE_SHADE;   // plinths, terraces, kerbs, shaded marble faces
  static const glm::vec4 BRONZE;         // furnace, censers, the plain crane
  static const glm::vec4 BRONZE_SOOT;    // lantern hangers, fire door, the sooted crane
  static const glm::vec4 GILT;           // rings, studs, brackets' caps, beaks, finials
  static const glm::vec4 TAIHU;          // lake-stone rockeries
  static const glm::vec4 LOTUS_LEAF;     // lotus pads and stems
  static const glm::vec4 LOTUS_BUD;      // lotus buds
  static const glm::vec4 LANTERN_WARM;   // lantern paper, the stone lanterns' light chambers
  // The same paper and chambers where a lantern burns: their glowing hearts lie inside them and
  // cannot be seen, so the paper itself reads as lit.
  static const glm::vec4 LANTERN_LIT;
  static const glm::vec4 EMBER;          // furnace fire and censer embers
  static const glm::vec4 SLATE_TILE;     // roofs of side buildings and corridors

  // --- Places the court walk relies on -------------------------------------------------------
  static constexpr float GATE_LINE = -3.55f;       // the gate's line across the path
  static constexpr float HALL_FLOOR = 0.466f;      // the hall's floor, F
  static constexpr float UPPER_STOREY = HALL_FLOOR + 1.78f;  // the upper storey's foot, U
  static constexpr float HALL_DOOR_LINE = -5.55f;  // the hall's open door leaves
  static constexpr float BRIDGE_SOUTH = 3.1f, BRIDGE_NORTH = 1.2f, BRIDGE_CENTRE = 2.15f;

  // The set kinds `build` knows.
  static constexpr std::array<std::string_view, 5> KINDS = {
      "palace_gate", "palace_hall", "courtyard_wings", "fengshui_garden", "lantern_glows"};

  // A mesh of one surface for a kind of `KINDS` (the glows with `glow_material`, the rest with
  // the shared architecture material); a mesh without surfaces for any other kind.
  Mesh build(std::string_view kind);
  // A new material of the glows: the vertex colour as it is, without light, both faces drawn.
  static MaterialDescription glow_material();
  // The bridge deck's height at z: 0.038 at both ends, rising smoothly to 0.136 at its crown.
  static float bridge_deck(float z);

  // --- Architecture pieces (relative to the current origin) ----------------------------------
  // The kit's curved roof with eave trims, a heavier ridge and, with `beasts`, gilt ridge beasts
  // at both ends and gilt blocks on the four upturned corners. Ridge along x over x = 0.
  void imperial_roof(float w, float d, float eave, float rise, glm::vec4 color, float center_z,
                     glm::vec4 trim = JADE_TILE, bool beasts = true);
  // A triangle in the wall colour at each end, just inside the roof's plaster gables.
  void imperial_gable_fill(float w, float d, float eave, float rise, float center_z,
                           glm::vec4 wall);
  // The painted cornice band along x, its brackets on the +z face.
  void hexi_eave(float center_x, float y, float center_z, float w, float d, int brackets = 9);
  // A lacquered column, 10-sided, on a marble base under a gilt ring.
  void palace_column(glm::vec3 foot, float h, float r = 0.062f);
  // A hanging palace lantern around `p`; its paper body spans p.y + 0.04 s to p.y + 0.15 s and
  // reads as lit while it burns.
  void palace_lantern(glm::vec3 p, float s = 1.0f, bool burning = true);
  // Plinth, panel, handrail and `posts` posts from a to b (at a's height); nothing under 0.05.
  void marble_balustrade(glm::vec3 a, glm::vec3 b, int posts);
  // A red palace wall on a marble plinth under a jade and gold coping; its top is h + 0.205.
  void palace_wall_segment(float center_x, float center_z, float w, float d, float h = 1.05f,
                           bool along_x = true);
  // A paper lattice w wide, h tall from `bottom_y`: facing +z along x, facing -x along z.
  void lattice_panel(float center_x, float bottom_y, float center_z, float w, float h,
                     bool along_x = true, bool warm = false);
  // A curved roof with its ridge along z, its eaves curling up toward both ends.
  void side_building_roof(float center_x, float center_z, float w, float d, float eave,
                          float rise, glm::vec4 color, glm::vec4 trim);
  // A covered corridor along z; its back wall toward `wall_side` (+1 or -1) along x.
  void corridor_north_south(float center_x, float center_z, float length, float wall_side);

  // --- Pieces standing at a point (the origin is set there and left at zero) -----------------
  // A square pavilion of width W under a gilt pyramid roof.
  void imperial_pavilion(glm::vec3 foot, float width);
  // A six-sided marble lantern, 0.625 tall, its light chamber from 0.365 to 0.495.
  void stone_garden_lantern(glm::vec3 foot);
  // Five leaning lumps of lake stone, about 1.04 s tall; `tint` darkens it by steps of three.
  void taihu_rockery(glm::vec3 foot, float scale, int tint);
  // Five floating pads arranged by the cluster's own x, a stem and a bud.
  void lotus_cluster(glm::vec3 center);
  // The bronze furnace on its marble plinth, 0.77 tall, its fire door toward +z, with a fuel
  // box and a gourd beside it.
  void alchemy_furnace(glm::vec3 foot);
  // A censer on a marble stand; its crane stands toward `inward` along x, turned outward.
  void imperial_censer_and_crane(glm::vec3 foot, bool sooty_crane = true, float inward = -1.0f);

  // A bronze crane about 0.54 s tall, added at the current origin plus `foot` (the origin is
  // restored). A crane of `BRONZE_SOOT` is sooted: its crest and beak are its own bronze.
  void bronze_crane(glm::vec3 foot, float scale, glm::vec4 color, float yaw = 0.0f);

 private:
  void palace_gate();
  void palace_hall();
  void courtyard_wings();
  void fengshui_garden();
  void lantern_glows();
  // Parts of the hall and the wings.
  void hall_front();
  void hall_upper_storey();
  void side_gallery(float side);
  void side_hall(float side);
  void east_wing();
  void west_pavilion();
  void court_walls();
  void screen_wall();
  void bridge();

  // A triangle or quad wound so that its face looks toward `toward`.
  void facing_triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color, glm::vec3 toward);
  void facing_quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color,
                   glm::vec3 toward);
  // A flat n-sided plate in the plane z = `z` (its face toward `facing`, +1 or -1 along z):
  // a disc, or a ring when `inner` is above 0, `depth` thick behind its face.
  void upright_disc(glm::vec3 center, float r, float inner, float depth, glm::vec4 color,
                    float facing, int sides = 12);
};

}  // namespace vellmar
