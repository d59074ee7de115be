// Builders at work: choosing an order, the edge tile, adding work and completing an order.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/construction/construction_detail.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/cancel_work.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/prosperity/prosperity.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/construction/construction_work.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {

using construction_detail::centre_of;
using construction_detail::int_list;
using construction_detail::listed;
using construction_detail::unlist;

namespace {

// Kinds in this list can be built with someone standing on the cells. For them advance_project
// neither clears the lot nor blocks it.
bool walkable_project(std::string_view kind) {
  return std::find(Village::WALKABLE_PROJECTS.begin(), Village::WALKABLE_PROJECTS.end(), kind) !=
         Village::WALKABLE_PROJECTS.end();
}

// Names the contact that advance_project emits while work goes on; kinds not listed here, such as
// a bridge or a home, count as wood.
std::string beat_of(std::string_view kind) {
  if (kind == "earth" || kind == "ditch" || kind == "fill") return "build_earth";
  if (kind == "arch" || kind == "stone" || kind == "wall") return "build_stone";
  return "build_wood";
}

// An order's "wood" and "rock" are what it still lacks, not what was paid. Builders stay away
// until both are down to zero.
bool owes_materials(const OrderRecord& order) {
  return engine::get_int(order, "wood") > 0 || engine::get_int(order, "rock") > 0;
}

MapPoint position_of(const ResidentRecord& actor) {
  return {engine::get_real(actor, "x"), engine::get_real(actor, "y")};
}

int workers_on(const Village& village, std::int64_t order_id) {
  if (!village.people.is_array()) return 0;
  return static_cast<int>(std::count_if(
      village.people.begin(), village.people.end(),
      [&](const ResidentRecord& p) { return engine::get_int(p, "job", -1) == order_id; }));
}

// The land change or building an order leaves behind, cell by cell.
void make_ground(Village& village, const OrderRecord& order) {
  const std::string kind = engine::get_text(order, "kind");
  const int anchor = static_cast<int>(engine::get_int(order, "anchor", -1));
  const std::string axis = engine::get_text(order, "axis", "x");
  Land& land = village.land;
  for (const int cell : int_list(engine::find(order, "cells"))) {
    if (cell < 0 || cell >= Land::CELL_COUNT) continue;
    // Takes back the block that advance_project put on the lot when work began. A locker's cells
    // stay blocked.
    if (kind != "locker") unlist(land.blocked, cell);
    if (kind == "ditch") {
      land.ground[cell] = Land::DRY;
    } else if (kind == "fill" || kind == "earth") {
      land.ground[cell] = Land::EARTH;
    } else if (kind == "stone") {
      land.ground[cell] = Land::STONE;
    } else if (kind == "bridge" || kind == "arch") {
      if (!listed(land.bridges, cell)) land.bridges.push_back(cell);
      village.bridge_axis[std::to_string(cell)] = axis;
      if (kind == "arch") village.arches.push_back(cell);
    } else if (kind == "wall") {
      if (!listed(land.walls, cell)) land.walls.push_back(cell);
    }
  }
  const bool land_only = kind == "ditch" || kind == "fill" || is_span_kind(kind) || kind == "wall";
  if (!land_only) {
    village.add_house(anchor, kind, engine::get_bool(order, "rotated"),
                      static_cast<int>(engine::get_int(order, "dock_turn")));
  }
}

void complete(Village& village, const OrderRecord& done) {
  const std::string kind = engine::get_text(done, "kind");
  const std::int64_t id = engine::get_int(done, "id");
  const int anchor = static_cast<int>(engine::get_int(done, "anchor", -1));
  const bool span = kind == "bridge" || kind == "arch";
  if (span) {
    if (!village.bridge_spans.is_array()) village.bridge_spans = engine::Value::array();
    village.bridge_spans.push_back(done.value("cells", engine::Value::array()));
  }
  make_ground(village, done);
  // The building inherits the order's payment record, which demolition later reads to decide what
  // to give back. Without a record it counts as nothing paid.
  if (BuildingRecord* building = village.house(anchor); building != nullptr) {
    (*building)["paid_materials"] =
        done.value("paid_materials", engine::Value({{"wood", 0}, {"rock", 0}}));
    if (kind == "warehouse" && engine::get_bool(done, "granary")) (*building)["granary"] = true;
  }
  // Has to follow make_ground, which fills in the bridge_axis entries that are passed on here.
  if (span)
    construction_detail::register_spans(village.land, village.bridge_spans, village.bridge_axis);
  village.land.reconnect();
  village.land.refresh();
  village.log_key("NEWS_COMPLETED", engine::Value::array({kind}));
  Economy::award(village, "built_" + kind);
  OrderRecord released = done;
  Residents::release_road_builder(village, released);
  auto& orders = village.orders;
  for (std::size_t i = 0; i < orders.size(); ++i) {
    if (engine::get_int(orders[i], "id", -1) == id) {
      orders.erase(i);
      break;
    }
  }
  if ((kind == "inn" || kind == "restaurant") &&
      engine::get_text(village.player, "business_opening").empty() &&
      !Quests::story_seen(village, "S13_inn")) {
    village.player["business_opening"] = kind;
  }
  // Listeners are called when the order is already off the list but its builders still carry its
  // id in "job"; the loop below frees them.
  village.construction_finished.emit(done);
  // Orders age by finished projects, not by time: build() compares this counter with the order's
  // "round", so those left waiting move up.
  ++village.work_round;
  if (village.people.is_array()) {
    for (ResidentRecord& person : village.people) {
      if (engine::get_int(person, "job", -1) != id) continue;
      person["job"] = -1;
      person.erase("stage");
    }
  }
  // A new dock starts with its arrival story pending unless the village has already seen it.
  // Demolishing a dock whose story was seen records that, so a later dock does not repeat it.
  if (kind == "market") {
    if (BuildingRecord* dock = village.house(anchor); dock != nullptr) {
      const bool seen = Quests::story_seen(village, "dock_arrival");
      (*dock)["arrival_story"] = seen ? "seen" : "pending";
      (*dock)["merchant_met"] = seen;
    }
  }
  if (kind == "home") Residents::on_player_home_built(village, anchor);
  // The new building is already counted by sites(), so a size of 1 means it is the first one
  // standing and the guide is reported.
  if (Catalog::INDUSTRY_GUIDES().count(kind) && village.sites(kind).size() == 1) {
    village.reports.push_back({{"day", village.day},
                               {"key", "NEWS_INDUSTRY_GUIDE"},
                               {"args", engine::Value::array({kind})}});
  }
}

// The first actor standing on one of the cells, residents before raiders; nullptr when none.
ResidentRecord* actor_on(Village& village, const std::vector<int>& cells) {
  for (engine::Value* list : {&village.people, &village.enemies}) {
    if (!list->is_array()) continue;
    for (ResidentRecord& actor : *list) {
      if (listed(cells, current(village, actor))) return &actor;
    }
  }
  return nullptr;
}

}  // namespace

// A road is worked at its cell nearest to the point, other projects at their anchor. Squared
// distances are enough for comparing, and on a tie the earlier cell in the list wins. From (0, 0),
// cells at (2, 0) and (1, 1) give 4 and 2, so the second is chosen.
int project_contact(const OrderRecord& order, MapPoint point) {
  const std::vector<int> cells = int_list(engine::find(order, "cells"));
  if (!is_road_kind(engine::get_text(order, "kind")) || cells.empty()) {
    return static_cast<int>(engine::get_int(order, "anchor", -1));
  }
  int best = cells.front();
  double best_d = INFINITY;
  for (const int cell : cells) {
    const MapPoint c = centre_of(cell);
    const double d = (c.x - point.x) * (c.x - point.x) + (c.y - point.y) * (c.y - point.y);
    if (d < best_d) {
      best_d = d;
      best = cell;
    }
  }
  return best;
}

void advance_project(Village& village, OrderRecord& order, int staging, double seconds) {
  // A bad step length must not reach the saved work.
  if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
  const std::string kind = engine::get_text(order, "kind");
  const std::vector<int> cells = int_list(engine::find(order, "cells"));
  if (!engine::get_bool(order, "started")) {
    if (!walkable_project(kind)) {
      if (!engine::get_bool(village.player, "inside_manor") &&
          listed(cells, current(village, village.player))) {
        return;
      }
      // One actor at a time is walked off the lot with this step's seconds, and no work is added
      // meanwhile. The player, tested above, is waited for and not moved.
      if (ResidentRecord* in_way = actor_on(village, cells); in_way != nullptr) {
        step_to(village, *in_way, staging, seconds);
        return;
      }
      for (const int cell : cells) {
        // The lot is closed only after it was found empty; blocking it earlier would shut someone
        // in. The "started" flag below keeps these checks from running again.
        if (cell >= 0 && !listed(village.land.blocked, cell)) village.land.blocked.push_back(cell);
      }
      village.land.refresh();
    }
    order["started"] = true;
  }
  const double before = engine::get_real(order, "work");
  const double after = before + seconds;
  order["work"] = after;
  // Emits once when the work crosses a whole second: 3.98 to 4.03 does, 3.90 to 3.95 does not.
  if (std::floor(after) > std::floor(before)) {
    const MapPoint worker = centre_of(staging);
    village.labor_contact.emit(beat_of(kind), project_contact(order, worker), worker);
  }
  if (after < required_work(order)) return;
  // complete() erases the order from the list and goes on reading it afterwards, so it must be
  // given a copy and not the reference.
  const OrderRecord done = order;
  complete(village, done);
}

// Looks at the four neighbours of every cell for a tile outside the project that is on the map,
// open, unclaimed by others and reachable, and returns the nearest one. The result is -1 when
// there is none.
int edge_site(Village& village, const ResidentRecord& resident, const OrderRecord& order) {
  Work::refresh(village);
  const std::vector<int> cells = int_list(engine::find(order, "cells"));
  const std::int64_t id = engine::get_int(order, "id");
  const bool own = engine::get_int(resident, "job", -1) == id;
  const int stage = static_cast<int>(engine::get_int(resident, "stage", -1));
  const int from = current(village, resident);
  const MapPoint at = position_of(resident);
  int best = -1;
  double best_d = INFINITY;
  for (const int cell : cells) {
    if (cell < 0 || cell >= Land::CELL_COUNT) continue;
    const Cell c = Land::cell(cell);
    for (const Cell side : {Cell{0, -1}, Cell{1, 0}, Cell{0, 1}, Cell{-1, 0}}) {
      const Cell n{c.x + side.x, c.y + side.y};
      const int tile = Land::index(n);
      if (tile < 0 || listed(cells, tile) || village.land.footpaths.is_solid(n) ||
          Work::claimed(village, resident, tile)) {
        continue;
      }
      if (cached_route(village, from, tile, true).empty()) continue;
      // A builder keeps the tile it already chose as long as it still qualifies, even if another
      // is nearer, so it does not wander along the edge. The stage counts only if it belongs to
      // this order.
      if (own && tile == stage) return tile;
      const double d = (n.x - at.x) * (n.x - at.x) + (n.y - at.y) * (n.y - at.y);
      if (d < best_d) {
        best_d = d;
        best = tile;
      }
    }
  }
  return best;
}

// True means the resident spent the step on an order, walking included. False leaves it free for
// something else, and a job it could not go on with has been cancelled by then.
bool build(Village& village, ResidentRecord& resident, double seconds) {
  if (!village.orders.is_array() || village.orders.empty()) return false;
  const std::int64_t self = engine::get_int(resident, "id");
  const std::int64_t job = engine::get_int(resident, "job", -1);
  OrderRecord* order = nullptr;
  for (OrderRecord& o : village.orders) {
    // A reserved road builder is bound to its order even before it has the job, so it skips the
    // ranking below.
    if ((job >= 0 && engine::get_int(o, "id") == job) ||
        engine::get_int(o, "road_builder", -1) == self) {
      order = &o;
      break;
    }
  }
  const bool carrying =
      !engine::get_text(resident, "cargo").empty() && engine::get_int(resident, "load") > 0;
  if (carrying || (order != nullptr && owes_materials(*order))) {
    if (job >= 0) cancel_work(village, resident);
    return false;
  }
  if (order == nullptr) {
    std::vector<std::pair<std::int64_t, std::int64_t>> ranked;  // (-score, id)
    for (const OrderRecord& o : village.orders) {
      const std::int64_t age = village.work_round - engine::get_int(o, "round");
      // Priority is worth 5 points and age up to 8, one for every two rounds. An ordinary order 16
      // rounds old scores 8 and goes ahead of a priority order 4 rounds old, which scores 5 + 2 =
      // 7. Scores are stored negated, so the ascending sort puts the highest first and equal
      // scores go to the lower id.
      const std::int64_t score =
          (engine::get_bool(o, "priority") ? 5 : 0) + std::min<std::int64_t>(8, age / 2);
      ranked.emplace_back(-score, engine::get_int(o, "id"));
    }
    std::sort(ranked.begin(), ranked.end());
    for (const auto& [score, id] : ranked) {
      OrderRecord* o = nullptr;
      for (OrderRecord& candidate : village.orders) {
        if (engine::get_int(candidate, "id") == id) o = &candidate;
      }
      if (o == nullptr || owes_materials(*o)) continue;
      const int anchor = static_cast<int>(engine::get_int(*o, "anchor", -1));
      if (engine::get_text(*o, "kind") == "market" && Harbor::berth(village, anchor) < 0) continue;
      if (workers_on(village, id) >= Residents::project_capacity(village, *o)) continue;
      if (edge_site(village, resident, *o) < 0) continue;
      order = o;
      break;
    }
    if (order == nullptr) return false;
  }
  const std::int64_t id = engine::get_int(*order, "id");
  // Runs when the order changes, not on every step; otherwise the resident would give up its hold
  // on the work each time.
  if (engine::get_int(resident, "job", -1) != id) {
    resident["job"] = id;
    Work::release(resident);
  }
  const std::string kind = engine::get_text(*order, "kind");
  // The ranking above tests the berth too, but a resident that already had its order did not pass
  // through it.
  if (kind == "market" &&
      Harbor::berth(village, static_cast<int>(engine::get_int(*order, "anchor", -1))) < 0) {
    cancel_work(village, resident);
    return false;
  }
  const int edge = edge_site(village, resident, *order);
  if (edge < 0) {
    cancel_work(village, resident);
    return false;
  }
  // Stored before the walk so that edge_site finds it on the next step and returns the same tile.
  resident["stage"] = edge;
  Work::set_status(resident, "RESIDENT_TO_CONSTRUCTION");
  if (!step_to(village, resident, edge, seconds)) return true;
  const MapPoint at = position_of(resident);
  const MapPoint contact = centre_of(project_contact(*order, at));
  const double dx = contact.x - at.x;
  const double dy = contact.y - at.y;
  // Within 0.01 of the contact point there is no useful direction, and the old yaw stays. With dx
  // first, a yaw of 0 faces along +y.
  if (dx * dx + dy * dy > 0.0001) resident["work_yaw"] = std::atan2(dx, dy);
  Work::working(resident, "build", "RESIDENT_BUILDING", kind);
  double on_site = 0.0;
  // Work grows by the journey's on_site_time, not by the whole step; without a journey nothing is
  // added.
  if (const auto plan = village.journeys.find(self); plan != village.journeys.end()) {
    on_site = engine::get_real(plan->second, "on_site_time");
  }
  const double pace = engine::get_real(resident, "hp", 100.0) < 60.0 ? 0.65 : 1.0;
  // This may finish the order and erase it, so *order must not be used after the call.
  advance_project(village, *order, edge, on_site * pace);
  return true;
}

}  // namespace vellmar
