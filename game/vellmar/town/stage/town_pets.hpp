// The town's six street pets: made with the town, ticked while the player is outdoors and free,
// offered as a target when nothing else is in reach, and greeted through the town's dialogue.
#pragma once

#include <cstdint>

#include "engine/core/value.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class TownStage;

// A cat or a dog at its home among the town's pets, in its coat slot, wearing the day's coat.
void add_street_pet(TownStage& town, bool cat, MapPoint home, int slot, std::int64_t day);
// Every pet takes the day's coat and wanders one tick (not while a pet's dialogue is open).
void roam_street_pets(TownStage& town, double dt);
// Shows each pet only while it stands no more than a unit outside the camera's view volume, so
// the pets out of the picture are neither drawn nor animated (after every camera move outdoors).
void show_street_pets_in_view(TownStage& town);
// The nearest pet the player outdoors can reach, or an empty object.
engine::Value pet_target(const TownStage& town);
// The player acts on pet `index`: the hero stops, and the pet's dialogue opens in the town's
// dialogue, holding the town's controls until it closes. False for an unknown pet or no dialogue.
bool greet_street_pet(TownStage& town, int index);

}  // namespace vellmar
