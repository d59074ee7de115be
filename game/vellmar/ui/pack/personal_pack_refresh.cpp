// The pack screen's refresh after opening and after every action: grids, titles, buttons, gear,
// vitals, skills, the second grid and its pages, the sell-back lists and the recipe buttons.
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/labour/player_manor.hpp"
#include "game/vellmar/player/gear.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/ui/settings/control_guide.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/pack/personal_pack.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

using game::Controls;

// Redraws the whole pack screen from the village, the player record and the mode fields, keeping
// no game data of its own. The steps in refresh depend on each other: grids are set before
// selections are checked against them, and the second grid before the sell-back offers that read
// its board. If the second grid turns out to be an empty ground cell, the screen hides and the
// remaining steps are skipped. Layout comes near the end because it reads which cards are visible
// and how many cells the grids have. The small helpers turn item and slot ids into text and fall
// back to the raw id.
std::string item_name(std::string_view item) {
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return it == names.end() || it->second.empty() ? std::string(item) : it->second;
}

std::string slot_label(std::string_view slot) {
  for (const auto& [name, key] : Gear::LABELS)
    if (name == slot) return engine::tr(std::string(key));
  return std::string(slot);
}

// The worn backpack is stored under "pack_kind"; the other slots use their own name as the key. An
// empty text means nothing is worn.
std::string worn(const PlayerRecord& p, std::string_view slot) {
  return engine::get_text(p, slot == "backpack" ? "pack_kind" : slot);
}

// The tooltip of a recipe button, "" when it may be pressed.
std::string craft_block(const PlayerRecord& p, const Pack::Materials& needs) {
  // A recipe without materials counts as blocked, not as free.
  if (needs.empty()) return engine::tr("PACK_MATERIALS");
  const std::string short_of = Pack::missing_carried(p, needs);
  if (short_of.empty()) return {};
  return engine::format(engine::tr("WORK_LACKS_ITEM"), {Economy::result_name(short_of)});
}

}  // namespace

std::string PersonalPack::pack_title() const { return pack_title_ ? pack_title_->text() : ""; }

engine::ui::Label* PersonalPack::skill_label(int index) const {
  // An index outside the list throws, and so does a negative one, which turns into a huge unsigned
  // number.
  return skill_labels_.at(std::size_t(index));
}
float PersonalPack::skill_ratio(int index) const { return skill_ratios_.at(std::size_t(index)); }

void PersonalPack::_refresh_hotbar_heading() {
  if (!hotbar_heading_) return;
  if (Controls::mode() == Controls::TOUCH) {
    hotbar_heading_->set_text(engine::tr("PACK_HOTBAR_TOUCH"));
  } else if (Controls::mode() == Controls::PAD) {
    hotbar_heading_->set_text(engine::tr("PACK_HOTBAR_PAD"));
  } else {
    // Neither touch nor pad leaves the keyboard, whose caption comes from the current binding.
    hotbar_heading_->set_text(engine::format(engine::tr("PACK_HOTBAR_NUMBERS"),
                                             {ControlGuide::_control_caption("BIND_HOTBAR")}));
  }
}

void PersonalPack::refresh() {
  // Does nothing until the screen has been opened and built, so an early call is harmless.
  if (!game || !built_) return;
  Village& sim = _sim();
  PlayerRecord& p = sim.player;
  const bool touch = Controls::mode() == Controls::TOUCH;
  _refresh_hotbar_heading();
  bag->set_grid(p["bag"]);
  // A player record without a hotbar leaves the widget with the grid it had.
  if (engine::find(p, "hotbar")) hotbar->set_grid(p["hotbar"]);
  hotbar->active_slot = int(engine::get_int(p, "hotbar_slot"));
  hotbar->queue_redraw();
  store_->set_visible(_store_shown());
  bag->marked_ids.clear();
  // The selection lives on as an id only while that piece is still on the bag's board; sold, moved
  // or used up, it falls back to -1. This needs the grid set above, and the wear button below
  // relies on the result.
  if (Grid::find_piece(bag->board, selected_piece))
    bag->marked_ids = {selected_piece};
  else
    selected_piece = -1;
  bag->queue_redraw();

  // The craft card: the manor rows at the workbench, else the station's recipes.
  manor_rows_->set_visible(at_workbench);
  // _relayout reads this visibility: a visible craft card goes to the top of the left column, a
  // hidden one to its end.
  craft_card_->set_visible(at_workbench || !recipes_.empty());
  craft_title_->set_text(engine::tr(at_workbench ? "PACK_MANOR_BENCH" : "PACK_WORKSHOP"));
  if (at_workbench) {
    for (const auto& [item, button] : manor_buttons_) {
      button->set_custom_minimum_size({0, touch ? 48.0f : 36.0f});
      // Missing materials are named first, and the lock is reported only once they are all
      // carried. The station recipes further down test in the opposite order, ownership first.
      std::string block = craft_block(p, manor_ingredients(item));
      if (block.empty() && !manor_recipe_unlocked(sim, item))
        block = engine::tr("PACK_UNLOCK_RECIPE");
      button->set_disabled(!block.empty());
      button->set_tooltip_text(block.empty() ? engine::tr("PACK_MATERIALS") : block);
    }
  }
  game->refresh_belt();

  // A bag of width 0 stands for no pack worn; the badge and the bag's box are then hidden.
  const bool wearing = engine::get_int(p["bag"], "w") > 0;
  if (wearing) {
    const std::string kind = engine::get_text(p, "pack_kind");
    pack_title_->set_text(kind.empty() ? engine::tr("PACK_DEFAULT_NAME") : item_name(kind));
    SheetKit::update_pill(space_badge_,
                          engine::format(engine::tr("PACK_SPACE_BADGE"),
                                         {Grid::used_cells(p["bag"]), bag->capacity()}),
                          "amber");
  } else {
    pack_title_->set_text(engine::tr("PACK_NONE"));
  }
  space_badge_->set_visible(wearing);
  bag_box_->set_visible(wearing);
  touch_tools_->set_visible(touch);

  wallet_->set_text(engine::format(engine::tr("PACK_FUNDS"), {sim.copper}));
  // Rounded up, so 0.2 health shows as 1 and 0 appears only when nothing is left. A missing value
  // reads as 100 health or full stamina.
  vitals_->set_text(
      engine::format(engine::tr("PACK_VITALS"),
                     {int(std::ceil(engine::get_real(p, "health", 100))),
                      int(std::ceil(engine::get_real(p, "stamina", Homestead::max_stamina()))),
                      int(std::round(Homestead::max_stamina()))}));
  std::string run = Controls::hint(engine::format(engine::tr("RUN_KEY"), {std::string("Shift")}),
                                   engine::tr("RUN_PAD"), engine::tr("RUN_TOUCH"));
  run += "\n" + engine::tr("RUN_ROADS") + "\n" +
         engine::tr(engine::get_text(p, "accessory_1") == "travel_shoes" ? "RUN_SHOES_ACTIVE"
                                                                         : "RUN_SHOES");
  walking_->set_text(run);
  _refresh_skills();
  _refresh_gear();

  bool hidden = false;
  // Sets hidden when the ground cell has no page left. The screen is closed by then, so building
  // offers and laying out cards would be wasted.
  _refresh_shelf(hidden);
  if (hidden) return;
  _refresh_returns();

  const ItemPieceRecord* chosen = Grid::find_piece(p["bag"], selected_piece);
  bool fits = false;
  // One accepting slot is enough. With nothing selected, chosen is null and the button stays
  // disabled.
  for (const char* s : SLOTS)
    fits = fits || (chosen && Gear::accepts(s, engine::get_text(*chosen, "item")));
  wear_->set_disabled(!fits);
  take_off_->set_text(engine::tr("PACK_UNEQUIP") + slot_label(selected_slot));
  // For the backpack this follows the store button, whose visibility was set earlier in this call;
  // the other slots only need something worn.
  take_off_->set_disabled(selected_slot == "backpack" ? !store_->visible()
                                                      : worn(p, selected_slot).empty());
  for (const auto& [item, button] : recipes_) {
    button->set_custom_minimum_size({0, touch ? 48.0f : 36.0f});
    // _fill_recipes keeps only items found in PERSONAL_RECIPES and in a materials table, so these
    // lookups find their key. Any other way of filling recipes_ must hold to that, or at() throws.
    const VlRecipe* row = Pack::PERSONAL_RECIPES().at(item);
    const auto& table = Pack::RECIPES().contains(item) ? Pack::RECIPES() : Pack::PACK_RECIPES();
    std::string block =
        Economy::owns(sim, row) ? craft_block(p, table.at(item)) : engine::tr("PACK_UNLOCK_RECIPE");
    button->set_disabled(!block.empty());
    button->set_tooltip_text(block.empty() ? engine::tr("PACK_MATERIALS") : block);
  }
  // Needs the card visibility and grid sizes set above. The lesson hears of the change afterwards,
  // when everything is in place.
  _relayout();
  if (PackLesson* lesson = game->lesson()) lesson->on_pack_changed();
}

void PersonalPack::_refresh_skills() {
  const PlayerRecord& p = _sim().player;
  std::size_t i = 0;
  for (const auto& [id, name] : Skills::NAMES()) {
    // Labels are made elsewhere, so a skill beyond their number is left out instead of writing
    // past the end.
    if (i >= skill_labels_.size()) break;
    const auto& steps = Skills::thresholds(id);
    const int level = Skills::level(p, id);
    const std::int64_t xp = Skills::experience(p, id);
    std::string text;
    float ratio = 1.0f;
    // The level is also the index of the next threshold: with 5 steps, level 2 aims at steps[2],
    // and level 5 has none left and shows a full bar.
    if (level >= int(steps.size())) {
      text = engine::format(engine::tr("PACK_SKILL_LEVEL"), {name, level}) + " " +
             engine::tr("PACK_MAX_SKILL");
    } else {
      const std::int64_t next = steps[std::size_t(level)];
      text = engine::format(engine::tr("PACK_SKILL_LEVEL"), {name, level}) + " " +
             engine::format(engine::tr("PACK_SKILL_XP"), {xp, next});
      // Measured from zero experience, not from the previous threshold: 30 of 120 fills a quarter.
      // A threshold of 0 gives an empty bar instead of a division by zero.
      ratio = next > 0 ? float(double(xp) / double(next)) : 0.0f;
    }
    skill_labels_[i]->set_text(text);
    skill_ratios_[i] = ratio;
    ++i;
  }
  // The bars take their fill from skill_ratios_, so this follows the loop.
  _sync_skill_bars();
}

void PersonalPack::_refresh_gear() {
  const PlayerRecord& p = _sim().player;
  const engine::ui::TextureInfo glyphs = HudArt::texture("assets/vellmar/hud/equipment_slots");
  for (int i = 0; i < 4; ++i) {
    engine::ui::Button* b = slot_buttons_[std::size_t(i)];
    const std::string slot = SLOTS[i];
    const std::string item = worn(p, slot);
    // The worn item's icon; the slot's glyph when empty (or when the item has no icon).
    engine::ui::TextureInfo icon =
        item.empty() ? engine::ui::TextureInfo() : HudArt::item_icon(item);
    // The texture holds four glyphs side by side, in the order of SLOTS. Each takes a quarter of
    // the width: slot 2 starts at 0.5 and is 0.25 wide. Reordering SLOTS without the picture would
    // show wrong glyphs.
    if (!icon && glyphs) {
      icon = glyphs;
      icon.size = {glyphs.size.x / 4.0f, glyphs.size.y};
      icon.uv = {float(i) / 4.0f, 0.0f, 0.25f, 1.0f};
    }
    b->set_icon(fitted(icon, 40));
    b->set_accessible_name(slot_label(slot) + "  " +
                           (item.empty() ? engine::tr("PACK_EMPTY_SLOT") : item_name(item)));
    const bool chosen = slot == selected_slot;
    b->add_theme_stylebox_override(
        "normal", SheetKit::flat_box(chosen ? SheetKit::ROW_EDGE : SheetKit::ROW_FILL,
                                     SheetKit::ROW_EDGE, 6, {4, 4}));
  }
  // Made once and then kept. If make_portrait returns nothing, the next refresh tries again.
  if (!portrait_ && portrait_frame_) {
    if (auto made = game->make_portrait()) portrait_ = portrait_frame_->add_child(std::move(made));
  }
  if (portrait_) game->show_portrait(portrait_, p);
}

void PersonalPack::_refresh_shelf(bool& hidden) {
  Village& sim = _sim();
  pages_->set_visible(ground_cell >= 0);
  if (ground_cell >= 0) {
    const int pages = ground_pages(sim, ground_cell);
    if (pages <= 0) {
      hidden = true;
      hide();
      return;
    }
    // Brings back a page that _turn moved too far or that vanished as the pile shrank. At least
    // one page exists here, so the upper bound is never below 0.
    page = std::clamp(page, 0, pages - 1);
    shelf->set_grid(ground_grid(sim, ground_cell, page));
    std::string title = engine::tr("PACK_GROUND");
    // Pages count from 0 inside and from 1 on screen: page 0 of 3 reads "1 / 3".
    if (pages > 1) title += "\u3000" + engine::format("%d / %d", {page + 1, pages});
    storage_title_text_ = title;
    pages_->set_visible(pages > 1);  // the page buttons come with a second page
    previous_->set_disabled(page == 0);
    next_->set_disabled(page >= pages - 1);
  } else if (ItemGridRecord* grid = _shelf_grid()) {
    shelf->set_grid(*grid);
  } else {
    // An empty grid replaces the last one, so no stock from an earlier mode stays on the board.
    shelf->set_grid(Grid::create(0, 0));
  }
  storage_title_->set_text(storage_title_text_);
}

}  // namespace vellmar
