// The pack screen's presses, drops and group drops between the bag, the hotbar and the second
// grid, and the details of a piece.
#include <algorithm>
#include <any>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/player/gear.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/grid/item_grid_pad.hpp"
#include "game/vellmar/ui/pack/personal_pack.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

bool is_pack(std::string_view item) { return Pack::PACKS().contains(std::string(item)); }

std::string item_name(std::string_view item) {
  // Falls back to the raw id when the item has no entry or its name is blank, so a message never
  // has a gap where the item should be.
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return it == names.end() || it->second.empty() ? std::string(item) : it->second;
}

bool wearable(std::string_view item) {
  // Just one accessory slot is asked about. Packs are a separate question, which is why _select
  // tests is_pack alongside this.
  return Gear::accepts("head", item) || Gear::accepts("body", item) ||
         Gear::accepts("accessory_1", item);
}

}  // namespace

// --- Pressing a piece ---------------------------------------------------------------------------

void PersonalPack::_select(int id, Board* grid) {
  // What a press means depends on the order below: the lesson first, then starter items, the
  // hotbar, packs on the shelf, the bag on its own, and last the plain exchange between bag and
  // shelf.
  if (!game || !grid) return;
  Village& sim = _sim();
  // During a lesson a press can do one thing only, the move to the hotbar cell the lesson has
  // named. Any other press is swallowed.
  if (lesson_running()) {
    PackLesson* lesson = game->lesson();
    if (lesson->allows_select(grid)) _drop(grid, id, lesson->designated_dest_cell(), -1, hotbar);
    return;
  }
  const ItemPieceRecord* found = Grid::find_piece(grid->board, id);
  if (!found) return;
  // Copied now, because found points into the grid and a refresh would invalidate it.
  const std::string item = engine::get_text(*found, "item");
  if (grid == shelf && site >= 0) {
    const BuildingRecord* house = sim.house(site);
    const auto& starters = Homestead::starter_items();
    // The move is the last operand on purpose: it runs only for a starter item in a starter house.
    // If it fails, the press carries on to the ordinary handling below.
    if (house && engine::get_bool(*house, "starter") &&
        std::find(starters.begin(), starters.end(), item) != starters.end() &&
        _drop(shelf, id, Pack::AUTO_PLACE, -1, hotbar))
      return;
  }
  if (grid == hotbar) {
    // Read before the move: every refresh replaces the grid the piece was found in.
    const int w = std::max(1, int(engine::get_int(hotbar->board, "w")));
    // Cells are numbered row by row. In a hotbar 8 wide, a piece at x 3, y 1 is slot 11.
    const int slot = int(engine::get_int(*found, "x")) + int(engine::get_int(*found, "y")) * w;
    // A press first tries to send the piece back to the bag. Only when that fails is its slot
    // selected, and the details then replace the message _drop left.
    if (_drop(hotbar, id, Pack::AUTO_PLACE, -1, bag)) return;
    hotbar_select(sim, slot);
    return _show_piece(id, hotbar);
  }
  // _drop refuses to put a pack into the bag, so a press on one leads to wearing it instead:
  // directly when it lies on the ground, otherwise through a swap button.
  if (grid == shelf && is_pack(item)) {
    if (!_near()) return;
    if (ground_cell >= 0) return _equip_bag(id);
    _refresh_returns();
    // Only the offer for the pressed piece stays visible, and the swap button is placed next to
    // it. The default of -1 keeps an offer without an id from matching a real piece.
    for (const Offer& o : offers_) {
      const bool mine = o.from == shelf && engine::get_int(o.piece, "id", -1) == id;
      o.button->set_visible(mine);
      if (!mine) continue;
      auto* parent = o.button->parent_control();
      swap_ = parent->add_child(std::make_unique<engine::ui::Button>(
          "Swap", engine::format(engine::tr("BUYBACK_SWAP"), {item_name(item)})));
      swap_->set_auto_translate(false);
      swap_->pressed.connect(tracker(), [this, id] { _equip_bag(id); });
    }
    shelf->marked_ids = {id};
    shelf->queue_redraw();
    _say(engine::tr("BUYBACK_PACK_HELP"));
    if (swap_) {
      engine::ui::ScrollContainer::reveal(swap_);
      // Focus moves only if the shelf's cursor was showing, so a mouse press does not pull the
      // focus away.
      if (shelf->cursor_visible()) swap_->grab_focus();
    }
    return;
  }
  // The ground counts as no second grid here, because _drop accepts nothing onto it. Presses in
  // the bag then mean wear or send to the hotbar.
  if (grid == bag && (!second_grid() || ground_cell >= 0)) {
    if (wearable(item) || is_pack(item)) {
      _show_piece(id, bag);
      if (wearable(item) && wear_) {
        engine::ui::ScrollContainer::reveal(wear_);
        if (bag->cursor_visible()) wear_->grab_focus();
      }
      return;
    }
    // With no room in the hotbar, the press shows the piece's details instead.
    if (!_drop(bag, id, Pack::AUTO_PLACE, -1, hotbar)) _show_piece(id, bag);
    return;
  }
  if (grid == bag)
    _drop(bag, id, Pack::AUTO_PLACE, -1, shelf);
  else if (grid == shelf)
    _drop(shelf, id, Pack::AUTO_PLACE, -1, bag);
}

// --- Dropping one piece --------------------------------------------------------------------------

bool PersonalPack::_drop(Board* source, int id, Cell cell, int quantity, Board* target) {
  // Presses, drags and the pad all end here. The result is true only if something really moved,
  // and _select uses that to choose its fallback.
  if (!game || !source || !target) return false;
  if (lesson_running() && !game->lesson()->allows_drop(source, id, target, cell)) return false;
  Village& sim = _sim();
  PlayerRecord& player = sim.player;
  // Moves touching the hotbar have three forms: within it, to or from the bag, and to or from the
  // shelf. The last needs a second grid that is not the ground and a player who is near. Whatever
  // fits none of them leaves moved false and gets the no-room message.
  if (source == hotbar || target == hotbar) {
    bool moved = false;
    if (source == hotbar && target == hotbar) {
      moved = reposition_hotbar(sim, id, cell, quantity);
    } else if (source == bag || target == bag) {
      moved = move_hotbar(sim, source == bag ? "bag" : "hotbar", id, cell, quantity);
    } else if (ground_cell < 0 && second_grid() && _near()) {
      ItemGridRecord* stock = _shelf_grid();
      // References, so that the transfer changes the village's own records; the refresh afterwards
      // brings the boards into line.
      ItemGridRecord& from = source == hotbar ? player["hotbar"] : *stock;
      ItemGridRecord& to = source == hotbar ? *stock : player["hotbar"];
      const ItemPieceRecord* piece = Grid::find_piece(from, id);
      // Packs may not pass between the hotbar and the shelf in either direction.
      if (piece && !is_pack(engine::get_text(*piece, "item"))) {
        moved = Pack::transfer(from, to, id, false, cell, 0, quantity);
        if (moved) _moved_stock();
      }
    }
    _say(engine::tr(moved ? "PACK_MOVED" : "PACK_STACK_NO_ROOM"));
    refresh();
    return moved;
  }
  // From here on only the bag and the shelf take part; any other board is turned away without a
  // message.
  const auto ours = [this](Board* b) { return b == bag || b == shelf; };
  if (!ours(source) || !ours(target)) return false;
  if ((source == shelf || target == shelf) && !_near()) return false;
  const ItemPieceRecord* piece = Grid::find_piece(source->board, id);
  if (!piece) return false;
  // Taken before the move, since the piece may no longer be there when the message is put
  // together.
  const std::string item = engine::get_text(*piece, "item");
  bool moved = false;
  // A piece from the ground is picked up by take_ground_item and not by a grid transfer. A pack is
  // refused here because it has to be worn whole.
  if (ground_cell >= 0 && source == shelf && target == bag) {
    if (is_pack(item)) {
      _say(engine::tr("PACK_WEAR_GROUND"));
      refresh();
      return false;
    }
    // The automatic placement marker becomes an empty optional; a definite cell is passed on as it
    // is.
    const std::optional<Grid::Cell> at =
        cell == Pack::AUTO_PLACE ? std::nullopt : std::optional<Grid::Cell>(cell);
    moved = take_ground_item(sim, ground_cell, id, at, 0, quantity);
  } else if (ground_cell >= 0 && target == shelf) {
    // This refuses every drop onto the ground grid, including one that started there.
    _say(engine::tr("PACK_DRAG_GROUND"));
    refresh();
    return false;
  } else if (is_pack(item) && target == bag) {
    _say(engine::tr("PACK_NO_NESTING"));
    refresh();
    return false;
  } else {
    // For a move within one grid, from and to are the same record, and source == target tells the
    // transfer so. Bag to bag, for example, passes player["bag"] twice with true.
    ItemGridRecord& from = source == bag ? player["bag"] : *_shelf_grid();
    ItemGridRecord& to = target == bag ? player["bag"] : *_shelf_grid();
    moved = Pack::transfer(from, to, id, source == target, cell, 0, quantity);
    if (moved) _moved_stock();
  }
  _say(moved ? engine::format(engine::tr("PACK_PUT_AWAY"), {item_name(item)})
             : engine::tr("PACK_NO_SPACE_HERE"));
  refresh();
  return moved;
}

// --- Dropping a group ----------------------------------------------------------------------------

void PersonalPack::_drop_group(Board* source, const std::vector<int>& ids, Cell offset,
                               Board* target) {
  (void)offset;  // a group is packed into the first free room wherever it was dropped
  // Lessons deal with single pieces, so group moves are off while one runs.
  if (!game || lesson_running()) return;
  const auto ours = [this](Board* b) { return b && (b == bag || b == hotbar || b == shelf); };
  if (!ours(source) || !ours(target)) return;
  // All ids are checked before anything moves, so one pack in the selection stops the whole group.
  // Towards the shelf packs are allowed.
  if (target == bag || target == hotbar) {
    for (int id : ids) {
      const ItemPieceRecord* piece = Grid::find_piece(source->board, id);
      if (piece && is_pack(engine::get_text(*piece, "item"))) {
        _say(engine::tr("PACK_SELECT_ONE"));
        refresh();
        return;
      }
    }
  }
  if ((source == shelf || target == shelf) && !_near()) return;
  Village& sim = _sim();
  bool moved = false;
  if (ground_cell >= 0) {
    // On the ground only picking up into the bag is possible; other directions leave moved false
    // and end in the no-room message.
    if (source == shelf && target == bag) moved = take_ground_group(sim, ground_cell, page, ids);
  } else {
    // The explicit reference return type matters: without it the lambda would return copies and
    // the transfer would change those. The check above leaves only three boards, so the last
    // return can only mean the shelf.
    const auto grid_of = [&](Board* b) -> ItemGridRecord& {
      if (b == bag) return sim.player["bag"];
      if (b == hotbar) return sim.player["hotbar"];
      return *_shelf_grid();
    };
    moved = Pack::transfer_group(grid_of(source), grid_of(target), ids);
    if (moved) _moved_stock();
  }
  if (moved) {
    // The selection is cleared only on success, so after a failed move the player can try the same
    // group elsewhere.
    source->clear_selection();
    _say(engine::format(engine::tr("PACK_MOVED_CELLS"), {int(ids.size())}));
  } else {
    _say(engine::tr("PACK_GROUP_NO_ROOM"));
  }
  refresh();
}

// --- Details of a piece --------------------------------------------------------------------------

void PersonalPack::_show_piece(int id, Board* grid) {
  if (!grid) return;
  const ItemPieceRecord* piece = Grid::find_piece(grid->board, id);
  if (!piece) return;
  // Only a piece in the bag becomes the selected one; showing details from the hotbar or shelf
  // leaves the selection alone.
  if (grid == bag) selected_piece = id;
  const std::string item = engine::get_text(*piece, "item");
  std::string text = engine::format(
      engine::tr("PACK_STACK"), {item_name(item), Grid::amount(*piece), Grid::stack_limit(item)});
  // A watering can gets a second line with its water against its capacity.
  if (item == "watering_can")
    text += "\n" + engine::format(engine::tr("PACK_WATER_LEFT"),
                                  {engine::get_int(*piece, "water"), Homestead::can_capacity()});
  if (is_pack(item)) text += "\n" + engine::tr("PACK_WEAR_WHOLE");
  _say(std::move(text));
  refresh();
}

// --- Drag hooks ----------------------------------------------------------------------------------

bool PersonalPack::_can_start_drag(Board* grid, const ItemPieceRecord* piece) {
  // Outside a lesson any drag may begin; whether it can end somewhere is settled at the drop.
  if (!lesson_running()) return true;
  return game->lesson()->allows_drag(grid, piece);
}

bool PersonalPack::_can_drop_at(Board* source, const GridDragRecord& data, Cell cell,
                                Board* target) {
  if (!lesson_running()) return true;
  // Refused here as well, matching _drop_group, so a group does not look droppable during a
  // lesson.
  if (data.ids) return false;
  // The same question _drop asks, so what is shown during the drag agrees with what happens on
  // release.
  return game->lesson()->allows_drop(source, data.id, target, cell);
}

void PersonalPack::_moved_stock() {
  Village& sim = _sim();
  // Called after each successful direct transfer to or from the village's records. The raised
  // revision marks the change, and the cache is emptied because its entries were worked out from
  // the earlier contents.
  ++sim.inventory_revision;
  sim.fit_cache.clear();
}

}  // namespace vellmar
