// Stand-in for the fitting window's equipment panel (village management pages).
#include "game/vellmar/scene/book/fitting_stand_in.hpp"

#include <memory>
#include <string>

#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

std::string item_title(const std::string& item) {
  const VlItem* row = ConfigDB::tables().tbItem.get_item(item);
  return row ? ConfigDB::display_text("item", *row, "title") : item;
}

}  // namespace

// Stands in for the resident equipment panel (village management pages): the bag's pieces on
// the left, the resident's name and worn head, body and weapon on the right; no give action.
void equipment_panel(engine::ui::Control* parent, Village& sim, const engine::Value& resident) {
  auto* row = parent->add_child(std::make_unique<engine::ui::HBoxContainer>("Equipment"));
  auto* bag = SheetKit::card(row, "BOOK_PACK");
  bag->parent_control()->set_size_flags_horizontal(engine::ui::SIZE_EXPAND_FILL);
  const engine::Value* pieces = engine::find(sim.player, "bag");
  pieces = pieces ? engine::find(*pieces, "pieces") : nullptr;
  bool any = false;
  if (pieces && pieces->is_array())
    for (const engine::Value& piece : *pieces) {
      const std::string item = engine::get_text(piece, "item");
      if (item.empty()) continue;
      VillageScene::text_line(
          bag, item_title(item) + " ×" + std::to_string(engine::get_int(piece, "amount", 1)), 14)
          ->set_auto_translate(false);
      any = true;
    }
  if (!any) VillageScene::text_line(bag, "BOOK_PACK_EMPTY", 14);
  auto* worn = SheetKit::card(row, engine::get_text(resident, "name"));
  worn->parent_control()->set_size_flags_horizontal(engine::ui::SIZE_EXPAND_FILL);
  for (const char* slot : {"head", "body", "weapon"}) {
    const std::string item = engine::get_text(resident, slot);
    VillageScene::text_line(worn, item.empty() ? "—" : item_title(item), 15)
        ->set_auto_translate(false);
  }
  VillageScene::text_line(worn, engine::get_text(resident, "status"), 13);
}

}  // namespace vellmar
