// The palace court's five sets built as the prologue builds them when the court begins: each kind
// on a fresh builder, all five in a row; and each kind alone. Goal: all five within 25 ms on one
// desktop core. The triangle counts of the kinds are printed once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "game/vellmar/models/story_sets/west_garden_sets.hpp"

namespace {

using vellmar::WestGardenSets;

void print_counts() {
  static bool printed = false;
  if (printed) return;
  printed = true;
  std::size_t total = 0;
  for (std::string_view kind : WestGardenSets::KINDS) {
    WestGardenSets sets;
    const std::size_t n = sets.build(kind).triangle_count();
    total += n;
    std::printf("palace sets: %-16s %7zu triangles\n", std::string(kind).c_str(), n);
  }
  std::printf("palace sets: %-16s %7zu triangles\n", "all five", total);
}

void BM_PalaceSetsCourtBegins(benchmark::State& state) {
  print_counts();
  std::size_t triangles = 0;
  for (auto _ : state) {
    triangles = 0;
    for (std::string_view kind : WestGardenSets::KINDS) {
      WestGardenSets sets;
      vellmar::Mesh mesh = sets.build(kind);
      triangles += mesh.triangle_count();
      benchmark::DoNotOptimize(mesh);
    }
  }
  state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_PalaceSetsCourtBegins)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_PalaceSetsKind(benchmark::State& state) {
  const std::string_view kind = WestGardenSets::KINDS[std::size_t(state.range(0))];
  for (auto _ : state) {
    WestGardenSets sets;
    vellmar::Mesh mesh = sets.build(kind);
    benchmark::DoNotOptimize(mesh);
  }
  state.SetLabel(std::string(kind));
}
BENCHMARK(BM_PalaceSetsKind)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
