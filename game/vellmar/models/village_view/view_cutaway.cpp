// The village view's cut-away: buildings registered as blockers with their lamps, tall foliage
// batches bound to see-through copies, and both brought up to date once a frame after everyone
// has been placed. Also hands the labour feedback and the loads what they draw with, and a story
// stage playing in the village's world its figures and see-through foliage.
#include <chrono>

#include "game/vellmar/models/crowd/village_crowd_bake.hpp"
#include "game/vellmar/models/kit/village_materials.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"

namespace vellmar {

void VillageView::_setup_cutaway() {
  occlusion.make_material = [this](const std::string& shader) { return paints_.program(shader); };
  foliage.recognise(paints_.model(foliage_material()), "seasonal_foliage");
  foliage.recognise(paints_.model(evergreen_foliage_material()), "evergreen_foliage");
  foliage.adopt = [this](const std::shared_ptr<engine::Material>& m, const std::string& shader) {
    paints_.adopt(m, shader);
  };
  resource_batches.on_group = [this](engine::NodeId node,
                                     const std::shared_ptr<engine::Mesh>& mesh) {
    foliage.bind(world3d, node, mesh);
  };
  labor.attach(world3d, root, camera, [this] {
    return engine::Vec2{std::max(1.0f, size().x), std::max(1.0f, size().y)};
  });
  loads.grips = &crowd.bake().grips;
  loads.to_mesh = [this](const Mesh& kit) { return engine_mesh(kit, paints_); };
}

void VillageView::_sync_cutaway() {
  const auto began = std::chrono::steady_clock::now();
  std::vector<engine::NodeId> centres;
  centres.reserve(actors.size());
  for (const auto& [id, f] : actors) centres.push_back(f.torso);
  // The visiting characters (the guide, a guest) are people too.
  for (const auto& [key, v] : visitors_)
    if (world3d.alive(v.center)) centres.push_back(v.center);
  if (speaker_center && !world3d.alive(speaker_center)) speaker_center = 0;
  const float w = std::max(1.0f, size().x), h = std::max(1.0f, size().y);
  occlusion.update(camera, w, h, centres, std::max(0.0, last_night), player_figure_.torso,
                   speaker_center);
  foliage.update(camera, w, h, occlusion.last_centers);
  cutaway_us = std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - began)
                   .count();
}

engine::NodeId VillageView::player_figure() const {
  return avatar_node_ ? avatar_node_ : player_figure_.node;
}

std::vector<engine::Vec3> VillageView::figure_centres() const {
  std::vector<engine::Vec3> out;
  out.reserve(actors.size());
  for (const auto& [id, f] : actors) {
    if (!world3d.visible_in_tree(f.node)) continue;
    out.push_back(f.at + engine::Vec3{0.0f, 0.22f, 0.0f});
  }
  return out;
}

void VillageView::cut_away_for(const engine::Camera& shot, float width, float height,
                               const std::vector<engine::Vec3>& centres) {
  foliage.update(shot, width, height, centres);
}

}  // namespace vellmar
