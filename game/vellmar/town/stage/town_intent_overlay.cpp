// The town's bubble layer: each bubble of the pass, projected and drawn by the shared painter.
#include "game/vellmar/town/stage/town_intent_overlay.hpp"

#include "engine/render/camera.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/models/village_view/overlays/intent_bubble.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_residents_view.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"

namespace vellmar {

TownIntentOverlay::TownIntentOverlay() : Control("IntentOverlay") {
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  // The layer spans its whole parent, so it must let the pointer through to the controls beneath
  // it.
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
}

// Keeps only the town's address, which draws() and _draw() read later, so the town must outlive
// its use here.
void TownIntentOverlay::sync(TownStage& town, std::vector<IntentEntryRecord> next, double dt) {
  stage = &town;
  clock += dt;
  // Tested before the move, while entries still holds the previous pass: going from three bubbles
  // to none counts once more, from none to none does not.
  if (!entries.empty() || !next.empty()) ++redraws;
  entries = std::move(next);
}

// _draw() relies on this check for a non-null stage and view, and for a view size it can divide
// by.
bool TownIntentOverlay::draws() const {
  if (!stage || entries.empty() || !collects_bubbles(*stage)) return false;
  const engine::ui::Control* view = stage->map_view();
  return view && view->size().x > 0.0f && view->size().y > 0.0f && size().x > 0.0f &&
         size().y > 0.0f;
}

void TownIntentOverlay::_draw(engine::ui::Canvas& canvas) {
  if (!draws()) return;
  const engine::ui::Control* view = stage->map_view();
  const engine::Camera& camera = stage->lens();
  const engine::ui::vec2 pixels = view->size();
  // Bubbles are projected in the view's units, then stretched to this layer: with a view 640 wide
  // and a layer 1280 wide, x 100 lands at 200.
  const engine::ui::vec2 scale{size().x / pixels.x, size().y / pixels.y};
  const engine::ui::Rect2 bounds{{0.0f, 0.0f}, size()};
  // Starts empty at every draw and is shared by the whole loop, so bubbles can be kept apart
  // within one pass.
  std::vector<engine::ui::Rect2> occupied;
  const engine::Vec3 forward = engine::camera_forward(camera);
  for (const IntentEntryRecord& e : entries) {
    // Behind the camera a bubble has no place on the picture.
    if (engine::dot(e.world_pos - camera.position, forward) <= 0.0f) continue;
    engine::Vec2 at;
    engine::world_to_screen(camera, e.world_pos, pixels.x, pixels.y, at);
    IntentBubble::draw_bubble(canvas, {at.x * scale.x, at.y * scale.y}, e.spec, occupied, bounds,
                              clock, e.seed);
  }
}

}  // namespace vellmar
