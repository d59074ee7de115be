// A one-line text entry with a caret, typed characters, deletion and submission.
#pragma once

#include <string>

#include "engine/ui/control.hpp"

namespace engine::ui {

class LineEdit : public Control {
 public:
  explicit LineEdit(std::string name = {});
  std::vector<std::string_view> theme_types() const override { return {"LineEdit"}; }
  bool is_text_entry() const override { return editable(); }

  const std::string& text() const { return text_; }
  // Replaces the text (not translated) and puts the caret at its end.
  void set_text(std::string text);
  // Shown translated while the text is empty.
  void set_placeholder(std::string key) { placeholder_ = std::move(key); }
  // Characters (code points) at most; 0 for no limit.
  void set_max_length(int n) { max_length_ = n; }
  bool editable() const { return editable_; }
  void set_editable(bool on) { editable_ = on; }
  // In code points.
  int caret() const { return caret_; }
  void set_caret(int position);
  // Inserts at the caret, as typing would (replacing the whole text while it is selected).
  void insert_text(std::string_view utf8);
  // Selects the whole text: the next typed character or deletion replaces it, a caret move or
  // a click drops the selection.
  void select_all() { selected_ = !chars_.empty(); }
  bool all_selected() const { return selected_; }

  Signal<const std::string&> text_changed;
  Signal<const std::string&> text_submitted;

 protected:
  vec2 _minimum_size() const override;
  void _draw(Canvas& canvas) override;
  void _gui_input(InputEvent& event) override;

 private:
  std::u32string chars_;
  std::string text_;
  std::string placeholder_;
  int caret_ = 0;
  int max_length_ = 0;
  bool editable_ = true;
  bool selected_ = false;
  // Drops a whole-text selection's text (true when there was one).
  bool _take_selection();
  void _sync(bool notify);
};

}  // namespace engine::ui
