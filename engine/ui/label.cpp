// Measuring, wrapping and drawing labels.
#include "engine/ui/label.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/translation.hpp"
#include "engine/render/font.hpp"
#include "engine/render/utf8.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text_layout.hpp"

namespace engine::ui {

// Breaks the shown text into lines, measures them for layout and paints them inside the "normal"
// box. Measuring and drawing both work on the whole translated text, and the visible count only
// cuts what is painted. Changing the text or wrapping invalidates the minimum size, and drawing
// breaks the lines again at the width the label then has.
Label::Label(std::string name, std::string text)
    : Control(std::move(name)), text_(std::move(text)) {
  set_mouse_filter(MouseFilter::IGNORE);
}

void Label::set_text(std::string text) {
  // Compares the text as given, so setting the same key again costs no new layout.
  if (text == text_) return;
  text_ = std::move(text);
  invalidate_minimum_size();
}

void Label::set_autowrap(bool on) {
  autowrap_ = on;
  invalidate_minimum_size();
}

std::vector<std::string> Label::lines() const {
  const Font* font = theme_font();
  if (!font) return {shown_text()};
  const vec2 box = theme_stylebox("normal")->minimum_size();
  return break_lines(shown_text(), *font, autowrap_ ? std::max(0.0f, size().x - box.x) : 0.0f);
}

int Label::total_characters() const { return static_cast<int>(utf8_to_utf32(shown_text()).size()); }

vec2 Label::_minimum_size() const {
  const Font* font = theme_font();
  // An empty label takes no room, so empty notes leave no gap.
  if (!font || text_.empty()) return {0.0f, 0.0f};
  const float spacing = theme_constant("line_spacing");
  const float outline = theme_constant("outline_size");
  // A label with a "normal" box (a pill, a note frame) holds its text inside the box's margins.
  const vec2 box = theme_stylebox("normal")->minimum_size();
  // The custom minimum width counts while the label is still narrower than it: size 0, custom
  // minimum 200 and box 20 wrap at 180.
  const float wrap =
      autowrap_ ? std::max(0.0f, std::max(size().x, custom_minimum_size().x) - box.x) : 0.0f;
  const auto ls = break_lines(shown_text(), *font, wrap);
  float w = 0.0f;
  for (const auto& l : ls) w = std::max(w, font->measure(l).width);
  const float h = ls.size() * font->line_height() + (ls.size() - 1) * spacing;
  // A wrapping label reports width 0, without even the box, so its text never forces it wider;
  // only the height follows the wrap.
  return {autowrap_ ? 0.0f : std::ceil(w + outline * 2) + box.x, std::ceil(h + outline * 2) + box.y};
}

void Label::_draw(Canvas& canvas) {
  Font* font = theme_font();
  if (!font || text_.empty()) return;
  const StyleBoxRef box = theme_stylebox("normal");
  canvas.style(*box, {{0, 0}, size()});
  // With a count of 0 the box is still painted; a negative count leaves the cutoff at the end of
  // the text.
  if (visible_ == 0) return;
  const Rect2 inner = box->content_rect({{0, 0}, size()});
  const std::string shown = shown_text();
  // Byte offset in the shown text where the visible characters end.
  std::size_t cutoff = shown.size();
  if (visible_ > 0) {
    std::size_t pos = 0;
    for (int n = 0; n < visible_ && pos < shown.size(); ++n) decode_utf8(shown, pos);
    cutoff = pos;
  }
  const auto ls = lines();
  const float spacing = theme_constant("line_spacing");
  const float lh = font->line_height();
  const float total = ls.size() * lh + (ls.size() - 1) * spacing;
  float y = inner.position.y;
  if (v_align_ == VAlign::CENTER)
    y += (inner.size.y - total) / 2;
  else if (v_align_ == VAlign::BOTTOM)
    y += inner.size.y - total;
  TextStyle style;
  style.face = font->face();
  style.size = font->size();
  style.color = theme_color("font_color");
  style.outline_width = theme_constant("outline_size");
  style.outline_color = theme_color("font_outline_color");
  // Lines are pieces of the shown text in order (breaks drop only spaces and newlines).
  std::size_t cursor = 0;
  for (const auto& line : ls) {
    // Searching from the cursor skips the dropped spaces and keeps repeated lines apart. With "ab
    // cd" broken in two and 4 visible characters, "cd" is found at byte 3 and only "c" is painted.
    const std::size_t at = shown.find(line, cursor);
    const std::size_t start = at == std::string::npos ? cursor : at;
    if (start >= cutoff && !line.empty()) break;
    cursor = start + line.size();
    const float w = font->measure(line).width;
    float x = inner.position.x;
    if (h_align_ == HAlign::CENTER)
      x += (inner.size.x - w) / 2;
    else if (h_align_ == HAlign::RIGHT)
      x += inner.size.x - w;
    // An empty line past the cutoff makes this subtraction wrap to a huge count, which is harmless
    // as substr clamps it to the empty line.
    const std::string_view part = std::string_view(line).substr(0, cutoff - start);
    canvas.text({std::round(x), std::round(y)}, part, style);
    y += lh + spacing;
  }
}

}  // namespace engine::ui
