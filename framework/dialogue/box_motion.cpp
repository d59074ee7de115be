// The dialogue box's motion over the panel motion of the interface kit.
#include "framework/dialogue/box_motion.hpp"

#include "engine/scene/tween.hpp"
#include "engine/ui/control.hpp"
#include "framework/frontend/panel_motion.hpp"

namespace framework {

// Wraps a PanelMotion that the header only knows as Impl: enter and leave forward to it, while
// stop takes back its displacement and replaces it with a new one.
struct BoxMotion::Impl {
  PanelMotion motion;
};

BoxMotion::BoxMotion() : impl_(std::make_unique<Impl>()) {}
BoxMotion::~BoxMotion() = default;

void BoxMotion::enter(engine::ui::Control* host, engine::ui::Control* body) {
  impl_->motion.enter(host, body);
}

void BoxMotion::leave(engine::ui::Control* host, engine::ui::Control* body) {
  impl_->motion.leave(host, body);
}

void BoxMotion::stop(engine::ui::Control* host, engine::ui::Control* body) {
  // The tween dies first so that it can't move the body again after the correction below.
  if (impl_->motion.tween()) impl_->motion.tween()->kill();
  // Only the motion's own share is removed: a draw offset of 30 with a displacement of 20 goes
  // back to 10. This must come before impl_ is replaced, which loses the displacement.
  if (body) body->set_draw_offset(body->draw_offset() - impl_->motion.displacement());
  if (host) {
    engine::Color m = host->modulate();
    m.a = 1.0f;
    host->set_modulate(m);
  }
  impl_ = std::make_unique<Impl>();  // at rest, nothing displaced
}

bool BoxMotion::running() const { return impl_->motion.running(); }

}  // namespace framework
