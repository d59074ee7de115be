// The small controls the style kit makes: the soft shadow layer, the paper grain, the curved
// modal header and the confirmation dialog.
#pragma once

#include <string>

#include "engine/core/signal.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/style_box.hpp"

namespace vellmar {

// Drawn behind its host (an internal child): only the shadow of `shade` shows, over the host's
// rectangle inset by 2 px; nothing for a host of 4 px or less. Behind a button it sinks with the
// press: opacity 0.2 disabled, 0.52 pressed, 1 otherwise, set at every draw.
class SoftShadowLayer : public engine::ui::Control {
 public:
  SoftShadowLayer() : Control("SoftDropShadow") {}
  engine::ui::StyleBox shade;
  float opacity() const { return opacity_; }

 protected:
  void _draw(engine::ui::Canvas& canvas) override;

 private:
  float opacity_ = 1.0f;
};

// The tiled rice-paper grain over its parent's whole rectangle (4 px in), under its siblings.
class PaperGrain : public engine::ui::Control {
 public:
  explicit PaperGrain(float opacity);
  float opacity() const { return modulate().a; }

 protected:
  void _draw(engine::ui::Canvas& canvas) override;
};

// The header band of modal windows: a shader-painted band, the brush title, the subtitle, a row
// for the caller's buttons, and five dots along the bottom left.
class CurvedModalHeader : public engine::ui::Control {
 public:
  CurvedModalHeader(std::string title, std::string subtitle, float corner_radius);
  std::string title_text;
  std::string subtitle;
  float corner_radius = 13.0f;
  engine::ui::HBoxContainer* right_slot = nullptr;
  engine::ui::Label* subtitle_label = nullptr;
  engine::ui::Label* title_label = nullptr;
  static constexpr engine::Color SUBTITLE_INK = engine::Color::rgb8(0xE5CFA0);

 protected:
  engine::ui::vec2 _minimum_size() const override;
  void _draw(engine::ui::Canvas& canvas) override;
  void _enter_tree() override;

 private:
  engine::ui::HBoxContainer* row_ = nullptr;
};

// A centred paper dialog over a full-screen dim that stops the pointer: title, text, and the
// confirm and cancel buttons. Hidden until popup(); either button hides it again.
class ConfirmDialog : public engine::ui::Control {
 public:
  ConfirmDialog(std::string text, std::string ok_text, std::string cancel_text,
                std::string title);
  engine::ui::PanelContainer* panel = nullptr;
  engine::ui::Label* title_label = nullptr;
  engine::ui::Label* text_label = nullptr;
  engine::ui::Button* ok_button = nullptr;
  engine::ui::Button* cancel_button = nullptr;
  // Shows it with the focus on the confirm button.
  void popup();
  engine::Signal<> confirmed;
  engine::Signal<> canceled;

 protected:
  void _gui_input(engine::InputEvent& event) override;
};

// The face of a page shortcut button: its icon centred (at most 26 px wide) and, in keyboard
// mode, the key cap in the bottom-right corner.
class ShortcutFace : public engine::ui::Control {
 public:
  ShortcutFace(engine::ui::BaseButton* button, int key);
  engine::ui::TextureInfo icon;
  int key = 0;
  // Whether the last draw showed the key cap, and where (in the face's own space).
  bool cap_drawn() const { return cap_drawn_; }
  const engine::ui::Rect2& cap_rect() const { return cap_; }
  // The size the key name was written at (11, smaller for a name too long for the button).
  float cap_font_size() const { return cap_size_; }

 protected:
  void _draw(engine::ui::Canvas& canvas) override;

 private:
  engine::ui::BaseButton* button_;
  bool cap_drawn_ = false;
  engine::ui::Rect2 cap_;
  float cap_size_ = 11.0f;
};

}  // namespace vellmar
