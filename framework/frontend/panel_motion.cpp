// Edge choice, shifting and the enter and leave animations of panel motions.
#include "framework/frontend/panel_motion.hpp"

#include <glm/vec4.hpp>

#include "engine/scene/tween.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/gui.hpp"

namespace framework {

using engine::ui::Control;
using engine::ui::Rect2;
using engine::ui::vec2;

// Slides a foreground control to or from its nearest screen edge through its draw offset while a
// parallel tween fades the host. Entering and leaving both stop the running tween first and take
// over its current displacement, so a reversal midway continues from where the panel is. The
// movement goes through _shift, which keeps this displacement apart from an offset the control has
// for other reasons. The tween's steps capture this object, so destruction kills the tween.
PanelMotion::~PanelMotion() { _stop(); }

bool PanelMotion::running() const { return tween_ && tween_->is_running(); }

void PanelMotion::_stop() {
  if (tween_) tween_->kill();
  tween_.reset();
}

vec2 PanelMotion::edge_offset(const Rect2& r, const Rect2& screen) {
  const vec2 c = r.center();
  const float top = screen.position.y, bottom = screen.end().y;
  const float left = screen.position.x, right = screen.end().x;
  // With a 1280 by 720 screen and a 200 by 100 panel at (1000, 300), the centre is (1100, 350).
  // The gaps are 370 to the bottom, 350 to the top and 180 to the right, so the offset is 1280 -
  // 1000 + 8 = 288 to the right.
  float gap = bottom - c.y;
  vec2 offset{0.0f, bottom - r.position.y + 8.0f};
  if (c.y - top < gap) {
    gap = c.y - top;
    offset = {0.0f, -(r.end().y - top + 8.0f)};
  }
  if (c.x - left < gap) {
    gap = c.x - left;
    offset = {-(r.end().x - left + 8.0f), 0.0f};
  }
  if (right - c.x < gap) {
    gap = right - c.x;
    offset = {right - r.position.x + 8.0f, 0.0f};
  }
  return offset;
}

vec2 PanelMotion::edge_offset(const Control* bounds) {
  if (!bounds) return vec2(0.0f);
  const engine::ui::Gui* gui = bounds->gui();
  const Rect2 screen{{0, 0}, gui ? gui->canvas_size() : bounds->size()};
  return edge_offset(bounds->global_drawn_rect(), screen);
}

void PanelMotion::_shift(Control* fg, vec2 offset) {
  vec2 home = fg->draw_offset();
  // The old displacement comes off only if the offset is still the one written last. If other code
  // has set a new offset since, that offset becomes the home position.
  if (has_last_ && fg->draw_offset() == last_) home -= displacement_;
  displacement_ = offset;
  fg->set_draw_offset(home + offset);
  last_ = fg->draw_offset();
  has_last_ = true;
}

vec2 PanelMotion::_travel(Control* fg, Control* bounds) {
  const vec2 remembered = displacement_;
  // edge_offset measures the drawn rectangle, so the panel goes home for the measurement and back
  // afterwards. Measured midway, the distance would lack the part already travelled.
  _shift(fg, vec2(0.0f));
  const vec2 offset = edge_offset(bounds ? bounds : fg);
  _shift(fg, remembered);
  return offset;
}

void PanelMotion::enter(Control* host, Control* fg, Control*, Control* bounds, bool from_edge) {
  if (!host || !fg) return;
  _stop();
  auto fade = [host](glm::vec4 c) { host->set_modulate({c.r, c.g, c.b, c.a}); };
  if (!host->visible() || from_edge) {
    host->show();
    _shift(fg, _travel(fg, bounds));
    engine::Color m = host->modulate();
    m.a = 0.0f;
    host->set_modulate(m);
  }
  tween_ = host->create_tween();
  const vec2 from = displacement_;
  tween_->set_parallel(true);
  tween_->tween_method([this, fg](glm::vec2 d) { _shift(fg, d); }, from, vec2(0.0f), 0.22)
      .set_trans(engine::TRANS_CUBIC)
      .set_ease(engine::EASE_OUT);
  const engine::Color m = host->modulate();
  tween_->tween_method(fade, glm::vec4(m.r, m.g, m.b, m.a), glm::vec4(m.r, m.g, m.b, 1.0f), 0.17)
      .set_trans(engine::TRANS_LINEAR);
}

void PanelMotion::leave(Control* host, Control* fg, Control* bounds) {
  if (!host || !fg) return;
  _stop();
  const vec2 target = _travel(fg, bounds);
  auto fade = [host](glm::vec4 c) { host->set_modulate({c.r, c.g, c.b, c.a}); };
  tween_ = host->create_tween();
  const vec2 from = displacement_;
  tween_->set_parallel(true);
  tween_->tween_method([this, fg](glm::vec2 d) { _shift(fg, d); }, from, target, 0.18)
      .set_trans(engine::TRANS_QUAD)
      .set_ease(engine::EASE_IN);
  const engine::Color m = host->modulate();
  tween_->tween_method(fade, glm::vec4(m.r, m.g, m.b, m.a), glm::vec4(m.r, m.g, m.b, 0.0f), 0.18)
      .set_trans(engine::TRANS_LINEAR);
  tween_->chain().tween_callback([this, host, fg] {
    // Hiding comes first, so the jump back home is not seen.
    host->hide();
    _shift(fg, vec2(0.0f));
  });
}

}  // namespace framework
