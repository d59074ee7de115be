// The drawn parts of the dialogue box: soft shadows, the paper sheet, the speech card, the
// backdrop and the choice buttons.
#pragma once

#include <string>

#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/style_box.hpp"

namespace engine::ui {
class Label;
}

namespace framework {

class DialogueBox;

// A soft drop shadow under an owner of `size`, inset 2 px; nothing for owners of 8 px or less.
struct BubbleShadow {
  float radius = 10, spread = 8, drop = 3, opacity = 0.16f;
  void draw(engine::ui::Canvas& canvas, engine::ui::vec2 size) const;
};

// The paper sheet behind featured pages, with its grain tiled 4 px in at 85 % opacity.
class PaperSheet : public engine::ui::Control {
 public:
  explicit PaperSheet(std::string name);
  engine::ui::StyleBoxRef style;
  engine::ui::TextureInfo grain;

 protected:
  void _draw(engine::ui::Canvas& canvas) override;
};

// The speech card: its style over a shadow whose corners follow the card's height.
class SpeechCard : public engine::ui::Control {
 public:
  explicit SpeechCard(std::string name);
  engine::ui::StyleBoxRef style;

 protected:
  void _draw(engine::ui::Canvas& canvas) override;
};

// What lies behind a featured page, blurred and darkened (a plain dim where it cannot blur).
class Backdrop : public engine::ui::Control {
 public:
  static constexpr float BLUR_RADIUS = 12.0f;
  static constexpr engine::Color WASH{0.10f, 0.08f, 0.06f, 0.30f};
  static constexpr engine::Color DIM{0.06f, 0.05f, 0.04f, 0.56f};
  explicit Backdrop(std::string name);

 protected:
  void _draw(engine::ui::Canvas& canvas) override;
};

// The text area of the card: scrolls vertically, and takes pointer input only while its text
// overflows it (the box switches that).
class SpeechArea : public engine::ui::ScrollContainer {
 public:
  explicit SpeechArea(std::string name) : ScrollContainer(std::move(name)) {}
};

// A choice button: its own shadow, and a filter that lets the box finish a reveal first.
class ChoiceButton : public engine::ui::Button {
 public:
  ChoiceButton(DialogueBox* box, std::string id, std::string text);
  const std::string& choice_id() const { return id_; }

 protected:
  void _draw(engine::ui::Canvas& canvas) override;
  void _gui_input(engine::InputEvent& event) override;

 private:
  DialogueBox* box_;
  std::string id_;
};

// Height of a label's text wrapped at `width`, as the label measures itself.
float wrapped_text_height(const engine::ui::Label& label, float width);

}  // namespace framework
