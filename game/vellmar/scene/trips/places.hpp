// What the quest waypoint and the map trips know of the places beyond the village and the town
// (the coast road): its camera and screen area, which the coast road's watch sets while it shows.
// The village's own camera and click walker are the scene's, the manor room's are the story
// stage's, the town's and the floors' walking and ways back are their own screens'.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/ui/control.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class VillageScene;

// A place's camera: where a point of the place shows in its render area (pixels, top-left
// origin), none behind the camera. Not in the scene until its place has a picture.
struct PlaceLens {
  engine::Camera camera;
  engine::ui::vec2 render_size{0.0f};
  bool in_scene = false;
  std::optional<engine::ui::vec2> project(engine::Vec3 point) const;
};

// The coast road: its camera and its field, set by the coast road's watch.
struct CoastPlace {
  PlaceLens lens;
  engine::ui::Control* field = nullptr;
  // The coastal trail's x at a depth (the coastal landscape's path): straight up the road.
  static double path_x(double depth);
};

// The places, one of each, as the scene keeps them.
struct Places {
  CoastPlace coast;
};

}  // namespace vellmar
