// The work buildings' models (armory, warehouse, workshops, quarry and mine, canteen, restaurant
// and inn) and the sheds, wheels, logs and rocks they share. Lot-local coordinates: origin at the
// lot centre, y up, +z the front. Every builder leaves the kit's origin as it found it.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

#include "game/vellmar/kitchen/canteen_layout.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar::OccupationalModels {

// The work buildings' own dyes, beside the kit's palette.
extern const glm::vec4 JADE;    // #648777
extern const glm::vec4 MADDER;  // #b16354
extern const glm::vec4 INDIGO;  // #4e6e85
extern const glm::vec4 GRAIN;   // #d2b77b

// The work building of a kind at a level (clamped to 1..3); other kinds add nothing.
void make(VillageMesh& kit, std::string_view kind, int level);
// Quarry ("quarry") or mine ("mine"); other kinds add nothing.
void stone_yard(VillageMesh& kit, std::string_view kind, int level);

// --- Shared pieces --------------------------------------------------------------------------
// A roofed shed centred at (x, z): four posts on stone feet, a front beam and a roof w x d with
// its eave at h; closed gives it a plaster body, a door with a step and a lattice window.
void shelter(VillageMesh& kit, float x, float z, float w, float d, float h, glm::vec4 roof_color,
             bool closed = false);
// A cart wheel of radius r in the x-y plane: ten rim segments, five spokes and a hub.
void wheel(VillageMesh& kit, glm::vec3 centre, float r);
// A lying log of `sides` faces along z (or along x), lit from above, with end caps.
void _h_log(VillageMesh& kit, glm::vec3 centre, float length, float r, glm::vec4 bark,
            glm::vec4 end_color, bool along_z = true, int sides = 8);
// A faceted boulder on `base`: six rim points turned by `turn`, scaled by `size`, with its crown
// at (-0.06, 1, 0.04) x size above the base.
void split_rock(VillageMesh& kit, glm::vec3 base, glm::vec3 size, glm::vec4 tint, float turn);

// --- The builders ---------------------------------------------------------------------------
void armory(VillageMesh& kit, int level);
void warehouse(VillageMesh& kit, int level);
void bag_workshop(VillageMesh& kit, int level);
void woodyard(VillageMesh& kit, int level);
void cartwright(VillageMesh& kit, int level);
void loom(VillageMesh& kit, int level);
void apothecary(VillageMesh& kit, int level);

// The canteen: kitchen hall, stove, counter and the dining hall with the tables of
// `canteen_tables` (level). `commercial` gives the restaurant's red roof.
void canteen(VillageMesh& kit, int level, bool commercial = false);
// A dining table centred at (x, z) with its top at CANTEEN_TABLE_Y and a bench on each side with
// its top at CANTEEN_BENCH_Y.
void _dining_table(VillageMesh& kit, glm::vec2 centre);
// The canteen as a restaurant: red roof, the sign and two red lanterns.
void restaurant(VillageMesh& kit, int level);
// The restaurant's banner sign on its pole, the glyph on both faces.
void restaurant_sign(VillageMesh& kit, int level);
// The sign's glyph as flat triangles: 2D points (x, y up), three per triangle, centred and fitted
// into 0.46. Built on first use from the brush face and kept for the process; empty when the
// face cannot be read.
const std::vector<glm::vec2>& sign_ink();
// The inn: a tall closed hall with a front gallery, jars, a sign post and barrels.
void inn(VillageMesh& kit, int level);

}  // namespace vellmar::OccupationalModels
