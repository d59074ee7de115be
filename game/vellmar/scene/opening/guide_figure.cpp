// The guide in the open village: her figure by the manor gate, her walk home after a scene that
// moved her (straight when the way is clear, else along the footpaths, string-pulled), and her
// walk off to the north.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/stories/village_figure.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

constexpr MapPoint IDLE_OFFSET{-1.1, 0.9};
constexpr double IDLE_YAW = 0.33 * std::numbers::pi;
constexpr double AT_GOAL = 0.12;     // a start this close to the goal walks straight there
constexpr double SAMPLE = 0.22;      // the clear-segment test's sampling step
constexpr double KEEP_ROUTE = 0.15;  // route cells closer to the last kept point are skipped
constexpr double KEEP_GOAL = 0.08;
constexpr double NORTH = 6.8;       // cells the guide walks off to the north
constexpr double RECEDE_MIN = 0.5;  // seconds

double distance(MapPoint a, MapPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

engine::ui::Control* VillageScene::figure_parent() {
  if (view3d) return view3d;
  return map_frame ? map_frame : static_cast<engine::ui::Control*>(this);
}

void VillageScene::sync_village_figures(double dt) {
  if (!view3d) return;
  engine::ui::Control* parent = figure_parent();
  for (std::size_t i = 0; i < parent->child_count(); ++i)
    if (auto* figure = dynamic_cast<VillageFigure*>(parent->child(i))) figure->sync_actor(dt);
  // The overlay marks the household waiting at the gate and shows the guide's intent.
  const engine::NodeId household =
      household_visitor && household_at_gate ? household_visitor->actor_node() : 0;
  view3d->set_overlay_visitors(household, field_duvivo ? field_duvivo->actor_node() : 0);
  // A dialogue speaking through a figure in the village opens the buildings wider around it.
  engine::NodeId speaker = 0;
  if (guide && guide->visible())
    if (VillageFigure* g = guide_in_village()) speaker = g->actor_node();
  if (hunter_dialogue && hunter_dialogue->visible())
    if (auto* guest = dynamic_cast<VillageFigure*>(guest_hunter)) speaker = guest->actor_node();
  view3d->set_speaker(speaker);
}

VillageFigure* VillageScene::guide_in_village() const {
  // The dock-arrival host stands in for her while the merchant is ashore.
  if (VillageFigure* host = cinema ? cinema->host() : nullptr) return host;
  if (field_duvivo && field_duvivo->visible()) return field_duvivo;
  return nullptr;
}

MapPoint VillageScene::duvivo_idle_point() const {
  const MapPoint gate = manor_gate();
  return pioneer._free_near({gate.x + IDLE_OFFSET.x, gate.y + IDLE_OFFSET.y});
}

MapPoint VillageScene::duvivo_current_point() const {
  return field_duvivo ? field_duvivo->point : duvivo_idle_point();
}

void VillageScene::reset_duvivo_idle() {
  if (!field_duvivo) return;
  duvivo_return.reset();
  duvivo_return_mode.clear();
  if (story_director) story_director->duvivo_recede = nullptr;
  field_duvivo->place(duvivo_idle_point());
  field_duvivo->yaw = IDLE_YAW;
  field_duvivo->play("Idle");
}

void VillageScene::stop_duvivo_return() {
  duvivo_return.reset();
  duvivo_return_mode.clear();
  if (story_director) story_director->duvivo_recede = nullptr;
  if (field_duvivo) field_duvivo->play("Idle", 0.12);
}

VillageFigure* VillageScene::make_field_duvivo() {
  if (field_duvivo) return field_duvivo;
  auto figure = std::make_unique<VillageFigure>("guide");
  figure->view = view3d;
  figure->ground = [this](MapPoint p) { return view3d ? view3d->actor_height(p) : 0.0; };
  field_duvivo = figure_parent()->add_child(std::move(figure));
  return field_duvivo;
}

void VillageScene::sync_field_guide_actor(double dt) {
  if (!engine::get_bool(sim_->player, "intro_seen")) return;
  if (!field_duvivo) {
    make_field_duvivo();
    reset_duvivo_idle();
  }
  // At the dock while the host stands there.
  field_duvivo->set_visible(!cinema || cinema->host() == nullptr);
  // Her running walk.
  if (duvivo_return && duvivo_return->tick(*field_duvivo, dt)) {
    const std::string mode = duvivo_return_mode;
    duvivo_return.reset();
    duvivo_return_mode.clear();
    if (story_director) story_director->duvivo_recede = nullptr;
    if (mode == "recede_north") {
      reset_duvivo_idle();
    } else {
      field_duvivo->play("Idle", 0.18);
      field_duvivo->yaw = IDLE_YAW;
    }
  }
}

bool VillageScene::segment_clear(MapPoint a, MapPoint b) const {
  const int n = std::max(2, int(std::ceil(distance(a, b) / SAMPLE)));
  for (int i = 1; i < n; ++i) {
    const double f = double(i) / n;
    if (!pioneer._fits({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f})) return false;
  }
  return true;
}

std::vector<MapPoint> VillageScene::duvivo_waypoints(MapPoint from, MapPoint to) const {
  if (distance(from, to) <= AT_GOAL || segment_clear(from, to)) return {to};
  // The footpath route between the rounded cells, thinned.
  int start = Land::index({int(std::lround(from.x)), int(std::lround(from.y))});
  const int goal = Land::index({int(std::lround(to.x)), int(std::lround(to.y))});
  std::vector<MapPoint> raw{from};
  if (start < 0 && Land::TOWN_PATH.contains({int(std::lround(from.x)), int(std::lround(from.y))})) {
    // From the town path, by its mouth on the land.
    const int row = Land::TOWN_PATH.position.y;
    const MapPoint mouth{0.0, double(row + (sim_->land.nav.is_solid({0, row}) ? 1 : 0))};
    raw.push_back(mouth);
    start = Land::index({0, int(mouth.y)});
  }
  if (start >= 0 && goal >= 0) {
    for (const Cell c : sim_->land.route(start, goal, true)) {
      const MapPoint p{double(c.x), double(c.y)};
      if (distance(raw.back(), p) > KEEP_ROUTE) raw.push_back(p);
    }
  }
  if (distance(raw.back(), to) > KEEP_GOAL) raw.push_back(to);
  // String pulling: from each point, the farthest later point in plain line.
  std::vector<MapPoint> out;
  std::size_t at = 0;
  while (at + 1 < raw.size()) {
    std::size_t next = at + 1;
    for (std::size_t j = raw.size() - 1; j > at + 1; --j) {
      if (segment_clear(raw[at], raw[j])) {
        next = j;
        break;
      }
    }
    out.push_back(raw[next]);
    at = next;
  }
  if (out.empty()) out.push_back(to);
  return out;
}

void VillageScene::walk_duvivo_home(MapPoint at, double yaw) {
  if (!field_duvivo) return;
  duvivo_return.reset();
  duvivo_return_mode.clear();
  if (story_director) story_director->duvivo_recede = nullptr;
  field_duvivo->place(at);
  field_duvivo->yaw = yaw;
  field_duvivo->show();
  auto walk = std::make_unique<FigureWalk>();
  walk->waypoints = duvivo_waypoints(at, duvivo_idle_point());
  if (walk->duration(at) <= 0.0) {
    // Already there: she settles at once.
    if (!walk->waypoints.empty()) field_duvivo->place(walk->waypoints.back());
    field_duvivo->play("Idle", 0.14);
    field_duvivo->yaw = IDLE_YAW;
    return;
  }
  field_duvivo->play("Walk");
  duvivo_return = std::move(walk);
  duvivo_return_mode = "home";
}

void VillageScene::recede_duvivo_north(MapPoint at, double yaw) {
  if (!field_duvivo) return;
  duvivo_return.reset();
  duvivo_return_mode.clear();
  if (story_director) story_director->duvivo_recede = nullptr;
  field_duvivo->place(at);
  field_duvivo->yaw = yaw;
  field_duvivo->show();
  field_duvivo->play("Walk");
  const MapPoint off{at.x, at.y - NORTH};
  auto walk = std::make_unique<FigureWalk>();
  walk->waypoints = {off};
  walk->seconds = std::max(RECEDE_MIN, distance(at, off) / VillageFigure::WALK);
  field_duvivo->face(off);
  duvivo_return = std::move(walk);
  duvivo_return_mode = "recede_north";
  // The director holds the walk while it runs.
  if (story_director) story_director->duvivo_recede = duvivo_return.get();
}

}  // namespace vellmar
