// Avatar benchmarks on the large village: the offers around the player by the manor (asked
// several times a frame), and one frame's step with the movement held.
#include <benchmark/benchmark.h>

#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/player/pioneer.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::MapPoint;

struct Scene {
  vellmar::testing::VillageScope config{
      vellmar::testing::set_global("prosperity_alarm_min", 1000000000)};
  vellmar::Village v{5};
  vellmar::World world;
  vellmar::Pioneer avatar;
  Scene() {
    vellmar::testing::build_large_village(v);
    world.setup(v);
    world.ensure_map_current();
    avatar.start(v, &world);
    // Beside the manor, where buildings, residents and goods crowd the reach.
    const MapPoint manor = vellmar::Land::lot_point(v.manor_site);
    const MapPoint at = avatar._free_near({manor.x + 1.0, manor.y + 1.0});
    v.player["x"] = at.x;
    v.player["y"] = at.y;
  }
};

void BM_AvatarTargetsLargeVillage(benchmark::State& state) {
  Scene s;
  std::size_t offers = 0;
  for (auto _ : state) {
    auto t = s.avatar.targets();
    offers = t.size();
    benchmark::DoNotOptimize(t);
  }
  state.counters["offers"] = static_cast<double>(offers);
}
BENCHMARK(BM_AvatarTargetsLargeVillage)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_AvatarStepWithInput(benchmark::State& state) {
  Scene s;
  int frame = 0;
  // Back and forth along one axis, so the avatar keeps walking, turning and colliding.
  s.avatar.movement = [&frame] {
    return (frame / 60) % 2 ? MapPoint{0.5, 0.5} : MapPoint{-0.5, -0.5};
  };
  s.avatar.sprinting = [] { return true; };
  for (auto _ : state) {
    s.avatar.step(1.0 / 60.0);
    ++frame;
  }
}
BENCHMARK(BM_AvatarStepWithInput)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
