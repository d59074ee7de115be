// Model factory benchmarks: the mesh of every building kind of the shipped table at levels 1
// to 3 (and the granary, the water machines with their moving parts, the embankments), every
// landscape prop, bridge, chest, ruin, rock, lode and plant kind across its variants, a floor's
// worth of rocks and lodes, the canteen dishes, the sign's glyph, the fort gate and
// the coast's ground, grass and woods, and the coast's whole scenery. The first run prints each
// model's triangles and its own build time; the counters give the slowest single model.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/models/buildings/occupational_models.hpp"
#include "game/vellmar/models/coast/coastal_landscape.hpp"
#include "game/vellmar/models/coast/fort_gate.hpp"
#include "game/vellmar/models/goods/canteen_dishes.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"
#include "game/vellmar/models/view/coast/coast_view.hpp"
#include "game/vellmar/terrain/ground_flora.hpp"

namespace {

struct Model {
  std::string kind;
  int level;
  int variant;
};

// Loaded on first use: the catalogue's tables are not ready while benchmarks register.
const std::vector<Model>& models() {
  static const std::vector<Model> all = [] {
    vellmar::ConfigDB::load();
    vellmar::Catalog::init();
    std::vector<Model> out;
    for (const auto& [kind, row] : vellmar::Catalog::BUILD()) {
      for (int level = 1; level <= 3; ++level) out.push_back({kind, level, 0});
    }
    for (int level = 1; level <= 3; ++level) {
      out.push_back({"warehouse", level, vellmar::VillageMesh::GRANARY_VARIANT});
    }
    for (const char* machine : {"water_pestle", "irrigator"}) out.push_back({machine, 1, -1});
    for (const char* prop :
         {"cargo_boat",  "trail_gate",    "mining_outpost", "rickshaw_cart", "weapon_rack",
          "supply_cart", "scorched_sill", "seized_beams",   "trail_crate",   "trail_w",
          "trail_f",     "trail_l",       "cart",           "boat",          "stump",
          "weed",        "inlet",         "reeds",          "wall",          "well",
          "locker",      "locker_base",   "locker_lid",     "ruin"}) {
      out.push_back({prop, 1, 0});
    }
    auto variants = [&out](const char* kind, std::initializer_list<int> list) {
      for (int v : list) out.push_back({kind, 1, v});
    };
    variants("ore_heap", {0, 1, 2});
    variants("trail_jar", {0, 1});
    variants("raider_camp", {0, 1, 2, 3, 4});
    variants("bridge", {1, 2, 3});
    variants("arch", {1, 2, 3});
    variants("tree", {0, 1, 2, 3, 4, 10, 11, 12});
    variants("bush", {0, 1, 2, 3, 4, 10, 11});
    variants("outcrop", {0, 1, 2, 3, 4, 5});
    variants("rubble", {0, 1, 2, 3, 4, 5});
    for (const char* kind : {"giant_tree", "giant_stump", "bamboo", "bamboo_stump"}) {
      variants(kind, {0, 1, 2, 3, 4});
    }
    for (int v = 0; v < 36; ++v) out.push_back({"mine_boulder", 1, v});
    for (int v = 0; v < 18; ++v) {
      out.push_back({"trail_s", 1, v});
      out.push_back({"trail_H", 1, v});
    }
    for (const char* lode : {"lode_ore", "lode_copper_ore", "lode_tin_ore", "lode_magnetite"}) {
      variants(lode, {0, 1, 2});
    }
    return out;
  }();
  return all;
}

// The first call reads the brush face and cuts the glyph; later calls return the kept list.
// Registered first, so that no restaurant has asked for the glyph before it.
void BM_SignInkFirstCall(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<glm::vec2>& ink = vellmar::OccupationalModels::sign_ink();
    const double first =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    static const double first_call = first;  // only the very first call builds
    state.counters["first_ms"] = first_call * 1e3;
    state.counters["triangles"] = double(ink.size() / 3);
    benchmark::DoNotOptimize(ink.data());
  }
}
BENCHMARK(BM_SignInkFirstCall)->Iterations(1)->Unit(benchmark::kMillisecond);

double seconds_of(const Model& m, std::size_t* triangles) {
  constexpr int REPEAT = 20;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < REPEAT; ++i) {
    vellmar::Mesh mesh = vellmar::VillageMesh::make(m.kind, m.level, m.variant);
    *triangles = mesh.triangle_count();
    benchmark::DoNotOptimize(mesh);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / REPEAT;
}

void BM_MakeEveryModel(benchmark::State& state) {
  const std::vector<Model>& all = models();
  std::size_t triangles = 0;
  for (auto _ : state) {
    triangles = 0;
    for (const Model& m : all) {
      vellmar::Mesh mesh = vellmar::VillageMesh::make(m.kind, m.level, m.variant);
      triangles += mesh.triangle_count();
      benchmark::DoNotOptimize(mesh);
    }
  }
  double slowest = 0.0;
  std::string heaviest;
  static bool printed = false;
  for (const Model& m : all) {
    std::size_t t = 0;
    const double s = seconds_of(m, &t);
    if (s > slowest)
      heaviest = m.kind + " " + std::to_string(m.level) + "/" + std::to_string(m.variant);
    slowest = std::max(slowest, s);
    if (!printed) {
      std::printf("%-16s level %d variant %3d%s: %6zu triangles, %8.1f us\n", m.kind.c_str(),
                  m.level, m.variant,
                  m.variant == vellmar::VillageMesh::GRANARY_VARIANT ? " (granary)" : "", t,
                  s * 1e6);
    }
  }
  if (!printed) std::printf("slowest: %s, %.1f us\n", heaviest.c_str(), slowest * 1e6);
  printed = true;
  state.counters["models"] = double(all.size());
  state.counters["triangles"] = double(triangles);
  state.counters["slowest_us"] = slowest * 1e6;
}
BENCHMARK(BM_MakeEveryModel)->Unit(benchmark::kMillisecond);

// What one expedition floor asks for: twenty boulders of mixed biomes and shapes and ten lodes.
void BM_FloorRocksAndLodes(benchmark::State& state) {
  static const char* LODES[4] = {"lode_ore", "lode_copper_ore", "lode_tin_ore", "lode_magnetite"};
  std::size_t triangles = 0;
  for (auto _ : state) {
    triangles = 0;
    for (int i = 0; i < 20; ++i) {
      triangles += vellmar::VillageMesh::make("mine_boulder", 1, 7 * i).triangle_count();
    }
    for (int i = 0; i < 10; ++i) {
      triangles += vellmar::VillageMesh::make(LODES[i % 4], 1, i).triangle_count();
    }
  }
  state.counters["models"] = 30;
  state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_FloorRocksAndLodes)->Unit(benchmark::kMillisecond);

// Every dish built afresh into a kit (the cache would hide the cost).
void BM_CanteenDishes(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string_view id : vellmar::canteen_dishes::dish_ids()) {
      vellmar::VillageMesh kit;
      vellmar::canteen_dishes::build(kit, id);
      benchmark::DoNotOptimize(kit.surface.data());
    }
  }
  state.counters["dishes"] = double(vellmar::canteen_dishes::dish_ids().size());
}
BENCHMARK(BM_CanteenDishes)->Unit(benchmark::kMicrosecond);

void BM_Embankment(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(vellmar::VillageMesh::make_embankment(1.92f, 0.95f, state.range(0)));
  }
}
BENCHMARK(BM_Embankment)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The fort's gate complex at a level, with its three device platforms (budget 10 ms a level).
void BM_FortGate(benchmark::State& state) {
  std::size_t vertices = 0;
  for (auto _ : state) {
    vellmar::VillageMesh kit;
    kit.start();
    vellmar::Gate::build(kit, int(state.range(0)), vellmar::Defense::DEVICE_X);
    vertices = kit.surface.size();
    benchmark::DoNotOptimize(kit.surface.data());
  }
  state.counters["triangles"] = double(vertices / 3);
}
BENCHMARK(BM_FortGate)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

// The coast's ground: road mask and mesh for the board's shore (budget 60 ms with the woods).
void BM_CoastGround(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(vellmar::Coast::road_mask(10.2f).data());
    benchmark::DoNotOptimize(vellmar::Coast::ground_mesh(10.2f).surfaces.data());
  }
}
BENCHMARK(BM_CoastGround)->Unit(benchmark::kMillisecond);

// The coast's grass: the planter over its 40 chunks.
void BM_CoastGrass(benchmark::State& state) {
  vellmar::GroundFlora planter;
  const vellmar::Coast coast;
  std::size_t tufts = 0;
  for (auto _ : state) {
    tufts = 0;
    for (const vellmar::Cell chunk : vellmar::Coast::grass_chunks())
      tufts += planter.sample_chunk(coast, chunk).poses.size();
  }
  state.counters["tufts"] = double(tufts);
}
BENCHMARK(BM_CoastGrass)->Unit(benchmark::kMillisecond);

// The coast's `build` as the board runs it (budget 60 ms): road mask, ground, grass batches and
// woods as world nodes, into a fresh world each time (programs and textures are fakes).
void BM_CoastBuild(benchmark::State& state) {
  vellmar::view::ModelMaterials materials(
      [](const std::string&) -> engine::ShaderId { return 1; },
      [](const std::string&) -> engine::TextureId { return 1; });
  const auto make_mask = [](const engine::TextureDesc&, const std::uint8_t*, std::size_t) {
    return engine::TextureId(1);
  };
  std::size_t nodes = 0;
  for (auto _ : state) {
    engine::World world;
    vellmar::view::CoastScenery coast;
    coast.build(world, materials, make_mask, 10.2f);
    nodes = world.node_count();
  }
  state.counters["nodes"] = double(nodes);
}
BENCHMARK(BM_CoastBuild)->Unit(benchmark::kMillisecond);

// The coast's woods (budget 3 ms).
void BM_CoastWoods(benchmark::State& state) {
  std::size_t n = 0;
  for (auto _ : state) n = vellmar::Coast::plant_woods().size();
  state.counters["woods"] = double(n);
}
BENCHMARK(BM_CoastWoods)->Unit(benchmark::kMillisecond);

}  // namespace
