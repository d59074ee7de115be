// The drop-down button and its list of entries.
#include "engine/ui/option_button.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/input.hpp"
#include "engine/render/font.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/gui.hpp"

namespace engine::ui {

// The open list: a top-level panel under the button, one row per entry.
class PopupList : public Control {
 public:
  // Visibility doubles as the open state that OptionButton::is_open reads, so the list starts
  // hidden. It must accept focus because show_list gives it the focus for its key handling.
  explicit PopupList(OptionButton* owner) : Control("List"), owner_(owner) {
    set_top_level(true);
    set_visible(false);
    set_focus_mode(FocusMode::ALL);
  }
  std::vector<std::string_view> theme_types() const override { return {"PopupMenu"}; }
  // Row highlighted by the pointer or the keys, -1 for none. It is separate from the owner's
  // selection, which changes only on a pick.
  int hot = -1;

  float row_height() const { return theme_constant("item_height"); }
  float pad() const { return theme_stylebox("panel")->margin_top(); }
  int row_at(float y) const {
    // Floor, not truncation, keeps the top padding out of row 0: with a pad of 4 and rows of 20, y
    // = 2 gives -0.1, which floors to -1 but would truncate to 0.
    const int r = int(std::floor((y - pad()) / row_height()));
    return r >= 0 && r < owner_->item_count() ? r : -1;
  }

 protected:
  void _draw(Canvas& canvas) override {
    canvas.style(*theme_stylebox("panel"), {{0, 0}, size()});
    // Same font as show_list measures with, so the rows fit the width chosen there. Without a font
    // only the panel is drawn.
    Font* font = owner_->theme_font();
    if (!font) return;
    const float h = row_height();
    for (int i = 0; i < owner_->item_count(); ++i) {
      const Rect2 row{{pad(), pad() + h * float(i)}, {size().x - 2 * pad(), h}};
      if (i == hot) canvas.style(*theme_stylebox("hover"), row);
      const std::string shown = owner_->translated(owner_->item(i).text);
      TextStyle style;
      style.face = font->face();
      style.size = font->size();
      style.color =
          i == owner_->selected() ? theme_color("font_selected_color") : theme_color("font_color");
      // Fades whichever colour was chosen above, so a disabled entry that is also selected still
      // looks selected.
      if (owner_->item(i).disabled) style.color.a *= 0.45f;
      const float ty = row.position.y + (h - font->line_height()) / 2;
      canvas.text({std::round(row.position.x + 12.0f), std::round(ty)}, shown, style);
    }
  }
  void _gui_input(InputEvent& e) override {
    if (e.type == InputType::MOUSE_MOTION) {
      // Becomes -1 over the padding, which clears the highlight.
      hot = row_at(e.position.y);
      accept_event();
    } else if (e.type == InputType::MOUSE_BUTTON && e.button == MOUSE_BUTTON_LEFT) {
      // Picks on release. A release on a disabled row or outside the rows picks nothing, yet press
      // and release are both accepted.
      if (!e.pressed) {
        const int r = row_at(e.position.y);
        if (r >= 0 && !owner_->item(r).disabled) owner_->_pick(r);
      }
      accept_event();
    } else if (e.pressed && (e.type == InputType::KEY || e.type == InputType::PAD_BUTTON)) {
      const InputMap& map = Input::current().map();
      const int n = owner_->item_count();
      if (map.event_is_action_pressed(e, "ui_down", true)) {
        // Wraps past the end: of 3 entries, 2 goes to 0. From no highlight, -1 goes to 0. Disabled
        // rows are not skipped; ui_accept refuses them instead.
        hot = n ? (hot + 1) % n : -1;
        accept_event();
      } else if (map.event_is_action_pressed(e, "ui_up", true)) {
        hot = n ? (hot + n - 1) % n : -1;
        accept_event();
      } else if (map.event_is_action_pressed(e, "ui_accept", true)) {
        if (hot >= 0 && !owner_->item(hot).disabled) owner_->_pick(hot);
        accept_event();
      }
    }
  }

 private:
  OptionButton* owner_;
};

OptionButton::OptionButton(std::string name) : Button(std::move(name)) {
  set_alignment(-1);
  // The child list owns the popup; list_ is only a borrowed pointer to it.
  list_ = add_child(std::make_unique<PopupList>(this));
}

OptionButton::~OptionButton() = default;

void OptionButton::add_item(std::string text, int id, std::string metadata) {
  // A negative id is replaced by the index, so no entry has id -1 and selected_id can use it for
  // "nothing selected".
  items_.push_back({std::move(text), id < 0 ? int(items_.size()) : id, std::move(metadata), false});
  if (selected_ < 0) select(0);
  invalidate_minimum_size();
}

void OptionButton::clear_items() {
  items_.clear();
  selected_ = -1;
  set_text({});
}

void OptionButton::set_item_disabled(int index, bool d) {
  // Only the popup's drawing and picking look at this flag: a disabled entry stays selected, and
  // select still accepts it.
  if (index >= 0 && index < item_count()) items_[std::size_t(index)].disabled = d;
}

// Ids are not checked for duplicates; the lowest index wins.
int OptionButton::index_of_id(int id) const {
  for (int i = 0; i < item_count(); ++i)
    if (items_[std::size_t(i)].id == id) return i;
  return -1;
}

int OptionButton::selected_id() const {
  return selected_ >= 0 ? items_[std::size_t(selected_)].id : -1;
}

void OptionButton::select(int index) {
  // An index out of range keeps the current selection, so select(-1) does not clear it.
  if (index < 0 || index >= item_count()) return;
  selected_ = index;
  set_text(items_[std::size_t(index)].text);
}

bool OptionButton::is_open() const { return list_ && list_->visible(); }

void OptionButton::show_list() {
  Gui* g = gui();
  if (!g || items_.empty()) return;
  const Rect2 me = global_drawn_rect();
  const float pad = list_->pad();
  const float h = list_->row_height() * float(item_count()) + 2 * pad;
  float y = me.end().y + 4.0f;
  // Flips above the button when the list would pass the canvas bottom. On a canvas 720 high, a
  // button from 680 to 710 and a list of 200 give 714 + 200 > 720, so y = 680 - 200 - 4 = 476. The
  // max keeps the first rows on the canvas when there is no room above either.
  if (y + h > g->canvas_size().y) y = std::max(0.0f, me.position.y - h - 4.0f);
  float w = me.size.x;
  // At least as wide as the button, wider if a translated entry needs it.
  if (Font* font = theme_font())
    for (const auto& it : items_) w = std::max(w, font->measure(translated(it.text)).width + 40.0f);
  list_->set_anchors_preset(LayoutPreset::TOP_LEFT);
  list_->set_offset(SIDE_LEFT, me.position.x);
  list_->set_offset(SIDE_TOP, y);
  list_->set_offset(SIDE_RIGHT, me.position.x + w);
  list_->set_offset(SIDE_BOTTOM, y + h);
  // Starts the highlight on the current entry, so the keys move on from there.
  list_->hot = selected_;
  g->open_popup(list_, [this] {
    if (is_inside_tree()) grab_focus();
  });
  list_->grab_focus();
}

void OptionButton::hide_list() {
  if (Gui* g = gui(); g && is_open()) g->close_popup(list_);
}

void OptionButton::_pick(int index) {
  hide_list();
  select(index);
  // Emitted last, so a handler that reads selected() already gets the new index.
  item_selected.emit(index);
}

void OptionButton::_pressed() {
  if (is_open())
    hide_list();
  else
    show_list();
}

void OptionButton::_gui_input(InputEvent& e) { Button::_gui_input(e); }

vec2 OptionButton::_minimum_size() const {
  vec2 m = Button::_minimum_size();
  if (Font* font = theme_font()) {
    float widest = 0.0f;
    for (const auto& it : items_)
      widest = std::max(widest, font->measure(translated(it.text)).width);
    const float shown = text().empty() ? 0.0f : font->measure(translated(text())).width;
    // Swaps the shown text's width for the widest entry's, so the button keeps its width whichever
    // entry is selected: widest 90 and shown 60 add 30.
    m.x += std::ceil(widest - shown);
  }
  return m + vec2(28.0f, 0.0f);
}

void OptionButton::_draw(Canvas& canvas) {
  Button::_draw(canvas);
  // A small inked triangle at the right, pointing down.
  const float cx = std::round(size().x - 24.0f), top = std::round(size().y / 2 - 3.0f);
  const Color c = theme_color("arrow_color");
  // Six rows one unit high, 11, 9, 7, 5, 3 and 1 wide, each centred on cx.
  for (int i = 0; i < 6; ++i) {
    const float w = 11.0f - 2.0f * float(i);
    canvas.rect({{cx - w / 2, top + float(i)}, {w, 1.0f}}, c);
  }
}

}  // namespace engine::ui
