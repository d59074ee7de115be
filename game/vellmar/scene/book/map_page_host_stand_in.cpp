// Stand-ins for what the regional map page asks of the town until it exists: the town stage's
// room and player position, and its street walks.
#include <string>
#include <vector>

#include "engine/core/value.hpp"
#include "game/vellmar/scene/book/map_page_host.hpp"
#include "game/vellmar/town/town_layout.hpp"

namespace vellmar {

// Stands in for the town stage's room (the town): the player is always outdoors.
std::string SceneMapHost::town_room() const { return {}; }

// Stands in for the town's street walk (the town): straight from the start to the destination.
std::vector<MapPoint> SceneMapHost::town_walk_route(MapPoint from, MapPoint to) const {
  return {from, to};
}

}  // namespace vellmar
