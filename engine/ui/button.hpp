// Buttons: the shared press logic, the text button, the texture button and the check box.
#pragma once

#include <string>

#include "engine/ui/control.hpp"
#include "engine/ui/panel.hpp"

namespace engine::ui {

enum class DrawMode { NORMAL, PRESSED, HOVER, DISABLED, HOVER_PRESSED };

class BaseButton : public Control {
 public:
  explicit BaseButton(std::string name = {});

  bool disabled() const { return disabled_; }
  void set_disabled(bool disabled);
  // A toggle flips its pressed state on each activation.
  bool toggle_mode() const { return toggle_mode_; }
  void set_toggle_mode(bool on) { toggle_mode_ = on; }
  // The on state of a toggle.
  bool button_pressed() const { return pressed_; }
  // Sets the on state; emits `toggled` when it changes unless `silent`.
  void set_pressed(bool on, bool silent = false);
  // Held down by the pointer or an accept key right now.
  bool is_held() const { return held_; }
  // The pointer (or key) hold would activate on release now.
  bool pressing_inside() const { return held_ && (held_by_key_ || is_hovered()); }
  DrawMode draw_mode() const;

  Signal<> pressed;
  Signal<bool> toggled;
  Signal<> button_down;
  Signal<> button_up;

 protected:
  void _gui_input(InputEvent& event) override;
  void _on_hover_changed(bool hovered) override;
  void _on_visibility_changed() override;
  void _exit_tree() override;
  // Called when the button activates (after a toggle flips).
  virtual void _pressed() {}

 private:
  void _release(bool activate);
  bool disabled_ = false;
  bool toggle_mode_ = false;
  bool pressed_ = false;
  bool held_ = false;
  bool held_by_key_ = false;
};

class Button : public BaseButton {
 public:
  explicit Button(std::string name = {}, std::string text = {});
  std::vector<std::string_view> theme_types() const override { return {"Button"}; }

  const std::string& text() const { return text_; }
  void set_text(std::string text);
  // Shown left of the text.
  void set_icon(TextureInfo icon);
  void set_alignment(int align) { align_ = align; }  // -1 left, 0 centre, 1 right

 protected:
  vec2 _minimum_size() const override;
  void _draw(Canvas& canvas) override;
  // The style box and colours of a draw mode.
  StyleBoxRef _face() const;
  Color _text_color() const;
  Color _icon_color() const;
  // Space the check box keeps left of its text.
  virtual float _leading_width() const { return 0.0f; }

 private:
  std::string text_;
  TextureInfo icon_;
  int align_ = 0;
};

class CheckBox : public Button {
 public:
  explicit CheckBox(std::string name = {}, std::string text = {});
  std::vector<std::string_view> theme_types() const override { return {"CheckBox", "Button"}; }

 protected:
  void _draw(Canvas& canvas) override;
  float _leading_width() const override;
};

class TextureButton : public BaseButton {
 public:
  explicit TextureButton(std::string name = {});
  const TextureInfo& texture_normal() const { return normal_; }
  const TextureInfo& texture_pressed() const { return pressed_tex_; }
  const TextureInfo& texture_hover() const { return hover_; }
  const TextureInfo& texture_disabled() const { return disabled_tex_; }
  void set_texture_normal(TextureInfo t);
  void set_texture_pressed(TextureInfo t) { pressed_tex_ = t; }
  void set_texture_hover(TextureInfo t) { hover_ = t; }
  void set_texture_disabled(TextureInfo t) { disabled_tex_ = t; }
  void set_ignore_texture_size(bool on);
  // The texture drawn now.
  const TextureInfo& current_texture() const;

 protected:
  vec2 _minimum_size() const override;
  void _draw(Canvas& canvas) override;

 private:
  TextureInfo normal_, pressed_tex_, hover_, disabled_tex_;
  bool ignore_size_ = false;
};

}  // namespace engine::ui
