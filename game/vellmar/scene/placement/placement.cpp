// Placement mode: choosing a tool, the plot under the pointer or at a point, applying the tool to
// a plot (a building order, a road's start and end, a bridge's two banks), confirming a road,
// flipping, the grid and camera, the hint line, and the construction rules the preview asks.
#include <algorithm>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/construction/construction_demolish.hpp"
#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/construction/construction_placement.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/construction/construction_relocate.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/labour/player_manor.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using game::Controls;

namespace {

// Turns a chosen tool and a picked plot into orders in the simulation. choose() sets the tool and
// clears what the last one left, the picking methods translate a pointer or map point into a plot
// number, and invest() applies the tool to it. A road is only previewed by invest() and ordered by
// _confirm_pending_placement(), while a bridge takes two calls, one per bank. The simulation's
// Result decides the outcome: a refusal leaves the tool active for another try, and a success
// clears tool and preview. The preview in world works through callbacks that
// bind_placement_rules() must have installed.
bool is_road(const std::string& tool) { return is_road_kind(tool); }

}  // namespace

// Gives the world's preview access to the simulation's rules without handing it the simulation.
// The callbacks capture this scene and read sim_ when they are called, so the scene has to outlive
// their use.
void VillageScene::bind_placement_rules() {
  PlacementRules& r = world->rules;
  r.placement_error = [this](std::string_view kind, const std::vector<int>& cells, bool rotated) {
    return placement_error(*sim_, kind, cells, rotated);
  };
  r.placement_error_relocate = [this](std::string_view kind, const std::vector<int>& cells,
                                      int site, std::int64_t order, bool rotated) {
    return placement_error_relocate(*sim_, kind, cells, site, order, rotated);
  };
  r.can_relocate_building = [this](int site) { return can_relocate_building(*sim_, site).ok; };
  r.demolition_target = [this](int plot) {
    const DemolitionTargetRecord target = demolition_target(*sim_, plot);
    // An empty value tells the preview that there is nothing to demolish at the plot.
    if (target.empty()) return engine::Value();
    engine::Value out = engine::Value::object();
    out["site"] = target.site;
    // A target with a span is passed on with its list of cells. The others carry only a site and a
    // kind that says what to outline: a farm becomes "field", a locker "quarter" and the rest
    // "building".
    if (!target.span.empty()) {
      out["kind"] = "span";
      engine::Value cells = engine::Value::array();
      for (const int c : target.span) cells.push_back(c);
      out["cells"] = cells;
    } else {
      out["kind"] = target.kind == "farm"     ? "field"
                    : target.kind == "locker" ? "quarter"
                                              : "building";
    }
    return out;
  };
  r.farm_at = [this](int plot) { return farm_at(*sim_, plot); };
  r.bridge_plan = [this](int start, int end,
                         std::string_view kind) -> std::optional<std::vector<int>> {
    std::vector<int> span;
    if (!vellmar::bridge_plan(*sim_, start, end, kind, span).ok) return std::nullopt;
    return span;
  };
  r.plan_road = [this](RoadPlan& plan, std::string_view kind, int plot, std::vector<int>& trace) {
    return plan.preview(*sim_, kind, plot, trace);
  };
}

// Tells whether plots are picked as quarters of a cell or as whole cells. A relocation with
// nothing picked yet uses quarters, and once something is picked only a locker does.
bool VillageScene::quarter_tool() const {
  if (tool_ == "locker" || tool_ == "demolish" || tool_ == "fill_field") return true;
  if (tool_ != "relocate") return false;
  const bool picked = world->relocate_source_site >= 0 || world->relocate_order_id >= 0;
  return !picked || world->relocate_kind == "locker";
}

void VillageScene::choose(const std::string& kind, bool granary) {
  if (coastal_watch) return;       // 1
  world->preview_rotated = false;  // 2
  world->clear_relocate();
  world->preview("", -1);
  // Choosing the active tool again switches it off. A warehouse must match in its granary flag
  // too, so going from granary to plain warehouse changes the tool and does not end placement.
  const bool same = kind == tool_ && (kind != "warehouse" || granary == world->preview_granary);
  set_tool(same ? std::string() : kind);                               // 3
  if (tool_ == "warehouse" && granary) world->preview_granary = true;  // 4
  tab.clear();                                                         // 5
  // A first bank or pending plot left from the previous tool must not be applied with the new one.
  set_bridge_start(-1);
  pending_build_lot = -1;
  sync_placement_grid();
  if (hint) {  // 6
    const char* key = tool_ == "demolish"                      ? "DEMOLISH_SELECT"
                      : tool_ == "relocate"                    ? "RELOCATE_SELECT"
                      : (tool_ == "bridge" || tool_ == "arch") ? "BUILD_SELECT_BANKS"
                                                               : "BUILD_SELECT_SITE";
    hint->set_text(tool_.empty() ? "WORLD_HELP_HINT" : key);
  }
  rebuild_drawer();  // 7
  _sync_placement_bar();
  if (tool_.empty()) return;  // 8
  // The pad cursor starts at the avatar's plot. In pad mode that plot is previewed at once, since
  // no pointer movement would bring up the first preview.
  pad_build_lot = build_lot_at(pioneer.point());
  if (Controls::mode() == Controls::PAD) {
    Controls::state().pad_pointer_active = false;
    world->preview(tool_, pad_build_lot);
  }
}

// Uses the pointer's position within the map frame; -1 means that there is no plot to act on.
int VillageScene::pick_build_lot() {
  if (!map_frame) return -1;
  return pick_build_lot(Controls::local_pointer(*map_frame));
}

// The result depends on the tool: a cell, a quarter, a building's site or an order's anchor.
// Demolishing, and relocating before a source is picked, look for a building first, then for an
// order, and then fall back to the ground.
int VillageScene::pick_build_lot(engine::ui::vec2 pointer) {
  if (!view3d) return -1;
  if (tool_ == "fill_field") return view3d->pick_cell(pointer, true);
  const bool choosing =
      tool_ == "relocate" && world->relocate_source_site < 0 && world->relocate_order_id < 0;
  if (tool_ == "demolish" || choosing) {
    const int site = view3d->pick(pointer).site;
    if (site >= 0) {
      const BuildingRecord* house = sim_->house(site);
      // Farms are demolished by quarter, so the ground under the pointer is returned and not the
      // farm's site.
      if (tool_ == "demolish" && house && engine::get_text(*house, "kind") == "farm")
        return view3d->pick_cell(pointer, true);
      return site;
    }
    if (const int anchor = _order_at_pointer(pointer); anchor >= 0) return anchor;
  }
  return view3d->pick_cell(pointer, quarter_tool());
}

// The counterpart of picking for a map point. Whole cells are centred on integers, so (4.6, 2.3)
// gives cell (5, 2).
int VillageScene::build_lot_at(MapPoint point) const {
  if (quarter_tool()) return Land::quarter_at(point);
  return Land::index({int(std::lround(point.x)), int(std::lround(point.y))});
}

bool VillageScene::can_flip_building() const {
  // A relocation turns the building being moved. Before one is picked its kind is empty and
  // nothing can be flipped.
  const std::string& kind = tool_ == "relocate" ? world->relocate_kind : tool_;
  return !kind.empty() && Catalog::can_rotate(kind);
}

void VillageScene::invest(int tile) {
  // 1. Roads: the first press is the start; every press or drag step moves the end.
  if (is_road(tool_)) {
    // The start is set once and later calls move just the end: pressing 120 and dragging to 123
    // keeps start 120 and makes 123 pending. No order is placed here.
    if (world->road.start < 0) world->road.start = tile;
    pending_build_lot = tile;
    pad_build_lot = tile;
    world->preview(tool_, tile);
    _sync_placement_bar();
    return;
  }
  // 2, 3. The site tools have steps of their own.
  if (tool_ == "relocate" || tool_ == "fill_field" || tool_ == "demolish") {
    invest_site_tool(tile);
  } else if (tool_.empty() && tile == sim_->manor_site) {  // 4
    clear_selection();
    refresh_ui();
    return;
  } else {
    // With a tool active the tile may be a quarter's number above the cell range, so it is reduced
    // to a cell: CELL_COUNT + 12 selects 12. Without a tool the tile is kept as it is.
    selected = tool_.empty() ? tile : tile % Land::CELL_COUNT;  // 5
    world->selected = selected;
    if (tool_ == "bridge" || tool_ == "arch") {  // 6
      if (bridge_start() < 0) {
        // The range test keeps the ground array from being read outside the cells. Water and dry
        // ground are refused as the first bank.
        const int ground = tile >= 0 && tile < Land::CELL_COUNT ? sim_->land.ground[tile] : -1;
        if (ground == Land::WATER || ground == Land::DRY) {
          set_alert(engine::tr("BUILD_BRIDGE_BANK"));
        } else {
          set_bridge_start(tile);
          pending_build_lot = -1;
          set_alert(engine::tr("BUILD_BRIDGE_OPPOSITE"));
        }
      } else {
        // If the bridge is refused the first bank stays set, so the next press can try another
        // opposite bank.
        const Result r = order_bridge(*sim_, bridge_start(), tile, tool_);
        set_alert(r.message());
        if (r.ok) {
          set_bridge_start(-1);
          pending_build_lot = -1;
          set_tool("");
          world->preview("", -1);
          sync_placement_grid();
        }
      }
    } else if (!tool_.empty()) {  // 7
      Result r = place_order(*sim_, tool_, {tile}, world->preview_rotated);
      if (r.ok && tool_ == "warehouse" && world->preview_granary) {
        // place_order() takes no granary flag, so it is written onto the order just created, found
        // through the current serial. This has to follow directly, before another order can move
        // the serial on. The message's first argument was made before the flag and is replaced to
        // name the granary.
        if (OrderRecord* order = find_order(*sim_, sim_->serial)) {
          (*order)["granary"] = true;
          if (!r.arguments.empty()) r.arguments[0] = Catalog::building_name(*order);
        }
      }
      set_alert(r.message());
      if (r.ok) {
        set_tool("");
        pending_build_lot = -1;
        selected = -1;
        world->selected = -1;
        pan = {0.0f, 0.0f};
        world->preview("", -1);
        sync_placement_grid();
        // The tip about managing orders is shown for the first successful order only, since it is
        // marked as seen here.
        if (!Quests::story_seen(*sim_, "tip_order_manage")) {
          Quests::mark_story_seen(*sim_, "tip_order_manage");
          if (toolbar) toolbar->show_tip(engine::tr("TUT_ORDER_MANAGE_TIP"));
          last_alert = alert_text();  // the tip stays; the order's message is the alert line
        }
      }
    }
  }
  _sync_placement_bar();  // 8
  refresh_ui();
}

void VillageScene::_confirm_pending_placement() {
  if (tool_.empty() || pending_build_lot < 0) return;
  if (!is_road(tool_)) {
    invest(pending_build_lot);
    _sync_placement_bar();
    return;
  }
  // The road is previewed again at the moment of confirming, because the village may have changed
  // since the end was chosen. A preview that fails now only updates the bar.
  world->preview(tool_, pending_build_lot);
  if (!world->preview_ok) return _sync_placement_bar();
  const std::vector<int> cells = world->road.cells;
  const Result r = place_order(*sim_, tool_, cells);
  set_alert(r.message());
  if (!r.ok) return _sync_placement_bar();
  play_cue("place");
  cancel_placement();
  if (toolbar) toolbar->show_tip(engine::tr("ROAD_ORDERED"));
  last_alert = alert_text();
  refresh_ui();
}

void VillageScene::_flip_placement() {
  if (is_road(tool_) && pending_build_lot >= 0) {
    // Swaps which way the road turns between its ends. The route changes with it, so the preview
    // must be made again.
    world->road.reverse_bend = !world->road.reverse_bend;
    world->preview(tool_, pending_build_lot);
    _sync_placement_bar();
    return;
  }
  if (tool_.empty() || !can_flip_building()) return;
  world->preview_rotated = !world->preview_rotated;
  // With no plot pending, the turned building is shown again where the preview last stood.
  const int at = pending_build_lot >= 0 ? pending_build_lot : world->preview_anchor;
  if (at >= 0) world->preview(tool_, at);
  _sync_placement_bar();
}

void VillageScene::sync_placement_grid() {
  // Leftover preview cells keep the grid on even without a tool, so callers that end placement
  // clear the preview before calling this.
  world->show_grid = !tool_.empty() || !world->preview_cells.empty();
  if (!tool_.empty() && order_cancel_markers) order_cancel_markers->hide();
  // The camera part below runs only when choosing a mill's chest has ended, which shows as a
  // stored site with another tool or none.
  if (tool_ == "mill_chest" || world->mill_chest_site < 0) return;
  // The camera comes back from the mill to the avatar.
  world->mill_chest_site = -1;
  world->mill_chest_focus = -1;
  world->focus = pioneer.point();
  pan = {0.0f, 0.0f};
  refit();
  if (view3d) view3d->sync_camera();
}

std::string VillageScene::field_removal_label() const {
  return field_removal ? field_removal->label() : std::string();
}

std::string VillageScene::placement_hint() const {
  if (tool_.empty() || tool_ == "mill_chest") return {};
  if (tool_ == "fill_field" || tool_ == "demolish") return field_removal_label();
  if (is_road(tool_))
    return Controls::hint(road_keys(), engine::tr("ROAD_PAD"), engine::tr("ROAD_TOUCH"));
  std::string text = engine::tr("ACTION_BUILD_PLACE");
  if (tool_ == "bridge" || tool_ == "arch") {
    text = engine::tr(bridge_start() >= 0 ? "BUILD_BRIDGE_OPPOSITE" : "ACTION_BRIDGE_PLACE");
  } else if (tool_ == "relocate" && world->relocate_source_site < 0 &&
             world->relocate_order_id < 0) {
    text = engine::tr("RELOCATE_SELECT");
  }
  const bool flips = can_flip_building();
  if (flips) text += " " + engine::tr("ACTION_BUILD_FLIP");
  text += " " + Controls::hint(engine::tr("HINT_BUILD_KEYBOARD"),
                               engine::tr(flips ? "HINT_BUILD_PAD" : "HINT_BUILD_PAD_FIXED"),
                               engine::tr("HINT_BUILD_TOUCH"));
  return text;
}

}  // namespace vellmar
