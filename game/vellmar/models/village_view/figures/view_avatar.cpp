// The player's own posed figure in the village view: made once a renderer draws the view, so
// headless runs never pay for a full actor, and from then on drawn in place of the crowd's body.
#include <memory>

#include "game/vellmar/characters/actor/avatar_body.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"

namespace vellmar {

AvatarBody* VillageView::avatar_body() {
  if (avatar_body_) return avatar_body_.get();
  // Headless views are never drawn: the avatar works there without a figure.
  if (!renderer_ || !root) return nullptr;
  engine::Node3D n;
  n.name = "PlayerCharacter";
  n.parent = root;
  avatar_node_ = world3d.add(std::move(n));
  avatar_actor_ = std::make_unique<Actor>();
  avatar_actor_->village_lighting = true;
  avatar_actor_->footsteps = [this](engine::Vec3 at, double db, double pitch) {
    if (play_step) play_step(avatar_node_, at, db, pitch);
  };
  avatar_actor_->enter(world3d, avatar_node_);
  avatar_body_ =
      std::make_unique<ActorBody>(*avatar_actor_, shared_work_clips(), ToolTracks::shared());
  // The crowd drew the player's ground shadow with its body; the anchor's own shadow now shows
  // it, and the crowd lets the player's body go.
  if (player_figure_.node) {
    if (crowd.holds(player_figure_.node)) crowd.unregister(player_figure_.node);
    _show_player_shadow();
  }
  return avatar_body_.get();
}

void VillageView::_show_player_shadow() {
  engine::Node3D* shadow = world3d.node(player_figure_.shadow);
  if (!shadow || shadow->kind == engine::Node3D::Kind::MESH) return;
  shadow->kind = engine::Node3D::Kind::MESH;
  shadow->mesh = shadow_mesh;
  shadow->material_override = shadow_paint;
  shadow->shadow = engine::ShadowCasting::OFF;
}

}  // namespace vellmar
