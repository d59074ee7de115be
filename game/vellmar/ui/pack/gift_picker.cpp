// The gift picker's cards, fitting the bag to the card, choosing with pointer, keys or pad, the
// explanation of a choice, and the one confirmation with its stale check.
#include "game/vellmar/ui/pack/gift_picker.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/canvas.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/town/town_social.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/town/town_social.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;

// Marks each refused piece at the top right of the cell its x and y name, so a piece covering
// several cells gets one disc. With cells of 48 the centre lies 39 across and 9 down, and the
// radius of 7 leaves 2 pixels to the cell's edges.
void GiftGrid::_draw_overlay(engine::DrawList& list) {
  const engine::Value* pieces = engine::find(board, "pieces");
  if (!pieces || !pieces->is_array()) return;
  const float c = float(cell_size());
  for (const engine::Value& piece : *pieces) {
    // An empty refusal means the piece may be given. The same rule decides the note in select()
    // and the last check in confirm(), so marks and button agree.
    if (TownSocial::gift_refusal(piece).empty()) continue;
    const ui::Rect2 t =
        tile_of({int(engine::get_int(piece, "x")), int(engine::get_int(piece, "y"))});
    const float x = t.position.x + c - 9, y = t.position.y + 9;
    list.add_disc({x, y}, 7, Color::rgb8(0x914538));
    list.add_line({x - 4, y}, {x + 4, y}, 2, engine::WHITE);
  }
}

// Creates no controls. mount() must run before select(), which uses the grid, preview and note
// without checking them.
BagGiftPicker::BagGiftPicker() : HBoxContainer("BagGiftPicker") {}

// Looks the bag up afresh on each call, so callers see its present state and should not keep the
// reference across changes to the player. Without a village or a bag it gives an empty 0 by 0
// grid, which spares callers a null check.
const ItemGridRecord& BagGiftPicker::_bag() const {
  static const ItemGridRecord none = Grid::create(0, 0);
  if (!sim) return none;
  const engine::Value* bag = engine::find(sim->player, "bag");
  return bag ? *bag : none;
}

void BagGiftPicker::mount(Village& village, ui::Control* footer, ui::Control* close_button) {
  sim = &village;
  set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  add_theme_constant_override("separation", 12);

  auto* left = SheetKit::card(this, "PACK_DEFAULT_NAME", true);
  left->parent_control()->set_stretch_ratio(1.75f);
  scroll = left->add_child(std::make_unique<ui::ScrollContainer>("BagScroll"));
  // Sideways scrolling is off because fit() adapts the columns to the width instead.
  scroll->set_horizontal_enabled(false);
  scroll->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  scroll->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  // The frame keeps to the grid's size; the scroll area stretches only this holder.
  auto* holder = scroll->add_child(std::make_unique<ui::VBoxContainer>("BagHolder"));
  holder->set_mouse_filter(ui::MouseFilter::IGNORE);
  grid = Board::mount_pack_frame(holder, std::make_unique<ui::PanelContainer>("BagFrame"),
                                 std::make_unique<GiftGrid>());
  const int bag_w = std::max(0, int(engine::get_int(_bag(), "w")));
  // A starting value until fit() knows the real width: a bag 12 wide starts with 8 columns, and an
  // empty one still gets 1, never 0.
  grid->display_columns = std::min(8, std::max(1, bag_w));
  grid->set_grid(_bag());
  grid->piece_pressed.connect(grid->tracker(), [this](int id) { select(id); });
  grid->set_focus_mode(ui::FocusMode::ALL);
  grid->input_filter = [this](engine::InputEvent& e) { return _navigate(e); };
  auto* hint = SheetKit::label(left, "TOWN_GIFT_MARK", 14, HudArt::MUTED);
  hint->set_autowrap(true);
  scroll->resized.connect(scroll->tracker(), [this] { fit(scroll->size().x); });

  auto* right = SheetKit::card(this, "TOWN_GIFT_SELECTED", true);
  preview = right->add_child(std::make_unique<ui::VBoxContainer>("Preview"));
  note = SheetKit::label(right, "", 17);
  note->set_name("Note");
  note->set_autowrap(true);

  auto button = std::make_unique<ui::Button>("Confirm");
  button->set_text("TOWN_GIFT_CONFIRM");
  confirm_button = footer->add_child(std::move(button));
  HudArt::dress_button(confirm_button, true, {18, 7});
  confirm_button->pressed.connect(confirm_button->tracker(), [this] { confirm(); });
  if (close_button) close_button->set_focus_neighbor_control(ui::SIDE_RIGHT, confirm_button);

  // The scroll area may have no width yet, in which case this does nothing and the resized signal
  // above does the fitting later.
  fit(scroll->size().x);
  // Must come after the note and button exist: it puts up the opening prompt and disables the
  // button.
  select(-1);
  if (game::Controls::mode() == game::Controls::PAD) grid->grab_focus(false);
}

// An area of 340 leaves a width of 320, which holds 6 columns of 53 pixels when the bag is at
// least 6 wide. A bag 4 wide would get 80 pixel cells and is held to 58.
void BagGiftPicker::fit(float area_width) {
  if (!grid || area_width < 64) return;
  const float width = std::max(48.0f, area_width - 20);
  const int bag_w = std::max(1, int(engine::get_int(_bag(), "w")));
  grid->display_columns = std::clamp(int(std::floor(width / 48)), 1, bag_w);
  grid->set_cell_size(std::clamp(int(std::floor(width / float(grid->display_columns))), 32, 58));
}

// Returns true when the event has been used. Accept chooses the piece under the cursor and moves
// the focus to the button if the piece can be given, so giving takes a second, separate press.
bool BagGiftPicker::_navigate(engine::InputEvent& event) {
  const engine::InputMap& map = engine::Input::current().map();
  if (map.event_is_action_pressed(event, "ui_accept", true)) {
    select(grid->pad_piece_id());
    if (!confirm_button->disabled()) confirm_button->grab_focus();
    return true;
  }
  if (!grid->step_pad_cursor(event)) return false;  // no direction, or off the grid
  select(grid->pad_piece_id());
  const Grid::Cell t = grid->pad_cell;
  // Keep the cursor's row in view.
  const float cell = float(grid->cell_size());
  // Uses the displayed row, which can differ from the bag's own row when fewer columns are shown
  // than the bag is wide.
  const float top = float(grid->visual_cell(t).y) * cell;
  // The smallest scroll that shows the whole row plus 6 pixels: a row at 300 with cells of 50 in a
  // view 200 high gives 156, so the scroll is kept within 156 and 300. If the view is shorter than
  // a cell, this exceeds `top`; the min() below then keeps the bounds of std::clamp in order, as
  // it requires.
  const float low = std::max(0.0f, std::ceil(top + cell + 6 - scroll->size().y));
  scroll->set_scroll_vertical(std::clamp(scroll->scroll_vertical(), std::min(low, top), top));
  return true;
}

// Handles both a choice and its clearing: a negative id, or one with no piece in the bag, shows
// the prompt and disables the button.
void BagGiftPicker::select(int id) {
  selected_id = id;
  const ItemPieceRecord* piece = id >= 0 ? Grid::find_piece(_bag(), id) : nullptr;
  // Remembered beside the id so that confirm() can notice when the id has come to stand for a
  // different item.
  selected_item = piece ? engine::get_text(*piece, "item") : std::string();
  grid->marked_ids = id >= 0 ? std::vector<int>{id} : std::vector<int>{};
  grid->queue_redraw();
  SheetKit::clear(preview);
  bool refused = false;
  if (!piece) {
    note->set_text("TOWN_CHOOSE_GIFT");
  } else {
    auto* row = SheetKit::row(preview);
    SheetKit::icon_tile(row, selected_item, 52, 40);
    const auto& names = Catalog::NAMES();
    const auto it = names.find(selected_item);
    // An item with no name in the catalogue, or a blank one, is shown by its id.
    auto* name = SheetKit::label(
        row, it == names.end() || it->second.empty() ? selected_item : it->second, 18);
    name->set_auto_translate(false);
    name->set_autowrap(true);
    // Wide enough for a short word, so a narrow card wraps between words, not letters.
    name->set_custom_minimum_size({72, 0});
    name->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    name->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
    const std::string refusal = TownSocial::gift_refusal(*piece);
    refused = !refusal.empty();
    // This refusal is shown under another message key; other refusals are themselves the key of
    // their message.
    if (refusal == "TOWN_GIFT_KEEP")
      note->set_text("TOWN_GIFT_NO_ITEM");
    else if (refused)
      note->set_text(refusal);
    else
      note->set_text(engine::format(engine::tr("TOWN_GIFT_ONE"), {Grid::amount(*piece)}));
  }
  note->add_theme_color_override("font_color", refused ? SheetKit::SEAL : HudArt::INK);
  if (confirm_button) confirm_button->set_disabled(!piece || refused);
}

void BagGiftPicker::confirm() {
  if (!confirm_button || confirm_button->disabled()) return;
  const ItemPieceRecord* piece = Grid::find_piece(_bag(), selected_id);
  // The bag may have changed since the choice, so the piece must still exist, be the same item and
  // still be acceptable. Otherwise the grid is reloaded, the choice dropped and nothing emitted.
  if (!piece || engine::get_text(*piece, "item") != selected_item ||
      !TownSocial::gift_refusal(*piece).empty()) {
    grid->set_grid(_bag());
    select(-1);
    return;
  }
  // Disabled before the signal, so a second press returns at the top, and a listener that calls
  // select() can enable the button again without this line undoing it.
  confirm_button->set_disabled(true);
  confirmed.emit(selected_id);
}

}  // namespace vellmar
