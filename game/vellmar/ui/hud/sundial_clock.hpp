// SundialClock: the dial face of the day's light and weather beside a paper card with the date,
// year, weather badge, time, double hour and copper, in the top-right corner of the play screens.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/control.hpp"
#include "engine/ui/style_box.hpp"

namespace engine::ui {
class Label;
class TextureRect;
}  // namespace engine::ui

namespace vellmar {

class Village;

// The round dial, drawn by the "sundial_face" shader from its three parameters.
class SundialFace : public engine::ui::Control {
 public:
  static constexpr std::string_view SHADER = "game/vellmar/ui/sundial_face";
  SundialFace() : Control("Dial") {}
  float clock_fraction = 0.25f;
  float precipitation = 0.0f;
  float is_snow = 0.0f;
  int hand_overs = 0;  // times new values reached the shader

 protected:
  void _draw(engine::ui::Canvas& c) override;
};

class SundialClock : public engine::ui::Control {
 public:
  static constexpr float DIAL_SIZE = 108.0f;
  static constexpr float CARD_WIDTH = 196.0f, CARD_HEIGHT = 80.0f;
  static constexpr float OVERLAP = 36.0f;
  static constexpr float TOTAL_WIDTH = DIAL_SIZE - OVERLAP + CARD_WIDTH;  // 268
  static constexpr float TOTAL_HEIGHT = DIAL_SIZE;                        // 108
  static const std::array<std::string_view, 12> SHICHEN;
  static const std::array<engine::Color, 4> SEASON_COLORS;
  static constexpr engine::Color SNOW_BADGE = engine::Color::rgb8(0x5d84a3);
  static constexpr engine::Color RAIN_BADGE = engine::Color::rgb8(0x4d6e82);
  static constexpr engine::Color NIGHT_INK = engine::Color::rgb8(0xa2382a);
  static constexpr engine::Color DAY_INK = engine::Color::rgb8(0x3b2d26);

  SundialClock();
  // Anchors the widget to its parent's top-right corner, 18 px in from the right, 14 from the top.
  void mount_top_right();
  // Draws the whole clock (dial, card, texts) at this size factor; its size becomes the total
  // size times it. 1 by default; a short touch screen shrinks it.
  void set_scale(float k);
  float scale() const { return scale_; }
  // Redoes only the texts whose inputs moved, and hands the dial new values past its thresholds.
  void update_state(const Village& sim);
  // What update_state reads of the simulation.
  struct Reading {
    double clock = 0.25;
    double precipitation = 0.0;
    std::int64_t day = 1;
    std::int64_t copper = 0;
  };
  void update_reading(const Reading& r);

  engine::ui::Control* card = nullptr;
  SundialFace* dial = nullptr;
  engine::ui::Label* date_label = nullptr;
  engine::ui::Label* year_label = nullptr;
  engine::ui::Label* weather_label = nullptr;
  engine::ui::Label* time_label = nullptr;
  engine::ui::Label* hour_label = nullptr;
  engine::ui::TextureRect* copper_icon = nullptr;
  engine::ui::Label* copper_label = nullptr;
  engine::Color badge_fill = engine::Color::rgb8(0x5c9868);
  int weather_code() const { return weather_; }
  int paints = 0;  // text groups redone so far, for tests and benchmarks

 protected:
  void _draw(engine::ui::Canvas& c) override;

 private:
  class Card;
  // Places the card, the dial and the texts at the current scale.
  void arrange();
  float scale_ = 1.0f;
  std::string language_;
  std::int64_t day_ = -1, minute_ = -1, copper_ = -1;
  int weather_ = -1;
  double dial_clock_ = 0.25, dial_rain_ = 0.0;
  std::int64_t dial_season_ = -1;
};

}  // namespace vellmar
