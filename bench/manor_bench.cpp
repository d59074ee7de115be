// The village scene's frame in the manor's room: the stage's animation, its room drawn into a
// draw list and the frame's checks, in the large test village without the village view; and
// the same with the saved badge fading in over the room.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/mounted_scene.hpp"
#include "engine/render/draw_list.hpp"

namespace {

void BM_SceneManorFrame(benchmark::State& state) {
  bench::MountedScene m(
      [](vellmar::VillageScene& s) {
        auto village = std::make_unique<vellmar::Village>(5);
        vellmar::testing::build_large_village(*village);
        village->player["intro_seen"] = true;
        village->player["welcome_hint_seen"] = true;
        village->player["training"] = "done";
        s.install(std::move(village));
      },
      vellmar::testing::set_global("prosperity_alarm_min", 1000000000));
  vellmar::VillageScene* scene = m.scene;
  engine::SceneTree& tree = m.tree;
  tree.process_frame(0.0);
  m.drop_view();
  scene->enter_manor(true);
  const bool badge = state.range(0) != 0;
  scene->speed = 0;
  engine::DrawList list;
  for (auto _ : state) {
    if (badge && !scene->manor_stage->find_child("DawnSavedBadge", false)) {
      state.PauseTiming();
      scene->_show_dawn_saved_badge();
      state.ResumeTiming();
    }
    tree.process_frame(1.0 / 60);
    scene->frame(1.0 / 60);
    list.clear();
    m.gui.draw(list);
  }
  state.SetLabel(scene->manor_stage->mode == "home" ? "in the room" : "left the room");
}
BENCHMARK(BM_SceneManorFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
