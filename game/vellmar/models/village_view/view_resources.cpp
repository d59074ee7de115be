// The village view's natural resources: uncut, felled to a stump or gone as the player's gathering
// leaves them, and the chips a worker knocks off them.
#include <cmath>

#include "engine/core/hash.hpp"
#include "engine/render/math3d.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// The player's "nodes" object is keyed by tile number as text. A tile without an entry counts as
// untouched and gets the full yield for its kind. A stored value is clamped at zero, so an entry
// of -1 comes back as 0 and callers need only test for more than zero.
int VillageView::remaining(int tile, const std::string& kind) const {
  const Village& v = *world_->sim;
  if (const engine::Value* nodes = engine::find(v.player, "nodes"); nodes && nodes->is_object())
    if (const engine::Value* left = engine::find(*nodes, std::to_string(tile)))
      return int(std::max<std::int64_t>(0, engine::to_int(*left)));
  return FieldNodes::full_yield(kind);
}

void VillageView::update_resource(int tile) {
  auto at = natural_models.find(tile);
  if (at == natural_models.end() || !world3d.alive(at->second)) return;
  const engine::NodeId id = at->second;
  const Village& v = *world_->sim;
  auto spot = world_->resource_spots.find(tile);
  // A tile absent from resource_spots falls back to the kind its model was placed with.
  const std::string kind = spot != world_->resource_spots.end() ? spot->second : specs_[id].kind;
  const int left = remaining(tile, kind);
  // The raw entry is read again because remaining() clamps it, and for woody kinds the sign
  // matters. A tree entry of 3 shows the uncut mesh, 0 shows a stump, and -1 hides the model.
  // Other kinds vanish as soon as nothing is left.
  std::int64_t node_entry = 0;
  if (const engine::Value* nodes = engine::find(v.player, "nodes"); nodes && nodes->is_object())
    if (const engine::Value* e = engine::find(*nodes, std::to_string(tile)))
      node_entry = engine::to_int(*e);
  const bool woody = kind == "tree" || kind == "bamboo";
  engine::Node3D* n = world3d.node(id);
  n->visible = woody ? node_entry >= 0 : left > 0;
  if (left > 0) {
    // Putting the uncut mesh back lets a stump turn into a whole tree again when its count rises
    // above zero.
    n->mesh = uncut_[id];
  } else if (woody) {
    // A felled tree leaves the stump that fits its base.
    const bool giant = FieldNodes::giant(tile, kind);
    const std::string stump = kind == "bamboo" ? "bamboo_stump" : giant ? "giant_stump" : "stump";
    // The plain stump has one shape; the others pick one of five, 0 to 4, by a hash of the tile,
    // so a tile keeps the same stump on every update.
    const int variant = stump == "stump" ? 0 : int(engine::stable_hash(tile) % 5u);
    const std::string key = stump == "stump" ? "stump" : stump + "_" + std::to_string(variant);
    n->mesh = surface(key, stump, 1, variant);
  }
  resource_batches.update_prop(id);
}

void VillageView::_sync_resources() {
  const Village& v = *world_->sim;
  // Walking every model is skipped until the village's resource revision differs from the one last
  // drawn.
  if (v.player_resource_revision == resource_revision_) return;
  for (const auto& [tile, node] : natural_models) update_resource(tile);
  resource_batches.prune();
  resource_revision_ = v.player_resource_revision;
}

void VillageView::deposit_chips(int tile, bool stone, MapPoint worker) {
  auto at = natural_models.find(tile);
  if (at == natural_models.end() || !world3d.alive(at->second)) return;
  const engine::Vec3 p = engine::translation_of(world3d.global_transform(at->second));
  // The map's y is the world's z, so the worker's offset is taken in the ground plane.
  double tx = worker.x - p.x, ty = worker.y - p.z;
  const double l = std::hypot(tx, ty);
  // A worker standing on the model's own point has no direction, so the division is skipped and
  // the chips go almost straight up.
  if (l > 1e-9) {
    tx /= l;
    ty /= l;
  }
  // Chips start on the worker's side of the model. For an offset of (3, 4) the direction is (0.6,
  // 0.8), and the start is shifted by 0.084 in x and 0.112 in z.
  const engine::Vec3 from{float(p.x + 0.14 * tx), float(p.y + 0.2), float(p.z + 0.14 * ty)};
  const engine::Vec3 along = engine::normalize({float(tx), 0.9f, float(ty)});
  labor.burst(stone ? "stone" : "wood", from, along);
}

}  // namespace vellmar
