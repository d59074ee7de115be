// The hotbar piece at work: the plot in front of the player it acts on, the ground highlight of
// that plot, one use of the piece through the avatar, and how its outcome is shown.
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/labour/player_manor.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// Turns the avatar's position and facing into one target index, with -1 for none, and uses that
// same lookup for both the highlight and the use of a piece. The highlight pass hands the target
// and its validity to the world view. A use goes to the avatar's tool call, or to the fishing
// panel for the rod, and its message ends in show_tool_result. Both sides share
// repeat_blocked_lot: a use sets it, and the highlight pass resets it once the target changes.
int cell_near(MapPoint p) {
  return Land::index({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))});
}

}  // namespace

// Probes points on the facing ray, where facing 0 looks along +y. The answer may be a bare cell or
// a finer plot index, so code that needs the cell takes it modulo CELL_COUNT, which leaves a bare
// cell unchanged.
int VillageScene::front_tool_target(const std::string& item) {
  if (!view3d || item == "fishing_rod" || Rural::FOOD_ENERGY.contains(item)) return -1;
  if (!item.empty() && !Homestead::tool_action(item)) return -1;
  const Village& v = *sim_;
  const MapPoint o = pioneer.point();
  const double f = engine::get_real(v.player, "facing");
  const MapPoint d{std::sin(f), std::cos(f)};
  auto ahead = [&](double r) { return MapPoint{o.x + r * d.x, o.y + r * d.y}; };
  auto water = [&](int c) { return c >= 0 && v.land.ground[c] == Land::WATER; };
  const bool axe_or_pick = Rural::is_axe(item) || Rural::is_pick(item);
  const bool deposit = axe_or_pick || item.ends_with("scythe");
  int tile = -1;
  // The second, longer probe is for a player standing far back in a cell. At y 4.6 facing +y, 0.78
  // ahead is 5.38, which still rounds to the player's own row 5, while 1.02 ahead is 5.62 and
  // reaches row 6.
  if (deposit) {
    tile = cell_near(ahead(0.78));
    if (tile < 0 || tile == cell_near(o)) tile = cell_near(ahead(1.02));
    // Any resource on the cell wins over a field here, even one worked with a different tool,
    // since the tool's name is not compared with the item.
    if (axe_or_pick && tile >= 0 && !pioneer.resource_tool(tile).empty()) return tile;
  }
  int plot = Land::quarter_at(ahead(0.52));
  if (plot < 0 || plot == Land::quarter_at(o)) plot = Land::quarter_at(ahead(0.74));
  const int front_cell = cell_near(ahead(0.92));
  // Off the plots, axe, pick and scythe keep the cell found above, and the watering can may still
  // reach water 0.92 ahead to refill.
  if (plot < 0) {
    if (deposit) return tile;
    return item == "watering_can" && water(front_cell) ? front_cell : -1;
  }
  const int field = farm_at(v, plot);
  if (field >= 0) {
    plot = field;
  } else if (deposit) {
    return tile;
  }
  // Water in the plot's own cell wins even over a field, but water in the farther cell counts only
  // when no field lies before it, so a bed at the shore can still be watered.
  if (item == "watering_can") {
    if (water(plot % Land::CELL_COUNT)) return plot % Land::CELL_COUNT;
    if (field < 0 && water(front_cell)) return front_cell;
  }
  if (Rural::is_hoe(item)) {
    const int c = plot % Land::CELL_COUNT;
    if (pioneer.resource_tool(c) == "hoe" && pioneer.remaining(c) > 0) return c;
  }
  // An empty hand targets fields only; field is -1 when there is none.
  if (item.empty()) return field;
  return plot;
}

bool VillageScene::shows_front_highlight(const std::string& item) const {
  return item.empty() || Rural::is_hoe(item) || Rural::is_axe(item) || Rural::is_pick(item) ||
         item.ends_with("scythe") || item == "watering_can" || item.starts_with("seed_");
}

// The first matching case decides: blocked input, a field being walked to or worked, the pointer's
// preview, a flash of refusal, then the equipped piece. Lighting -1 clears the highlight.
void VillageScene::sync_front_tool_highlight() {
  if (!view3d) return;
  auto light = [this](int plot, bool valid) {
    world->tool_target = plot;
    world->tool_valid = valid;
  };
  if (!tool_.empty() || visiting_town() || has_world_modal() ||
      (manor_stage && manor_stage->visible()))
    return light(-1, true);
  const int walker_plot = village_click.pending_field();
  const int field_plot = walker_plot >= 0 ? walker_plot : pioneer.field_target;
  if (field_plot >= 0) {
    // While a press is being tracked the present highlight is left as it stands.
    if (!village_click.tracks_press()) light(field_plot, true);
    return;
  }
  if (village_click.tip_shown() && game::Controls::mode() != game::Controls::PAD && !tool_held)
    return light(village_click.preview_tile, village_click.preview_valid);
  if (world->flash_invalid && world->flash_left > 0.0 && !tool_held)
    return light(world->flash_cell, false);
  const std::string item = equipped_item();
  const engine::Value& walking = village_click.pending;
  if (!shows_front_highlight(item) ||
      (walking.is_object() && engine::get_text(walking, "kind") == "walk"))
    return light(-1, true);
  const int plot = front_tool_target(item);
  // Must run before light() overwrites world->tool_target, or the change of plot would go
  // unnoticed and the block would never lift.
  if (plot != world->tool_target) repeat_blocked_lot = -1;
  light(plot, plot >= 0 && can_apply_tool(plot, item));
}

ActiveToolbar* VillageScene::tip_belt() const {
  if (visiting_town() && !village_book && town->belt) return town->belt;
  return toolbar;
}

// Only the rod is aimed away from the plot in front: at 0.8 of its reach along the facing, or at
// the ground under the pointer. With neither aim available the point stays NaN and the finite
// check answers -1.
int VillageScene::ground_tool_target(engine::ui::vec2 pointer, const std::string& item) {
  if (item != "fishing_rod") return front_tool_target(item);
  MapPoint ground{NAN, NAN};
  if (game::Controls::facing_aim()) {
    const double f = engine::get_real(sim_->player, "facing");
    const double r = 0.8 * Fishing::REACH();
    const MapPoint o = pioneer.point();
    ground = {o.x + r * std::sin(f), o.y + r * std::cos(f)};
  } else if (view3d) {
    ground = view3d->pick_ground_point(pointer);
  }
  if (!std::isfinite(ground.x) || !std::isfinite(ground.y)) return -1;
  return cell_near(ground);
}

int VillageScene::ground_tool_target() { return ground_tool_target(tool_pointer, equipped_item()); }

bool VillageScene::can_apply_tool(int plot) {
  return pioneer.can_apply_tool(plot, hotbar_item(*sim_));
}

// The equipped piece is the one the avatar would use; the item only names it.
bool VillageScene::can_apply_tool(int plot, const std::string&) { return can_apply_tool(plot); }

void VillageScene::use_selected_tool(int plot) { use_selected_tool(plot, false, tool_pointer); }

void VillageScene::use_selected_tool(int plot, bool first, engine::ui::vec2 pointer) {
  Village& v = *sim_;
  if (equipped_item() == "fishing_rod") {
    // The rod casts on a first use only, so repeats of a held button do nothing.
    if (!first) return;
    // Aimed at the screen point over the view's water, else at the tile itself.
    const MapPoint bank = pioneer.point();
    const engine::Value offer =
        view3d ? Fishing::cast_at_surface(v, cast_terrain(), cast_camera(), {pointer.x, pointer.y},
                                          {bank.x, 0.0, bank.y})
               : Fishing::prepare(v, plot);
    if (const std::string error = engine::get_text(offer, "error"); !error.empty())
      return show_tool_result(error, true);
    // The centre of the tile is the fallback; an offer with a three-part water point replaces it,
    // its first and third parts being the map's x and y.
    MapPoint water = Land::lot_point(plot % Land::CELL_COUNT);
    if (const engine::Value* at = engine::find(offer, "water");
        at && at->is_array() && at->size() == 3)
      water = {engine::to_real((*at)[0]), engine::to_real((*at)[2])};
    pioneer.face(water);
    if (fishing_panel)
      fishing_panel->begin(offer, fishing_stage(),
                           {float(water.x), float(IsometricView::WATERLINE), float(water.y)});
    return;
  }
  // Readiness is read on both sides of begin_tool because the change from ready to not ready is
  // what shows that a swing began.
  const bool ready_before = pioneer.tool_ready();
  const ToolOutcome out = pioneer.begin_tool(plot);
  std::string message, key;
  if (const auto* r = std::get_if<Result>(&out)) {
    message = r->message();
    key = r->key;
  } else {
    message = std::get<std::string>(out);
  }
  const bool ready_after = pioneer.tool_ready();
  const bool poured = equipped_item() == "watering_can" && ready_before && !ready_after;
  // Blocks the plot after a pour that started, or after a message without a swing. The highlight
  // pass lifts the block once another plot is in front.
  if (poured || (!message.empty() && ready_after)) repeat_blocked_lot = plot;
  if (!message.empty()) on_tool_resolved(message, key, first && ready_after);
}

void VillageScene::on_tool_resolved(const std::string& message, const std::string& key) {
  on_tool_resolved(message, key, false);
}

void VillageScene::on_tool_resolved(const std::string& message, const std::string& key, bool tip) {
  // These outcomes raise a tip even on a repeat, where other messages only set the alert.
  const bool forced =
      key == "TOOL_REFILL_REQUIRED" || key == "TOOL_WATERED_EMPTY" || key == "TOOL_PASSED_OUT";
  show_tool_result(message, tip || forced);
}

void VillageScene::show_tool_result(const std::string& message, bool tip) {
  set_alert(message);
  last_alert = message;  // the frame loop's echo of a new alert must not repeat it
  if (tip || engine::get_bool(sim_->player, "passed_out"))
    if (ActiveToolbar* belt = tip_belt()) belt->show_tip(message);
  update_guide();
  // Comes last, so a rise in fatigue caused by this use can replace the alert just set.
  update_fatigue_feedback(0.0);
}

}  // namespace vellmar
