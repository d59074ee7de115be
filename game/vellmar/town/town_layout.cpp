// The market town's layout: the river, streets, bridges and plots laid out from the plan, and the
// questions every town screen asks of it (ground, walkable cells, bridges, lane routes).
#include "game/vellmar/town/town_layout.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/translation.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/town/town_plan.hpp"

namespace vellmar {

// Scans the rows in order. The pointer aims into the vector, so a later put of a new id may move
// the rows and leave it dangling.
const PlotRecord* PlotTable::find(std::string_view id) const {
  for (const PlotRecord& p : rows_)
    if (p.id == id) return &p;
  return nullptr;
}

void PlotTable::put(PlotRecord plot) {
  for (PlotRecord& p : rows_) {
    // Overwriting in place keeps the plot's position, so the iteration order stays that of first
    // insertion.
    if (p.id == plot.id) {
      p = std::move(plot);
      return;
    }
  }
  rows_.push_back(std::move(plot));
}

const std::array<TownLayout::CampProp, 10> TownLayout::CAMP_PROPS{{
    {"supply_cart", {51.9, -4.9}, 0.66, 0},
    {"weapon_rack", {52.3, -8.0}, 1.25, 0},
    {"ore_heap", {51.4, -7.3}, 1.15, 0},
    {"ore_heap", {56.6, -6.9}, 1.05, 1},
    {"lode_copper_ore", {57.1, -7.8}, 1.3, 0},
    {"lode_tin_ore", {57.2, -9.2}, 1.15, 1},
    {"lode_ore", {56.7, -10.3}, 1.1, 2},
    {"outcrop", {53.2, -10.2}, 1.35, 0},
    {"outcrop", {55.0, -10.95}, 1.55, 1},
    {"outcrop", {56.8, -10.6}, 1.35, 2},
}};

// The wall's gaps are the river, the mine road and the east gate at (78, 44).
const std::array<TownLayout::WallRun, 8> TownLayout::WALL_RUNS{{
    {1, 2, 1, 62.4},         // west
    {1, 2, 29.2, 2},         // north, west of the river
    {36.2, 2, 53.3, 2},      // north, between the river and the mine road
    {1, 62.4, 44.5, 62.4},   // south, west of the river
    {54.2, 62.4, 78, 62.4},  // south, east of the river
    {78, 2, 78, 40.35},      // east, north of the gate
    {78, 47.65, 78, 62.4},   // east, south of the gate
    {56.7, 2, 78, 2},        // north, east of the mine road
}};

const std::array<TownLayout::Grove, 9> TownLayout::GROVES{{{5, 5, 6, 5},
                                                           {6, 23, 5, 3},
                                                           {4, 54, 7, 6},
                                                           {46, 4, 7, 5},
                                                           {75, 16, 5, 7},
                                                           {54, 59, 7, 4},
                                                           {75, 59, 5, 4},
                                                           {87, 39, 5, 3},
                                                           {86, 50, 5, 4}}};

// Rows grow southward, which is why north steps to y - 1.
Cell TownLayout::OUTWARD(std::string_view side) {
  if (side == "east") return {1, 0};
  if (side == "west") return {-1, 0};
  if (side == "north") return {0, -1};
  if (side == "south") return {0, 1};
  return {0, 0};
}

double TownLayout::DOOR_ROT(std::string_view side) {
  if (side == "east") return std::numbers::pi / 2.0;
  if (side == "north") return std::numbers::pi;
  if (side == "west") return -std::numbers::pi / 2.0;
  return 0.0;
}

std::string_view TownLayout::BUILDINGS(std::string_view id) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> KINDS{{
      {"timber", "timber"},
      {"smith", "smith"},
      {"fish", "weaver"},
      {"cloth", "weaver"},
      {"pottery", "kiln"},
      {"seeds", "workshop"},
      {"food", "inn"},
      {"goods", "warehouse"},
      {"hall", "academy"},
      {"clinic", "clinic"},
  }};
  for (const auto& [plot, kind] : KINDS)
    if (plot == id) return kind;
  return {};
}

// Only a to z are raised and other characters pass unchanged: without a shop row, "home01" looks
// up "TOWN_PLOT_HOME01".
std::string TownLayout::plot_title(std::string_view id) {
  if (const VlTownShop* row = ConfigDB::tables().tbTownShop.get_item(id))
    return ConfigDB::display_text("townshop", *row, "title");
  std::string key = "TOWN_PLOT_";
  for (const char ch : id) key += (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch;
  return engine::tr(key);
}

CellRect TownLayout::rect(const std::array<double, 4>& row) {
  return {cell_from(row[0], row[1]), cell_from(row[2], row[3])};
}

Cell TownLayout::cell_from(double x, double y) {
  return {int(std::lround(x)), int(std::lround(y))};
}

// Callers must test for -1 before using the result as a subscript. Cell (3, 2) gives 2 * 88 + 3 =
// 179.
int TownLayout::index(Cell c) const {
  if (c.x < 0 || c.y < 0 || c.x >= SIZE.x || c.y >= SIZE.y) return -1;
  return c.y * SIZE.x + c.x;
}

Cell TownLayout::cell(int i) const { return {i % SIZE.x, i / SIZE.x}; }

// Keeps the set and the mask in step; route searches only the mask. A cell off the grid enters the
// set alone.
void TownLayout::add_lane(Cell c) {
  lanes.insert(c);
  if (const int i = index(c); i >= 0) lane_mask_[std::size_t(i)] = 1;
}

void TownLayout::pave(const CellRect& r, int kind, bool preserve_lanes) {
  for (int y = r.position.y; y < r.position.y + r.size.y; ++y) {
    for (int x = r.position.x; x < r.position.x + r.size.x; ++x) {
      const int i = index({x, y});
      // Water is skipped, so the river must be in the ground before any paving, or streets would
      // cover it.
      if (i < 0 || ground[std::size_t(i)] == Land::WATER) continue;
      if (preserve_lanes && lane_mask_[std::size_t(i)]) continue;
      ground[std::size_t(i)] = kind;
      add_lane({x, y});
    }
  }
}

void TownLayout::add_plot(PlotRecord plot) {
  // An alias of the parameter, so the record may be moved into the table only after the last use
  // of p.
  const PlotRecord& p = plot;
  for (int y = p.area.position.y; y < p.area.position.y + p.area.size.y; ++y)
    for (int x = p.area.position.x; x < p.area.position.x + p.area.size.x; ++x)
      occupied[{x, y}] = p.id;
  if (p.lane) {
    // The timber yard's door stays earth inside its stone connector.
    if (p.id == "timber") pave({p.door, {1, 1}}, Land::EARTH, true);
    // The connector is the rectangle spanning both cells, ends included: door (10, 5) and lane
    // (10, 8) give origin (10, 5) and size 1 x 4. The timber door is already a lane by now, so the
    // paving below leaves its earth alone.
    const Cell a{std::min(p.door.x, p.lane->x), std::min(p.door.y, p.lane->y)};
    const Cell size{std::abs(p.door.x - p.lane->x) + 1, std::abs(p.door.y - p.lane->y) + 1};
    pave({a, size}, p.door.x >= 40 ? Land::STONE : Land::EARTH, true);
  }
  plots.put(std::move(plot));
}

TownLayout::TownLayout() {
  // Sized before anything is paved, because add_lane writes into it.
  lane_mask_.assign(std::size_t(SIZE.x * SIZE.y), 0);
  // 1, 2. The river, and grass everywhere else.
  ground.assign(std::size_t(SIZE.x * SIZE.y), Land::GRASS);
  for (int y = 0; y < SIZE.y; ++y) {
    water_banks[std::size_t(y)] = river_span(y);
    const auto [first, past] = water_banks[std::size_t(y)];
    for (int x = 0; x < SIZE.x; ++x)
      ground[std::size_t(y * SIZE.x + x)] =
          x >= first && x < past ? Land::WATER : east_pass_ground({x, y});
  }
  // 3. Streets in plan order, then the east trail, the mine road and the square.
  for (const CellRect& s : TownPlan::STREETS) {
    const bool stone = s.position.x >= 40 || s.position.y == 18 || s.position.y == 43;
    pave(s, stone ? Land::STONE : Land::EARTH);
  }
  pave(EAST_TRAIL, Land::EARTH);
  // Only the part on the grid: the road starts at row -10 and is 23 long, so rows 0 to 12 are
  // paved here. passable and outside_ground handle the rows above.
  pave({{MINE_ROAD.position.x, 0}, {MINE_ROAD.size.x, MINE_ROAD.position.y + MINE_ROAD.size.y}},
       Land::EARTH);
  // Paved after the streets, so its stone replaces their ground wherever they overlap.
  pave(TownPlan::SQUARE, Land::STONE);
  // 4. The stall rows of the square are not routed over (its west column still is).
  for (const int row : {29, 33}) {
    for (int x = 59; x <= 69; ++x) {
      // Must follow the square's paving, which would make these cells lanes again. Their ground is
      // untouched, so they stay passable on foot though route avoids them.
      lanes.erase({x, row});
      lane_mask_[std::size_t(index({x, row}))] = 0;
    }
  }
  // 5. Bridges: walked on their middle row, which stays water.
  for (const CellRect& b : TownPlan::BRIDGES) {
    bridges.push_back(b);
    // Added straight to the lanes because pave refuses water. passable then admits these water
    // cells by their lane mark, while water on the rows beside them stays closed.
    for (int x = b.position.x; x < b.position.x + b.size.x; ++x) add_lane({x, b.position.y + 1});
  }
  // 6, 7. Homes, shops, civic places.
  for (std::size_t k = 0; k < TownPlan::HOMES.size(); ++k) {
    const TownPlan::HomeRow& h = TownPlan::HOMES[k];
    const CellRect& a = h.area;
    // The door stands one step outside the wall cell. For an area at (10, 10) of size 5 x 4 facing
    // south with door_along 12, the face is (12, 13) and the door (12, 14).
    const Cell out = OUTWARD(h.side);
    Cell face;
    if (h.side == "south")
      face = {h.door_along, a.position.y + a.size.y - 1};
    else if (h.side == "north")
      face = {h.door_along, a.position.y};
    else if (h.side == "east")
      face = {a.position.x + a.size.x - 1, h.door_along};
    else
      face = {a.position.x, h.door_along};
    PlotRecord p;
    // Ids follow the plan's order: k = 0 gives home01, k = 8 home09, k = 9 home10. The scheme is
    // unique for up to 19 homes; a twentieth would be home10 again and replace that plot.
    // Reordering the homes also changes which id, and so which wing layout, each one gets.
    p.id = std::string(k < 9 ? "home0" : "home1") + char('0' + (k + 1) % 10);
    p.title = h.title;
    p.area = a;
    p.side = h.side;
    p.door = {face.x + out.x, face.y + out.y};
    p.lane = h.lane;
    p.kind = "home";
    p.room = h.room;
    p.residents = h.residents;
    p.ties = h.ties;
    p.use = h.use;
    add_plot(std::move(p));
  }
  for (const TownPlan::ShopRow& s : TownPlan::SHOPS) {
    PlotRecord p;
    p.id = s.id;
    p.title = s.title;
    p.area = s.area;
    p.side = s.side;
    p.door = s.door;
    p.lane = s.lane;
    p.kind = BUILDINGS(s.id);
    p.use = s.use;
    p.house = s.house;
    p.keeper = s.keeper;
    add_plot(std::move(p));
  }
  for (const TownPlan::CivicRow& c : TownPlan::CIVIC) {
    PlotRecord p;
    p.id = c.id;
    p.title = c.title;
    p.area = c.area;
    p.side = c.side;
    p.door = c.door;
    p.lane = c.lane;
    // An id that BUILDINGS does not list gets "", which marks an open place.
    p.kind = BUILDINGS(c.id);
    p.use = c.use;
    add_plot(std::move(p));
  }
}

int TownLayout::east_pass_ground(Cell c) {
  if (c.x < 88 || c.x > 95) return Land::GRASS;
  // Three rows (43 to 45) for x from 88 to 91, then row 44 alone up to x = 95: (90, 45) is earth,
  // (93, 45) grass.
  const bool wide = std::abs(c.y - 44) <= 1 && c.x < 92;
  return wide || (c.y == 44 && c.x >= 92) ? Land::EARTH : Land::GRASS;
}

int TownLayout::outside_ground(Cell c) {
  if (c.y < 0) {
    // A small disc around (52, -6): (50, -6) has squared distance 4 and is earth, (50, -5) has 5
    // and is not.
    const int dx = c.x - 52, dy = c.y + 6;
    if (MINE_ROAD.contains(c) || dx * dx + dy * dy < 5) return Land::EARTH;
  }
  const auto [first, past] = river_span(c.y);
  if (c.x >= first && c.x < past) return Land::WATER;
  return east_pass_ground(c);
}

std::pair<int, int> TownLayout::river_span(int row) {
  const int y = std::clamp(row, 0, SIZE.y - 1);
  // Starts at 1 so that a previous reach exists; the plan needs at least two reaches, in rising y.
  // Rows past the last one keep the final pair.
  std::size_t k = 1;
  while (k + 1 < TownPlan::REACHES.size() && TownPlan::REACHES[k].y < y) ++k;
  const TownPlan::Reach& prev = TownPlan::REACHES[k - 1];
  const TownPlan::Reach& reach = TownPlan::REACHES[k];
  // The clamp holds the end values outside the reaches, and the cubic flattens the bank at each
  // reach so that bends join smoothly. With u = 0.25, t is 0.15625, so a first column going from
  // 30 to 38 becomes 31.25, rounded to 31.
  const double u = std::clamp(double(y - prev.y) / double(reach.y - prev.y), 0.0, 1.0);
  const double t = u * u * (3.0 - 2.0 * u);
  // std::lround takes halves away from zero.
  const int first = int(std::lround(prev.first + (reach.first - prev.first) * t));
  const int width = int(std::lround(prev.width + (reach.width - prev.width) * t));
  return {first, first + width};
}

double TownLayout::river_center(double y) {
  const auto centre = [](int row) {
    const auto [first, past] = river_span(row);
    // The span's end is exclusive, hence the - 1: a span of (31, 37) covers columns 31 to 36 and
    // centres on 33.5.
    return (first + past - 1) / 2.0;
  };
  const double low = std::floor(y);
  const double f = y - low;
  const double w = f * f * (3.0 - 2.0 * f);
  const int row = int(low);
  return centre(row) + (centre(int(std::ceil(y))) - centre(row)) * w;
}

CellRect TownLayout::cross_at(MapPoint p) const {
  for (const CellRect& b : bridges) {
    // Cell centres lie on whole coordinates. A 4 x 3 bridge at (30, 20) is centred on (31.5, 21),
    // and its zone runs from x 28.1 to 34.9 and y 19.9 to 22.1, a little past both ends.
    const double cx = b.position.x + 1.5, cy = b.position.y + 1.0;
    if (std::abs(p.x - cx) < b.size.x / 2.0 + 1.4 && std::abs(p.y - cy) < 1.1) return b;
  }
  return {};
}

bool TownLayout::passable(Cell c) const {
  // Tested before the index, which is -1 for these rows. Plots are not consulted anywhere here, so
  // a cell under a building can be passable; TownNavigation takes building bodies separately.
  if (c.y < 0) return MINE_ROAD.contains(c) || MINE_CLEARING.contains(c);
  if (c.x >= 80) return EAST_TRAIL.contains(c);
  const int i = index(c);
  if (i < 0) return false;
  return ground[std::size_t(i)] != Land::WATER || lane_mask_[std::size_t(i)] != 0;
}

std::vector<MapPoint> TownLayout::route(Cell from, Cell to) const {
  if (from == to) return {{double(from.x), double(from.y)}};
  const int goal = index(to);
  if (goal < 0 || !lane_mask_[std::size_t(goal)]) return {};
  // Predecessors by grid index: UNREACHED, FROM for the cells the start reached (the start itself
  // may lie off the grid or off the lanes), or the index of the cell that reached it.
  constexpr int UNREACHED = -1, FROM = -2;
  std::vector<int> before(std::size_t(SIZE.x * SIZE.y), UNREACHED);
  std::vector<Cell> queue;
  // Cells are marked when queued, so each lane cell enters at most once, besides the start.
  queue.reserve(lanes.size() + 1);
  queue.push_back(from);
  if (const int start = index(from); start >= 0) before[std::size_t(start)] = FROM;
  bool reached = false;
  for (std::size_t head = 0; head < queue.size() && !reached; ++head) {
    const Cell at = queue[head];
    const int here = index(at);
    for (const Cell d : DIRECTIONS) {
      const Cell next{at.x + d.x, at.y + d.y};
      const int i = index(next);
      if (i < 0 || !lane_mask_[std::size_t(i)] || before[std::size_t(i)] != UNREACHED) continue;
      // The start may have no index, so its neighbours store FROM instead of here.
      before[std::size_t(i)] = head == 0 ? FROM : here;
      // Breadth-first order makes the first arrival a path with the fewest steps, so the search
      // can stop.
      if (i == goal) {
        reached = true;
        break;
      }
      queue.push_back(next);
    }
  }
  if (!reached) return {};
  std::vector<MapPoint> path;
  // Walks back from the goal until FROM, then adds the start by hand. For A, B, C, the entry of C
  // is B and that of B is FROM, giving C, B, A before the reversal.
  for (int i = goal; i != FROM; i = before[std::size_t(i)]) {
    const Cell c = cell(i);
    path.push_back({double(c.x), double(c.y)});
  }
  path.push_back({double(from.x), double(from.y)});
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace vellmar
