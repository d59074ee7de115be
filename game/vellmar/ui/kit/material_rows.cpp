// The requirement rows of a quote, the shortage pills of a budget plan, and the caption, icon and
// sample piece the book's pages build with.
#include "game/vellmar/ui/kit/material_rows.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/flow_container.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Materials {

namespace ui = engine::ui;

// Copper is named by a translation key, other items by the catalogue. An item with no entry, or
// with an empty name there, is shown by its raw identifier.
std::string title(std::string_view item) {
  if (item == "copper") return engine::tr("MAT_COINS");
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return it == names.end() || it->second.empty() ? std::string(item) : it->second;
}

// Returns the rows in a fixed order: copper, wood, rock. A quote of 2 rock and 3 wood gives copper
// 0, wood 3, rock 2. Copper is listed even when it isn't asked for, wood and rock only when they
// are, and any other material is left out.
std::vector<std::pair<std::string, std::int64_t>> amounts(const engine::Value& quote) {
  // The budget keeps its amounts by name, where rock comes before wood; the rows read wood first.
  const std::map<std::string, std::int64_t> asked = Budget::amounts(quote);
  std::vector<std::pair<std::string, std::int64_t>> out;
  for (const char* material : {"copper", "wood", "rock"}) {
    const auto it = asked.find(material);
    if (it != asked.end()) out.emplace_back(material, it->second);
    else if (std::string_view(material) == "copper") out.emplace_back(material, 0);
  }
  return out;
}

// Copper is read straight from the village, and a new building counts its materials through
// construction_stock(). Otherwise a budget plan is made for the item and its "have" figure is
// used.
std::int64_t available(Village& sim, std::string_view item, bool new_build) {
  if (item == "copper") return sim.copper;
  if (new_build) return construction_stock(sim, item);
  engine::Value one = engine::Value::object();
  // The 1 just puts the item into the plan; what is returned is the stock the plan found, not
  // whether one piece is enough.
  one[std::string(item)] = 1;
  const Budget::Plan plan = Budget::plan(sim, one);
  const auto it = plan.have.find(std::string(item));
  return it == plan.have.end() ? 0 : it->second;
}

ui::FlowContainer* shortages(ui::Control* parent, const Village&, const Budget::Plan& plan,
                             const std::string& name) {
  // With nothing missing no row is made at all, so the parent gets no empty gap and the caller
  // must expect nullptr.
  if (!parent || plan.missing.empty()) return nullptr;
  auto* row = parent->add_child(std::make_unique<ui::FlowContainer>(name));
  for (const auto& [material, short_by] : plan.missing) {
    SheetKit::pill(row,
                   title(material) + "  " +
                       engine::format(engine::tr("MAT_MISSING"), {short_by}),
                   "red");
  }
  return row;
}

// The parent must not be null; unlike shortages(), this helper and the next two use it unchecked.
ui::Label* caption(ui::Control* parent, std::string words, float points, engine::Color color) {
  auto* l = parent->add_child(std::make_unique<ui::Label>("Caption", std::move(words)));
  l->add_theme_font_size_override("font_size", points);
  l->add_theme_color_override("font_color", color);
  l->set_mouse_filter(ui::MouseFilter::IGNORE);
  return l;
}

ui::TextureRect* icon(ui::Control* parent, std::string_view item, float pixels) {
  auto* t = parent->add_child(std::make_unique<ui::TextureRect>("Icon"));
  t->set_texture(HudArt::item_icon(item));
  t->set_ignore_texture_size(true);
  t->set_stretch_mode(ui::StretchMode::KEEP_ASPECT_CENTERED);
  // The square is reserved by the minimum size, so an item without an icon still holds its place
  // in the row.
  t->set_custom_minimum_size({pixels, pixels});
  t->set_size_flags_horizontal(ui::SIZE_SHRINK_CENTER);
  t->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  t->set_mouse_filter(ui::MouseFilter::IGNORE);
  return t;
}

// Shows one item as a board of a single cell, with names off and the pointer ignored so that it
// serves as a picture only.
Board* sample_piece(ui::Control* parent, std::string_view item, int cell_size) {
  auto* b = parent->add_child(std::make_unique<Board>("SamplePiece"));
  // Every item of the catalogue takes one cell.
  ItemGridRecord grid = Grid::create(1, 1);
  Grid::put_at(grid, item, engine::Value::object(), 1, {0, 0}, 1);
  b->pack_finish = true;
  b->show_item_names = false;
  b->set_cell_size(cell_size);
  b->set_grid(grid);
  b->set_mouse_filter(ui::MouseFilter::IGNORE);
  b->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  return b;
}

// Makes one line per entry of amounts(): title, pieces, amount held and state. Stock comes from
// the report when one is given, in which case new_build has no effect; without one, available() is
// asked for each material.
ui::VBoxContainer* list_rows(ui::Control* parent, Village& sim, const engine::Value& quote,
                             bool compact, bool new_build, const Budget::Plan* report) {
  const RowSizes& size = compact ? COMPACT : FULL;
  auto* column = parent->add_child(std::make_unique<ui::VBoxContainer>("MaterialRows"));
  column->add_theme_constant_override("separation", compact ? 4 : 8);
  const auto text = [&size](ui::Control* row, const char* name, std::string words,
                            engine::Color ink = HudArt::INK) {
    ui::Label* l = caption(row, std::move(words), size.points, ink);
    l->set_name(name);
    l->set_auto_translate(false);
    l->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
    return l;
  };
  for (const auto& [material, need] : amounts(quote)) {
    std::int64_t held = 0;
    if (report) {
      const auto it = report->have.find(material);
      // A material absent from the report counts as none held.
      held = it == report->have.end() ? 0 : it->second;
    } else {
      held = available(sim, material, new_build);
    }
    auto* row = column->add_child(std::make_unique<ui::HBoxContainer>(material + "Row"));
    row->add_theme_constant_override("separation", int(size.spacing));
    row->set_mouse_filter(ui::MouseFilter::IGNORE);
    // Fixed minimum widths for the title, the pieces and the state keep the columns aligned from
    // row to row.
    text(row, "Title", title(material))->set_custom_minimum_size({size.title_width, 0});
    auto* pieces = row->add_child(std::make_unique<ui::HBoxContainer>(material + "Pieces"));
    pieces->set_custom_minimum_size(size.pieces);
    pieces->add_theme_constant_override("separation", compact ? 2 : 3);
    pieces->set_mouse_filter(ui::MouseFilter::IGNORE);
    // Copper gets one icon and a number, as its amounts aren't drawn coin by coin; the other
    // materials get one board per unit, so a row grows with the need.
    if (material == "copper") {
      icon(pieces, "copper", size.copper_icon);
      text(pieces, "Amount", engine::format(engine::tr("MAT_AMOUNT"), {need}));
    } else {
      for (std::int64_t i = 0; i < need; ++i) {
        Board* piece = sample_piece(pieces, material, size.cell);
        // The held pieces come first and the rest are tinted. With 5 needed and 3 held, indexes 3
        // and 4 are tinted.
        if (i >= held) piece->set_modulate(MISSING_TINT);
      }
    }
    text(row, "Held", engine::format(engine::tr("MAT_HELD"), {held}))
        ->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    // Holding exactly the need is enough. With 5 needed and 3 held the state is red and reports 2
    // missing; a need of 0 with none held is ready.
    const bool ready = held >= need;
    ui::Label* state =
        text(row, "State",
             ready ? engine::tr("MAT_READY")
                   : engine::format(engine::tr("MAT_MISSING"), {need - held}),
             SheetKit::tone(ready ? "jade" : "red")[2]);
    state->set_custom_minimum_size({size.state_width, 0});
    state->set_horizontal_alignment(ui::HAlign::RIGHT);
  }
  return column;
}

}  // namespace vellmar::Materials
