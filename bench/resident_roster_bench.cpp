// The residents tab as the book mounts it: the large village's forty residents, each a card with
// its portrait frame, the arrival summary and the chosen resident's detail, without photographs
// (a display without graphics takes none). Mounted once a page change, it should stay under 8 ms.
// The staff stage of a level-3 freight yard with three carters on their round: one frame of its
// workers (poses, carts, the pointer) should stay under 1 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/mounted_scene.hpp"
#include "game/vellmar/models/village_view/figures/staff_stage.hpp"

namespace {

struct Mounted : bench::MountedScene {
  Mounted()
      : MountedScene(bench::large_village_past_intro) {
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

void BM_StaffedStageFrame(benchmark::State& state) {
  vellmar::StaffStage stage;
  stage.set_size({450, 264});
  std::vector<vellmar::ResidentRecord> carters;
  for (int id = 1; id <= 3; ++id)
    carters.push_back(vellmar::ResidentRecord{{"id", id}, {"name", "Carter"}, {"trait", "farmer"}});
  stage.mount("freight", 3, carters, 5);
  stage.selected_id = 2;
  for (auto _ : state) stage.step(1.0 / 60.0);
  state.SetLabel(std::to_string(stage.workers.size()) + " carters");
}
BENCHMARK(BM_StaffedStageFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
