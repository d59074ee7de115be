// The looking glass of the creator's opening: the bronze frame picture drawn through the
// "mirror_glass" program, which shows the figure's reflection and the riverbank in its opening.
#pragma once

#include <memory>

#include "engine/render/material.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/panel.hpp"

namespace vellmar {

class LookStage;

class MirrorGlass : public engine::ui::Control {
 public:
  static constexpr std::string_view SHADER = "game/vellmar/characters/mirror_glass.frag";
  MirrorGlass(LookStage* stage, engine::ui::TextureInfo frame, engine::ui::TextureInfo village,
              engine::ui::vec2 opening_center, engine::ui::vec2 opening_radius);

  // Laid out each frame by the creator: the square it is drawn in (centre, side) and its turn,
  // squeeze and tilt.
  float rotation = 0.0f, tilt = 0.0f, portrait_aspect = 16.0f / 9.0f;
  engine::ui::vec2 squash{1.0f};
  // Whether the program could be made (a plain frame is drawn without it).
  bool has_program() const { return material_ && material_->shader != 0; }

 protected:
  void _draw(engine::ui::Canvas& canvas) override;

 private:
  LookStage* stage_;
  engine::ui::TextureInfo frame_, village_;
  engine::ui::vec2 center_, radius_;
  std::shared_ptr<engine::Material> material_;
  bool tried_ = false;
};

}  // namespace vellmar
