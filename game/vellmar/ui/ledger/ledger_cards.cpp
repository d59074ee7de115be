// The ledger cards' fitting, paging and navigation: a page as tall as the stage allows, the
// leading card kept across a refit, and focus that never lands on a card that cannot be pressed.
#include "game/vellmar/ui/ledger/ledger_cards.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"

namespace vellmar {

namespace ui = engine::ui;

// Turns a list of ids into pages of card buttons inside a modal. setup_cards wires the footer and
// the resize signal, then _fit works out per_page and the panel's size and calls _show_page, which
// rebuilds the rows, updates the footer and places focus. turn_page goes straight to _show_page,
// since a turn leaves the sizes alone. The shared state is page and per_page: their product is the
// index of the leading entry, so they must change together. Fill entries before setup_cards if the
// first fit is to show them.
LedgerCards::LedgerCards(std::string name) : VBoxContainer(std::move(name)) {
  set_mouse_filter(ui::MouseFilter::PASS);
}

// Call it once per list, as the turners and the resize connection are added without looking for
// earlier ones. A modal without a footer or close button is accepted; those pointers stay null and
// later code tests them.
void LedgerCards::setup_cards(LedgerTown& stage, const LedgerModal& modal) {
  town = &stage;
  panel = stage.modal_panel();
  close_button = modal.close_btn;
  if (close_button) HudArt::pad_badge(close_button, "B");
  add_to_group(game::PAD_CONTEXT_GROUP);

  set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  add_theme_constant_override("separation", 6);
  // An extension may have set rows beforehand. One without a parent is adopted here and is owned
  // by this node from then on; one that already has a parent stays where it is.
  if (!rows) {
    auto* list = add_child(std::make_unique<ui::VBoxContainer>("Rows"));
    list->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
    list->add_theme_constant_override("separation", 6);
    list->set_mouse_filter(ui::MouseFilter::PASS);
    rows = list;
  } else if (rows->parent() == nullptr) {
    add_child(std::unique_ptr<ui::Control>(rows));
  }

  // Footer: previous, counter, next, a spacer, then the close button that was there.
  if (modal.footer) {
    auto make_turner = [&](const char* name, const char* key, int direction) {
      auto* b = modal.footer->add_child(std::make_unique<ui::Button>(name, engine::tr(key)));
      // The text has already been through tr(); a second pass would treat the translated words as
      // a key.
      b->set_auto_translate(false);
      HudArt::dress_button(b, false, {13, 4});
      b->pressed.connect(tracker(), [this, direction] { turn_page(direction); });
      return b;
    };
    previous = make_turner("PagePrevious", "PAGE_PREVIOUS", -1);
    counter = modal.footer->add_child(std::make_unique<ui::Label>("PageCounter"));
    counter->set_auto_translate(false);
    counter->set_horizontal_alignment(ui::HAlign::CENTER);
    counter->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
    counter->add_theme_color_override("font_color", HudArt::INK);
    next = make_turner("PageNext", "PAGE_NEXT", 1);
    auto* spacer = modal.footer->add_child(std::make_unique<ui::Control>("PageSpacer"));
    spacer->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    spacer->set_mouse_filter(ui::MouseFilter::IGNORE);
    // The close button was in the footer before the turners were appended, so without this move it
    // would stand in front of them.
    if (close_button && close_button->parent() == modal.footer)
      modal.footer->move_child(close_button, modal.footer->child_count() - 1);
  }

  stage.stage_resized.connect(tracker(), [this] { _fit(); });
  // The signal reports later changes; this call fits the list to the size the stage has now.
  _fit();
}

void LedgerCards::_fit() {
  if (!is_visible_in_tree() || !town) return;
  // Taken before per_page is overwritten, because it is the index of the leading card under the
  // old page size. With page 1 of four the anchor is 4; if two fit afterwards, the page becomes 2
  // and still starts at entry 4.
  const int anchor = page * per_page;
  const ui::vec2 stage = town->stage_size();
  compact = stage.x < COMPACT_BELOW;
  // A stage 720 high has room for 7 cards and is held to a page_limit of 4; one 250 high has room
  // for none and still gets 1. The inner max keeps the upper bound from falling below the lower
  // one, which std::clamp does not allow.
  per_page = std::clamp(int(std::floor((stage.y - MODAL_ROOM) / CARD_HEIGHT)), 1,
                        std::max(1, page_limit));
  page = anchor / per_page;
  // Counts the rows of a full page, not those on the current one, so the panel keeps its height
  // when a shorter last page is shown.
  const int row_count = std::min(per_page, int(entries.size()));
  const float width = std::min(MAX_WIDTH, stage.x - SIDE_ROOM);
  // Runs once compact, per_page and page are settled and before the cards are built, so an
  // extension can choose its columns from them.
  _fit_columns();
  if (panel) {
    const ui::vec2 size{width, float(PANEL_BASE + CARD_HEIGHT * row_count)};
    panel->set_custom_minimum_size(size);
    // The minimum alone would not shrink a panel that is already larger.
    panel->set_size(size);
  }
  _show_page();
  town->center_panel();
}

// Rounds up in whole numbers: 9 entries at 4 a page give 12 / 4 = 3, and no entries give 0.
int LedgerCards::page_total() const {
  const int n = int(entries.size());
  return per_page > 0 ? (n + per_page - 1) / per_page : 0;
}

void LedgerCards::turn_page(int direction) {
  // Index of the last page, so 9 entries at 4 a page give 8 / 4 = 2. The cast to int comes before
  // the subtraction because an unsigned size of 0 would wrap; max turns the resulting -1 into 0
  // when a page holds one card.
  const int last = per_page > 0 ? std::max(0, (int(entries.size()) - 1) / per_page) : 0;
  const int target = std::clamp(page + direction, 0, last);
  // A turn past either end stops before the rebuild, so the cards and the focus stay as they are.
  if (target == page) return;
  page = target;
  _show_page();
}

// The page turners and counter show only past one page; each turner is disabled at its end.
void LedgerCards::_show_paging(int total) {
  const bool paged = total > 1;
  if (previous) {
    previous->set_disabled(page == 0);
    previous->set_visible(paged);
  }
  if (next) {
    next->set_disabled(page + 1 >= total);
    next->set_visible(paged);
  }
  if (counter) {
    counter->set_text(engine::format("%d / %d", {page + 1, total}));
    counter->set_visible(paged);
  }
}

void LedgerCards::_show_page() {
  if (!rows) return;
  SheetKit::clear(rows);
  const int total = page_total();
  const int n = int(entries.size());
  for (int i = page * per_page; i < std::min((page + 1) * per_page, n); ++i) {
    // _add_card may add nothing, as the base version does. Without this count the last child would
    // then be the previous entry's card, which would be badged again.
    const std::size_t before = rows->child_count();
    _add_card(entries[std::size_t(i)]);
    if (rows->child_count() > before)
      if (auto* card = dynamic_cast<ui::BaseButton*>(rows->child(rows->child_count() - 1)))
        HudArt::pad_badge(card, "A", true);
  }
  // Has to come before the focus search, whose fallbacks read the turners' visible and disabled
  // states.
  _show_paging(total);
  // The rebuild removed the card that may have held focus, so it is placed anew: first a card that
  // can be pressed, then next, then previous, then close. On a single page both turners are hidden
  // and close is the last resort.
  for (std::size_t i = 0; i < rows->child_count(); ++i) {
    auto* card = dynamic_cast<ui::BaseButton*>(rows->child(i));
    if (card && !card->disabled() && !card->is_queued_for_deletion()) {
      card->grab_focus();
      return;
    }
  }
  if (next && next->visible() && !next->disabled())
    next->grab_focus();
  else if (previous && previous->visible() && !previous->disabled())
    previous->grab_focus();
  else if (close_button)
    close_button->grab_focus();
}

ui::Label* LedgerCards::_label(ui::Control* parent, std::string text, float size,
                               engine::Color color) {
  ui::Label* l = SheetKit::label(parent, std::move(text), size, color);
  l->set_auto_translate(false);
  return l;
}

ui::Control* LedgerCards::focused() const {
  const ui::Gui* g = gui();
  return g ? g->focus_owner() : nullptr;
}

// The ends do not wrap. When focus is outside the order, the position counts as -1, so a step
// either way lands on the first control.
void LedgerCards::step_focus(const std::vector<ui::Control*>& order, int step) {
  if (order.empty()) return;
  const auto it = std::find(order.begin(), order.end(), focused());
  const int at = it == order.end() ? -1 : int(it - order.begin());
  const int to = std::clamp(at + step, 0, int(order.size()) - 1);
  order[std::size_t(to)]->grab_focus();
}

// True means the button was taken, even if nothing moved, such as a turn at the first page.
// Releases and unlisted buttons return false.
bool LedgerCards::handle_pad_button(int button, bool pressed) {
  if (!pressed) return false;
  switch (button) {
    case engine::PAD_BUTTON_DPAD_LEFT:
    case engine::PAD_BUTTON_LEFT_SHOULDER:
      turn_page(-1);
      return true;
    case engine::PAD_BUTTON_DPAD_RIGHT:
    case engine::PAD_BUTTON_RIGHT_SHOULDER:
      turn_page(1);
      return true;
    case engine::PAD_BUTTON_DPAD_UP:
    case engine::PAD_BUTTON_DPAD_DOWN: {
      // Collected afresh on each press, because a page turn replaces the cards and changes which
      // turners are enabled.
      std::vector<ui::Control*> order;
      if (rows)
        for (std::size_t i = 0; i < rows->child_count(); ++i) {
          auto* card = dynamic_cast<ui::BaseButton*>(rows->child(i));
          if (card && !card->disabled() && !card->is_queued_for_deletion()) order.push_back(card);
        }
      for (ui::Button* b : {previous, next, close_button})
        if (b && b->is_visible_in_tree() && !b->disabled()) order.push_back(b);
      step_focus(order, button == engine::PAD_BUTTON_DPAD_UP ? -1 : 1);
      return true;
    }
    case engine::PAD_BUTTON_A: {
      auto* b = dynamic_cast<ui::BaseButton*>(focused());
      // Focus may sit on a control outside the modal; it is not pressed, though the button still
      // counts as taken.
      if (b && panel && panel->is_ancestor_of(b) && !b->disabled()) b->pressed.emit();
      return true;
    }
    case engine::PAD_BUTTON_B:
      if (town) town->close_panel();
      return true;
    default:
      return false;
  }
}

void LedgerCards::_input(engine::InputEvent& event) {
  if (!is_visible_in_tree() || !town || town->travel_showing()) return;
  const engine::InputMap& map = engine::Input::current().map();
  if (map.event_is_action_pressed(event, "ui_left", true)) {
    turn_page(-1);
  } else if (map.event_is_action_pressed(event, "ui_right", true)) {
    turn_page(1);
  } else if (map.event_is_action_pressed(event, "ui_cancel", true)) {
    town->close_panel();
  } else {
    // Events that match none of the actions leave here unhandled, so other nodes still receive
    // them.
    return;
  }
  // Keeps the same arrow press from also moving focus in the widgets. The tree is tested because
  // closing the panel may have detached this list.
  if (tree()) tree()->set_input_as_handled();
}

}  // namespace vellmar
