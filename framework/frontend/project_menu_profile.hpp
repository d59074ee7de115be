// The project's game profile: the menu's settings are the application's while it is usable.
#pragma once

#include "framework/frontend/menu_game_profile.hpp"

namespace framework {

class ModuleRegistry;

class ProjectMenuProfile : public MenuGameProfile {
 public:
  // Both may be null (no application: the menu offers neither game start nor settings); they
  // must outlive the profile.
  ProjectMenuProfile(const ModuleRegistry* registry = nullptr,
                     FrameworkSettings* settings = nullptr)
      : registry_(registry), settings_(settings) {}
  void attach_application(const ModuleRegistry* registry, FrameworkSettings* settings) {
    registry_ = registry;
    settings_ = settings;
  }
  // The application's settings while its registry is READY; none otherwise.
  FrameworkSettings* menu_preferences() override;

 private:
  const ModuleRegistry* registry_ = nullptr;
  FrameworkSettings* settings_ = nullptr;
};

}  // namespace framework
