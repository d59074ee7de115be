// The click controller's pointer handling, preview tip, the start of a target and its end.
#include "game/vellmar/scene/click/village_click.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using click_geo::cell_of;
using click_geo::distance;

namespace {

using engine::ui::vec2;
// Turns pointer events on the map into one pending job. A press resolves a target and shows its
// tip; the release hands a target to begin, which answers it at once (warnings, building pages,
// mailbox, order sheets) or stores it in pending with a path to walk. pressed_at doubles as the
// press flag, and infinity means that no press is tracked. cancel drops both press and job, while
// stop_job leaves the press and the tip alone, so the order of these calls decides what survives.
constexpr vec2 NO_PRESS{std::numeric_limits<float>::infinity()};

engine::Value point_value(MapPoint p) { return engine::Value::array({p.x, p.y}); }

// The resolver puts required_tool on a target only after it has found a hotbar tool that can do
// the job, so a refused resource, which comes back as a warning, does not count as gathering.
bool is_gathering(const ClickTargetRecord& t) {
  return t.is_object() && !engine::get_text(t, "required_tool").empty();
}

}  // namespace

double VillageClick::LIMIT() { return double(ConfigDB::cfg().click_interaction_range); }

void VillageClick::mount(engine::ui::Control& map_frame) {
  // The frame owns both controls once add_child has taken them; marker and tip are plain pointers
  // into it and stay null until mount has run.
  auto m = std::make_unique<DestinationMarker>();
  m->set_z_index(7);
  m->hide();
  marker = map_frame.add_child(std::move(m));
  auto t = std::make_unique<engine::ui::Label>("ClickTip");
  // The tip is drawn beside the pointer, so it must let pointer events through to the map.
  t->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  t->set_z_index(8);
  t->hide();
  tip = VillageScene::decorate(map_frame.add_child(std::move(t)), 15.0f, HudArt::INK);
  tip->add_theme_stylebox_override("normal", HudArt::frame(HudArt::PAPER, {10, 5}));
  HudArt::floating_shadow(tip);
}

// A view set on the controller wins over the scene's own. The result is null when there is
// neither, so callers test it.
IsometricView* VillageClick::lens() const {
  if (view) return view;
  return game ? game->view3d : nullptr;
}

MapPoint VillageClick::avatar() const {
  return {engine::get_real(sim->player, "x"), engine::get_real(sim->player, "y")};
}

ClickTargetRecord VillageClick::target(const std::string& kind, std::int64_t id, MapPoint point,
                                       const std::string& verb, double radius) {
  return {{"kind", kind},
          {"id", id},
          {"point", point_value(point)},
          {"verb", verb},
          {"radius", radius}};
}

ClickTargetRecord VillageClick::storage_target(int site, const std::string& action,
                                               const std::string& verb) const {
  static const std::vector<std::string> WORKSHOPS = {
      "timber", "quarry", "kiln", "smith", "weaver", "pasture", "workshop", "armory", "freight"};
  const engine::Value* house = engine::find(sim->houses, std::to_string(site));
  const std::string kind = house ? engine::get_text(*house, "kind") : "";
  // A chest is approached at its lot point. Workshops below use their station cell with a tight
  // radius, and other buildings their nearest footprint cell with the wider REACH.
  if (kind == "locker") return target("locker", site, Land::lot_point(site), verb, 0.8);
  const std::vector<int> cells = sim->footprint(site, kind);
  auto centre = [](int cell) {
    const Cell c = Land::cell(cell);
    return MapPoint{double(c.x), double(c.y)};
  };
  if (std::find(WORKSHOPS.begin(), WORKSHOPS.end(), kind) != WORKSHOPS.end()) {
    ClickTargetRecord t = target(action, site, centre(Economy::station(*sim, site)), verb, 0.45);
    engine::Value frontage = engine::Value::array();
    for (const int c : cells)
      if (c >= 0) frontage.push_back(point_value(centre(c)));
    t["frontage"] = frontage;
    return t;
  }
  // The footprint cell nearest the avatar, the anchor cell first so that it wins ties.
  const MapPoint at = avatar();
  // A site number is a cell plus a multiple of CELL_COUNT, so the remainder is the anchor cell:
  // with N cells, site 2N + 5 gives cell 5.
  int best = site % Land::CELL_COUNT;
  double best_d = distance(centre(best), at);
  for (const int c : cells) {
    if (c < 0) continue;
    const double d = distance(centre(c), at);
    if (d < best_d) best = c, best_d = d;
  }
  ClickTargetRecord t = target(action, site, centre(best), verb, REACH);
  t["body"] = site;
  return t;
}

// Gives a lot only for kinds that act on one. A walk may carry its cell as id, yet it gives -1
// here, so it neither highlights a lot nor blocks the hover preview.
int VillageClick::action_lot(const ClickTargetRecord& t) {
  if (!t.is_object() || t.empty()) return -1;
  const std::string kind = engine::get_text(t, "kind");
  if (kind != "tool" && kind != "harvest" && kind != "warning") return -1;
  return int(engine::get_int(t, "id", -1));
}

// A "tool" target serves both gathering and field work. Only the latter carries an effect, so a
// gathering job gives -1.
int VillageClick::pending_field() const {
  if (!has_pending()) return -1;
  if (engine::get_text(pending, "kind") == "harvest" || engine::find(pending, "effect"))
    return int(engine::get_int(pending, "id", -1));
  return -1;
}

void VillageClick::input(const engine::InputEvent& e, vec2 at) {
  const bool touch = game::Controls::mode() == game::Controls::TOUCH;
  if (e.type == engine::InputType::MOUSE_MOTION) {
    if (tracks_press()) {
      // A drift of exactly 10 pixels is still a tap. Beyond it, cancel also ends a gathering job
      // that press had left running.
      if (glm::length(at - pressed_at) > TAP_SLOP) cancel();
      return;
    }
    if (touch) return;
    // Hovering must not replace the tip and the highlighted lot of a held press, a running job or
    // field work.
    const bool field_work = game && game->pioneer.field_target >= 0;
    if (!pressed_target.empty() || action_lot(pending) >= 0 || field_work) return;
    preview(resolve(at), at);
    return;
  }
  if (e.type != engine::InputType::MOUSE_BUTTON || e.button != engine::MOUSE_BUTTON_LEFT) return;
  if (e.pressed) {
    if (e.canceled) return cancel();
    if (game) game->cancel_atlas_trip();
    if (touch && !pressed_target.empty()) return;  // the touch-down already pressed
    press(at);
    return;
  }
  // A press already dropped by drift fails tracks_press, so its release starts nothing.
  if (e.canceled || !tracks_press() || glm::length(at - pressed_at) > TAP_SLOP) return cancel();
  // This must be a copy: begin calls cancel, which empties pressed_target, and a reference to it
  // would lose the target before it was read.
  const ClickTargetRecord chosen = !pressed_target.empty() ? pressed_target : resolve(at);
  begin(chosen);
}

void VillageClick::press(vec2 at) {
  ClickTargetRecord t = resolve(at);
  // Pressing the resource already being gathered keeps the job going. Spot, tool and day must all
  // match; any difference makes it a new target.
  const bool same_spot =
      is_gathering(t) && is_gathering(pending) &&
      engine::get_int(t, "id") == engine::get_int(pending, "id") &&
      engine::get_text(t, "required_tool") == engine::get_text(pending, "required_tool") &&
      engine::get_int(t, "gather_day") == engine::get_int(pending, "gather_day");
  if (same_spot) {
    t["repeat_gather"] = true;
  } else {
    cancel();
  }
  // Set after cancel, which resets both fields; in the other order the press would be lost.
  pressed_at = at;
  pressed_target = engine::Value::object();
  // Gathering and quarter-lot targets are fixed at the press, so a small drift onto a neighbour
  // does not change them. Others are resolved again where the pointer is released.
  if (is_gathering(t) || action_lot(t) >= Land::CELL_COUNT) pressed_target = t;
  preview(t, at);
}

void VillageClick::preview(const ClickTargetRecord& t, vec2 at) {
  if (!t.is_object() || t.empty()) {
    if (tip) tip->hide();
    return;
  }
  preview_tile = action_lot(t);
  preview_valid = preview_tile >= 0 && engine::get_text(t, "kind") != "warning";
  vec2 place = at + vec2{12.0f, -10.0f};
  if (IsometricView* v = lens(); v && preview_tile >= Land::CELL_COUNT) {
    const MapPoint lot = Land::lot_point(preview_tile);
    const double h = sim ? v->actor_height(lot) : 0.0;
    const auto base = v->project({lot.x, h, lot.y});
    const auto up = v->project({lot.x, h + 0.21, lot.y});
    if (base && up) {
      // The lift is 10 pixels plus the projected size of 0.21 world units, so it follows the zoom.
      // With base at y 300, up at 280 and a tip 24 high, the tip's top lies at 300 - 30 - 24 =
      // 246.
      const float raise = 10.0f + std::abs(base->y - up->y);
      // Called first for its side effect: the centring below needs the size that the new text
      // gives the tip.
      show_tip_at(engine::get_text(t, "verb"), {0.0f, 0.0f});
      place = {base->x - tip->size().x * 0.5f, base->y - raise - tip->size().y};
    }
  }
  show_tip_at(engine::get_text(t, "verb"), place);
}

void VillageClick::show_tip_at(const std::string& text, vec2 at) {
  if (!tip) return;
  tip->set_text(text);
  tip->set_size(tip->combined_minimum_size());
  tip->show();
  if (const engine::ui::Control* frame = dynamic_cast<engine::ui::Control*>(tip->parent())) {
    const vec2 room = frame->size() - tip->size();
    // The inner max keeps the clamp's upper bound from falling below 0. A tip 320 wide in a frame
    // 300 wide gives room -20, hence 0, and sits at the left edge.
    at = {std::clamp(at.x, 0.0f, std::max(0.0f, room.x)),
          std::clamp(at.y, 0.0f, std::max(0.0f, room.y))};
  }
  tip->set_position(at);
}

// A gathering target holds only for the day it was resolved on and while the spot still asks for
// the same tool.
bool VillageClick::gathering_stale(const ClickTargetRecord& t) const {
  if (!game) return true;
  const int spot = int(engine::get_int(t, "id", -1));
  return engine::get_int(t, "gather_day") != sim->day ||
         game->pioneer.resource_tool(spot) != engine::get_text(t, "required_tool");
}

void VillageClick::begin(const ClickTargetRecord& t) {
  // A repeated press on the running job clears only the press; pending and path stay as they are.
  if (engine::get_bool(t, "repeat_gather")) {
    pressed_at = NO_PRESS;
    pressed_target = engine::Value::object();
    if (tip) tip->hide();
    return;
  }
  cancel();
  if (!t.is_object() || t.empty() || !game || !sim) return;
  if (is_gathering(t) && gathering_stale(t)) return;
  VillageScene& scene = *game;
  const std::string kind = engine::get_text(t, "kind");
  scene.pioneer.stop_travel();
  scene.tool_held = false;
  scene.clear_work_hold();
  const engine::Value* at = engine::find(t, "point");
  const MapPoint point{at ? engine::to_real((*at)[0]) : 0.0, at ? engine::to_real((*at)[1]) : 0.0};
  const int lot = action_lot(t);
  if (scene.world)
    scene.world->flash(lot >= 0 ? lot : Land::index(cell_of(point)), kind == "warning");
  const std::string verb = engine::get_text(t, "verb");
  const int id = int(engine::get_int(t, "id", -1));
  if (kind == "warning") {
    scene.set_alert(verb);
    if (toolbar) toolbar->show_tip(verb);
    return;
  }
  if (kind == "details") {
    scene.selected = id;
    scene.open_building_page("details");
    return;
  }
  if (kind == "mailbox") return scene.open_mailbox();
  if (kind == "order_sheet") return scene._open_order_modal(id);
  // Set before routing, because fail reads the kind from pending to choose its message.
  pending = t;
  remaining = kind == "walk" ? INF : LIMIT();
  const bool arrived = reached(avatar(), t);
  if (!arrived) {
    path = route(t, remaining);
    if (path.empty()) return fail();
  }
  // The slot changes only once a route is known, so an unreachable target leaves the selection
  // alone, and before hotbar_item, so the job records the new tool.
  if (const engine::Value* slot = engine::find(t, "select_slot"))
    hotbar_select(*sim, int(engine::to_real(*slot)));
  const engine::Value piece = hotbar_item(*sim);
  pending["slot"] = engine::get_int(sim->player, "hotbar_slot", 0);
  pending["item"] = engine::get_text(piece, "item");
  pending["piece"] = engine::get_int(piece, "id", -1);
  const bool job = is_gathering(t) || kind == "work";
  // True only if the job starts above the tired threshold. Were that 20, a start at 15 would give
  // false; missing stamina counts as full.
  pending["stop_on_fatigue"] =
      job && engine::get_real(sim->player, "stamina", Homestead::max_stamina()) >
                 Homestead::tired_stamina();
  pending["work_started"] = false;
  if (arrived) {
    if (scene.pioneer.tool_ready()) finish();
    return;
  }
  // The tip names the job by the target, and shows its lot (none for a plain walk).
  preview_tile = lot;
  preview_valid = lot >= 0;
  vec2 place = tip ? tip->position() : vec2{0.0f, 0.0f};
  if (IsometricView* v = lens())
    if (const auto at = v->project({point.x, v->actor_height(point), point.y}))
      place = *at + vec2{12.0f, -10.0f};
  show_tip_at(engine::format(engine::tr("CLICK_GO"), {verb}), place);
}

void VillageClick::fail() {
  // Read before cancel empties pending.
  const bool walk = engine::get_text(pending, "kind") == "walk";
  cancel();
  if (toolbar) toolbar->show_tip(engine::tr(walk ? "CLICK_UNREACHABLE" : "CLICK_TOO_FAR"));
}

void VillageClick::stop_job() {
  if (cancel_swing) {
    // The hook is moved out and the member cleared before the call, so a hook that reaches
    // stop_job again does not run twice.
    auto hook = std::move(cancel_swing);
    cancel_swing = nullptr;
    hook();
  }
  pending = engine::Value::object();
  path.clear();
  if (marker) marker->hide();
}

void VillageClick::cancel() {
  stop_job();
  pressed_at = NO_PRESS;
  pressed_target = engine::Value::object();
  if (tip) tip->hide();
}

}  // namespace vellmar
