// VitalHud: the paper card of health and stamina bars in the top-left corner of the play screens.
#pragma once

#include <cstdint>

#include "engine/ui/control.hpp"
#include "engine/ui/style_box.hpp"

namespace engine::ui {
class Label;
}

namespace vellmar {

class Village;

// One bar of the card: a dark groove with a coloured fill, and on stamina the fatigue tick.
class VitalBar : public engine::ui::Control {
 public:
  explicit VitalBar(std::string name) : Control(std::move(name)) {}
  double min = 0.0, max = 100.0, value = 0.0;
  engine::Color fill = engine::Color::rgb8(0xc45042);
  double tick = -1.0;  // fraction of the width, negative for none

 protected:
  void _draw(engine::ui::Canvas& c) override;
};

class VitalHud : public engine::ui::Control {
 public:
  static constexpr int MAX_HP = 100;
  static constexpr float WIDTH = 228.0f, HEIGHT = 66.0f;
  static constexpr engine::Color HEALTH = engine::Color::rgb8(0xc45042);
  static constexpr engine::Color HEALTH_LOW = engine::Color::rgb8(0xd94c3d);
  static constexpr engine::Color EXHAUSTED = engine::Color::rgb8(0xd56b58);
  static constexpr engine::Color TIRED = engine::Color::rgb8(0xe0a650);
  static constexpr engine::Color RESTED = engine::Color::rgb8(0x64a66e);
  static constexpr engine::Color TICK = engine::Color::rgb8(0xf3ab57);

  VitalHud();
  // Repaints from the player record when a rounded-up value changed; cheap otherwise.
  void update_state(const Village& sim);

  VitalBar* health_bar = nullptr;
  VitalBar* stamina_bar = nullptr;
  engine::ui::Label* health_text = nullptr;
  engine::ui::Label* stamina_text = nullptr;
  std::int64_t painted_health() const { return health_; }
  std::int64_t painted_stamina() const { return stamina_; }
  int paints = 0;  // rows repainted so far, for tests and benchmarks

 protected:
  void _draw(engine::ui::Canvas& c) override;

 private:
  std::int64_t health_ = -999, stamina_ = -999;
  engine::ui::StyleBoxRef frame_;
};

}  // namespace vellmar
