// The town's outdoor world put together once from its plan: every plot's house or open place, the
// river kerbs and bridges, the east gate and wall, the hunter's lodge and the mine camp, the
// signposts, the irrigator, the lanterns and the market square, with the rectangles that block
// walking, the door points inside the courts and the garden cells; then the planting and the
// merging into scenery blocks (town_planting).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {

struct PlotRecord;
class TownFrontage;
class TownStage;

// A loose piece waiting to be merged into its scenery block: its mesh and full transform.
struct TownProp {
  std::shared_ptr<const Mesh> mesh;
  glm::dvec3 position{0.0};  // scene point: x, height, town y
  double turn = 0.0;         // about the vertical
  glm::dvec3 scale{1.0};
  bool plant = false;  // a crop, drawn from a lighter copy at the low graphics quality
  glm::mat4 transform() const;
};

// A pending stand pose of a tree, bush or reed.
struct StandPose {
  glm::mat4 transform{1.0f};
  glm::vec4 color{1.0f};
};

// The stand poses by (mesh, 16-cell block, casts shadow), in the order the keys first came.
class TownStands {
 public:
  struct Entry {
    std::shared_ptr<const Mesh> mesh;
    Cell block;
    bool shadow = true;
    std::vector<StandPose> poses;
  };
  void add(std::shared_ptr<const Mesh> mesh, Cell block, bool shadow, StandPose pose);
  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  void clear();

 private:
  std::vector<Entry> entries_;
  std::map<std::tuple<const Mesh*, int, int, bool>, std::size_t> index_;
};

// Work cut into small units run in order; a spread run gives up the frame once the slice's
// budget is spent (checked before each unit); any run stops while a unit waits for a background
// load, so the units after it find what it loads.
class WorkSlices {
 public:
  static constexpr std::int64_t SLICE_US = 4000;
  // Microseconds of a steady clock; replaceable by tests.
  std::function<std::int64_t()> now_us;

  WorkSlices();
  // Appends a unit; units may append further units while they run.
  void add(std::function<void()> unit);
  // Runs units until all are done or, when spread, until the slice is spent or a unit waits;
  // true once every unit has run.
  bool run();
  bool spread = false;
  bool done() const { return next_ >= units_.size() && waiting == 0; }
  // A unit waiting for a background load counts up; its callback counts down.
  int waiting = 0;
  // The longest share of a run and the longest single unit, by `now_us` (the bench reports them).
  std::int64_t longest_slice_us = 0, longest_unit_us = 0;
  int slices = 0;

 private:
  std::vector<std::function<void()>> units_;
  std::size_t next_ = 0;
};

// --- The assembly --------------------------------------------------------------------------------
// Builds the outdoor world into the stage's fields (once a stage). Without `spread_arrival` it
// completes in this call; with it the work waits in `town.outdoors_build` for
// `advance_outdoors`, a slice a frame, pre-baked houses loading in the background meanwhile.
void build_outdoors(TownStage& town, bool spread_arrival = false);
// The outdoors root, the blocks' visibility through the streaming and the foliage cut-away's
// materials; the stands emptied. The build's first step.
void begin_outdoors(TownStage& town);
// One building plot's house, door point, solids, frontage, courts and work yard; `baked` is its
// pre-baked house, none for the procedural one.
void place_building(TownStage& town, const PlotRecord& plot, std::optional<Mesh> baked);
// One frame's slice of a spread build; true once the world is complete (also when none runs).
bool advance_outdoors(TownStage& town);
// The cached village kit model (kind, level, variant).
std::shared_ptr<const Mesh> town_mesh(TownStage& town, std::string_view kind, int level = 1,
                                      int variant = 0);
// A new loose piece at (x, ground height, y) in the occluding or the detail bucket.
TownProp& prop(TownStage& town, std::shared_ptr<const Mesh> mesh, MapPoint p, bool occlude = false);
TownProp& add_occlude_prop(TownStage& town, std::shared_ptr<const Mesh> mesh, MapPoint p);
TownProp& add_detail_prop(TownStage& town, std::shared_ptr<const Mesh> mesh, MapPoint p);
// Records the footprint (w along x, d along y, unturned) centred on the point as solid, then the
// piece.
TownProp& solid_prop(TownStage& town, std::shared_ptr<const Mesh> mesh, MapPoint p,
                     MapPoint footprint, bool occlude = false);
// Records a stand pose: the turn and scale at (x, ground height + lift, y).
void add_stand_pose(TownStage& town, std::shared_ptr<const Mesh> mesh, MapPoint p, double turn = 0.0,
                    glm::dvec3 scale = glm::dvec3(1.0), glm::vec4 tint = glm::vec4(1.0f),
                    bool casts_shadow = true, double lift = 0.0);
// The signpost: a post and two boards with their written strips.
Mesh road_sign_mesh();
// The x where the river bank on that row meets the water's edge (ground height -0.14).
double bank_edge_x(const TownStage& town, double y, bool west);
// Near the wall lines or the east gate: within 1.1 of x = 1, x = 78, y = 2 or y = 62.4 (the
// whole lines), or within 1.8 of the gate's centre.
bool near_wall_or_gate(MapPoint p);
// One run of river kerb from the first to the last row.
void add_embankment_run(TownStage& town, double first, double last, TownFrontage& kit, bool west);
// One run of town wall, cut into pieces that stay inside their 16-cell blocks.
void add_wall_run(TownStage& town, MapPoint a, MapPoint b, double turn, bool start_pier = true,
                  bool end_pier = true);
// The market square's stalls, pavilion, planters, banners, well and yards.
void market_square(TownStage& town);
// A 2 x 2 garden of crops from the cell under the point.
void plant_beds(TownStage& town, MapPoint centre);
// Four crop plants on one cell.
void plant_quarters(TownStage& town, Cell cell);
// Clears grass under the solids and door points and installs the garden mask.
void install_town_ground_cover(TownStage& town);
// Clears grass on the grid cells whose points lie inside the rectangle grown by 0.25.
void exclude_ground_cover(TownStage& town, const MapRect& r);

// The stable hash of a cell, for fixed choices along the river.
std::uint32_t town_cell_hash(Cell c);

}  // namespace vellmar
