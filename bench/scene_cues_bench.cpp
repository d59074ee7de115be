// The village scene's presentation checks after a free-play frame, in the large test village
// with its view: the alarm and mailbox bubbles (letters waiting, so the mailbox is projected),
// the mail and quest tips, the tab tutorials and the music cue the player asks every frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

void BM_SceneCues(benchmark::State& state) {
  vellmar::testing::VillageScope config(
      vellmar::testing::set_global("prosperity_alarm_min", 1000000000));
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  gui.set_window_size({1280, 720});
  auto made = std::make_unique<vellmar::VillageScene>();
  auto village = std::make_unique<vellmar::Village>(5);
  vellmar::testing::build_large_village(*village);
  village->player["intro_seen"] = true;
  village->player["training"] = "guided";
  village->player["hotbar_guided"] = true;
  village->player["guide_step"] = 6;
  village->clock = 0.5;
  made->install(std::move(village));
  made->set_process(false);
  made->movement = [] { return engine::ui::vec2{0.0f}; };
  auto host = std::make_unique<engine::ui::Control>("Host");
  host->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  engine::Node* placed = tree.root()->add_child(std::move(host));
  auto* scene = placed->add_child(std::move(made));
  gui.layout();
  tree.process_frame(0.0);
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
