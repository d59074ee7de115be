// One figure's frame on the CPU under each pose of the field work, the stories and the small
// moments (watering, the collapse, the seated meal, the clap, the hand mirror), against a plain
// frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/render/world.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/field_action.hpp"
#include "game/vellmar/characters/actor/hand_mirror.hpp"
#include "game/vellmar/characters/actor/small_poses.hpp"
#include "game/vellmar/characters/actor/story_pose.hpp"

namespace {

void BM_StoryPoseFrame(benchmark::State& state) {
  engine::World world;
  vellmar::Actor actor;
  actor.scale = vellmar::Stature::WORLD_SCALE;
  actor.enter(world);
  const int kind = static_cast<int>(state.range(0));
  std::shared_ptr<vellmar::StoryPose> story;
  if (kind == 1) story = vellmar::StoryPose::add_to(actor, "collapse");
  if (kind == 2) actor.animator()->add_hook(std::make_shared<vellmar::SitEatPose>());
  if (kind == 3) {
    auto g = std::make_shared<vellmar::Gesture>();
    g->clap = true;
    actor.animator()->add_hook(g);
  }
  if (kind == 4) {
    auto m = std::make_shared<vellmar::MirrorPose>();
    actor.animator()->add_hook(m);
    m->create_mirror(actor, nullptr);
  }
  float t = 0.0f;
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    if (kind == 0) {
      if (vellmar::FieldAction::running(&actor) == nullptr)
        vellmar::FieldAction::play(&actor, "Water");
      vellmar::FieldAction::advance(&actor, 1.0 / 60.0);
    }
    if (story) story->time = t - 3.0f * static_cast<float>(static_cast<int>(t / 3.0f));
    actor.process(1.0f / 60.0f);
  }
}
BENCHMARK(BM_StoryPoseFrame)->DenseRange(0, 4)->ArgName("water_collapse_meal_clap_mirror");

}  // namespace
