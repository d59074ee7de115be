// The fish journal's card grid: focus neighbours and the focused card's green outline.
#include "game/vellmar/ui/fishing/fish_card_focus.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/ui/canvas.hpp"
#include "engine/ui/containers.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

constexpr engine::Color OUTLINE = engine::Color::rgb8(0x26704a);

// Drawn over a card while it holds the focus: 3 px, 2 px inside its edge.
class FocusOutline : public ui::Control {
 public:
  // The mouse is ignored so that the outline, which covers the whole card, does not take the
  // card's clicks.
  explicit FocusOutline(const ui::Control& card) : Control("FocusOutline"), card_(card) {
    set_mouse_filter(ui::MouseFilter::IGNORE);
    set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  }

 protected:
  void _draw(ui::Canvas& canvas) override {
    if (!card_.has_focus()) return;
    const ui::vec2 s = size();
    // The inset takes 2 px from each side, so a size of 4 or less leaves nothing to draw. A 100 by
    // 60 card gets a 96 by 56 outline.
    if (s.x <= 4 || s.y <= 4) return;
    canvas.rect({{2, 2}, {s.x - 4, s.y - 4}},
                engine::RectStyle{engine::TRANSPARENT, 6.0f, 3.0f, OUTLINE});
  }

 private:
  // The card owns this outline as its child, so the reference does not outlive the card.
  const ui::Control& card_;
};

}  // namespace

// Can be called again after the cards change: neighbours are set anew and a card that has an
// outline keeps it. With no cards, the filter's neighbour is left as it was.
void connect_grid(ui::GridContainer* grid, ui::Control* filter, ui::Control* marker) {
  if (!grid) return;
  std::vector<ui::Control*> cards;
  for (std::size_t i = 0; i < grid->child_count(); ++i)
    if (auto* c = dynamic_cast<ui::Control*>(grid->child(i))) cards.push_back(c);
  if (cards.empty()) return;
  const int n = int(cards.size());
  // At least 1, since the column count divides below.
  const int columns = std::max(1, grid->columns());
  if (filter) filter->set_focus_neighbor_control(ui::SIDE_BOTTOM, cards.front());
  for (int i = 0; i < n; ++i) {
    ui::Control* card = cards[std::size_t(i)];
    card->set_focus_mode(ui::FocusMode::ALL);
    card->set_mouse_filter(ui::MouseFilter::PASS);
    const bool row_start = i % columns == 0;
    // The last card ends its row even when the row is short; its right neighbour is then itself,
    // so focus stays put.
    const bool row_end = i % columns == columns - 1 || i == n - 1;
    card->set_focus_neighbor_control(ui::SIDE_LEFT, row_start ? marker : cards[std::size_t(i - 1)]);
    card->set_focus_neighbor_control(ui::SIDE_RIGHT, row_end ? card : cards[std::size_t(i + 1)]);
    card->set_focus_neighbor_control(ui::SIDE_TOP,
                                     i < columns ? filter : cards[std::size_t(i - columns)]);
    const bool next_row = (i / columns + 1) * columns < n;
    ui::Control* down = card;
    // With 7 cards in 3 columns, card 3 goes down to 6, card 4 has nothing below (4 + 3 = 7) and
    // goes to the last card, 6, and card 6 stays on itself.
    if (next_row) down = i + columns < n ? cards[std::size_t(i + columns)] : cards.back();
    card->set_focus_neighbor_control(ui::SIDE_BOTTOM, down);
    bool outlined = false;
    for (std::size_t k = 0; k < card->child_count(); ++k)
      outlined = outlined || dynamic_cast<FocusOutline*>(card->child(k)) != nullptr;
    if (!outlined) card->add_child(std::make_unique<FocusOutline>(*card));
  }
}

}  // namespace vellmar
