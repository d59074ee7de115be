// The view's parts over the village's models: the manor mailbox placed and its flag moved, and
// the work overlay synchronised, once a frame.
#include <nlohmann/json.hpp>

#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

void VillageView::_sync_overlays(double dt) {
  const Village& v = *world_->sim;
  // The post box stands beside the manor's gate, just clear of the ground.
  const Cell manor = Land::cell(v.manor_site);
  const MapPoint at{manor.x + 1.62, manor.y + 1.82};
  mailbox.place({float(at.x), float(actor_height(at) + 0.004), float(at.y)});
  mailbox.set_unread(Quests::unread_mail_count(v) > 0);
  mailbox.step(std::max(0.0, dt), water_clock);
  if (work_progress) work_progress->sync(*this, dt);
}

std::optional<engine::Aabb> VillageView::model_bounds(int site) const {
  const auto it = construction_view.installed.find(site);
  if (it == construction_view.installed.end()) return std::nullopt;
  const engine::Node3D* n = world3d.node(it->second);
  if (n == nullptr || !n->mesh) return std::nullopt;
  return engine::transform_aabb(world3d.global_transform(it->second), n->mesh->bounds());
}

std::optional<engine::Aabb> VillageView::model_box(ViewModel kind, int at) const {
  if (kind == ViewModel::BUILDING) return model_bounds(at);
  const std::map<int, engine::NodeId>* nodes = nullptr;
  if (kind == ViewModel::CROP) nodes = goods ? &goods->ears : nullptr;
  else nodes = &natural_models;
  if (nodes == nullptr) return std::nullopt;
  const auto it = nodes->find(at);
  if (it == nodes->end()) return std::nullopt;
  const engine::Node3D* n = world3d.node(it->second);
  if (n == nullptr || !n->mesh) return std::nullopt;
  return engine::transform_aabb(world3d.global_transform(it->second), n->mesh->bounds());
}

}  // namespace vellmar
