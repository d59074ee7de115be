// The framework module "platform_input": installs the input layer's one instance in a drawing
// layer above the game's interface, the silk backdrop in a layer below everything, and feeds the
// touch-stick settings to the layer.
#pragma once

#include <memory>

#include "engine/core/signal.hpp"
#include "framework/runtime/framework_module.hpp"
#include "game/presentation/silk_backdrop.hpp"

namespace engine {
class Node;
namespace ui {
class CanvasLayer;
}
}  // namespace engine

namespace game {

class TouchControls;

class PlatformInput : public framework::FrameworkModule {
 public:
  static constexpr int OVERLAY_LAYER = 110;
  static constexpr int SILK_LAYER = -100;

  // `host` receives the two layers (the root of the running tree).
  explicit PlatformInput(engine::Node& host);
  ~PlatformInput() override;

  // Always OK. `services` holds the started "settings" module (FrameworkSettings); without it
  // the layer keeps its own defaults.
  engine::Error start(const framework::Services& services) override;
  // A full release (nothing stays held), then both layers go.
  void stop() override;

  TouchControls* controls() const { return controls_; }
  engine::ui::CanvasLayer* overlay() const { return overlay_; }
  engine::ui::CanvasLayer* silk_layer() const { return silk_layer_; }
  const SilkMaterial& silk_mat() const { return silk_mat_; }

 private:
  engine::Node& host_;
  // The layers die with the host when its tree goes first.
  std::weak_ptr<void> host_alive_;
  engine::ui::CanvasLayer* overlay_ = nullptr;
  engine::ui::CanvasLayer* silk_layer_ = nullptr;
  TouchControls* controls_ = nullptr;
  SilkMaterial silk_mat_;
  engine::ScopedConnection settings_changed_;
};

}  // namespace game
