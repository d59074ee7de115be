// The village's per-frame look-ups of this scene's visitors in the large test village: the story
// trigger table walked to its end with every story already seen (so none fires), and the
// interaction target at the manor gate. Budget: under 20 µs for both in a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/mounted_scene.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

void BM_StoryTriggersAndTargetAtTheGate(benchmark::State& state) {
  bench::MountedScene mounted(
      [](vellmar::VillageScene& made) {
        bench::install_large_village(made, "done");
        vellmar::Village& v = made.sim();
        // Every story seen and both visits made: the walk reaches the table's end each frame.
        vellmar::Quests::set_count(v, "mountain_visit", 1);
        vellmar::Quests::set_count(v, "smith_lesson", 1);
        for (int i = 1; i <= 32; ++i) {
          const std::string id = (i < 10 ? "S0" : "S") + std::to_string(i);
          vellmar::Quests::mark_story_seen(v, id);
        }
        for (const char* key : {"S14_summer", "S14_winter", "S13_inn", "S13_freight", "S27_rank5"})
          vellmar::Quests::mark_story_seen(v, key);
        for (const std::string_view skill : vellmar::Skills::CAREER_SKILLS)
          vellmar::Quests::mark_story_seen(v, "S27_" + std::string(skill) + "_10");
      },
      vellmar::testing::set_global("prosperity_alarm_min", 1000000000));
  vellmar::VillageScene* scene = mounted.scene;
  const vellmar::MapPoint gate = scene->manor_gate();
  scene->sim().player["x"] = gate.x + 0.3;
  scene->sim().player["y"] = gate.y + 1.2;
  int fired = 0;
  const int part = int(state.range(0));
  for (auto _ : state) {
    if (part & 1) fired += scene->try_village_special_story();
    if (part & 2) benchmark::DoNotOptimize(scene->interaction_target("any"));
  }
  state.SetLabel(fired == 0 ? "no row fired" : "a row fired");
}
BENCHMARK(BM_StoryTriggersAndTargetAtTheGate)->Arg(3)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
