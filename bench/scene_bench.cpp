// The village scene's own frame: free play in the large test village, without the view and
// without its simulation steps (speed 0 banks nothing), so what is left is the frame's checks,
// the avatar, the world layer's display and the timed refreshes.
#include <benchmark/benchmark.h>

#include "bench/mounted_scene.hpp"

namespace {

void BM_SceneFreePlayFrame(benchmark::State& state) {
  bench::MountedScene m([](vellmar::VillageScene& s) { bench::install_large_village(s, "free"); },
                        vellmar::testing::set_global("prosperity_alarm_min", 1000000000));
  vellmar::VillageScene* scene = m.scene;
  // Without the view: it belongs to its own benchmark.
  m.drop_view();
  for (int i = 0; i < 200; ++i) scene->frame(1.0 / 60);  // warm: 200 frames with steps
  scene->speed = 0;
  for (auto _ : state) scene->frame(1.0 / 60);
  state.SetLabel(scene->last_frame_end == 0 ? "free play" : "ended early");
}
BENCHMARK(BM_SceneFreePlayFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
