// The first scene of the program until the village scene exists: a real village that the village
// profile creates, loads and saves, drawn as flat fields with a line about the village.
#pragma once

namespace game {

// The scene new game and continue load.
inline constexpr const char* FIRST_SCENE = "game/vellmar/main.scene";

// Loads the game's configuration and fills the modules that copy it, once per run. False when
// the data cannot be loaded (logged with the reason); the village cannot be played then.
bool load_village_rules();

// Registers the stand-in village scene under FIRST_SCENE in the program's scene library.
void register_village_stand_in();

}  // namespace game
