// The town frame while the player walks the streets at the first zoom and the widest: the
// frame's own work (light, camera, hero, the ground streamed on a worker) and the draw list of
// its picture with its draw calls and triangles, the ground sampled in slices where there are
// no threads, and a spread arrival, each slice timed; the outdoor world's build, the graphics
// quality's switch, and a frame's draw list over the built world at the square and the gate; the square at eight in the morning
// with every resident of the timetables on view, and the residents' pass alone; a shop's door
// in and out, and a counter's figures; a talk's frame at the square and a story's with its cast
// of three.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <string_view>
#include <thread>

#include "bench/fixtures/frame_counts.hpp"
#include "engine/render/frame_plan.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/models/village_view/village_lighting.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/town/stage/terrain_sampler.hpp"
#include "game/vellmar/town/stage/town_ground.hpp"
#include "game/vellmar/town/stage/town_residents_view.hpp"
#include "game/vellmar/town/stage/town_room.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/stage/town_world.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/town/town_navigation.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

struct Scope {
  testing::ConfigScope config;
  Scope() {
    Catalog::init();
    Village::init();
  }
};

// A walk west along the gate's street and round the market, `t` seconds in.
MapPoint walk_at(double t) {
  const double x = 86.0 - std::fmod(t * 3.0, 70.0);
  return {x, 44.0 - 8.0 * std::sin(t * 0.1)};
}

double micros_since(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - from).count();
}

void BM_TownFrameWalking(benchmark::State& state) {
  Scope scope;
  Village village{1};
  village.player["training"] = "skip";
  engine::ThreadPool pool(1);
  TownStage town(pool);
  town.zoom = static_cast<double>(state.range(0)) / 10.0;
  town.start(village, false, false);
  engine::FramePlan plan;
  double t = 0.0, worst = 0.0;
  for (auto _ : state) {
    t += 1.0 / 60.0;
    town.position_2d = walk_at(t);
    const auto begun = std::chrono::steady_clock::now();
    town.tick(1.0 / 60.0);
    engine::build_frame_plan(town.world, town.lens(), float(town.aspect()), plan);
    benchmark::DoNotOptimize(plan.color.items.size());
    worst = std::max(worst, micros_since(begun));
    // The rest of a frame goes by for the worker.
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
    state.ResumeTiming();
  }
  state.counters["worst_us"] = worst;
  state.counters["chunks"] = static_cast<double>(town.terrain->banks.size());
  bench::count_frame(state, plan);
}
BENCHMARK(BM_TownFrameWalking)->Arg(104)->Arg(170)->Unit(benchmark::kMicrosecond)->Iterations(1500);

void BM_TownSlicedStreaming(benchmark::State& state) {
  Scope scope;
  Village village{1};
  village.player["training"] = "skip";
  engine::ThreadPool none(0);
  TownStage town(none);
  town.zoom = static_cast<double>(state.range(0)) / 10.0;
  town.start(village, false, false);
  double t = 0.0, worst = 0.0;
  for (auto _ : state) {
    t += 1.0 / 60.0;
    town.position_2d = walk_at(t);
    const auto begun = std::chrono::steady_clock::now();
    town.stream();
    worst = std::max(worst, micros_since(begun));
  }
  state.counters["worst_slice_us"] = worst;
}
BENCHMARK(BM_TownSlicedStreaming)->Arg(104)->Arg(170)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_TownSpreadArrival(benchmark::State& state) {
  Scope scope;
  Village village{1};
  village.player["training"] = "skip";
  engine::ThreadPool none(0);
  double worst = 0.0, frames = 0.0, build_slice = 0.0, build_unit = 0.0;
  for (auto _ : state) {
    TownStage town(none);
    auto begun = std::chrono::steady_clock::now();
    town.start(village, true, false);
    worst = std::max(worst, micros_since(begun));
    while (town.arriving()) {
      begun = std::chrono::steady_clock::now();
      town.tick(1.0 / 60.0);
      worst = std::max(worst, micros_since(begun));
      ++frames;
    }
    build_slice = std::max(build_slice, double(town.outdoors_slices.longest_slice_us));
    build_unit = std::max(build_unit, double(town.outdoors_slices.longest_unit_us));
  }
  state.counters["worst_call_us"] = worst;
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  // The world's build: its longest frame and its longest unit of work.
  state.counters["build_slice_us"] = build_slice;
  state.counters["build_unit_us"] = build_unit;
}
BENCHMARK(BM_TownSpreadArrival)->Unit(benchmark::kMillisecond)->Iterations(3);

// One slice of a chunk's sampling alone, over chunks of the town and beyond it.
void BM_TownSamplerSlice(benchmark::State& state) {
  Scope scope;
  const TownLayout layout;
  Terrain shown;
  configure_town_terrain(shown, layout);
  TerrainSampler sampler(shown);
  double worst = 0.0;
  int chunk = 0;
  for (auto _ : state) {
    const Cell c{chunk % 8 - 1, chunk / 8 % 6 - 1};
    const auto begun = std::chrono::steady_clock::now();
    if (sampler.prepare_slice(c)) ++chunk;
    worst = std::max(worst, micros_since(begun));
  }
  state.counters["worst_slice_us"] = worst;
}
BENCHMARK(BM_TownSamplerSlice)->Unit(benchmark::kMicrosecond)->Iterations(400);

// A whole chunk sampled at once (the worker's task), the slowest of the town's chunks.
void BM_TownSamplerWholeChunk(benchmark::State& state) {
  Scope scope;
  const TownLayout layout;
  Terrain shown;
  configure_town_terrain(shown, layout);
  TerrainSampler sampler(shown);
  double worst = 0.0;
  int chunk = 0;
  for (auto _ : state) {
    const Cell c{chunk % 8 - 1, chunk / 8 % 6 - 1};
    ++chunk;
    const auto begun = std::chrono::steady_clock::now();
    sampler.prepare(c);
    worst = std::max(worst, micros_since(begun));
  }
  state.counters["worst_chunk_us"] = worst;
}
BENCHMARK(BM_TownSamplerWholeChunk)->Unit(benchmark::kMicrosecond)->Iterations(48);

// The outdoor world built in one call (what an unspread start and the showcase do), on the
// town's plan and ground.
void BM_TownBuildOutdoors(benchmark::State& state) {
  Scope scope;
  Village village{1};
  engine::ThreadPool none(0);
  std::size_t nodes = 0, solids = 0;
  std::array<double, 5> tris{};
  for (auto _ : state) {
    state.PauseTiming();
    auto town = std::make_unique<TownStage>(none);
    town->sim = &village;
    town->layout = std::make_unique<TownLayout>();
    town->terrain = std::make_unique<Terrain>();
    configure_town_terrain(*town->terrain, *town->layout);
    state.ResumeTiming();
    build_outdoors(*town);
    install_town_ground_cover(*town);
    state.PauseTiming();
    nodes = town->world.node_count();
    solids = town->structures.size();
    tris = {};
    town->world.each([&](engine::NodeId, const engine::Node3D& n) {
      if (n.multimesh && n.multimesh->mesh) {
        tris[3] += double(n.multimesh->mesh->triangles()) * n.multimesh->capacity();
      } else if (n.mesh) {
        const int k = n.name.rfind("StreetOcclude", 0) == 0 ? 0
                      : n.name.rfind("StreetDetail", 0) == 0 ? 1
                      : n.name.rfind("FoliageDetail", 0) == 0 ? 2 : 4;
        tris[std::size_t(k)] += n.mesh->triangles();
      }
    });
    town.reset();
    state.ResumeTiming();
  }
  state.counters["nodes"] = double(nodes);
  state.counters["solids"] = double(solids);
  // Triangles of the whole world: merged occluding and detail blocks, small foliage, instanced
  // stands, the separate nodes.
  state.counters["occlude_tris"] = tris[0];
  state.counters["detail_tris"] = tris[1];
  state.counters["foliage_tris"] = tris[2];
  state.counters["stand_tris"] = tris[3];
  state.counters["own_tris"] = tris[4];
}
BENCHMARK(BM_TownBuildOutdoors)->Unit(benchmark::kMillisecond)->Iterations(8);

// The graphics quality switched while the town is shown at the square, to "low" and back: the
// first switch to the low quality merges the street blocks' lighter meshes and samples the ground
// again; the switch back finds the full blocks made and samples the ground again. Timed are the
// frame that asks for it and every frame after until the switch is done (the town's own frame
// with the ground streamed on a worker), reported as the worst frame and the frames the switch
// takes each way, beside the worst of as many frames with no switch.
void BM_TownQualitySwitch(benchmark::State& state) {
  Scope scope;
  Village village{1};
  village.player["training"] = "skip";
  engine::ThreadPool pool(1);
  double worst_low = 0.0, worst_back = 0.0, frames_low = 0.0, frames_back = 0.0, switches = 0.0;
  double worst_plain = 0.0;
  // Frames from the one that switches until the switch has ended: the worst (ms) and how many.
  const auto switch_to = [](TownStage& town, bool low, double& worst, double& frames) {
    auto begun = std::chrono::steady_clock::now();
    town.set_low_detail(low);
    town.tick(1.0 / 60.0);
    worst = std::max(worst, micros_since(begun) / 1000.0);
    frames += 1.0;
    for (int frame = 0; frame < 600 && town.quality_switching(); ++frame) {
      begun = std::chrono::steady_clock::now();
      town.tick(1.0 / 60.0);
      worst = std::max(worst, micros_since(begun) / 1000.0);
      frames += 1.0;
    }
  };
  for (auto _ : state) {
    state.PauseTiming();
    auto town = std::make_unique<TownStage>(pool);
    town->start(village, false, false);
    town->position_2d = {63.5, 36.5};
    town->camera_pose(true);
    town->stream(true);
    state.ResumeTiming();
    switch_to(*town, true, worst_low, frames_low);
    switch_to(*town, false, worst_back, frames_back);
    switches += 1.0;
    // As many frames again with no switch: what a frame costs on this machine at this moment,
    // so a worst frame taken under load can be told from the switch's own cost.
    const int plain = int(frames_back / switches + frames_low / switches);
    for (int frame = 0; frame < plain; ++frame) {
      const auto begun = std::chrono::steady_clock::now();
      town->tick(1.0 / 60.0);
      worst_plain = std::max(worst_plain, micros_since(begun) / 1000.0);
    }
    state.PauseTiming();
    town.reset();
    state.ResumeTiming();
  }
  state.counters["worst_frame_ms"] = std::max(worst_low, worst_back);
  state.counters["to_low_worst_ms"] = worst_low;
  state.counters["back_worst_ms"] = worst_back;
  state.counters["to_low_frames"] = frames_low / std::max(1.0, switches);
  state.counters["back_frames"] = frames_back / std::max(1.0, switches);
  state.counters["plain_worst_ms"] = worst_plain;
}
BENCHMARK(BM_TownQualitySwitch)->Unit(benchmark::kMillisecond)->Iterations(3);

// A town frame and its draw list over the built world. Arguments: the place (0 the square, 1
// the east gate), the zoom x 10 (from the nearest the town allows to the widest), and the quality
// (1 high with the sun's shadows, 0 the town's low detail without them).
void BM_TownWorldFrame(benchmark::State& state) {
  Scope scope;
  Village village{1};
  village.player["training"] = "skip";
  engine::ThreadPool pool(1);
  TownStage town(pool);
  town.zoom = static_cast<double>(state.range(1)) / 10.0;
  town.set_low_detail(state.range(2) == 0);
  town.start(village, false, false);
  const MapPoint at = state.range(0) == 0 ? MapPoint{63.5, 36.5} : MapPoint{80.0, 44.0};
  town.position_2d = at;
  town.camera_pose(true);
  town.stream(true);
  engine::DirectionalLight sun, moon;
  VillageLighting::studio(town.world.environment, sun);
  VillageLighting::add_moon(moon, sun);
  sun.shadows = state.range(2) != 0;
  town.world.lights = {sun, moon};
  engine::PlanOptions options;
  options.shadows = state.range(2) != 0;
  engine::FramePlan plan;
  const float aspect = 1280.0f / 720.0f;
  double t = 0.0;
  for (auto _ : state) {
    t += 1.0 / 60.0;
    // A small stroll, so the frame does its steady work without leaving the place.
    town.position_2d = {at.x + 0.8 * std::sin(t), at.y + 0.5 * std::cos(t)};
    town.tick(1.0 / 60.0);
    engine::build_frame_plan(town.world, town.camera.lens, aspect, plan, options);
    benchmark::DoNotOptimize(plan.color.items.size());
  }
  bench::count_frame(state, plan);
  // Where the colour pass's triangles go: the streamed ground (earth, paving, water and fences,
  // grass tufts, and their sum), the instanced stands, the merged street blocks and small
  // foliage, the rest (hero, wheel, flag, separate props).
  std::map<const engine::Mesh*, int> kind_of;
  town.world.each([&](engine::NodeId, const engine::Node3D& n) {
    const auto starts = [&n](std::string_view p) { return n.name.rfind(p, 0) == 0; };
    const int k = starts("Ground_")                                 ? 0
                  : starts("Paving")                                ? 4
                  : starts("Water") || starts("Fence")              ? 5
                  : starts("Street") || starts("FoliageDetail")     ? 2
                                                                    : 3;
    if (n.mesh) kind_of[n.mesh.get()] = k;
    if (n.multimesh && n.multimesh->mesh) kind_of[n.multimesh->mesh.get()] = starts("GroundFlora") ? 6 : 1;
  });
  std::array<double, 7> share{};
  for (const engine::DrawItem& item : plan.color.items) {
    if (!item.mesh) continue;
    const auto k = kind_of.find(item.mesh);
    const int copies = int(item.instance_count);
    const std::uint32_t indices = item.index_count > 0
                                      ? item.index_count
                                      : item.mesh->data().surfaces[item.surface].count;
    share[k == kind_of.end() ? 3 : std::size_t(k->second)] += double(indices / 3) * copies;
  }
  state.counters["ground_tris"] = share[0] + share[4] + share[5] + share[6];
  state.counters["earth_tris"] = share[0];
  state.counters["paving_tris"] = share[4];
  state.counters["water_tris"] = share[5];
  state.counters["tuft_tris"] = share[6];
  state.counters["stand_tris"] = share[1];
  state.counters["street_tris"] = share[2];
  state.counters["other_tris"] = share[3];
  state.SetLabel(std::string(state.range(0) == 0 ? "square" : "gate") +
                 (state.range(2) != 0 ? " high" : " low"));
}
BENCHMARK(BM_TownWorldFrame)
    ->ArgNames({"place", "zoom", "high"})
    ->ArgsProduct({{0, 1}, {72, 104, 130, 170}, {1, 0}})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);

// The square at 08:00, the market's busiest hour: the frame with the whole crowd and its draw
// list (argument: the quality, 1 high with shadows, 0 low), and the residents' pass alone.
void BM_TownSquareResidents(benchmark::State& state) {
  Scope scope;
  Village village{1};
  village.player["training"] = "skip";
  engine::ThreadPool pool(1);
  TownStage town(pool);
  town.set_low_detail(state.range(0) == 0);
  town.start(village, false, false);
  const MapPoint at{62.0, 33.0};
  town.position_2d = at;
  town.camera_pose(true);
  town.stream(true);
  engine::DirectionalLight sun;
  VillageLighting::studio(town.world.environment, sun);
  sun.shadows = state.range(0) != 0;
  town.world.lights = {sun};
  engine::PlanOptions options;
  options.shadows = state.range(0) != 0;
  engine::FramePlan plan;
  const float aspect = 1280.0f / 720.0f;
  double pass_us = 0.0, pass_worst = 0.0, frames = 0.0, drawn = 0.0;
  for (auto _ : state) {
    // The clock held at eight so every frame draws the same crowd.
    village.clock = std::floor(village.clock) + 8.0 / 24.0;
    town.tick(1.0 / 60.0);
    engine::build_frame_plan(town.world, town.camera.lens, aspect, plan, options);
    benchmark::DoNotOptimize(plan.color.items.size());
    state.PauseTiming();
    const auto begun = std::chrono::steady_clock::now();
    refresh_residents(town, 1.0 / 60.0);
    const double us = micros_since(begun);
    pass_us += us;
    pass_worst = std::max(pass_worst, us);
    frames += 1.0;
    drawn = double(town.actor_nodes.size());
    state.ResumeTiming();
  }
  bench::count_frame(state, plan);
  state.counters["residents"] = drawn;
  state.counters["pass_us"] = pass_us / std::max(1.0, frames);
  state.counters["pass_worst_us"] = pass_worst;
  state.SetLabel(state.range(0) != 0 ? "square 08:00 high" : "square 08:00 low");
}
BENCHMARK(BM_TownSquareResidents)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// A town frame and its draw list inside a furnished room: a three-bedroom home, a shop with its
// stock wall, the eatery.
void BM_TownRoomFrame(benchmark::State& state) {
  static constexpr std::array<const char*, 3> ROOMS = {"home01", "cloth", "food"};
  Scope scope;
  Village village{1};
  village.player["training"] = "skip";
  village.clock = 0.5;  // noon: the shops trade and let the player in
  engine::ThreadPool pool(1);
  TownStage town(pool);
  town.start(village, false, false);
  const char* id = ROOMS[std::size_t(state.range(0))];
  if (!town.enter_room(id)) {
    state.SkipWithError("the room was not entered");
    return;
  }
  engine::FramePlan plan;
  const float aspect = 1280.0f / 720.0f;
  double t = 0.0;
  for (auto _ : state) {
    t += 1.0 / 60.0;
    town.position_2d = {TownRoom::ENTRY.x + 0.6 * std::sin(t), TownRoom::ENTRY.y - 0.3};
    town.tick(1.0 / 60.0);
    engine::build_frame_plan(town.world, town.camera.lens, aspect, plan);
    benchmark::DoNotOptimize(plan.color.items.size());
  }
  bench::count_frame(state, plan);
  state.SetLabel(id);
}
BENCHMARK(BM_TownRoomFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// Through a shop's door and back out to the street: the room built, furnished and walked, then
// dropped; the door's cost falls in one frame.
void BM_TownShopDoor(benchmark::State& state) {
  Scope scope;
  Village village{1};
  village.player["training"] = "skip";
  village.clock = 0.5;
  engine::ThreadPool pool(1);
  TownStage town(pool);
  town.start(village, false, false);
  for (auto _ : state) {
    if (!town.enter_room("smith")) {
      state.SkipWithError("the smith did not let the player in");
      return;
    }
    town.leave_room(false);
  }
}
BENCHMARK(BM_TownShopDoor)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// What a counter's panel asks of the rules when it opens: the stock with each price, and the
// fish in the bag with their quotes; then a purchase paid back, so every round buys the same.
void BM_TownCounterFigures(benchmark::State& state) {
  Scope scope;
  Village village{1};
  village.player["training"] = "skip";
  village.player["received_rod"] = true;
  village.clock = 0.4;
  village.copper = 1000;
  engine::ThreadPool pool(1);
  TownStage town(pool);
  town.start(village, false, false);
  if (!town.enter_room("fish")) {
    state.SkipWithError("the hut did not let the player in");
    return;
  }
  refresh_residents(town, 0.0);
  town.speaker_id = town.shopkeeper();
  town.active_shop = "fish";
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (const std::string& item : town.stock_for("fish")) sum += town.asking_price("fish", item);
    for (const char* fish : {"crucian", "carp", "bream"}) sum += town.fish_quote(fish).all;
    town.purchase("fish", "fishing_rod");
    village.player["bag"]["pieces"] = engine::Value::array();
    village.copper = 1000;
    town.refresh_prompt();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_TownCounterFigures)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// The town's solids from its built world, built once for the navigation's benchmarks.
const std::vector<MapRect>& town_solids() {
  static const std::vector<MapRect> solids = [] {
    Scope scope;
    Village village{1};
    engine::ThreadPool none(0);
    TownStage town(none);
    town.sim = &village;
    town.layout = std::make_unique<TownLayout>();
    town.terrain = std::make_unique<Terrain>();
    configure_town_terrain(*town.terrain, *town.layout);
    build_outdoors(town);
    return town.structures;
  }();
  return solids;
}

// The street mesh baked from the layout's row runs and every solid of the built world.
void BM_TownStreetBake(benchmark::State& state) {
  const TownLayout layout;
  const std::vector<MapRect>& solids = town_solids();
  TownNavigation nav;
  for (auto _ : state) {
    nav.build_streets(layout, solids);
    benchmark::DoNotOptimize(nav.mesh().empty());
  }
  state.counters["solids"] = double(solids.size());
  state.counters["obstructions"] =
      double(TownNavigation::street_geometry(layout, solids).obstructions.size());
  state.counters["cells"] = double(nav.mesh().polygons().size());
}
BENCHMARK(BM_TownStreetBake)->Unit(benchmark::kMillisecond)->Iterations(20);

// The furnished home with the most furniture (three bedrooms in a two-wing house) and the
// academy's hall, each baked again as a door changes.
void BM_TownIndoorBake(benchmark::State& state) {
  const TownLayout layout;
  engine::World world;
  WorldPaints paints;
  TownRoom room(world, 0, paints);
  const bool home = state.range(0) == 0;
  const std::vector<std::string> names = {"顾大", "顾二", "顾三"};
  room.furnish(*layout.plots.find(home ? "home01" : "hall"),
               home ? names : std::vector<std::string>{});
  TownNavigation nav;
  bool open = false;
  for (auto _ : state) {
    if (!room.bedrooms.empty()) {
      open = !open;
      room.set_open(room.bedrooms.front(), open);
    } else {
      nav.latches = -1;
    }
    nav.indoors(room.plan());
    benchmark::DoNotOptimize(nav.mesh().empty());
  }
  state.counters["furniture"] = double(room.furniture.size());
  state.SetLabel(home ? "home01, three bedrooms" : "hall");
}
BENCHMARK(BM_TownIndoorBake)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(200);

// Paths on the baked streets: from the gate to the far homes, the camp and the landing, as
// landmarks and as clicks.
void BM_TownStreetPath(benchmark::State& state) {
  const TownLayout layout;
  TownNavigation nav;
  nav.build_streets(layout, town_solids());
  const std::array<MapPoint, 4> goals = {
      {{8.0, 30.0}, TownLayout::MINE_MOUTH, TownLayout::MARKET_WELL, {30.0, 55.0}}};
  std::size_t i = 0, corners = 0, found = 0;
  for (auto _ : state) {
    const auto path = nav.path(TownStage::ARRIVAL, goals[i % goals.size()], i % 2 == 0);
    corners += path.size();
    found += !path.empty();
    ++i;
    benchmark::DoNotOptimize(path.data());
  }
  state.counters["corners"] = double(corners) / double(std::max<std::size_t>(1, i));
  state.counters["found"] = double(found) / double(std::max<std::size_t>(1, i));
}
BENCHMARK(BM_TownStreetPath)->Unit(benchmark::kMicrosecond)->Iterations(400);

}  // namespace
}  // namespace vellmar

namespace vellmar {
namespace {

// The frame while a talk (argument 0) or a story (1) holds the controls at the square: the
// conversation view (the talk's clock, the turning figures, the close-up camera and its
// cut-aways, the ground) and the draw list of its picture.
void BM_TownConversationFrame(benchmark::State& state) {
  Scope scope;
  Village village{1};
  village.player["training"] = "guided";
  Quests::mark_story_seen(village, "S02");
  Quests::mark_story_seen(village, "board_intro");
  village.clock = std::floor(village.clock) + 10.0 / 24.0;
  engine::ThreadPool pool(1);
  TownStage town(pool);
  std::unique_ptr<TownLayer> layer = town.make_layer();
  town.make_dialogue(*layer);
  town.start(village, false, false);
  town.position_2d = {TownLayout::NOTICE_BOARD.x + 1.5, TownLayout::NOTICE_BOARD.y + 2.5};
  town.camera_pose(true);
  town.stream(true);
  refresh_residents(town, 0.0);
  const bool story = state.range(0) == 1;
  if (story) {
    town.play_town_story("S15", engine::Value::object(), "bench_S15");
  } else {
    int nearest = -1;
    double best = 1e9;
    for (const auto& [i, at] : town.actor_points) {
      const double d = std::hypot(at.x - town.position_2d.x, at.y - town.position_2d.y);
      if (d < best) best = d, nearest = i;
    }
    const MapPoint at = town.actor_points[nearest];
    town.position_2d = {at.x + 0.8, at.y + 0.6};
    town.speak(nearest, true);
  }
  engine::FramePlan plan;
  double worst = 0.0;
  int frame = 0;
  for (auto _ : state) {
    // The talk's line starts over every three seconds so its clock keeps running.
    if (!story && ++frame % 180 == 0) town.say(town.bag_gift_page);
    const auto begun = std::chrono::steady_clock::now();
    town.update_conversation_view(1.0 / 60.0);
    engine::build_frame_plan(town.world, town.lens(), float(town.aspect()), plan);
    benchmark::DoNotOptimize(plan.color.items.size());
    worst = std::max(worst, micros_since(begun));
  }
  state.counters["worst_us"] = worst;
  state.counters["cast"] = double(town.story_actors.size());
  bench::count_frame(state, plan);
  state.SetLabel(story ? "story S15, cast of 3" : "talk at the square");
}
BENCHMARK(BM_TownConversationFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace
}  // namespace vellmar
