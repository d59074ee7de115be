// The ruined shelters of the expedition trail: footprints, broken roofs and the side annexes
// that tell the biome apart.
#pragma once

#include <glm/vec2.hpp>

#include "game/vellmar/expedition/floors/floor_sites.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {

// Footprint (width along x, depth along z) of a ruined shelter by biome mod 6: the floors' rules
// keep the table, since they clear the ground for it.
inline glm::vec2 shelter_size(int biome, bool large) {
  const MapPoint size = FloorSites::shelter_size(biome, large);
  return {static_cast<float>(size.x), static_cast<float>(size.y)};
}
// A shelter of variant biome + 6 silhouette ("trail_H" large, "trail_s" small).
void ruined_shelter(VillageMesh& kit, int variant, bool large);
// A roof whole at its -x end and broken away toward +x, with a hole in one bay.
void broken_roof(VillageMesh& kit, float w, float d, glm::vec4 pigment, float z, int biome);
// The structure beside a shelter that its biome gives it.
void ruin_annex(VillageMesh& kit, float w, float d, int biome, bool large);
// A sloped beam from (y0 at z0) to (y1 at z1) at x, `width` across x and `deep` thick.
void z_beam(VillageMesh& kit, float x, float z0, float y0, float z1, float y1, float width,
            float deep, glm::vec4 color);

}  // namespace vellmar
