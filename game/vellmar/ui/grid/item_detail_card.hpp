// The item card, the game-wide tooltip of goods: resting the pointer on a piece of a watched
// grid or item tile shows, beside the pointer, a paper card with the item's name, kind and
// quality, the stack against its limit, its description, what it is for and its figures, and
// what the merchant pays for it. One per village scene; every screen that shows goods binds its
// grids and tiles to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/gui.hpp"
#include "game/vellmar/data/grid.hpp"

namespace engine::ui {
class Label;
class TextureRect;
}  // namespace engine::ui

namespace vellmar {

class Board;
class Village;

class ItemDetailCard : public engine::ui::PanelContainer {
 public:
  using vec2 = engine::ui::vec2;
  // The piece under a local point of the watched control; an empty or itemless record for none.
  using Resolve = std::function<ItemPieceRecord(vec2 local)>;
  // The day whose prices the watched goods fetch (the consignment crate's quote day).
  using QuoteDay = std::function<std::int64_t()>;

  // The card's corner from the pointer, and how close it may come to the visible area's edges.
  static constexpr vec2 OFFSET{16.0f, 14.0f};
  static constexpr float EDGE = 6.0f;
  // The least width of the card's content.
  static constexpr float CONTENT_WIDTH = 300.0f;
  // The conversion a raw good goes through, by item.
  static const std::map<std::string, std::string, std::less<>>& STATS();

  ItemDetailCard();
  ~ItemDetailCard() override;

  // Binds the card to `source`: its pointer motion (not with a touch screen) and inspection taps
  // show the card for the piece `resolve` finds there; the touch layer's long press does the same
  // through the "inspect_item" and "dismiss_item" tags. Goods are priced on `quote_day`'s day,
  // on today without one. Leaving, hiding or removing the source, a button press that is no
  // inspection, a drag and a pause hide the card.
  void watch(engine::ui::Control* source, const Village& sim, Resolve resolve,
             QuoteDay quote_day = {});
  // The same for a grid view, whose own item names go off; it resolves through the view.
  void watch_grid(Board* grid, const Village& sim, QuoteDay quote_day = {});
  // Drops the watch of one source (a screen binding its grids again), or every watch, before
  // the screens bind again to another village.
  void unwatch(const engine::ui::Control* source);
  void forget_watches();
  std::size_t watch_count() const { return watched_.size(); }

  // Shows the card for what lies at a local point of a watched source: false (and hidden, when
  // the card was that source's) when nothing does.
  bool show_at(engine::ui::Control* source, vec2 local);
  // Fills and lays the card out for a piece: `price` below 0 is unsaleable, `price_label` a key
  // ("" for none), `total` below 0 no total line. The same description again changes nothing.
  void describe_piece(const ItemPieceRecord& piece, std::int64_t price,
                      const std::string& price_label, std::int64_t total);
  // Puts the card beside a point of its parent, turned away from the edges it would cross.
  void place_near(vec2 point);
  // The corner for a card of `card` size beside `pointer` within an area of `area` size.
  static vec2 placement(vec2 pointer, vec2 card, vec2 area);

  // --- What it shows (tests, pictures and the bench read it) ---------------------------------
  const std::string& shown_item() const { return item_; }
  std::int64_t shown_price() const { return price_; }
  std::int64_t shown_quantity() const { return quantity_; }
  engine::ui::Control* owner() const { return owner_.get(); }
  // Times the lines were rebuilt.
  int describes() const { return describes_; }
  std::string name_text() const;
  std::string category_text() const;
  std::string stack_text() const;
  std::string description_text() const;
  std::string body_text() const;
  std::string price_text() const;
  std::string total_text() const;
  bool coin_shown() const;
  // Every line joined, head first.
  std::string shown_text() const;

 protected:
  void _enter_tree() override;
  void _exit_tree() override;
  void _process(double dt) override;

 private:
  struct Watched {
    engine::ui::ControlRef control;
    const Village* sim = nullptr;
    Resolve resolve;
    QuoteDay quote_day;
    Board* board = nullptr;  // when the source is a grid view
    std::unique_ptr<engine::Tracker> links;
  };
  Watched* _watched(const engine::ui::Control* source);
  void _on_input(Watched& w, const engine::InputEvent& event);
  void _hide_for(const engine::ui::Control* source);
  void _hide();
  void _build();
  void _fit();

  std::vector<std::unique_ptr<Watched>> watched_;
  std::string item_;
  std::int64_t price_ = 0, quantity_ = 0;
  std::uint64_t stamp_ = 0;
  int describes_ = 0;
  engine::ui::ControlRef owner_;
  std::unique_ptr<engine::Tracker> tree_links_;

  engine::ui::VBoxContainer* content_ = nullptr;
  engine::ui::TextureRect* icon_ = nullptr;
  engine::ui::Label* name_ = nullptr;
  engine::ui::Label* category_ = nullptr;
  engine::ui::Label* stack_ = nullptr;
  engine::ui::Label* description_ = nullptr;
  engine::ui::Label* body_ = nullptr;
  engine::ui::TextureRect* coin_ = nullptr;
  engine::ui::Label* price_line_ = nullptr;
  engine::ui::Label* total_ = nullptr;
  engine::ui::Control* head_ = nullptr;
  engine::ui::Control* foot_ = nullptr;
};

}  // namespace vellmar
