// The town's terrain settings.
#include "game/vellmar/town/stage/town_ground.hpp"

#include <glm/geometric.hpp>

#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/town/stage/town_camera.hpp"
#include "game/vellmar/town/town_layout.hpp"

namespace vellmar {

void configure_town_terrain(Terrain& terrain, const TownLayout& layout) {
  terrain.land = nullptr;
  terrain.village_edges = false;
  terrain.map_size = TownLayout::SIZE;
  terrain.fixed_ground = layout.ground;
  terrain.chunk_size = TOWN_CHUNK;
  // A plain function of the cell: safe for the sampling worker to call.
  terrain.outside_ground = [](Cell c) { return TownLayout::outside_ground(c); };
  terrain.town_pass = TownLayout::EAST_PASS;
  // The town's camera never turns.
  terrain.fixed_view = glm::vec3(glm::normalize(TownCamera::OFFSET));
  terrain.update_road_mask();
}

}  // namespace vellmar
