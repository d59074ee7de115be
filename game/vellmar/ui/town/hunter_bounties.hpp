// The hunters' lodge bounty board: one card for each kind of beast with its kills toward the
// goal, the pay and a seal (claimed, claim, in progress), at most two cards to a page. A ready
// card claims its bounty, refreshes the desk's copper and redraws the board. The board keeps no
// state of its own: every card is drawn from the quest counters.
#pragma once

#include <array>

#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"

namespace vellmar {

class TownDesk;
class Village;

class HunterBounties : public engine::ui::VBoxContainer {
 public:
  // The beast kinds on the board, in order, and the most cards a page holds.
  static constexpr std::array<int, 4> ENTRIES = {0, 1, 2, 3};
  static constexpr int PAGE_LIMIT = 2;
  // A card's height and the room the desk keeps around the cards, in pixels.
  static constexpr float CARD_HEIGHT = 76.0f;
  static constexpr float DESK_ROOM = 180.0f;

  HunterBounties();

  // Builds the board in the desk's body, its page turner in the footer before the close button.
  static HunterBounties* setup(Village& village, TownDesk& desk);

  // Cards a page holds on the desk's stage: as many as fit below the desk's room, 1 to 2.
  int page_size() const;
  int page_count() const;
  int page() const { return page_; }
  // Draws the page (clamped to the pages there are) and focuses its first enabled card.
  void show_page(int index);
  // The card of a beast kind on the page shown, nullptr when it is on another page.
  engine::ui::Button* card(int kind) const;

  engine::ui::VBoxContainer* rows = nullptr;
  engine::ui::HBoxContainer* turner = nullptr;
  engine::ui::Button* previous = nullptr;
  engine::ui::Label* counter = nullptr;
  engine::ui::Button* next = nullptr;

 protected:
  void _gui_input(engine::InputEvent& event) override;

 private:
  void _build_card(int kind);
  void _press(int kind);

  Village* sim_ = nullptr;
  TownDesk* desk_ = nullptr;
  int page_ = 0;
};

}  // namespace vellmar
