// The dialogue box's motion over the panel motion of the interface kit. Until that kit is in
// the build, a fade of the same lengths stands in for it (no slide).
#include "framework/dialogue/box_motion.hpp"

#include "engine/scene/tween.hpp"
#include "engine/ui/control.hpp"

#if __has_include("framework/frontend/panel_motion.hpp")
#include "framework/frontend/panel_motion.hpp"
#define DIALOGUE_HAS_PANEL_MOTION 1
#endif

namespace framework {

namespace {
void set_alpha(engine::ui::Control* c, float a) {
  engine::Color m = c->modulate();
  m.a = a;
  c->set_modulate(m);
}
}  // namespace

#ifdef DIALOGUE_HAS_PANEL_MOTION

struct BoxMotion::Impl {
  PanelMotion motion;
};

void BoxMotion::enter(engine::ui::Control* host, engine::ui::Control* body) {
  impl_->motion.enter(host, body);
}
void BoxMotion::leave(engine::ui::Control* host, engine::ui::Control* body) {
  impl_->motion.leave(host, body);
}
void BoxMotion::stop(engine::ui::Control* host, engine::ui::Control* body) {
  if (impl_->motion.tween()) impl_->motion.tween()->kill();
  if (body) body->set_draw_offset(body->draw_offset() - impl_->motion.displacement());
  if (host) set_alpha(host, 1.0f);
  impl_ = std::make_unique<Impl>();  // at rest, nothing displaced
}
bool BoxMotion::running() const { return impl_->motion.running(); }

#else

struct BoxMotion::Impl {
  std::shared_ptr<engine::Tween> tween;
  void kill() {
    if (tween) tween->kill();
    tween.reset();
  }
};

void BoxMotion::enter(engine::ui::Control* host, engine::ui::Control*) {
  if (!host) return;
  impl_->kill();
  if (!host->visible()) {
    host->show();
    set_alpha(host, 0.0f);
  }
  if (!host->is_inside_tree()) {
    set_alpha(host, 1.0f);
    return;
  }
  impl_->tween = host->create_tween();
  impl_->tween->tween_property([host] { return double(host->modulate().a); },
                               [host](double a) { set_alpha(host, float(a)); }, 1.0, 0.17);
}

void BoxMotion::leave(engine::ui::Control* host, engine::ui::Control*) {
  if (!host) return;
  impl_->kill();
  if (!host->is_inside_tree()) {
    host->hide();
    return;
  }
  impl_->tween = host->create_tween();
  impl_->tween->tween_property([host] { return double(host->modulate().a); },
                               [host](double a) { set_alpha(host, float(a)); }, 0.0, 0.18);
  impl_->tween->tween_callback([host] { host->hide(); });
}

void BoxMotion::stop(engine::ui::Control* host, engine::ui::Control*) {
  impl_->kill();
  if (host) set_alpha(host, 1.0f);
}

bool BoxMotion::running() const { return impl_->tween && impl_->tween->is_running(); }

#endif

BoxMotion::BoxMotion() : impl_(std::make_unique<Impl>()) {}
BoxMotion::~BoxMotion() = default;

}  // namespace framework
