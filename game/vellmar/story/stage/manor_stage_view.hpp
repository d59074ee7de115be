// The story stage's drawn parts: the render view that draws a scene's world through the stage's
// lens into a picture of its own (optionally through the sun shafts), the eyelids painted over
// everything; the hero's bones for the worn-gear display are the figures' ActorGear.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/renderer.hpp"
#include "engine/render/world.hpp"
#include "engine/ui/control.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/presentation/world_viewport.hpp"
#include "game/vellmar/models/village_view/figures/actor_gear.hpp"

namespace vellmar {

class Actor;
class ManorStage;

// A scene's render view: a world of its own, or another's (the village's) shared; drawn every
// frame while shown, stretched over its panel. Its picture is freed with it.
class StageView : public engine::ui::Control, public game::WorldPicture {
 public:
  // `shared` null: the view makes a world of its own.
  StageView(ManorStage& stage, engine::World* shared);
  ~StageView() override;
  engine::World& world() { return *world_; }
  bool own_world() const { return own_ != nullptr; }
  void render_picture(engine::Renderer& renderer) override;
  // The size the picture is drawn at (the panel's, at least 1 by 1).
  engine::ui::vec2 picture_size() const;
  // Drawn through this material (the sun shafts) when set.
  std::shared_ptr<const engine::Material> effect;
  // Figures of the last frame drawn.
  int draw_calls = 0;
  std::uint64_t triangles = 0;

 protected:
  void _draw(engine::ui::Canvas& canvas) override;

 private:
  ManorStage& stage_;
  std::unique_ptr<engine::World> own_;
  engine::World* world_ = nullptr;
  engine::Renderer* renderer_ = nullptr;
  engine::RenderTargetId target_ = 0;
  game::WorldViewport viewport_;
  float render_scale_ = 1.0f;
  int msaa_ = 0;
};

// The eyelids: a full-screen shader rectangle, two lids meeting as `closure` goes from 0 (open)
// to 1 (shut); without the shader a black veil as deep as the closure. Ignores the pointer.
class EyelidVeil : public engine::ui::Control {
 public:
  EyelidVeil();
  double closure = 0.0;

 protected:
  void _draw(engine::ui::Canvas& canvas) override;
};

// The hero's skeleton for the worn-gear display (the figures' shared one).
using StageGear = ActorGear;

}  // namespace vellmar
