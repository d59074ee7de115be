// The prologue's palace court on the story stage of a village scene without the village view:
// building the court (its ground, the five palace sets, the plants, the people and the first
// page), and one frame of the walk up the courtyard with the interface drawn into its draw list
// and the court's 3D draw list built through the stage's lens.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/fixtures/frame_counts.hpp"
#include "bench/mounted_scene.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/frame_plan.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/story/stage/homecoming_prologue.hpp"
#include "game/vellmar/story/stage/manor_stage.hpp"
#include "game/vellmar/story/stage/manor_stage_view.hpp"

namespace {

bench::MountedScene mounted() {
  return bench::MountedScene([](vellmar::VillageScene& s) {
    auto village = std::make_unique<vellmar::Village>(5);
    village->player["intro_seen"] = true;
    village->player["welcome_hint_seen"] = true;
    village->player["training"] = "done";
    village->player["name"] = "林秋";
    s.install(std::move(village));
  });
}

void BM_CourtBuild(benchmark::State& state) {
  bench::MountedScene m = mounted();
  m.tree.process_frame(0.0);
  m.drop_view();
  vellmar::ManorStage& stage = *m.scene->manor_stage;
  // The first build fills the stage's mesh cache, as the birth's end does in the game.
  stage.begin("birth", stage.staged_look());
  stage.prologue.court(stage);
  for (auto _ : state) {
    stage.prologue.court(stage);
    benchmark::DoNotOptimize(stage.prologue.cursor);
  }
  state.counters["meshes_built"] = stage.meshes_built;
}
BENCHMARK(BM_CourtBuild)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Argument: whether the hero walks (else he stands at the entrance under the summons).
void BM_CourtFrame(benchmark::State& state) {
  const bool walking = state.range(0) != 0;
  bench::MountedScene m = mounted();
  vellmar::VillageScene* scene = m.scene;
  engine::SceneTree& tree = m.tree;
  tree.process_frame(0.0);
  m.drop_view();
  scene->speed = 0;
  vellmar::ManorStage& stage = *scene->manor_stage;
  stage.begin("birth", stage.staged_look());
  stage.prologue.court(stage);
  if (walking) stage.speech->select("");
  // Up and down the courtyard's open part, turning at its ends.
  double along = -1.0;
  stage.prologue.movement_input = [&along] {
    return engine::Vec2{float(0.70710678 * -along), float(0.70710678 * along)};
  };
  engine::DrawList list;
  engine::FramePlan plan;
  const float aspect = 1280.0f / 720.0f;
  for (auto _ : state) {
    if (stage.prologue.walk.at.y < -2.0) along = 1.0;
    if (stage.prologue.walk.at.y > 3.5) along = -1.0;
    tree.process_frame(1.0 / 60);
    scene->frame(1.0 / 60);
    list.clear();
    m.gui.draw(list);
    if (stage.scene) engine::build_frame_plan(stage.scene->world(), stage.lens, aspect, plan);
    benchmark::DoNotOptimize(plan.color.items.size());
  }
  bench::count_frame(state, plan);
  state.SetLabel(stage.prologue.walking ? "walking" : "at the summons");
}
BENCHMARK(BM_CourtFrame)
    ->ArgNames({"walking"})
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace
