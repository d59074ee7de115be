// The consignment trays: their cards and grid controls, fitting them to the desk's width, and
// the moves, group moves, quick moves and the collection through the consignment ledger.
#include "game/vellmar/ui/trade/consignment_trays.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/option_button.hpp"
#include "engine/ui/panel.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/harbor/dock_consignment.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/player/buyback.hpp"
#include "game/vellmar/ui/grid/item_detail_card.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/grid/item_grid_pad.hpp"
#include "game/vellmar/ui/kit/economy_help.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::format;
using engine::tr;

namespace {

// The largest divisor of `cells` not above `limit` (at least 1).
int divisor_up_to(int cells, int limit) {
  // Counts down, so the first divisor met is the largest: 24 cells with a limit of 7 fail at 7 and
  // give 6. 13 cells with a limit of 10 find none and fall through to 1.
  for (int c = std::max(1, limit); c > 1; --c)
    if (cells % c == 0) return c;
  return 1;
}

// Why a piece may not go into the crate: a tool of a sell-back family goes back at the pack
// when the player has a spare of it, or is kept; anything else is kept.
const char* refusal(const Village& sim, const ItemPieceRecord& piece) {
  // The answer is a translation key, not text, and it is meant for a piece that
  // Grid::can_relinquish() has already turned down.
  if (Buyback::family(engine::get_text(piece, "item")).empty()) return "DOCK_KEEP_ITEM";
  return Buyback::can_return_tool(sim.player, piece) ? "BUYBACK_AT_PACK" : "BUYBACK_KEEP";
}

}  // namespace

// Splits the width in two after taking off 14, the separation of the row that mount() builds. A
// width of 800 gives 393 for each tray and 347 available, so 9 columns, 8 of them used by the bag,
// with bag cells of 43. The lower bounds win over the width: at 100 there are still 4 columns of
// 32.
TrayFitting TrayFitting::of(float width, int crate_cells) {
  TrayFitting f;
  f.available = std::max(144, int(std::floor((width - 14.0f) / 2.0f))) - 46;
  f.columns = std::clamp(f.available / 38, 4, 10);
  f.bag_columns = std::min(8, f.columns);
  // A divisor of the cell count keeps the crate's last row full: 24 cells with room for 9 columns
  // become 8 columns and 3 rows. An empty crate counts as one cell, so the division below never
  // meets a zero.
  f.crate_columns = divisor_up_to(std::max(1, crate_cells), f.columns);
  f.bag_cell = std::clamp(f.available / f.bag_columns, 32, 46);
  f.crate_cell = std::clamp(f.available / f.crate_columns, 32, 46);
  return f;
}

// Sets only the layout. The trays, labels and buttons stay null until mount().
ConsignmentTrays::ConsignmentTrays() : VBoxContainer("ConsignmentTrays") {
  add_theme_constant_override("separation", 10);
  set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
}

ui::Control* ConsignmentTrays::guide_card() const {
  ui::Control* card = guide_.get();
  return card && card->visible() ? card : nullptr;
}

std::string ConsignmentTrays::feedback_text() const {
  // The label's text counts only while its parent is visible, so a line that is no longer shown is
  // not reported.
  return feedback && feedback->parent_control()->visible() ? feedback->text() : std::string();
}

void ConsignmentTrays::mount(TradeDeskHost& host) {
  // A second call does nothing, even with another host. The host is kept as a plain pointer and
  // used by later handlers, so it must outlive their use.
  if (host_) return;
  host_ = &host;
  Village& sim = host.sim();
  built_for_ = &sim;
  // 1. The one-time guide card.
  guide_ = SheetKit::guide_card(this, &sim, GUIDE_KEY, "TUT_DOCK_TITLE",
                                tr("TUT_DOCK_BODY") + "\n" + tr("DOCK_COLLECTION_HELP"),
                                "TUT_GOT_IT", [this] { _sync_help(); });
  // 2. The bag and the crate side by side.
  auto* row = add_child(std::make_unique<ui::HBoxContainer>("Trays"));
  row->add_theme_constant_override("separation", 14);
  ui::VBoxContainer* bag_card = SheetKit::card(row, "PACK_DEFAULT_NAME");
  ui::VBoxContainer* crate_card = SheetKit::card(row, "DOCK_CRATE");
  bag_scroll_ = bag_card->add_child(std::make_unique<ui::ScrollContainer>("BagScroll"));
  bag_scroll_->set_horizontal_enabled(false);
  bag_scroll_->set_size_flags_horizontal(ui::SIZE_SHRINK_BEGIN);
  bag_tray = Board::mount_pack_frame(bag_scroll_, std::make_unique<ui::PanelContainer>("BagFrame"),
                                     std::make_unique<Board>("BagTray"));
  crate_tray = Board::mount_pack_frame(crate_card,
                                       std::make_unique<ui::PanelContainer>("CrateFrame"),
                                       std::make_unique<Board>("CrateTray"));
  crate_tray->parent_control()->set_size_flags_horizontal(ui::SIZE_SHRINK_BEGIN);
  for (Board* tray : {bag_tray, crate_tray}) {
    tray->set_cell_size(START_CELL);
    tray->resize_drag_preview = true;
    tray->keyboard_navigation = true;
    // Each handler captures its own tray by value. For a drop that tray is the destination and the
    // signal names the source; for a press, below, it is the source.
    tray->piece_dropped.connect(tracker(), [this, tray](Board* source, int id, Cell cell, int n) {
      move(source, id, cell, n, tray);
    });
    tray->group_dropped.connect(tracker(),
                                [this, tray](Board* source, std::vector<int> ids, Cell offset) {
                                  move_group(source, ids, offset, tray);
                                });
    tray->piece_pressed.connect(tracker(), [this, tray](int id) { quick_move(id, tray); });
  }
  // Starting column counts only; fit() replaces both once a width is known.
  bag_tray->display_columns = 6;
  crate_tray->display_columns =
      Board::storage_columns(sim.consignment["box"], 6);
  // This answers for drags. Pad moves and quick moves do not depend on it, so move() and
  // move_group() test the pieces again.
  crate_tray->accepts_drop = [this](Board* source, const std::vector<int>& ids) {
    return can_consign(source, ids);
  };
  // Relies on SheetKit::card() placing the heading as the card's first child, a Control; the cast
  // does not check it. The settlement's heading below is taken the same way.
  auto* bag_band = static_cast<ui::Control*>(bag_card->child(0));
  touch_tools = Board::add_touch_tools(bag_band, {bag_tray, crate_tray});
  // 3. The settlement: the estimate, the balance and its collection, and when ships collect.
  ui::VBoxContainer* settlement = SheetKit::card(this, "DOCK_SETTLEMENT");
  auto* heading = static_cast<ui::Control*>(settlement->child(0));
  auto* sums = settlement->add_child(std::make_unique<ui::HBoxContainer>("Sums"));
  sums->add_theme_constant_override("separation", 16);
  estimate_label = SheetKit::label(sums, {}, 15);
  estimate_label->set_name("Estimate");
  estimate_label->set_auto_translate(false);
  estimate_label->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  balance_label = SheetKit::label(sums, {}, 15, SheetKit::TITLE_INK);
  balance_label->set_name("Balance");
  balance_label->set_auto_translate(false);
  balance_label->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  balance_label->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  claim_button = SheetKit::small_button(sums, "DOCK_CLAIM", [this] { claim(); }, "jade");
  claim_button->set_name("Claim");
  ui::Label* when = SheetKit::label(settlement, "ECON_DOCK_WHEN", 13, HudArt::MUTED);
  when->set_name("When");
  when->set_autowrap(true);
  help_button = EconomyHelp::add(settlement, "DOCK_COLLECTION_HELP", heading);
  _sync_help();
  // 4. The feedback line and the pad and keyboard controls over both trays.
  feedback = SheetKit::banner(this);
  feedback->set_auto_translate(false);
  pad = add_child(std::make_unique<ItemGridPad>());
  pad->mount(
      {bag_tray, crate_tray},
      [this](Board* source, int id, Cell cell, int units, Board* target) {
        return move(source, id, cell, units, target);
      },
      true);
  // 5, 6. The item card over both trays, the ledger read, and the fit on every resize.
  bind_card();
  // Must come before the fit, which needs the crate's capacity from its grid. The refit inside
  // refresh() does nothing yet, as width_ is still 0. If the size is also 0 here, the first real
  // fit comes with the resized signal.
  refresh();
  fit(size().x);
  resized.connect(tracker(), [this] { fit(size().x); });
  if (game::Controls::mode() == game::Controls::PAD) focus_first();
}

void ConsignmentTrays::bind_card() {
  ItemDetailCard* card = host_ ? host_->item_card() : nullptr;
  if (!card) return;
  TradeDeskHost* host = host_;
  // Captures the host rather than the village, so the day is asked of whichever village the host
  // holds at that moment. The grid watch below is given the village itself, which is why it has to
  // be bound again when that changes.
  const auto quote_day = [host] { return Consignment::quote_day(host->sim()); };
  for (Board* tray : {bag_tray, crate_tray}) {
    // Dropped before it is added again, so repeated binding does not pile up watches on one tray.
    card->unwatch(tray);
    card->watch_grid(tray, host->sim(), quote_day);
  }
}

void ConsignmentTrays::_sync_help() {
  // The guide card and this button carry the same collection help, so the button shows only when
  // the card does not. It is null until mount() has built the settlement card.
  if (help_button) help_button->set_visible(guide_card() == nullptr);
}

ItemGridRecord* ConsignmentTrays::_grid(const Board* tray) const {
  if (!host_) return nullptr;
  // Looked up on each call instead of being stored, so the pointer belongs to the host's current
  // village.
  Village& sim = host_->sim();
  if (tray == bag_tray) return &sim.player["bag"];
  if (tray == crate_tray) return &sim.consignment["box"];
  return nullptr;
}

const char* ConsignmentTrays::_name(const Board* tray) const {
  // Whatever is not the crate is named as the bag, so callers check _is_tray() first.
  return tray == crate_tray ? Consignment::BOX.data() : Consignment::BAG.data();
}

void ConsignmentTrays::_say(std::string text) { SheetKit::set_banner(feedback, std::move(text)); }

void ConsignmentTrays::refresh() {
  if (!host_) return;
  Village& sim = host_->sim();
  // Both grids are set before the refit at the end, because a changed capacity can change the
  // columns and the rows shown.
  bag_tray->set_grid(sim.player["bag"]);
  crate_tray->set_grid(sim.consignment["box"]);
  estimate_label->set_text(format(tr("DOCK_ESTIMATE"), {Consignment::estimate(sim)}));
  const std::int64_t balance = engine::get_int(sim.consignment, "balance", 0);
  balance_label->set_text(format(tr("DOCK_BALANCE"), {balance}));
  // A missing balance reads as 0, which also disables the button.
  claim_button->set_disabled(balance <= 0);
  _fit_again();
}

void ConsignmentTrays::_fit_again() {
  if (width_ > 0.0f) fit(width_);
}

void ConsignmentTrays::fit(float width) {
  // A width of 0, as before the first layout, is ignored and the last good width stays remembered
  // for _fit_again().
  if (!bag_tray || width <= 0.0f) return;
  width_ = width;
  fitting_ = TrayFitting::of(width, crate_tray->capacity());
  bag_tray->display_columns = fitting_.bag_columns;
  crate_tray->display_columns = fitting_.crate_columns;
  bag_tray->set_cell_size(fitting_.bag_cell);
  crate_tray->set_cell_size(fitting_.crate_cell);
  bag_tray->relayout();
  crate_tray->relayout();
  // The bag's card shows up to four rows; a larger pack scrolls in its card.
  const int columns = std::max(1, bag_tray->display_width());
  // Rounds up, so a part-filled last row counts: 30 cells in 8 columns give (30 + 7) / 8 = 4 rows.
  const int rows = (bag_tray->capacity() + columns - 1) / columns;
  const ui::vec2 frame = bag_tray->parent_control()->combined_minimum_size();
  const float board_h = std::max(1.0f, bag_tray->combined_minimum_size().y);
  // Frame height less board height leaves the frame's own border, to which at most four rows are
  // added. With cells of 43, a board of 5 rows, 215 high, in a frame of 235 gives 20 + 172 = 192,
  // and the fifth row is reached by scrolling.
  bag_scroll_->set_custom_minimum_size(
      {frame.x, frame.y - board_h + float(std::min(rows, 4) * fitting_.bag_cell)});
}

void ConsignmentTrays::focus_first() {
  if (pad) pad->focus_first();
}

// Drops, quick moves and the pad all end here. Moves within the bag go straight to Pack, the
// others through Consignment. A null or foreign board is turned away first, so _grid() cannot
// answer null below.
bool ConsignmentTrays::move(Board* source, int id, Cell cell, int quantity, Board* destination) {
  if (!host_ || !_is_tray(source) || !_is_tray(destination)) return false;
  if (!host_->can_trade_at_dock()) return false;
  Village& sim = host_->sim();
  ItemGridRecord* from = _grid(source);
  // Tested ahead of the ledger, so that the player reads the particular reason and not the general
  // message about space.
  if (destination == crate_tray) {
    const ItemPieceRecord* piece = Grid::find_piece(*from, id);
    if (piece && !Grid::can_relinquish(*piece)) {
      _say(tr(refusal(sim, *piece)));
      return false;
    }
  }
  if (source == bag_tray && destination == bag_tray) {
    // Inside the bag a piece goes only where it is put.
    if (cell == Pack::AUTO_PLACE) return false;
    if (!Pack::transfer(*from, *from, id, true, cell, 0, quantity)) return false;
    // This branch does not pass through Consignment, so it raises the inventory revision and drops
    // the cached fits itself.
    ++sim.inventory_revision;
    sim.fit_cache.clear();
    refresh();
    return true;
  }
  const bool moved =
      Consignment::transfer(sim, _name(source), _name(destination), id, cell, quantity);
  if (moved) {
    host_->cue("wood_tap");
    // An empty text clears an earlier refusal once a move succeeds.
    _say({});
  } else {
    _say(tr("DOCK_NO_SPACE"));
  }
  refresh();
  return moved;
}

// The drop's cell offset is unnamed because it is not used; the transfers take only the ids.
void ConsignmentTrays::move_group(Board* source, const std::vector<int>& ids, Cell,
                                  Board* destination) {
  if (!host_ || !_is_tray(source) || !_is_tray(destination)) return;
  if (!host_->can_trade_at_dock()) return;
  Village& sim = host_->sim();
  ItemGridRecord* from = _grid(source);
  // One piece that must be kept, or an unknown id, refuses the whole group before anything moves.
  if (destination == crate_tray && !can_consign(source, ids)) {
    _say(tr("DOCK_KEEP_ITEM"));
    return;
  }
  bool moved = false;
  if (source == bag_tray && destination == bag_tray) {
    moved = Pack::transfer_group(*from, *from, ids);
    if (moved) {
      ++sim.inventory_revision;
      sim.fit_cache.clear();
    }
  } else {
    moved = Consignment::transfer_group(sim, _name(source), _name(destination), ids);
  }
  if (moved) {
    // Cleared only on success; after a refusal the selection stays, so the same group can be tried
    // elsewhere.
    source->clear_selection();
    if (source != destination) host_->cue("wood_tap");
    _say({});
  } else {
    _say(tr("PACK_GROUP_NO_ROOM"));
  }
  refresh();
}

void ConsignmentTrays::quick_move(int id, Board* source) {
  if (!_is_tray(source)) return;
  // The destination is always the other tray, so AUTO_PLACE never meets the branch of move() that
  // rejects it inside the bag.
  move(source, id, Pack::AUTO_PLACE, -1, source == bag_tray ? crate_tray : bag_tray);
}

bool ConsignmentTrays::can_consign(Board* source, const std::vector<int>& ids) const {
  if (!_is_tray(source)) return false;
  // Pieces already in the crate passed this test on the way in, so their ids are not looked at.
  if (source == crate_tray) return true;
  const ItemGridRecord* from = _grid(source);
  for (int id : ids) {
    const ItemPieceRecord* piece = from ? Grid::find_piece(*from, id) : nullptr;
    if (!piece || !Grid::can_relinquish(*piece)) return false;
  }
  // An empty list from the bag passes the loop untested and is refused here.
  return !ids.empty();
}

void ConsignmentTrays::claim() {
  if (!host_ || !host_->can_trade_at_dock()) return;
  const std::int64_t paid = Consignment::claim(host_->sim());
  // With nothing paid there is no sound, message or purse update, but the labels are still read
  // again below.
  if (paid > 0) {
    host_->cue("coin");
    _say(format(tr("DOCK_COLLECTED"), {paid}));
    host_->copper_changed();
  }
  refresh();
}

}  // namespace vellmar
