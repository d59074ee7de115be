// The freight board: heading and load pill, the priority drop-down and the rows of the drivers
// and the waiting jobs.
#include "game/vellmar/ui/buildings/freight_board.hpp"

#include <memory>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/option_button.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/freight/freight_dispatch.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::get_int;
using engine::get_text;

namespace {

// In build this one flag decides the row's look, the pill's colour and whether the driver is
// named, so a state added here changes all three.
bool highlighted(const std::string& state) {
  return state == "FREIGHT_ON_WAY" || state == "FREIGHT_PICKUP";
}

// An item missing from the catalog keeps its key as its name, so the row still says something.
std::string item_name(const std::string& item) {
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return it != names.end() ? it->second : item;
}

// Strips ordinary spaces only. A text of nothing but spaces returns early, because substr would
// throw on a start of npos. For "  ab " the first index is 2 and the last 3, so the length is 3 -
// 2 + 1 = 2.
std::string trimmed(std::string text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The texts given here are already translated or put together from names, so the label must not
// look them up as keys again.
ui::Label* plain_label(ui::Control* parent, std::string text, float points, engine::Color ink) {
  ui::Label* l = SheetKit::label(parent, std::move(text), points, ink);
  l->set_auto_translate(false);
  return l;
}

}  // namespace

// The empty kind stands for the automatic choice, the same meaning the selection handler in build
// gives it. A kind missing from the build table is shown as its key.
std::string FreightBoard::entry_title(std::string_view kind) {
  if (kind.empty()) return engine::tr("FREIGHT_AUTO");
  const auto& build = Catalog::BUILD();
  const auto row = build.find(kind);
  return row != build.end() ? row->second.title : std::string(kind);
}

// Goods on their way show only where they go, as in "→ Warehouse". Other states show the source
// too, as in "Kiln → Warehouse", and a source without a house reads as the ground. If the
// destination is gone, the first form shrinks to a bare arrow and the second to the source alone.
std::string FreightBoard::route(const Village& village, const engine::Value& row) {
  const BuildingRecord* dest = village.house(static_cast<int>(get_int(row, "dest", -1)));
  const std::string to = dest ? Catalog::building_name(*dest) : std::string();
  if (get_text(row, "state") == "FREIGHT_ON_WAY") return trimmed("→ " + to);
  const BuildingRecord* source = village.house(static_cast<int>(get_int(row, "source", -1)));
  std::string text = source ? Catalog::building_name(*source) : engine::tr("FREIGHT_GROUND");
  if (dest) text += " → " + to;
  return trimmed(std::move(text));
}

ui::VBoxContainer* FreightBoard::build(ui::Control* parent, Village& village,
                                       const engine::Value& rows, int post,
                                       std::function<void()> refresh) {
  // The parent owns the board, and the pointer returned is only for the caller's use. The rows are
  // read once while building, so later changes in the jobs need a new board.
  auto* board = parent->add_child(std::make_unique<ui::VBoxContainer>("FreightBoard"));
  board->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  board->add_theme_constant_override("separation", 8);
  // A post without a record still gets a board, with the load of level 1 and an empty priority.
  const BuildingRecord* record = village.house(post);
  const std::int64_t level = record ? get_int(*record, "level", 1) : 1;

  // 1. The heading and the cart's load.
  ui::HBoxContainer* heading = SheetKit::section_title(board, engine::tr("FREIGHT_LEDGER"));
  SheetKit::pill(
      heading, engine::format(engine::tr("FREIGHT_LOAD"), {Residents::freight_load(level)}), "jade")
      ->set_name("FreightLoad");

  // 2. The kind served first.
  auto* line = board->add_child(std::make_unique<ui::HBoxContainer>("PriorityLine"));
  line->add_theme_constant_override("separation", 10);
  SheetKit::label(line, engine::tr("FREIGHT_PRIORITY"), 14, HudArt::INK)
      ->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  auto* list = line->add_child(std::make_unique<ui::OptionButton>("FreightPriority"));
  const std::string chosen = record ? FreightDispatch::priority(*record) : std::string();
  for (std::size_t i = 0; i < FreightDispatch::DESTINATIONS.size(); ++i) {
    const std::string_view kind = FreightDispatch::DESTINATIONS[i];
    // The entries are added in the order of DESTINATIONS, and the handler below turns the chosen
    // index back into a kind through the same array. Skipping or sorting entries here would store
    // the wrong kind.
    list->add_item(entry_title(kind), static_cast<int>(i), std::string(kind));
    if (kind == chosen) list->select(static_cast<int>(i));
  }
  // The titles are already translated by entry_title.
  list->set_auto_translate(false);
  HudArt::dress_button(list);
  // Connected after the current choice is selected, so filling the list cannot write to the
  // record. The handler keeps the post's number and looks the house up on each choice, since the
  // record may be gone by then. The village is held by reference and must outlive the list.
  list->item_selected.connect(list->tracker(), [&village, post, refresh](int index) {
    BuildingRecord* house = village.house(post);
    if (house == nullptr || index < 0 ||
        index >= static_cast<int>(FreightDispatch::DESTINATIONS.size())) {
      return;
    }
    const std::string_view kind = FreightDispatch::DESTINATIONS[static_cast<std::size_t>(index)];
    // The automatic choice is stored as the absence of "supply_first", not as an empty text.
    if (kind.empty()) {
      house->erase("supply_first");
    } else {
      (*house)["supply_first"] = std::string(kind);
    }
    // Comes last so that the caller redraws with the new choice already stored. The callback may
    // be empty.
    if (refresh) refresh();
  });

  // 3. The drivers on the road, then what waits.
  if (!rows.is_array()) return board;
  // Rows appear in the order given; nothing is sorted here.
  for (const engine::Value& row : rows) {
    const std::string state = get_text(row, "state");
    const bool lit = highlighted(state);
    ui::HBoxContainer* items = SheetKit::row(board, lit);
    // The box returned by SheetKit::row sits inside the row, so the name goes on its parent.
    items->parent_control()->set_name("FreightRow");
    const std::string item = get_text(row, "item");
    SheetKit::icon_tile(items, item, 40, 28);
    auto* text = items->add_child(std::make_unique<ui::VBoxContainer>("Text"));
    text->add_theme_constant_override("separation", 1);
    // The text column takes the spare width, which pushes the state pill to the end of the row.
    text->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    text->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
    std::string goods = engine::format("%s ×%d", {item_name(item), get_int(row, "qty")});
    // Only highlighted rows name a driver; a waiting job ends after its quantity, as in "Cloth
    // ×6".
    if (lit) goods += "  " + get_text(row, "driver");
    plain_label(text, std::move(goods), 15, HudArt::INK)->set_name("Goods");
    plain_label(text, route(village, row), 13, HudArt::MUTED)->set_name("Route");
    // The state is itself a translation key, so the code compares the raw value and translates it
    // only for display.
    SheetKit::pill(items, engine::tr(state), lit ? "jade" : "amber")->set_name("State");
  }
  return board;
}

}  // namespace vellmar
