// The silk backdrop behind the game: a full-view rectangle painted by a packaged shader that
// fills the margins outside the safe rectangle.
#pragma once

#include <glm/vec4.hpp>

#include "engine/ui/control.hpp"

namespace engine {
class Renderer;
class SceneTree;
}  // namespace engine

namespace game {

// The backdrop's shader and its one parameter.
struct SilkMaterial {
  static constexpr const char* SHADER = "game/presentation/silk_border";
  // The safe rectangle (left, top, right, bottom) as fractions of the full view.
  glm::vec4 safe_uv{0.0f, 0.0f, 1.0f, 1.0f};
};

class SilkBackdrop : public engine::ui::Control {
 public:
  explicit SilkBackdrop(const SilkMaterial* material);
  const SilkMaterial* material() const { return material_; }
  // The material of a backdrop of `tree` that is shown now (its layer visible), or nullptr.
  static const SilkMaterial* shown_in(const engine::SceneTree& tree);

 private:
  const SilkMaterial* material_;
};

// Paints the whole render target with the silk shader (loaded from the packaged content once per
// renderer). Call before the interface is drawn: the backdrop lies behind everything. False when
// the shader cannot be loaded or built (logged once).
bool draw_silk_backdrop(engine::Renderer& renderer, const SilkMaterial& material);

}  // namespace game
