// The fishing panel's cost per frame on the CPU: a reel-game frame with the figure posed, the rod,
// float and line placed and the camera framed, then the interface drawn; and a frame of the
// reveal with the fish in hand.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/interface_frame.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/fishing/fishing_panel.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

struct Angler {
  vellmar::testing::VillageScope config;
  vellmar::Village village{1};
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  engine::DrawList list;
  engine::World world;
  vellmar::Actor actor;
  engine::Camera camera;
  vellmar::FishingPanel* panel = nullptr;

  Angler() {
    gui.set_window_size({1280, 720});
    auto root = std::make_unique<engine::ui::Control>("Root");
    root->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    panel = tree.root()
                ->add_child(std::move(root))
                ->add_child(std::make_unique<vellmar::FishingPanel>());
    vellmar::FishingPanel::Host host;
    host.sim = [this] { return &village; };
    panel->mount(std::move(host));
    actor.scale = 0.33f;
    actor.enter(world);
    actor.position = {4, 0, 30};
    camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
    camera.position = {14, 12, 40};
    camera.target = {4, 0, 30};
    const engine::Value offer = {{"rod_level", 2}, {"float", "wide"}, {"sea", false},
                                 {"item", "carp"}, {"speed", 0.4},    {"delay", 0.1},
                                 {"roll", 3}};
    panel->begin(offer, {&world, &actor, &camera, {}}, {6, -0.18f, 30});
    for (int i = 0; i < 10; ++i) frame();
    panel->handle_pad_button(engine::PAD_BUTTON_X, true);
  }
  void frame() {
    bench::interface_frame(tree, gui, list);
  }
};

void BM_FishingReelFrame(benchmark::State& state) {
  auto a = std::make_unique<Angler>();
  for (auto _ : state) {
    // A fight that has ended is set up again, untimed.
    if (!a->panel->open() || a->panel->reveal_age() >= 0.0) {
      state.PauseTiming();
      a.reset();
      a = std::make_unique<Angler>();
      state.ResumeTiming();
    }
    a->frame();
  }
}
BENCHMARK(BM_FishingReelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
