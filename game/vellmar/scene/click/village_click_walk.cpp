// The click controller's walk: when a stance counts as arrived, the stance search and its route,
// one frame of the pending job, and what is done on arrival.
#include <algorithm>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/labour/station_hand.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/click/village_click.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using click_geo::cell_of;
using click_geo::distance;

namespace {

constexpr double PI = 3.14159265358979323846;
// Projects a builder can stand on once built: a stance on their cells is fine.
const std::vector<std::string> WALKABLE_PROJECTS = {"earth", "stone", "locker"};

// A target without a usable point yields {0, 0}, which callers can't tell from a real target at
// the origin.
MapPoint point_of(const ClickTargetRecord& t) {
  const engine::Value* p = engine::find(t, "point");
  if (!p || !p->is_array() || p->size() < 2) return {0.0, 0.0};
  return {engine::to_real((*p)[0]), engine::to_real((*p)[1])};
}

// The sum includes the leg from the start to the first waypoint; from is a copy that moves along
// with the loop.
double path_length(MapPoint from, const std::vector<MapPoint>& points) {
  double total = 0.0;
  for (const MapPoint& p : points) total += distance(from, p), from = p;
  return total;
}

}  // namespace

bool VillageClick::passable(MapPoint a, MapPoint b) const {
  const double length = distance(a, b);
  const int n = std::max(1, int(std::ceil(length / PASS_STEP)));
  for (int k = 1; k <= n; ++k) {
    const double f = double(k) / n;
    if (!game->pioneer._fits({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f})) return false;
  }
  return true;
}

// Decides whether the job can be done from this stance. route() uses it to choose stances and
// tick() to detect arrival, so a rule added here changes both. The cheap distance tests come first
// and the clear-path test last.
bool VillageClick::reached(MapPoint stance, const ClickTargetRecord& t) const {
  const MapPoint point = point_of(t);
  if (distance(stance, point) > engine::get_real(t, "radius", 0.8)) return false;
  // One frontage point within REACH is enough. An empty frontage array lets no stance pass, while
  // a target without the field skips the test.
  if (const engine::Value* frontage = engine::find(t, "frontage");
      frontage && frontage->is_array()) {
    bool near = false;
    for (const engine::Value& c : *frontage)
      near = near || distance(stance, {engine::to_real(c[0]), engine::to_real(c[1])}) <= REACH;
    if (!near) return false;
  }
  const std::string kind = engine::get_text(t, "kind");
  if (kind == "work") {
    const OrderRecord* order = find_order(*sim, engine::get_int(t, "order_id", -1));
    if (order) {
      const std::string project = engine::get_text(*order, "kind");
      if (project == "locker") {
        // A locker may be worked from its own cell, but not from within 0.33 of its lot point.
        if (distance(stance, Land::lot_point(int(engine::get_int(*order, "anchor")))) < 0.33)
          return false;
      } else if (std::find(WALKABLE_PROJECTS.begin(), WALKABLE_PROJECTS.end(), project) ==
                 WALKABLE_PROJECTS.end()) {
        // Other projects refuse a stance on a cell they cover; earth and stone skip this test.
        const int here = Land::index(cell_of(stance));
        if (const engine::Value* cells = engine::find(*order, "cells"); cells && cells->is_array())
          for (const engine::Value& c : *cells)
            if (engine::to_real(c) == here) return false;
      }
    }
  }
  // For a plain walk it is the goal that must fit the body, not the stance.
  if (kind == "walk") return game->pioneer._fits(point);
  // The index is tested before it is used, since a negative one would read outside the ground
  // array.
  const bool on_water = kind == "tool" && Land::index(cell_of(point)) >= 0 &&
                        sim->land.ground[Land::index(cell_of(point))] == Land::WATER;
  // Water targets need no clear path from the stance, just the distance and frontage tests above.
  if (kind == "fish" || on_water) return true;
  return game->pioneer._clear_path(point, int(engine::get_int(t, "body", -1)),
                                   int(engine::get_int(t, "work_cell", -1)), stance);
}

// Returns the waypoints of the shortest walk found to a stance that reached() accepts, or an empty
// list when none fits the budget. Stances are tried on 24 rays around the target, starting on the
// avatar's side, where the walk is likely to be shortest.
std::vector<MapPoint> VillageClick::route(const ClickTargetRecord& t, double budget) const {
  const MapPoint from = avatar();
  const MapPoint point = point_of(t);
  Pioneer& body = game->pioneer;
  // The budget is not applied to a plain walk here; tick() enforces it through remaining.
  if (engine::get_text(t, "kind") == "walk") return navigation.route(body, point, true);
  const double radius = engine::get_real(t, "radius", 0.8);
  const double straight = distance(from, point);
  // A stance lies at most radius from the point, so beyond this distance even a straight walk
  // would overrun the budget.
  if (straight > budget + radius) return {};
  std::vector<MapPoint> best;
  // The small margin lets a walk of exactly the budget pass the strict comparisons below.
  double best_length = budget + 0.0001;
  const double toward = std::atan2(from.y - point.y, from.x - point.x);
  for (int i = 0; i < 24; ++i) {
    // 0, +15, -15, +30, -30, ..., -165, +180 degrees from the avatar's side.
    const int step = (i + 1) / 2;
    const double turn = (i % 2 == 1 ? 1.0 : -1.0) * step * 15.0 * PI / 180.0;
    const double a = toward + (i == 23 ? PI : turn);
    // Tried from the rim inwards; 0.98 keeps the outermost stance clear of rounding at the radius
    // limit in reached().
    for (const double f : {0.98, 0.75, 0.5, 0.25, 0.0}) {
      const MapPoint stance{point.x + std::cos(a) * radius * f, point.y + std::sin(a) * radius * f};
      // The straight distance is the least a walk can measure, so a stance that can't beat the
      // best is dropped before the costlier tests.
      if (distance(from, stance) >= best_length) continue;
      if (!game->pioneer._fits(stance) || !reached(stance, t)) continue;
      std::vector<MapPoint> walk = navigation.route(body, stance, false);
      if (walk.empty()) continue;
      const double length = path_length(from, walk);
      if (length < best_length) {
        best_length = length;
        best = std::move(walk);
        // No walk can be shorter than straight - radius, so one this close to it ends the search.
        // With straight 3.0 and radius 0.8, the first stance is 0.784 from the point and a direct
        // walk is 2.216, under the limit of 2.23.
        if (length <= straight - radius + 0.03) return best;
      }
      // The first fraction with a walk settles this ray, even if that walk was no improvement.
      break;
    }
  }
  return best;
}

// Projects the target's ground point again on each call, so the marker keeps its place when the
// view moves.
void VillageClick::place_marker() {
  if (!marker) return;
  IsometricView* v = lens();
  const MapPoint p = point_of(pending);
  const std::optional<engine::ui::vec2> at =
      v ? v->project({p.x, v->actor_height(p) + 0.035, p.y}) : std::nullopt;
  if (!at || action_lot(pending) >= 0) {
    marker->hide();
    return;
  }
  marker->fishing = engine::get_text(pending, "kind") == "fish";
  marker->set_position(*at);
  marker->show();
}

// Advances the job by one frame. The order matters: reasons to end the job are checked even while
// a swing plays, and arrival is tested before an empty path counts as failure. Work and gathering
// jobs stay pending after a stroke, so a later tick comes back through finish() for the next one.
void VillageClick::tick(double seconds) {
  if (!has_pending() || !game) return;
  VillageScene& scene = *game;
  Pioneer& body = scene.pioneer;
  // Caps the step after a long frame.
  seconds = std::min(seconds, 0.25);
  // 1. The marker.
  place_marker();
  const std::string kind = engine::get_text(pending, "kind");
  // 2. A person walked to is followed.
  if (kind == "person" || kind == "official") {
    const std::int64_t id = engine::get_int(pending, "id");
    const engine::Value* who = nullptr;
    if (kind == "official") {
      who = &sim->official;
    } else if (sim->people.is_array()) {
      for (const engine::Value& r : sim->people)
        if (engine::get_int(r, "id", -1) == id) who = &r;
    }
    // A record without hp counts as alive.
    if (!who || !who->is_object() || !engine::find(*who, "x") ||
        engine::get_real(*who, "hp", 1.0) <= 0.0)
      return cancel();
    const MapPoint now{engine::get_real(*who, "x"), engine::get_real(*who, "y")};
    // The drift is measured from the stored point, so slow steps add up until they pass 0.25 and
    // one new route is made, rather than one per frame. The new route gets what is left of the
    // budget, not a fresh one.
    if (distance(now, point_of(pending)) > 0.25) {
      pending["point"] = engine::Value::array({now.x, now.y});
      path = route(pending, remaining);
    }
  }
  // 3. Tired: the scene tells the player and the job stops.
  if (engine::get_bool(pending, "stop_on_fatigue") &&
      engine::get_real(sim->player, "stamina", Homestead::max_stamina()) <=
          Homestead::tired_stamina()) {
    scene.update_fatigue_feedback(0.0);
    return stop_job();
  }
  // 4. Another piece in hand.
  if (kind == "tool" || kind == "fish" || kind == "harvest") {
    // Slot, item and piece id must all match, so swapping in another piece of the same item also
    // ends the job.
    const engine::Value piece = hotbar_item(*sim);
    if (engine::get_int(sim->player, "hotbar_slot", 0) != engine::get_int(pending, "slot") ||
        engine::get_text(piece, "item") != engine::get_text(pending, "item") ||
        engine::get_int(piece, "id", -1) != engine::get_int(pending, "piece"))
      return cancel();
  }
  // 5. Gathering grown stale.
  if (!engine::get_text(pending, "required_tool").empty() && gathering_stale(pending))
    return stop_job();
  // 6. A swing or field action playing.
  if (!body.tool_ready()) return;
  const MapPoint at = avatar();
  // 7. Arrived.
  if (reached(at, pending)) return finish();
  // 8. Waypoints behind the avatar.
  while (!path.empty() && distance(path.front(), at) <= 0.001) path.erase(path.begin());
  if (path.empty()) return fail();
  // 9. The way ahead blocked: a new route.
  if (!passable(at, path.front())) {
    path = route(pending, remaining);
    if (path.empty() || !passable(at, path.front())) return fail();
  }
  // 10. A running step toward the waypoint, no longer than the waypoint and the budget allow.
  const MapPoint next = path.front();
  const double gap = distance(at, next);
  const MapPoint dir{(next.x - at.x) / gap, (next.y - at.y) / gap};
  // Turns the ground direction into the screen direction move_input takes: ground +x (1, 0)
  // becomes (0.5, 0.5) and ground +y (0, 1) becomes (-0.5, 0.5).
  const MapPoint screen{(dir.x - dir.y) * 0.5, (dir.x + dir.y) * 0.5};
  body.move_input(screen, seconds, true, std::min(gap, remaining));
  const MapPoint moved_to = avatar();
  // The budget is charged with the distance really covered, which may be less than was asked for.
  const double moved = distance(at, moved_to);
  remaining -= moved;
  // 11. Stuck or spent.
  if ((moved <= 0.0 && seconds > 0.0) || remaining <= 0.0) {
    if (reached(moved_to, pending)) return finish();
    return fail();
  }
}

void VillageClick::finish() {
  // The house now held under this id must still match the plot noted in the target, or the job is
  // dropped.
  if (engine::find(pending, "plot")) {
    const engine::Value* now =
        engine::find(sim->houses, std::to_string(engine::get_int(pending, "id")));
    if (!Pack::same_record(now, engine::get_int(pending, "plot"))) return cancel();
  }
  const std::string kind = engine::get_text(pending, "kind");
  if (kind == "work") return finish_work();
  if (!engine::get_text(pending, "required_tool").empty()) return finish_gathering();
  // Copied before cancel() so that the action has its target while no job is pending any more.
  const ClickTargetRecord done = pending;
  cancel();
  act_on_arrival(done);
}

// Runs once per stroke. The job goes on only if work_at_order() reports no problem and leaves the
// tool busy.
void VillageClick::finish_work() {
  VillageScene& scene = *game;
  // Before the first stroke, empty stamina is left to work_at_order(), whose message can then be
  // shown as a tip.
  if (engine::get_bool(pending, "work_started") && engine::get_real(sim->player, "stamina") <= 0.0)
    return stop_job();
  const int anchor = int(engine::get_int(pending, "id", -1));
  const OrderRecord* order = find_order(*sim, engine::get_int(pending, "order_id", -1));
  // An order that now has another anchor is treated like one that is gone.
  const bool moved = order && engine::get_int(*order, "anchor", -1) != anchor;
  if ((engine::find(pending, "order_id") && (!order || moved)) ||
      !scene.pioneer.in_reach("order", anchor))
    return cancel();
  scene.pioneer.stop_travel();
  path.clear();
  const std::string problem = scene.work_at_order(anchor);
  if (!problem.empty() || scene.pioneer.tool_ready()) {
    cancel();
    if (!problem.empty() && toolbar) toolbar->show_tip(problem);
    return;
  }
  pending["work_started"] = true;
  if (tip) tip->hide();
}

// Runs once per swing and compares the spot with its state before the previous swing to see
// whether that swing had any effect.
void VillageClick::finish_gathering() {
  VillageScene& scene = *game;
  const int spot = int(engine::get_int(pending, "id", -1));
  const bool struck = engine::find(pending, "before_hit") != nullptr;
  if (scene.pioneer.resource_tool(spot) != engine::get_text(pending, "required_tool"))
    return stop_job();
  const int left = scene.pioneer.remaining(spot);
  // With before_hit at 3, a count of 2 lets the job go on, while a count still at 3 means the
  // swing took nothing and stops it.
  if (struck && (left >= engine::get_int(pending, "before_hit") ||
                 engine::get_real(sim->player, "stamina") <= 0.0))
    return stop_job();
  path.clear();
  scene.pioneer.stop_travel();
  scene.pioneer.face(point_of(pending));
  if (tip) tip->hide();
  // Read before the swing, which may change the spot.
  const bool was_stump = is_stump(*sim, spot);
  scene.use_selected_tool(spot, false, pressed_at);
  // A swing that didn't start, a spot with nothing left or a stump ends the job after this one
  // attempt.
  if (scene.pioneer.tool_ready() || left <= 0 || was_stump) return stop_job();
  pending["before_hit"] = left;
  // The game pointer is tested when the callback runs, not when it is stored.
  cancel_swing = [this, spot] {
    if (game) game->pioneer.cancel_resource_swing(spot);
  };
}

void VillageClick::act_on_arrival(const ClickTargetRecord& done) {
  VillageScene& scene = *game;
  Pioneer& body = scene.pioneer;
  body.stop_travel();
  if (!body.tool_ready()) return;
  const std::string kind = engine::get_text(done, "kind");
  const MapPoint point = point_of(done);
  const int id = int(engine::get_int(done, "id", -1));
  body.face(point);
  if (kind == "walk") return;
  if (kind == "person" || kind == "official" || kind == "household_visitor" || kind == "duvivo" ||
      kind == "manor_entry" || kind == "pile")
    return scene.interact(done, 0);
  if (kind == "tool") {
    const std::string effect = engine::get_text(done, "effect");
    // The use is planned afresh because the land or the held piece may have changed during the
    // walk; if the effect differs from the one in the target, nothing is done.
    const engine::Value plan = Homestead::prepare_use(*sim, id, hotbar_item(*sim));
    if (engine::get_text(plan, "effect") != effect) return;
    return scene.use_selected_tool(id, false, pressed_at);
  }
  if (kind == "harvest") {
    // Any item whose name ends in scythe goes through the tool; otherwise the field is picked by
    // hand.
    if (engine::get_text(hotbar_item(*sim), "item").ends_with("scythe"))
      return scene.use_selected_tool(id, false, pressed_at);
    return body.pick_ripe_field(id);
  }
  if (kind == "fish") {
    IsometricView* v = lens();
    // Projected at the waterline instead of the ground height; without a view or a projected
    // point, the cast gets {0, 0}.
    const auto at = v ? v->project({point.x, IsometricView::WATERLINE, point.y}) : std::nullopt;
    return scene.use_selected_tool(Land::index(cell_of(point)), true,
                                   at ? *at : engine::ui::vec2{0.0f, 0.0f});
  }
  if (kind == "locker" || kind == "storage") {
    const engine::Value* house = engine::find(sim->houses, std::to_string(id));
    const bool live = house && !engine::get_bool(*house, "ruined");
    // Reach to either the site or the station will do, and both kinds open the pack as storage.
    if (live && (body.in_reach("site", id) || body.in_reach("station", id)))
      return scene.open_pack_on("storage", id);
    if (toolbar) toolbar->show_tip(engine::tr("STORE_APPROACH"));
    return;
  }
  if (kind == "consignment") {
    if (scene.can_trade_at_dock()) scene.talk_to_dock_merchant(id);
    return;
  }
  if (kind == "hand_craft") {
    const Result r = Economy::start_next(*sim, id);
    std::string message = r.message();
    // A lack of items gets the hint about hand materials added to the same tip.
    if (r.key == "WORK_LACKS_ITEM") message += " " + engine::tr("ECON_HAND_MATS");
    if (!message.empty() && toolbar) toolbar->show_tip(message);
  }
}

}  // namespace vellmar
