// Regional map benchmarks on the large village: each of the atlas's seven build steps on its own
// (budget 12 ms a step), one label layout with every place (budget 2 ms), and the town's houses
// read from their baked file against building them from the town's plan.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/vellmar/models/town/town_buildings.hpp"
#include "game/vellmar/models/view/atlas/regional_atlas.hpp"
#include "game/vellmar/models/view/atlas/town_meshes.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/ui/map/atlas_labels.hpp"

namespace {

using vellmar::view::RegionalAtlas;

vellmar::Village& large_village() {
  static vellmar::testing::VillageScope config;
  static std::unique_ptr<vellmar::Village> v = [] {
    auto made = std::make_unique<vellmar::Village>(1);
    vellmar::testing::build_large_village(*made);
    return made;
  }();
  return *v;
}

vellmar::view::ModelMaterials& materials() {
  static vellmar::view::ModelMaterials m([](const std::string&) { return engine::ShaderId(1); },
                                         [](const std::string&) { return engine::TextureId(1); });
  return m;
}

std::unique_ptr<RegionalAtlas> fresh() {
  return std::make_unique<RegionalAtlas>(
      materials(), [](int, int, const std::vector<std::uint8_t>&) { return engine::TextureId(1); },
      [](const std::string&) { return engine::TextureId(0); });
}

// One step of the stepped build, timed alone (the steps before it run untimed).
void BM_AtlasBuildStep(benchmark::State& state) {
  const int step = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto atlas = fresh();
    atlas->build({&large_village(), {}, nullptr, 2}, [] { return true; });
    for (int i = 0; i < step; ++i) atlas->advance();
    state.ResumeTiming();
    atlas->advance();
    benchmark::DoNotOptimize(atlas->places.size());
  }
}
BENCHMARK(BM_AtlasBuildStep)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// One layout of the labels with every place of the large village's atlas.
void BM_AtlasLabelPass(benchmark::State& state) {
  auto atlas = fresh();
  atlas->build({&large_village(), {}, nullptr, 2});
  vellmar::AtlasHost host;
  host.camera = atlas->camera;
  host.camera->ortho_height = atlas->fit_height({1280, 720});
  host.view_size = {1280, 720};
  host.landmarks = atlas->places;
  vellmar::AtlasLabels labels;
  labels.set_size({1280, 720});
  labels.set_atlas(&host);
  for (auto _ : state) {
    labels.redraw();
    benchmark::DoNotOptimize(labels.hit_labels().size());
  }
  state.counters["places"] = double(atlas->places.size());
  state.counters["labelled"] = double(labels.hit_labels().size());
}
BENCHMARK(BM_AtlasLabelPass)->Unit(benchmark::kMillisecond);

// The town's houses as the map gets them: read from the packaged baked file.
void BM_AtlasCityRead(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vellmar::view::baked_house("atlas_city"));
  const auto read = vellmar::view::baked_house("atlas_city");
  state.counters["triangles"] = read ? double(read->triangle_count()) : 0.0;
}
BENCHMARK(BM_AtlasCityRead)->Unit(benchmark::kMillisecond);

// The same houses built from the town's plan, as the map does when the file is missing.
void BM_AtlasCityBuilt(benchmark::State& state) {
  const vellmar::TownLayout town;
  for (auto _ : state) benchmark::DoNotOptimize(vellmar::town_houses(town));
}
BENCHMARK(BM_AtlasCityBuilt)->Unit(benchmark::kMillisecond);

}  // namespace
