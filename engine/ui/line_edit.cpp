// Editing keys and drawing of the line edit.
#include "engine/ui/line_edit.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/keys.hpp"
#include "engine/render/font.hpp"
#include "engine/render/utf8.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {

// Edits one line of text held as code points, with the caret as an index between them, from 0 to
// their count. Each edit changes the code points first and then calls _sync, which rebuilds the
// UTF-8 copy used for drawing and signals. The selection is a single flag covering the whole text,
// so typing or deleting over it replaces everything.
LineEdit::LineEdit(std::string name) : Control(std::move(name)) { set_focus_mode(FocusMode::ALL); }

void LineEdit::_sync(bool notify) {
  text_.clear();
  for (char32_t c : chars_) append_utf8(text_, c);
  invalidate_minimum_size();
  if (notify) text_changed.emit(text_);
}

// Empties the code points but leaves the UTF-8 copy stale, so a caller that gets true must go on
// to _sync.
bool LineEdit::_take_selection() {
  if (!selected_) return false;
  selected_ = false;
  chars_.clear();
  caret_ = 0;
  return true;
}

// Emits no text_changed, unlike typing and deleting. A limit of 0 or less means no limit.
void LineEdit::set_text(std::string text) {
  selected_ = false;
  chars_ = utf8_to_utf32(text);
  if (max_length_ > 0 && int(chars_.size()) > max_length_) chars_.resize(std::size_t(max_length_));
  caret_ = int(chars_.size());
  _sync(false);
}

void LineEdit::set_caret(int p) {
  selected_ = false;
  caret_ = std::clamp(p, 0, int(chars_.size()));
}

void LineEdit::insert_text(std::string_view utf8) {
  std::u32string add;
  // Control characters are dropped, so "a\nb" goes in as "ab". This runs before the selection is
  // taken, so input with nothing printable leaves the text alone.
  for (char32_t c : utf8_to_utf32(utf8))
    if (c >= 0x20 && c != 0x7F) add += c;
  if (add.empty()) return;
  _take_selection();
  // Keeps only what still fits: with a limit of 8 and 6 characters present, inserting 5 adds the
  // first 2.
  if (max_length_ > 0)
    add.resize(std::min(add.size(), std::size_t(std::max(0, max_length_ - int(chars_.size())))));
  // Reached with nothing to add only when no selection was taken, since an emptied field has room
  // for at least one character; the UTF-8 copy is therefore still current.
  if (add.empty()) return;
  chars_.insert(std::size_t(caret_), add);
  caret_ += int(add.size());
  _sync(true);
}

void LineEdit::_gui_input(InputEvent& e) {
  if (e.type == InputType::MOUSE_BUTTON && e.button == MOUSE_BUTTON_LEFT && e.pressed) {
    // Put the caret at the nearest gap.
    if (const Font* font = theme_font()) {
      const float x = e.position.x - theme_stylebox("normal")->margin_left();
      float pen = 0.0f;
      int best = 0;
      for (int i = 0; i < int(chars_.size()); ++i) {
        const float adv = font->advance(chars_[std::size_t(i)]);
        // Passing a character's middle moves the caret behind it: with three characters 10 wide, x
        // = 17 passes 5 and 15 but not 25, giving gap 2.
        if (x > pen + adv / 2) best = i + 1;
        pen += adv;
      }
      caret_ = best;
    }
    selected_ = false;
    grab_focus();
    accept_event();
    return;
  }
  if (e.type != InputType::KEY || !e.pressed || !has_focus()) return;
  switch (e.keycode) {
    case KEY_LEFT:
      set_caret(caret_ - 1);
      break;
    case KEY_RIGHT:
      set_caret(caret_ + 1);
      break;
    case KEY_HOME:
      set_caret(0);
      break;
    case KEY_END:
      set_caret(int(chars_.size()));
      break;
    case KEY_BACKSPACE:
      // Testing editable_ first keeps a read-only field from losing its selected text.
      if (editable_ && _take_selection()) {
        _sync(true);
      } else if (editable_ && caret_ > 0) {
        chars_.erase(std::size_t(caret_ - 1), 1);
        --caret_;
        _sync(true);
      }
      break;
    case KEY_DELETE:
      if (editable_ && _take_selection()) {
        _sync(true);
      } else if (editable_ && caret_ < int(chars_.size())) {
        chars_.erase(std::size_t(caret_), 1);
        _sync(true);
      }
      break;
    // Submitting does not depend on editable_, and the text stays in place.
    case KEY_ENTER:
    case KEY_KP_ENTER:
      text_submitted.emit(text_);
      break;
    default:
      // Ctrl and meta combinations are left for others; alt is not tested, so characters typed
      // with it still go in.
      if (editable_ && e.unicode >= 0x20 && !e.ctrl && !e.meta) {
        std::string s;
        append_utf8(s, char32_t(e.unicode));
        insert_text(s);
        break;
      }
      return;  // not ours: Escape, Tab and the like go on
  }
  // Also reached when a key changed nothing, such as Left at the start, so the event is still
  // taken.
  accept_event();
}

// The width does not depend on the text, so typing never resizes the field.
vec2 LineEdit::_minimum_size() const {
  const Font* font = theme_font();
  return theme_stylebox("normal")->minimum_size() +
         vec2(120.0f, font ? std::ceil(font->line_height()) : 20.0f);
}

void LineEdit::_draw(Canvas& canvas) {
  const StyleBoxRef box = theme_stylebox(has_focus() ? "focus" : "normal");
  canvas.style(*box, {{0, 0}, size()});
  Font* font = theme_font();
  if (!font) return;
  // Uses the "normal" box even when focused, so the text does not shift with focus and matches the
  // margin used to place the caret on a click.
  const Rect2 content = theme_stylebox("normal")->content_rect({{0, 0}, size()});
  const float ty = std::round(content.position.y + (content.size.y - font->line_height()) / 2);
  TextStyle style;
  style.face = font->face();
  style.size = font->size();
  // Text wider than the content area is cut off here. The return for a missing font comes before
  // this push, so each push meets its pop.
  canvas.push_clip(content);
  if (chars_.empty() && !placeholder_.empty()) {
    style.color = theme_color("font_placeholder_color");
    canvas.text({content.position.x, ty}, translated(placeholder_), style);
  } else {
    if (selected_ && has_focus())
      canvas.rect({{content.position.x, ty + 1}, {font->line_width(chars_), font->line_height() - 2}},
                  theme_color("selection_color"));
    style.color = theme_color("font_color");
    canvas.text({content.position.x, ty}, text_, style);
  }
  if (has_focus()) {
    // The caret sits after the summed width of the characters before it; at 0 that is the left
    // edge of the content.
    const float cx = content.position.x +
                     font->line_width(std::u32string_view(chars_).substr(0, std::size_t(caret_)));
    canvas.rect({{std::round(cx), ty + 2}, {2.0f, font->line_height() - 4}},
                theme_color("caret_color"));
  }
  canvas.pop_clip();
}

}  // namespace engine::ui
