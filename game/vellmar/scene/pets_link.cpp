// The village's two street pets: made the first time free play runs, a cat by the manor gate and
// a dog by the western fields, wandering on the avatar's fit test; greeting one opens the pet
// dialogue with the player's own figure and the view's camera.
#include <memory>

#include "game/vellmar/characters/actor/avatar_body.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

void VillageScene::_pets(double dt) {
  if (!view3d) return;
  if (village_pets.empty()) {
    const int manor = sim_->manor_site;
    const MapPoint gate = Land::lot_point(manor);
    const MapPoint anchors[] = {{gate.x + 0.5 + 1.8, gate.y + 1.64 + 0.6}, {1.0, 8.0}};
    for (int i = 0; i < 2; ++i) {
      auto pet = std::make_unique<StreetPet>();
      if (engine::World* w = view3d->world_3d())
        pet->enter(*w, view3d->scene_root(), view3d->lifetime());
      pet->setup(
          i == 0, pioneer._free_near(anchors[i]), [this](MapPoint p) { return pioneer._fits(p); },
          [this](MapPoint p) { return view3d->actor_height(p); }, 3, sim_->day);
      village_pets.push_back(view3d->add_child(std::move(pet)));
    }
  }
  for (StreetPet* pet : village_pets) {
    pet->set_coat_day(sim_->day);
    pet->roam(dt);
  }
}

void VillageScene::greet_pet(int index) {
  if (index < 0 || index >= static_cast<int>(village_pets.size()) || !pet_dialogue) return;
  pioneer.stop_for_story();
  Actor* actor = nullptr;
  if (view3d)
    if (auto* body = dynamic_cast<ActorBody*>(view3d->avatar_body())) actor = &body->actor();
  // The avatar's figure turns with the greeting, and its facing is the player record's.
  PetFigure figure{[this] { return pioneer.point(); },
                   [this, actor](double yaw) {
                     sim_->player["facing"] = yaw;
                     if (actor) actor->yaw = float(yaw);
                   }};
  village_pets[static_cast<std::size_t>(index)]->greet(
      *pet_dialogue, actor, figure, view3d ? view3d->view_camera() : nullptr);
}

}  // namespace vellmar
