// Where a point of a place beyond the village shows on screen, and the coast road's trail.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/scene/trips/places.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/town/stage/town_room.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;

std::optional<ui::vec2> PlaceLens::project(engine::Vec3 point) const {
  engine::Vec2 out;
  if (render_size.x <= 0.0f || render_size.y <= 0.0f) return std::nullopt;
  if (!engine::world_to_screen(camera, point, render_size.x, render_size.y, out)) {
    // Beyond the far plane is still in front: only a point behind the camera has no place.
    const engine::Vec3 to = point - camera.position;
    if (engine::dot(to, engine::camera_forward(camera)) <= 0.0f) return std::nullopt;
  }
  return ui::vec2{out.x, out.y};
}

// The coastal landscape's trail, where the coast road runs.
double CoastPlace::path_x(double depth) { return CoastRoad::path_x(depth); }


}  // namespace vellmar
