// The focus of the fish journal's card grid: keyboard and pad moves between the cards, the
// season filter above them and the journal's section entry on their left, and the focused
// card's outline.
#pragma once

namespace engine::ui {
class Control;
class GridContainer;
}  // namespace engine::ui

namespace vellmar {

// Wires the cards of `grid` (in its column count): the filter leads down to the first card; a
// card leads left to the previous one or, at a row's start, to `marker`; right to the next one
// (itself at a row's end and for the last card); up a row or to the filter; down a row, to the
// last card when the next row is shorter, or to itself. Nothing without cards.
void connect_grid(engine::ui::GridContainer* grid, engine::ui::Control* filter,
                  engine::ui::Control* marker);

}  // namespace vellmar
