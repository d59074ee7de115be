// The village scene's frame in the manor's room on the story stage, in the large test village
// without the village view: the stage's animation and the room's light, the interface drawn into
// its draw list and the room's 3D draw list built through the stage's lens. At noon and at night
// (the lamp burning and flickering), and the night with the saved badge fading in over the room.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/fixtures/frame_counts.hpp"
#include "bench/mounted_scene.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/frame_plan.hpp"
#include "game/vellmar/story/stage/manor_room_lighting.hpp"
#include "game/vellmar/story/stage/manor_stage.hpp"
#include "game/vellmar/story/stage/manor_stage_view.hpp"

namespace {

// Arguments: the clock (thousandths of the day) and whether the saved badge shows.
void BM_SceneManorFrame(benchmark::State& state) {
  const double clock = double(state.range(0)) / 1000.0;
  const bool badge = state.range(1) != 0;
  bench::MountedScene m(
      [clock](vellmar::VillageScene& s) {
        auto village = std::make_unique<vellmar::Village>(5);
        vellmar::testing::build_large_village(*village);
        village->player["intro_seen"] = true;
        village->player["welcome_hint_seen"] = true;
        village->player["training"] = "done";
        village->clock = clock;
        s.install(std::move(village));
      },
      vellmar::testing::set_global("prosperity_alarm_min", 1000000000));
  vellmar::VillageScene* scene = m.scene;
  engine::SceneTree& tree = m.tree;
  tree.process_frame(0.0);
  m.drop_view();
  scene->enter_manor(true);
  // The clock stands still: every frame is the same hour of the night or the day.
  scene->speed = 0;
  vellmar::ManorStage& stage = *scene->manor_stage;
  stage.set_village_clock(clock);
  engine::DrawList list;
  engine::FramePlan plan;
  const float aspect = 1280.0f / 720.0f;
  for (auto _ : state) {
    if (badge && !stage.find_child("DawnSavedBadge", false)) {
      state.PauseTiming();
      scene->_show_dawn_saved_badge();
      state.ResumeTiming();
    }
    tree.process_frame(1.0 / 60);
    scene->frame(1.0 / 60);
    list.clear();
    m.gui.draw(list);
    if (stage.scene) engine::build_frame_plan(stage.scene->world(), stage.lens, aspect, plan);
    benchmark::DoNotOptimize(plan.color.items.size());
  }
  bench::count_frame(state, plan);
  state.counters["lamp_lit"] = stage.room_lighting && stage.room_lighting->lit ? 1 : 0;
  state.SetLabel(stage.mode == "home" ? "in the room" : "left the room");
}
BENCHMARK(BM_SceneManorFrame)
    ->ArgNames({"clock", "badge"})
    ->Args({500, 0})
    ->Args({20, 0})
    ->Args({20, 1})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace
