// The settings page, the exit page and the controls guide on the large village: building a page
// is the work of the frame the book opens it in, a switch of input mode rebuilds the guide's
// rows within one frame, and a frame with the guide open lays out and draws it. Each should stay
// well inside a frame's 4 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/interface_frame.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/settings/control_guide.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using game::Controls;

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
    scene = tree.root()->add_child(std::move(host))->add_child(std::move(made));
    gui.layout();
    tree.process_frame(0.0);
  }
  ~Mounted() { Controls::reset_state(); }
};

void switch_mode(Controls::Mode mode) {
  Controls::state().mode = mode;
  Controls::changed().emit();
}

// Opening a page: the book rebuilds and lays out once.
void BM_BookPageOpen(benchmark::State& state, const char* page) {
  Mounted m;
  for (auto _ : state) {
    m.scene->change_tab(page);
    m.gui.layout();
    m.scene->change_tab("");
    m.tree.process_frame(1.0 / 60);  // the frame's deferred calls free the page taken down
  }
}
BENCHMARK_CAPTURE(BM_BookPageOpen, settings, "设置")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BookPageOpen, exit, "退出")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BookPageOpen, controls, "操作")->Unit(benchmark::kMicrosecond);

// The open guide modal: a switch of input mode rebuilds its rows, then one laid-out frame.
void BM_ControlGuideModeSwitch(benchmark::State& state) {
  Mounted m;
  m.scene->toggle_control_guide();
  m.gui.layout();
  int i = 0;
  for (auto _ : state) {
    switch_mode(++i % 2 ? Controls::PAD : Controls::KEYBOARD);
    m.gui.layout();
    m.tree.process_frame(1.0 / 60);  // frees the rows taken down, as the next frame does
  }
}
BENCHMARK(BM_ControlGuideModeSwitch)->Unit(benchmark::kMicrosecond);

void BM_ControlGuideOpenFrame(benchmark::State& state) {
  Mounted m;
  m.scene->toggle_control_guide();
  engine::DrawList list;
  for (auto _ : state) {
    bench::interface_frame(m.tree, m.gui, list);
  }
  state.SetLabel(std::to_string(list.commands().size()) + " draw commands");
}
BENCHMARK(BM_ControlGuideOpenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
