// The morning accounts: yesterday's cash statement that greets the player after a night's sleep,
// with the net result, one line per cash category, the outcome of a booking that fell due, the
// dock's consignment sales and a reminder of a booking still to come. The game waits while it
// shows.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/value.hpp"
#include "engine/render/types.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/control.hpp"

namespace engine::ui {
class Button;
class Label;
class PanelContainer;
}  // namespace engine::ui

namespace vellmar {

class VillageScene;

class MorningAccounts : public engine::ui::Control {
 public:
  // Over the manor's stage and the book drawer.
  static constexpr int LAYER = 90;
  static constexpr float MIN_WIDTH = 480.0f;

  struct Category {
    std::string_view id, label, icon;
    bool nav;     // the icon is a navigation icon, else an item's
    bool always;  // shown at 0 as well
  };
  static const std::array<Category, 7> CATEGORIES;

  static constexpr engine::Color GAIN = engine::Color::rgb8(0x3F8A4A);
  static constexpr engine::Color LOSS = engine::Color::rgb8(0xB0432F);

  MorningAccounts();

  // Makes the statement over `host`, fills it with `report` and the host's current dish booking,
  // and returns it.
  static MorningAccounts* open(VillageScene& host, const engine::Value& report);
  // Builds the statement from a cash day record and a dish booking (empty for none) and pauses
  // the game.
  void populate(const engine::Value& report, const engine::Value& order);
  // Gives back the pause state and focus the game had and removes the statement; once.
  void dismiss();
  bool closing() const { return closing_; }

  // One line of text of the given size and colour, stretching when `expand`.
  static engine::ui::Label* caption(engine::ui::Control* parent, std::string value, float points,
                                    engine::Color tint, bool expand = false);
  // "+12 文", "−3 文" or "0 文", and its colour.
  static std::string amount_text(std::int64_t amount);
  static engine::Color amount_tint(std::int64_t amount);

  engine::ui::PanelContainer* statement = nullptr;
  engine::ui::Button* begin_button = nullptr;

 protected:
  void _input(engine::InputEvent& event) override;

 private:
  bool closing_ = false;
  bool was_paused_ = false;
  engine::ui::Control* prior_focus_ = nullptr;
  std::weak_ptr<void> prior_alive_;
};

}  // namespace vellmar
