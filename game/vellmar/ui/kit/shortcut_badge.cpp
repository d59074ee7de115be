// The key cap badge and the room it makes in its button.
#include "game/vellmar/ui/kit/shortcut_badge.hpp"

#include <algorithm>

#include "engine/ui/canvas.hpp"

namespace vellmar {

namespace {
// Puts a key cap on a button and widens the button's right margin while the cap shows. mount must
// come first: for each of these states it stores the original margin and sets a private copy of
// the style. set_key then measures the cap, places the badge and replaces those copies, always
// counting from the stored margin so that repeated changes do not add up.
constexpr const char* STATES[] = {"normal", "hover", "pressed", "hover_pressed"};
}

ShortcutBadge::ShortcutBadge() : Label("ShortcutBadge") {
  set_auto_translate(false);
  add_theme_font_size_override("font_size", 12);
  add_theme_color_override("font_color", engine::Color::rgb8(0xFFFDF4));
  add_theme_constant_override("outline_size", 0);
  set_horizontal_alignment(engine::ui::HAlign::CENTER);
  set_vertical_alignment(engine::ui::VAlign::CENTER);
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
}

ShortcutBadge* ShortcutBadge::mount(engine::ui::Button* button) {
  if (!button) return nullptr;
  auto* badge = button->add_child(std::make_unique<ShortcutBadge>());
  badge->host = button;
  // Left and right share one anchor, as do top and bottom, so the offsets in set_key alone give
  // the size.
  badge->set_anchor(engine::ui::SIDE_LEFT, 1.0f);
  badge->set_anchor(engine::ui::SIDE_RIGHT, 1.0f);
  badge->set_anchor(engine::ui::SIDE_TOP, 0.5f);
  badge->set_anchor(engine::ui::SIDE_BOTTOM, 0.5f);
  badge->set_visible(false);
  for (const char* state : STATES) {
    engine::ui::StyleBoxRef source = button->stylebox_override(state);
    if (!source) source = button->theme_stylebox("pressed");
    // Copied so that widening the margin does not alter a style other buttons may share.
    auto copy = engine::ui::make_style(*source);
    badge->margins[state] = copy->content_margin[2];
    badge->taken_[state] = copy;
    button->add_theme_stylebox_override(state, copy);
  }
  return badge;
}

void ShortcutBadge::set_key(const std::string& cap) {
  if (cap == text()) return;
  set_text(cap);
  const bool shown = !cap.empty();
  set_visible(shown);
  // Measured after the text is set. A text 20 wide gives a badge of 30 and an extra margin of 34;
  // a text of 12 or less gives the minimum of 22.
  width_ = std::max(22.0f, combined_minimum_size().x + 10.0f);
  set_offset(engine::ui::SIDE_LEFT, -(8.0f + width_));
  set_offset(engine::ui::SIDE_RIGHT, -8.0f);
  set_offset(engine::ui::SIDE_TOP, -11.0f);
  set_offset(engine::ui::SIDE_BOTTOM, 11.0f);
  if (!host) return;
  for (auto& [state, style] : taken_) {
    // A style the button got from a later re-dress is no longer ours to adjust.
    if (host->stylebox_override(state) != style) continue;
    engine::ui::StyleBox copy = *style;
    copy.content_margin[2] = margins[state] + (shown ? width_ + 4.0f : 0.0f);
    style = engine::ui::make_style(copy);
    host->add_theme_stylebox_override(state, style);
  }
}

void ShortcutBadge::_draw(engine::ui::Canvas& canvas) {
  engine::RectStyle fill;
  fill.fill = FILL;
  fill.corner_radius = 5;
  canvas.rect({{0, 0}, size()}, fill);
  // Drawn after the fill, so the text lies on top of it.
  Label::_draw(canvas);
}

}  // namespace vellmar
