// The village scene's own frame: free play in the large test village, without the view and
// without its simulation steps (speed 0 banks nothing), so what is left is the frame's checks,
// the avatar, the world layer's display and the timed refreshes.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

void BM_SceneFreePlayFrame(benchmark::State& state) {
  vellmar::testing::VillageScope config(
      vellmar::testing::set_global("prosperity_alarm_min", 1000000000));
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  gui.set_window_size({1280, 720});
  auto made = std::make_unique<vellmar::VillageScene>();
  auto village = std::make_unique<vellmar::Village>(5);
  vellmar::testing::build_large_village(*village);
  village->player["intro_seen"] = true;
  village->player["training"] = "free";
  made->install(std::move(village));
  made->set_process(false);
  made->movement = [] { return engine::ui::vec2{0.0f}; };
  auto host = std::make_unique<engine::ui::Control>("Host");
  host->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  engine::Node* placed = tree.root()->add_child(std::move(host));
  auto* scene = placed->add_child(std::move(made));
  gui.layout();
  tree.process_frame(0.0);
  // Without the view: it belongs to its own benchmark.
  scene->map_frame->remove_child(scene->view3d);
  scene->view3d = nullptr;
  for (int i = 0; i < 200; ++i) scene->frame(1.0 / 60);  // warm: 200 frames with steps
  scene->speed = 0;
  for (auto _ : state) scene->frame(1.0 / 60);
  state.SetLabel(scene->last_frame_end == 0 ? "free play" : "ended early");
}
BENCHMARK(BM_SceneFreePlayFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
