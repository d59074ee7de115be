// The town's street pets (see town_pets.hpp).
#include "game/vellmar/town/stage/town_pets.hpp"

#include <memory>

#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/town/stage/street_pet.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/stage/town_walk.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

void add_street_pet(TownStage& town, bool cat, MapPoint home, int slot, std::int64_t day) {
  auto made = std::make_unique<StreetPet>();
  made->enter(town.world, town.outdoors, town.life());
  // The callbacks given to setup keep this pointer for later calls, so the stage has to outlive
  // the pet.
  TownStage* at = &town;
  made->setup(
      cat, home, [at](MapPoint p) { return walkable(*at, p); },
      [at](MapPoint p) { return at->height_at(p); }, slot, day);
  // In the town's layer the pets animate with the tree; a stage without one keeps them itself.
  StreetPet* pet = made.get();
  if (town.layer)
    town.layer->add_child(std::move(made));
  else
    town.held_pets.push_back(std::move(made));
  town.pets.push_back(pet);
}

void roam_street_pets(TownStage& town, double dt) {
  // All the pets stand still while the dialogue of a greeting is open.
  if (town.dialogue && town.dialogue->visible() && town.pet_greeting) return;
  const std::int64_t day = town.sim ? town.sim->day : 1;
  for (StreetPet* pet : town.pets) {
    pet->set_coat_day(day);
    pet->roam(dt);
    // Pets inside the tree are animated by it; doing it here as well would advance them twice in a
    // frame.
    if (!pet->is_inside_tree()) pet->animate(dt);
  }
}

void show_street_pets_in_view(TownStage& town) {
  const double aspect = town.aspect();
  for (StreetPet* pet : town.pets) {
    engine::Node3D* root = town.world.node(pet->root());
    if (!root) continue;
    const MapPoint p = pet->point();
    // The map's y is the world's z, with the ground's height between them.
    root->visible = town.camera.near_view({p.x, town.height_at(p), p.y}, aspect);
  }
}

engine::Value pet_target(const TownStage& town) {
  // Indoors the answer is an empty object, so no street pet can be picked from a room.
  if (town.room) return engine::Value::object();
  return StreetPet::target(town.pets, town.position_2d);
}

bool greet_street_pet(TownStage& town, int index) {
  // Refused before any state changes, so a false result leaves the town as it was.
  if (index < 0 || index >= int(town.pets.size()) || !town.dialogue) return false;
  // Drops a walk still under way from a click, which would carry the hero off.
  town.click_walk.clear();
  TownStage* at = &town;
  PetFigure figure{[at] { return at->position_2d; },
                   [at](double yaw) {
                     if (at->sim) at->sim->player["facing"] = yaw;
                     if (at->hero) at->hero->yaw = float(yaw);
                   }};
  town.pet_greeting = true;
  town.blocked = true;
  // Shared with the handler so that it can disconnect itself the first time the dialogue is
  // hidden. It is connected before greet, so an early close still frees the town.
  auto link = std::make_shared<engine::Connection>();
  *link = town.dialogue->visibility_changed.connect(town.dialogue->tracker(), [at, link] {
    if (!at->dialogue || at->dialogue->visible()) return;
    link->disconnect();
    at->pet_greeting = false;
    at->blocked = false;
  });
  town.pets[std::size_t(index)]->greet(*town.dialogue, town.hero.get(), figure,
                                       &town.camera.lens);
  return true;
}

}  // namespace vellmar
