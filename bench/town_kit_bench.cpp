// Town kit benchmarks: the 22 plot houses with the shared pieces the town builds once (budget
// 40 ms on one core together), one house alone (budget 3 ms, the largest, the eating house), and
// the triangles of each.
#include <benchmark/benchmark.h>

#include "game/vellmar/models/town/town_buildings.hpp"
#include "game/vellmar/town/town_footprint.hpp"
#include "game/vellmar/town/town_layout.hpp"

namespace {

using vellmar::Mesh;
using vellmar::TownBuildings;
using vellmar::TownFrontage;

const vellmar::TownLayout& town() {
  static const vellmar::TownLayout layout;
  return layout;
}

// Every plot's house, the four stall trades, the wells, the gate, the wall pieces and the small
// pieces built once per town; answers the triangles.
std::size_t build_town() {
  TownFrontage frontage;
  TownBuildings kit;
  std::size_t triangles = 0;
  for (const vellmar::PlotRecord& p : town().plots) {
    if (p.kind.empty()) continue;
    const vellmar::TownFootprint f(p);
    triangles += kit.street_house(f, p, TownBuildings::house_variant(p)).triangle_count();
    triangles += frontage.frontage(p.keeper.empty() ? "" : std::string_view(p.id)).triangle_count();
  }
  for (std::string_view trade : {"fish", "seeds", "cloth", "pottery"})
    triangles += kit.market_stall(trade).triangle_count();
  triangles += kit.stone_well().triangle_count() + kit.east_gate().triangle_count();
  for (double length : {4.0, 3.2, 2.7, 0.6}) {
    triangles += kit.wall_segment(length, true, false, true).triangle_count();
  }
  for (const Mesh& m :
       {frontage.well_apron(), frontage.courtyard_gate(), frontage.courtyard_prop("bench"),
        frontage.courtyard_prop("vat"), frontage.bridge_bollard(), frontage.street_lantern(),
        frontage.notice_pavilion(), frontage.weekly_plaques(), frontage.tree_planter(),
        frontage.market_banner(TownFrontage::MADDER), frontage.stall_crates(0),
        frontage.stall_crates(1), frontage.water_yoke(), frontage.wash_trough(),
        frontage.landing_quay(), frontage.yard("food"), frontage.yard("cloth"),
        frontage.yard("pottery"), frontage.yard("timber")})
    triangles += m.triangle_count();
  return triangles;
}

void BM_TownHousesAndSharedPieces(benchmark::State& state) {
  std::size_t triangles = 0;
  for (auto _ : state) benchmark::DoNotOptimize(triangles = build_town());
  state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_TownHousesAndSharedPieces)->Unit(benchmark::kMillisecond);

void BM_OneStreetHouse(benchmark::State& state) {
  const vellmar::PlotRecord& p = *town().plots.find("food");
  const vellmar::TownFootprint f(p);
  TownBuildings kit;
  std::size_t triangles = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(triangles = kit.street_house(f, p, 0).triangle_count());
  state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_OneStreetHouse)->Unit(benchmark::kMillisecond);

// Each house's triangles, smallest to largest plot in the layout's order.
void BM_HouseTriangles(benchmark::State& state) {
  const vellmar::PlotRecord& p = *std::next(town().plots.begin(), state.range(0));
  const vellmar::TownFootprint f(p);
  TownBuildings kit;
  std::size_t triangles = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        triangles = kit.street_house(f, p, TownBuildings::house_variant(p)).triangle_count());
  state.counters["triangles"] = double(triangles);
  state.SetLabel(p.id);
}
BENCHMARK(BM_HouseTriangles)->DenseRange(0, 21)->Unit(benchmark::kMillisecond);

}  // namespace
