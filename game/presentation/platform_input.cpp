// Start and stop of the platform input module.
#include "game/presentation/platform_input.hpp"

#include <nlohmann/json.hpp>

#include "engine/scene/node.hpp"
#include "engine/ui/canvas_layer.hpp"
#include "framework/settings/framework_settings.hpp"
#include "game/presentation/touch_controls.hpp"

namespace game {

// Adds two canvas layers to a host node, one with the backdrop and one with the touch controls,
// and feeds the joystick settings to the controls. The host owns the layers and this object keeps
// plain pointers, so a liveness token of the host tells stop whether they may still be used.
// Starting twice has no effect, and the destructor stops.
PlatformInput::PlatformInput(engine::Node& host)
    : host_(host), host_alive_(host.tracker().token()) {}

PlatformInput::~PlatformInput() { stop(); }

engine::Error PlatformInput::start(const framework::Services& services) {
  if (overlay_) return engine::Error::OK;
  auto silk = std::make_unique<engine::ui::CanvasLayer>("SilkLayer", SILK_LAYER);
  silk->add_child(std::make_unique<SilkBackdrop>(&silk_mat_));
  silk->set_visible(false);
  silk_layer_ = host_.add_child(std::move(silk));

  overlay_ = host_.add_child(std::make_unique<engine::ui::CanvasLayer>("Overlay", OVERLAY_LAYER));
  controls_ = overlay_->add_child(std::make_unique<TouchControls>(silk_layer_, &silk_mat_));

  if (auto* settings = framework::find_service<framework::FrameworkSettings>(services, "settings")) {
    // Current values are pushed by hand, since the connection below only brings later changes.
    controls_->touch_stick_setting("virtual_joystick", settings->value("virtual_joystick"));
    controls_->touch_stick_setting("joystick_size", settings->value("joystick_size"));
    settings_changed_ = settings->changed.connect(
        [this](const std::string& key, const nlohmann::json& value) {
          if (controls_) controls_->touch_stick_setting(key, value);
        });
  }
  return engine::Error::OK;
}

void PlatformInput::stop() {
  // Goes first because the handler captures this object and reaches into controls_.
  settings_changed_.disconnect();
  // The layers went with their host, so the pointers are only cleared.
  if (host_alive_.expired()) {
    controls_ = nullptr;
    overlay_ = silk_layer_ = nullptr;
    return;
  }
  // Reset while the controls are still in the tree. Their layer is then removed before the
  // backdrop layer, to which they were given a pointer.
  if (controls_) controls_->reset();
  controls_ = nullptr;
  if (overlay_) host_.remove_child(overlay_);
  if (silk_layer_) host_.remove_child(silk_layer_);
  overlay_ = nullptr;
  silk_layer_ = nullptr;
}

}  // namespace game
