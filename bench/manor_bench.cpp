// The village scene's frame in the manor's room: the stage's animation, its room drawn into a
// draw list and the frame's checks, in the large test village without the village view; and
// the same with the saved badge fading in over the room.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/render/draw_list.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

void BM_SceneManorFrame(benchmark::State& state) {
  vellmar::testing::VillageScope config(
      vellmar::testing::set_global("prosperity_alarm_min", 1000000000));
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  gui.set_window_size({1280, 720});
  auto made = std::make_unique<vellmar::VillageScene>();
  auto village = std::make_unique<vellmar::Village>(5);
  vellmar::testing::build_large_village(*village);
  village->player["intro_seen"] = true;
  village->player["welcome_hint_seen"] = true;
  village->player["training"] = "done";
  made->install(std::move(village));
  made->set_process(false);
  made->movement = [] { return engine::ui::vec2{0.0f}; };
  auto host = std::make_unique<engine::ui::Control>("Host");
  host->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  engine::Node* placed = tree.root()->add_child(std::move(host));
  auto* scene = placed->add_child(std::move(made));
  gui.layout();
  tree.process_frame(0.0);
  tree.process_frame(0.0);
  scene->map_frame->remove_child(scene->view3d);
  scene->view3d = nullptr;
  scene->enter_manor(true);
  const bool badge = state.range(0) != 0;
  scene->speed = 0;
  engine::DrawList list;
  for (auto _ : state) {
    if (badge && !scene->manor_stage->layer->find_child("DawnSavedBadge", false)) {
      state.PauseTiming();
      scene->_show_dawn_saved_badge();
      state.ResumeTiming();
    }
    tree.process_frame(1.0 / 60);
    scene->frame(1.0 / 60);
    list.clear();
    gui.draw(list);
  }
  state.SetLabel(scene->manor_stage->mode == "home" ? "in the room" : "left the room");
}
BENCHMARK(BM_SceneManorFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
