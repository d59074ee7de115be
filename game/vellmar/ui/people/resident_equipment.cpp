// The equipment panel: the bag board fitted to its card (wrapped when the bag is wider than the
// columns that fit), the worn gear with the resident's full-length figure, choosing a bag piece and
// giving it through the host's action.
#include "game/vellmar/ui/people/resident_equipment.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/characters/portraits/portraits.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/ui/grid/item_detail_card.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::get_int;
using engine::get_text;

namespace {

// Shows a resident's worn gear beside the player's bag and, when a give action is set, lets the
// player pick a bag piece and hand it over. `mount` builds the tree once, wires the signals and
// ends with `fit`, which runs again on a resize and turns the panel's width and the window's
// height into columns, cell size and heights. Pointer and keys both end in `_select`, which stores
// the id that `give` looks up later. Sizing, choosing and giving read the bag through `bag`, so
// `sim` has to be set before them.
constexpr const char* SLOTS[3] = {"head", "body", "weapon"};
// Runs parallel to SLOTS: the worn rows read both with one index, so order and length must match.
// The entries of SLOTS are also the field names in the resident's record.
constexpr const char* SLOT_TITLES[3] = {"ROSTER_HEAD", "ROSTER_BODY", "ROSTER_WEAPON"};

// An item that the catalog lacks, or lists with an empty name, appears under its own id.
std::string item_name(const std::string& item) {
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return it == names.end() || it->second.empty() ? item : it->second;
}

// The item "gear" is accepted by name, apart from the EQUIP_SLOTS table; anything else needs an
// entry there.
bool giftable(const std::string& item) {
  return item == "gear" || Village::EQUIP_SLOTS.count(item) > 0;
}

// With no Gui to ask, the height counts as 720, which limits the board's area to 288 and makes the
// figure 144 high.
float window_height(const ui::Control& c) {
  const ui::Gui* gui = ui::Gui::of(c.tree());
  return gui ? gui->window_size().y : 720.0f;
}

}  // namespace

ResidentEquipment::ResidentEquipment() : HBoxContainer("ResidentEquipment") {
  set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  add_theme_constant_override("separation", 12);
}

const ItemGridRecord& ResidentEquipment::bag() const {
  // One shared empty grid stands in when there is no village or no bag object, so the returned
  // reference stays valid. `fit_for` turns its 0 by 0 cells into one column, no rows and a height
  // of 8.
  static const ItemGridRecord none = Grid::create(0, 0);
  const engine::Value* b = sim ? engine::find(sim->player, "bag") : nullptr;
  return b && b->is_object() ? *b : none;
}

// A bag of 10 by 6 in an area 300 wide and a window 720 high: 282 is usable, which holds 7 columns
// of 36, and 282 / 7 gives cells of 40. The 60 cells wrap into 9 rows, or 368 high, and the limit
// of 0.4 * 720 cuts that to 288; the rest scrolls.
ResidentEquipment::Fit ResidentEquipment::fit_for(int bag_w, int bag_h, float area_width,
                                                  float window_h) {
  Fit f;
  const float w = std::max(100.0f, area_width - 18.0f);
  // At least one column even for a bag without width, since the next lines divide by this number.
  // A narrow bag keeps its own width and is not spread over more columns.
  f.columns = std::min(std::max(1, bag_w), std::max(1, int(std::floor(w / CELL_STEP))));
  f.cell = std::clamp(int(std::floor(w / float(f.columns))), int(CELL_MIN), int(CELL_MAX));
  const int cells = std::max(0, bag_w) * std::max(0, bag_h);
  // Integer division rounded up, so a last row that is only partly filled still gets its height.
  const int rows = (cells + f.columns - 1) / f.columns;
  f.area_height = std::min(float(rows * f.cell) + 8.0f, 0.4f * window_h);
  return f;
}

float ResidentEquipment::preview_height(float window_h) {
  // A fifth of the window: 144 at a height of 720, held at 155 from 775 upwards and at 80 from 400
  // downwards.
  return std::clamp(0.2f * window_h, PREVIEW_MIN, PREVIEW_MAX);
}

ResidentEquipment* ResidentEquipment::mount(ui::Control* host, Village& village,
                                            const ResidentRecord& person, GiveAction give_action,
                                            ItemDetailCard* card) {
  auto* panel = host->add_child(std::make_unique<ResidentEquipment>());
  // The village comes first because `bag` reads it a few lines on; without it the board would be
  // built over the empty grid.
  panel->sim = &village;
  // The panel keeps its own copy of the record. The figure and the worn rows are built once from
  // `person` and `fit` only resizes, so a change of gear needs a new panel.
  panel->resident = person;
  panel->on_give = std::move(give_action);
  const ItemGridRecord& pack = panel->bag();
  const int w = int(get_int(pack, "w")), h = int(get_int(pack, "h"));
  const std::string kind = get_text(village.player, "pack_kind");
  const std::string pack_name = kind.empty() ? engine::tr("PACK_DEFAULT_NAME") : item_name(kind);

  // 1. The bag's card takes 1.65 times the figure's share.
  ui::VBoxContainer* left = SheetKit::card(
      panel, engine::format(engine::tr("PACK_CELL_COUNT"),
                            {pack_name, Grid::used_cells(pack), std::max(0, w) * std::max(0, h)}));
  left->parent_control()->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  // `fit` repeats this ratio as 1.65 / 2.65 to work out the card's width; change both together.
  left->parent_control()->set_stretch_ratio(1.65f);
  ui::VBoxContainer* right = SheetKit::card(panel, Militia::label(village, person));
  right->parent_control()->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);

  // 2. The board in its pack frame, in a scroll that only scrolls down.
  panel->scroll = left->add_child(std::make_unique<ui::ScrollContainer>("BagScroll"));
  panel->scroll->set_horizontal_enabled(false);
  panel->scroll->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  auto* holder = panel->scroll->add_child(std::make_unique<ui::VBoxContainer>("BagHolder"));
  holder->set_mouse_filter(ui::MouseFilter::IGNORE);
  panel->board = Board::mount_pack_frame(holder, std::make_unique<ui::PanelContainer>("BagFrame"),
                                         std::make_unique<Board>("BagBoard"));
  panel->board->show_item_names = false;
  panel->board->display_columns = std::max(1, w);
  panel->board->set_grid(pack);
  // Connected before the figure's frame exists, which is why `fit` checks `portrait_frame` before
  // it sizes it.
  panel->resized.connect(panel->tracker(), [panel] { panel->fit(); });
  // 3.
  if (card) card->watch_grid(panel->board, village);
  // 4. Choosing and giving, on the gift page only.
  if (panel->on_give) {
    auto button = std::make_unique<ui::Button>("GiveGear");
    button->set_text("PEOPLE_GIVE_GEAR");
    panel->give_button = left->add_child(std::move(button));
    HudArt::dress_button(panel->give_button, true, {18, 7});
    // Disabled until `_select` meets a piece that can be given.
    panel->give_button->set_disabled(true);
    panel->give_button->pressed.connect(panel->give_button->tracker(), [panel] { panel->give(); });
    panel->board->piece_pressed.connect(panel->board->tracker(),
                                        [panel](int id) { panel->_select(id); });
    panel->board->set_focus_mode(ui::FocusMode::ALL);
    panel->board->keyboard_navigation = true;
    panel->board->input_filter = [panel](engine::InputEvent& e) { return panel->_navigate(e); };
  }

  // 5. The figure in its idle pose on the village's day.
  auto* frame = right->add_child(std::make_unique<ui::PanelContainer>("FigureFrame"));
  frame->add_theme_stylebox_override(
      "panel", SheetKit::flat_box(SheetKit::ROW_FILL, SheetKit::ROW_EDGE, 9, {4, 4}));
  panel->portrait_frame = frame;
  panel->portrait = frame->add_child(std::make_unique<ResidentPreview>());
  panel->portrait->full_length = true;
  panel->portrait->set_mouse_filter(ui::MouseFilter::IGNORE);
  panel->portrait->sync(person, 0.0f, village.day);

  // 6. Head, body and weapon.
  for (int i = 0; i < 3; ++i) {
    const std::string item = get_text(person, SLOTS[i]);
    ui::HBoxContainer* row = SheetKit::row(right);
    row->set_name(std::string("Worn_") + SLOTS[i]);
    ui::PanelContainer* tile = SheetKit::icon_tile(row, item, 44, 32, item.empty());
    auto* words = row->add_child(std::make_unique<ui::VBoxContainer>("Words"));
    words->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    SheetKit::label(words, SLOT_TITLES[i], 13, HudArt::MUTED);
    ui::Label* name = SheetKit::label(words, item.empty() ? "—" : item_name(item), 15);
    name->set_name("ItemName");
    // The name is already display text or a bare item id, not a key, so it is shown as it stands.
    name->set_auto_translate(false);
    if (card && !item.empty()) {
      tile->set_mouse_filter(ui::MouseFilter::PASS);
      // A worn item is only a name in the resident's record, so the card gets a piece made up on
      // the spot with an amount of 1. `item` is captured by value because the callback outlives
      // this turn of the loop.
      card->watch(tile, village, [item](ui::vec2) {
        ItemPieceRecord piece = engine::Value::object();
        piece["item"] = item;
        piece["amount"] = 1;
        return piece;
      });
    }
  }
  panel->fit();
  return panel;
}

void ResidentEquipment::fit() {
  if (!board || !scroll) return;
  const float win = window_height(*this);
  const ItemGridRecord& pack = bag();
  // The bag's share of the panel, not the scroll's own width, which follows the board.
  const float share = std::max(0.0f, size().x - 12.0f) * 1.65f / 2.65f - 28.0f;
  // For a panel 880 wide the share is 868 * 1.65 / 2.65 - 28, about 512. That leaves 494 for
  // cells, so a bag 10 wide keeps its 10 columns at a cell size of 49.
  const Fit f = fit_for(int(get_int(pack, "w")), int(get_int(pack, "h")), share, win);
  board->display_columns = f.columns;
  board->set_cell_size(f.cell);
  board->relayout();
  scroll->set_custom_minimum_size({0.0f, f.area_height});
  if (portrait_frame) portrait_frame->set_custom_minimum_size({0.0f, preview_height(win)});
}

void ResidentEquipment::_select(int id) {
  // The id is stored even when the bag has no such piece; then nothing is marked, the button is
  // disabled, and `give` finds nothing to give.
  selected_id = id;
  const ItemPieceRecord* piece = id >= 0 ? Grid::find_piece(bag(), id) : nullptr;
  if (board) {
    board->marked_ids = piece ? std::vector<int>{id} : std::vector<int>{};
    board->queue_redraw();
  }
  if (give_button) give_button->set_disabled(!piece || !giftable(get_text(*piece, "item")));
}

void ResidentEquipment::give() {
  if (!on_give || selected_id < 0) return;
  // The bag may have changed since the choice: look the piece up again.
  const ItemPieceRecord* piece = Grid::find_piece(bag(), selected_id);
  if (!piece) return;
  // Comes last because the action may change the bag, after which `piece` must not be used.
  on_give(get_text(*piece, "item"), selected_id);
}

bool ResidentEquipment::_navigate(engine::InputEvent& event) {
  if (!on_give || !board) return false;
  const engine::InputMap& map = engine::Input::current().map();
  const auto is = [&](std::string_view action) {
    return map.event_is_action_pressed(event, action, true);
  };
  // Accept chooses the piece under the pad's cell and moves the focus to the give button if it can
  // be given. On an empty cell it clears the choice, and the event still counts as used.
  if (is("ui_accept")) {
    const ItemPieceRecord* piece = Grid::at_cell(board->board, board->pad_cell);
    _select(piece ? int(get_int(*piece, "id")) : -1);
    if (give_button && !give_button->disabled()) give_button->grab_focus();
    return true;
  }
  Grid::Cell step{0, 0};
  if (is("ui_left"))
    step = {-1, 0};
  else if (is("ui_right"))
    step = {1, 0};
  else if (is("ui_up"))
    step = {0, -1};
  else if (is("ui_down"))
    step = {0, 1};
  else
    return false;
  // `pad_cell` is a cell of the stored bag, but the arrows move over the wrapped display. The step
  // is therefore taken in displayed cells and translated back.
  const Grid::Cell v = board->visual_cell(board->pad_cell);
  // Off the displayed columns, above the first row or past the last cell: the focus moves on.
  const Grid::Cell to = board->stored_cell({v.x + step.x, v.y + step.y});
  if (to.x < 0) return false;
  board->pad_cell = to;
  const ItemPieceRecord* piece = Grid::at_cell(board->board, to);
  // Moving already chooses, so the mark and the give button follow the pad without a press of
  // accept; an empty cell clears the choice.
  _select(piece ? int(get_int(*piece, "id")) : -1);
  board->reveal_later();
  return true;
}

}  // namespace vellmar
