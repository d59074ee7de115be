// The pack screen's sell-back lists: an offer button for every pack and spare tool, and selling
// in two presses (the first asks, the second on the same button sells).
#include <memory>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/labour/player_packs.hpp"
#include "game/vellmar/player/buyback.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/pack/personal_pack.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// Builds one sell button for each pack and returnable tool in the bag, the hotbar and the second
// grid, and carries out the sale. _refresh_returns throws away all offers and rebuilds them on
// each full refresh, which also forgets a first press. _buyback finds the offer by its button,
// asks on the first press and sells on the second, by piece id from the ground or through
// Buyback::buy from a grid. After a sale or a refusal it refreshes, so offers and button pointers
// are valid only until then.
bool is_pack(std::string_view item) { return Pack::PACKS().contains(std::string(item)); }

}  // namespace

std::string PersonalPack::sale_name(const ItemPieceRecord& piece) {
  const std::string item = engine::get_text(piece, "item");
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  std::string name = it == names.end() || it->second.empty() ? item : it->second;
  // Only the rod shows more than its name: its level, where a missing level or 0 reads as 1, and
  // the float if it is wide or steady.
  if (item != "fishing_rod") return name;
  name +=
      " Lv." + std::to_string(std::max<std::int64_t>(1, engine::get_int(piece, "rod_level", 1)));
  const std::string fl = engine::get_text(piece, "float");
  if (fl == "wide")
    name += " (" + engine::tr("ITEM_FLOAT_WIDE") + ")";
  else if (fl == "steady")
    name += " (" + engine::tr("ITEM_FLOAT_STEADY") + ")";
  return name;
}

engine::ui::TextureInfo PersonalPack::fitted(engine::ui::TextureInfo icon, float pixels) {
  const float longest = std::max(icon.size.x, icon.size.y);
  // Scales by the longer side and keeps the shape: 64 by 32 fitted to 40 becomes 40 by 20. An
  // empty icon or one without size is returned unchanged.
  if (icon && longest > 0.0f) icon.size *= pixels / longest;
  return icon;
}

std::vector<engine::ui::Button*> PersonalPack::return_buttons() const {
  std::vector<engine::ui::Button*> out;
  for (const Offer& o : offers_) out.push_back(o.button);
  return out;
}

void PersonalPack::_add_offer(const ItemPieceRecord& piece, Board* from) {
  const std::string item = engine::get_text(piece, "item");
  Offer offer;
  offer.from = from;
  offer.piece = piece;
  offer.pack = is_pack(item);
  // The quoted price depends on the item and the day, not on this piece's level or contents.
  const std::int64_t price = Economy::sale_price(_sim(), item, _sim().day);
  offer.text = engine::format(engine::tr("PACK_RECYCLE"), {sale_name(piece), price});
  if (offer.pack) {
    const engine::Value* pocket = engine::find(piece, "pocket");
    const engine::Value* held = pocket ? engine::find(*pocket, "pieces") : nullptr;
    // A pack without a pocket, or with one that has no piece list, counts as holding 0.
    const int inside = held && held->is_array() ? int(held->size()) : 0;
    offer.text += "\n" + engine::format(engine::tr("BUYBACK_INSIDE"), {inside});
  }
  // Offers from the second grid go beside it; those from the bag and hotbar share the tool row,
  // which stays hidden until it gets its first button.
  engine::ui::Control* parent = from == shelf ? static_cast<engine::ui::Control*>(pack_returns_)
                                              : static_cast<engine::ui::Control*>(tool_row_);
  auto* button = parent->add_child(std::make_unique<engine::ui::Button>("Return", offer.text));
  button->set_auto_translate(false);
  button->set_icon(fitted(HudArt::item_icon(item), 30));
  button->set_custom_minimum_size({0, 42});
  button->pressed.connect(tracker(), [this, button] { _buyback(button); });
  offer.button = button;
  offers_.push_back(std::move(offer));
  if (from != shelf) tool_row_->show();
}

void PersonalPack::_refresh_returns() {
  // Cleared before the buttons go, as it points at one of them. Any refresh between two presses
  // therefore makes the player confirm again.
  pending_return = nullptr;
  if (shelf) {
    shelf->marked_ids.clear();
    shelf->queue_redraw();
  }
  // Offers point at the buttons in the two lists below, so they are dropped together with them.
  offers_.clear();
  swap_ = nullptr;
  SheetKit::clear(pack_returns_);
  SheetKit::clear(tool_row_);
  tool_row_->hide();
  if (!game || lesson_running()) return;
  Village& sim = _sim();
  PlayerRecord& player = sim.player;
  for (const char* key : {"bag", "hotbar"}) {
    engine::Value* pieces = engine::find(player[key], "pieces");
    if (!pieces || !pieces->is_array()) continue;
    for (engine::Value& piece : *pieces) {
      if (!is_pack(engine::get_text(piece, "item")) && !Buyback::can_return_tool(player, piece))
        continue;
      // Runs before the offer is made, because the offer reads the pocket to count what is inside.
      Pack::hold(piece);
      _add_offer(piece, std::string(key) == "bag" ? bag : hotbar);
    }
  }
  if (!second_grid()) return;
  if (ground_cell >= 0) {
    // Ground piles are offered by their id; only packs are sold from the ground.
    const engine::Value* shown = engine::find(shelf->board, "pieces");
    if (!shown || !shown->is_array()) return;
    for (const engine::Value& piece : *shown)
      if (is_pack(engine::get_text(piece, "item"))) _add_offer(piece, shelf);
    return;
  }
  // Null when the building is gone; no offers are made then.
  ItemGridRecord* stock = _shelf_grid();
  engine::Value* pieces = stock ? engine::find(*stock, "pieces") : nullptr;
  if (!pieces || !pieces->is_array()) return;
  for (engine::Value& piece : *pieces) {
    if (!is_pack(engine::get_text(piece, "item")) && !Buyback::can_return_tool(player, piece))
      continue;
    Pack::hold(piece);
    _add_offer(piece, shelf);
  }
}

void PersonalPack::_buyback(engine::ui::Button* button) {
  if (!game || !button || lesson_running() || !button->is_visible_in_tree()) return;
  Offer* offer = nullptr;
  for (Offer& o : offers_)
    if (o.button == button) offer = &o;
  // Reach matters only for the second grid; the bag and hotbar are always with the player.
  if (!offer || (offer->from == shelf && !_near())) return;
  Village& sim = _sim();
  // Refused before the question is asked, so a pack cannot even reach the confirming press while
  // no pack is worn.
  if (offer->pack && engine::get_int(sim.player["bag"], "w") <= 0) {
    _say(engine::tr("BUYBACK_WEAR_FIRST"));
    return;
  }
  const std::string name = sale_name(offer->piece);
  if (button != pending_return) {
    // Only one button asks at a time: the one asked before gets its own text back. With none
    // pending, no button matches.
    for (const Offer& o : offers_)
      if (o.button == pending_return) o.button->set_text(o.text);
    pending_return = button;
    button->set_text(engine::format(engine::tr("BUYBACK_CONFIRM"), {name}));
    _say(engine::tr(ground_cell >= 0 ? "PACK_GROUND_OPTIONS"
                    : offer->pack    ? "BUYBACK_PACK_HELP"
                                     : "BUYBACK_TOOL_HELP"));
    // Leaves without refresh, which would clear pending_return and rebuild the buttons, so the
    // second press could never sell.
    return;
  }
  const std::int64_t before = sim.copper;
  std::string refusal;
  const bool from_ground = ground_cell >= 0 && offer->from == shelf;
  if (from_ground) {
    const int id = int(engine::get_int(offer->piece, "id", -1));
    // The pile may have changed since the offer was made, so the piece is looked up again by its
    // id. An empty item means it is no longer there, which is told apart from a lack of space.
    if (engine::get_text(ground_piece(sim, ground_cell, id), "item").empty())
      refusal = "BUYBACK_CHANGED";
    else if (!recycle_ground_pack(sim, ground_cell, id))
      refusal = "PACK_RECYCLE_NO_SPACE";
  } else {
    // Reading through _shelf_grid is valid here: the ground was handled above, and _near has just
    // confirmed the chest or the house.
    ItemGridRecord& source = offer->from == bag      ? sim.player["bag"]
                             : offer->from == hotbar ? sim.player["hotbar"]
                                                     : *_shelf_grid();
    refusal = Buyback::buy(sim, source, offer->piece);
  }
  if (!refusal.empty()) {
    _say(engine::tr(refusal));
  } else {
    // Reports what was really paid, as the change in copper: 40 before and 52 after reads as 12.
    _say(engine::format(engine::tr("BUYBACK_DONE"), {name, sim.copper - before}));
    game->clock_changed();
    if (from_ground) game->notice(engine::tr("PACK_RECYCLED"));
  }
  // After the last pile is sold nothing is left to show, so the screen and its tab close instead
  // of refreshing.
  if (ground_cell >= 0 && ground_pages(sim, ground_cell) == 0) {
    hide();
    game->close_pack_tab();
    return;
  }
  // Rebuilds the offers and their buttons, so offer and button must not be used after this call.
  refresh();
}

}  // namespace vellmar
