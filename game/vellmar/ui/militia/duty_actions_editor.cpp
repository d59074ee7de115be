// The militia row's gear editor: the source tabs and the fill button, the worn slots with their
// take-off buttons, and one offer for each wearable item of the source's stock.
#include <set>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/militia/duty_actions.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

// Looks the id up in the catalogue and returns the id itself when the entry is missing or has an
// empty name, so an unnamed item still gets readable button text.
std::string item_name(const std::string& item) {
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return it != names.end() && !it->second.empty() ? it->second : item;
}

ui::HFlowContainer* flow(ui::Control* parent, std::string name) {
  auto* row = parent->add_child(std::make_unique<ui::HFlowContainer>(std::move(name)));
  row->add_theme_constant_override("h_separation", 8);
  row->add_theme_constant_override("v_separation", 6);
  return row;
}

// Wraps SheetKit's small button with a node name and a minimum height. The names end in the
// resident's id because a page holds several rows and buttons are looked up by name across it.
ui::Button* editor_button(ui::Control* parent, std::string title, std::string name,
                          std::function<void()> action, std::string_view tone = {}) {
  ui::Button* b = SheetKit::small_button(parent, std::move(title), std::move(action), tone);
  b->set_name(std::move(name));
  b->set_custom_minimum_size({0, DutyActions::BUTTON_HEIGHT});
  return b;
}

// The item's icon on the button, no wider than the row allows.
void set_item_icon(ui::Button* b, const std::string& item) {
  ui::TextureInfo icon = HudArt::item_icon(item);
  // An item without a picture keeps a button with text alone.
  if (!icon) return;
  // Both sides are scaled by the same factor, so the proportions hold: an icon twice as wide as
  // ICON_WIDTH is halved in width and height. Narrower icons keep their size.
  if (icon.size.x > DutyActions::ICON_WIDTH && icon.size.x > 0)
    icon.size *= DutyActions::ICON_WIDTH / icon.size.x;
  b->set_icon(icon);
}

}  // namespace

// Rebuilds the whole editor from the current sim, resident and source. The buttons call
// choose_source, press_fill, take_off and issue, with the values they need captured when the
// button is made.
void DutyActions::draw_editor() {
  if (!editor) return;
  // Clearing comes before the checks below, so a missing resident or stock leaves an empty editor
  // and no buttons from an earlier draw.
  SheetKit::clear(editor);
  editor->show();
  const ResidentRecord* who = sim ? Residents::find_resident(*sim, id) : nullptr;
  const int source = _source();
  const engine::Value* stock = sim ? Militia::inventory(*sim, source) : nullptr;
  if (!who || !stock) return;
  const std::string tag = std::to_string(id);
  // 1. The source tabs and the fill button.
  ui::HFlowContainer* tabs = flow(editor, "GearSources");
  // A negative camp means there is no armory to choose, so both tabs are left out. The fill button
  // stays.
  if (camp >= 0) {
    const int armory = camp;
    editor_button(
        tabs, "BUILD_ARMORY_STOCK", "IssueCamp" + tag, [this, armory] { choose_source(armory); },
        source == armory ? "jade" : "");
    editor_button(
        tabs, "MILITIA_BAG", "IssueBag" + tag, [this] { choose_source(-1); },
        source == -1 ? "jade" : "");
  }
  editor_button(tabs, "MILITIA_FILL", "FillSlots" + tag, [this] { press_fill(); });
  // 2. What the resident wears.
  ui::HFlowContainer* worn = flow(editor, "GearWorn");
  for (const auto& [slot_view, title] : SLOT_TITLES) {
    // An owned copy, because the take-off lambda captures the slot and runs long after this loop.
    const std::string slot(slot_view);
    const std::string item = engine::get_text(*who, slot);
    if (item.empty()) {
      ui::PanelContainer* pill = SheetKit::pill(worn, engine::tr(title) + " —", "muted");
      // The text is already translated and joined with a dash, so it must not be looked up as a
      // key again.
      if (auto* text = pill->find<ui::Label>("Text")) text->set_auto_translate(false);
      continue;
    }
    ui::Button* b =
        editor_button(worn, engine::format(engine::tr("MILITIA_TAKE"), {item_name(item)}),
                      "Remove_" + slot + tag, [this, slot, item] { take_off(slot, item); });
    b->set_auto_translate(false);
    set_item_icon(b, item);
  }
  // 3. One offer for each wearable item, its first piece, counted over the whole stock.
  ui::HFlowContainer* offers = flow(editor, "GearOffers");
  // Does two jobs: it keeps an item from being offered twice, and its emptiness picks the tip at
  // the end.
  std::set<std::string> offered;
  const engine::Value* pieces = engine::find(*stock, "pieces");
  if (pieces && pieces->is_array()) {
    for (const engine::Value& piece : *pieces) {
      const std::string item = engine::get_text(piece, "item");
      // An empty outfit means this resident can't wear the item. Pieces blade, wood, blade give
      // one blade offer, carrying the first blade's id and the count of both.
      if (item.empty() || offered.count(item) || Militia::outfit(*sim, *who, item).empty())
        continue;
      offered.insert(item);
      const int piece_id = static_cast<int>(engine::get_int(piece, "id"));
      ui::Button* b = editor_button(
          offers,
          engine::format("%s ×%d", {item_name(item), std::int64_t(Grid::count(*stock, item))}),
          "Issue_" + item + tag, [this, piece_id, item] { issue(piece_id, item); });
      b->set_auto_translate(false);
      set_item_icon(b, item);
      const auto slot = Village::EQUIP_SLOTS.find(item);
      // Disabled only when the item's own slot already holds that same item. An item with no entry
      // in EQUIP_SLOTS stays enabled, and issue() has to answer for it.
      b->set_disabled(slot != Village::EQUIP_SLOTS.end() &&
                      engine::get_text(*who, slot->second) == item);
    }
  }
  ui::Label* tip = SheetKit::label(editor, offered.empty() ? "MILITIA_EMPTY" : "MILITIA_SOURCE_TIP",
                                   TIP_POINTS, SheetKit::tone("muted")[2]);
  tip->set_name("GearTip");
  tip->set_autowrap(true);
}

}  // namespace vellmar
