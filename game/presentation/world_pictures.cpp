// Drawing the 3D pictures of the interface before the interface itself.
#include "game/presentation/world_pictures.hpp"

#include "engine/scene/scene_tree.hpp"
#include "engine/ui/control.hpp"

namespace game {

void render_world_pictures(engine::SceneTree& tree, engine::Renderer& renderer) {
  for (engine::Node* n : tree.nodes_in_group(WorldPicture::GROUP)) {
    auto* control = dynamic_cast<engine::ui::Control*>(n);
    auto* picture = dynamic_cast<WorldPicture*>(n);
    if (!picture || (control && !control->is_visible_in_tree())) continue;
    picture->render_picture(renderer);
  }
}

}  // namespace game
