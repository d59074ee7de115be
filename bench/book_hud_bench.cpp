// The book's notice dots and the HUD refresh on the large village: the frame loop runs
// refresh_notices every 0.4 s and refresh_ui every 0.3 s; together they should stay within
// 0.3 ms so the frames that carry them keep their budget.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

struct Mounted {
  vellmar::testing::VillageScope config;
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  vellmar::VillageScene* scene = nullptr;
  Mounted() {
    vellmar::testing::load_shipped_translations();
    gui.set_window_size({1280, 720});
    auto made = std::make_unique<vellmar::VillageScene>();
    vellmar::testing::build_large_village(made->sim());
    made->sim().player["intro_seen"] = true;
    made->sim().player["training"] = "free";
    made->set_process(false);
    made->movement = [] { return engine::ui::vec2{0.0f}; };
    auto host = std::make_unique<engine::ui::Control>("Host");
    host->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    engine::Node* placed = tree.root()->add_child(std::move(host));
    scene = placed->add_child(std::move(made));
    gui.layout();
    tree.process_frame(0.0);
  }
};

void BM_NoticesAndHudRefreshLargeVillage(benchmark::State& state) {
  Mounted m;
  vellmar::VillageScene& s = *m.scene;
  for (auto _ : state) {
    s.refresh_notices();
    s.refresh_ui();
  }
  state.SetLabel(std::to_string(s.sim().people.size()) + " residents");
}
BENCHMARK(BM_NoticesAndHudRefreshLargeVillage)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_NoticesLargeVillage(benchmark::State& state) {
  Mounted m;
  for (auto _ : state) m.scene->refresh_notices();
}
BENCHMARK(BM_NoticesLargeVillage)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
