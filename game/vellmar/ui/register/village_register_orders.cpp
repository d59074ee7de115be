// The register's production orders: the building's looping queue of at most five entries, and
// the products the village can order there.
#include <algorithm>
#include <memory>

#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/economy/production_queue.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/stations/station_work.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/supply/village_supply.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/register/register_parts.hpp"
#include "game/vellmar/ui/register/village_register.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::get_text;
using RegisterParts::line;
using RegisterParts::said;

namespace {

// The products of the kind, in table order: owned recipes as the table lists them, then the
// basic gathering output unless a recipe makes it already.
std::vector<std::pair<std::string, Economy::Options::mapped_type>> products(const Village& sim,
                                                                              const std::string& kind) {
  // The options carry the materials per item and decide what may appear; the three passes below
  // add only an order to them.
  const Economy::Options options = Economy::recipes(sim, kind);
  std::vector<std::pair<std::string, Economy::Options::mapped_type>> out;
  // Skips an item that the options lack and one already listed, so the passes below may name the
  // same product twice and it keeps its first position.
  auto add = [&](const std::string& item) {
    const auto at = options.find(item);
    if (at == options.end()) return;
    if (std::any_of(out.begin(), out.end(), [&](const auto& p) { return p.first == item; })) return;
    out.emplace_back(item, at->second);
  };
  // Two table rows of this kind with the same output give one entry, and a recipe missing from the
  // options gives none.
  for (const VlRecipe& r : ConfigDB::tables().tbRecipe.get_data_list())
    if (r.station == kind) add(r.output);
  // An empty name means that this kind has no basic output. Otherwise it is filtered through add
  // as well.
  if (const std::string_view basic = Economy::basic_output(kind); !basic.empty())
    add(std::string(basic));
  // Appends whatever the first two passes left out, so the result holds exactly the products of
  // the options. With options a, b and c, table outputs c then a, and no basic output, the list is
  // c, a, b.
  for (const auto& [item, materials] : options) add(item);
  return out;
}

}  // namespace

// Takes n counted from one, for display. The parent owns the badge through the unique_ptr handed
// to add_child, so the returned pointer is a plain view that a caller must not delete.
ui::Control* VillageRegister::order_number(ui::Control* parent, std::int64_t n, bool active) {
  auto* badge = parent->add_child(
      std::make_unique<ui::PanelContainer>(active ? "OrderNumberActive" : "OrderNumber"));
  badge->add_theme_stylebox_override(
      "panel", active ? SheetKit::flat_box(SheetKit::SELECTED_JADE, SheetKit::SELECTED_JADE, 13, {8, 3})
                      : SheetKit::flat_box(engine::Color::rgb8(0xF3E8CF),
                                           engine::Color::rgb8(0xA17744), 13, {8, 3}));
  // The size is a minimum, and the shrink flag keeps the badge from stretching to the full height
  // of a taller row.
  badge->set_custom_minimum_size({26, 26});
  badge->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  badge->set_mouse_filter(ui::MouseFilter::IGNORE);
  ui::Label* number =
      said(badge, std::to_string(n), 14, active ? SheetKit::SELECTED_INK : HudArt::INK);
  number->set_horizontal_alignment(ui::HAlign::CENTER);
  return badge;
}

// Fills the page from the stored record in one pass. The button callbacks capture just an index or
// an item name, never h, because they run long after this call has returned.
void VillageRegister::plans(Village& sim, BuildingRecord& h) {
  const std::string kind = get_text(h, "kind");
  // 1. The guide.
  SheetKit::guide_card(list, &sim, "tip_production_orders", engine::tr("TUT_ORDERS_TITLE"),
                       engine::tr("TUT_ORDERS_BODY"), engine::tr("TUT_GOT_IT"));
  // 2. The queue as stored.
  const std::vector<std::string> queue = Economy::queue_entries(h);
  // The cursor counts from zero, like the loop index it is compared with below.
  const std::int64_t cursor = Economy::queue_cursor(h);
  // The test is >= so that a stored queue longer than the limit counts as full too. The flag
  // colours the count, adds the pill beside the products and disables their add buttons.
  const bool full = std::int64_t(queue.size()) >= MAX_ORDERS;
  // 3. Two cards.
  auto [left, right] = columns(1.25);
  // 4. The queue.
  ui::HBoxContainer* band = SheetKit::section_title(left, engine::tr("REGISTER_ORDER_QUEUE"));
  SheetKit::pill(band, engine::format("%d / %d", {std::int64_t(queue.size()), MAX_ORDERS}),
                 full ? "red" : "jade")
      ->set_name("QueueCount");
  said(left, engine::tr("REGISTER_ORDER_LOOP_HINT"), 13, RegisterParts::MUTED_INK)
      ->set_autowrap(true);
  // Kinds without an entry in RECIPES get neither the supply hint nor the supply status.
  if (Economy::RECIPES().count(kind)) {
    said(left, engine::tr("SUPPLY_ORDER_HINT"), 13, RegisterParts::MUTED_INK)->set_autowrap(true);
    // An empty text adds no label. The tone "warn" turns it red, and any other tone, or none,
    // leaves it jade.
    const engine::Value supply = Supply::status(sim, site, h);
    const std::string text = get_text(supply, "text");
    if (!text.empty()) {
      ui::Label* l = said(left, text, 14,
                          get_text(supply, "tone") == "warn" ? RegisterParts::RED_INK
                                                             : RegisterParts::JADE_INK);
      l->set_name("SupplyStatus");
      l->set_autowrap(true);
    }
  }
  // Drawing goes on after this message: the loop below runs zero times and the products are still
  // offered.
  if (queue.empty())
    SheetKit::empty_state(left, "gear", engine::tr("REGISTER_NO_ORDERS"),
                          engine::tr("REGISTER_ORDER_EMPTY_HINT"));
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const auto index = std::int64_t(i);
    // At most one row matches. A cursor outside the queue leaves every row unmarked.
    const bool next = index == cursor;
    ui::HBoxContainer* row = SheetKit::row(left, next);
    // The name goes on the row's parent and counts from zero, so "Order0" is the entry shown with
    // number 1.
    if (auto* shell = dynamic_cast<ui::Control*>(row->parent())) shell->set_name("Order" + std::to_string(i));
    order_number(row, index + 1, next);
    SheetKit::icon_tile(row, queue[i], 34, 26);
    ui::Label* name = said(row, Economy::result_name(queue[i]), 15);
    name->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    // In a queue of three with the cursor at 1, the second row carries the pill and the first and
    // third show their numbers.
    if (next)
      SheetKit::pill(row, engine::tr("REGISTER_NEXT_ORDER"), "jade");
    else
      said(row, line("REGISTER_ORDER_NUMBER", {index + 1}), 13, RegisterParts::MUTED_INK);
    // The first entry has nothing before it to change places with, so it gets the remove button
    // alone.
    if (i > 0) {
      ui::Button* up = SheetKit::small_button(row, engine::tr("REGISTER_ORDER_EARLIER"),
                                              [this, index] { edit_queue(index, true); });
      up->set_name("OrderEarlier" + std::to_string(i));
      // The caption has already gone through engine::tr, so the button must not translate it a
      // second time.
      up->set_auto_translate(false);
    }
    ui::Button* drop = SheetKit::small_button(row, engine::tr("REGISTER_ORDER_REMOVE"),
                                              [this, index] { edit_queue(index, false); }, "close");
    drop->set_name("OrderRemove" + std::to_string(i));
    drop->set_auto_translate(false);
  }
  // 5. The products.
  ui::HBoxContainer* heading = SheetKit::section_title(right, engine::tr("REGISTER_PRODUCTS"));
  if (full) SheetKit::pill(heading, engine::tr("REGISTER_ORDER_FULL"), "red")->set_name("QueueFull");
  const auto offered = products(sim, kind);
  if (offered.empty())
    SheetKit::empty_state(right, "gear", engine::tr("REGISTER_NO_RECIPES"),
                          engine::tr("REGISTER_RECIPE_SOURCE"));
  for (const auto& [item, materials] : offered) {
    ui::HBoxContainer* row = SheetKit::row(right);
    if (auto* shell = dynamic_cast<ui::Control*>(row->parent())) shell->set_name("Recipe_" + item);
    SheetKit::icon_tile(row, item, 34, 26);
    auto* info = row->add_child(std::make_unique<ui::VBoxContainer>("Info"));
    info->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    said(info, Economy::result_name(item), 15);
    // A product that needs no materials shows its name without a row of chips.
    if (!materials.empty()) {
      auto* chips = info->add_child(std::make_unique<ui::HFlowContainer>("Materials"));
      chips->add_theme_constant_override("h_separation", 4);
      for (const auto& [material, units] : materials)
        SheetKit::chip(chips, material, int(units), Economy::result_name(material));
    }
    // The init capture gives the callback its own copy of the name; the offered list is local and
    // gone by the time of a click.
    ui::Button* add = SheetKit::small_button(row, engine::tr("REGISTER_ORDER_ADD"),
                                             [this, item = item] { queue_item(item); }, "jade");
    add->set_name("Queue_" + item);
    add->set_auto_translate(false);
    add->set_disabled(full);
  }
}

// Hands the answer of append_order to describe, so the reply to the player comes from the economy
// code and no limit is tested here.
void VillageRegister::queue_item(const std::string& item) {
  if (!game) return;
  describe(Economy::append_order(game->sim(), site, item));
}

// With move true the entry goes one way, earlier in the queue; with false it is removed. The
// record is looked up at the click, and a building that is gone makes the click do nothing.
void VillageRegister::edit_queue(std::int64_t index, bool move) {
  BuildingRecord* house = record();
  if (!house) return;
  Economy::edit_queue(*house, index, move);
  // The remaining buttons hold indexes from before the edit, so the rows have to be built again.
  refresh();
}

}  // namespace vellmar
