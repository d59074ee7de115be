// The project's game profile.
#include "framework/frontend/project_menu_profile.hpp"

#include "framework/runtime/module_registry.hpp"

namespace framework {

// Checks the registry's phase on every call, so the menu loses the settings once it leaves READY.
FrameworkSettings* ProjectMenuProfile::menu_preferences() {
  if (registry_ == nullptr || registry_->phase() != Phase::READY) return nullptr;
  return settings_;
}

}  // namespace framework
