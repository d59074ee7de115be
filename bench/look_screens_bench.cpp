// The CPU cost of a frame of the look screens (no GPU wait): the creator while editing with the
// figure turning, the creator's mirror scene, and the workshop; each frame runs the screen's
// update, poses the figure, builds its stage's frame plan and the interface's draw list.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "bench/interface_frame.hpp"
#include "engine/core/files.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/frame_plan.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "framework/storage/document_store.hpp"
#include "game/vellmar/characters/actor/document_looks.hpp"
#include "game/vellmar/characters/creator/creator.hpp"

namespace {

struct Screen {
  std::string folder = (std::filesystem::temp_directory_path() / "look-screens-bench").string();
  framework::DocumentStore files{folder};
  vellmar::DocumentLooks store{files};
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  engine::DrawList list;
  engine::FramePlan plan;
  vellmar::Workshop* screen = nullptr;

  explicit Screen(bool creator) {
    gui.set_window_size({1280, 720});
    if (creator)
      screen = tree.root()->add_child(std::make_unique<vellmar::Creator>(store));
    else
      screen = tree.root()->add_child(std::make_unique<vellmar::Workshop>(store));
    frame();
  }
  void frame() {
    bench::interface_frame(tree, gui, list);
    vellmar::LookStage* s = screen->stage();
    engine::build_frame_plan(s->stage, s->camera, s->size().x / std::max(s->size().y, 1.0f), plan);
  }
};

void BM_CreatorEditingFrame(benchmark::State& state) {
  Screen s(true);
  auto* c = static_cast<vellmar::Creator*>(s.screen);
  c->skip_intro();
  for (int i = 0; i < 30; ++i) s.frame();
  c->turntable().button_turn = 1;  // held: the figure keeps turning
  for (auto _ : state) {
    c->set_process(true);
    s.frame();
    benchmark::DoNotOptimize(s.list.commands().size());
  }
  state.counters["draws"] = static_cast<double>(s.plan.color.stats.draw_calls);
  state.counters["ui_commands"] = static_cast<double>(s.list.commands().size());
}
BENCHMARK(BM_CreatorEditingFrame)->Unit(benchmark::kMicrosecond);

void BM_CreatorMirrorScene(benchmark::State& state) {
  Screen s(true);
  for (auto _ : state) {
    // Keep the scene in its close-up so every frame lays out the glass.
    state.PauseTiming();
    if (static_cast<vellmar::Creator*>(s.screen)->editing()) {
      state.SkipWithError("the intro ended");
      break;
    }
    state.ResumeTiming();
    s.frame();
  }
}
BENCHMARK(BM_CreatorMirrorScene)->Unit(benchmark::kMicrosecond)->Iterations(250);

void BM_WorkshopFrame(benchmark::State& state) {
  Screen s(false);
  s.screen->turntable().button_turn = 1;
  for (auto _ : state) {
    s.screen->set_process(true);
    s.frame();
  }
  state.counters["draws"] = static_cast<double>(s.plan.color.stats.draw_calls);
}
BENCHMARK(BM_WorkshopFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
