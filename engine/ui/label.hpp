// A text label: translated, aligned, optionally wrapped, with an optional outline.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/control.hpp"

namespace engine::ui {

enum class HAlign { LEFT, CENTER, RIGHT };
enum class VAlign { TOP, CENTER, BOTTOM };

class Label : public Control {
 public:
  explicit Label(std::string name = {}, std::string text = {});
  std::vector<std::string_view> theme_types() const override { return {"Label"}; }

  const std::string& text() const { return text_; }
  // The text as given: a translation key while automatic translation is on.
  void set_text(std::string text);
  // The text as shown (translated).
  std::string shown_text() const { return translated(text_); }
  void set_horizontal_alignment(HAlign a) { h_align_ = a; }
  void set_vertical_alignment(VAlign a) { v_align_ = a; }
  HAlign horizontal_alignment() const { return h_align_; }
  // Wrap to the label's width (its minimum width then comes from custom_minimum_size only).
  void set_autowrap(bool on);
  bool autowrap() const { return autowrap_; }
  // The lines as drawn at the current width.
  std::vector<std::string> lines() const;
  // How many characters (code points of the shown text, from its start) are drawn; -1 draws
  // all. Lines and size always follow the whole text, so a growing count never moves a letter.
  void set_visible_characters(int count) { visible_ = count; }
  int visible_characters() const { return visible_; }
  // Code points of the shown text.
  int total_characters() const;

 protected:
  vec2 _minimum_size() const override;
  void _draw(Canvas& canvas) override;

 private:
  std::string text_;
  HAlign h_align_ = HAlign::LEFT;
  VAlign v_align_ = VAlign::TOP;
  bool autowrap_ = false;
  int visible_ = -1;
};

}  // namespace engine::ui
