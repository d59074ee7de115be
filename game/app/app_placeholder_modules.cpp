// The stand-in modules and the settings appliers the shell uses until the real ones land.
#include "game/app/app_placeholder_modules.hpp"

#include <nlohmann/json.hpp>

#include "framework/storage/document_store.hpp"
#include "game/app/app.hpp"

namespace game {

PlaceholderSettings::PlaceholderSettings(const engine::Value& defaults) : defaults_(defaults) {}

engine::Error PlaceholderSettings::start(const framework::Services& services) {
  if (!defaults_->is_object()) return engine::Error::ERR_INVALID_DATA;
  for (const auto& v : *defaults_)
    if (!v.is_boolean() && !v.is_number() && !v.is_string()) return engine::Error::ERR_INVALID_DATA;
  if (!framework::find_service<framework::DocumentStore>(services, "storage"))
    return engine::Error::ERR_UNCONFIGURED;
  started_ = true;
  return engine::Error::OK;
}

engine::Value app_settings_defaults() { return engine::Value::object(); }

// Nothing to apply yet: the settings module brings the real appliers.
SettingsAppliers app_settings_appliers() { return {}; }

}  // namespace game
