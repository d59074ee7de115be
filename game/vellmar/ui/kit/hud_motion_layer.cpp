// Hiding and showing a heads-up widget for independent reasons.
#include "game/vellmar/ui/kit/hud_motion_layer.hpp"

#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"

namespace vellmar {

HudMotionLayer::HudMotionLayer() : Control("HudMotionLayer") {
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
}

HudMotionLayer* HudMotionLayer::mount(engine::ui::Control* target) {
  engine::Node* parent = target ? target->parent() : nullptr;
  if (!parent) return nullptr;
  // The index is read before the widget is removed, since it could not be learnt afterwards.
  const std::size_t at = target->index();
  std::unique_ptr<engine::Node> owned = parent->remove_child(target);
  auto* layer = parent->add_child(std::make_unique<HudMotionLayer>());
  parent->move_child(layer, at);
  // The layer stands where the widget stood among its siblings, stacking level included.
  layer->set_z_index(target->z_index());
  layer->widget = target;
  layer->add_child(std::move(owned));
  if (engine::SceneTree* tree = layer->tree()) {
    // The layer may be gone by the time the deferred call runs, so it is held by a reference that
    // is tested first. Outside a tree no first reveal is queued.
    engine::ui::ControlRef ref(layer);
    tree->call_deferred([ref] {
      if (auto* l = static_cast<HudMotionLayer*>(ref.get())) l->_first_reveal();
    });
  }
  return layer;
}

void HudMotionLayer::_first_reveal() {
  if (!hidden_for.empty() || !widget || !widget->is_visible_in_tree()) return;
  motion.enter(this, this, nullptr, widget, true);
}

void HudMotionLayer::resume() {
  if (!is_inside_tree()) return;
  if (hidden_for.empty())
    motion.enter(this, this, nullptr, widget, false);
  else if (visible())
    motion.leave(this, this, widget);
}

void HudMotionLayer::suppress(const std::string& reason, bool suppressed) {
  // Adding a reason twice, or removing one that isn't there, changes nothing.
  if (hidden_for.count(reason) == (suppressed ? 1u : 0u)) return;
  const bool before = !hidden_for.empty();
  if (suppressed)
    hidden_for[reason] = true;
  else
    hidden_for.erase(reason);
  const bool now = !hidden_for.empty();
  // Only the first reason in and the last one out move the widget. With "rest" and then "wharf"
  // added, removing "rest" leaves it hidden and removing "wharf" brings it back.
  if (before == now) return;
  // Input switches at once, ahead of the slide.
  set_input_enabled(!now);
  // Outside the tree there is no slide, so visibility is set directly.
  if (!is_inside_tree()) {
    set_visible(!now);
    return;
  }
  if (now)
    motion.leave(this, this, widget);
  else
    motion.enter(this, this, nullptr, widget, false);
}

}  // namespace vellmar
