// The base of the town's paged card lists in its ledger modal: the page counter and turners in
// the modal's footer, how many cards fit on a page of the stage, the panel sized to one page,
// and the pad's and keyboard's way through the cards. An extension supplies each entry's card.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/presentation/pad_context.hpp"
#include "game/vellmar/ui/ledger/ledger_town.hpp"

namespace vellmar {

class LedgerCards : public engine::ui::VBoxContainer, public game::PadContext {
 public:
  // A card's height and the room the modal keeps around the cards, in pixels.
  static constexpr int CARD_HEIGHT = 76, MODAL_ROOM = 180, PANEL_BASE = 168;
  static constexpr float MAX_WIDTH = 790, SIDE_ROOM = 24, COMPACT_BELOW = 710;

  explicit LedgerCards(std::string name = "LedgerCards");

  std::vector<int> entries;  // one id per card, in display order
  int page = 0;
  int per_page = 4;
  int page_limit = 4;
  engine::ui::Control* rows = nullptr;  // the shown page's cards, all buttons
  engine::ui::Button* previous = nullptr;
  engine::ui::Button* next = nullptr;
  engine::ui::Label* counter = nullptr;
  LedgerTown* town = nullptr;
  engine::ui::Button* close_button = nullptr;
  engine::ui::PanelContainer* panel = nullptr;
  bool compact = false;  // the stage is narrower than COMPACT_BELOW

  // Takes the stage and the modal, joins the pad context, adds the rows and the footer's
  // turners and counter, follows the stage's size and fits once.
  void setup_cards(LedgerTown& stage, const LedgerModal& modal);
  virtual void _fit();
  // Moves a page forward (+1) or back (-1), within the pages there are.
  virtual void turn_page(int direction);
  virtual void _show_page();
  // Appends the entry's card button to `rows`.
  virtual void _add_card(int entry) { (void)entry; }
  virtual void _fit_columns() {}
  engine::ui::Label* _label(engine::ui::Control* parent, std::string text, float size,
                            engine::Color color);

  bool pad_stick_navigation() override { return is_visible_in_tree(); }
  bool handle_pad_button(int button, bool pressed) override;

 protected:
  void _input(engine::InputEvent& event) override;
  // The pages there are: ceiling(entries / per_page).
  int page_total() const;
  // Shows the turners and counter for `page` of `total` pages.
  void _show_paging(int total);
  // Focus moves one step along `order` from the focused control, clamped to its ends.
  void step_focus(const std::vector<engine::ui::Control*>& order, int step);
  engine::ui::Control* focused() const;
};

}  // namespace vellmar
