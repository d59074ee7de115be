// The route map: a modal sheet in the expedition's dialogue box holding the day's route chart,
// with the rooms of the next floor that may be entered now as large cards, a hint, "locate" and
// cancel. A chosen card calls back with its room kind while the map is still valid.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/control.hpp"
#include "game/presentation/pad_context.hpp"

namespace engine::ui {
class BaseButton;
class Button;
class ColorRect;
class Label;
class PanelContainer;
class ScrollContainer;
}  // namespace engine::ui

namespace vellmar {

class ActionDialogue;
class CurvedModalHeader;
class TrailCard;
class TrailChart;
class TrailScene;
class Village;

class TrailMap : public engine::ui::Control, public game::PadContext {
 public:
  static constexpr float COMPACT_WIDTH = 760, COMPACT_HEIGHT = 520, HINT_MIN_WIDTH = 460;
  static constexpr float MAX_WIDTH = 928, MAX_HEIGHT = 674, HEADER_HEIGHT = 72;
  static constexpr float VISTA_OPACITY = 0.28f;
  static constexpr int PAGE_ROWS = 4;

  TrailMap();

  // Builds and shows the map in `box` for the floor `depth`; `callback(key)` runs when a room
  // card is chosen while the map is still open and the day has not changed.
  void present(ActionDialogue& box, Village& sim, int depth,
               std::function<void(const std::string&)> callback);

  // Shown, in its dialogue box, the box not closing, and not being freed.
  bool is_open() const;
  // Scrolls so that the border between the current floor and the next sits mid-view.
  void center();
  // Scrolls by whole rows (up the mountain for positive counts).
  void scroll_rows(int count);
  // Chooses action `index` through the dialogue box; the last action is cancel.
  void choose(int index);
  void cancel();
  // Fits the sheet, header, chart, vista and footer to the box.
  void fit_layout();

  bool pad_stick_navigation() override;
  bool handle_pad_button(int button, bool pressed) override;

  ActionDialogue* dialog = nullptr;
  Village* simulation = nullptr;
  int day = 0;
  int depth = 0;
  bool compact = false;
  TrailChart* chart = nullptr;
  engine::ui::ScrollContainer* scroll = nullptr;
  TrailScene* vista = nullptr;
  engine::ui::ColorRect* backdrop = nullptr;
  engine::ui::PanelContainer* sheet = nullptr;
  CurvedModalHeader* header = nullptr;
  engine::ui::Label* hint = nullptr;
  engine::ui::Button* locate = nullptr;
  engine::ui::Button* cancel_button = nullptr;
  // The cards in lane order, then the cancel button; action i is the dialogue's entry i.
  std::vector<engine::ui::BaseButton*> actions;
  // Times the map was centred, for the tests.
  int centred = 0;

 protected:
  void _input(engine::InputEvent& event) override;
  void _process(double dt) override;

 private:
  // The travel action of a card with room `key`.
  void _travel(const std::string& key);
  // The focused card's index in `actions`, -1 when the focus is elsewhere.
  int _focused_action() const;
  // The focused control is a card not wholly inside the view.
  bool _focused_card_hidden() const;
  void _link_focus();
  std::function<void(const std::string&)> callback_;
  // The focus ring: the cards, locate, cancel.
  std::vector<engine::ui::Control*> ring_;
  engine::ui::Control* body_ = nullptr;
  bool center_pending_ = false;
};

}  // namespace vellmar
