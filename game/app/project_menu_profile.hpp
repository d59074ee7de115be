// The project's game profile: the menu's settings are the application's while it is usable.
#pragma once

#include "framework/frontend/menu_game_profile.hpp"

namespace game {

class App;

// The scene new game and continue load until the village profile takes over.
inline constexpr const char* FIRST_SCENE = "game/vellmar/main.scene";

class ProjectMenuProfile : public framework::MenuGameProfile {
 public:
  explicit ProjectMenuProfile(App& app);
  // The application's settings while its registry is READY; none otherwise.
  framework::FrameworkSettings* menu_preferences() override;

 private:
  App& app_;
};

// Registers the stand-in first scene (a quiet field) in the program's scene library, so the
// menu can start a game before the village scene exists.
void register_first_scene_stand_in();

}  // namespace game
