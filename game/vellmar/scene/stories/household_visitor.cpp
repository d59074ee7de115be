// The first prospective resident: once the village is ready for a household it walks in from
// the town path to the manor gate, replanning when its way is blocked and waiting two seconds
// when no way exists, and waits there with a "!" over it.
#include <cmath>

#include "engine/core/translation.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

constexpr MapPoint START{-4.0, 8.0};  // the town path's first cell, a row south
constexpr MapPoint GOAL_OFFSET{-1.0, 0.4};
constexpr double RETRY_SECONDS = 2.0;
constexpr double PLAN_STEP = 0.5;

double distance(MapPoint a, MapPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

bool VillageScene::household_ready() const {
  return Residents::first_household_available(*sim_) && household_visitor && household_at_gate;
}

bool VillageScene::household_visitor_waiting() const { return household_ready(); }

void VillageScene::sync_household_visitor(double dt) {
  Village& v = *sim_;
  // 1. No household may come: the visitor is gone.
  if (!Residents::first_household_available(v) ||
      v.day < engine::get_int(v.player, "household_return_day")) {
    if (household_visitor) household_visitor->queue_free();
    household_visitor = nullptr;
    household_at_gate = false;
    household_route.clear();
    household_retry = 0.0;
    return;
  }
  // 2. It already waits at the gate.
  if (household_ready()) return;
  // 3.
  const MapPoint at = household_visitor ? household_visitor->point : START;
  // 4. A route, planned once the wait after a failure is over, on a grid of half cells against
  // the avatar's fit test.
  if (!household_route.active()) {
    household_retry -= dt;
    if (household_retry > 0.0) return;
    const MapPoint gate = manor_gate();
    const MapPoint goal = pioneer._free_near({gate.x + GOAL_OFFSET.x, gate.y + GOAL_OFFSET.y});
    const bool planned = household_route.plan(
        at, goal, [this](MapPoint p) { return pioneer._fits(p); }, {}, 1.0, PLAN_STEP);
    if (!planned) {
      household_retry = RETRY_SECONDS;
      return;
    }
    if (!household_visitor) {
      auto figure = std::make_unique<VillageFigure>("resident");
      figure->look = Crowd::resident_look(v.serial + 1);
      figure->view = view3d;
      figure->ground = [this](MapPoint p) { return view3d ? view3d->actor_height(p) : 0.0; };
      figure->place(at);
      engine::ui::Control* parent = figure_parent();
      household_visitor = parent->add_child(std::move(figure));
    }
    household_visitor->play("Walk");
  }
  // 5. A step toward the waypoint; a step into something new stops it to plan again.
  WalkPath& route = household_route;
  const MapPoint waypoint = route.points[route.index];
  const double d = distance(at, waypoint), step = VillageFigure::WALK * dt;
  const MapPoint next = d <= step ? waypoint
                                  : MapPoint{at.x + (waypoint.x - at.x) * step / d,
                                             at.y + (waypoint.y - at.y) * step / d};
  if (!pioneer._fits(next)) {
    household_route.clear();
    household_visitor->play("Idle");
    return;
  }
  household_visitor->place(next);
  if (d > step) household_visitor->face(waypoint);
  if (d > step) return;
  // 6. The waypoint reached; at the end the visitor waits at the gate.
  if (++route.index < route.points.size()) return;
  household_route.clear();
  household_visitor->play("Idle");
  household_at_gate = true;
  household_visitor->alert = true;
  if (!engine::get_bool(v.player, "first_household_notified")) {
    v.player["first_household_notified"] = true;
    if (toolbar) toolbar->show_notice(engine::tr("HOUSEHOLD_AVAILABLE"));
  }
}

}  // namespace vellmar
