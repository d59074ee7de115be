// Walking: route memo, detours around standing spots, journeys and the walking step.
#include "game/vellmar/walking.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/value_slot.hpp"
#include "game/vellmar/deposits.hpp"
#include "game/vellmar/player/field_nodes.hpp"

namespace vellmar {
namespace {

using engine::Value;

// Moves actors across the map by turning a cell route into a list of points and spending a step's
// time along it. step_to gets the route through the memo, has walking_points bend it around
// standing spots, and keeps the result as a journey in the village under the actor's id. Later
// steps resume that journey from its saved index while journey_holds still accepts it. Routes and
// journeys both depend on the land revision, so sync_memo has to run before either is read.
constexpr double PI = 3.14159265358979323846;

MapPoint operator+(MapPoint a, MapPoint b) { return {a.x + b.x, a.y + b.y}; }
MapPoint operator-(MapPoint a, MapPoint b) { return {a.x - b.x, a.y - b.y}; }
MapPoint operator*(MapPoint a, double k) { return {a.x * k, a.y * k}; }
double length(MapPoint a) { return std::hypot(a.x, a.y); }
double cross(MapPoint a, MapPoint b) { return a.x * b.y - a.y * b.x; }
MapPoint centre(Cell c) { return {double(c.x), double(c.y)}; }

// The cell under a point: coordinates rounded half away from zero.
Cell cell_under(MapPoint p) {
  auto round = [](double v) {
    return std::isfinite(v) && std::abs(v) < 1e6 ? static_cast<int>(std::round(v)) : -1;
  };
  return {round(p.x), round(p.y)};
}

// Distance from c to the segment a-b.
double segment_distance(MapPoint a, MapPoint b, MapPoint c) {
  const MapPoint ab = b - a;
  const double span = ab.x * ab.x + ab.y * ab.y;
  // t is how far along the segment the point nearest to c lies, clamped to its ends. For a (0,0),
  // b (2,0) and c (3,1), t is 6/4, clamped to 1, and the result is the distance from b, about
  // 1.41. A segment of no length measures from a.
  double t = span > 0.0 ? ((c.x - a.x) * ab.x + (c.y - a.y) * ab.y) / span : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return length(a + ab * t - c);
}

Value point_value(MapPoint p) { return Value::array({p.x, p.y}); }
MapPoint point_of(const Value& v) {
  if (!v.is_array() || v.size() != 2) return {};
  return {engine::to_real(v[0]), engine::to_real(v[1])};
}

// The detour corners and exit of a cell holding a standing spot, appended to `out`.
void bend_around(std::vector<MapPoint>& out, MapPoint entry, MapPoint exit, const StandingSpot& s) {
  const double r = s.radius;
  const int sides = r > 0.45 ? 32 : r > 0.35 ? 16 : 8;
  const double step = 2.0 * PI / sides;
  // Corners lie outside the circle so that the straight legs between them clear it too. With r 0.4
  // there are 16 sides, step is 22.5 degrees and corner about 0.409, which leaves the middle of
  // each leg 0.401 from the spot.
  const double corner = (r + 0.001) / std::cos(step / 2.0);
  MapPoint incoming = entry - s.point;
  if (length(incoming) == 0.0) incoming = exit - s.point;
  if (length(incoming) == 0.0) incoming = {1.0, 0.0};
  MapPoint outgoing = exit - s.point;
  // An exit inside the circle is pushed out to corner distance, so a walk may end beside the spot
  // and not at the end point asked for.
  if (length(outgoing) < r) {
    const MapPoint dir = length(outgoing) > 0.0 ? outgoing : incoming;
    exit = s.point + dir * (corner / length(dir));
    outgoing = exit - s.point;
  }
  if (!(entry == exit) && segment_distance(entry, exit, s.point) < r) {
    const int start = static_cast<int>(std::round(std::atan2(incoming.y, incoming.x) / step));
    const int end = static_cast<int>(std::round(std::atan2(outgoing.y, outgoing.x) / step));
    // Wraps the difference into -sides/2 to sides/2 - 1, which picks the shorter way round. With
    // 16 sides, start 7 and end -7, the raw -14 becomes 2, so corners 7, 8 and 9 are used, and 9
    // is the same direction as -7.
    int turns = (end - start + sides / 2) % sides;
    if (turns < 0) turns += sides;
    turns -= sides / 2;
    const int sign = turns < 0 ? -1 : 1;
    for (int k = start;; k += sign) {
      out.push_back(s.point + MapPoint{std::cos(k * step), std::sin(k * step)} * corner);
      if (k == start + turns) break;
    }
  }
  out.push_back(exit);
}

// The spot of a cell walkers must go around: one that stands and can still be worked.
std::optional<StandingSpot> standing_spot(const Village& village, int cell) {
  const double radius = FieldNodes::solid_radius(FieldNodes::kind_at(cell), cell);
  if (radius <= 0.0 || !deposit_open(village, cell)) return std::nullopt;
  return StandingSpot{FieldNodes::deposit_point(cell), radius};
}

// Drops the route memo and every walking plan when the land has changed.
void sync_memo(Village& village) {
  if (village.nav_version == village.land.revision) return;
  village.routes.clear();
  village.journeys.clear();
  village.nav_version = village.land.revision;
}

// The point stored under `key`; the origin when it is missing or no point.
MapPoint point_at(const Value& record, std::string_view key) {
  const Value* v = engine::find(record, key);
  return v ? point_of(*v) : MapPoint{};
}

// Stores the point under `key`, reusing the pair already there.
void put_point(Value& record, std::string_view key, MapPoint p) {
  Value& slot = engine::slot(record, key);
  if (slot.is_array() && slot.size() == 2) {
    slot[0] = p.x;
    slot[1] = p.y;
  } else {
    slot = point_value(p);
  }
}

// A plan is reused only while goal, options and resource revision match and the actor stands where
// its last step left it, so an actor moved by other code gets a new plan. The resource revision
// counts because standing spots shape the path.
bool journey_holds(const JourneyRecord& j, const Village& village, int goal, bool shore_only,
                   MapPoint offset, MapPoint position) {
  return engine::get_int(j, "resources", -1) == village.player_resource_revision &&
         engine::get_int(j, "goal", -1) == goal &&
         engine::get_bool(j, "shore_only") == shore_only && point_at(j, "offset") == offset &&
         point_at(j, "last") == position;
}

}  // namespace

int current(const Village&, const ResidentRecord& actor) {
  return Land::index(cell_under({engine::get_real(actor, "x"), engine::get_real(actor, "y")}));
}

// An empty route is stored as well, so an unreachable goal is not searched again for the same key
// until the land changes.
const std::vector<Cell>& cached_route(Village& village, int start, int goal, bool shore_only) {
  sync_memo(village);
  const RouteKey key{start, goal, shore_only};
  auto it = village.routes.find(key);
  if (it == village.routes.end())
    it = village.routes.emplace(key, village.land.route(start, goal, shore_only)).first;
  return it->second;
}

std::vector<MapPoint> walking_points(const Village& village, const std::vector<Cell>& route,
                                     MapPoint position, MapPoint end_offset) {
  return walking_points(route, position, end_offset,
                        [&](int cell) { return standing_spot(village, cell); });
}

std::vector<MapPoint> walking_points(const std::vector<Cell>& route, MapPoint position,
                                     MapPoint end_offset, const SpotLookup& spots) {
  std::vector<MapPoint> out;
  if (route.empty()) return out;
  std::vector<Cell> cells = route;
  const MapPoint end = centre(cells.back()) + end_offset;
  // An offset can carry the end into another cell, whose standing spot must be checked as well.
  // Cell (4,4) with offset (0.6,0) ends at (4.6,4), so (5,4) is appended.
  if (cell_under(end) != cells.back()) cells.push_back(cell_under(end));
  const std::size_t n = cells.size();
  for (std::size_t i = 0; i < n; ++i) {
    const bool last = i + 1 == n;
    const MapPoint here = centre(cells[i]);
    const int index = Land::index(cells[i]);
    const std::optional<StandingSpot> spot =
        index >= 0 && spots ? spots(index) : std::optional<StandingSpot>();
    if (!spot || spot->radius <= 0.0) {
      if (i == 0 && n >= 2) {
        const MapPoint ahead = centre(cells[1]) - here;
        // Skips the first centre when the actor is on the line towards the second, which spares it
        // a step back. From (2.3,3) on a route (2,3), (3,3) the cross product is 0 and the walk
        // goes straight on.
        if (std::abs(cross(ahead, position - here)) < 0.0001) continue;
      }
      out.push_back(last ? end : here);
      continue;
    }
    // Entry and exit are halfway to the neighbouring centres, so the bend joins the legs on both
    // sides. In the first cell the entry is the actor's own position and is not added as a point.
    const MapPoint entry = i == 0 ? position : (here + centre(cells[i - 1])) * 0.5;
    const MapPoint exit = last ? end : (here + centre(cells[i + 1])) * 0.5;
    if (i != 0) out.push_back(entry);
    bend_around(out, entry, exit, *spot);
  }
  return out;
}

double pace(const Village& village, const ResidentRecord& actor) {
  double p = Village::WALK_CELLS_PER_SECOND;
  if (engine::get_real(actor, "hp", 100.0) < 60.0) p *= WOUNDED_PACE;
  // Texts compared in place: every walker asks this in every step.
  const Value* trait = engine::find(actor, "trait");
  if (trait && trait->is_string() && trait->get_ref<const std::string&>() == "hauling")
    p *= HAULER_PACE;
  const Value* cargo = engine::find(actor, "cargo");
  if (cargo && cargo->is_string() && !cargo->get_ref<const std::string&>().empty() &&
      !village.sites("freight").empty())
    p *= FREIGHT_PACE;
  return p;
}

bool step_to(Village& village, ResidentRecord& actor, int goal, double seconds, bool shore_only,
             MapPoint end_offset) {
  // The goal and a false moving are written before the early returns, so an actor that cannot walk
  // still shows its goal and stands still.
  engine::slot(actor, "goal") = goal;
  engine::Value& moving = engine::slot(actor, "moving");
  moving = false;
  // Each member of the actor is looked up once: a resident record has many keys and this runs
  // for every walker in every step. Members found here stay put while others are added.
  Value* const x = engine::find(actor, "x");
  Value* const y = engine::find(actor, "y");
  MapPoint position{x ? engine::to_real(*x) : 0.0, y ? engine::to_real(*y) : 0.0};
  const int start = Land::index(cell_under(position));
  if (start < 0 || goal < 0) return false;
  sync_memo(village);
  const std::int64_t id = engine::get_int(actor, "id");
  auto plan = village.journeys.find(id);
  if (plan == village.journeys.end() ||
      !journey_holds(plan->second, village, goal, shore_only, end_offset, position)) {
    const std::vector<Cell>& route = cached_route(village, start, goal, shore_only);
    if (route.empty()) {
      village.journeys.erase(id);
      return false;
    }
    Value path = Value::array();
    for (MapPoint p : walking_points(village, route, position, end_offset))
      path.push_back(point_value(p));
    plan = village.journeys
               .insert_or_assign(id, JourneyRecord{{"goal", goal},
                                                   {"path", std::move(path)},
                                                   {"next", 0},
                                                   {"last", point_value(position)},
                                                   {"shore_only", shore_only},
                                                   {"offset", point_value(end_offset)},
                                                   {"resources", village.player_resource_revision},
                                                   {"on_site_time", 0.0}})
               .first;
  }
  JourneyRecord& journey = plan->second;
  const Value& path = engine::slot(journey, "path");
  const double speed = pace(village, actor);
  Value& next_slot = engine::slot(journey, "next");
  std::size_t next = static_cast<std::size_t>(std::max<std::int64_t>(0, engine::to_int(next_slot)));
  double left = std::max(0.0, seconds);
  Value* face = nullptr;
  Value* rear = nullptr;
  while (next < path.size()) {
    const MapPoint target = point_of(path[next]);
    const MapPoint delta = target - position;
    const double distance = length(delta);
    // A point already reached costs no time and is passed before the time check, so a step of zero
    // seconds can still arrive. It also leaves moving false for an actor that is already there.
    if (distance < 0.00001) {
      ++next;
      continue;
    }
    const double rate = speed * village.land.speed(Land::index(cell_under(target)));
    if (left <= 0.0 || !(rate > 0.0)) break;
    const MapPoint screen{(delta.x - delta.y) * Land::HALF_X, (delta.x + delta.y) * Land::HALF_Y};
    if (!face) face = &engine::slot(actor, "face");
    if (!rear) rear = &engine::slot(actor, "rear");
    *face = screen.x <= 0.0 ? 1 : -1;
    *rear = screen.y < 0.0;
    moving = true;
    const double reach = rate * left;
    // Time left after a leg goes into the next. At rate 2 with 0.5 s left the reach is 1; a leg of
    // 0.8 takes 0.4 s, and the remaining 0.1 s covers 0.2 of the next leg if its rate is the same.
    if (reach >= distance) {
      position = target;
      left -= distance / rate;
      ++next;
    } else {
      position = position + delta * (reach / distance);
      left = 0.0;
      break;
    }
  }
  (x ? *x : engine::slot(actor, "x")) = position.x;
  (y ? *y : engine::slot(actor, "y")) = position.y;
  next_slot = next;
  // The next call compares this point with the actor's position, so it must match the x and y just
  // written, or the journey is planned anew.
  put_point(journey, "last", position);
  engine::slot(journey, "on_site_time") = left;
  return next >= path.size();
}

}  // namespace vellmar
