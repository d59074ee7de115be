// The construction catalogue's details column: what the described kind does, its work time and
// material chips against what the village holds, the granary offer, the longer note, the open
// orders with their move and cancel buttons, and the display of a sector that offers nothing.
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/flow_container.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/construction/construction_cancel.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/scene/book/settlement_catalog.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/material_rows.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;

namespace {

// Takes text that is already translated and filled in, so auto-translation is off: the label must
// not look a finished sentence up as a key.
ui::Label* line(ui::Control* parent, const std::string& text, float points) {
  ui::Label* l = VillageScene::text_line(parent, text, points);
  l->set_auto_translate(false);
  l->set_autowrap(true);
  return l;
}

void separator(ui::Control* parent) {
  auto* rule = parent->add_child(std::make_unique<ui::ColorRect>("Separator"));
  rule->set_color(Color::rgb8(0xD8CBB0));
  rule->set_custom_minimum_size({0, 1});
}

}  // namespace

void SettlementCatalog::describe(const std::string& kind) {
  // Describing the kind already shown does nothing, which keeps the scroll position and an opened
  // note. To force a redraw of the same kind, selected_kind has to be cleared first, as
  // _empty_sector does.
  if (kind == selected_kind || !game_) return;
  Village& sim = game_->sim();
  selected_kind = kind;
  for (SiteButton* b : sites) b->tint(b->kind == kind);
  SheetKit::clear(details);
  details_scroll->set_scroll_vertical(0.0f);
  // These point at children of the column just emptied. They go back to null before anything is
  // rebuilt, because the note callbacks below test for null and a kind without a note or granary
  // offer sets none of them.
  note_button = nullptr;
  note = nullptr;
  granary_button = nullptr;
  const VlBuilding* row = ConfigDB::tables().tbBuilding.get_item(kind);
  std::string note_text;
  if (auto g = Catalog::INDUSTRY_GUIDES().find(kind); g != Catalog::INDUSTRY_GUIDES().end())
    note_text = g->second;
  else if (row && !row->catalog_note.empty())
    note_text = ConfigDB::display_text("building", *row, "catalog_note");
  const auto build = Catalog::BUILD().find(kind);
  const std::string title = build == Catalog::BUILD().end() ? kind : build->second.title;
  SheetKit::section_title(details, title, 19);

  if (kind == "earth" || kind == "stone") {
    const int ground = kind == "stone" ? Land::STONE : Land::EARTH;
    const auto speed = Catalog::SPEED.find(ground);
    const double factor = speed == Catalog::SPEED.end() ? 1.0 : speed->second;
    // Rounding matters: a speed of 1.15 gives about 14.999999 after the subtraction, which a plain
    // int cast would show as 14 instead of 15. A ground without a SPEED entry counts as 1.0 and
    // shows 0.
    const int gain = int(std::round(100.0 * (factor - 1.0)));
    line(details, engine::format(engine::tr("ROAD_CATALOG"), {gain}), 14)->set_name("StationLine");
  } else {
    // A role title comes first, together with what Economy::operating reports for the kind; then
    // the row's station note; then the fixed no-post text, which also serves a kind with no table
    // row.
    std::string post;
    if (row && !row->role_title.empty())
      post = engine::format(engine::tr("YARD_SHIFT"),
                            {ConfigDB::display_text("building", *row, "role_title"),
                             Economy::operating(sim, kind)});
    else if (row && !row->station_note.empty())
      post = ConfigDB::display_text("building", *row, "station_note");
    else
      post = engine::tr("YARD_NO_POST");
    line(details, engine::format(engine::tr("YARD_STATION"), {post}), 14)->set_name("StationLine");
  }

  std::vector<std::string> outputs;
  if (kind == "water_pestle")
    outputs = {"grain"};
  else
    for (const auto& [item, materials] : Economy::recipes(sim, kind)) outputs.push_back(item);
  if (!outputs.empty()) {
    std::string names;
    for (std::size_t i = 0; i < outputs.size(); ++i)
      names += (i ? engine::tr("UI_LIST_SEPARATOR") : std::string()) + Economy::result_name(outputs[i]);
    const std::string text = engine::format(engine::tr("YARD_OUTPUT"), {names});
    // Up to three outputs get a line of their own. With four or more the list moves into the
    // folded note, ahead of the guide text and a line break, so a kind without any guide still
    // gets a note button.
    if (outputs.size() <= 3)
      line(details, text, 14)->set_name("OutputLine");
    else
      note_text = note_text.empty() ? text : text + "\n" + note_text;
  }
  if (kind == "irrigator") line(details, engine::tr("YARD_IRRIGATION"), 14)->set_name("IrrigationLine");

  separator(details);
  const ConstructionQuoteRecord quote = construction_quote(sim, kind);
  line(details, engine::format(engine::tr("YARD_MATERIAL_TIME"), {work_time(quote.duration)}), 14)
      ->set_name("WorkTime");
  auto* chips = details->add_child(std::make_unique<ui::FlowContainer>("MaterialChips"));
  // Copper is held in sim.copper and is read from there; the other materials are counted by
  // construction_stock.
  for (const auto& [item, need] : Materials::amounts(quote.to_value())) {
    const std::int64_t held = item == "copper" ? sim.copper : construction_stock(sim, item);
    material_chip(chips, item, held, need);
  }
  if (kind == "warehouse") _granary_button(details);

  if (!note_text.empty()) {
    note_button = SheetKit::small_button(details, "ECON_RULES", {});
    note_button->set_name("ToggleBuildingNote");
    note = line(details, note_text, 14);
    note->set_name("BuildingNote");
    note->hide();
    note_button->pressed.connect(note_button->tracker(), [this] {
      if (!note) return;
      note->set_visible(!note->visible());
      note_button->set_text(note->visible() ? "ECON_RULES_HIDE" : "ECON_RULES");
      if (note->visible())
        tasks_.after_frames(1, [this] {
          // The scroll waits a frame so the label just shown can be laid out first. In that frame
          // another kind may have been described, so the note is tested again.
          if (note) details_scroll->ensure_visible(note);
        });
    });
    // From any site, right leads to the note button; left from the button returns to the described
    // site alone, so the focus comes back to where the reader was.
    for (SiteButton* b : sites) b->set_focus_neighbor_control(ui::SIDE_RIGHT, note_button);
    for (SiteButton* b : sites)
      if (b->kind == kind) note_button->set_focus_neighbor_control(ui::SIDE_LEFT, b);
  } else {
    // Drops the link to the previous kind's note button, which went away when the column was
    // cleared.
    for (SiteButton* b : sites) b->set_focus_neighbor_control(ui::SIDE_RIGHT, nullptr);
  }
  _orders(details);
}

ui::PanelContainer* SettlementCatalog::material_chip(ui::Control* parent, const std::string& item,
                                                     std::int64_t held, std::int64_t need) {
  // Exactly enough counts as enough: 5 held of 5 gives a green "5/5", while 3 of 5 gives a red
  // chip that puts the title before "3/5".
  const bool enough = held >= need;
  auto* chip = parent->add_child(std::make_unique<ui::PanelContainer>("Chip_" + item));
  chip->add_theme_stylebox_override(
      "panel", enough ? SheetKit::flat_box(Color::rgb8(0xEDF3E8), Color::rgb8(0x68A372), 8, {8, 3})
                      : SheetKit::flat_box(Color::rgb8(0xF8ECE9), Color::rgb8(0xC97365), 8, {8, 3}));
  const std::string title = Materials::title(item);
  chip->set_tooltip_text(engine::format(engine::tr("BUILD_RESOURCE_REQUIREMENT"), {title, held, need}));
  auto* row = chip->add_child(std::make_unique<ui::HBoxContainer>("ChipRow"));
  row->add_theme_constant_override("separation", 4);
  Materials::icon(row, item, 18);
  std::string text = engine::format("%d/%d", {held, need});
  if (!enough) text = title + "  " + text;
  ui::Label* l = Materials::caption(row, text, 13, enough ? Color::rgb8(0x2F6F44) : Color::rgb8(0xA63C2E));
  l->set_auto_translate(false);
  l->set_name("ChipText");
  return chip;
}

// Called from describe for the warehouse and from _empty_sector for the planting sector. game_
// must be set, as the village is read before any check.
void SettlementCatalog::_granary_button(ui::Control* parent) {
  Village& sim = game_->sim();
  granary_button = SheetKit::small_button(parent, "GRAIN_BUILD", [this] {
    if (fan_up() || !page_open() || !game_) return;
    game_->choose("warehouse", true);
  }, "jade");
  granary_button->set_name("BuildGranary");
  granary_button->set_custom_minimum_size({0, 44});
  granary_button->set_disabled(!check_construction_budget(sim, construction_quote(sim, "warehouse")).ok);
  line(parent, engine::tr("GRAIN_HELP"), 14)->set_name("GranaryHelp");
}

void SettlementCatalog::_orders(ui::Control* parent) {
  const engine::Value& orders = game_->sim().orders;
  if (!orders.is_array() || orders.empty()) return;
  separator(parent);
  line(parent, engine::format(engine::tr("BUILD_ACTIVE_ORDERS_TITLE"), {std::int64_t(orders.size())}), 15)
      ->set_name("OrdersTitle");
  for (const engine::Value& order : orders) {
    // The callbacks below capture this id by value, not the order: the entry may have moved or
    // gone from the array by the time a button is pressed. An order without an id gets -1.
    const std::int64_t id = engine::get_int(order, "id", -1);
    auto* row = parent->add_child(std::make_unique<ui::HBoxContainer>("Order_" + std::to_string(id)));
    row->add_theme_constant_override("separation", 6);
    ui::Label* text = line(row, engine::format("%s (%s)", {Catalog::building_name(order), project_progress(order)}), 13);
    text->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    if (!fixed_project(order)) {
      ui::Button* move = SheetKit::small_button(row, "ORDER_MOVE_SHORT", [this, id] {
        if (game_) game_->begin_relocate_order(id);
      });
      move->set_name("MoveOrder");
      HudArt::dress_gold_button(move);
    }
    ui::Button* cancel = SheetKit::small_button(row, "ORDER_CANCEL_SHORT", [this, id] {
      if (game_) game_->prompt_cancel_order(id);
    }, "close");
    cancel->set_name("CancelOrder");
  }
}

void SettlementCatalog::_empty_sector() {
  // Forgetting the kind lets describe build the column again even when the next kind described is
  // the same one.
  selected_kind.clear();
  SheetKit::clear(details);
  note_button = nullptr;
  note = nullptr;
  granary_button = nullptr;
  if (district == "种植") {
    VillageScene::text_line(details, "YARD_FARMING", 22)->set_name("FarmingTitle");
    VillageScene::text_line(details, "YARD_CROPS", 14)->set_autowrap(true);
    Village& sim = game_->sim();
    // The planting sector offers the granary from here once the warehouse is unlocked, with the
    // warehouse's materials as rows instead of chips.
    if (building_unlocked(sim, "warehouse")) {
      SheetKit::section_title(details, "GRAIN_TITLE");
      Materials::list_rows(details, sim, construction_quote(sim, "warehouse").to_value(), true, true);
      _granary_button(details);
    }
    return;
  }
  // at() throws for a missing key, so a sector that can come up empty, other than the planting one
  // handled above, needs an entry in both SECTOR_TITLES and LOCK_TEXTS.
  VillageScene::text_line(details, SECTOR_TITLES().at(district), 20)->set_name("SectorTitle");
  ui::Label* lock = VillageScene::text_line(details, LOCK_TEXTS().at(district), 14);
  lock->set_name("LockText");
  lock->set_autowrap(true);
}

}  // namespace vellmar
