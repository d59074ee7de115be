// The village's first scene and the one-time load of the rules every village needs.
#pragma once

namespace game {

// The scene new game and continue load.
inline constexpr const char* FIRST_SCENE = "game/vellmar/main.scene";

// Loads the game's configuration and fills the modules that copy it, once per run. False when
// the data cannot be loaded (logged with the reason); the village cannot be played then.
bool load_village_rules();

// Registers the village scene under FIRST_SCENE in the program's scene library.
void register_village();

}  // namespace game
