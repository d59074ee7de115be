// What the coastal watch borrows of the village view for its beacon prelude: the live picture
// and the beacon's ground point.
#include "engine/render/renderer.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/models/coast/coastal_beacon.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"

namespace vellmar {

engine::ui::TextureInfo VillageView::texture() const {
  if (!scene_target || !renderer_) return {};
  return engine::ui::render_target_picture(*renderer_, scene_target);
}

engine::Vec3 VillageView::beacon_point() const {
  const glm::vec3 at = coastal_beacon::POSITION;
  return {at.x, at.y, at.z};
}

}  // namespace vellmar
