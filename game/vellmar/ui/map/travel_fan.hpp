// The travel fan: the full-screen painted silk fan that covers every trip between places, with
// the destination's couplet brushed on it while the caller swaps the scene behind.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/control.hpp"

namespace engine {
class Tween;
}

namespace vellmar {

class TravelFan : public engine::ui::Control {
 public:
  // A destination's couplet: its two lines and "dynasty · poet《poem》".
  struct Verse {
    std::string_view destination, first, second, attribution;
  };
  static const std::array<Verse, 6> VERSES;
  // The verse of a destination; the "home" couplet for an unknown one.
  static const Verse& verse(std::string_view destination);

  static constexpr std::string_view SHADER = "game/vellmar/ui/catalog_fan";
  static constexpr double OPEN_SECONDS = 0.36;
  static constexpr double TEXT_DELAY = 0.22;
  static constexpr double TEXT_FADE = 0.14;
  static constexpr double SETTLE = 0.05;  // covered 0.41 s after the start
  static constexpr double SKIP_SECONDS = 0.16;
  static constexpr float COLUMN_GAP = 22.0f;
  static constexpr int DRAW_ORDER = 120;

  // An arrival that may take several frames: it calls `done` once the new place stands.
  using Done = std::function<void()>;
  using WaitingArrival = std::function<void(Done done)>;

  TravelFan();
  ~TravelFan() override;

  // The whole trip: cover, arrive, reveal after `hold`. Nothing while the fan is visible (the
  // arrival then never runs).
  void travel(const std::string& destination, std::function<void()> arrive, double hold = 1.25);
  void travel_waiting(const std::string& destination, WaitingArrival arrive, double hold = 1.25);
  // Opens the fan with the destination's couplet; `at_cover` runs once the screen is covered.
  void cover(const std::string& destination, std::function<void()> at_cover = {});
  // After `hold` seconds fades the couplet and folds the fan away in `duration` seconds.
  void reveal(double hold = 0.0, double duration = 0.32);
  // Closes the fan at once.
  void cancel();

  bool covered() const { return covered_; }
  bool can_continue() const { return can_continue_; }
  double openness() const { return openness_; }
  float inscription_alpha() const { return text_alpha_; }
  // The font sizes of the attribution and of the lines, and the inscription's centre, as fitted.
  int attribution_size() const { return attribution_size_; }
  int line_size() const { return line_size_; }
  engine::ui::vec2 inscription_centre() const { return centre_; }
  bool hint_shown() const;
  const std::string& hint_text() const { return hint_key_; }

  std::string destination;  // of the last cover
  double hold = 0.0;        // of the last trip

 protected:
  void _draw(engine::ui::Canvas& canvas) override;
  void _input(engine::InputEvent& event) override;
  void _gui_input(engine::InputEvent& event) override;

 private:
  void fit();
  void set_openness(double k);
  void set_text_alpha(float a);
  void stop();
  void raise();
  bool is_skip_press(const engine::InputEvent& event) const;
  void take(engine::InputEvent& event);

  std::shared_ptr<engine::Tween> transition_;
  int generation_ = 0;  // raised by every new transition
  bool covered_ = false;
  bool can_continue_ = false;
  double openness_ = 0.0;
  float text_alpha_ = 0.0f;
  int attribution_size_ = 11, line_size_ = 11;
  engine::ui::vec2 centre_{0.0f};
  std::array<std::string, 3> columns_;  // left to right: attribution, second line, first line
  std::string hint_key_;
  bool hint_visible_ = false;
};

}  // namespace vellmar
