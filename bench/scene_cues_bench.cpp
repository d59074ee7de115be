// The village scene's presentation checks after a free-play frame, in the large test village
// with its view: the alarm and mailbox bubbles (letters waiting, so the mailbox is projected),
// the mail and quest tips, the tab tutorials and the music cue the player asks every frame.
#include <benchmark/benchmark.h>

#include "bench/mounted_scene.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

void BM_SceneCues(benchmark::State& state) {
  bench::MountedScene mounted(
      [](vellmar::VillageScene& made) {
        bench::install_large_village(made, "guided");
        vellmar::Village& v = made.sim();
        v.player["hotbar_guided"] = true;
        v.player["guide_step"] = 6;
        v.clock = 0.5;
      },
      vellmar::testing::set_global("prosperity_alarm_min", 1000000000));
  vellmar::VillageScene* scene = mounted.scene;
  for (int i = 0; i < 3; ++i) scene->frame(1.0 / 60);
  vellmar::Quests::letter(scene->sim(), "bench", "NEWS", "邻人", "邻人：问声好。", "neighbour");
  std::size_t pools = 0;
  for (auto _ : state) {
    scene->update_alarm_bubble();
    scene->update_mailbox_bubble(1.0 / 60);
    scene->check_new_mail_tip();
    scene->check_auto_accepted_quests();
    scene->check_tab_tutorials();
    pools += scene->music_cue().size();
  }
  benchmark::DoNotOptimize(pools);
  state.SetLabel(scene->mailbox_bubble->visible() ? "mailbox bubble shown" : "no bubble");
}
BENCHMARK(BM_SceneCues)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace
