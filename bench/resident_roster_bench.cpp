// The residents tab as the book mounts it: the large village's forty residents, each a card with
// its portrait frame, the arrival summary and the chosen resident's detail, without photographs
// (a display without graphics takes none). Mounted once a page change, it should stay under 8 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/mounted_scene.hpp"

namespace {

struct Mounted : bench::MountedScene {
  Mounted()
      : MountedScene([](vellmar::VillageScene& s) {
          vellmar::testing::build_large_village(s.sim());
          s.sim().player["intro_seen"] = true;
          s.sim().player["training"] = "free";
        }) {
    drop_view();
    scene->change_tab("乡民");
    gui.layout();
  }
  void rebuild() {
    scene->rebuild();
    gui.layout();
    tree.process_frame(0.0);
  }
};

void BM_ResidentsTabMount(benchmark::State& state) {
  Mounted m;
  for (auto _ : state) m.rebuild();
  state.SetLabel(std::to_string(m.scene->sim().people.size()) + " residents");
}
BENCHMARK(BM_ResidentsTabMount)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
