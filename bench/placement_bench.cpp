// The placement bar's and the cancel markers' cost: one rebuild of the bar for a priced road
// (the HUD refresh does it every 0.3 s), a drag step of the road, and one frame's update of
// the markers over twelve sites under construction (every free-play frame).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/mounted_scene.hpp"
#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/construction/construction_placement.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::Land;

struct Mounted : bench::MountedScene {
  Mounted()
      : MountedScene([](vellmar::VillageScene& s) {
          vellmar::Village& v = s.sim();
          v.player["intro_seen"] = true;
          v.player["training"] = "free";
          v.copper = 2000;
          vellmar::Grid::store_piece(v.player["bag"], "rock", engine::Value::object(), 40);
        }) {}
  // The first cell near (x, y) the kind may take.
  int open_near(const char* kind, int x, int y) {
    for (int r = 0; r < 12; ++r)
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          const int c = Land::index({x + dx, y + dy});
          if (c >= 0 && vellmar::placement_error(scene->sim(), kind, {c}).empty()) return c;
        }
    return -1;
  }
};

void BM_PlacementBarPricedRoad(benchmark::State& state) {
  Mounted m;
  vellmar::VillageScene& s = *m.scene;
  const vellmar::MapPoint me = s.pioneer.point();
  s.choose("stone");
  const int start = m.open_near("stone", int(me.x) - 1, int(me.y) + 2);
  s.invest(start);
  const vellmar::Cell a = Land::cell(start);
  s.invest(Land::index({a.x - 3, a.y + 2}));
  for (auto _ : state) s._sync_placement_bar();
  state.SetLabel(s.bar.shown.materials ? "priced" : "not priced");
}
BENCHMARK(BM_PlacementBarPricedRoad)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// A drag step of the road: the end moves, the run is planned and priced again and the bar rebuilt.
void BM_RoadDragStep(benchmark::State& state) {
  Mounted m;
  vellmar::VillageScene& s = *m.scene;
  const vellmar::MapPoint me = s.pioneer.point();
  s.choose("stone");
  const int start = m.open_near("stone", int(me.x) - 1, int(me.y) + 2);
  s.invest(start);
  const vellmar::Cell a = Land::cell(start);
  const int ends[2] = {Land::index({a.x - 3, a.y + 2}), Land::index({a.x - 2, a.y + 3})};
  int i = 0;
  for (auto _ : state) s.invest(ends[++i % 2]);
  state.SetLabel(s.bar.shown.materials ? "priced" : "not priced");
}
BENCHMARK(BM_RoadDragStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_OrderCancelMarkers(benchmark::State& state) {
  Mounted m;
  vellmar::VillageScene& s = *m.scene;
  s.view3d->sync_camera();
  const vellmar::MapPoint me = s.pioneer.point();
  s.view3d->construction.clear();
  for (int i = 0; i < 12; ++i) {
    const vellmar::MapPoint at{me.x - 3.0 + (i % 4) * 2.0, me.y - 2.0 + (i / 4) * 2.0};
    s.view3d->construction.push_back(
        {Land::index({int(at.x), int(at.y)}), 100 + i, -1.0, {at.x, 1.2, at.y}});
  }
  s.update_order_cancel_markers();
  for (auto _ : state) s.update_order_cancel_markers();
  state.SetLabel(std::to_string(s.order_cancel_buttons.size()) + " markers");
}
BENCHMARK(BM_OrderCancelMarkers)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
