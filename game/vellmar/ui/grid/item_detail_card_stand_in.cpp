// Stand-in for the item detail card (work activities): a small paper card with the piece's name
// and today's sale price, shown while the pointer rests on a watched control and hidden when it
// leaves. The issue that builds the card replaces this file and keeps the header's interface.
#include <algorithm>
#include <memory>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/ui/grid/item_detail_card.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

ItemDetailCard::ItemDetailCard() : PanelContainer("ItemDetailCard") {
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  label_ = add_child(std::make_unique<engine::ui::Label>("Text"));
  label_->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  hide();
}

std::string ItemDetailCard::card_text(const Village& sim, const ItemPieceRecord& piece) {
  const std::string item = engine::get_text(piece, "item");
  if (item.empty()) return {};
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  const std::string name = it == names.end() || it->second.empty() ? item : it->second;
  return name + "\n" +
         engine::format(engine::tr("ITEM_CARD_PRICE"), {Economy::sale_price(sim, item, sim.day)});
}

void ItemDetailCard::show_piece(const Village& sim, const ItemPieceRecord& piece, vec2 at) {
  const std::string item = piece.is_object() ? engine::get_text(piece, "item") : std::string();
  if (item.empty()) return _hide();
  if (item != item_) {
    item_ = item;
    text_ = card_text(sim, piece);
    static_cast<engine::ui::Label*>(label_)->set_text(text_);
  }
  // Beside the pointer, turned to its other side where the card would leave the screen (the belt
  // sits on the bottom edge).
  const vec2 card = combined_minimum_size();
  vec2 spot = at + vec2{16.0f, 16.0f};
  if (const engine::ui::Gui* g = gui()) {
    const vec2 screen = g->canvas_size();
    if (spot.x + card.x > screen.x) spot.x = std::max(0.0f, at.x - 16.0f - card.x);
    if (spot.y + card.y > screen.y) spot.y = std::max(0.0f, at.y - 16.0f - card.y);
  }
  set_position(spot);
  show();
}

void ItemDetailCard::watch(engine::ui::Control* control, const Village& sim, Resolve resolve) {
  if (control && resolve) watched_.push_back({control, &sim, std::move(resolve)});
}

void ItemDetailCard::forget_watches() {
  watched_.clear();
  _hide();
}

void ItemDetailCard::_hide() {
  item_.clear(), text_.clear();
  hide();
}

// The watched control under the pointer answers what lies there; nothing under it hides the card.
void ItemDetailCard::_process(double dt) {
  (void)dt;
  engine::ui::Gui* g = gui();
  if (!g) return;
  const vec2 mouse = g->mouse_position();
  for (const Watched& w : watched_) {
    engine::ui::Control* c = w.control.get();
    if (!c || !c->is_visible_in_tree() || !c->global_rect().has_point(mouse)) continue;
    const ItemPieceRecord piece = w.resolve(mouse - c->global_position());
    if (piece.is_object() && !engine::get_text(piece, "item").empty())
      return show_piece(*w.sim, piece, mouse);
  }
  if (visible()) _hide();
}

void ItemDetailCard::watch_grid(Board* grid, const Village& sim) {
  if (!grid) return;
  grid->show_item_names = false;
  watch(grid, sim, [grid](vec2 local) {
    const ItemPieceRecord* piece = grid->piece_at_point(local);
    return piece ? *piece : ItemPieceRecord();
  });
}

}  // namespace vellmar
