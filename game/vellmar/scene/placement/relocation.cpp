// Moving what already stands: starting to move a finished building or a construction order,
// picking what to move with the relocate tool, and placing it on another plot.
#include "engine/core/translation.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/construction/construction_cancel.hpp"
#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/construction/construction_relocate.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using game::Controls;

void VillageScene::_refuse_site_tool(const std::string& message) {
  set_alert(message);
  last_alert = message;
  if (toolbar) toolbar->show_tip(message);
}

void VillageScene::_start_relocation(int site, std::int64_t order_id, const engine::Value& what,
                                     int plot) {
  tab.clear();  // the book tab and the drawer close
  rebuild_drawer();
  update_nav_selection();
  set_tool("relocate");
  set_bridge_start(-1);
  pending_build_lot = -1;
  world->relocate_source_site = site;
  world->relocate_order_id = order_id;
  world->relocate_kind = engine::get_text(what, "kind");
  world->preview_granary = engine::get_bool(what, "granary");
  world->preview_rotated = engine::get_bool(what, "rotated");
  pad_build_lot = plot;
  world->preview("relocate", plot);
  // On touch the confirm button places at once, so the plot is already the pending one.
  if (Controls::mode() == Controls::TOUCH) pending_build_lot = plot;
  sync_placement_grid();
  _sync_placement_bar();
  refresh_ui();
}

void VillageScene::begin_relocate_building(int site) {
  if (coast_hud_mounted) return;
  const Result allowed = can_relocate_building(*sim_, site);
  if (!allowed.ok) return _refuse_site_tool(allowed.message());
  const BuildingRecord* house = sim_->house(site);
  if (!house) return;
  _start_relocation(site, -1, *house, site);
}

void VillageScene::begin_relocate_order(std::int64_t order_id) {
  if (coast_hud_mounted) return;
  const OrderRecord* found = find_order(*sim_, order_id);
  if (!found) return;
  if (fixed_project(*found)) return _refuse_site_tool(engine::tr("RELOCATE_FIXED"));
  const OrderRecord order = *found;  // the sheet's closing may rebuild the order list
  if (order_modal) _close_order_modal();
  _start_relocation(-1, order_id, order, int(engine::get_int(order, "anchor", -1)));
}

void VillageScene::_invest_relocation(int tile) {
  const bool picked = world->relocate_source_site >= 0 || world->relocate_order_id >= 0;
  if (!picked) {
    // Picking: a building first, else the first order holding the plot or its cell.
    if (tile < 0) return _refuse_site_tool(engine::tr("RELOCATE_SELECT"));
    if (const int site = sim_->building_at(tile); site >= 0) return begin_relocate_building(site);
    const int cell = tile % Land::CELL_COUNT;
    if (sim_->orders.is_array()) {
      for (const OrderRecord& order : sim_->orders) {
        bool holds = false;
        const std::int64_t anchor = engine::get_int(order, "anchor", -1);
        if (anchor == tile || anchor == cell) holds = true;
        if (const engine::Value* cells = engine::find(order, "cells"); cells && cells->is_array())
          for (const engine::Value& c : *cells)
            if (const std::int64_t at = engine::to_int(c); at == tile || at == cell) holds = true;
        if (holds) return begin_relocate_order(engine::get_int(order, "id"));
      }
    }
    return _refuse_site_tool(engine::tr("RELOCATE_SELECT"));
  }
  // Placing what is moved.
  const Result r =
      world->relocate_order_id >= 0
          ? relocate_order(*sim_, world->relocate_order_id, tile, world->preview_rotated)
          : relocate_building(*sim_, world->relocate_source_site, tile, world->preview_rotated);
  _refuse_site_tool(r.message());
  if (r.ok) {
    play_cue("place");
    set_tool("");
    pending_build_lot = -1;
    selected = -1;
    world->selected = -1;
    pan = {0.0f, 0.0f};
    world->clear_relocate();
    world->preview("", -1);
    sync_placement_grid();
    _sync_placement_bar();
  }
  refresh_ui();
}

}  // namespace vellmar
