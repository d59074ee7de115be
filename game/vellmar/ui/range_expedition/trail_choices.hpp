// The boon card panel over the expedition's dialogue box: the reward chest's offer of three cards
// side by side, or the list of the boons held today. Keys, gamepad and pointer all choose through
// the dialogue box's entries, so a card's action runs exactly as the box's own choice would.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/control.hpp"
#include "game/presentation/pad_context.hpp"

namespace engine::ui {
class Button;
class Label;
class Panel;
class PanelContainer;
class ScrollContainer;
class VBoxContainer;
}  // namespace engine::ui

namespace vellmar {

class ActionDialogue;
class CurvedModalHeader;
class TrailScene;

// One boon card: on an offer the rank the boon would reach, on the owned list the rank held.
struct BoonCardRecord {
  std::string key;
  std::string title;
  std::string hint;
  std::string text;  // title, two spaces, hint
  int rank = 0;
  std::function<void()> action;  // on an offer only: takes this card
};

class TrailChoices : public engine::ui::Control, public game::PadContext {
 public:
  using vec2 = engine::ui::vec2;
  static constexpr float COMPACT_BELOW_H = 520.0f, COMPACT_BELOW_W = 760.0f;
  static constexpr float OWNED_MAX_W = 720.0f, OFFER_MAX_W = 920.0f, OFFER_H = 498.0f;
  static constexpr float OWNED_MIN_H = 282.0f, OWNED_MAX_H = 598.0f;
  static constexpr float ROW_STEP = 72.0f, ROW_GAP = 8.0f, HEADER_H = 72.0f;
  static constexpr float CARD_MAX_W = 286.0f, CLOSE_W = 152.0f;
  static constexpr float SCROLL_STEP = 72.0f;

  TrailChoices();

  // Builds the panel (a child of `box`) for the cards and shows it: the offer, or with `review`
  // the list of boons held.
  void present(ActionDialogue& box, const std::vector<BoonCardRecord>& list, bool review = false);
  // Runs action i through the dialogue box; nothing while the box hides, closes or the panel
  // goes.
  void choose(int index);
  // Chooses the closing button.
  void cancel();
  bool handle_pad_button(int button, bool pressed) override;
  // Lays the panel out for the box's size (also on every resize).
  void fit();
  bool compact() const { return compact_; }
  // The hint line's text for the input mode now.
  static std::string hint_key();

  ActionDialogue* dialog = nullptr;
  bool review = false;
  std::vector<BoonCardRecord> cards;
  engine::ui::Panel* sheet = nullptr;
  CurvedModalHeader* header = nullptr;
  engine::ui::Label* intro = nullptr;
  engine::ui::Label* hint = nullptr;          // offer form only
  engine::ui::ScrollContainer* list = nullptr;  // owned form only
  engine::ui::VBoxContainer* rows = nullptr;
  // The card buttons in order, then the closing button.
  std::vector<engine::ui::Button*> actions;
  // The parts of each offered card.
  struct CardParts {
    TrailScene* landscape = nullptr;
    engine::ui::Label* title = nullptr;
    engine::ui::Label* hint = nullptr;
    engine::ui::PanelContainer* badge = nullptr;
    engine::ui::Label* badge_text = nullptr;
  };
  std::vector<CardParts> parts;

 protected:
  void _draw(engine::ui::Canvas& c) override;
  void _input(engine::InputEvent& event) override;

 private:
  void _build_offer();
  void _build_owned();
  void _focus_step(int step);
  int _focused_index() const;
  void _refresh_hint();
  bool _closing() const;
  bool compact_ = false;
};

}  // namespace vellmar
