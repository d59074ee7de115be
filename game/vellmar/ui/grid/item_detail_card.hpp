// The item detail card as screens bind it: watch a control or a grid and show what lies under
// the pointer. Stand-in for the item detail card of the work activities (see the .cpp).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/containers.hpp"
#include "engine/ui/gui.hpp"
#include "game/vellmar/data/grid.hpp"

namespace vellmar {

class Board;
class Village;

class ItemDetailCard : public engine::ui::PanelContainer {
 public:
  using vec2 = engine::ui::vec2;
  // The piece under a local point of the watched control; an empty or itemless record for none.
  using Resolve = std::function<ItemPieceRecord(vec2 local)>;

  ItemDetailCard();

  // Shows the card while the pointer rests on `control` (or on an inspect tap) over something
  // `resolve` answers.
  void watch(engine::ui::Control* control, const Village& sim, Resolve resolve);
  // The same for a grid's piece under the pointer; the grid's own tooltips go off.
  void watch_grid(Board* grid, const Village& sim);
  // Drops every watch, before the screens bind again to another village.
  void forget_watches();
  std::size_t watch_count() const { return watched_.size(); }

  // Shows the card for a piece near a point of the window; an itemless piece hides it.
  void show_piece(const Village& sim, const ItemPieceRecord& piece, vec2 at);
  const std::string& shown_item() const { return item_; }
  const std::string& shown_text() const { return text_; }

  // The card's text: the item's name and today's sale price.
  static std::string card_text(const Village& sim, const ItemPieceRecord& piece);

 protected:
  void _process(double dt) override;

 private:
  struct Watched {
    engine::ui::ControlRef control;
    const Village* sim;
    Resolve resolve;
  };
  void _hide();
  std::vector<Watched> watched_;
  std::string item_, text_;
  engine::ui::Control* label_ = nullptr;
};

}  // namespace vellmar
