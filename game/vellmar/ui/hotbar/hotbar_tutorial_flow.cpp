// The hotbar lesson's course: when it starts, what it asks to move and where, the pack's gates,
// the hand-over to selecting the slot, completion, tab guides, the card's actions and cancelling.
#include <algorithm>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "engine/ui/gui.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/ui/hotbar/hotbar_tutorial_overlay.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/grid/item_grid_pad.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using game::Controls;

namespace {

// The belt is searched as a single row: cell lookups here use y 0 and an x below this count.
constexpr int COLUMNS = Homestead::HOTBAR_SIZE;

// A board's piece the lesson would have moved: its first hoe, else its first piece that is
// not a bag; none on an empty board.
const engine::Value* movable_piece(const engine::Value& grid) {
  // The result points into the grid's own pieces, so use it before anything changes that array.
  const engine::Value* pieces = engine::find(grid, "pieces");
  if (!pieces || !pieces->is_array()) return nullptr;
  // The hoe gets a pass of its own, so it wins from any position. With the hoe third in the list,
  // a single pass taking the first piece that is no pack would have stopped too early.
  for (const engine::Value& p : *pieces)
    if (engine::get_text(p, "item") == "hoe") return &p;
  for (const engine::Value& p : *pieces) {
    const std::string item = engine::get_text(p, "item");
    if (!item.empty() && !Pack::PACKS().contains(item)) return &p;
  }
  return nullptr;
}

// A null control counts as not shown, and so does a visible one under a hidden parent.
bool shows(const ui::Control* c) { return c && c->is_visible_in_tree(); }

const engine::Value* belt_grid(const Village* v) {
  return v ? engine::find(v->player, "hotbar") : nullptr;
}

// A missing village, belt or piece list also counts as empty, so callers that must tell these
// apart check the village themselves.
bool belt_empty(const Village* v) {
  const engine::Value* bar = belt_grid(v);
  const engine::Value* pieces = bar ? engine::find(*bar, "pieces") : nullptr;
  return !pieces || pieces->empty();
}

}  // namespace

// Columns 0 to 8 rely on the digit key codes being consecutive: column 3 gives KEY_1 + 3, the 4
// key. Any column outside 0 to 11 gives 0, meaning no key, which handle_input rules out before it
// compares.
int HotbarTutorialOverlay::belt_key(int column) {
  if (column >= 0 && column <= 8) return engine::KEY_1 + column;
  if (column == 9) return engine::KEY_0;
  if (column == 10) return engine::KEY_MINUS;
  if (column == 11) return engine::KEY_EQUAL;
  return 0;
}

// --- What step 1 asks for
// --------------------------------------------------------------------------

HotbarTutorialOverlay::Source HotbarTutorialOverlay::designated_source(PersonalPack* pack) const {
  // The source is worked out afresh on each call, so the gates, the card and the lit areas agree
  // on the same piece as long as the boards do not change between them.
  Village* v = _sim();
  if (!pack || !v) return {};
  const engine::Value* shelf = shows(pack->shelf) ? movable_piece(pack->shelf->board) : nullptr;
  const engine::Value* bag = nullptr;
  // A hidden board offers nothing, so the player is not asked to move a piece they cannot see.
  if (shows(pack->bag))
    if (const engine::Value* grid = engine::find(v->player, "bag")) bag = movable_piece(*grid);
  auto hoe = [](const engine::Value* p) { return p && engine::get_text(*p, "item") == "hoe"; };
  // The order is bag hoe, shelf hoe, other shelf piece, other bag piece. With seed in the bag and
  // a hoe on the shelf the hoe is asked for; with no hoe on either board the shelf goes first.
  if (hoe(bag)) return {pack->bag, *bag};
  if (hoe(shelf)) return {pack->shelf, *shelf};
  if (shelf) return {pack->shelf, *shelf};
  if (bag) return {pack->bag, *bag};
  return {};
}

HotbarTutorialOverlay::Cell HotbarTutorialOverlay::designated_dest_cell() const {
  const engine::Value* bar = belt_grid(_sim());
  if (!bar) return {0, 0};
  // The leftmost free cell wins: with columns 0 and 1 taken the answer is column 2. A missing or
  // full belt gives column 0, so the result alone does not prove the cell is free.
  for (int x = 0; x < COLUMNS; ++x)
    if (!Grid::at_cell(*bar, {x, 0})) return {x, 0};
  return {0, 0};
}

// --- The pack's gates ----------------------------------------------------------------------------

bool HotbarTutorialOverlay::allows_drag(Board* board, const ItemPieceRecord* piece) const {
  // The three gates restrict the pack only while blocks_pack_close() holds; otherwise each lets
  // everything through.
  if (!blocks_pack_close()) return true;
  if (!piece || piece->is_null() || !_pack()) return false;
  const Source s = designated_source(_pack());
  return s && board == s.board && engine::get_int(*piece, "id") == engine::get_int(s.piece, "id");
}

bool HotbarTutorialOverlay::allows_drop(Board* from, int id, Board* dest, Cell cell) const {
  if (!blocks_pack_close()) return true;
  PersonalPack* pack = _pack();
  // The drop must hit the exact cell being pointed at. As step 1 runs with an empty belt, that is
  // column 0, and a drop on column 1 is refused.
  if (!pack || dest != pack->hotbar || cell != designated_dest_cell()) return false;
  const Source s = designated_source(pack);
  return s && from == s.board && id == engine::get_int(s.piece, "id");
}

bool HotbarTutorialOverlay::allows_select(Board* board) const {
  if (!blocks_pack_close()) return true;
  const Source s = designated_source(_pack());
  return s && board == s.board;
}

// --- Starting ------------------------------------------------------------------------------------

bool HotbarTutorialOverlay::maybe_start(PersonalPack& pack) {
  // Nothing is changed until every condition has passed, so a refused start leaves the pack and
  // the overlay as they were and can be tried again later.
  Village* v = _sim();
  if (step != NONE || !host_ || !v) return false;
  if (engine::get_text(v->player, "training") != "guided" ||
      engine::get_bool(v->player, "hotbar_guided"))
    return false;
  if (pack.indoor_chest || engine::get_bool(v->player, "inside_manor")) return false;
  const BuildingRecord* house = pack.site >= 0 ? v->house(pack.site) : nullptr;
  if (!house || engine::get_text(*house, "kind") != "locker") return false;
  ActiveToolbar* belt = _belt();
  // An occupied belt would make step 1 end on its first frame, since _process takes any piece on
  // the belt as the move being done.
  if (!belt || belt->slots.empty() || !belt_empty(v)) return false;
  const Source source = designated_source(&pack);
  if (!source) return false;

  // _complete leaves the target slot and item set, so leftovers from an earlier run are cleared
  // before the texts are built.
  target_slot = -1;
  target_item.clear();
  target_tab.clear(), tab_title_key.clear(), tab_body_key.clear();
  // The step is set first because the card's texts, the lit areas and the source lookups that
  // follow all belong to it, and the first two branch on its value.
  step = PLACE_IN_HOTBAR;
  host_->dismiss_welcome();
  elapsed = 0.0;
  card_->set_mouse_filter(ui::MouseFilter::IGNORE);
  // _finish_hide and cancel hide the card and the mask separately from the overlay, so showing the
  // overlay alone would bring up neither.
  card_->show();
  mask_->show();
  _take_pointer(true);
  _stop_fade();
  _raise();
  show();
  _start_fade(0.0, 1.0, START_FADE, true, false);
  _update_prompt_text();
  pack.set_lesson_source(source.board);
  _sync_geometry();
  if (Controls::mode() == Controls::PAD) _focus_source(false);
  return true;
}

// The source board's cursor on the source piece, the belt's on the destination; with
// `cursors_only` false the source board also takes the focus, its frame hidden.
void HotbarTutorialOverlay::_focus_source(bool cursors_only) {
  // A missing pack gives an empty source and returns early, which is why the pack can be used
  // below without a test.
  PersonalPack* pack = _pack();
  const Source s = designated_source(pack);
  if (!s) return;
  s.board->pad_cell = {int(engine::get_int(s.piece, "x")), int(engine::get_int(s.piece, "y"))};
  s.board->queue_redraw();
  if (pack->hotbar) {
    pack->hotbar->pad_cell = designated_dest_cell();
    pack->hotbar->queue_redraw();
  }
  if (!cursors_only) s.board->grab_focus(false);
}

// --- Step 1 --------------------------------------------------------------------------------------

void HotbarTutorialOverlay::notify_pack_changed() {
  if (step != PLACE_IN_HOTBAR) return;
  // The belt is tested before the source. Moving the last movable piece onto the belt leaves no
  // source, and the other order would cancel the lesson at the moment the step succeeds.
  if (!belt_empty(_sim())) return _handover();
  if (!designated_source(_pack())) return cancel();
  _update_prompt_text();
  _sync_geometry();
}

// Step 2 is played with the pack closed, so hiding the pack ends the lesson only in step 1.
void HotbarTutorialOverlay::on_pack_hidden() {
  if (step == PLACE_IN_HOTBAR) cancel();
}

bool HotbarTutorialOverlay::_pick_target_hotbar_piece(int& column, std::string& item) const {
  const engine::Value* bar = belt_grid(_sim());
  const engine::Value* pieces = bar ? engine::find(*bar, "pieces") : nullptr;
  if (!pieces || !pieces->is_array() || pieces->empty()) return false;
  // The first piece stands unless a hoe is found, so a belt filled by the starter button still
  // teaches the hoe whatever order the pieces arrived in.
  const engine::Value* pick = &(*pieces)[0];
  for (const engine::Value& p : *pieces)
    if (engine::get_text(p, "item") == "hoe") {
      pick = &p;
      break;
    }
  column = std::clamp(int(engine::get_int(*pick, "x")), 0, COLUMNS - 1);
  item = engine::get_text(*pick, "item");
  return true;
}

void HotbarTutorialOverlay::_handover() {
  Village* v = _sim();
  int column = 0;
  std::string item;
  if (!v || !_pick_target_hotbar_piece(column, item)) return cancel();
  target_slot = column;
  target_item = item;
  // The player must select the slot themselves: if it already is selected, another one is.
  if (engine::get_int(v->player, "hotbar_slot") == target_slot) {
    const engine::Value& bar = *belt_grid(v);
    // The first empty column other than the target is preferred. With one piece in column 0 this
    // selects column 1; on a full belt the target's right neighbour is used, wrapping past the
    // last column to 0.
    int other = (target_slot + 1) % COLUMNS;
    for (int x = 0; x < COLUMNS; ++x)
      if (x != target_slot && !Grid::at_cell(bar, {x, 0})) {
        other = x;
        break;
      }
    hotbar_select(*v, other);
  }
  // The step changes before the book is closed below. Were it still step 1, a pack reporting its
  // hiding through on_pack_hidden would cancel the lesson.
  step = SELECT_HOTBAR;
  if (PersonalPack* pack = _pack()) pack->set_lesson_source(nullptr);
  elapsed = 0.0;
  host_->play_cloth(HANDOVER_CLOTH_DB);
  if (!host_->open_page().empty()) host_->close_book();
  if (ActiveToolbar* belt = _belt()) {
    belt->stamp = 0;
    belt->refresh();
  }
  host_->show_belt();
  host_->sync_world_pause();
  _raise();
  card_->show();
  mask_->show();
  _take_pointer(true);
  // The opening fade may still be running when the piece lands, so it is stopped and full opacity
  // set, or the card could stay half transparent.
  _stop_fade();
  _set_opacity(1.0);
  show();
  _update_prompt_text();
  _sync_geometry();
}

// --- Step 2 --------------------------------------------------------------------------------------

void HotbarTutorialOverlay::_retarget() {
  // Runs when the target cell has been emptied during step 2. Another belt piece becomes the
  // target, and an empty belt cancels the lesson without marking it done.
  int column = 0;
  std::string item;
  if (!_pick_target_hotbar_piece(column, item)) return cancel();
  target_slot = column;
  target_item = item;
  if (ActiveToolbar* belt = _belt()) {
    belt->stamp = 0;
    belt->refresh();
  }
  _update_prompt_text();
}

// Listens to the village's selection signal, so the lesson also completes when the slot is
// selected by a route this class does not handle itself.
void HotbarTutorialOverlay::_on_selection_changed() {
  if (step == SELECT_HOTBAR && _sim() &&
      engine::get_int(_sim()->player, "hotbar_slot") == target_slot)
    _complete();
}

void HotbarTutorialOverlay::_on_slot_pressed(int column) {
  if (step != SELECT_HOTBAR || column != target_slot || !_sim()) return;
  // If the slot is already selected, as can happen after _retarget, no selection is made and the
  // press itself completes the lesson.
  if (engine::get_int(_sim()->player, "hotbar_slot") != target_slot)
    hotbar_select(*_sim(), target_slot);
  // hotbar_select may already have completed the lesson through _on_selection_changed, which
  // leaves the step at NONE; this test prevents a second completion.
  if (step == SELECT_HOTBAR) _complete();
}

void HotbarTutorialOverlay::_complete() {
  // Clearing the step first makes further selection signals and slot presses harmless during the
  // closing fade. The target item is kept, because the tip below still names it.
  step = NONE;
  _take_pointer(false);
  card_->set_mouse_filter(ui::MouseFilter::IGNORE);
  _sync_geometry();
  Village* v = _sim();
  // maybe_start refuses a player with this mark, so the lesson is not offered again.
  if (v) v->player["hotbar_guided"] = true;
  if (ActiveToolbar* belt = _belt()) {
    belt->refresh();
    belt->show_tip(engine::format(engine::tr("TUTORIAL_HOTBAR_DONE"), {_item_name(target_item)}));
  }
  host_->play_cloth(DONE_CLOTH_DB);
  host_->sync_world_pause();
  host_->update_guide();
  // The overlay stays visible with no step running until _process finishes this fade and hides it.
  _start_fade(1.0, 0.0, DONE_FADE, false, true);
}

// --- Tab guides ----------------------------------------------------------------------------------

bool HotbarTutorialOverlay::start_tab_guide(const std::string& tab, const std::string& title_key,
                                            const std::string& body_key) {
  // A guide gives way to a running lesson or guide, and needs its tab button on screen to point
  // at.
  if (step != NONE || !host_ || !_sim()) return false;
  if (!shows(host_->tab_button(tab))) return false;
  target_tab = tab;
  tab_title_key = title_key;
  tab_body_key = body_key;
  step = OPEN_TAB;
  elapsed = 0.0;
  // The guide blocks nothing around it: no veil is shown and the pointer is taken by the card
  // alone, where a left press ends the guide.
  _take_pointer(false);
  card_->set_mouse_filter(ui::MouseFilter::STOP);
  card_->show();
  mask_->hide();
  _stop_fade();
  _raise();
  show();
  _start_fade(0.0, 1.0, TAB_FADE, true, false);
  _update_prompt_text();
  _sync_geometry();
  return true;
}

void HotbarTutorialOverlay::on_tab_opened(const std::string& tab) {
  if (step == OPEN_TAB && !tab.empty()) cancel();
}

bool HotbarTutorialOverlay::_tab_guide_ends() const {
  // The host is used unchecked because the step can be OPEN_TAB only after start_tab_guide has
  // found one.
  return elapsed >= TAB_GUIDE_SECONDS || !host_->open_page().empty() || host_->has_world_modal() ||
         host_->visiting_town() || host_->outdoor_blocked();
}

// --- The card's actions --------------------------------------------------------------------------

bool HotbarTutorialOverlay::_drag_in_progress() const {
  const ui::Gui* gui = ui::Gui::of(tree());
  return gui && gui->dragging();
}

bool HotbarTutorialOverlay::_pad_carry() const {
  PersonalPack* pack = _pack();
  return pack && pack->pad && pack->pad->source != nullptr;
}

void HotbarTutorialOverlay::take_starter_tools() {
  PersonalPack* pack = _pack();
  Village* v = _sim();
  // The button's visibility doubles as the test for a starter house. A dragged or carried piece
  // blocks the move because it could be among the pieces transferred.
  if (step != PLACE_IN_HOTBAR || !take_->visible() || _drag_in_progress() || !pack || !v ||
      !pack->_near() || _pad_carry())
    return;
  BuildingRecord* house = v->house(pack->site);
  if (!house) return;
  ItemGridRecord& shelf = inventory_grid(*house);
  const auto& starters = Homestead::starter_items();
  // Ids are gathered before the transfer, so the piece array is not altered while it is being
  // walked.
  std::vector<int> ids;
  if (const engine::Value* pieces = engine::find(shelf, "pieces"))
    for (const engine::Value& p : *pieces)
      if (std::find(starters.begin(), starters.end(), engine::get_text(p, "item")) !=
          starters.end())
        ids.push_back(int(engine::get_int(p, "id")));
  if (!Pack::transfer_group(shelf, v->player["hotbar"], ids)) return;
  // The step is not advanced here: the next pack notice or frame finds pieces on the belt and
  // hands over.
  v->inventory_revision += 1;
  v->fit_cache.clear();
  pack->refresh();
}

void HotbarTutorialOverlay::skip_lesson() {
  if ((step != PLACE_IN_HOTBAR && step != SELECT_HOTBAR) || _drag_in_progress() || _pad_carry())
    return;
  // This mark is what separates skipping from a plain cancel, after which maybe_start may run the
  // lesson again.
  if (Village* v = _sim()) v->player["hotbar_guided"] = true;
  cancel();
}

// --- Cancelling ----------------------------------------------------------------------------------

void HotbarTutorialOverlay::cancel() {
  // With no step but still visible, the overlay is in its closing fade, which a cancel cuts short.
  if (step == NONE && !visible()) return;
  if (step == PLACE_IN_HOTBAR)
    if (PersonalPack* pack = _pack()) pack->set_lesson_source(nullptr);
  // Remembered before the step is cleared, since the host's pause state is synchronised at the end
  // only when step 2 was running.
  const bool selecting = step == SELECT_HOTBAR;
  step = NONE;
  target_slot = -1;
  target_item.clear();
  target_tab.clear(), tab_title_key.clear(), tab_body_key.clear();
  _take_pointer(false);
  _stop_fade();
  _set_opacity(1.0);
  // The card is null until mount; the mask is created in the same block, so one test covers both.
  if (card_) {
    _sync_geometry();
    card_->set_mouse_filter(ui::MouseFilter::IGNORE);
    card_->hide();
    mask_->hide();
  }
  hide();
  if (selecting && host_) host_->sync_world_pause();
}

}  // namespace vellmar
