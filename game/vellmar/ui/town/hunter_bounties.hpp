// The hunters' lodge bounty board: one card for each kind of beast with its kills toward the
// goal, the pay and a seal (claimed, claim, in progress), at most two cards to a page of the
// town's ledger modal. A ready card claims its bounty and tells the opener, which redraws the
// sheet with the new copper. The board keeps no state of its own: every card is drawn from the
// quest counters.
#pragma once

#include <array>
#include <memory>

#include "engine/core/signal.hpp"
#include "engine/ui/button.hpp"
#include "game/vellmar/ui/ledger/ledger_cards.hpp"

namespace vellmar {

class Village;

class HunterBounties : public LedgerCards {
 public:
  // The beast kinds on the board, in order, and the most cards a page holds.
  static constexpr std::array<int, 4> ENTRIES = {0, 1, 2, 3};
  static constexpr int PAGE_LIMIT = 2;
  static constexpr float CARD_WIDTH = 440.0f;

  HunterBounties();

  // Builds the board in the modal's body over the stage, its turners in the footer, and shows
  // the page `first_page` (clamped to the pages there are).
  static HunterBounties* setup(LedgerTown& stage, const LedgerModal& modal, int first_page = 0);

  // The card of a beast kind on the page shown, nullptr when it is on another page.
  engine::ui::Button* card(int kind) const;
  void _add_card(int kind) override;

  // A bounty was paid (the kind): the sheet's copper is out of date.
  engine::Signal<int> claimed;

 private:
  void _press(int kind);
  Village* sim_ = nullptr;
};

}  // namespace vellmar
