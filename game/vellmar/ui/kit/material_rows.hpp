// The material rows of the village's sheets: the copper, wood and rock a quote asks drawn as
// sample pieces with what is held and what is missing, the red pills of what a budget plan is
// short of, and the styled caption and item icon the book's pages share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/types.hpp"
#include "engine/ui/geometry.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/village/construction_budget.hpp"

namespace engine::ui {
class Control;
class FlowContainer;
class Label;
class TextureRect;
class VBoxContainer;
}  // namespace engine::ui

namespace vellmar {

class Board;
class Village;

namespace Materials {

// The translucent grey-beige over the sample pieces the holdings do not cover.
inline constexpr engine::Color MISSING_TINT{0.80f, 0.75f, 0.66f, 0.45f};

// The measures of the full rows (a building's upgrade page) and the compact ones (the
// catalogue's list of buildings).
struct RowSizes {
  float spacing;
  float points;       // title, amount, held and state
  float title_width;  // least width of the title
  engine::ui::vec2 pieces;  // least size of the box of pieces
  float copper_icon;
  int cell;           // of a sample piece
  float state_width;  // least width of the state
};
inline constexpr RowSizes FULL{14, 16, 34, {160, 40}, 29, 24, 60};
inline constexpr RowSizes COMPACT{8, 13, 34, {101, 26}, 21, 16, 40};

// "MAT_COINS" for copper, else the item's display name (the id when it has none).
std::string title(std::string_view item);
// What a quote ({"cost" or "copper", "wood", "rock"}) asks, in the rows' order: copper always
// (0 without a cost), then wood and rock when above 0.
std::vector<std::pair<std::string, std::int64_t>> amounts(const engine::Value& quote);
// What counts as held of a material: copper the cash; for a new building everything the village
// could build with (stores, the bag and hotbar, goods on their way); otherwise what the budget
// would pay one unit from (the bag, the hotbar and every building's stock but the manor's).
std::int64_t available(Village& sim, std::string_view item, bool new_build = false);

// Nothing when the plan misses nothing; else a flowing row named `name` with one red pill per
// missing material: its title (coins for copper), two spaces and the shortfall.
engine::ui::FlowContainer* shortages(engine::ui::Control* parent, const Village& sim,
                                     const Budget::Plan& plan,
                                     const std::string& name = "BudgetShortages");

// A label of the text, size and ink that lets the pointer through.
engine::ui::Label* caption(engine::ui::Control* parent, std::string words, float points = 15,
                           engine::Color color = HudArt::INK);
// The item's icon in a square of `pixels`, its proportions kept and centred; lets the pointer
// through.
engine::ui::TextureRect* icon(engine::ui::Control* parent, std::string_view item, float pixels);
// A board just large enough for one piece of the item, holding one unit, in the pack's finished
// look with cells of `cell_size`.
Board* sample_piece(engine::ui::Control* parent, std::string_view item, int cell_size);

// One row per material of the quote (copper, wood, rock): its title; a box named by the
// material and "Pieces" with the copper coin and the amount, or one sample piece per unit
// needed, those from the held count on in the missing tint; "MAT_HELD"; and "MAT_READY" in
// green or "MAT_MISSING" in red. Held counts come from `report` when one is given, else from
// `available`. Answers the column holding the rows ("MaterialRows").
engine::ui::VBoxContainer* list_rows(engine::ui::Control* parent, Village& sim,
                                     const engine::Value& quote, bool compact = false,
                                     bool new_build = false,
                                     const Budget::Plan* report = nullptr);

}  // namespace Materials

}  // namespace vellmar
