// Small builders the town's trade and book sheets share: a row of controls, a card grid, a plain
// label, and an item's shown name.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/types.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"

namespace vellmar::town_sheet {

// An item's name in the player's language, or its id when the catalogue names it nothing.
inline std::string item_name(std::string_view id) {
  const auto& names = Catalog::NAMES();
  const auto it = names.find(id);
  return it != names.end() && !it->second.empty() ? it->second : std::string(id);
}

inline engine::ui::HBoxContainer* hbox(engine::ui::Control* parent, const char* name,
                                      int separation = 8) {
  auto* r = parent->add_child(std::make_unique<engine::ui::HBoxContainer>(name));
  r->add_theme_constant_override("separation", separation);
  return r;
}

// Cards `columns` across, 10 apart, as wide as the sheet.
inline engine::ui::GridContainer* card_grid(engine::ui::Control* parent, const std::string& name,
                                            int columns) {
  auto* grid = parent->add_child(std::make_unique<engine::ui::GridContainer>(name, columns));
  grid->add_theme_constant_override("h_separation", 10);
  grid->add_theme_constant_override("v_separation", 10);
  grid->set_size_flags_horizontal(engine::ui::SIZE_EXPAND_FILL);
  return grid;
}

// A label whose words are already in the player's language.
inline engine::ui::Label* plain(engine::ui::Control* parent, const std::string& words,
                                const char* name, float points, engine::Color ink = HudArt::INK,
                                bool wrap = false) {
  engine::ui::Label* l = SheetKit::label(parent, words, points, ink);
  l->set_name(name);
  l->set_auto_translate(false);
  if (wrap) l->set_autowrap(true);
  return l;
}

}  // namespace vellmar::town_sheet
