// The town's outdoor world put together once from its plan (see town_world.hpp).
#include "game/vellmar/town/stage/town_world.hpp"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>
#include <optional>

#include "engine/core/work_clock.hpp"
#include "engine/core/hash.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/buildings/waterworks.hpp"
#include "game/vellmar/models/foliage/crop_plants.hpp"
#include "game/vellmar/models/town/town_buildings.hpp"
#include "game/vellmar/models/view/atlas/town_meshes.hpp"
#include "game/vellmar/models/village_view/figures/hunter_figure.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/town/stage/terrain_sampler.hpp"
#include "game/vellmar/town/stage/town_planting.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/town_footprint.hpp"
#include "game/vellmar/town/town_plan.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

constexpr double PI = std::numbers::pi;

// The plan is flat: a map point's y becomes the world's z wherever a position is made, and height
// is added separately.
glm::dvec2 dv(MapPoint p) { return {p.x, p.y}; }
MapPoint mp(glm::dvec2 v) { return {v.x, v.y}; }

// A rectangle of the given size centred on the point.
MapRect centred(glm::dvec2 c, double w, double d) { return {{c.x - w / 2.0, c.y - d / 2.0}, {w, d}}; }

// The shared small pieces of one build.
struct SharedPieces {
  // Made once and handed to every prop that needs them, so a repeated lantern or bollard costs a
  // pointer and not another mesh.
  std::shared_ptr<const Mesh> apron, gate, bench, vat, bollard, lantern;
};

std::shared_ptr<const Mesh> share(Mesh m) { return std::make_shared<const Mesh>(std::move(m)); }

// Without a terrain the ground is flat at zero. Over the river this is the bed, which is why
// pieces at water level set their own height afterwards.
double ground(const TownStage& town, MapPoint p) {
  return town.terrain ? town.terrain->bed_height(p) : 0.0;
}

}  // namespace

glm::mat4 TownProp::transform() const {
  // Reads from the last factor back: scaling acts in the mesh's own axes, then the turn, then the
  // move. A turn t carries the mesh's +x to (cos t, -sin t) on the map, which `add_wall_run`
  // relies on.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(position));
  m = glm::rotate(m, float(turn), glm::vec3(0.0f, 1.0f, 0.0f));
  return glm::scale(m, glm::vec3(scale));
}

// --- Stands and slices ---------------------------------------------------------------------------

void TownStands::add(std::shared_ptr<const Mesh> mesh, Cell block, bool shadow, StandPose pose) {
  // Poses are grouped by mesh address, block and shadow. The address can stand for the mesh
  // because the entry below holds a share of it, so it can't be freed and reused while the key
  // exists.
  const auto key = std::make_tuple(mesh.get(), block.x, block.y, shadow);
  auto it = index_.find(key);
  if (it == index_.end()) {
    // The index stores a position and not a pointer, so it stays valid when `entries_` grows.
    it = index_.emplace(key, entries_.size()).first;
    entries_.push_back({std::move(mesh), block, shadow, {}});
  }
  entries_[it->second].poses.push_back(pose);
}

void TownStands::clear() {
  // Both go together: an index kept without its entries would send the next pose to a place that
  // no longer exists.
  entries_.clear();
  index_.clear();
}

WorkSlices::WorkSlices() {
  now_us = [] { return engine::work_clock_us(); };
}

void WorkSlices::add(std::function<void()> unit) { units_.push_back(std::move(unit)); }

// Runs one slice and tells whether the list is finished. A call with nothing left returns at once
// and isn't counted as a slice.
bool WorkSlices::run() {
  if (done()) return true;
  ++slices;
  const std::int64_t start = now_us();
  std::int64_t before = start;
  // The size is read again on every pass, because a unit may append more units and these belong to
  // the same run.
  while (next_ < units_.size()) {
    // Even an unspread run stops while a house loads: the planting and the merging behind it must
    // find the house in its bucket.
    if (waiting > 0) break;
    // Checked between units, so the first unit of a slice runs even if it alone exceeds the
    // budget; a unit is never interrupted. A build is therefore only as smooth as its longest
    // unit, which is what `longest_unit_us` records.
    if (spread && before - start >= SLICE_US) break;
    // The unit may add units: take it out of the list before it runs.
    std::function<void()> unit = std::move(units_[next_++]);
    unit();
    const std::int64_t after = now_us();
    longest_unit_us = std::max(longest_unit_us, after - before);
    before = after;
  }
  longest_slice_us = std::max(longest_slice_us, before - start);
  return done();
}

// --- Placement primitives ------------------------------------------------------------------------

std::shared_ptr<const Mesh> town_mesh(TownStage& town, std::string_view kind, int level,
                                      int variant) {
  // Kind, level and variant all enter the key, as in "tree|1|11". Crops, stalls, yards and
  // frontages live in the same map under keys of other forms.
  const std::string key =
      std::string(kind) + "|" + std::to_string(level) + "|" + std::to_string(variant);
  auto& slot = town.meshes[key];
  if (!slot) slot = share(VillageMesh::make(kind, level, variant));
  return slot;
}

// Returns the stored piece so that the caller can set turn, scale or height. Use the reference
// before adding another piece, because a growing bucket may move its contents.
TownProp& prop(TownStage& town, std::shared_ptr<const Mesh> mesh, MapPoint p, bool occlude) {
  auto& bucket = occlude ? town.street_occlude : town.street_detail;
  TownProp piece;
  piece.mesh = std::move(mesh);
  piece.position = {p.x, ground(town, p), p.y};
  bucket.push_back(std::move(piece));
  return bucket.back();
}

TownProp& add_occlude_prop(TownStage& town, std::shared_ptr<const Mesh> mesh, MapPoint p) {
  return prop(town, std::move(mesh), p, true);
}

TownProp& add_detail_prop(TownStage& town, std::shared_ptr<const Mesh> mesh, MapPoint p) {
  return prop(town, std::move(mesh), p, false);
}

// The footprint is in town axes and doesn't follow the prop's turn. A caller that turns the piece
// by a quarter must pass width and depth already exchanged.
TownProp& solid_prop(TownStage& town, std::shared_ptr<const Mesh> mesh, MapPoint p,
                     MapPoint footprint, bool occlude) {
  town.structures.push_back(centred(dv(p), footprint.x, footprint.y));
  return prop(town, std::move(mesh), p, occlude);
}

void add_stand_pose(TownStage& town, std::shared_ptr<const Mesh> mesh, MapPoint p, double turn,
                    glm::dvec3 scale, glm::vec4 tint, bool casts_shadow, double lift) {
  // Serves only to compose the matrix; the stand keeps the pose and tint, and no prop or blocking
  // rectangle is added.
  TownProp at;
  at.position = {p.x, ground(town, p) + lift, p.y};
  at.turn = turn;
  at.scale = scale;
  // Blocks are 16 units wide. floor and not a plain cast, so that x -3 falls in block -1; a cast
  // would put it in block 0 together with x 3.
  const Cell block{int(std::floor(p.x / 16.0)), int(std::floor(p.y / 16.0))};
  town.stands.add(std::move(mesh), block, casts_shadow, {at.transform(), tint});
}

Mesh road_sign_mesh() {
  VillageMesh kit;
  kit.start();
  kit.box(0.0f, 0.0f, 0.0f, 0.09f, 0.84f, 0.09f, VillageMesh::TIMBER);
  // The second board sits 0.21 higher and is shifted the other way: the offsets are 0.07 at height
  // 0.57 and -0.07 at height 0.78.
  for (int i = 0; i < 2; ++i) {
    const float f = float(i);
    kit.box(0.07f - 0.14f * f, 0.57f + 0.21f * f, 0.0f, 0.67f, 0.15f, 0.075f, VillageMesh::WOOD);
    kit.box(0.06f - 0.13f * f, 0.63f + 0.21f * f, 0.04f, 0.37f, 0.025f, 0.012f, VillageMesh::STRAW);
  }
  return kit.commit();
}

// Finds where the bank crosses height -0.14 by halving an interval around the plan's river edge,
// so the kerb follows the modelled ground and not the coarse cells.
double bank_edge_x(const TownStage& town, double y, bool west) {
  // The row is rounded and held to 0 to 63, while the height below is sampled at the exact y. A y
  // of 17.6 takes the span of row 18.
  const int row = int(std::lround(std::clamp(y, 0.0, 63.0)));
  const auto [left, right] = TownLayout::river_span(row);
  const double edge = west ? left : right;
  // The interval is 2.0 wide, and twelve halvings bring it to about 0.0005. It assumes the
  // crossing lies inside; if not, the result ends up near one of the bounds.
  double lo = edge - 1.2, hi = edge + 0.8;
  for (int i = 0; i < 12; ++i) {
    const double mid = (lo + hi) / 2.0;
    const double h = ground(town, {mid, y});
    // West of the water the ground falls eastward; east of it, it rises.
    const bool lower_moves = west ? h > -0.14 : h < -0.14;
    if (lower_moves) lo = mid;
    else hi = mid;
  }
  return (lo + hi) / 2.0;
}

// Bands of 1.1 on either side of the lines x 1, x 78, y 2 and y 62.4, taken over their full
// length, and a circle of 1.8 about the east gate at (78, 44), which reaches past the band.
bool near_wall_or_gate(MapPoint p) {
  if (std::abs(p.x - 1.0) <= 1.1 || std::abs(p.x - 78.0) <= 1.1) return true;
  if (std::abs(p.y - 2.0) <= 1.1 || std::abs(p.y - 62.4) <= 1.1) return true;
  return std::hypot(p.x - 78.0, p.y - 44.0) <= 1.8;
}

void add_embankment_run(TownStage& town, double first, double last, TownFrontage& kit, bool west) {
  std::vector<double> rows{first};
  for (double y = first; y < last - 1e-9;) {
    // Steps of 0.4, cut at the block lines so that no segment lies in two blocks. From 14.5 the
    // rows are 14.9, 15.3, 15.7, 16.0 and 16.4.
    double next = std::min(y + 0.4, last);
    for (double line : {16.0, 32.0, 48.0}) {
      if (y < line - 1e-9 && next > line + 1e-9) next = line;
    }
    rows.push_back(next);
    y = next;
  }
  // A run whose end isn't beyond its start has a single row; the steps and normals below need at
  // least two points.
  if (rows.size() < 2) return;
  std::vector<glm::dvec3> points;
  for (double y : rows) {
    const double x = bank_edge_x(town, y, west);
    points.push_back({x, ground(town, {x, y}), y});
  }
  const std::size_t n = points.size();
  const auto step = [&](std::size_t i) {  // the horizontal unit direction of step i -> i + 1
    glm::dvec2 d(points[i + 1].x - points[i].x, points[i + 1].z - points[i].z);
    const double len = glm::length(d);
    // Two points that coincide have no direction; the river's general course along y stands in,
    // which avoids dividing by zero.
    return len > 1e-12 ? d / len : glm::dvec2(0.0, 1.0);
  };
  // A quarter turn: the direction (0, 1) gives the normal (1, 0). Both banks use the same turn.
  const auto turned = [](glm::dvec2 d) { return glm::dvec2(d.y, -d.x); };
  std::vector<glm::dvec2> normals(n);
  // The two ends have a single neighbouring step, so they take its normal as it is.
  normals[0] = turned(step(0));
  normals[n - 1] = turned(step(n - 2));
  for (std::size_t i = 1; i + 1 < n; ++i) {
    glm::dvec2 sum = step(i - 1) + step(i);
    const double len = glm::length(sum);
    // The sum of two unit steps points along the bisector of the bend. If they cancel out, the
    // following step is used instead.
    const glm::dvec2 dir = len > 1e-9 ? sum / len : step(i);
    const glm::dvec2 normal = turned(dir);
    // Divided by the cosine to the following step, so the kerb keeps its width through a bend;
    // the stretch is held to 1 / 0.65.
    normals[i] = normal / std::max(0.65, std::abs(glm::dot(normal, turned(step(i)))));
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const glm::dvec3 mid = (points[i] + points[i + 1]) / 2.0;
    // x and z are taken relative to the middle of the segment, but the height stays absolute.
    const glm::vec3 p0(points[i].x - mid.x, points[i].y, points[i].z - mid.z);
    const glm::vec3 p1(points[i + 1].x - mid.x, points[i + 1].y, points[i + 1].z - mid.z);
    auto mesh = share(kit.embankment_segment(p0, glm::vec2(normals[i]), p1,
                                             glm::vec2(normals[i + 1]), i == 0, i + 2 == n));
    TownProp& piece = add_detail_prop(town, std::move(mesh), {mid.x, mid.z});
    // The vertices already carry their height. Left at the ground height `prop` gave it, the
    // segment would be raised or sunk by that height twice.
    piece.position.y = 0.0;
  }
}

void add_wall_run(TownStage& town, MapPoint a, MapPoint b, double turn, bool start_pier,
                  bool end_pier) {
  const glm::dvec2 from = dv(a), to = dv(b);
  const double length = glm::length(to - from);
  // Drops runs too short to show and keeps the division by the length below from meeting zero.
  if (length < 0.05) return;
  const glm::dvec2 dir = (to - from) / length;
  // The run is cut along the axis it covers more of, and its footprint is laid along the same
  // axis.
  const bool along_x = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
  const double axis_from = along_x ? from.x : from.y;
  const double axis_dir = along_x ? dir.x : dir.y;
  TownBuildings kit;
  std::vector<std::pair<double, double>> pieces;  // distances along the run
  for (double s = 0.0; s < length - 1e-9;) {
    // Pieces are at most 4.0 long. A run from x 14 to 30 is cut at 0, 2, 6, 10, 14 and 16 along
    // its length, the first piece ending at the block line x 16.
    double e = std::min(s + 4.0, length);
    // Cut short at a block line of the main axis.
    const double p0 = axis_from + axis_dir * s, p1 = axis_from + axis_dir * e;
    for (double line : {16.0, 32.0, 48.0, 64.0}) {
      if ((p0 < line - 1e-9 && p1 > line + 1e-9) || (p0 > line + 1e-9 && p1 < line - 1e-9)) {
        // Turns the block line back into a distance along the run. `axis_dir` carries the sign, so
        // runs toward smaller coordinates are cut in the same way.
        const double at = (line - axis_from) / axis_dir;
        e = std::min(e, at);
      }
    }
    pieces.emplace_back(s, e);
    s = e;
  }
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const double len = pieces[i].second - pieces[i].first;
    if (len < 0.05) continue;
    const bool first = i == 0, last = i + 1 == pieces.size();
    // The kit puts the start pier at -x, which the turn carries to one end or the other; the
    // start pier must stand on the run's start point whatever the turn.
    const glm::dvec2 local_x(std::cos(turn), -std::sin(turn));
    // With a turn of pi the mesh's +x points to -x on the map. A run going toward +x is then
    // flipped and its start pier is passed as the second one.
    const bool flipped = glm::dot(local_x, dir) < 0.0;
    const bool pier_a = first && start_pier, pier_b = last && end_pier;
    auto mesh = share(kit.wall_segment(len, flipped ? pier_b : pier_a, flipped ? pier_a : pier_b,
                                       len >= 0.6));
    const glm::dvec2 mid = from + dir * ((pieces[i].first + pieces[i].second) / 2.0);
    // Given in town axes, with the length along the run, because `solid_prop` doesn't turn
    // footprints.
    const MapPoint foot = along_x ? MapPoint{len, 0.46} : MapPoint{0.46, len};
    solid_prop(town, std::move(mesh), mp(mid), foot, true).turn = turn;
  }
}

// --- Gardens and ground cover --------------------------------------------------------------------

void plant_quarters(TownStage& town, Cell cell) {
  static constexpr std::array<std::string_view, 3> CROPS = {"broad_bean", "millet", "cucumber"};
  // The crop depends on the row alone, so neighbouring cells in x share it. The added 3 keeps the
  // index from going negative: row -1 gives 2, the cucumber.
  const std::string crop(CROPS[std::size_t(((cell.y % 3) + 3) % 3)]);
  auto& mesh = town.meshes[crop];
  if (!mesh) mesh = share(crop_mesh(crop, false));
  for (double dx : {-0.25, 0.25}) {
    for (double dy : {-0.25, 0.25}) {
      TownProp& plant = add_detail_prop(town, mesh, {cell.x + dx, cell.y + dy});
      plant.plant = true;
      plant.position.y += 0.02;
      plant.scale = {0.5, 0.65, 0.5};
    }
  }
}

// Plants the two-by-two cells that start at the floored point: (63.5, 40.0) covers cells 63 and 64
// by 40 and 41. It reads both the layout and the terrain, so both must exist.
void plant_beds(TownStage& town, MapPoint centre) {
  const Cell base{int(std::floor(centre.x)), int(std::floor(centre.y))};
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 2; ++dx) {
      const Cell c{base.x + dx, base.y + dy};
      // Lanes and cells that aren't grass are passed over, so a bed beside a path or the water
      // simply comes out smaller.
      if (town.layout->lanes.count(c) || town.terrain->sample_cell(c) != Land::GRASS) continue;
      const int index = town.layout->index(c);
      // A negative index means the cell is outside the layout and has no place in the set.
      // `install_town_ground_cover` later hands these cells to the terrain.
      if (index >= 0) town.garden_cells.insert(index);
      plant_quarters(town, c);
    }
  }
}

void exclude_ground_cover(TownStage& town, const MapRect& r) {
  const MapRect g = r.grown(0.25);
  // Rounding inward takes only the cells whose own point lies in the grown rectangle. The tree at
  // x 59.2, 0.42 wide, spans 58.74 to 59.66 once grown, so column 59 alone is excluded.
  for (int y = int(std::ceil(g.top())); y <= int(std::floor(g.bottom())); ++y) {
    for (int x = int(std::ceil(g.left())); x <= int(std::floor(g.right())); ++x) {
      const int index = town.layout->index({x, y});
      if (index >= 0) town.terrain->grass_exclusions().insert(index);
    }
  }
}

// Run this after the structures, thresholds and garden cells are complete; what is added to them
// later has no effect on the grass already installed.
void install_town_ground_cover(TownStage& town) {
  if (!town.terrain || !town.layout) return;
  for (const MapRect& r : town.structures) exclude_ground_cover(town, r);
  // Door points block nobody and aren't among the structures, so they get a square of one unit to
  // keep the entrances free of grass.
  for (const auto& [id, p] : town.thresholds) exclude_ground_cover(town, {{p.x - 0.5, p.y - 0.5}, {1.0, 1.0}});
  town.terrain->install_town_fields(town.garden_cells);
  town.ground_cover_installed = true;
}

// --- The market square ---------------------------------------------------------------------------

void market_square(TownStage& town) {
  TownBuildings kit;
  const TownLayout& L = *town.layout;
  static constexpr std::array<std::string_view, 4> STALLS = {"fish", "seeds", "cloth", "pottery"};
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < 4; ++i) {
      // The second row starts two trades later: fish, seeds, cloth, pottery in front of cloth,
      // pottery, fish, seeds, so no trade faces itself.
      const std::string trade(STALLS[std::size_t((i + 2 * row) % 4)]);
      auto& mesh = town.meshes[trade + "_stall"];
      if (!mesh) mesh = share(kit.market_stall(trade));
      const MapPoint at{L.STALL_ORIGIN.x + i * L.STALL_SPACING.x,
                        L.STALL_ORIGIN.y + row * L.STALL_SPACING.y};
      // Half a turn leaves the rectangle as it was, so the same stall size serves both rows.
      solid_prop(town, mesh, at, L.STALL_SIZE, true).turn = row == 1 ? PI : 0.0;
    }
  }
  // For pieces that are addressed one by one afterwards: they get nodes of their own and `town`
  // keeps the handles, whereas props only go into the shared buckets. `town.outdoors` and
  // `town.paints` must already exist, which `begin_outdoors` sees to.
  const auto own_node = [&](Mesh mesh, MapPoint p) {
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.name = "";
    n.parent = town.outdoors;
    n.mesh = engine_mesh(mesh, *town.paints);
    TownProp at;
    at.position = {p.x, ground(town, p), p.y};
    const glm::mat4 m = at.transform();
    std::memcpy(n.transform.m, &m[0][0], sizeof n.transform.m);
    return town.world.add(std::move(n));
  };
  town.market_flag = own_node(kit.market_banner(TownFrontage::MADDER),
                              {L.NOTICE_BOARD.x + 1.0, L.NOTICE_BOARD.y});
  if (auto* n = town.world.node(town.market_flag)) n->name = "MarketFlag";
  solid_prop(town, share(kit.notice_pavilion()), L.NOTICE_BOARD, {1.12, 0.72}, true);
  town.weekly_plaques = own_node(kit.weekly_plaques(), L.NOTICE_BOARD);
  if (auto* n = town.world.node(town.weekly_plaques)) {
    n->name = "WeeklyPlaques";
    const engine::Value* book = town.sim ? engine::find(town.sim->player, "quests") : nullptr;
    const engine::Value* counts = book ? engine::find(*book, "counts") : nullptr;
    // The presence of the entry is what counts, not its value. Without a village, a quest book or
    // its counts the plaques stay hidden.
    n->visible = counts && engine::has(*counts, "board_opening");
  }
  auto planter = share(kit.tree_planter());
  const std::array<std::pair<MapPoint, int>, 4> planters = {
      {{{57.2, 29.55}, 11}, {{70.0, 29.55}, 1}, {{57.2, 33.45}, 1}, {{70.0, 33.45}, 10}}};
  for (const auto& [p, variant] : planters) {
    solid_prop(town, planter, p, {0.76, 0.76});
    // The tree is lifted 0.12 to stand in its planter. Its turn comes from its position, (57.2,
    // 29.55) giving about 5.07 radians, so the trees differ but look the same after every build.
    add_stand_pose(town, town_mesh(town, "tree", 1, variant), p, std::fmod(p.x + p.y, 2.0 * PI),
                   glm::dvec3(1.15), glm::vec4(1.0f), true, 0.12);
  }
  struct Banner {
    MapPoint p;
    glm::vec4 dye;
    double turn;
  };
  const std::array<Banner, 5> banners = {{{{57.25, 30.35}, TownFrontage::INDIGO, 0.0},
                                          {{57.25, 32.15}, TownFrontage::MADDER, 0.0},
                                          {{69.35, 29.1}, TownFrontage::RICE_STRAW, PI},
                                          {{69.35, 32.9}, color_hex("5e7b5a"), PI},
                                          {{53.5, 41.5}, TownFrontage::MADDER, PI / 2.0}}};
  for (const Banner& b : banners) add_detail_prop(town, share(kit.market_banner(b.dye)), b.p).turn = b.turn;
  const std::array<MapPoint, 4> crates = {{{58.8, 34.1}, {60.6, 34.15}, {66.2, 34.1}, {67.8, 34.1}}};
  for (int v = 0; v < 4; ++v) {
    add_detail_prop(town, share(kit.stall_crates(v)), crates[std::size_t(v)]).turn = 1.1 * v;
  }
  // A stand pose blocks nothing by itself, so the trunk's rectangle is added by hand.
  town.structures.push_back(centred({59.2, 37.2}, 0.42, 0.42));
  add_stand_pose(town, town_mesh(town, "tree", 1, 1), {59.2, 37.2}, 0.0, glm::dvec3(1.47),
                 color_hex("d8efe2"), true);
  solid_prop(town, share(kit.yard("food")), {61.6, 38.2}, {1.86, 1.13});
  solid_prop(town, share(kit.stone_well()), L.MARKET_WELL, {1.25, 1.02});
  add_detail_prop(town, share(kit.well_apron()), L.MARKET_WELL);
  // Beds go in as detail props without a structure, so the hero can walk through them.
  plant_beds(town, {63.5, 40.0});
  solid_prop(town, share(kit.yard("pottery")), {59.6, 39.8}, {1.6, 0.58});
}

// --- The build -----------------------------------------------------------------------------------

namespace {

// The rectangle of a piece of the footprint's frame (x across, y along out) in town axes.
MapRect turned_rect(glm::dvec2 centre, glm::dvec2 across, glm::dvec2 out, double cx, double cy,
                    double w, double d) {
  const glm::dvec2 c = centre + across * cx + out * cy;
  // `out` is a unit vector along one axis. When it runs along x, width and depth change places: a
  // piece 4 across and 2 along becomes 2 by 4 in town axes.
  const bool along_x = std::abs(out.x) > 0.5;
  return along_x ? centred(c, d, w) : centred(c, w, d);
}

// The kit mesh's box in its own frame (x and z), none when it is empty.
std::optional<std::pair<glm::vec2, glm::vec2>> box_of(const Mesh& mesh) {
  // Only x and z matter, as the box ends up as a blocking rectangle. It stays empty for a mesh
  // without vertices, and the caller then adds no structure.
  std::optional<std::pair<glm::vec2, glm::vec2>> box;
  for (const MeshSurface& s : mesh.surfaces) {
    for (const MeshVertex& v : s.vertices) {
      const glm::vec2 p(v.position.x, v.position.z);
      if (!box) box.emplace(p, p);
      box->first = glm::min(box->first, p);
      box->second = glm::max(box->second, p);
    }
  }
  return box;
}

// Shared by the units of one build, which may run many frames apart; the units' shared pointers
// keep it alive until the last of them has gone.
struct BuildState {
  TownBuildings kit;
  SharedPieces pieces;
};

SharedPieces shared_pieces(TownBuildings& kit) {
  SharedPieces p;
  p.apron = share(kit.well_apron());
  p.gate = share(kit.courtyard_gate());
  p.bench = share(kit.courtyard_prop("bench"));
  p.vat = share(kit.courtyard_prop("vat"));
  p.bollard = share(kit.bridge_bollard());
  p.lantern = share(kit.street_lantern());
  return p;
}

void place_house(TownStage& town, const PlotRecord& plot, std::optional<Mesh> baked,
                 BuildState& st) {
  const Cell o = TownLayout::OUTWARD(plot.side);
  const glm::dvec2 out(o.x, o.y), across(out.y, -out.x);
  const double rot = TownLayout::DOOR_ROT(plot.side);
  const bool along_x = o.x != 0;
  const glm::dvec2 door(plot.door.x, plot.door.y);
  // Depth is measured along the way the door faces and breadth across it. A plot opening east or
  // west has its depth in x.
  const double depth = along_x ? plot.area.size.x : plot.area.size.y;
  const double breadth = along_x ? plot.area.size.y : plot.area.size.x;
  const TownFootprint foot(plot);
  const double T = foot.total_depth();
  const int variant = TownBuildings::house_variant(plot);

  // Step 5: the house and its door point.
  Mesh house = baked && !baked->surfaces.empty() ? std::move(*baked)
                                                  : st.kit.street_house(foot, plot, variant);
  // The front of the house stands 0.64 behind the door cell. With a total depth of 4 the centre
  // lies 2.64 behind the door.
  const glm::dvec2 centre = door - out * (0.64 + T / 2.0);
  add_occlude_prop(town, share(std::move(house)), mp(centre)).turn = rot;
  // Just outside the hall's front edge. `outdoor_interaction` accepts this point as well as the
  // door cell, and the ground cover is kept off it.
  town.thresholds[plot.id] = mp(centre + out * (foot.hall.bottom() + 0.29));
  // Step 6: hall and wings block walking.
  std::vector<MapRect> parts{foot.hall};
  parts.insert(parts.end(), foot.wings.begin(), foot.wings.end());
  for (const MapRect& r : parts) {
    // The footprint gives corners while `turned_rect` wants centres, hence the added half sizes.
    town.structures.push_back(turned_rect(centre, across, out, r.position.x + r.size.x / 2.0,
                                          r.position.y + r.size.y / 2.0, r.size.x, r.size.y));
  }
  // Step 7: the door frame, and the courtyard gates of the seven gated plots.
  auto& frontage = town.meshes["frontage|" + (plot.keeper.empty() ? std::string() : plot.id)];
  if (!frontage) frontage = share(st.kit.frontage(plot.keeper.empty() ? "" : std::string_view(plot.id)));
  add_detail_prop(town, frontage, mp(door - out * 0.49)).turn = rot;
  static constexpr std::array<std::string_view, 7> GATED = {"home01", "home05", "home09", "home10",
                                                           "home12", "hall",   "clinic"};
  if (std::find(GATED.begin(), GATED.end(), plot.id) != GATED.end()) {
    add_occlude_prop(town, st.pieces.gate, mp(door - out * 0.56)).turn = rot;
  }
  // Step 8: a walled back court behind the deep homes.
  glm::dvec2 yard_point = door - out * (depth - 0.26);
  const bool walled = plot.kind == "home" && depth - T > 1.2;
  if (walled) {
    // Cells are centred on whole numbers, so a span of 5 from 10 covers cells 10 to 14 and has its
    // middle at 12; hence the size less one.
    const glm::dvec2 m(plot.area.position.x + (plot.area.size.x - 1) / 2.0,
                       plot.area.position.y + (plot.area.size.y - 1) / 2.0);
    const glm::dvec2 r = m - out * (depth / 2.0 - 0.32);
    const double b = breadth - 0.64;
    add_detail_prop(town, share(st.kit.courtyard_wall(float(b + 0.14))), mp(r)).turn = rot;
    // The distance from the rear wall forward to the back of the house.
    const double s = glm::dot((centre - out * (T / 2.0)) - r, out);
    // The bounds can't cross: a walled court needs more than 1.2 of depth beyond the house, so the
    // upper one is above 0.66.
    const double side = std::clamp(s, 0.4, 0.55 * depth);
    auto side_wall = share(st.kit.courtyard_wall(float(side)));
    for (double k : {1.0, -1.0}) {
      add_detail_prop(town, side_wall, mp(r + out * (side / 2.0) + across * (k * b / 2.0))).turn =
          rot + PI / 2.0;
    }
    static constexpr std::array<std::string_view, 4> BENCHES = {"home04", "home05", "home09",
                                                               "home10"};
    if (std::find(BENCHES.begin(), BENCHES.end(), plot.id) != BENCHES.end()) {
      add_detail_prop(town, st.pieces.bench, mp(r + out * 0.38 + across * (0.36 * b))).turn = rot;
      add_detail_prop(town, st.pieces.vat, mp(r + out * 0.38 - across * (0.36 * b)));
    }
    // Halfway between the rear wall and the back of the house.
    yard_point = r + out * (s / 2.0);
  }
  // Step 9: the work yard behind a deep enough plot.
  if (depth - T > 1.55) {
    static constexpr std::array<std::string_view, 5> OWN = {"food", "timber", "cloth", "seeds",
                                                           "pottery"};
    static constexpr std::array<std::string_view, 3> BY_VARIANT = {"pottery", "cloth", "timber"};
    const bool own = std::find(OWN.begin(), OWN.end(), plot.id) != OWN.end();
    // Five plots have a yard of their own trade; the others take one by house variant. The clamp
    // keeps an unexpected variant inside the table of three.
    const std::string kind(own ? std::string_view(plot.id)
                               : BY_VARIANT[std::size_t(std::clamp(variant, 0, 2))]);
    if (kind == "seeds") {
      // The seed yard consists of planted beds, so it has neither a yard mesh nor a blocking
      // rectangle.
      plant_beds(town, mp(yard_point));
    } else {
      if (kind == "pottery" && walled) yard_point -= out * 0.15;
      auto& yard = town.meshes["yard|" + kind];
      if (!yard) yard = share(st.kit.yard(kind));
      add_detail_prop(town, yard, mp(yard_point)).turn = rot;
      if (const auto box = box_of(*yard)) {
        // The blocked area is measured from the yard mesh itself, so it follows a change to the
        // model without further edits here.
        const glm::vec2 c = (box->first + box->second) / 2.0f, size = box->second - box->first;
        town.structures.push_back(
            turned_rect(yard_point, across, out, c.x, c.y, size.x, size.y));
      }
    }
  }
}

// Handles the plots without a house, chosen by id. An id not named here gets nothing built and
// stays open ground.
void open_place(TownStage& town, const PlotRecord& plot, BuildState& st) {
  TownBuildings& kit = st.kit;
  if (plot.id == "yard") {
    const MapPoint well{plot.door.x + 0.1, plot.door.y - 1.12};
    solid_prop(town, share(kit.stone_well()), well, {1.2, 0.96});
    add_detail_prop(town, st.pieces.apron, well);
    solid_prop(town, share(kit.water_yoke()), {14.8, 30.7}, {0.7, 0.35});
    solid_prop(town, share(kit.wash_trough()), {18.2, 30.8}, {0.95, 0.5});
    const Cell mid{plot.area.position.x + plot.area.size.x / 2,
                   plot.area.position.y + plot.area.size.y / 2};
    solid_prop(town, share(kit.yard("cloth")), {mid.x + 1.5, mid.y - 0.8}, {1.55, 0.27});
  } else if (plot.id == "landing") {
    add_detail_prop(town, town_mesh(town, "cargo_boat"), {33.7, 23.15}).scale = glm::dvec3(1.35);
    solid_prop(town, share(kit.yard("cloth")), {32.6, 22.4}, {1.55, 0.27});
    // The quay is set against the waterline that `bank_edge_x` finds, at y 22.7, the middle of the
    // gap in the west kerb.
    add_detail_prop(town, share(kit.landing_quay()), {bank_edge_x(town, 22.7, true), 22.7});
  } else if (plot.id == "square") {
    market_square(town);
  }
}

void river_gate_and_wall(TownStage& town, BuildState& st) {
  // Step 10: the kerbs, with gaps for the bridges, the landing and the irrigator.
  const std::array<std::pair<double, double>, 5> west = {
      {{14.5, 17.6}, {20.4, 21.62}, {23.78, 42.6}, {45.4, 50.0}, {52.0, 54.05}}};
  const std::array<std::pair<double, double>, 3> east = {{{14.5, 17.6}, {20.4, 42.6}, {45.4, 54.05}}};
  for (const auto& [a, b] : west) add_embankment_run(town, a, b, st.kit, true);
  for (const auto& [a, b] : east) add_embankment_run(town, a, b, st.kit, false);
  // Step 11: the bridges, at water level and stretched across the river.
  for (const CellRect& span : town.layout->bridges) {
    const bool arch = span.position.y == 43;
    const MapPoint at{span.position.x + 1.5, span.position.y + 1.0};
    TownProp& bridge = add_detail_prop(town, town_mesh(town, arch ? "arch" : "bridge", 1, span.size.x), at);
    // The placement put the bridge at the height of the river bed; zero brings it back up.
    bridge.position.y = 0.0;
    bridge.scale = {1.0, 1.0, 3.0};
    if (arch) {
      for (double sx : {-3.22, 3.22}) {
        for (double sy : {-1.16, 1.16}) add_detail_prop(town, st.pieces.bollard, {at.x + sx, at.y + sy});
      }
    }
  }
  // Step 12: the east gate; its towers block, its passage stays open.
  add_occlude_prop(town, share(st.kit.east_gate()), {78.0, 44.0}).turn = PI / 2.0;
  // The towers block y 40.39 to 42.45 and 45.55 to 47.61, which leaves a passage 3.1 wide about y
  // 44.
  for (double k : {-1.0, 1.0}) town.structures.push_back({{77.35, 44.0 + k * 2.58 - 1.03}, {1.3, 2.06}});
  // Step 13: the wall.
  struct Run {
    double turn;
    bool start, end;
  };
  // Matched by position with `TownLayout::WALL_RUNS`: reordering or adding a run there needs the
  // same change here, or walls get another run's turn and piers.
  static constexpr std::array<Run, 8> RUNS = {{{-PI / 2.0, true, true},
                                               {PI, false, true},
                                               {PI, true, true},
                                               {0.0, false, true},
                                               {0.0, true, true},
                                               {PI / 2.0, false, false},
                                               {PI / 2.0, false, false},
                                               {PI, false, false}}};
  for (std::size_t i = 0; i < RUNS.size(); ++i) {
    const TownLayout::WallRun& w = TownLayout::WALL_RUNS[i];
    add_wall_run(town, {w.x1, w.y1}, {w.x2, w.y2}, RUNS[i].turn, RUNS[i].start, RUNS[i].end);
  }
}

void lodge_camp_and_road(TownStage& town) {
  // Step 14: the hunter's lodge and his figure, the mine mouth and the camp.
  solid_prop(town, town_mesh(town, "mining_outpost"), TownLayout::HUNTER_LODGE, {2.7, 2.3}, true)
      .scale = glm::dvec3(2.15);
  town.gate_hunter = Hunter::figure(town.world, town.outdoors, {53.35f, 0.0f, -6.35f});
  if (town.gate_hunter) town.gate_hunter->process(0.0f);
  add_occlude_prop(town, town_mesh(town, "trail_gate"), TownLayout::MINE_MOUTH).scale =
      glm::dvec3(1.7);
  // The two posts block x 53.58 to 54.10 and 55.90 to 56.42, leaving 1.8 between them to walk in.
  // The strip after them closes the far end.
  for (double k : {-1.16, 1.16}) town.structures.push_back(centred({55.0 + k, -8.0}, 0.52, 0.52));
  town.structures.push_back({{53.4, -11.1}, {3.2, 0.6}});
  for (const TownLayout::CampProp& c : TownLayout::CAMP_PROPS) {
    // The blocked rectangle grows with the model: a scale of 2 gives 1.7 by 1.32.
    solid_prop(town, town_mesh(town, c.kind, 1, c.style), c.point,
               {0.85 * c.scale, 0.66 * c.scale})
        .scale = glm::dvec3(c.scale);
  }
  // Step 15: the signposts.
  auto sign = share(road_sign_mesh());
  for (const TownPlan::Waypost& w : TownPlan::WAYPOSTS) add_detail_prop(town, sign, w.at);
  // Step 16: the irrigator, its wheel a node of its own so that it can turn.
  const MapPoint base{TownLayout::river_span(51).first - 0.52, 51.0};
  TownProp& irrigator = add_detail_prop(town, town_mesh(town, "irrigator"), base);
  irrigator.scale = glm::dvec3(1.65);
  VillageMesh fresh;
  const Mesh wheel = Waterworks::pieces(fresh, "irrigator");
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.name = "IrrigatorWheel";
  n.parent = town.outdoors;
  n.mesh = engine_mesh(wheel, *town.paints);
  // The hub's offset is applied inside the irrigator's own transform, so its scale of 1.65 carries
  // the 0.39 to about 0.64 and the 0.224 to about 0.37. The scale must therefore be set before
  // this line.
  const glm::mat4 m = glm::translate(irrigator.transform(), glm::vec3(0.39f, 0.224f, 0.0f));
  std::memcpy(n.transform.m, &m[0][0], sizeof n.transform.m);
  // The pose at rest is kept apart from the node, so a turn can start from it and not pile up on
  // the previous one.
  town.wheel_rest = n.transform;
  town.wheel = town.world.add(std::move(n));
}

void lanterns(TownStage& town, BuildState& st) {
  struct Lamp {
    MapPoint p;
    double turn;
  };
  static constexpr std::array<Lamp, 14> LAMPS = {{{{66.5, 42.4}, PI / 2.0},
                                                  {{57.4, 30.3}, 0.0},
                                                  {{52.5, 46.1}, -PI / 2.0},
                                                  {{70.2, 30.3}, PI},
                                                  {{41.2, 42.4}, PI / 2.0},
                                                  {{63.3, 34.1}, -PI / 2.0},
                                                  {{34.8, 42.4}, PI / 2.0},
                                                  {{65.1, 34.1}, -PI / 2.0},
                                                  {{40.5, 45.8}, -PI / 2.0},
                                                  {{13.3, 31.4}, 0.0},
                                                  {{35.0, 17.4}, PI / 2.0},
                                                  {{14.3, 9.3}, -PI / 2.0},
                                                  {{40.5, 20.8}, -PI / 2.0},
                                                  {{30.35, 55.2}, 0.0}}};
  // Lanterns are detail props without a structure, so they don't stop the hero.
  for (const Lamp& l : LAMPS) add_detail_prop(town, st.pieces.lantern, l.p).turn = l.turn;
}

}  // namespace

// Places a single house outside the sliced build. It makes a full set of shared pieces for that
// one call, so it isn't meant for a loop over many plots.
void place_building(TownStage& town, const PlotRecord& plot, std::optional<Mesh> baked) {
  BuildState st;
  st.pieces = shared_pieces(st.kit);
  place_house(town, plot, std::move(baked), st);
}

// Clears what an earlier build collected and connects the town's callbacks. The paints and the
// root node are kept if they exist, so a second build hangs under the same root.
void begin_outdoors(TownStage& town) {
  town.stands.clear();
  town.fine_scenery.clear();
  town.light_stands.clear();
  town.street_blocks.clear();
  if (!town.paints) town.paints = std::make_unique<WorldPaints>();
  // The see-through copies and the cut-away's materials are drawn by the town's programs.
  town.occlusion.make_material = [&town](const std::string& shader) {
    return town.paints->program(shader);
  };
  town.foliage_cutaway.adopt = [&town](const std::shared_ptr<engine::Material>& m,
                                       const std::string& shader) { town.paints->adopt(m, shader); };
  town.foliage_cutaway.recognise(town.paints->model(foliage_material()), "seasonal_foliage");
  town.foliage_cutaway.recognise(town.paints->model(evergreen_foliage_material()),
                                 "evergreen_foliage");
  if (town.ground) {
    // The streaming shows and hides the blocks with the chunks under them.
    town.ground->blocks = [&town] {
      std::vector<Cell> keys;
      for (const auto& [block, node] : town.scenery_blocks) keys.push_back(block);
      return keys;
    };
    town.ground->show_block = [&town](Cell block, bool on) {
      const auto it = town.scenery_blocks.find(block);
      // A block without scenery has no node and nothing to show.
      if (it == town.scenery_blocks.end()) return;
      if (engine::Node3D* n = town.world.node(it->second)) n->visible = on;
    };
  }
  if (!town.outdoors) {
    engine::Node3D root;
    root.name = "Outdoors";
    town.outdoors = town.world.add(std::move(root));
  }
}

void build_outdoors(TownStage& town, bool spread_arrival) {
  if (!town.layout || !town.terrain) return;
  auto work = std::make_unique<WorkSlices>();
  auto st = std::make_shared<BuildState>();
  // Step 1.
  work->add([&town, st] {
    begin_outdoors(town);
    st->pieces = shared_pieces(st->kit);
  });

  // Steps 2 to 9: a unit a plot; a spread arrival loads pre-baked houses in the background.
  WorkSlices* slices = work.get();
  for (const PlotRecord& plot : town.layout->plots) {
    // The units keep pointers into `layout->plots`, so that list must not change while a build is
    // pending.
    const PlotRecord* p = &plot;
    work->add([&town, st, p, slices, spread_arrival] {
      if (p->kind.empty()) {
        open_place(town, *p, *st);
        return;
      }
      framework::FrameClock* clock = spread_arrival ? town.frame_clock : nullptr;
      // Raised before the request, because the house may be handed over within the call itself.
      // While it is above zero `run` starts no further unit, so houses are placed one after
      // another in plan order.
      ++slices->waiting;
      const auto placed = [&town, alive = town.life(), st, p, slices](std::optional<Mesh> baked) {
        // This check has to come first: `town` and the slices it owns are both gone if it fails,
        // so even the counter may not be touched.
        if (!alive.lock()) return;  // the town went while the house loaded
        place_house(town, *p, std::move(baked), *st);
        --slices->waiting;
      };
      view::baked_house(p->id, clock, placed);
    });
  }
  work->add([&town, st] { river_gate_and_wall(town, *st); });
  work->add([&town] { lodge_camp_and_road(town); });
  // Step 17: planting, with the lanterns between the fixed trees and the reeds.
  work->add([&town] { plant_fixed(town); });
  work->add([&town, st] { lanterns(town, *st); });
  work->add([&town] { plant_reeds(town); });
  // The planting adds its own units while this one runs, so the merging can only be queued from
  // inside it. Added directly to the list, it would run before those rows and miss their stands.
  work->add([&town, slices] {
    plant_groves_and_thicket(town, *slices);
    // Step 18, queued after the planting's rows.
    slices->add([&town, slices] { batch_stands(town, *slices); });
  });
  work->spread = spread_arrival;
  town.outdoors_build = std::move(work);
  // An arrival that isn't spread runs the units now. If a house is still outstanding the build
  // stays in `outdoors_build`, and later calls of `advance_outdoors` finish it.
  if (!spread_arrival) advance_outdoors(town);
}

// True means that nothing is left to build, which includes never having started. Otherwise call it
// again on a later frame.
bool advance_outdoors(TownStage& town) {
  if (!town.outdoors_build) return true;
  if (!town.outdoors_build->run()) return false;
  const WorkSlices& done = *town.outdoors_build;
  // The figures are copied out before the reset, since `done` refers to the object being
  // destroyed.
  town.outdoors_slices = {done.slices, done.longest_slice_us, done.longest_unit_us};
  town.outdoors_build.reset();
  return true;
}

std::uint32_t town_cell_hash(Cell c) {
  // Hashes the two coordinates in the order x, y, widened to 64-bit integers, so a cell with
  // negative coordinates keeps its sign in the key.
  return engine::stable_hash_of({engine::Value(std::int64_t{c.x}), engine::Value(std::int64_t{c.y})});
}

}  // namespace vellmar
