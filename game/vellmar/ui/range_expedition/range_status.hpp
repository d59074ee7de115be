// The expedition's status card at the top of the location card: where the player stands (biome,
// floor, a station's pictogram), the day's route kind of the floor, the arrows and the bow's draw
// while the bow is in hand, and the raider camp's tier and the enemies left.
#pragma once

#include <string>

#include "engine/render/types.hpp"
#include "engine/ui/containers.hpp"

namespace engine::ui {
class Label;
class TextureRect;
}  // namespace engine::ui

namespace vellmar {

class RangeExpedition;

// A station's pictogram, drawn in code: the cable car of a ropeway stop, the rest camp's pavilion
// or the summit's peak with its pennant.
class Landmark final : public engine::ui::Control {
 public:
  static constexpr float W = 34.0f, H = 30.0f;
  static constexpr engine::Color CREAM = engine::Color::rgb8(0xffebbc);
  static constexpr engine::Color INK = engine::Color::rgb8(0x382924);
  static constexpr engine::Color BRASS = engine::Color::rgb8(0xdfa45e);
  static constexpr engine::Color RED = engine::Color::rgb8(0xde7450);
  static constexpr engine::Color ROOF = engine::Color::rgb8(0x8bc3ae);
  static constexpr engine::Color PEAK = engine::Color::rgb8(0x8db9c7);
  Landmark();
  // "ropeway", "camp" or "summit".
  const std::string& kind() const { return kind_; }
  const std::string& description() const { return tooltip_text_; }
  // Takes the stop's accessible description and, when it changed, its kind (counted in redraws).
  void update_stop(const std::string& next, const std::string& description);
  int redraws = 0;

 protected:
  void _draw(engine::ui::Canvas& c) override;

 private:
  std::string kind_ = "ropeway";
  std::string tooltip_text_;
};

class RangeStatusCard final : public engine::ui::VBoxContainer {
 public:
  static constexpr engine::Color HONEY = engine::Color::rgb8(0xffda91);
  static constexpr engine::Color SAGE = engine::Color::rgb8(0xbeebbf);
  static constexpr engine::Color ENEMY = engine::Color::rgb8(0xffa897);
  static constexpr float ROUTE_ICON = 25.0f;
  RangeStatusCard();
  // Takes the screen's floor, hand, draw, enemies and route kind; `count` is the arrows carried.
  void refresh(const RangeExpedition& stage, int count);

  engine::ui::HBoxContainer *top = nullptr, *route_row = nullptr, *ammo_row = nullptr,
                            *context_row = nullptr;
  engine::ui::Label *biome = nullptr, *floor = nullptr, *route_label = nullptr;
  engine::ui::Label *arrows = nullptr, *draw = nullptr, *camp = nullptr, *enemies = nullptr;
  engine::ui::TextureRect *route_icon = nullptr, *arrow_icon = nullptr;
  Landmark* landmark = nullptr;
  // The route kind whose icon shows, so the icon is looked up only when the kind changes.
  std::string _branch_key;
  int icon_lookups = 0;
};

}  // namespace vellmar
