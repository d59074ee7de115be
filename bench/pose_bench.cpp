// The procedural poses' cost on one figure's skeleton per frame: the showroom idle, carrying,
// rowing and a spoken line, each run over the animated pose as the animator hands it over.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/skeleton.hpp"
#include "game/vellmar/characters/actor/carry_pose.hpp"
#include "game/vellmar/characters/actor/dialogue_pose.hpp"
#include "game/vellmar/characters/actor/figure_library.hpp"
#include "game/vellmar/characters/actor/rowing.hpp"

namespace {

void run(benchmark::State& state, engine::PoseHook& hook) {
  const engine::Skeleton& skeleton = *vellmar::FigureLibrary::shared().skeleton;
  engine::Pose pose(skeleton);
  for (auto _ : state) {
    pose.reset_to_rest();
    hook.process(pose, 1.0f / 60.0f);
    benchmark::DoNotOptimize(pose.global(static_cast<int>(skeleton.size()) - 1));
  }
}

void BM_ShowroomIdle(benchmark::State& state) {
  vellmar::DisplayPose idle;
  idle.hands_on_hips = state.range(0) != 0;
  run(state, idle);
}
BENCHMARK(BM_ShowroomIdle)->Arg(0)->Arg(1);

void BM_CarryPose(benchmark::State& state) {
  vellmar::CarryPose carry;
  carry.configure("wood_hoe", "Walk");
  carry.weight = 1.0f;
  run(state, carry);
}
BENCHMARK(BM_CarryPose);

void BM_Rowing(benchmark::State& state) {
  vellmar::Rowing row;
  row.stroke = 2.0f;
  run(state, row);
}
BENCHMARK(BM_Rowing);

void BM_DialoguePose(benchmark::State& state) {
  vellmar::DialoguePose line;
  // A long line so the pose keeps speaking through the run.
  line.begin("今天的田，得赶在雨前种完。", true, 1.0e6f);
  run(state, line);
}
BENCHMARK(BM_DialoguePose);

}  // namespace
