// The construction catalogue's yard stage: the first build of each sector's yard with its offered
// sites (terrain chunks meshed; the budget is 40 ms), and a build of a sector seen before, whose
// ground, models and outlines come from the caches (the budget is 6 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/models/scenery/sector_yards.hpp"
#include "game/vellmar/models/village_view/yards/sector_stage.hpp"

namespace {

std::unique_ptr<vellmar::SectorStage> yard(const std::string& sector) {
  auto stage = std::make_unique<vellmar::SectorStage>();
  stage->set_size({640, 400});
  stage->build(sector);
  for (const auto& [kind, spot] : vellmar::SectorYards::yard(sector)->sites)
    stage->add_site(kind, kind != "canteen" && kind != "ditch");
  return stage;
}

void load() {
  static const bool loaded = [] {
    std::string why;
    return vellmar::ConfigDB::load(&why) == engine::Error::OK;
  }();
  (void)loaded;
}

// Each iteration is one sector's first build, so the run has exactly eight.
void BM_FirstSectorBuild(benchmark::State& state) {
  load();
  std::size_t i = 0;
  for (auto _ : state) {
    auto stage = yard(vellmar::SectorYards::sectors()[i++ % 8]);
    benchmark::DoNotOptimize(stage.get());
  }
}
BENCHMARK(BM_FirstSectorBuild)->Iterations(8)->Unit(benchmark::kMillisecond);

void BM_CachedSectorBuild(benchmark::State& state) {
  load();
  yard("河工");
  for (auto _ : state) {
    auto stage = yard("河工");
    benchmark::DoNotOptimize(stage.get());
  }
}
BENCHMARK(BM_CachedSectorBuild)->Unit(benchmark::kMillisecond);

}  // namespace
